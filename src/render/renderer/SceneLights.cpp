/*
 * Keeps the light colours of the frame and turns them into the block of shader values for each
 * element. `SetFromTimeCycle` fills the base colours, from which the setters derive the working
 * ambient light and sun for the entity being drawn. `SetupElementLighting` then converts the
 * working values, choosing by what the element's vertices carry. All of this is shared static
 * state, so a change made for one entity stays in force for the next until a restoring call undoes
 * it.
 */
#include "render/renderer/SceneLights.h"

#include "base/Convert.h"
#include "base/MathUtil.h"
#include "effects/TimeCycle.h"
#include "effects/sky/CoronaList.h"
#include "effects/sky/WeatherCycle.h"
#include "frontend/menus/Options.h"
#include "render/renderer/AttributeZones.h"
#include "render/scene/SceneElement.h"
#include "render/scene/SceneGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr CVector kWhite(1.0f, 1.0f, 1.0f);
// The sun takes slot 0 of the shader block, which leaves the remaining slots to the extra lights.
constexpr int kNumExtraLights = Display::kNumModelLights - 1;
constexpr int32_t kNeutralBrightness = 256;
constexpr float kLowestLight = DegToRad(95.0f); ///< From straight down: nothing is lit from far below.

struct Light {
    CVector colour;
    CVector direction; ///< The way its light travels.
};

// The colours of this frame, and the lights as the entity being drawn has set them.
CVector baseAmbient;
// The base colours are written only by `SetFromTimeCycle`. The setters for single entities change
// the working values below, so there is always an unaltered colour to return to.
CVector baseObjectAmbient;
CVector baseDirectional;
CVector ambient;
Light sun;
bool sunOn = true;
// Only the first `numExtraLights` entries count; those behind them are left over from earlier use.
std::array<Light, kNumExtraLights> extraLights;
int numExtraLights = 0;

uint8_t ToByte(float channel) {
    return SaturatingCast<uint8_t>(channel * 255.0f);
}

/// The shaders were tuned on colours that had passed through bytes.
Display::Float4 ToShader(const CVector& colour, int gain = 1) {
    // The gain is applied to the byte and capped: 0.6 becomes 153, doubled 306, held at 255, and
    // so reaches the shader as 1.0.
    const auto channel = [gain](float value) {
        return static_cast<float>(std::min(ToByte(value) * gain, 255)) / 255.0f;
    };
    return {channel(colour.x), channel(colour.y), channel(colour.z), 1.0f};
}

CVector Brightened(const CVector& colour, float factor) {
    return {std::min(colour.x * factor, 1.0f), std::min(colour.y * factor, 1.0f), std::min(colour.z * factor, 1.0f)};
}

int BrightnessOf(const CVector& colour) {
    return SaturatingCast<int>(std::max({colour.x, colour.y, colour.z}));
}

/// The slot of the light that a new one may replace, or -1.
int FindDimmerSlot(int brightness) {
    // Both comparisons are strict. Among equally dim lights the first slot is chosen, and a
    // newcomer that merely equals it replaces nothing.
    int slot = 0;
    for (int other = 1; other < kNumExtraLights; ++other) {
        if (BrightnessOf(extraLights[other].colour) < BrightnessOf(extraLights[slot].colour)) {
            slot = other;
        }
    }
    return BrightnessOf(extraLights[slot].colour) < brightness ? slot : -1;
}

void SetShaderLight(const Light& light, int slot) {
    // While the override is active, each light written here, extra ones included, takes the
    // weather cycle's direction and keeps only its own colour.
    const bool overridden = gTimeCycle != nullptr && gTimeCycle->overrideAmount > 0.0f;
    const CVector direction =
        CSceneLights::ClampLightDirection(overridden ? -CWeatherCycle::lightDirection : light.direction);
    CSceneLights::shaderLighting.colours[slot] = ToShader(light.colour);
    CSceneLights::shaderLighting.directions[slot] = {direction.x, direction.y, direction.z, 1.0f};
}

void SetShaderAmbient() {
    CSceneLights::shaderLighting.ambient = ToShader(ambient, 2);
}

constexpr Display::Float4 kUnset = {0.0f, 0.0f, 0.0f, 1.0f};

} // namespace

// Every vector starts as (0, 0, 0, 1), until the first element draw fills the block.
Display::ModelLighting CSceneLights::shaderLighting = {
    .ambient = kUnset, .colours = {kUnset, kUnset, kUnset, kUnset}, .directions = {kUnset, kUnset, kUnset, kUnset}};

void CSceneLights::Create() {
    ambient = {0.25f, 0.25f, 0.2f};
    // Turning the up axis by 160 degrees about a level axis leaves it pointing steeply down, as a
    // direction of travel should.
    sun = {{1.0f, 0.85f, 0.45f}, CMatrix::RotationAbout(CVector(1.0f, 1.0f, 0.0f).Normalised(), DegToRad(160.0f)).up};
    sunOn = true;
    numExtraLights = 0;
}

