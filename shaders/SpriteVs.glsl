// Sprites of the world that the game has projected onto the virtual screen itself.

ATTRIBUTE vec4 in_position; // xy on the virtual screen; z from 65,530 (near) to 0 (far), wrapped into 16 signed bits
ATTRIBUTE vec2 in_texcoord0;
ATTRIBUTE vec4 in_colour0;

UNIFORM vec4 vc_scn_vec4_screen_dimensions; // xy in pixels; zw: the virtual screen
UNIFORM vec4 vc_ins_vec4_custom1;           // near clip, far clip, 0, 0

VARYING vec2 v_texcoord;
VARYING vec4 v_colour;

const vec2 kDefaultScreen = vec2(640.0, 448.0); // for loading screens, which come before the first frame
const float kNearDepth = 65530.0;
const float kProjectionFar = 2000.0;

void main() {
    vec2 screen = vc_scn_vec4_screen_dimensions.z > 0.0 ? vc_scn_vec4_screen_dimensions.zw : kDefaultScreen;
    vec2 place = in_position.xy / screen * vec2(2.0, -2.0) + vec2(-1.0, 1.0);
    float depth = 1.0 - (in_position.z < 0.0 ? in_position.z + 65536.0 : in_position.z) / kNearDepth;

    // The sprite's depth ends at the far clip, the scene's at the projection's fixed far plane. The water keeps a
    // colour in the same constant, which shows in its w.
    vec4 clip = vc_ins_vec4_custom1;
    if (clip.w == 0.0 && clip.y > clip.x) {
        depth *= (1.0 - clip.x / clip.y) / (1.0 - clip.x / kProjectionFar);
    }

    gl_Position = vec4(place, 2.0 * clamp(depth, 0.00001, 0.99999) - 1.0, 1.0);
    v_texcoord = in_texcoord0 / 65535.0;
    v_colour = in_colour0 / 255.0;
}
