// Copies a texture or, with _NOTEX, fills with a colour.

UNIFORM sampler2D tex_sampler0;
UNIFORM vec4 fc_ins_vec4_custom1;

VARYING vec2 v_texcoord;

void main() {
#ifdef _NOTEX
    gl_FragColor = fc_ins_vec4_custom1;
#else
    gl_FragColor = TEX2D(tex_sampler0, v_texcoord);
#endif
}
