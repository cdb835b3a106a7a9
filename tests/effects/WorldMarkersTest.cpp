#include "effects/marks/WorldMarkers.h"
#include "effects/marks/GuideMarker.h"

#include "base/FrameTimer.h"
#include "base/ScopedValue.h"
#include "control/camera/Camera.h"
#include "display/Culling.h"
#include "effects/TimeCycle.h"
#include "effects/sky/CoronaEntry.h"
#include "host/GraphicsSettings.h"
#include "host/LevelState.h"
#include "peds/player/PlayerInfo.h"
#include "sample/writers/CollisionWriter.h"
#include "sample/writers/ModelWriter.h"
#include "streaming/DataMode.h"
#include "support/SceneFixture.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

/// The three marker models as a snapshot would hand them over, read without a display; the player's focus at the
/// origin.
class WorldMarkers : public testing::Test {
protected:
    WorldMarkers() {
        for (const size_t slot : {1u, 2u, 5u}) {
            sample::Mesh mesh;
            mesh.Use({"marker"}).AddBox({-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 1.0f});
            groups[slot] = test::ReadModel(sample::Model::Simple("marker", mesh));
            table[slot] = groups[slot].get();
        }
        CFrameTimer::gameTime = 20000;
        CFrameTimer::timeStep = 1.0f;
        gFocusOnCamera = true;
        gCamera.m_renderPosition = {0.0f, 0.0f, 0.0f};
        CWorldMarkers::LoadModels(&table);
    }
    ~WorldMarkers() override {
        CWorldMarkers::LoadModels(&empty);
        gFocusOnCamera = savedFocus;
        CFrameTimer::gameTime = savedTime;
        gCamera.m_renderPosition = savedEye;
        gCamera.m_matrix = savedMatrix;
    }

    static CWorldMarker* Arrow(OwnerKey id, float x, uint16_t period = 1024) {
        CVector at(x, 0.0f, 5.0f);
        return CWorldMarkers::Place(id, MarkerType::Arrow, at, {255, 0, 0, 255}, period, 2.0f, 0.0f, 0.0f, 0.0f,
                                    nullptr, false, false);
    }

    test::TextureStoreScope textures;
    test::TestWorld world;
    std::array<test::GroupPtr, CWorldMarkers::kNumModelSlots> groups;
    CWorldMarkers::ModelTable table{};
    CWorldMarkers::ModelTable empty{};
    bool savedFocus = gFocusOnCamera;
    uint32_t savedTime = CFrameTimer::gameTime;
    CVector savedEye = gCamera.GetPosition();
    CMatrix savedMatrix = gCamera.m_matrix;
};

} // namespace

TEST_F(WorldMarkers, OneIdPlacedSeveralTimesInAFrameTakesSeveralRecords) {
    CWorldMarker* first = Arrow(9, 30.0f);
    CWorldMarker* second = Arrow(9, 30.0f);
    CWorldMarker* third = Arrow(9, 30.0f);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    EXPECT_EQ(CWorldMarkers::CountInUse(), 3);
    // Each record has its own clone of the model.
    EXPECT_NE(first->element, second->element);
}

TEST_F(WorldMarkers, AnArrowShrinksAsThePlayerComesNear) {
    // Distance, and the size worked out from the rules: full from 25, 0.7 within 5, linear between.
    const struct {
        float distance;
        float size;
    } kCases[] = {{40.0f, 2.0f}, {25.0f, 2.0f}, {15.0f, 1.7f}, {5.0f, 1.4f}, {2.0f, 1.4f}};
    OwnerKey id = 100;
    for (const auto& row : kCases) {
        const CWorldMarker* marker = Arrow(++id, row.distance, 1);
        ASSERT_NE(marker, nullptr);
        EXPECT_NEAR(marker->currentSize, row.size, 1e-4f) << row.distance;
    }
}

TEST_F(WorldMarkers, AZoneCylinderDropsToThirtyPercentWhenEntered) {
    const auto place = [](float x) {
        CVector at(x, 0.0f, 0.0f);
        return CWorldMarkers::Place(7, MarkerType::Cylinder, at, {255, 255, 128, 200}, 2048, 2.0f, 0.2f, 0.0f, 1.0f,
                                    nullptr, false, false)
            ->colour.alpha;
    };
    EXPECT_EQ(place(20.0f), 200);
    EXPECT_EQ(place(3.0f), 60);
    // Between size + 1 and size + 12 the alpha falls with the distance: 200 + (8.5 - 14) x (0.7 / 11) x 200.
    EXPECT_EQ(place(8.5f), 130);
}

