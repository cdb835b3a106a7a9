/*
 * Tests the parts that decide what is drawn: the sector scan, the limit on the shadow's sun,
 * occluders, view zones and attribute zones. The first two are plain functions. The others keep
 * static state, so a test sets it up anew, places the camera, runs the update and then asks its
 * questions. Several updates spread their work over frames, and the numbers of updates and the
 * frame counters used here depend on that.
 */
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/ScopedValue.h"
#include "host/LevelState.h"
#include "render/renderer/AttributeZones.h"
#include "render/renderer/OccluderSet.h"
#include "render/renderer/PvsZones.h"
#include "render/renderer/SectorScan.h"
#include "render/renderer/ShadowMap.h"
#include "support/CameraFixture.h"
#include "support/VectorMatchers.h"

#include <limits>
#include <vector>

namespace {

using Visibility = test::CameraFixture;

TEST(SectorScan, VisitsEveryTouchedSectorOfTheGridOnce) {
    std::vector<std::pair<int, int>> visited;
    // In units of sectors. Row 0 spans x from -3 to 2.5, and columns below 0 are off the grid,
    // which leaves 0 to 2. Row 1 reaches about 1.8, so columns 0 and 1; the tip in row 2 stays
    // below 0.5, so column 0.
    const CVector2D triangle[] = {{-3.0f, 0.5f}, {2.5f, 0.5f}, {0.2f, 2.2f}};
    ScanSectorPolygon(triangle, [&visited](int row, int column) { visited.emplace_back(row, column); });
    // Comparing the whole list also checks the order and that no sector comes twice.
    EXPECT_EQ(visited, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {2, 0}}));
}

TEST(ShadowMap, ALowSunCastsTheShadowOfOneAtTheLimit) {
    // The sun stands at 20 degrees and is lifted to 45 with its heading kept, giving cos 45 and
    // sin 45.
    const CVector low(std::cos(DegToRad(20.0f)), 0.0f, std::sin(DegToRad(20.0f)));
    EXPECT_THAT(ShadowMap_LimitElevation(low, kQuarterPi), test::IsNear({0.7071f, 0.0f, 0.7071f}, 1e-4f));
    // Here the elevation is about 53 degrees, above the limit, so the vector must come back
    // exactly.
    EXPECT_EQ(ShadowMap_LimitElevation({0.0f, 0.6f, 0.8f}, kQuarterPi), CVector(0.0f, 0.6f, 0.8f));
}

TEST_F(Visibility, AWallHidesWhatIsWhollyBehindItOutdoors) {
    Step(30);
    COccluderSet::Init();
    // Centred 40 ahead of the camera. The negative length and the two full turns must make the
    // same wall as 4 and 0 would.
    COccluderSet::Add(0.0f, 40.0f, 5.0f, 20.0f, -4.0f, 20.0f, 720.0f);
    for (int far = 0; far < 100; ++far) {
        COccluderSet::Add(1000.0f, 0.0f, 0.0f, 5.0f, 5.0f, 5.0f, 0.0f);
    }
    // An update looks at sixteen far occluders, so seven cover 112 and reach all 101; six would
    // stop at 96.
    for (int frame = 0; frame < 7; ++frame) {
        COccluderSet::UpdateActive();
    }
    EXPECT_TRUE(COccluderSet::IsSphereOccluded({0.0f, 80.0f, 5.0f}, 2.0f));
    EXPECT_FALSE(COccluderSet::IsSphereOccluded({0.0f, 30.0f, 5.0f}, 0.0f)) << "in front";
    // The wall reaches 10 to either side at distance 40, so at 80 it hides about 20 to either
    // side. 30 lies outside that.
    EXPECT_FALSE(COccluderSet::IsSphereOccluded({30.0f, 80.0f, 5.0f}, 0.0f)) << "beside";
    EXPECT_FALSE(COccluderSet::IsBoxOccluded({0.0f, 80.0f, 5.0f}, {60.0f, 4.0f, 4.0f})) << "sticks out";

    const ScopedValue indoors(gCurrentArea, 1);
    // In an area other than 0 the update leaves no occluder in force, so the same sphere now
    // counts as visible.
    COccluderSet::UpdateActive();
    EXPECT_FALSE(COccluderSet::IsSphereOccluded({0.0f, 80.0f, 5.0f}, 2.0f));
}

