// Menus, text and the HUD, on the virtual screen.

ATTRIBUTE vec4 in_position; // xy on the virtual screen; z from 65,530 (near) to 0 (far), wrapped into 16 signed bits
ATTRIBUTE vec2 in_texcoord0;
ATTRIBUTE vec4 in_colour0;

UNIFORM vec4 vc_scn_vec4_screen_dimensions; // xy in pixels; zw: the virtual screen

VARYING vec2 v_texcoord;
VARYING vec4 v_colour;

const vec2 kDefaultScreen = vec2(640.0, 448.0); // for loading screens, which come before the first frame
const float kNearDepth = 65530.0;

void main() {
    vec2 screen = vc_scn_vec4_screen_dimensions.z > 0.0 ? vc_scn_vec4_screen_dimensions.zw : kDefaultScreen;
    vec2 place = in_position.xy / screen * vec2(2.0, -2.0) + vec2(-1.0, 1.0);
    float depth = 1.0 - (in_position.z < 0.0 ? in_position.z + 65536.0 : in_position.z) / kNearDepth;

    gl_Position = vec4(place, 2.0 * clamp(depth, 0.00001, 0.99999) - 1.0, 1.0);
    v_texcoord = in_texcoord0 / 65535.0;
    v_colour = in_colour0 / 255.0;
}
