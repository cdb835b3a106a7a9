// Rigid models with normals, lit by up to four lights.

ATTRIBUTE vec4 in_position; // 16-bit; 32,768 is the unit of the transform
ATTRIBUTE vec4 in_texcoord0;
ATTRIBUTE vec4 in_normal0;

UNIFORM mat4 vc_scn_mat4_view;
UNIFORM mat4 vc_scn_mat4_projection;
UNIFORM vec4 vc_scn_vec4_fog_colour;
UNIFORM vec4 vc_scn_vec4_fog_parameters; // start, length, near clip, end
UNIFORM vec4 vc_scn_vec4_ambient_colour;
UNIFORM vec4 vc_scn_vec4_light0_dir;
UNIFORM vec4 vc_scn_vec4_light0_col;
UNIFORM vec4 vc_scn_vec4_light1_dir;
UNIFORM vec4 vc_scn_vec4_light1_col;
UNIFORM vec4 vc_scn_vec4_light2_dir;
UNIFORM vec4 vc_scn_vec4_light2_col;
UNIFORM vec4 vc_scn_vec4_light3_dir;
UNIFORM vec4 vc_scn_vec4_light3_col;
UNIFORM mat4 vc_ins_mat4_transform;
UNIFORM vec4 vc_ins_vec4_texture_params; // xy: the texture coordinates of a byte of 255
UNIFORM vec4 vc_ins_vec4_custom1;        // reflection factor, edge exponent, gloss, strength
UNIFORM vec4 vc_ins_vec4_custom2;        // power and intensity of the sun's glint

VARYING vec2 v_texcoord;
VARYING vec4 v_light; // rgb: the light on the surface; a: the vertex's alpha
VARYING vec4 v_fog;
#ifdef _ENVMAP
VARYING vec3 v_reflection; // xy: place in the environment map; z: how far the reflected ray points up
VARYING vec4 v_shine;      // rgb: the sun's glint; a: how much the surface reflects
#endif

vec3 SafeNormalize(vec3 v) {
    return v * inversesqrt(max(dot(v, v), 1.0e-20));
}

// A light's direction is the way its rays travel; a light that is off has none.
vec3 Diffuse(vec3 normal, vec4 direction, vec4 colour) {
    return colour.rgb * max(-dot(normal, direction.xyz), 0.0);
}

vec3 Light(vec3 normal) {
    vec3 light = vc_scn_vec4_ambient_colour.rgb;
    light += Diffuse(normal, vc_scn_vec4_light0_dir, vc_scn_vec4_light0_col);
    light += Diffuse(normal, vc_scn_vec4_light1_dir, vc_scn_vec4_light1_col);
    light += Diffuse(normal, vc_scn_vec4_light2_dir, vc_scn_vec4_light2_col);
    light += Diffuse(normal, vc_scn_vec4_light3_dir, vc_scn_vec4_light3_col);
    return min(light, 1.0);
}

// The fog's colour and its amount, which is clamped per pixel so that large triangles fog evenly.
vec4 Fog(float depth) {
    vec4 fog = vc_scn_vec4_fog_parameters;
    return vec4(vc_scn_vec4_fog_colour.rgb, fog.y > 0.0 ? (depth - fog.x) / fog.y : 0.0);
}

#ifdef _ENVMAP
void Reflect(vec3 normal, vec3 toEye) {
    vec4 params = vc_ins_vec4_custom1;
    vec3 ray = reflect(-toEye, normal);
    vec2 eyeRay = (vc_scn_mat4_view * vec4(ray, 0.0)).xy;
    v_reflection = vec3(0.5 + 0.5 * eyeRay, ray.z);

    // Surfaces reflect most where they are seen edge on.
    float edge = pow(clamp(1.0 - abs(dot(normal, toEye)), 0.001, 1.0), max(params.y, 0.001));
    float amount = params.w * params.x * mix(0.2, 0.5, edge);

    float towardsSun = max(-dot(ray, vc_scn_vec4_light0_dir.xyz), 0.001);
    float glint = pow(towardsSun, max(vc_ins_vec4_custom2.x * params.z, 1.0)) * vc_ins_vec4_custom2.y;
    v_shine = vec4(vc_scn_vec4_light0_col.rgb * glint * params.w, amount);
}
#endif

void main() {
    vec3 axisX = vc_ins_mat4_transform[0].xyz;
    vec3 axisY = vc_ins_mat4_transform[1].xyz;
    vec3 axisZ = vc_ins_mat4_transform[2].xyz;
    vec3 world = (vc_ins_mat4_transform * vec4(in_position.xyz / 32768.0, 1.0)).xyz;

    vec3 eye = (vc_scn_mat4_view * vec4(world, 1.0)).xyz;
    gl_Position = vc_scn_mat4_projection * vec4(eye, 1.0);
    v_texcoord = in_texcoord0.xy / 255.0 * vc_ins_vec4_texture_params.xy;

#ifndef _SDWPASS
    // The axes carry the scale of the packed positions, which the normals do not have.
    vec3 normal = SafeNormalize(in_normal0.x * SafeNormalize(axisX) + in_normal0.y * SafeNormalize(axisY) +
                                in_normal0.z * SafeNormalize(axisZ));
    vec3 toEye = SafeNormalize((vec4(-eye, 0.0) * vc_scn_mat4_view).xyz);
    v_light = vec4(Light(normal), 1.0);
    v_fog = Fog(-eye.z);
#ifdef _ENVMAP
    Reflect(normal, toEye);
#endif
#endif
}
