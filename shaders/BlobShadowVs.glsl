// Shadows and pools of light that are laid on the ground.

ATTRIBUTE vec3 in_position;
ATTRIBUTE vec2 in_texcoord0;
ATTRIBUTE vec4 in_colour0; // 127 is full

UNIFORM mat4 vc_scn_mat4_view;
UNIFORM mat4 vc_scn_mat4_projection;
UNIFORM mat4 vc_ins_mat4_transform;
UNIFORM vec4 vc_ins_vec4_texture_params; // scale and offset of u, then of v; places one headlight's half of a pool

VARYING vec2 v_texcoord;
VARYING vec4 v_colour;

// They lie in the plane of the ground, so they are moved a little along the line of sight.
const float kTowardsEye = 0.995;

void main() {
    vec3 world = (vc_ins_mat4_transform * vec4(in_position, 1.0)).xyz;
    vec3 eye = (vc_scn_mat4_view * vec4(world, 1.0)).xyz;
    gl_Position = vc_scn_mat4_projection * vec4(eye * kTowardsEye, 1.0);
    v_texcoord = in_texcoord0 * vc_ins_vec4_texture_params.xz + vc_ins_vec4_texture_params.yw;
    v_colour = min(in_colour0 / 127.0, 1.0);
}
