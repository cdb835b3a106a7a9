// Distant water. WaveyWaterPs fades into exactly this, so change the two together.

UNIFORM sampler2D tex_sampler0;

VARYING vec2 v_texcoord;
VARYING vec3 v_colour;
VARYING vec3 v_sky;
VARYING vec3 v_toEye;
VARYING vec4 v_fog;

// Water mirrors the sky the more, the flatter it is seen.
vec3 MirrorSky(vec3 colour, float facing) {
    float edge = 1.0 - min(abs(facing), 1.0);
    return mix(colour, v_sky, 0.05 + 0.45 * edge * edge * edge * edge);
}

void main() {
    vec3 colour = v_colour;
#ifdef _TEX
    colour *= TEX2D(tex_sampler0, v_texcoord).rgb;
#endif
    colour = MirrorSky(colour, normalize(v_toEye).z);
    gl_FragColor = vec4(mix(colour, v_fog.rgb, clamp(v_fog.a, 0.0, 1.0)), 1.0);
}