TEST_F(Visibility, AViewZoneHidesItsMembers) {
    // The matrix is the identity moved by x, which makes a square of side 100 round (x, 0).
    const auto zone = [](int id, int x, const std::string& members = {}) {
        return "<pvs_zone id='" + std::to_string(id) + "' name='a'><pvs_zone_matrix>1 0 0 0 0 1 0 0 0 0 1 0 " +
               std::to_string(x) + " 0 0 1</pvs_zone_matrix>" + members + "</pvs_zone>";
    };
    // Zone 301 has no matrix and the second member has no id; neither may disturb the rest. The
    // ids from 256 up are view zones, those below are area zones that mark what stands in them.
    PvsZones::ParseLevel(1, "<scene><pvs_zones><pvs_zone id='301'/>" + zone(3, 200) + zone(40, 400) +
                                zone(300, 0, "<pvs_zone_member id='40'/><pvs_zone_member/>") + "</pvs_zones></scene>");
    const auto isDrawnAt = [](float x) {
        PvsZoneMask mask;
        PvsZones::AssignZoneMask(1, mask, CMatrix::Translation({x, 0.0f, 0.0f}));
        return PvsZones::IsInVisibleZone(mask);
    };
    Step();
    // This call also stores the zone found, and IsInVisibleZone relies on it, so it must come
    // before the questions below.
    EXPECT_EQ(PvsZones::FindZoneAtCamera(1), 300);
    EXPECT_TRUE(isDrawnAt(200.0f));
    // Area zone 40 is a member of view zone 300, where the camera is. Zone 3 is not, so things at
    // 200 stay drawn.
    EXPECT_FALSE(isDrawnAt(400.0f));
    EXPECT_TRUE(isDrawnAt(900.0f)) << "in no zone";
    EXPECT_EQ(PvsZones::FindZoneAtCamera(9), -1);
    // The lookup for level 9 found nothing and replaced the stored zone, so nothing is hidden any
    // longer.
    EXPECT_TRUE(isDrawnAt(400.0f));
}

TEST_F(Visibility, AttributesAreRefreshedInTheirOwnFrames) {
    Step();
    CAttributeZones::Init();
    CAttributeZones::AddZone(-50.0f, 50.0f, -50.0f, 50.0f, -50.0f, 50.0f, ZoneAttribute::Sheltered, 30);
    for (uint32_t frame = 0; frame < 8; ++frame) {
        CFrameTimer::frameCounter = frame;
        CAttributeZones::Update();
        // The camera is looked up in frame 2 and the player in frame 6; between their turns the
        // last answers stand.
        EXPECT_EQ(CAttributeZones::IsCameraSheltered(), frame >= 2);
        EXPECT_EQ(CAttributeZones::GetPlayerExtra(), frame >= 6 ? 30 : 0);
    }
    // The upper bound itself is outside the zone.
    EXPECT_EQ(CAttributeZones::GetFlagsAt({50.0f, 0.0f, 0.0f}), 0u);
}

/// The subway shows from inside a tunnel zone, and from anywhere below street level once it has been shown.
TEST_F(Visibility, TunnelZonesShowAndHideTheSubwayAtTheCameraRefresh) {
    CBuilding* subway = world.AddBlock({100.0f, 100.0f, -10.0f}, {110.0f, 110.0f, -5.0f});
    CBuilding* street = world.AddBlock({120.0f, 100.0f, 0.0f}, {130.0f, 110.0f, 5.0f});
    subway->flags.Set(EntityFlag::Underground);
    // Hidden from the start and not marked Underground, so a refresh that showed every building
    // would be noticed.
    street->flags.Set(EntityFlag::Visible, false);
    CAttributeZones::Init();
    CAttributeZones::AddZone(-50.0f, 50.0f, -50.0f, 50.0f, -50.0f, 50.0f, ZoneAttribute::Underground, 0);

    // Given no new value, this just puts the position back at the end.
    const ScopedValue camera(gCamera.m_renderPosition);
    // Frame 2 is the camera's turn, so by default each call does a refresh.
    const auto refreshAt = [](const CVector& position, uint32_t frame = 2) {
        gCamera.m_renderPosition = position;
        CFrameTimer::frameCounter = frame;
        CAttributeZones::Update();
    };
    const CVector outsideHigh(200.0f, 0.0f, 10.0f);
    const CVector outsideLow(200.0f, 0.0f, 2.0f);
    const CVector inside(0.0f, 0.0f, 10.0f);

    // The steps build on each other, as a refresh compares the camera's zone with the one found
    // before.
    refreshAt(outsideHigh);
    EXPECT_FALSE(subway->flags.Test(EntityFlag::Visible)) << "the first refresh above ground hides it";
    refreshAt(inside, 3);
    EXPECT_FALSE(subway->flags.Test(EntityFlag::Visible)) << "only the refresh frame looks";
    refreshAt(inside);
    EXPECT_TRUE(subway->flags.Test(EntityFlag::Visible)) << "entering";
    refreshAt(outsideHigh);
    EXPECT_FALSE(subway->flags.Test(EntityFlag::Visible)) << "leaving above the street";
    refreshAt(inside);
    refreshAt(outsideLow);
    EXPECT_TRUE(subway->flags.Test(EntityFlag::Visible)) << "leaving below the street";
    // Rising above the street outside the zone does not hide the subway; leaving the zone up there
    // would have.
    refreshAt(outsideHigh);
    EXPECT_TRUE(subway->flags.Test(EntityFlag::Visible)) << "no change of zone, no change";
    EXPECT_FALSE(street->flags.Test(EntityFlag::Visible)) << "unmarked buildings are left alone";
}