void CSceneLights::SetFromTimeCycle() {
    if (gTimeCycle == nullptr) {
        return;
    }
    const CTimeCycle& cycle = *gTimeCycle;
    const float glare = CCoronaList::sunDazzleScale;
    baseAmbient = (gOptions.screenFilter ? cycle.filteredAmbient : cycle.ambient) * glare;
    baseObjectAmbient = (gOptions.screenFilter ? cycle.filteredObjectAmbient : cycle.objectAmbient) * glare;
    // This follows the scaling by the dazzle, so a flash is full white however strong the glare
    // is.
    if (CWeatherCycle::lightningFlash && !CAttributeZones::IsPlayerSheltered()) {
        baseAmbient = kWhite;
        baseObjectAmbient = kWhite;
    }
    RestoreAmbient();
    baseDirectional = cycle.directional * glare;
    // The table points towards the sun, while `Light` stores the way the light travels, hence the
    // minus sign.
    sun = {baseDirectional, -cycle.sunDirections[cycle.sunIndex]};

    if (gOptions.brightness > kNeutralBrightness) {
        const auto excess = static_cast<float>(gOptions.brightness - kNeutralBrightness);
        // A brightness of 320 is 64 above neutral: the object ambient is multiplied by 1.3 and the
        // ambient by 1.45, each channel stopping at 1. At 256 or below the colours stay as they
        // are.
        const float gain = 1.0f + excess * 0.0046875f;
        baseAmbient = Brightened(baseAmbient, 1.0f + excess * 0.00703125f);
        baseObjectAmbient = Brightened(baseObjectAmbient, gain);
        baseDirectional = Brightened(baseAmbient, gain);
    }
}

void CSceneLights::DirectionalOn() {
    sunOn = true;
}

void CSceneLights::DirectionalOff() {
    sunOn = false;
}

// The only place that refreshes `packedAmbient`. The other ambient setters leave it alone, so it
// keeps the base colour while an entity is lit differently.
void CSceneLights::RestoreAmbient() {
    ambient = baseAmbient;
    packedAmbient = uint32_t{ToByte(ambient.x)} << 16 | uint32_t{ToByte(ambient.y)} << 8 | ToByte(ambient.z);
}

void CSceneLights::SetObjectAmbient() {
    ambient = baseObjectAmbient;
}

void CSceneLights::SetAmbientWhite() {
    ambient = kWhite;
}

// The sun stays off until `DirectionalOn` is called, as `RestoreLighting` brings back colours but
// not the switch.
void CSceneLights::SetFlatLight(float level) {
    ambient = kWhite * level;
    sunOn = false;
}

// Scales the base colours, not the working ones, so calling it twice with 0.5 still gives half and
// not a quarter.
void CSceneLights::ScaleLighting(float factor) {
    ambient = baseAmbient * factor;
    sun.colour = baseDirectional * factor;
}

void CSceneLights::SetMarkerLighting(bool warm) {
    ambient = kWhite * 0.6f;
    // The sun moves 40 percent of the way to white: a blue of 0.5 becomes 0.7. The warm variant
    // keeps that blue and raises red and green to full.
    sun.colour = Lerp(baseDirectional, kWhite, 0.4f);
    if (warm) {
        sun.colour = {1.0f, 1.0f, sun.colour.z};
    }
}

void CSceneLights::RestoreLighting() {
    RestoreAmbient();
    sun.colour = baseDirectional;
}

void CSceneLights::AddExtraLight(const CVector& direction, const CVector& colour) {
    const int slot = numExtraLights < kNumExtraLights ? numExtraLights++ : FindDimmerSlot(BrightnessOf(colour));
    if (slot >= 0) {
        extraLights[slot] = {colour, -direction};
    }
}

void CSceneLights::ClearExtraLights() {
    numExtraLights = 0;
}

CVector CSceneLights::ClampLightDirection(const CVector& direction) {
    // The angle is 0 for light going straight down, and the clamp keeps rounding errors out of the
    // domain of `acos`. A unit direction of (0, 0.6, 0.8) is at about 143 degrees and comes back
    // as roughly (0, 0.996, 0.087).
    if (std::acos(std::clamp(-direction.z, -1.0f, 1.0f)) <= kLowestLight) {
        return direction;
    }
    // A rotation back towards straight down: the heading and the length stay.
    const float length = direction.Length();
    return {direction.XY().Normalised() * (std::sin(kLowestLight) * length), -std::cos(kLowestLight) * length};
}

void CSceneLights::SetupElementLighting(const SceneElement* element) {
    // Without a mesh header the flags are 0, neither branch runs, and the block stays as cleared.
    const uint32_t flags = element->GetMeshHeader() != nullptr ? element->GetMeshHeader()->vertexFlags : 0;
    ClearShaderLighting();
    if ((flags & PackedVertex::kNormals) != 0) {
        SetShaderAmbient();
        // The switch covers the extra lights too: with the sun off, an element gets ambient light
        // alone.
        if (sunOn) {
            SetShaderLight(sun, 0);
            for (int extra = 0; extra < numExtraLights; ++extra) {
                SetShaderLight(extraLights[extra], extra + 1);
            }
        }
    } else if ((flags & PackedVertex::kColours) != 0) {
        // Vertex colours without normals cannot be lit by direction, so the base ambient travels
        // in colour slot 0. The working ambient is left white afterwards, until a setter or a
        // restore replaces it.
        SetAmbientWhite();
        SetShaderAmbient();
        shaderLighting.colours[0] = ToShader(baseAmbient);
    }
}

// The colours keep their earlier values. `SetupElementLighting` calls this first, so that no
// direction of the previous element lingers in a slot it does not fill.
void CSceneLights::ClearShaderLighting() {
    shaderLighting.ambient = {};
    shaderLighting.directions = {};
}
