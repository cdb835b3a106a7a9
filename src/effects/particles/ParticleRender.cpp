// Drawing the live particles as world sprites, system by system.
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/camera/Camera.h"
#include "control/camera/CameraTypes.h"
#include "effects/EffectDrawing.h"
#include "effects/WorldSprite.h"
#include "effects/particles/ParticlePool.h"
#include "effects/particles/ParticlePoolState.h"
#include "render/scene/SceneRenderState.h"

#include <algorithm>
#include <cmath>

using namespace particles;

namespace {

// Draws the live particles system by system through one sprite batch. Render sets the common
// states, then RenderSystem chooses blend and texture and passes each visible particle to
// DrawOnScreen or DrawInWorld, which build a quad and add it to the batch. A RenderContext
// remembers the blend and texture in force, so that they change only when needed. The batch must
// be flushed before either changes, because queued quads are drawn with the state in force at the
// flush. Drawing also writes to streak particles, which carry their last screen position to the
// next frame.
constexpr uint32_t kBlendBits = kParticleAlphaBlend | kParticleAlphaAdditive;
constexpr float kScreenSpriteBase = 63.0f; ///< Screen units of a screen particle of size 1.
constexpr float kLeastPaperSize = 12.0f;   ///< Least screen factor of a paper slip, so that far ones still show.
constexpr float kThinRainWidth = 0.05f;

struct RenderContext {
    // No combination of the two blend flags equals this value, so the first system drawn sets its
    // blend.
    uint32_t blendBits = 0xFFFFFFFF; ///< Blend flags of the last system drawn; none at first.
    const SceneTexture* bound = nullptr;
    // Needed because null is itself a texture choice and so cannot stand for nothing bound yet.
    bool anyBound = false;
};

// Alpha blending wins when both flags are set. With neither, source and background are simply
// added, and the blend factors do not weigh by alpha.
void SetBlend(uint32_t flags) {
    if (flags & kParticleAlphaBlend) {
        SceneRenderState::SetBlendFactors(SceneBlend::SrcAlpha, SceneBlend::InvSrcAlpha);
    } else if (flags & kParticleAlphaAdditive) {
        SceneRenderState::SetBlendFactors(SceneBlend::SrcAlpha, SceneBlend::One);
    } else {
        SceneRenderState::SetBlendFactors(SceneBlend::One, SceneBlend::One);
    }
}

void Bind(RenderContext& context, const SceneTexture* texture) {
    if (context.anyBound && texture == context.bound) {
        return;
    }
    CWorldSprite::FlushBatch();
    BindEffectTexture(texture);
    context.bound = texture;
    context.anyBound = true;
}

float Jitter() {
    return 0.1f + 0.9f * Random_Float();
}

bool IsRain(eParticleType type) {
    return type == eParticleType::Raindrop || type == eParticleType::ThinRaindrop ||
           type == eParticleType::ScreenRaindrop;
}

// Opacity comes from the particle's fading `alpha`; the alpha inside `colour` plays no part in
// drawing.
SpriteQuad BaseQuad(const CParticleInstance& particle) {
    SpriteQuad quad;
    quad.colour = {particle.colour.red, particle.colour.green, particle.colour.blue, particle.alpha};
    quad.intensity = particle.intensity;
    return quad;
}

void DrawOnScreen(const CParticleInstance& particle, eParticleType type, const CParticleSystemInfo& system) {
    float widthTerm = Jitter() * system.widthJitter;
    float heightTerm = Jitter() * system.heightJitter;
    // For rain the frame number scales the jitter: frame 3 triples it, and frame 0 removes it,
    // leaving the plain size.
    if (IsRain(type)) {
        widthTerm *= particle.frame;
        heightTerm *= particle.frame;
    }
    SpriteQuad quad = BaseQuad(particle);
    quad.position = {particle.position.x, particle.position.y, 0.0f};
    // These are half sizes: without jitter, a particle of size 0.5 reaches 31.5 units to each side
    // of its centre.
    quad.halfSize = {particle.size * (kScreenSpriteBase + widthTerm), particle.size * (kScreenSpriteBase + heightTerm)};
    if (particle.angle != 0) {
        quad.angle = DegToRad(static_cast<float>(particle.angle));
        CWorldSprite::AddRotatedScreenQuad(quad);
    } else {
        CWorldSprite::AddScreenQuad(quad);
    }
}

/// Width and height factors after the system's random jitter; false when the system is never drawn.
bool JitterFactors(eParticleType type, const CParticleSystemInfo& system, CVector2D& factors) {
    if (type == eParticleType::HiddenSplash) {
        return false;
    }
    if (type == eParticleType::PaperSlip) {
        // The slip's jitter is added whole, without a random draw, so its size does not flicker. A
        // scale of 5 with a jitter of 2 gives 7 and is raised to 12.
        factors = {std::max(factors.x + system.widthJitter, kLeastPaperSize),
                   std::max(factors.y + system.heightJitter, kLeastPaperSize)};
        return true;
    }
    if (IsSmokeOfVehicles(type)) {
        // Looking to one side the smoke is seen across its trail, so it spreads wider.
        const eLookDirection look = gCamera.GetLookDirection();
        const bool aside = look == eLookDirection::Left || look == eLookDirection::Right;
        // With a random draw of 0.5 the jitter counts 4.25 times when looking aside, against 0.55
        // times otherwise.
        factors.x += system.widthJitter * (aside ? 1.0f + 6.5f * Random_Float() : Jitter());
        factors.y += system.heightJitter * Jitter();
        return true;
    }
    factors.x += system.widthJitter * Jitter();
    factors.y += system.heightJitter * Jitter();
    return true;
}

/// The angle of a screen movement, measured from straight down the screen.
float AngleOfScreenMove(CVector2D move, float length) {
    // Rounding can push the quotient just past 1, where asin would return NaN.
    const float angle = std::asin(std::clamp(move.x / length, -1.0f, 1.0f));
    return move.y < 0.0f ? kPi - angle : angle;
}

// Stretches the sprite from where it was on the screen when last drawn to where it is now, using
// `groundHeight` and `growth` as that memory. While both are 0 there is nothing to compare with,
// and it is drawn upright and unstretched.
void DrawStreak(CParticleInstance& particle, const CParticleSystemInfo& system, SpriteQuad& quad,
                const ScreenProjection& projection) {
    const CVector2D here = projection.position.XY();
    const bool stored = particle.groundHeight != 0.0f || particle.growth != 0.0f;
    float stretch = 0.0f;
    quad.angle = 0.0f;
    if (stored) {
        const CVector2D move = here - CVector2D(particle.groundHeight, particle.growth);
        float length = move.Length();
        length = length == 0.0f ? 1.0f : length;
        quad.angle = AngleOfScreenMove(move, length);
        // Capped by the particle's own speed, so that a quick camera turn does not draw long
        // streaks. With a time step of 1, a scale of 50 and a speed of 0.2 the cap is 20, even if
        // the point moved 100 on the screen.
        stretch = std::min(length, CFrameTimer::timeStep * 2.0f * projection.scale.x * particle.velocity.Length());
    }
    quad.halfSize.y = projection.scale.y * particle.size + stretch * system.stretch;
    CWorldSprite::AddRotatedQuad(quad);
    // Stored after the quad is built, since the old values were needed for the movement.
    particle.groundHeight = here.x;
    particle.growth = here.y;
}

// Takes the direction from the velocity instead of a stored position, so it works from the first
// frame. If the point one step back cannot be projected, the sprite stays upright and unstretched.
void DrawMotionStretch(const CParticleInstance& particle, const CParticleSystemInfo& system, SpriteQuad& quad,
                       const ScreenProjection& projection) {
    quad.angle = 0.0f;
    const auto behind = CWorldSprite::ProjectToScreen(particle.position - particle.velocity, true);
    if (behind) {
        const CVector2D move = projection.position.XY() - behind->position.XY();
        const float length = move.Length();
        quad.angle = AngleOfScreenMove(move, length == 0.0f ? 1.0f : length);
        // With a stretch of 0.5, a movement of 40 on the screen adds 20 to the half height.
        quad.halfSize.y += system.stretch * length;
    }
    CWorldSprite::AddRotatedQuad(quad);
}

void DrawInWorld(CParticleInstance& particle, eParticleType type, const CParticleSystemInfo& system) {
    const auto projection = CWorldSprite::ProjectToScreen(particle.position, true);
    if (!projection) {
        return;
    }
    CVector2D factors = projection->scale;
    if (!JitterFactors(type, system, factors)) {
        return;
    }
    SpriteQuad quad = BaseQuad(particle);
    quad.position = projection->position;
    quad.halfSize = factors * particle.size;
    // The stretching helpers get the jittered scale, so that the streak's height and its cap vary
    // along with the width.
    ScreenProjection jittered = *projection;
    jittered.scale = factors;
    // The first match wins: a particle with an angle is drawn rotated and its stretch flags are
    // ignored. The distant bird's angle is not used for drawing, so it goes on to the flags.
    if (particle.angle != 0 && type != eParticleType::DistantBird) {
        quad.angle = DegToRad(static_cast<float>(particle.angle));
        CWorldSprite::AddRotatedQuadTable(quad);
    } else if (system.flags & kParticleStreak) {
        DrawStreak(particle, system, quad, jittered);
    } else if (system.flags & kParticleMotionStretch) {
        DrawMotionStretch(particle, system, quad, jittered);
    } else if (system.flags & kParticleVerticalStretch) {
        // Rising and falling stretch alike. A size of 0.1, a stretch of 0.02 and a vertical speed
        // of -0.5 give 0.1 + 0.02 * 5 = 0.2.
        quad.halfSize.y = factors.y * (particle.size + system.stretch * std::abs(10.0f * particle.velocity.z));
        CWorldSprite::AddQuad(quad);
    } else {
        if (type == eParticleType::ThinRaindrop) {
            quad.halfSize.x *= kThinRainWidth;
        }
        CWorldSprite::AddQuad(quad);
    }
}

void RenderSystem(RenderContext& context, CParticleSystemInfo& system) {
    const auto type = static_cast<eParticleType>(system.id);
    const uint32_t blendBits = system.flags & kBlendBits;
    if (blendBits != context.blendBits) {
        CWorldSprite::FlushBatch();
        SetBlend(system.flags);
        context.blendBits = blendBits;
    }
    if (system.textures) {
        Bind(context, FrameTexture(system, 0));
    }
    // Without several frames or any textures, the texture bound above serves the whole list and
    // the lookup for each particle is saved.
    const bool animates = system.lastFrame != 0 && system.textures;
    for (CParticleInstance* particle = system.liveList; particle; particle = particle->next) {
        // Passed over but left in the list; drawing does not free particles.
        if (particle->alpha == 0) {
            continue;
        }
        if (animates) {
            // Each change of frame between neighbours in the list flushes the batch, so mixed
            // frames cost more draws.
            Bind(context, FrameTexture(system, particle->frame));
        }
        if (system.flags & kParticleOnScreen) {
            DrawOnScreen(*particle, type, system);
        } else {
            DrawInWorld(*particle, type, system);
        }
    }
    CWorldSprite::FlushBatch();
}

} // namespace

void CParticlePool::Render() {
    if (!gParticleTypeTable) {
        return;
    }
    // Particles are see-through, so they must not write depth and hide what is drawn behind them
    // later.
    SceneRenderState::Set(SceneState::DepthWrite, false);
    SceneRenderState::Set(SceneState::BlendEnable, true);
    SceneRenderState::SetBlendFactors(SceneBlend::SrcAlpha, SceneBlend::InvSrcAlpha);
    CWorldSprite::BeginBatch();
    // Made anew for each call, because other drawing may have changed the texture and blend since
    // the last one.
    RenderContext context;
    for (CParticleSystemInfo& system : gParticleTypeTable->systems) {
        if (system.liveList) {
            RenderSystem(context, system);
        }
    }
    // Also reached when no system has live particles, since the states above have been changed by
    // then.
    EndEffectStates();
}