/// A wall 20 wide and 20 high, 40 ahead of the camera, in each of the ways that it can come about.
TEST_F(Visibility, AWallFromAStoredTableOrFromOddNumbersStillHides) {
    Step(30);
    const COccluder stored[] = {{.lengthA = 4, .lengthB = 20, .height = 20, .x = 0, .y = 40, .z = 5}};
    const auto hides = [] {
        // One update is enough, since the set holds a single occluder.
        COccluderSet::UpdateActive();
        return COccluderSet::IsSphereOccluded({0.0f, 80.0f, 5.0f}, 2.0f);
    };
    COccluderSet::Init(stored);
    EXPECT_TRUE(hides()) << "stored";
    // All of these must end as an unturned wall. Infinity has no remainder, and taking off 360
    // again and again would never bring it into range; 3.6e9 is ten million full turns.
    for (const float degrees : {std::numeric_limits<float>::infinity(), 3.6e9f, -360.0f}) {
        COccluderSet::Init();
        COccluderSet::Add(0.0f, 40.0f, 5.0f, -20.0f, -4.0f, -20.0f, degrees);
        EXPECT_TRUE(hides()) << degrees;
    }
}

/// An occluder that goes back to the far list while the sweep stands at the head of it must not be lost.
TEST_F(Visibility, AnOccluderThatGoesFarIsFoundAgainWhenItComesNear) {
    Step(30);
    COccluderSet::Init();
    COccluderSet::Add(0.0f, 40.0f, 5.0f, 20.0f, 4.0f, 20.0f, 0.0f);
    COccluderSet::UpdateActive();
    ASSERT_TRUE(COccluderSet::IsSphereOccluded({0.0f, 80.0f, 5.0f}, 2.0f));

    // Seventeen that are near only from far south: one sweep takes sixteen of them from the head of the far list.
    for (int i = 0; i < 17; ++i) {
        COccluderSet::Add(0.0f, -500.0f, 5.0f, 2.0f, 2.0f, 2.0f, 0.0f);
    }
    {
        // From here the seventeen are 200 away and near, while the wall is 340 away and goes back
        // to the far list.
        const ScopedValue south(gCamera.m_renderPosition, CVector(0.0f, -300.0f, 5.0f));
        COccluderSet::UpdateActive();
        // The second update takes the seventeenth, which the first had no room for.
        COccluderSet::UpdateActive();
    }
    for (int frame = 0; frame < 40; ++frame) {
        COccluderSet::UpdateActive();
    }
    EXPECT_TRUE(COccluderSet::IsSphereOccluded({0.0f, 80.0f, 5.0f}, 2.0f));
}

/// A sweep that ends on the last of sixteen far occluders takes up the head again in the very next frame.
TEST_F(Visibility, TheFarSweepStartsOverAtTheHeadTheFrameAfterItReachedTheEnd) {
    Step(30);
    COccluderSet::Init();
    for (int i = 0; i < 15; ++i) {
        COccluderSet::Add(1000.0f, 0.0f, 0.0f, 5.0f, 5.0f, 5.0f, 0.0f);
    }
    // Added last, so it is the sixteenth and the end of the sweep.
    COccluderSet::Add(0.0f, 40.0f, 5.0f, 20.0f, 4.0f, 20.0f, 0.0f);
    {
        const ScopedValue away(gCamera.m_renderPosition, CVector(0.0f, -3000.0f, 5.0f));
        // From this far away all sixteen stay far, and this one update reaches the end of the
        // list.
        COccluderSet::UpdateActive();
    }
    // If the sweep spent a frame on finding the end, the wall would not yet be active after this
    // single update.
    COccluderSet::UpdateActive();
    EXPECT_TRUE(COccluderSet::IsSphereOccluded({0.0f, 80.0f, 5.0f}, 2.0f));
}

} // namespace
