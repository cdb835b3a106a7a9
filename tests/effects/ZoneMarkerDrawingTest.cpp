#include "effects/marks/WorldMarkers.h"

#include "base/FrameTimer.h"
#include "base/ScopedValue.h"
#include "control/camera/Camera.h"
#include "peds/player/PlayerInfo.h"
#include "streaming/TexDictionaryPool.h"
#include "support/TextFixture.h"

#include <gtest/gtest.h>

namespace {

/// The sample's zone cylinder, drawn as the game draws it, on the fixture's dark blue. The player's focus is the eye.
class ZoneMarkerDrawing : public testing::Test {
protected:
    ZoneMarkerDrawing() {
        CTexDictionaryPool::LoadDictionaryFile(CTexDictionaryPool::AddSlot("particle"), "Models/particle.txd");
        CWorldMarkers::LoadModels(nullptr);
        screen.FinishLoading();
    }
    ~ZoneMarkerDrawing() override { CWorldMarkers::ReleaseModels(); }

    /// The centre of the picture, with one cylinder of radius 2 and height 4 standing at the origin.
    Desktop::Pixel DrawCylinder(const CVector& eye, const CVector& target) {
        screen.LookAt(eye, target);
        gCamera.m_renderPosition = eye;
        screen.BeginFrame();
        CVector foot(0.0f, 0.0f, 0.0f);
        const CWorldMarker* marker = CWorldMarkers::Place(1, MarkerType::Cylinder, foot, kColour, kSteady, 2.0f, 0.0f,
                                                          4.0f, 0.0f, nullptr, false, false);
        EXPECT_NE(marker, nullptr);
        CWorldMarkers::RenderMarkers();
        screen.EndFrame();
        return screen.Centre();
    }

    static constexpr RgbaColour kColour{255, 255, 255, 255};
    static constexpr uint16_t kSteady = 1; ///< A pulse period of 1 does not pulse.

    test::TextFixture screen;
    const ScopedValue<bool> focusOnCamera{gFocusOnCamera, true};
    const ScopedValue<CVector> focus{gCamera.m_renderPosition};
    const ScopedValue<uint32_t> time{CFrameTimer::gameTime, 20000u};
};

} // namespace

// The eye looks level at the cylinder a quarter of the way up, where its band lays on 0.3 x 0.75 = 0.225 of the
// colour: white x 0.225 x the alpha is added to the dark blue (0, 0, 64) for each wall that the eye looks through. From
// 16 units away it looks through the near wall and the far one at the whole alpha: 2 x 57.4. From inside, where the
// marker keeps 30 % of its alpha (76 of 255), it looks through the far wall alone: 57.4 x 76/255 = 17.1. A tube laid on
// from both sides would add each wall twice: (230, 230, 255) from outside and (34, 34, 98) from inside.
TEST_F(ZoneMarkerDrawing, AZoneCylinderLaysOnEachWallThatTheEyeLooksThroughOnce) {
    const struct {
        const char* name;
        CVector eye;
        CVector target;
        int red, green, blue;
    } cases[] = {
        {"outside", {0.0f, -16.0f, 1.0f}, {0.0f, 0.0f, 1.0f}, 115, 115, 179},
        {"inside", {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 1.0f}, 17, 17, 81},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(test::ColourIs(DrawCylinder(c.eye, c.target), c.red, c.green, c.blue, 4)) << c.name;
    }
}
