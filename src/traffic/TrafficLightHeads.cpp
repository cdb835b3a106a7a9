// The lit lamps of the traffic lights: the lamp faces, their glow, the pools of light under them and the walk signs.

#include "traffic/TrafficLightControl.h"

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "control/camera/Camera.h"
#include "effects/OwnerKey.h"
#include "effects/TimeCycle.h"
#include "effects/marks/GroundShadows.h"
#include "effects/marks/LightPanels.h"
#include "effects/sky/CoronaList.h"
#include "effects/sky/DynamicLights.h"
#include "streaming/ModelIndices.h"
#include "streaming/modelinfo/BaseModelInfo.h"
#include "world/Entity.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace {

constexpr float kMinUpright = 0.96f;       ///< A light leaning further shows nothing.
constexpr float kLightsOnThreshold = 0.5f; ///< Of the time cycle's light-on value, for the point lights.
constexpr float kPoolThreshold = 0.05f;    ///< Likewise, for the pools on the ground.
constexpr float kSingleLampRange = 8.0f;
constexpr float kTwoFaceRange = 10.0f;
constexpr float kCoronaShare = 0.7f;
constexpr float kCoronaSize = 0.6f;
constexpr float kCoronaDistance = 50.0f;
constexpr float kPoolSize = 2.5f;
constexpr float kPoolDepth = 15.0f;
constexpr float kPoolDrawDistance = 40.0f;
constexpr uint8_t kPoolIntensity = 128;
constexpr int kBackFaceKey = 3; ///< Added to a corona's key on the back face of the two-faced pole light.
constexpr int kPoolKey = 6;     ///< Past the corona keys.
constexpr float kSignDrawDistance = 60.0f;
constexpr uint32_t kSignFlashBit = 1u << 8;

// The walk sign of the pole light, in its own frame.
constexpr float kSignX = 2.7f;
constexpr float kSignYMin = 0.706f;
constexpr float kSignYMax = 1.256f;
constexpr float kSignTop = -0.127f;
constexpr float kSignMiddle = -0.40166664f;
constexpr float kSignBottom = -0.539f;

/// Where the lamps of one colour stand; two faces, or one.
struct Lamp {
    std::array<CVector, 2> faces{}; ///< The front face, then the back one when the light has two.
    int numFaces = 0;
};

CVector LampColour(LightState state) {
    switch (state) {
    case LightState::Green:
        return {0.0f, 255.0f, 0.0f};
    case LightState::Amber:
        return {255.0f, 128.0f, 0.0f};
    default:
        return {255.0f, 0.0f, 0.0f};
    }
}

RgbaColour ToRgba(const CVector& colour, float scale) {
    return {SaturatingCast<uint8_t>(colour.x * scale), SaturatingCast<uint8_t>(colour.y * scale),
            SaturatingCast<uint8_t>(colour.z * scale)};
}

float HeadingDegrees(const CVector& forward) {
    float degrees = std::atan2(-forward.x, forward.y) / kRadiansPerDegree;
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}

/// The pole light: its six effects span the lamp boxes of its front face (largest y) and back face (smallest y).
bool PoleLamp(const CEntity& light, std::span<const CModelEffect> effects, LightState state, Lamp& lamp) {
    constexpr size_t kNeeded = 6;
    if (effects.size() < kNeeded) {
        return false;
    }
    float yMin = effects[0].position.y;
    float yMax = yMin;
    float zMin = effects[0].position.z;
    float zMax = zMin;
    for (size_t i = 1; i < kNeeded; ++i) {
        yMin = std::min(yMin, effects[i].position.y);
        yMax = std::max(yMax, effects[i].position.y);
        zMin = std::min(zMin, effects[i].position.z);
        zMax = std::max(zMax, effects[i].position.z);
    }
    const float z = state == LightState::Red ? zMax : state == LightState::Amber ? (zMin + zMax) * 0.5f : zMin;
    const float x = effects[0].position.x;
    lamp.faces = {light.matrix.TransformPoint({x, yMax, z}), light.matrix.TransformPoint({x, yMin, z})};
    lamp.numFaces = 2;
    return true;
}

/// The hanging lights name their lamps effect by effect: for each colour, the front face and maybe the back one.
bool HangingLamp(const CEntity& light, std::span<const CModelEffect> effects, std::array<int, 2> slots, int numFaces,
                 Lamp& lamp) {
    for (int face = 0; face < numFaces; ++face) {
        if (static_cast<size_t>(slots[face]) >= effects.size()) {
            return false;
        }
        lamp.faces[face] = light.matrix.TransformPoint(effects[slots[face]].position);
    }
    lamp.numFaces = numFaces;
    return true;
}

bool FindLamp(const CEntity& light, LightState state, Lamp& lamp) {
    const CBaseModelInfo* info = light.GetModelInfo();
    if (info == nullptr) {
        return false;
    }
    const std::span<const CModelEffect> effects = info->GetEffects();
    const int colour = static_cast<int>(state == LightState::Red ? 0 : state == LightState::Amber ? 1 : 2);
    if (CModelIndices::Is(light.modelIndex, ModelEntry::TrafficLight)) {
        return PoleLamp(light, effects, state, lamp);
    }
    if (CModelIndices::Is(light.modelIndex, ModelEntry::TrafficSignal4)) {
        return HangingLamp(light, effects, {colour, 0}, 1, lamp);
    }
    if (CModelIndices::Is(light.modelIndex, ModelEntry::TrafficSignal1)) {
        return HangingLamp(light, effects, {colour * 2, colour * 2 + 1}, 2, lamp);
    }
    return HangingLamp(light, effects, {colour, colour + 3}, 2, lamp);
}

