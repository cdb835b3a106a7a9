// Menus, text and the HUD. Clear pixels are not discarded: the radar masks itself with their depth.
// The _HUD and _HACK variants draw as the textured one does.

UNIFORM sampler2D tex_sampler0;

VARYING vec2 v_texcoord;
VARYING vec4 v_colour;

void main() {
    gl_FragColor = v_colour;
#ifdef _TEXTURED
    gl_FragColor *= TEX2D(tex_sampler0, v_texcoord);
#endif
}
