/*
 * Tests how the scene lights turn the colours of a time cycle into the lighting block that the
 * shader reads. The fixture points the global time cycle at one of its own, loads it with
 * SetFromTimeCycle and switches the sun on. A test then changes an input, lets LightElement fill
 * the shared block for a small element, and compares it with colours worked out by hand.
 * CSceneLights keeps its state in statics, so the order of calls matters: the base colours
 * computed by SetFromTimeCycle become the current ones at RestoreLighting.
 */
#include "render/renderer/SceneLights.h"

#include "base/ScopedValue.h"
#include "effects/TimeCycle.h"
#include "effects/sky/CoronaList.h"
#include "effects/sky/WeatherCycle.h"
#include "frontend/menus/Options.h"
#include "render/scene/PackedMesh.h"
#include "render/scene/SceneElement.h"
#include "render/scene/SceneGeometry.h"
#include "support/PhysicsWorld.h"
#include "support/VectorMatchers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using testing::ElementsAre;
using testing::FloatEq;

/// An element whose geometry has only the given vertex blocks; enough for the lighting set-up.
struct BareElement {
    explicit BareElement(uint32_t vertexFlags) {
        PackedMeshHeader header;
        // The header is the whole mesh, with no vertex data behind it; the flags alone decide
        // which lighting the element gets.
        header.totalSize = PackedMeshHeader::kSize;
        header.vertexFlags = vertexFlags;
        SceneGeometry* geometry = SceneGeometry::Create(header);
        element->SetGeometry(geometry);
        // Drops the creator's reference, so the geometry lives on through the element alone.
        geometry->Release();
    }
    ~BareElement() { SceneElement::Destroy(element); }

    // This initialiser runs before the constructor's body, which already uses the element.
    SceneElement* element = SceneElement::Create();
};

class SceneLights : public testing::Test {
protected:
    SceneLights() {
        cycle.ambient = {0.25f, 0.5f, 0.125f};
        cycle.objectAmbient = {0.5f, 0.5f, 0.5f};
        cycle.directional = {0.5f, 0.25f, 0.75f};
        cycle.sunDirections[0] = {0.0f, 0.0f, 1.0f};
        // The body runs after all members are initialised, so these calls already see the replaced
        // globals below.
        CSceneLights::Create();
        CSceneLights::SetFromTimeCycle();
        CSceneLights::DirectionalOn();
    }

    /// The shader block of a lit element, as the lights stand.
    const Display::ModelLighting& LightElement() {
        // The reference returned is to one static block. A reference kept by a test therefore
        // shows the result of the latest set-up, not of the one that it was taken from.
        CSceneLights::SetupElementLighting(lit.element);
        return CSceneLights::shaderLighting;
    }

    // Declared before the pointer to it, so it outlives the time in which gTimeCycle points here.
    CTimeCycle cycle;
    ScopedValue<CTimeCycle*> timeCycle{gTimeCycle, &cycle};
    // At 256 the base colours equal the plain ones, which keeps the expected bytes of the other
    // tests simple.
    ScopedValue<int32_t> brightness{gOptions.brightness, 256};
    ScopedValue<bool> filter{gOptions.screenFilter, false};
    ScopedValue<float> glare{CCoronaList::sunDazzleScale, 1.0f};
    BareElement lit{PackedVertex::kPositions | PackedVertex::kNormals};
};

// Colours pass through whole bytes with the fraction cut off: 0.25 gives 63.75, thus 63, and the
// shader sees 63/255 rather than 0.25.
constexpr float Byte(int value) {
    return static_cast<float>(value) / 255.0f;
}