void AddPanels(const CEntity& light, const Lamp& lamp, LightState state) {
    const bool pole = CModelIndices::Is(light.modelIndex, ModelEntry::TrafficLight);
    const int type = static_cast<int>(state) + 1;
    for (int face = 0; face < lamp.numFaces; ++face) {
        const CVector right = pole && face == 1 ? -light.GetRight() : light.GetRight();
        CLightPanels::Add(lamp.faces[face], light.GetUp(), right, light.GetForward(), type);
    }
}

/// The hanging lights light the street from between their two faces; the pole light and the one-faced hanging
/// light from their front lamp. Only the two-faced lights wait for dusk before they light the ground.
void AddGlow(const CEntity& light, const Lamp& lamp, const CVector& colour) {
    const bool hangingPair =
        CModelIndices::IsAnyOf(light.modelIndex, {ModelEntry::TrafficSignal1, ModelEntry::TrafficSignal2});
    const CVector at = hangingPair ? (lamp.faces[0] + lamp.faces[1]) * 0.5f : lamp.faces[0];
    const float lightOn = gTimeCycle->lightPoolBrightness;
    if (lightOn > kLightsOnThreshold) {
        CDynamicLights::AddLight(LightType::Point, at, {}, hangingPair ? kTwoFaceRange : kSingleLampRange,
                                 colour / 256.0f, LightGlow::None, false);
    }
    if (lamp.numFaces == 1 || lightOn > kPoolThreshold) {
        CGroundShadows::StoreShadow(OwnerKeyOf(&light, kPoolKey),
                                    {.type = ShadowType::LightPool,
                                     .texture = CGroundShadows::GetTexture(ShadowTexture::Headlight),
                                     .position = at,
                                     .front = {kPoolSize, 0.0f},
                                     .side = {0.0f, -kPoolSize},
                                     .colour = ToRgba(colour, 0.5f).WithAlpha(kPoolIntensity),
                                     .depth = kPoolDepth},
                                    {.drawDistance = kPoolDrawDistance});
    }
}

void AddCorona(const CEntity& light, const Lamp& lamp, LightState state, const CVector& colour) {
    const bool facesAway = DotProduct(light.GetForward(), gCamera.m_matrix.forward) > 0.0f;
    if (CModelIndices::Is(light.modelIndex, ModelEntry::TrafficSignal4) && facesAway) {
        return;
    }
    const int face = lamp.numFaces == 2 && facesAway ? 1 : 0;
    const bool pole = CModelIndices::Is(light.modelIndex, ModelEntry::TrafficLight);
    const int key = static_cast<int>(state) + (pole && face == 1 ? kBackFaceKey : 0);
    CCoronaList::RegisterCorona({.owner = OwnerKeyOf(&light, key),
                                 .colour = ToRgba(colour, kCoronaShare * gTimeCycle->coronaBrightness),
                                 .position = lamp.faces[face],
                                 .size = kCoronaSize,
                                 .drawDistance = kCoronaDistance});
}

void AddWalkSign(const CEntity& light) {
    const LightPhase phase = CTrafficLightControl::PhaseFromTimer();
    float top = kSignTop;
    float bottom = kSignMiddle;
    RgbaColour colour{255, 0, 0};
    if (phase != LightPhase::Stop) {
        if (phase == LightPhase::Changing && (CFrameTimer::gameTime & kSignFlashBit) == 0) {
            return;
        }
        top = kSignMiddle;
        bottom = kSignBottom;
        colour = {255, 255, 255};
    }
    const auto corner = [&light](float y, float z, float u, float v) {
        return CWorldQuads::Corner{light.matrix.TransformPoint({kSignX, y, z}), u, v};
    };
    CWorldQuads::Add(corner(kSignYMin, top, 0.0f, 0.0f), corner(kSignYMax, top, 1.0f, 0.0f),
                     corner(kSignYMin, bottom, 0.0f, 1.0f), corner(kSignYMax, bottom, 1.0f, 1.0f), CWorldQuads::Plain,
                     colour, kSignDrawDistance);
}

} // namespace

void CTrafficLightControl::DrawLightHeads(CEntity& light) {
    if (light.GetUp().z < kMinUpright || light.flags.Test(EntityFlag::Damaged)) {
        return;
    }
    const LightKind kind = KindOfHeading(HeadingDegrees(light.GetForward()));
    const LightState state = LampState(kind, CFrameTimer::gameTime);
    if (state == LightState::Dark) {
        return; // Between the flashes of a storm the walk sign is dark too.
    }
    Lamp lamp;
    if (FindLamp(light, state, lamp)) {
        const CVector colour = LampColour(state);
        AddPanels(light, lamp, state);
        AddGlow(light, lamp, colour);
        AddCorona(light, lamp, state, colour);
    }
    if (CModelIndices::Is(light.modelIndex, ModelEntry::TrafficLight)) {
        AddWalkSign(light);
    }
}
