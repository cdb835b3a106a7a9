/*
 * Gathers the frame's lights near the camera, lights entities from them and draws their glow as
 * sprites over the ground. AddLight has to fill the list before LightEntityAtPoint and RenderGlows
 * walk it, and the fade towards the edge of reach is already in the stored colour that both use.
 * LightEntityAtPoint hands extra lights to the scene, and RemoveEntityLights takes them off again.
 * Round pools use one ground height out of a small ring cache, while spot beams probe the ground
 * at the separate places they light.
 */
#include "effects/sky/DynamicLights.h"

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "control/camera/Camera.h"
#include "effects/EffectDrawing.h"
#include "effects/WorldSprite.h"
#include "effects/particles/ParticlePool.h"
#include "effects/sky/WeatherCycle.h"
#include "host/GraphicsSettings.h"
#include "render/renderer/SceneLights.h"
#include "render/renderer/ShadowMap.h"
#include "streaming/cutscene/Cutscene.h"
#include "world/WorldGrid.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kReach = 22.0f; ///< From the camera.
constexpr float kGlowSizes[] = {1.3f, 2.0f, 1.7f, 2.0f, 1.4f, 2.1f, 1.5f, 2.3f};

struct GroundSample {
    CVector point;
    float height = 0.0f;
};

std::array<GroundSample, 32> gGroundCache;
size_t gNextGroundSample = 0;

bool ProbeGround(const CVector& from, float depth, float& height) {
    CCollisionContact contact;
    CEntity* ground = nullptr;
    if (!CWorldGrid::ProbeVertical(from, from.z - depth, contact, ground, {.buildings = true, .dummies = true})) {
        return false;
    }
    height = contact.point.z;
    return true;
}

/// Visits the black squares of a chessboard of `step` units, from the one at or before the area's start.
template <typename Visit>
void ForEachGlowPoint(const CRect2D& area, int step, Visit visit) {
    const auto squareOf = [step](float coordinate) {
        // The floor keeps the squares even across zero: with a step of 4, -5.5 is cut to -5 and
        // lands in square -2, not -1.
        return SaturatingCast<int16_t>(std::floor(std::trunc(coordinate) / static_cast<float>(step)));
    };
    for (int column = squareOf(area.left); column <= squareOf(area.right) + 1; ++column) {
        for (int row = squareOf(area.top); row <= squareOf(area.bottom) + 1; ++row) {
            // Odd when exactly one of the two numbers is odd. The higher bits pick the size, so a
            // place keeps its size from frame to frame: column 5 and row 2 give 7, then index 3,
            // size 2.0.
            if ((column ^ row) & 1) {
                visit(CVector2D(static_cast<float>(column * step), static_cast<float>(row * step)),
                      kGlowSizes[(column ^ row) >> 1 & 7]);
            }
        }
    }
}

/// The sprite turns once in `periodMs`.
void AddGlowSprite(const CDynamicLight& light, const CVector& point, float brightness, float size, uint32_t periodMs) {
    if (const auto seen = CWorldSprite::ProjectToScreen(point, true)) {
        const CVector colour = light.colour * brightness;
        // The remainder is taken in whole milliseconds first, as a float of the full game time
        // would lose precision and the turn would jerk.
        const float angle =
            static_cast<float>(CFrameTimer::gameTime % periodMs) * (6.28f / static_cast<float>(periodMs));
        CWorldSprite::AddRotatedQuad(
            {seen->position,
             seen->scale * size,
             {SaturatingCast<uint8_t>(colour.x), SaturatingCast<uint8_t>(colour.y), SaturatingCast<uint8_t>(colour.z)},
             SaturatingCast<int>(brightness),
             angle});
    }
}

CRect2D AreaOf(CVector2D a, CVector2D b) {
    // A beam may point towards lower coordinates, so the corners are sorted.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void DrawGroundPool(const CDynamicLight& light, float density) {
    constexpr float kRadius = 9.0f;
    float ground = 0.0f;
    if (!CDynamicLights::GroundHeightAt(light.position, ground)) {
        return;
    }
    ForEachGlowPoint(AreaOf(light.position.XY(), light.position.XY()).Grown(kRadius), 2,
                     [&](CVector2D point, float size) {
                         const float fromLight = Distance(point, light.position.XY());
                         const float fromCamera = Distance(point, gCamera.GetPosition().XY());
                         if (fromLight < kRadius && fromCamera < kReach) {
                             // Full up to 11 units from the camera, half at 16.5 and nothing at
                             // 22, so points do not pop at the edge.
                             const float fade = std::min(2.0f - 2.0f * fromCamera / kReach, 1.0f);
                             AddGlowSprite(light, {point, ground + 1.6f},
                                           75.9f * density * (1.0f - Square(fromLight / kRadius)) * fade, size, 16384);
                         }
                     });
}

/// A point by the axis of a spot light's beam.
struct BeamPlace {
    static constexpr float kLength = 12.0f;
    static constexpr float kRadius = 5.0f;

    // Splits the offset into a part along the axis and the rest; `along` is a true distance when
    // the axis has length 1.
    BeamPlace(const CVector& offset, const CVector& axis)
        : along(DotProduct(offset, axis)), acrossSquared((offset - axis * along).LengthSquared()) {}
    bool IsInside() const { return along > 0.0f && along < kLength && acrossSquared < Square(kRadius); }

