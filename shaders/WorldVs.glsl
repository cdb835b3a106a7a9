// The streamed city, whose lighting is baked into its vertex colours.

ATTRIBUTE vec4 in_position; // 16-bit; 32,768 is the unit of the transform
ATTRIBUTE vec4 in_texcoord0;
ATTRIBUTE vec4 in_colour0;
ATTRIBUTE vec2 in_texcoord1; // the texture coordinates of a byte of 255

UNIFORM mat4 vc_scn_mat4_view;
UNIFORM mat4 vc_scn_mat4_view_projection;
UNIFORM mat4 vc_scn_mat4_sdw_view_projection;
UNIFORM vec4 vc_scn_vec4_fog_colour;
UNIFORM vec4 vc_scn_vec4_fog_parameters; // start, length, near clip, end
UNIFORM mat4 vc_ins_mat4_transform;

VARYING vec2 v_texcoord;
VARYING vec4 v_colour;
VARYING vec4 v_fog;
#ifdef _SDWMAP
VARYING vec3 v_shadow; // in the sun's clip space
#endif

// The fog's colour and its amount, which is clamped per pixel so that large triangles fog evenly.
vec4 Fog(float depth) {
    vec4 fog = vc_scn_vec4_fog_parameters;
    return vec4(vc_scn_vec4_fog_colour.rgb, fog.y > 0.0 ? (depth - fog.x) / fog.y : 0.0);
}

void main() {
    vec4 world = vec4((vc_ins_mat4_transform * vec4(in_position.xyz / 32768.0, 1.0)).xyz, 1.0);
    gl_Position = vc_scn_mat4_view_projection * world;
    v_texcoord = in_texcoord0.xy / 255.0 * in_texcoord1;
    v_colour = in_colour0 / 255.0;
    v_fog = Fog(-(vc_scn_mat4_view * world).z);
#ifdef _SDWMAP
    v_shadow = (vc_scn_mat4_sdw_view_projection * world).xyz;
#endif
}
