// Lines in the world.

VARYING vec4 v_colour;

void main() {
    gl_FragColor = v_colour;
}