TEST_F(WorldMarkers, UnknownTypesMissingModelsAndAPeriodOfZeroAreHandled) {
    CVector at(10.0f, 0.0f, 0.0f);
    EXPECT_EQ(CWorldMarkers::Place(1, static_cast<MarkerType>(3), at, {}, 1024, 1.0f, 0.2f, 0.0f, 0.0f, nullptr, false,
                                   false),
              nullptr);
    table[1] = nullptr;
    EXPECT_EQ(Arrow(2, 10.0f), nullptr);
    EXPECT_EQ(CWorldMarkers::CountInUse(), 0);
    CFrameTimer::gameTime += 333;
    CVector far(40.0f, 0.0f, 0.0f);
    const CWorldMarker* still = CWorldMarkers::Place(3, MarkerType::Cylinder, far, {255, 255, 255, 255}, 0, 2.0f, 0.5f,
                                                     0.0f, 0.0f, nullptr, false, false);
    ASSERT_NE(still, nullptr);
    CFrameTimer::gameTime += 333;
    CWorldMarkers::Place(3, MarkerType::Cylinder, far, {255, 255, 255, 255}, 0, 2.0f, 0.5f, 0.0f, 0.0f, nullptr, false,
                         false);
    EXPECT_EQ(still->currentSize, 2.0f);
}

TEST_F(WorldMarkers, TheGuideArrowFloatsAheadOfTheCameraAndFacesItsTarget) {
    world.AddGround(50.0f, {0.0f, 0.0f, 1.5f});
    CGuideMarker::Set(20.0f, 10.0f, -100.0f);
    EXPECT_NEAR(CGuideMarker::GetTarget().z, 1.5f, 1e-3f);
    CGuideMarker::Set(20.0f, 10.0f, -99.9f);
    EXPECT_FLOAT_EQ(CGuideMarker::GetTarget().z, -99.9f);
    gCamera.m_matrix.position = {0.0f, 0.0f, 4.0f};
    gCamera.m_matrix.forward = {0.0f, 1.0f, 0.0f};
    CGuideMarker::Set(20.0f, 3.0f, 0.0f);
    CGuideMarker::Render();
    const CWorldMarker* arrow = nullptr;
    for (int i = 0; i < CWorldMarkers::kNumMarkers; ++i) {
        if (CWorldMarkers::GetMarker(i).id == static_cast<OwnerKey>(-1)) {
            arrow = &CWorldMarkers::GetMarker(i);
        }
    }
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->type, MarkerType::RaceArrow);
    EXPECT_NEAR(arrow->placement.position.y, 3.0f, 1e-5f);
    EXPECT_NEAR(arrow->placement.position.z, 4.8f, 1e-5f);
    // It points along +x, towards the target, tilted by 20 degrees.
    EXPECT_NEAR(arrow->placement.forward.x, 0.9396926f, 1e-5f);
    EXPECT_NEAR(arrow->placement.forward.z, -0.34202015f, 1e-5f);
    CGuideMarker::Clear();
    EXPECT_FALSE(CGuideMarker::IsActive());
}

TEST_F(WorldMarkers, AMarkerLivesWhilePlacedAndAFadingOneRunsOutOfAlpha) {
    CWorldMarker* arrow = Arrow(5, 30.0f);
    ASSERT_NE(arrow, nullptr);
    CWorldMarkers::RenderMarkers();
    EXPECT_NE(arrow->element, nullptr);
    // Not placed in the next frame: freed in its draw.
    CWorldMarkers::RenderMarkers();
    EXPECT_EQ(arrow->element, nullptr);
    EXPECT_EQ(arrow->type, MarkerType::Free);

    // Placed once with the fade flag, it is drawn with 188, 176 ... 8 and freed in the 17th frame, also in the
    // interiors that draw markers brighter.
    for (const int32_t area : {kOutdoorArea, 1}) {
        const ScopedValue inside(gCurrentArea, area);
        CVector at(30.0f, 0.0f, 5.0f);
        CWorldMarker* fading = CWorldMarkers::Place(6, MarkerType::Cylinder, at, {255, 255, 255, 200}, 1024, 2.0f, 0.0f,
                                                    0.0f, 0.0f, nullptr, false, true);
        ASSERT_NE(fading, nullptr);
        for (int frame = 1; frame <= 16; ++frame) {
            CWorldMarkers::RenderMarkers();
            ASSERT_NE(fading->element, nullptr) << area << " " << frame;
            EXPECT_EQ(fading->colour.alpha, 200 - 12 * frame) << area;
        }
        CWorldMarkers::RenderMarkers();
        EXPECT_EQ(fading->element, nullptr) << area;
    }
}