TEST_F(SceneLights, TheBrightnessSettingRaisesTheBaseColoursOnlyAbove256) {
    // Ambient (1/4, 1/2, 1/8), sun (1/2, 1/4, 3/4). At 336: h = 25/16 and g = 11/8, so the base ambient
    // becomes (25/64, 25/32, 25/128), 99, 199 and 49 in bytes, and the base sun that ambient times g,
    // (0.537, 1.074 capped at 1, 0.269), 136, 255 and 68.
    const struct {
        int32_t brightness;
        // Red is the highest byte: 0x63C731 is 99, 199, 49.
        uint32_t packed;
        std::array<int, 3> ambientBytes;
        std::array<int, 3> sunBytes;
    } kCases[] = {
        {256, 0x3F7F1F, {63, 127, 31}, {127, 63, 191}},
        {336, 0x63C731, {99, 199, 49}, {136, 255, 68}},
    };
    for (const auto& row : kCases) {
        SCOPED_TRACE(row.brightness);
        gOptions.brightness = row.brightness;
        // The brightness takes effect in this call, so it must follow the change of the option.
        CSceneLights::SetFromTimeCycle();
        // The lights keep this frame's plain colours until they are restored.
        EXPECT_EQ(CSceneLights::packedAmbient, 0x3F7F1Fu);
        EXPECT_THAT(LightElement().colours[0],
                    ElementsAre(FloatEq(Byte(127)), FloatEq(Byte(63)), FloatEq(Byte(191)), 1.0f));

        // Makes the base colours current, and with them the raised brightness.
        CSceneLights::RestoreLighting();
        EXPECT_EQ(CSceneLights::packedAmbient, row.packed);
        const Display::ModelLighting& lighting = LightElement();
        // The ambient colour is doubled on its way to the shader.
        const auto doubled = [](int byte) { return FloatEq(Byte(std::min(2 * byte, 255))); };
        // At 336 the green of 199 doubles to 398 and is capped at 255, while the red of 99 becomes
        // 198.
        EXPECT_THAT(lighting.ambient, ElementsAre(doubled(row.ambientBytes[0]), doubled(row.ambientBytes[1]),
                                                  doubled(row.ambientBytes[2]), 1.0f));
        EXPECT_THAT(lighting.colours[0], ElementsAre(FloatEq(Byte(row.sunBytes[0])), FloatEq(Byte(row.sunBytes[1])),
                                                     FloatEq(Byte(row.sunBytes[2])), 1.0f));
    }
}

TEST_F(SceneLights, ALightningFlashWhitensTheAmbientButNotTheSun) {
    const ScopedValue flash(CWeatherCycle::lightningFlash, true);
    // The fixture has loaded the cycle without the flash, so it is loaded again.
    CSceneLights::SetFromTimeCycle();
    EXPECT_EQ(CSceneLights::packedAmbient, 0xFFFFFFu);
    EXPECT_THAT(LightElement().colours[0],
                ElementsAre(FloatEq(Byte(127)), FloatEq(Byte(63)), FloatEq(Byte(191)), 1.0f));
}

