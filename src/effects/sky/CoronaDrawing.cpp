// Coronas, their lens flares and trails, and their reflections on wet ground.
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "control/camera/Camera.h"
#include "effects/EffectDrawing.h"
#include "effects/WorldSprite.h"
#include "effects/sky/CoronaEntry.h"
#include "effects/sky/WeatherCycle.h"
#include "frontend/text/QuadBatch.h"
#include "frontend/text/ScreenSprite.h"
#include "render/scene/SceneCamera.h"
#include "render/scene/SceneRenderState.h"
#include "world/WorldGrid.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace {

constexpr CRect2D kScreen{0.0f, 0.0f, kVirtualScreenWidth, kVirtualScreenHeight};

struct Flare {
    float place = 0.0f; ///< On the line from the screen's centre, which is 0, through the corona, which is 1.
    // A quarter of the half height in screen units, whatever the corona's distance: 15 gives 60.
    float size = 0.0f;
    RgbaColour tint; ///< Multiplies the corona's colour and brightness, over 256.
    CoronaTexture texture = CoronaTexture::Circle;
};

constexpr Flare kSunFlareSet[] = {
    {-0.5f, 15.0f, {50, 50, 0, 200}, CoronaTexture::Circle}, {-1.0f, 10.0f, {50, 20, 0, 200}, CoronaTexture::Circle},
    {-1.5f, 15.0f, {50, 0, 0, 200}, CoronaTexture::Ring},    {-2.5f, 25.0f, {50, 0, 0, 200}, CoronaTexture::Circle},
    {0.5f, 12.5f, {40, 40, 25, 200}, CoronaTexture::Circle}, {0.05f, 20.0f, {30, 22, 9, 200}, CoronaTexture::Circle},
    {1.3f, 7.5f, {50, 30, 9, 200}, CoronaTexture::Ring},
};

constexpr Flare kLampFlareSet[] = {
    {-0.5f, 15.5f, {70, 70, 70, 200}, CoronaTexture::Circle}, {-1.0f, 10.0f, {70, 70, 70, 200}, CoronaTexture::Circle},
    {-1.5f, 5.5f, {50, 50, 50, 200}, CoronaTexture::Ring},    {0.5f, 12.0f, {50, 50, 50, 200}, CoronaTexture::Circle},
    {0.05f, 20.0f, {40, 40, 40, 200}, CoronaTexture::Circle}, {1.3f, 8.0f, {60, 60, 60, 200}, CoronaTexture::Ring},
    {-2.0f, 12.0f, {50, 50, 50, 200}, CoronaTexture::Circle}, {-2.3f, 15.0f, {40, 40, 40, 200}, CoronaTexture::Circle},
    {-3.0f, 16.0f, {40, 40, 40, 200}, CoronaTexture::Ring},
};

// Types other than these two give an empty span, so DrawFlares has nothing to loop over.
std::span<const Flare> FlaresOf(uint8_t type) {
    if (type == kSunFlares) {
        return kSunFlareSet;
    }
    return type == kLampFlares ? kLampFlareSet : std::span<const Flare>();
}

/// 1 up to half the range, then falling to 0 at its end.
float FadeOver(float distance, float range) {
    // With a range of 100, a distance of 75 gives 0.5. Past the range the result is negative, so
    // both callers drop such distances first.
    return std::min(2.0f - 2.0f * distance / range, 1.0f);
}

// The alpha isn't carried over; DrawSprite puts its own in afterwards.
RgbaColour Scaled(RgbaColour colour, float factor) {
    return {SaturatingCast<uint8_t>(colour.red * factor), SaturatingCast<uint8_t>(colour.green * factor),
            SaturatingCast<uint8_t>(colour.blue * factor)};
}

void TestTrailVisibility(CCoronaEntry& corona) {
    constexpr uint32_t kTestIntervalMs = 2000;
    // The answer is kept for two seconds, which spares a ray test per corona and frame. Unsigned
    // subtraction keeps the interval right when the clock wraps.
    if (CFrameTimer::gameTime - corona.lastVisibilityTest > kTestIntervalMs) {
        corona.lastVisibilityTest = CFrameTimer::gameTime;
        corona.trailVisible =
            corona.request.trail &&
            CWorldGrid::TestLineOfSight(corona.request.position, gCamera.ActiveView().source, {.buildings = true});
    }
}

// Relies on Render having shifted the trail in this frame, so that trail[1] holds the previous
// frame's point.
void RecordTrail(CCoronaEntry& corona, const CVector& screenPoint) {
    constexpr int kLongestStep = 50; // Screen units; anything more is a jump.
    CCoronaEntry::TrailPoint& newest = corona.trail[0];
    const CCoronaEntry::TrailPoint& previous = corona.trail[1];
    newest = {SaturatingCast<int16_t>(screenPoint.x), SaturatingCast<int16_t>(screenPoint.y), corona.request.colour,
              true};
    // The larger of the two axis steps counts: from x 100, 150 is kept and 151 is not. The invalid
    // point breaks the line, and as the next frame then has no valid predecessor, the trail starts
    // again there.
    if (previous.valid && std::max(std::abs(newest.x - previous.x), std::abs(newest.y - previous.y)) > kLongestStep) {
        newest.valid = false;
    }
}

