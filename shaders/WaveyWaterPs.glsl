// Water near the camera. With distance it fades into WaveyWaterSimplePs, so change the two together.

UNIFORM sampler2D tex_sampler0;
UNIFORM sampler2D tex_sampler1; // ripples of reflected light

VARYING vec2 v_texcoord;
VARYING vec3 v_colour;
VARYING vec3 v_sky;
VARYING vec3 v_toEye;
VARYING vec4 v_fog;
VARYING vec4 v_wave;  // xyz: the normal; w: 1 near the camera, 0 where the flat patches begin
VARYING float v_glint;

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
    vec3 normal = normalize(v_wave.xyz);
    colour = MirrorSky(colour, dot(normal, normalize(v_toEye)));

#ifdef _ENVMAP
    vec3 ripples = TEX2D(tex_sampler1, 2.0 * v_texcoord + 0.25 * normal.xy).rgb;
    colour += ripples * v_sky * (0.12 + 0.4 * v_glint) * v_wave.w;
#endif
    gl_FragColor = vec4(mix(colour, v_fog.rgb, clamp(v_fog.a, 0.0, 1.0)), 1.0);
}
