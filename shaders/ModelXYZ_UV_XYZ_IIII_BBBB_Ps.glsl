// The surface of skinned models. The three kinds of model share this text: change them together.

UNIFORM sampler2D tex_sampler0;
UNIFORM sampler2D tex_sampler1;   // the environment
UNIFORM vec4 fc_ins_vec4_custom1; // the material's colour
UNIFORM vec4 fc_ins_vec4_custom2; // the sky's share in the reflection, its contrast and brightness, the glint's weight
UNIFORM vec4 fc_ins_vec4_custom6; // the sky at the horizon
UNIFORM vec4 fc_ins_vec4_custom7; // the sky overhead

VARYING vec2 v_texcoord;
VARYING vec4 v_light; // rgb: the light on the surface; a: the vertex's alpha
VARYING vec4 v_fog;
#ifdef _ENVMAP
VARYING vec3 v_reflection; // xy: place in the environment map; z: how far the reflected ray points up
VARYING vec4 v_shine;      // rgb: the sun's glint; a: how much the surface reflects
#endif

const float kAlphaReference = 0.5;

#ifdef _ENVMAP
vec3 AddReflection(vec3 colour) {
    vec4 shape = fc_ins_vec4_custom2;
    vec3 map = TEX2D(tex_sampler1, v_reflection.xy).rgb;
    vec3 sky = mix(fc_ins_vec4_custom6.rgb, fc_ins_vec4_custom7.rgb, clamp(v_reflection.z, 0.0, 1.0));
    vec3 highlights = pow(max(map, 0.001), vec3(max(shape.y, 1.0)));
    vec3 environment = (mix(map, sky, 0.5 * shape.x) + 0.5 * highlights) * shape.z;
    return mix(colour, environment, min(v_shine.a, 1.0)) + v_shine.rgb * shape.w;
}
#endif

void main() {
#ifdef _TEX
    vec4 texel = TEX2D(tex_sampler0, v_texcoord);
#else
    vec4 texel = vec4(1.0);
#endif

#ifdef _ALPHATEST
    // Before the material's alpha, so that a model that fades keeps its outline.
    if (texel.a < kAlphaReference) {
        discard;
    }
#endif

#ifdef _SDWPASS
    gl_FragColor = vec4(1.0);
#else
    vec4 colour = texel * fc_ins_vec4_custom1 * v_light;
#ifdef _ENVMAP
    colour.rgb = AddReflection(colour.rgb);
#endif
    gl_FragColor = vec4(mix(colour.rgb, v_fog.rgb, clamp(v_fog.a, 0.0, 1.0)), colour.a);
#endif
}
