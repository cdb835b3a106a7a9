// The wave mesh near the camera, already in world space.

ATTRIBUTE vec3 in_position;
ATTRIBUTE vec2 in_texcoord0;
ATTRIBUTE vec3 in_normal0;

UNIFORM mat4 vc_scn_mat4_view;
UNIFORM mat4 vc_scn_mat4_projection;
UNIFORM vec4 vc_scn_vec4_fog_colour;
UNIFORM vec4 vc_scn_vec4_fog_parameters; // start, length, near clip, end
UNIFORM vec4 vc_scn_vec4_ambient_colour; // here the sky at the horizon
UNIFORM vec4 vc_ins_vec4_custom0;        // the water's colour
UNIFORM vec4 vc_ins_vec4_custom1;        // the sky overhead
UNIFORM vec4 vc_ins_vec4_custom2;        // xy: bearing of the light that glints; w: 1 by day, up to 9 at midnight
UNIFORM vec4 vc_ins_vec4_custom3;        // xy: the distances between which the waves fade out
UNIFORM vec4 vc_ins_vec4_custom4;        // the glint's power and intensity; w: the height of its light

VARYING vec2 v_texcoord;
VARYING vec3 v_colour;
VARYING vec3 v_sky;
VARYING vec3 v_toEye;
VARYING vec4 v_fog;
VARYING vec4 v_wave;  // xyz: the normal; w: 1 near the camera, 0 where the flat patches begin
VARYING float v_glint;

// The mesh leans every normal by this much.
const vec3 kNormalLean = vec3(0.2, 0.2, 0.0);

const float kDeepestTrough = 0.75;

// The fog's colour and its amount, which is clamped per pixel so that large triangles fog evenly.
vec4 Fog(float depth) {
    vec4 fog = vc_scn_vec4_fog_parameters;
    return vec4(vc_scn_vec4_fog_colour.rgb, fog.y > 0.0 ? (depth - fog.x) / fog.y : 0.0);
}

void main() {
    vec3 eye = (vc_scn_mat4_view * vec4(in_position, 1.0)).xyz;
    // The farthest waves are lifted above the flat patches beyond them, or their troughs would open a gap.
    float farness = smoothstep(0.0, 20.0, length(eye) - vc_ins_vec4_custom3.x);
    eye += vc_scn_mat4_view[2].xyz * (kDeepestTrough * farness * step(1.0, vc_ins_vec4_custom3.x));
    gl_Position = vc_scn_mat4_projection * vec4(eye, 1.0);
    v_texcoord = in_texcoord0;
    v_colour = vc_ins_vec4_custom0.rgb;
    v_sky = mix(vc_scn_vec4_ambient_colour.rgb, vc_ins_vec4_custom1.rgb, 0.35);
    v_toEye = (vec4(-eye, 0.0) * vc_scn_mat4_view).xyz;
    v_fog = Fog(-eye.z);

    vec2 fade = vc_ins_vec4_custom3.xy;
    float nearness = 1.0 - clamp((length(eye) - fade.x) / max(fade.y - fade.x, 1.0), 0.0, 1.0);
    vec3 normal = normalize(mix(vec3(0.0, 0.0, 1.0), in_normal0 - kNormalLean, nearness));
    v_wave = vec4(normal, nearness);

    // At night the glint narrows to a streak of moonlight.
    vec3 toLight = normalize(vec3(vc_ins_vec4_custom2.xy, max(vc_ins_vec4_custom4.w, 1.0)));
    float towardsLight = max(dot(reflect(-normalize(v_toEye), normal), toLight), 0.001);
    float power = max(vc_ins_vec4_custom4.x * vc_ins_vec4_custom2.w, 1.0);
    v_glint = pow(towardsLight, power) * vc_ins_vec4_custom4.y;
}