// An arrow keeps the alpha it was set up with; in the interiors that draw markers brighter, each draw raises it by
// half, up to 255, while outdoors it stays.
TEST_F(WorldMarkers, AnArrowPlacedInAWarmInteriorGrowsBrighterAtEachDraw) {
    const struct {
        int32_t area;
        std::array<int, 3> alphas;
    } kCases[] = {{kOutdoorArea, {100, 100, 100}}, {1, {150, 225, 255}}, {9, {150, 225, 255}}};
    OwnerKey id = 40;
    for (const auto& row : kCases) {
        const ScopedValue inside(gCurrentArea, row.area);
        ++id;
        for (const int alpha : row.alphas) {
            CVector at(30.0f, 0.0f, 5.0f);
            CWorldMarker* arrow = CWorldMarkers::Place(id, MarkerType::Arrow, at, {255, 0, 0, 100}, 1024, 2.0f, 0.0f,
                                                       0.0f, 0.0f, nullptr, false, false);
            ASSERT_NE(arrow, nullptr);
            CWorldMarkers::RenderMarkers();
            EXPECT_EQ(arrow->colour.alpha, alpha) << row.area;
        }
        CWorldMarkers::RenderMarkers();
    }
}

namespace {

int gMarkerDraws = 0;

void CountDraw(SceneElement*) {
    ++gMarkerDraws;
}

} // namespace

// Markers are placed all round the player and drawn within 150 units of him, or at any distance with a height of
// their own; out of the view they made draws and no pixels. The eye here looks down the world's -z.
TEST_F(WorldMarkers, OnlyMarkersThatCanBeInTheViewAreDrawn) {
    const CMatrix savedView = Display::GetCullViewMatrix();
    const Display::CullProjection savedProjection = Display::GetCullProjection();
    Display::SetCullViewMatrix(CMatrix{});
    Display::SetCullPerspective(1.0f, 1.0f, 0.1f, 500.0f);

    const struct {
        MarkerType type;
        CVector at;
        float height;
        bool drawn;
    } cases[] = {
        {MarkerType::Arrow, {0.0f, 0.0f, -30.0f}, 0.0f, true},        // ahead
        {MarkerType::Arrow, {0.0f, 0.0f, 30.0f}, 0.0f, false},        // behind the eye
        {MarkerType::Arrow, {40.0f, 0.0f, -30.0f}, 0.0f, false},      // beside the view
        {MarkerType::Arrow, {31.0f, 0.0f, -30.0f}, 0.0f, true},       // its edge reaches into the view
        {MarkerType::Cylinder, {0.0f, 0.0f, -560.0f}, 100.0f, true},  // its foot beyond the far plane, its top within
        {MarkerType::Cylinder, {0.0f, 0.0f, -700.0f}, 100.0f, false}, // wholly beyond it
    };
    OwnerKey id = 20;
    for (const auto& row : cases) {
        CVector at = row.at;
        CWorldMarker* marker = CWorldMarkers::Place(++id, row.type, at, {255, 255, 255, 255}, 1024, 2.0f, 0.0f,
                                                    row.height, 0.0f, nullptr, true, false);
        ASSERT_NE(marker, nullptr);
        marker->element->SetRenderCallback(CountDraw);
        gMarkerDraws = 0;
        CWorldMarkers::RenderMarkers();
        EXPECT_EQ(gMarkerDraws, row.drawn ? 1 : 0) << row.at.x << " " << row.at.z;
        // Drawn or not, it lives while it is placed.
        EXPECT_EQ(marker->type, row.type);
        CWorldMarkers::RenderMarkers();
    }

    Display::SetCullViewMatrix(savedView);
    const Display::CullProjection& was = savedProjection;
    if (was.perspective) {
        Display::SetCullPerspective(was.tangent, was.aspect, was.nearDistance, was.farDistance);
    } else {
        Display::SetCullOrthographic(was.orthographicSize, was.aspect, was.nearDistance, was.farDistance);
    }
}

// A level start reads the marker models only when the level comes from the text files; a snapshot's stay.
TEST_F(WorldMarkers, ALevelStartKeepsTheModelsThatASnapshotHandedIn) {
    const ScopedValue fromSnapshot(gDataMode.loadFromTextFiles, false);
    CWorldMarkers::Init();
    EXPECT_NE(Arrow(7, 30.0f), nullptr);
}