// Additive blending ignores alpha, so the brightness goes into the sprites' intensity.

void DrawSprite(const CCoronaEntry& corona, const ScreenProjection& seen, int brightness) {
    const CoronaRequest& request = corona.request;
    // Fog spreads the same light wider: at fogginess 1 and a depth of 40 or more, the sprite is
    // twice the size and its colour half as strong.
    const float fogGrowth = 1.0f + CWeatherCycle::fogginess * 0.025f * std::min(seen.position.z, 40.0f);
    SpriteQuad quad{seen.position, seen.scale * (request.size * fogGrowth),
                    Scaled(request.colour, 1.0f / fogGrowth).WithAlpha(static_cast<uint8_t>(brightness)), brightness};
    // Moves the sun's depth close to the far clip plane, so that scenery in front hides it. The
    // size is already worked out from the real projection and doesn't change.
    if (corona.ownerId == kSunOwner) {
        quad.position.z = 0.95f * gCamera.m_renderCamera->GetFarClip();
    }
    // A smaller depth wins the depth test, which lifts the sprite clear of the surface it sits on.
    quad.position.z -= request.nearBias;

    BindEffectTexture(corona.texture);
    if (corona.texture == CCoronaList::GetTexture(CoronaTexture::Streak)) {
        // The eighth power makes the streak flare up just when it is seen nearly head on. At angle
        // 0 the factors are 6.5 for width and 0.15 for height; at a quarter turn they are 0.5 and
        // 0.35.
        const float headOn = Square(Square(Square(1.0f - request.angle / kHalfPi)));
        quad.halfSize.x = request.size * (6.0f * headOn + 0.5f) * seen.scale.x;
        quad.halfSize.y *= std::max(0.35f - 0.36f * headOn, 0.15f);
        CWorldSprite::DrawQuadNow(quad);
    } else {
        // Makes the sprite roll as the camera moves nearer or away: half a radian at depth 40, a
        // whole one at 20.
        quad.angle = 20.0f / quad.position.z;
        CWorldSprite::DrawRotatedQuadNearFade(quad);
    }
}

void DrawFlares(const CoronaRequest& request, const ScreenProjection& seen, int brightness) {
    // Worked out in int, so the product can't overflow a byte before the division: 255 with a tint
    // of 50 gives 49.
    const auto tinted = [](int value, int tint) { return static_cast<uint8_t>(value * tint / 256); };
    for (const Flare& flare : FlaresOf(request.flareType)) {
        const RgbaColour colour(tinted(request.colour.red, flare.tint.red),
                                tinted(request.colour.green, flare.tint.green),
                                tinted(request.colour.blue, flare.tint.blue), tinted(brightness, flare.tint.alpha));
        // Places outside 0 to 1 extrapolate: for a corona 100 units right of the centre, -0.5 puts
        // the flare 50 units left of it.
        const CVector2D place = Lerp(kScreen.Centre(), seen.position.XY(), flare.place);
        BindEffectTexture(CCoronaList::GetTexture(flare.texture));
        // Just the ratio of the two scales is used, which keeps the flare's proportions but leaves
        // distance out of its size.
        CWorldSprite::DrawQuadNow({{place, seen.position.z},
                                   CVector2D(seen.scale.x / seen.scale.y, 1.0f) * (4.0f * flare.size),
                                   colour,
                                   colour.alpha});
    }
}

void DrawCorona(CCoronaEntry& corona) {
    const CoronaRequest& request = corona.request;
    const auto seen = CWorldSprite::ProjectToScreen(request.position, true);
    // Judged by the centre alone. A corona whose centre is outside the screen is still drawn below
    // if it could be projected, so its edge can show.
    corona.offScreen = !seen || !kScreen.Contains(seen->position.x, seen->position.y);
    if (corona.offScreen) {
        corona.trailVisible = false;
    } else {
        TestTrailVisibility(corona);
    }
    // A visible trail implies a valid projection, because offScreen covers the failed one.
    // Recording comes before the return below, so a trail goes on while the corona is dark or too
    // far away to draw.
    if (corona.trailVisible) {
        RecordTrail(corona, seen->position);
    }
    if (!seen || corona.intensity == 0 || seen->position.z >= request.drawDistance) {
        return;
    }

    // Intensity 200 at three quarters of the draw distance gives 100.
    const int brightness = SaturatingCast<uint8_t>(corona.intensity * FadeOver(seen->position.z, request.drawDistance));
    // Set for each corona, as the one before may have left the other state. With lineOfSight the
    // sprite and flares ignore depth, so scenery can't cut into them.
    SceneRenderState::Set(SceneState::DepthTest, !request.lineOfSight);
    if (corona.texture) {
        DrawSprite(corona, *seen, brightness);
    }
    DrawFlares(request, *seen, brightness);
}

