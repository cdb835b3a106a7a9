// Rigid models whose lighting is baked into their vertex colours.

ATTRIBUTE vec4 in_position; // 16-bit; 32,768 is the unit of the transform
ATTRIBUTE vec4 in_texcoord0;
ATTRIBUTE vec4 in_colour0;

UNIFORM mat4 vc_scn_mat4_view;
UNIFORM mat4 vc_scn_mat4_projection;
UNIFORM vec4 vc_scn_vec4_fog_colour;
UNIFORM vec4 vc_scn_vec4_fog_parameters; // start, length, near clip, end
UNIFORM vec4 vc_scn_vec4_ambient_colour;
UNIFORM vec4 vc_scn_vec4_light0_col; // for these models, the scene's ambient light
UNIFORM mat4 vc_ins_mat4_transform;
UNIFORM vec4 vc_ins_vec4_texture_params; // xy: the texture coordinates of a byte of 255
UNIFORM vec4 vc_ins_vec4_custom1;        // reflection factor, edge exponent, gloss, strength

VARYING vec2 v_texcoord;
VARYING vec4 v_light; // rgb: the light on the surface; a: the vertex's alpha
VARYING vec4 v_fog;
#ifdef _ENVMAP
VARYING vec3 v_reflection; // xy: place in the environment map; z: how far the reflected ray points up
VARYING vec4 v_shine;      // rgb: the sun's glint; a: how much the surface reflects
#endif

// Makes a prop as bright as the world around it, which gets the ambient light and its brightened copy.
const float kDaylightGain = 1.65;

// The fog's colour and its amount, which is clamped per pixel so that large triangles fog evenly.
vec4 Fog(float depth) {
    vec4 fog = vc_scn_vec4_fog_parameters;
    return vec4(vc_scn_vec4_fog_colour.rgb, fog.y > 0.0 ? (depth - fog.x) / fog.y : 0.0);
}

void main() {
    vec3 world = (vc_ins_mat4_transform * vec4(in_position.xyz / 32768.0, 1.0)).xyz;
    vec3 eye = (vc_scn_mat4_view * vec4(world, 1.0)).xyz;
    gl_Position = vc_scn_mat4_projection * vec4(eye, 1.0);
    v_texcoord = in_texcoord0.xy / 255.0 * vc_ins_vec4_texture_params.xy;

    vec3 daylight = min(vc_scn_vec4_light0_col.rgb * kDaylightGain, 1.0);
    v_light = in_colour0 / 255.0 * vec4(vc_scn_vec4_ambient_colour.rgb * daylight, 1.0);
    v_fog = Fog(-eye.z);

#ifdef _ENVMAP
    // Without normals there is no reflected ray, so the map slides with the line of sight.
    vec3 sight = eye / max(length(eye), 0.001);
    v_reflection = vec3(0.5 + 0.5 * sight.xy, 0.5);
    v_shine = vec4(0.0, 0.0, 0.0, 0.3 * vc_ins_vec4_custom1.w * vc_ins_vec4_custom1.x);
#endif
}
