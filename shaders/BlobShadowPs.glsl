// Shadows and pools of light on the ground.

UNIFORM sampler2D tex_sampler0;

VARYING vec2 v_texcoord;
VARYING vec4 v_colour;

void main() {
    // The textures are created to repeat, but there must be only one blob.
    gl_FragColor = v_colour * TEX2D(tex_sampler0, clamp(v_texcoord, 0.0, 1.0));
}
