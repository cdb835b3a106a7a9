// Particles, coronas, clouds and rain.

UNIFORM sampler2D tex_sampler0;

VARYING vec2 v_texcoord;
VARYING vec4 v_colour;

void main() {
    vec4 texel = TEX2D(tex_sampler0, v_texcoord);
#ifdef _ALPHA
    // The empty corners of a sprite must not write depth.
    if (texel.a < 0.5 / 255.0) {
        discard;
    }
#endif
    gl_FragColor = texel * v_colour;
}
