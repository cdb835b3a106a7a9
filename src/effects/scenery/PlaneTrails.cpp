// Vapour trails of aircraft, and the three aircraft that circle high over the city with blinking lights.
#include "effects/scenery/WorldMovers.h"

#include "base/FrameTimer.h"
#include "control/camera/Camera.h"
#include "display/Display.h"
#include "display/Shader.h"
#include "effects/EffectDrawing.h"
#include "effects/GameClock.h"
#include "effects/TimeCycle.h"
#include "effects/sky/CoronaList.h"
#include "effects/sky/WeatherCycle.h"
#include "render/scene/SceneCamera.h"
#include "render/scene/SceneImmediate.h"
#include "render/scene/SceneRenderState.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// Keeps a short history of positions for each trail and draws it as a fading line, and moves three
// aircraft along fixed ellipses worked out from the game clock alone. UpdateAircraft computes a
// position, hands it to RecordPoint and looks after the blinking corona. RecordPoint fills gTrails
// with the newest point first; RenderAll later reads the same records and empties points that have
// grown too old. A stamp of 0 is what marks an entry empty, so points and stamps must stay matched
// by index.
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// Serves as a bit mask, so it must stay one less than a power of two. A circuit takes 131072 ms,
// about 131 seconds, and since that divides 2^32 the aircraft do not jump when the clock wraps.
constexpr uint32_t kCircuitMask = 131071;  ///< Game ms of one circuit, less one.
constexpr uint32_t kPointSpacingMs = 2001; ///< A newer position replaces the newest point until this has passed.
constexpr uint32_t kPointLifeMs = 30000;
// Spreads the fade over the last 10000 ms of a point's life: at an age of 25000 ms, 5000 remain
// and the factor is 0.5, while up to 20000 ms it is held at 1.
constexpr float kFadePerMs = 0.0001f;
constexpr float kTrailViewRadius = 1000.0f;
constexpr float kTrailStrength = 110.0f;
constexpr float kLeastVisibility = 0.0001f;
constexpr uint32_t kBlinkBit = 1u << 9;
constexpr float kLightSize = 5.0f;
constexpr float kLightRange = 2000.0f;

struct CPlaneTrail {
    std::array<CVector, CPlaneTrails::kPoints> points{};
    std::array<uint32_t, CPlaneTrails::kPoints> stamps{}; ///< Game ms; 0 for an empty entry.
};

std::array<CPlaneTrail, CPlaneTrails::kTrails> gTrails;

struct Aircraft {
    CVector2D radius; ///< Of its ellipse, on x and y.
    bool cosineFirst; ///< x follows the cosine of the circuit angle, y its sine.
    float ySign;      ///< -1 flies the circuit mirrored.
    float height;
    int trail;
    OwnerKey corona;
    RgbaColour colour;
    uint8_t nightFrom; ///< Game hours, the range passing midnight.
    uint8_t nightTo;
    uint32_t blinkOffset; ///< Game ms added before the blink bit is read.
};
constexpr std::array<Aircraft, 3> kAircraft = {{
    {{1590.0f, 1200.0f}, false, 1.0f, 550.0f, 3, 101, {255, 0, 0}, 23, 6, 0},
    {{1000.0f, 1600.0f}, false, -1.0f, 500.0f, 4, 102, {255, 255, 128}, 22, 6, 350},
    {{1100.0f, 700.0f}, true, 1.0f, 600.0f, 5, 103, {255, 255, 255}, 21, 5, 200},
}};

// The ellipse is centred on the world origin. At phi 0 the first aircraft is at (0, 1200, 550),
// the mirrored second at (0, -1600, 500) and the third at (1100, 0, 600). ySign has no effect when
// cosineFirst is set.
CVector PositionOf(const Aircraft& aircraft, float phi) {
    const float s = std::sin(phi);
    const float c = std::cos(phi);
    if (aircraft.cosineFirst) {
        return {aircraft.radius.x * c, aircraft.radius.y * s, aircraft.height};
    }
    return {aircraft.radius.x * s, aircraft.ySign * aircraft.radius.y * c, aircraft.height};
}

/// The night hours run up to and including the last one.
bool IsNight(const Aircraft& aircraft) {
    // The "or" works only because nightFrom is later than nightTo: 23 to 6 accepts 23 and 0 to 6,
    // but not 7. A range within one day would pass at every hour.
    return CGameClock::hours >= aircraft.nightFrom || CGameClock::hours <= aircraft.nightTo;
}

Display::Shader& LineShader() {
    static Display::Shader shader;
    shader.BuildOnce("Line", "Line3DVs", "Line3DPs", "");
    return shader;
}

/// How much of the sky lets a trail be seen: none in fog, rain or cloud, and none at night.
float Visibility() {
    // The worst single condition decides; they are not multiplied. Cloudiness 0.3 and fogginess
    // 0.1 leave 0.7, and a sky whose brightest channel is 128 then lowers that to 0.5.
    float visible =
        std::min({1.0f - CWeatherCycle::cloudiness, 1.0f - CWeatherCycle::fogginess, 1.0f - CWeatherCycle::rain});
    if (gTimeCycle != nullptr) {
        const RgbaColour& top = gTimeCycle->skyTop;
        visible = std::min(visible, static_cast<float>(std::max({top.red, top.green, top.blue})) / 256.0f);
    }
    return visible;
}

