// Effects in the world. Clear pixels are not discarded: the boats mark the stencil with them.

UNIFORM sampler2D tex_sampler0;

VARYING vec2 v_texcoord;
VARYING vec4 v_colour;

void main() {
    gl_FragColor = v_colour;
#ifdef _TEX
    gl_FragColor *= TEX2D(tex_sampler0, v_texcoord);
#endif
}
