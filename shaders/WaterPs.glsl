// Wakes and other strips on the water.

UNIFORM sampler2D tex_sampler0;

VARYING vec2 v_texcoord;
VARYING vec4 v_colour;
VARYING vec4 v_fog;

void main() {
    vec4 colour = v_colour;
#ifdef _TEX
    colour *= TEX2D(tex_sampler0, v_texcoord);
#endif
    gl_FragColor = vec4(mix(colour.rgb, v_fog.rgb, clamp(v_fog.a, 0.0, 1.0)), colour.a);
}
