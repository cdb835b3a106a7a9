// Sprites that are placed in the world rather than on the screen, such as rain.

ATTRIBUTE vec3 in_position;
ATTRIBUTE vec2 in_texcoord0;
ATTRIBUTE vec4 in_colour0; // 127 is full

UNIFORM mat4 vc_scn_mat4_view;
UNIFORM mat4 vc_scn_mat4_projection;
UNIFORM mat4 vc_ins_mat4_transform;

VARYING vec2 v_texcoord;
VARYING vec4 v_colour;

void main() {
    vec3 world = (vc_ins_mat4_transform * vec4(in_position, 1.0)).xyz;
    vec3 eye = (vc_scn_mat4_view * vec4(world, 1.0)).xyz;
    gl_Position = vc_scn_mat4_projection * vec4(eye, 1.0);
    v_texcoord = in_texcoord0;
    v_colour = min(in_colour0 / 127.0, 1.0);
}