    float along = 0.0f;
    float acrossSquared = 0.0f;
};

void DrawSpotPool(const CDynamicLight& light, float density) {
    const CVector2D source = light.position.XY();
    const CRect2D area = AreaOf(source, source + light.direction.XY() * BeamPlace::kLength).Grown(BeamPlace::kRadius);
    ForEachGlowPoint(area, 4, [&](CVector2D place, float size) {
        float ground = 0.0f;
        // The flat test comes first because it is cheap and spares a ground probe. The probe
        // starts 10 units above the lamp and reaches 10 below it.
        if (!BeamPlace({place - source, 0.0f}, {light.direction.XY(), 0.0f}).IsInside() ||
            !ProbeGround({place, light.position.z + 10.0f}, 20.0f, ground)) {
            return;
        }
        const CVector point(place, ground + 1.3f);
        const BeamPlace beam(point - light.position, light.direction);
        if (beam.IsInside()) {
            // `along` over the distance is the cosine of the angle from the axis; IsInside has
            // ruled out a distance of zero.
            const float onAxis = 158.0f * density * beam.along / Distance(point, light.position) * 0.575f;
            // 0.04 is 1 over kRadius squared, so the glow ends at the beam's edge, and the two
            // must change together. At 6 along and 3 across the factors are 0.75 and 0.64.
            AddGlowSprite(light, point,
                          onAxis * (1.0f - Square(beam.along / BeamPlace::kLength)) *
                              (1.0f - 0.04f * beam.acrossSquared),
                          size, 8192);
        }
    });
}

float GlowDensity(LightGlow glow) {
    return glow == LightGlow::Always ? 1.0f : glow == LightGlow::InFog ? CWeatherCycle::fogginess : 0.0f;
}

} // namespace

void CDynamicLights::AddLight(LightType type, const CVector& position, const CVector& direction, float range,
                              const CVector& colour, LightGlow glow, bool castsShadows) {
    // The shadow pass prepares the entities too, and the list is emptied once a frame: a lamp handed in there as well
    // would light everything, and glow in the fog, twice.
    if (gShadowPassActive) {
        return;
    }
    const float distance = Distance(position, gCamera.GetPosition());
    if (distance < kReach && count < kMaxLights) {
        // The 4 is kReach over 5.5: full up to 16.5 units, half at 19.25, black at 22. Once 32
        // lights are in, later ones are dropped.
        const float fade = std::min(4.0f - distance / 5.5f, 1.0f);
        lights[count++] = {position, direction, range, colour * fade, type, glow, castsShadows};
    }
}

float CDynamicLights::LightEntityAtPoint(const CVector& point) {
    float factor = 1.0f;
    for (const CDynamicLight& light : GetLights()) {
        const float distance = Distance(light.position, point);
        // Relies on the glow-only types coming after Dark in the enum.
        if (light.type > LightType::Dark || !(distance < light.range)) {
            continue;
        }
        if (light.type == LightType::Dark) {
            // Dark lights multiply: two at half their range leave 0.25.
            factor *= distance / light.range;
        } else if (distance > 0.0f) {
            const CVector toLight = (light.position - point) / distance;
            // Full to half the range, then down to 0 at its end: 0.5 at 7.5 of 10.
            float strength = std::min(2.0f - 2.0f * distance / light.range, 1.0f);
            if (light.type == LightType::Spot) {
                // 1 along the beam and 0 from 60 degrees off it, given a direction of length 1.
                strength *= std::max(2.0f * (-DotProduct(light.direction, toLight) - 0.5f), 0.0f);
            }
            if (strength > 0.0f) {
                CSceneLights::AddExtraLight(toLight, light.colour * (strength * 0.5f));
            }
        }
    }
    return factor;
}

void CDynamicLights::RemoveEntityLights() {
    CSceneLights::ClearExtraLights();
}

void CDynamicLights::RenderGlows() {
    if (!gGraphicsSettings.quality.lightGlows || CutsceneRunning) {
        return;
    }
    BeginEffectStates({.blend = EffectBlend::Additive});
    BindEffectTexture(CParticlePool::GetGlowTexture());
    for (const CDynamicLight& light : GetLights()) {
        const float density = GlowDensity(light.glow);
        if (density != 0.0f && light.type != LightType::Dark) {
            (light.type == LightType::Spot ? DrawSpotPool : DrawGroundPool)(light, density);
            // The queued sprites have to go out before the additive states end.
            CWorldSprite::FlushBatch();
        }
    }
    EndEffectStates();
}

bool CDynamicLights::GroundHeightAt(const CVector& point, float& height) {
    for (const GroundSample& sample : gGroundCache) {
        // An exact match, so a lamp that stands still is not probed again while its answer stays
        // cached. A failed probe is not kept.
        if (sample.point == point) {
            height = sample.height;
            return true;
        }
    }
    if (!ProbeGround(point, 20.0f, height)) {
        return false;
    }
    gGroundCache[gNextGroundSample] = {point, height};
    // After slot 31 comes 0 again, which overwrites the oldest answer.
    gNextGroundSample = (gNextGroundSample + 1) % gGroundCache.size();
    return true;
}

void CDynamicLights::ResetGroundCache() {
    gGroundCache.fill({});
    gNextGroundSample = 0;
}
