// The surface of the streamed city.

UNIFORM sampler2D tex_sampler0;
UNIFORM sampler2D tex_sampler1; // the shadow map
UNIFORM vec4 fc_scn_vec4_ambient_colour;
UNIFORM vec4 fc_scn_vec4_emissive_colour;
UNIFORM vec4 fc_ins_vec4_custom3; // the instance's alpha, the alpha test's reference
UNIFORM vec4 fc_ins_vec4_custom5; // shadow map scale and bias, the light left in shadow, where shadows start to fade

VARYING vec2 v_texcoord;
VARYING vec4 v_colour;
VARYING vec4 v_fog;
#ifdef _SDWMAP
VARYING vec3 v_shadow; // in the sun's clip space
#endif

#ifdef _SDWMAP
const float kShadowTexel = 1.0 / 1024.0;
const float kShadowBias = 0.0002; // about four centimetres

float InShadow(vec3 place, vec2 offset) {
    return TEX2D(tex_sampler1, place.xy + offset * kShadowTexel).r < place.z ? 1.0 : 0.0;
}

// The share of the light that reaches this point.
float Sunlight() {
    vec4 params = fc_ins_vec4_custom5;
    vec3 place = v_shadow * params.x + params.y;
    place.z = min(place.z, 1.0) - kShadowBias;

#ifdef _USEPOISSON
    float shadow = 0.25 * (InShadow(place, vec2(-1.2, -0.4)) + InShadow(place, vec2(0.4, -1.2)) +
                           InShadow(place, vec2(1.2, 0.4)) + InShadow(place, vec2(-0.4, 1.2)));
#else
    float shadow = InShadow(place, vec2(0.0));
#endif

    // The map covers only the player's surroundings; fading hides its edge.
    float edge = smoothstep(params.w, 1.0, max(abs(v_shadow.x), abs(v_shadow.y)));
    return mix(1.0, params.z, shadow * (1.0 - edge));
}
#endif

void main() {
    vec4 colour = v_colour;
#ifdef _TEX
    colour *= TEX2D(tex_sampler0, v_texcoord);
#endif

#ifdef _ALPHATEST
    if (colour.a < fc_ins_vec4_custom3.y) {
        discard;
    }
#endif

#ifdef _SDWPASS
    gl_FragColor = vec4(1.0);
#else
    colour.rgb *= min(fc_scn_vec4_ambient_colour.rgb + fc_scn_vec4_emissive_colour.rgb, 1.0);
#ifdef _SDWMAP
    colour.rgb *= Sunlight();
#endif
    gl_FragColor = vec4(mix(colour.rgb, v_fog.rgb, clamp(v_fog.a, 0.0, 1.0)), colour.a * fc_ins_vec4_custom3.x);
#endif
}