TEST_F(SceneLights, AFourthExtraLightReplacesTheDimmestOnlyWhenBrighter) {
    // Brightness is the largest component, truncated: 5, 3 and 7.
    CSceneLights::AddExtraLight({-1.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f});
    // Counts as 3, which makes it the dimmest of the three and the one to be replaced.
    CSceneLights::AddExtraLight({0.0f, -1.0f, 0.0f}, {0.0f, 3.9f, 0.0f});
    CSceneLights::AddExtraLight({1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 7.0f});
    // 4 beats the 3 of slot 1; the next 4 ties with it and is left out.
    CSceneLights::AddExtraLight({0.0f, 1.0f, 0.0f}, {4.0f, 4.0f, 0.0f});
    // 4.5 is cut to 4 and so only equals the weakest light held. Compared as floats it would win,
    // and directions[2] would be (0, 0, -1).
    CSceneLights::AddExtraLight({0.0f, 0.0f, 1.0f}, {4.5f, 0.0f, 0.0f});

    const Display::ModelLighting& lighting = LightElement();
    // Each light shines away from the point it was given towards.
    EXPECT_THAT(lighting.directions[1], ElementsAre(1.0f, 0.0f, 0.0f, 1.0f));
    // Index 0 belongs to the sun, so extra slot 1 is index 2 here. It holds the fourth light,
    // given towards (0, 1, 0).
    EXPECT_THAT(lighting.directions[2], ElementsAre(0.0f, -1.0f, 0.0f, 1.0f));
    EXPECT_THAT(lighting.directions[3], ElementsAre(-1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_THAT(lighting.colours[2], ElementsAre(1.0f, 1.0f, 0.0f, 1.0f));

    CSceneLights::ClearExtraLights();
    // An unused light is zero in all four components; a used one has 1 in the last.
    EXPECT_THAT(LightElement().directions[1], ElementsAre(0.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(SceneLights, LightFromBelowIsTurnedBackToFiveDegreesAboveTheHorizon) {
    // Angles are counted from straight down, so level light is at 90 degrees and 95 is the limit.
    // There the horizontal part is sin 95, about 0.996, and z is -cos 95.
    const float kSin95 = std::sin(95.0f * 3.14159265f / 180.0f);
    const float kUp5 = -std::cos(95.0f * 3.14159265f / 180.0f); // About 0.0872.
    const float kSin100 = std::sin(100.0f * 3.14159265f / 180.0f);
    const float kUp10 = -std::cos(100.0f * 3.14159265f / 180.0f);
    const struct {
        const char* what;
        // The way the light travels, so a positive z means light from below. The heading is kept:
        // (0.6, 0.8) has length 1 and is merely scaled by the sine. Straight up has no heading,
        // and x is taken.
        CVector direction;
        CVector expected;
    } kCases[] = {
        {"straight down", {0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -1.0f}},
        {"level", {0.6f, 0.8f, 0.0f}, {0.6f, 0.8f, 0.0f}},
        {"ten degrees up", {0.6f * kSin100, 0.8f * kSin100, kUp10}, {0.6f * kSin95, 0.8f * kSin95, kUp5}},
        {"straight up", {0.0f, 0.0f, 1.0f}, {kSin95, 0.0f, kUp5}},
        // A rotation keeps the length.
        {"long", {0.0f, -2.0f * kSin100, 2.0f * kUp10}, {0.0f, -2.0f * kSin95, 2.0f * kUp5}},
    };
    for (const auto& row : kCases) {
        SCOPED_TRACE(row.what);
        EXPECT_THAT(CSceneLights::ClampLightDirection(row.direction), test::IsNear(row.expected));
    }
}

TEST_F(SceneLights, EachKindOfGeometryGetsItsOwnLighting) {
    CSceneLights::RestoreLighting();
    const Display::ModelLighting& lighting = LightElement();
    EXPECT_THAT(lighting.ambient, ElementsAre(FloatEq(Byte(126)), FloatEq(Byte(254)), FloatEq(Byte(62)), 1.0f));
    EXPECT_THAT(lighting.directions[0], ElementsAre(0.0f, 0.0f, -1.0f, 1.0f));

    // With the sun off, the last component of its direction goes to 0 as well.
    CSceneLights::DirectionalOff();
    EXPECT_THAT(LightElement().directions[0], ElementsAre(0.0f, 0.0f, 0.0f, 0.0f));

    // Pre-lit: a white ambient, and the base ambient in the first light's colour.
    const BareElement prelit(PackedVertex::kPositions | PackedVertex::kTexCoords | PackedVertex::kColours);
    CSceneLights::SetupElementLighting(prelit.element);
    EXPECT_THAT(lighting.ambient, ElementsAre(1.0f, 1.0f, 1.0f, 1.0f));
    // The base ambient arrives here undoubled, as 63, 127 and 31, although the sun is still off.
    EXPECT_THAT(lighting.colours[0], ElementsAre(FloatEq(Byte(63)), FloatEq(Byte(127)), FloatEq(Byte(31)), 1.0f));

    const BareElement unlit(PackedVertex::kPositions | PackedVertex::kTexCoords);
    // With neither normals nor colours, the values left by the pre-lit element must be wiped.
    CSceneLights::SetupElementLighting(unlit.element);
    EXPECT_THAT(lighting.ambient, ElementsAre(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_THAT(lighting.directions[0], ElementsAre(0.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(SceneLights, AScorchedEntityIsDrawnFlatAndDarkAndTheFlagIsClearedAfter) {
    test::PhysicsWorld world;
    CObject* crate = world.AddCrate({0.0f, 0.0f, 1.0f});
    CPed* ped = world.AddPed({5.0f, 0.0f, 1.0f});
    // The casts give both pointers one type, without which the list could not be deduced.
    for (CEntity* entity : {static_cast<CEntity*>(crate), static_cast<CEntity*>(ped)}) {
        entity->flags.Set(EntityFlag::Scorched);
        // Switched on in each pass, so that the zero direction below shows the preparation taking
        // the sun away.
        CSceneLights::DirectionalOn();
        const bool prepared = entity->PrepareLighting();
        EXPECT_EQ(prepared, entity == crate); // Only an object asks for its lights to be put back.
        EXPECT_TRUE(CSceneLights::flatLight);
        // Ambient 0.1: 25 in bytes, doubled; no sun.
        const Display::ModelLighting& lighting = LightElement();
        EXPECT_THAT(lighting.ambient, ElementsAre(FloatEq(Byte(50)), FloatEq(Byte(50)), FloatEq(Byte(50)), 1.0f));
        EXPECT_THAT(lighting.directions[0], ElementsAre(0.0f, 0.0f, 0.0f, 0.0f));

        // The ped passes false here, yet the flat light must end and the ambient return for it
        // too.
        entity->RestoreLighting(prepared);
        EXPECT_FALSE(CSceneLights::flatLight);
        EXPECT_EQ(CSceneLights::packedAmbient, 0x3F7F1Fu);
    }
}

} // namespace
