// The flat patches of distant water, already in world space.

ATTRIBUTE vec3 in_position;
ATTRIBUTE vec2 in_texcoord0;

UNIFORM mat4 vc_scn_mat4_view;
UNIFORM mat4 vc_scn_mat4_projection;
UNIFORM vec4 vc_scn_vec4_fog_colour;
UNIFORM vec4 vc_scn_vec4_fog_parameters; // start, length, near clip, end
UNIFORM vec4 vc_scn_vec4_ambient_colour; // here the sky at the horizon
UNIFORM vec4 vc_ins_vec4_custom0;        // the water's colour
UNIFORM vec4 vc_ins_vec4_custom1;        // the sky overhead

VARYING vec2 v_texcoord;
VARYING vec3 v_colour;
VARYING vec3 v_sky;
VARYING vec3 v_toEye;
VARYING vec4 v_fog;

// The fog's colour and its amount, which is clamped per pixel so that large triangles fog evenly.
vec4 Fog(float depth) {
    vec4 fog = vc_scn_vec4_fog_parameters;
    return vec4(vc_scn_vec4_fog_colour.rgb, fog.y > 0.0 ? (depth - fog.x) / fog.y : 0.0);
}

void main() {
    vec3 eye = (vc_scn_mat4_view * vec4(in_position, 1.0)).xyz;
    gl_Position = vc_scn_mat4_projection * vec4(eye, 1.0);
    v_texcoord = in_texcoord0;
    v_colour = vc_ins_vec4_custom0.rgb;
    v_sky = mix(vc_scn_vec4_ambient_colour.rgb, vc_ins_vec4_custom1.rgb, 0.35);
    v_toEye = (vec4(-eye, 0.0) * vc_scn_mat4_view).xyz;
    v_fog = Fog(-eye.z);
}