void DrawTrail(const CCoronaEntry& corona) {
    const auto vertex = [&corona](size_t age) {
        const CCoronaEntry::TrailPoint& point = corona.trail[age];
        // Strength drops from 127/256 for the newest point to 21/256 for the oldest of the six.
        const float strength = std::trunc(static_cast<float>(corona.trail.size() - age) * 21.333f) / 256.0f;
        return MakeScreenVertex(CVector2D(point.x, point.y), {}, Scaled(point.colour, strength), 0);
    };
    for (size_t age = 0; age + 1 < corona.trail.size(); ++age) {
        // An invalid point takes away the segments on both sides of it, which leaves a gap instead
        // of a line across the screen.
        if (corona.trail[age].valid && corona.trail[age + 1].valid) {
            SceneImmediate2D::DrawLine(std::array{vertex(age), vertex(age + 1)}, 0, 1);
        }
    }
}

void ProbeGround(CCoronaEntry& corona) {
    constexpr float kLowestGround = -1000.0f;
    CCollisionContact contact;
    CEntity* ground = nullptr;
    // A miss leaves the gap and groundFound as they were, so ground found earlier stays in use.
    if (CWorldGrid::ProbeVertical(corona.request.position, kLowestGround, contact, ground, {.buildings = true})) {
        corona.groundGap = corona.request.position.z - contact.point.z;
        corona.groundFound = true;
    }
}

void DrawReflection(const CCoronaEntry& corona) {
    constexpr float kHighestMirrored = 20.0f;
    constexpr float kBeyondFarClip = 65530.0f;
    const CoronaRequest& request = corona.request;
    // Needs groundFound. The second test compares the camera with the ground's height, since a
    // reflection can't be seen from below.
    if (corona.groundGap >= kHighestMirrored || gCamera.GetPosition().z < request.position.z - corona.groundGap) {
        return;
    }
    const float range = std::min(request.drawDistance * 0.75f, 55.0f);
    // Mirrors the corona in the ground: at height 15 with a gap of 5, the ground is at 10 and the
    // image at 5.
    const auto seen =
        CWorldSprite::ProjectToScreen(request.position - CVector(0.0f, 0.0f, 2.0f * corona.groundGap), true);
    if (!seen || seen->position.z >= range) {
        return;
    }
    // The lower the light, the stronger its image: a gap of 5, full wetness and intensity 200 give
    // 135 within half the range.
    const int brightness =
        SaturatingCast<int>((kHighestMirrored - corona.groundGap) * 0.0450980f * FadeOver(seen->position.z, range) *
                            CWeatherCycle::wetness * corona.intensity);
    // Narrower and much taller than the corona's own size, like a light smeared down a wet street.
    CWorldSprite::AddQuad({{seen->position.XY(), kBeyondFarClip},
                           {request.size * 0.75f * seen->scale.x, request.size * 2.0f * seen->scale.y},
                           request.colour.WithAlpha(255),
                           brightness});
}

} // namespace

void CCoronaList::Render() {
    BeginEffectStates({.blend = EffectBlend::Additive});
    for (CCoronaEntry& corona : gCoronas) {
        // Runs for dark and free entries too, so old points drop out after six frames. The shift
        // leaves the former newest point in trail[0] as well, hence the reset below.
        std::shift_right(corona.trail.begin(), corona.trail.end(), 1);
        corona.trail[0].valid = false;
        if (corona.IsShowing()) {
            DrawCorona(corona);
        }
    }

    BeginEffectStates({.blend = EffectBlend::Additive, .depthTest = false, .depthWrite = true});
    BindEffectTexture(nullptr);
    for (const CCoronaEntry& corona : gCoronas) {
        // IsShowing isn't asked, so the trail of a corona that went dark can still fade out.
        if (corona.ownerId != 0 && corona.request.trail) {
            DrawTrail(corona);
        }
    }
    EndEffectStates();
}

void CCoronaList::RenderReflections() {
    constexpr uint32_t kFramesBetweenProbes = 16;
    // Forgetting the ground while it is dry makes every reflecting corona probe afresh when it
    // next gets wet.
    if (CWeatherCycle::wetness == 0.0f) {
        for (CCoronaEntry& corona : gCoronas) {
            corona.groundFound = false;
        }
        return;
    }

    BeginEffectStates({.blend = EffectBlend::Additive, .depthTest = false});
    BindEffectTexture(GetTexture(CoronaTexture::Reflection));
    for (uint32_t i = 0; i < gCoronas.size(); ++i) {
        CCoronaEntry& corona = gCoronas[i];
        if (!corona.IsShowing() || !corona.request.reflection) {
            continue;
        }
        // Adding the index spreads the repeat probes over 16 frames: entry 3 has its turn when the
        // frame counter is 13. Until ground is found, a corona probes in every frame.
        if (!corona.groundFound || (i + CFrameTimer::frameCounter) % kFramesBetweenProbes == 0) {
            ProbeGround(corona);
        }
        if (corona.groundFound) {
            DrawReflection(corona);
        }
    }
    // One flush is enough, as all the reflections share the texture bound above.
    CWorldSprite::FlushBatch();
    EndEffectStates();
}