// A marker at exactly the spot of an earlier live record is not drawn, even when that one is too far to be drawn
// itself; a record freed earlier in the same draw hides nothing. The eye looks down the world's -z.
TEST_F(WorldMarkers, AMarkerAtTheSpotOfAnEarlierLiveRecordIsNotDrawn) {
    const CMatrix savedView = Display::GetCullViewMatrix();
    const Display::CullProjection savedProjection = Display::GetCullProjection();
    Display::SetCullViewMatrix(CMatrix{});
    Display::SetCullPerspective(1.0f, 1.0f, 0.1f, 500.0f);
    const auto place = [](OwnerKey id, MarkerType type, float height) {
        CVector at(0.0f, 200.0f, -300.0f);
        CWorldMarker* marker = CWorldMarkers::Place(id, type, at, {255, 255, 255, 255}, 1024, 2.0f, 0.0f, height, 0.0f,
                                                    nullptr, true, false);
        marker->element->SetRenderCallback(CountDraw);
        return marker;
    };
    // 200 units away an arrow without a height of its own is skipped; the column there has one and would show.
    place(31, MarkerType::Arrow, 0.0f);
    place(32, MarkerType::Cylinder, 100.0f);
    gMarkerDraws = 0;
    CWorldMarkers::RenderMarkers();
    EXPECT_EQ(gMarkerDraws, 0);

    // The arrow is not placed again and is freed in this draw, before the column's record is reached.
    place(32, MarkerType::Cylinder, 100.0f);
    gMarkerDraws = 0;
    CWorldMarkers::RenderMarkers();
    EXPECT_EQ(gMarkerDraws, 1);

    Display::SetCullViewMatrix(savedView);
    const Display::CullProjection& was = savedProjection;
    if (was.perspective) {
        Display::SetCullPerspective(was.tangent, was.aspect, was.nearDistance, was.farDistance);
    } else {
        Display::SetCullOrthographic(was.orthographicSize, was.aspect, was.nearDistance, was.farDistance);
    }
}

namespace {

const CCoronaEntry* CoronaOf(const CWorldMarker* marker) {
    const auto found = std::ranges::find(gCoronas, OwnerKeyOf(marker), &CCoronaEntry::ownerId);
    return found != gCoronas.end() ? &*found : nullptr;
}

} // namespace

// An arrow carries a star glow of 2.2 times its drawn size, registered however near the camera comes: 3 units away,
// a glow that faded near the camera would not be registered at all. Only arrows have one, and only with the effects
// detail at 1 or more.
TEST_F(WorldMarkers, AnArrowCarriesAGlowOfTwiceItsSizeThatNearnessDoesNotTurnOff) {
    const struct {
        MarkerType type;
        int32_t detail;
        bool glows;
    } kCases[] = {{MarkerType::Arrow, 1, true},
                  {MarkerType::Arrow, 0, false},
                  {MarkerType::RaceArrow, 2, false},
                  {MarkerType::Cylinder, 2, false}};
    const ScopedValue reach(gCamera.m_lodMultiplier, 1.5f);
    const ScopedValue anyHour(gTimeCycle, static_cast<CTimeCycle*>(nullptr)); // The hour scales no glow.
    OwnerKey id = 60;
    for (const auto& row : kCases) {
        CCoronaList::Init();
        const ScopedValue detail(gGraphicsSettings.detailLevel, row.detail);
        CVector at(3.0f, 0.0f, 5.0f);
        const CWorldMarker* marker = CWorldMarkers::Place(++id, row.type, at, {255, 0, 0, 255}, 1024, 2.0f, 0.0f, 0.0f,
                                                          0.0f, nullptr, false, false);
        ASSERT_NE(marker, nullptr);
        CWorldMarkers::RenderMarkers();
        const CCoronaEntry* glow = CoronaOf(marker);
        ASSERT_EQ(glow != nullptr, row.glows) << static_cast<int>(row.type) << " " << row.detail;
        if (glow != nullptr) {
            // Within 5 units the arrow is drawn at 0.7 of its size 2, so 1.4; the glow is 3.08 across.
            EXPECT_NEAR(glow->request.size, 3.08f, 1e-4f);
            EXPECT_EQ(glow->request.colour, RgbaColour(255, 0, 0, 132));
            EXPECT_EQ(glow->request.drawDistance, 75.0f);
            EXPECT_EQ(glow->request.nearBias, 1.5f);
            EXPECT_FALSE(glow->request.fadeNearCamera);
            EXPECT_FALSE(glow->request.lineOfSight);
            EXPECT_FALSE(glow->request.reflection);
        }
        CWorldMarkers::RenderMarkers();
    }
    CCoronaList::Init();
}
