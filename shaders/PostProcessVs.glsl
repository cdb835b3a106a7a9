// A quad that is given in clip space.

ATTRIBUTE vec2 in_position;
ATTRIBUTE vec2 in_texcoord0;

VARYING vec2 v_texcoord;

void main() {
    gl_Position = vec4(in_position, 0.0, 1.0);
    v_texcoord = in_texcoord0;
}