void RenderTrail(CPlaneTrail& trail, float visibility) {
    // Truncation makes this 0 for a visibility below 1/110, which skips the trail although
    // RenderAll let it through.
    const int strength = static_cast<int>(visibility * kTrailStrength);
    if (!gCamera.SphereInView(trail.points[0], kTrailViewRadius) || strength == 0) {
        return;
    }
    std::array<SceneVertex3D, CPlaneTrails::kPoints> vertices{};
    size_t count = 0;
    for (int k = 0; k < CPlaneTrails::kPoints; ++k) {
        // Unsigned subtraction stays right across a wrap of the clock. A stamp later than the
        // clock gives a huge age, so that point is dropped too.
        const uint32_t age = CFrameTimer::gameTime - trail.stamps[k];
        if (age > kPointLifeMs) {
            trail.stamps[k] = 0;
        } else if (trail.stamps[k] != 0) {
            const float fade = std::min(static_cast<float>(kPointLifeMs - age) * kFadePerMs, 1.0f);
            // The shift halves the result, so alpha does not exceed 55. With strength 109 and fade
            // 0.5, 54 becomes 27.
            const auto alpha = static_cast<uint8_t>(static_cast<int>(fade * static_cast<float>(strength)) >> 1);
            const CVector& point = trail.points[k];
            // Live points are packed together, so the indices below need not skip empty entries.
            vertices[count++] = {0.0f, 0.0f, {127, 127, 127, alpha}, point.x, point.y, point.z};
        }
    }
    // A single point makes no segment, and count - 1 would wrap round for an empty trail.
    if (count < 2) {
        return;
    }
    // A line list needs both ends of every segment, so inner points appear twice: three points
    // give 0 1 1 2.
    std::array<uint16_t, 2 * (CPlaneTrails::kPoints - 1)> pairs{};
    for (size_t k = 0; k + 1 < count; ++k) {
        pairs[2 * k] = static_cast<uint16_t>(k);
        pairs[2 * k + 1] = static_cast<uint16_t>(k + 1);
    }
    // The depth states stay as the draws before left them.
    SceneRenderState::Set(SceneState::BlendEnable, true);
    SceneRenderState::SetBlendFactors(SceneBlend::SrcAlpha, SceneBlend::InvSrcAlpha);
    BindEffectTexture(nullptr);
    if (SceneImmediate3D::Transform({vertices.data(), count})) {
        SceneImmediate3D::DrawIndexed(ScenePrimitive::LineList, {pairs.data(), 2 * (count - 1)});
        SceneImmediate3D::End();
    }
}

} // namespace

void CPlaneTrails::Clear() {
    gTrails.fill({});
}

void CPlaneTrails::RecordPoint(const CVector& position, int trail) {
    if (trail < 0 || trail >= kTrails) {
        return;
    }
    CPlaneTrail& record = gTrails[trail];
    const uint32_t now = CFrameTimer::gameTime;
    if (record.stamps[0] == 0) {
        record.points[0] = position;
        record.stamps[0] = now;
    } else if (now - record.stamps[0] < kPointSpacingMs) {
        // The stamp is left alone on purpose: it holds the time the point was opened, so the
        // spacing can run out while the line's head follows the aircraft.
        record.points[0] = position;
    } else {
        // The ranges overlap, so the copy has to run from the back; a forward copy would spread
        // the first entry over the whole array. The oldest point falls off the end.
        std::copy_backward(record.points.begin(), record.points.end() - 1, record.points.end());
        std::copy_backward(record.stamps.begin(), record.stamps.end() - 1, record.stamps.end());
        record.points[0] = position;
        record.stamps[0] = now;
    }
}

void CPlaneTrails::RenderAll() {
    Display::SetSceneConstant(Display::EVertexConstant::View, gSceneViewMatrix.Data(), 16);
    Display::SetSceneConstant(Display::EVertexConstant::Projection, gSceneProjectionMatrix.Data(), 16);
    LineShader().Apply();
    const float visibility = Visibility();
    if (visibility <= kLeastVisibility) {
        return;
    }
    for (CPlaneTrail& trail : gTrails) {
        RenderTrail(trail, visibility);
    }
}

int CPlaneTrails::CountPoints(int trail) {
    if (trail < 0 || trail >= kTrails) {
        return 0;
    }
    // Old points are emptied only when RenderTrail gets as far as its loop, so a trail out of view
    // can still count points past their life.
    const auto& stamps = gTrails[trail].stamps;
    return static_cast<int>(std::count_if(stamps.begin(), stamps.end(), [](uint32_t stamp) { return stamp != 0; }));
}

void CWorldMovers::UpdateAircraft() {
    const uint32_t now = CFrameTimer::gameTime;
    // The masked time fits a float exactly, which the full clock value might not. At 163840 ms the
    // remainder is 32768, a quarter circuit, so phi is pi/2.
    const float phi = kTwoPi * static_cast<float>(now & kCircuitMask) / (static_cast<float>(kCircuitMask) + 1.0f);
    for (const Aircraft& aircraft : kAircraft) {
        const CVector position = PositionOf(aircraft, phi);
        CPlaneTrails::RecordPoint(position, aircraft.trail);
        if (!IsNight(aircraft)) {
            continue;
        }
        // The bit is set for 512 ms and clear for the next 512. The offsets put the lights out of
        // step: at 200 ms only the second is lit, since 200 + 350 = 550 has the bit.
        if (((now + aircraft.blinkOffset) & kBlinkBit) != 0) {
            CCoronaList::RegisterCorona({.owner = aircraft.corona,
                                         .colour = aircraft.colour,
                                         .position = position,
                                         .size = kLightSize,
                                         .drawDistance = kLightRange,
                                         .nearBias = 1.5f},
                                        CoronaTexture::Round);
        } else {
            // In the dark half no corona is registered, but its position still follows the moving
            // aircraft under the same owner key.
            CCoronaList::UpdatePosition(aircraft.corona, position, kLightRange, 0.0f);
        }
    }
}
