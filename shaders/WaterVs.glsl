// Wakes and other strips on the water. Their texture coordinates arrive scrolled.

ATTRIBUTE vec3 in_position;
ATTRIBUTE vec2 in_texcoord0;
ATTRIBUTE vec4 in_colour0; // 127 is full

UNIFORM mat4 vc_scn_mat4_view;
UNIFORM mat4 vc_scn_mat4_projection;
UNIFORM mat4 vc_ins_mat4_transform;
UNIFORM vec4 vc_scn_vec4_fog_colour;
UNIFORM vec4 vc_scn_vec4_fog_parameters; // start, length, near clip, end

VARYING vec2 v_texcoord;
VARYING vec4 v_colour;
VARYING vec4 v_fog;

// The fog's colour and its amount, which is clamped per pixel so that large triangles fog evenly.
vec4 Fog(float depth) {
    vec4 fog = vc_scn_vec4_fog_parameters;
    return vec4(vc_scn_vec4_fog_colour.rgb, fog.y > 0.0 ? (depth - fog.x) / fog.y : 0.0);
}

void main() {
    vec3 world = (vc_ins_mat4_transform * vec4(in_position, 1.0)).xyz;
    vec3 eye = (vc_scn_mat4_view * vec4(world, 1.0)).xyz;
    gl_Position = vc_scn_mat4_projection * vec4(eye, 1.0);
    v_texcoord = in_texcoord0;
    v_colour = min(in_colour0 / 127.0, 1.0);
    v_fog = Fog(-eye.z);
}
