/*
 * These tests drive the glass, scrolling boards, fans, chains, plane trails, spline movers and
 * litter through their static functions and check the state they leave, without drawing a picture.
 * Time passes only when a test changes CFrameTimer, and distance is set by writing
 * gCamera.m_renderPosition, so each step can be worked out in advance. That state is global and
 * outlives a test, which is why the fixtures set the clock, camera or wind they depend on and
 * reset the effect under test. The usual path is to place or load something, call the update a
 * known number of times, then read counts, flags or positions.
 */
#include "base/FrameTimer.h"
#include "base/ScopedValue.h"
#include "control/camera/Camera.h"
#include "effects/GameClock.h"
#include "effects/scenery/GlassShards.h"
#include "effects/scenery/GlassState.h"
#include "effects/scenery/ScrollingBoards.h"
#include "effects/scenery/SplineMover.h"
#include "effects/scenery/WindBlownLitter.h"
#include "effects/scenery/WorldMovers.h"
#include "effects/sky/WeatherCycle.h"
#include "render/renderer/AttributeZones.h"
#include "render/renderer/ShadowMap.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "support/PhysicsWorld.h"
#include "support/TempBundle.h"
#include "support/VectorMatchers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// An upright pane 2 units wide (along x) and 1.2 high, on ground at height 0.
class Glass : public testing::Test {
protected:
    // The model gets its WindowGlass flag before any pane is placed. Init empties the store of
    // pieces, which would otherwise carry over from the test before and spoil the counts.
    Glass() {
        world.AddGround();
        CModelInfoStore::GetSimple(paneModel)->flags.Set(SimpleModelFlag::WindowGlass);
        CFrameTimer::gameTime = 50000;
        CFrameTimer::timeStep = 1.0f;
        CGlassShards::Init();
    }

    // The position is the middle of the pane's lower edge, as the model's quad runs from 0 to 1.2
    // in height. Collidable is set here so that a test can see the smash clear it.
    CObject* AddPane(const CVector& position) {
        CObject* pane = test::TestWorld::Place(new CObject, paneModel, position);
        pane->flags.Set(EntityFlag::Collidable);
        return pane;
    }

    test::PhysicsWorld world;
    // This must stay declared after `world`: members are initialised in order of declaration, and
    // the initialiser calls world.AddModel. The constructor's body then already has a valid index.
    const int paneModel = world.AddModel(sample::CollisionShape().AddQuad(
        {-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 1.2f}, {-1.0f, 0.0f, 1.2f}, SurfaceKind::Glass));
};

} // namespace

TEST_F(Glass, APaneBrokenByAnImpactFallsInTenPiecesThatEndOnTheGround) {
    CObject* pane = AddPane({0.0f, 10.0f, 1.0f});
    CGlassShards::BreakWindowAt(*pane, {}, pane->GetPosition(), false, 500.0f);
    // 1.2 + 0.75 gives one cell upwards, 2 + 0.75 two across: two cells of five triangles.
    EXPECT_EQ(CGlassShards::CountPieces(), 10);
    EXPECT_TRUE(pane->objectFlags.Test(ObjectFlag::GlassSmashed));
    EXPECT_FALSE(pane->IsCollidable());
    EXPECT_FALSE(pane->flags.Test(EntityFlag::Visible));
    // At most 100 frames of 20 ms, so the pieces have two seconds to vanish. The clock is moved by
    // hand before each update, and the loop stops early once none is left.
    for (int frame = 0; frame < 100 && CGlassShards::CountPieces() > 0; ++frame) {
        CFrameTimer::gameTime += 20;
        CGlassShards::Update();
    }
    EXPECT_EQ(CGlassShards::CountPieces(), 0);
    // A smashed pane stays smashed, and breaks no more.
    CGlassShards::BreakWindowAt(*pane, {}, pane->GetPosition(), false, 500.0f);
    EXPECT_EQ(CGlassShards::CountPieces(), 0);
}

// Runs the whole way from a collision to the smash, where the other tests call the glass directly.
TEST_F(Glass, ACarDrivenHardIntoAPaneBreaksIt) {
    // The pane's data let it give way above an impulse of 150; the car hits it with about 300.
    CObject* pane = AddPane({0.0f, 10.0f, 1.0f});
    pane->mass = pane->turnMass = 500.0f;
    pane->uprootLimit = 150.0f;
    test::PhysicsWorld::Rest(*pane);
    // The car starts 0.3 units short of the pane's plane and 0.6 up, half the pane's height, and
    // its speed along y points into the glass.
    test::BareCar* car = world.AddCar(pane->GetPosition() + CVector(0.0f, -0.3f, 0.6f));
    car->moveSpeed = {0.0f, 0.3f, 0.0f};
    // Only the car's collision check is run, not a full step of the world, so the break must come
    // from this one contact.
    car->CheckCollisionInOwnSectors();
    EXPECT_TRUE(pane->objectFlags.Test(ObjectFlag::GlassSmashed));
    EXPECT_EQ(CGlassShards::CountPieces(), 10);
}

TEST_F(Glass, TheQueryOfTheScriptFindsTheSmashedPaneNearby) {
    CObject* pane = AddPane({0.0f, 10.0f, 1.0f});
    // An intact pane stands 5 units away and the answer is still no: being near glass is not
    // enough, it has to be smashed.
    EXPECT_FALSE(CGlassShards::IsGlassBrokenNear(0.0f, 5.0f, 1.0f));
    CGlassShards::BreakWindowAt(*pane, {}, pane->GetPosition(), false, 500.0f);
    EXPECT_TRUE(CGlassShards::IsGlassBrokenNear(0.0f, 5.0f, 1.0f));
    // Here the smashed pane is 25 units away, out of the query's reach.
    EXPECT_FALSE(CGlassShards::IsGlassBrokenNear(0.0f, 35.0f, 1.0f));
}

// Each cell gives five pieces, so 30 pieces are six cells. A side of 0.2 gives 0.2 + 0.75 = 0.95,
// which rounds down to none, yet the pane still gets one cell. Sides of 8 would give eight cells
// each way, 320 pieces, but only nine cells come out, as with three each way. `oneCell` overrides
// the size altogether.
TEST_F(Glass, CellsFollowTheSizeOfThePaneAndTheSubdivision) {
    struct Case {
        float width;
        float height;
        int subdivision;
        bool oneCell;
        int pieces;
    };
    for (const Case& c : {Case{2.0f, 1.2f, 1, false, 10}, Case{2.0f, 1.2f, 2, false, 30}, Case{0.2f, 0.2f, 1, false, 5},
                          Case{2.0f, 1.2f, 1, true, 5}, Case{8.0f, 8.0f, 1, false, 45}}) {
        // Pieces of the case before would add to the count, so each case starts from an empty
        // store.
        CGlassShards::Init();
        CGlassShards::CreatePieces(CGlassShards::BreakType::AtOnce, {0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, c.height},
                                   {c.width, 0.0f, 0.0f}, {}, {}, true, c.oneCell, 0.1f, c.subdivision, false);
        EXPECT_EQ(CGlassShards::CountPieces(), c.pieces) << c.width << " by " << c.height;
    }
}

TEST_F(Glass, ASpreadingBreakReachesAPieceTwoUnitsAwayTwoHundredMillisecondsLater) {
    const CVector hit(10.0f, 0.0f, 5.0f);
    // A tiny pane, so its five pieces lie close to its corner, two units from the hit.
    CGlassShards::CreatePieces(CGlassShards::BreakType::Spreading, {8.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 0.001f},
                               {0.001f, 0.0f, 0.0f}, {}, hit, true, false, 0.1f, 1, false);
    // Two units in 200 ms means the break spreads at 100 ms a unit. The tolerance of 1 ms leaves
    // room for the pane's own tiny size and for rounding.
    EXPECT_NEAR(static_cast<float>(CGlassShards::StartTimeOf(0) - CFrameTimer::gameTime), 200.0f, 1.0f);
}

TEST_F(Glass, ExplosionsCrackFarPanesAndSmashNearOnesEvenAtThePaneItself) {
    CObject* far = AddPane({0.0f, 10.0f, 1.0f});
    // The blast is 20 units from this pane, and 5 units from the next one.
    CGlassShards::BreakWindowsNearExplosion(*far, {0.0f, 30.0f, 1.0f});
    EXPECT_TRUE(far->objectFlags.Test(ObjectFlag::GlassCracked));
    EXPECT_FALSE(far->objectFlags.Test(ObjectFlag::GlassSmashed));

    CObject* near = AddPane({20.0f, 10.0f, 1.0f});
    CGlassShards::BreakWindowsNearExplosion(*near, {20.0f, 5.0f, 1.0f});
    // An explosion breaks the pane as a single cell: five pieces, where an impact on the same pane
    // gives ten.
    EXPECT_EQ(CGlassShards::CountPieces(), 5);
    CGlassShards::PieceView piece;
    ASSERT_TRUE(CGlassShards::FirstPiece(piece));
    // 0.3 units a step away from the blast, plus the push from the pane's middle and a spread of 0.1 at most.
    EXPECT_GT(piece.velocity.y, 0.3f - 0.1f - 0.1f);

    // Clears the pieces of the pane before, so that the count and FirstPiece speak of this one.
    CGlassShards::Init();
    CObject* hit = AddPane({40.0f, 10.0f, 1.0f});
    // With the blast at the pane's own position the direction away from it has no length, and
    // normalising it carelessly would divide by zero and give NaN speeds.
    CGlassShards::BreakWindowsNearExplosion(*hit, hit->GetPosition());
    ASSERT_EQ(CGlassShards::CountPieces(), 5);
    ASSERT_TRUE(CGlassShards::FirstPiece(piece));
    EXPECT_TRUE(std::isfinite(piece.velocity.x) && std::isfinite(piece.velocity.y) && std::isfinite(piece.velocity.z));
}

// The shadow pass and the picture both run the before-draw steps, and the glass is drawn once after them: the pane
// is handed over once, or its reflection is laid on twice and comes out nearly opaque.
TEST_F(Glass, APaneIsHandedToTheGlassOnceAFrameThoughTheShadowPassAlsoPreparesIt) {
    CObject* pane = AddPane({0.0f, 10.0f, 1.0f});
    {
        // The flag holds only to the end of this block, so the second BeforeDraw runs as the
        // picture's own pass.
        const ScopedValue<bool> shadowPass{gShadowPassActive, true};
        pane->BeforeDraw();
    }
    // The pane is already hidden from ordinary drawing after the shadow pass, although it has
    // still to be handed to the glass.
    EXPECT_FALSE(pane->flags.Test(EntityFlag::Visible));
    pane->BeforeDraw();
    ASSERT_EQ(glass::gGlass.windowCount, 1);
    EXPECT_EQ(glass::gGlass.windows[0], pane);
}

TEST_F(Glass, ALightImpulseOnlyCracksAndASecondBlowWithinASecondDoesNothing) {
    CObject* pane = AddPane({0.0f, 10.0f, 1.0f});
    // An impulse of 40 leaves no mark and 60 cracks the pane, so the limit lies between them.
    CGlassShards::CrackWindow(*pane, 40.0f);
    EXPECT_FALSE(pane->objectFlags.Test(ObjectFlag::GlassCracked));
    CGlassShards::CrackWindow(*pane, 60.0f);
    EXPECT_TRUE(pane->objectFlags.Test(ObjectFlag::GlassCracked));

    CObject* other = AddPane({5.0f, 20.0f, 1.0f});
    // The blow is 0.2 in front of the pane's position and 0.4 below it, about 0.45 away and so
    // within the radius of 0.5.
    const CVector blow(5.0f, 20.2f, 0.6f);
    CGlassShards::HitGlassObjectsNearPoint(blow, 0.5f);
    EXPECT_TRUE(other->objectFlags.Test(ObjectFlag::GlassCracked));
    CFrameTimer::gameTime += 500;
    CGlassShards::HitGlassObjectsNearPoint(blow, 0.5f);
    EXPECT_FALSE(other->objectFlags.Test(ObjectFlag::GlassSmashed));
    // This is exactly 1000 ms after the first blow, and already enough. It is only 500 ms after
    // the ignored one, so an ignored blow must not start the wait again.
    CFrameTimer::gameTime += 500;
    CGlassShards::HitGlassObjectsNearPoint(blow, 0.5f);
    EXPECT_TRUE(other->objectFlags.Test(ObjectFlag::GlassSmashed));
    EXPECT_EQ(CGlassShards::CountPieces(), 10);
}

namespace {

/// The camera at a distance from the start of board 0, on x and y.
void CameraFromBoard(float distance) {
    // Only x varies; y and z stay fixed, so the distance is simply the offset along x.
    gCamera.m_renderPosition = {228.8f + distance, -669.0f, 39.5f};
}

} // namespace

TEST(ScrollingBoards, ABoardInRangeScrollsOneColumnAFrameDimmingWithDistance) {
    CScrollingBoards::Init();
    CameraFromBoard(80.0f);
    CScrollingBoards::UpdateBoard(0);
    ASSERT_TRUE(CScrollingBoards::IsVisible(0));
    // The value 0.8 at 80 units and 0 at 100, checked below, fit a steady fall of 0.04 a unit.
    EXPECT_NEAR(CScrollingBoards::BrightnessOf(0), 0.8f, 1e-4f);
    // The start text ". ": the second column of the full stop enters at the right.
    EXPECT_EQ((*CScrollingBoards::ColumnsOf(0))[39], 0x00);
    CScrollingBoards::UpdateBoard(0);
    // Index 39 is the right-hand end. Bit 0 is the bottom row, so 0x01 is the single low dot of
    // the full stop, and the blank column that came in before it has moved on to 38.
    EXPECT_EQ((*CScrollingBoards::ColumnsOf(0))[39], 0x01);
    EXPECT_EQ((*CScrollingBoards::ColumnsOf(0))[38], 0x00);

    CameraFromBoard(100.0f);
    CScrollingBoards::UpdateBoard(0);
    EXPECT_NEAR(CScrollingBoards::BrightnessOf(0), 0.0f, 1e-4f);
    CameraFromBoard(100.5f);
    // `auto` makes a copy here. A reference would follow the board's own columns, and the
    // comparison below could never fail.
    const auto kept = *CScrollingBoards::ColumnsOf(0);
    CScrollingBoards::UpdateBoard(0);
    EXPECT_FALSE(CScrollingBoards::IsVisible(0));
    // Out of range the text stands still as well as being hidden.
    EXPECT_EQ(*CScrollingBoards::ColumnsOf(0), kept);
}

TEST(ScrollingBoards, MessagesChangeAfterTheirLastCharacterAndNeverRepeat) {
    CScrollingBoards::Init();
    // The camera stays at the board, since a board out of range does not scroll and its message
    // would never end.
    CameraFromBoard(0.0f);
    std::string_view previous = CScrollingBoards::TextOf(0);
    int changes = 0;
    for (int frame = 0; frame < 20000; ++frame) {
        CScrollingBoards::UpdateBoard(0);
        const std::string_view text = CScrollingBoards::TextOf(0);
        // The address shows that another message has been chosen; the words are then compared, so
        // a second stored copy of the same text would fail too.
        if (text.data() != previous.data()) {
            EXPECT_NE(text, previous);
            previous = text;
            ++changes;
        }
    }
    // Guards against a board stuck on one message, for which the loop would have checked nothing.
    EXPECT_GT(changes, 5);
}

// Hours and minutes are padded to two digits, and the trailing spaces are part of the text.
TEST(ScrollingBoards, TheTimeLineShowsTheGameClockWhenItIsChosen) {
    CGameClock::hours = 7;
    CGameClock::minutes = 5;
    EXPECT_EQ(CScrollingBoards::TimeLine(), "THE TIME IS 07:05    ");
    CGameClock::hours = 23;
    CGameClock::minutes = 59;
    EXPECT_EQ(CScrollingBoards::TimeLine(), "THE TIME IS 23:59    ");
}

// Space to Z is 90 - 32 + 1 = 59 characters, and at five columns each that makes 295 bytes.
TEST(ScrollingBoards, TheFontHasAllCharactersFromSpaceToZAndBlanksTheRest) {
    EXPECT_EQ(BoardMessages::Font().size(), 295u);
    // One byte is one column, with bit 4 at the top and bit 0 at the bottom: 0x10 is a piece of
    // the T's bar, and 0x1F its full stem.
    const std::array<uint8_t, 5> t = {0x10, 0x10, 0x1F, 0x10, 0x10};
    const std::array<uint8_t, 5> zero = {0x0E, 0x11, 0x11, 0x11, 0x0E};
    for (int column = 0; column < 5; ++column) {
        EXPECT_EQ(CScrollingBoards::FontColumn('T', column), t[column]);
        EXPECT_EQ(CScrollingBoards::FontColumn('0', column), zero[column]);
        EXPECT_EQ(CScrollingBoards::FontColumn('a', column), 0);
        EXPECT_EQ(CScrollingBoards::FontColumn('\x7F', column), 0);
    }
    EXPECT_EQ(CScrollingBoards::FontColumn(':', 2), 0x0A);
    // The few dots that no board ever draws.
    for (auto [column, row] : {std::pair{27, 1}, {22, 2}, {17, 3}, {12, 4}, {32, 0}}) {
        // All five of these dots satisfy column + 5 x row = 32, for example 17 + 5 x 3. Dot (27,
        // 0) below does not, and is drawn.
        EXPECT_FALSE(CScrollingBoards::IsDotDrawn(column, row));
    }
    EXPECT_TRUE(CScrollingBoards::IsDotDrawn(27, 0));
}

// The numbers -1 and 12 lie just outside 0 to 11. The updates must do nothing, and ColumnsOf
// answers null, so a caller with an unchecked number has to test the pointer before using it.
TEST(ScrollingBoards, BoardNumbersOutsideTheTwelveAreRefused) {
    CScrollingBoards::UpdateBoard(-1);
    CScrollingBoards::UpdateBoard(12);
    EXPECT_FALSE(CScrollingBoards::IsVisible(12));
    EXPECT_EQ(CScrollingBoards::ColumnsOf(12), nullptr);
}

namespace {

// Starts at time 0 with the camera at the origin, so that angles and distances can be read
// straight from the numbers in each test.
class Movers : public testing::Test {
protected:
    Movers() {
        CFrameTimer::gameTime = 0;
        CFrameTimer::frameCounter = 0;
        gCamera.m_renderPosition = {};
    }

    test::TestWorld world;
};

} // namespace

TEST_F(Movers, AFanTurnsOnceIn1024Milliseconds) {
    const int fan = world.AddModel(sample::CollisionShape().AddSphere({}, 0.5f), "mall_fans");
    CBuilding* building = world.AddBuilding(sample::CollisionShape().AddSphere({}, 0.5f), {10.0f, 0.0f, 0.0f});
    // The building is made with a model of its own and then switched to the fan's. This comes
    // before Init, which is expected to find it and count one mover.
    building->SetModelIndexNoInstance(fan);
    CWorldMovers::Init();
    ASSERT_EQ(CWorldMovers::CountMovers(), 1);
    struct Case {
        uint32_t time;
        CVector right;
    };
    for (const Case& c : {Case{0, {1.0f, 0.0f, 0.0f}}, Case{256, {0.0f, 1.0f, 0.0f}}, Case{512, {-1.0f, 0.0f, 0.0f}},
                          Case{1024, {1.0f, 0.0f, 0.0f}}}) {
        // The angle follows from the clock itself: 256 / 1024 is a quarter turn, taking the right
        // vector from x to y. The jump from 512 to 1024 in a single update would go wrong if turns
        // were added up frame by frame.
        CFrameTimer::gameTime = c.time;
        CWorldMovers::Update();
        EXPECT_THAT(building->GetRight(), test::IsNear(c.right, 1e-4f)) << c.time;
    }
    // Beyond its 100 units it leaves the active list, and is turned only when its group is visited.
    gCamera.m_renderPosition = {200.0f, 0.0f, 0.0f};
    CWorldMovers::Update();
    // The building stands at x = 10, so the camera is now 190 units from it.
    EXPECT_EQ(CWorldMovers::CountActive(), 0);
}

TEST_F(Movers, ChainsSinkOutOfUseAndNumbersOutOfRangeAreRefused) {
    CWorldMovers::Init();
    // Only chain 2 is a valid number here; 5 and -1 must be ignored without touching another
    // chain.
    CWorldMovers::SetChainAnchor({0.0f, 0.0f, 100.0f}, 2);
    CWorldMovers::SetChainAnchor({0.0f, 0.0f, 100.0f}, 5);
    CWorldMovers::SetChainAnchor({0.0f, 0.0f, 100.0f}, -1);
    CWorldMovers::Update();
    // One update lowers the anchored end by 0.05.
    EXPECT_NEAR(CWorldMovers::ChainPoint(2, 0).z, 100.0f - 0.05f, 1e-4f);
    // A link more than 8 units from the one before it is pulled to 8.
    EXPECT_NEAR(Distance(CWorldMovers::ChainPoint(2, 1), CWorldMovers::ChainPoint(2, 0)), 8.0f, 1e-3f);
    // Chain 1 was never given an anchor, so its first point is at the height of a chain out of
    // use.
    EXPECT_NEAR(CWorldMovers::ChainPoint(1, 0).z, -60.0f, 1e-4f);
    CPlaneTrails::RecordPoint({}, 6);
    CPlaneTrails::RecordPoint({}, -1);
    EXPECT_EQ(CPlaneTrails::CountPoints(6), 0);
}

// The wait has to be longer than 2000 ms: at exactly 2000 the point is dropped, at 2001 it is
// kept. The dropped point does not restart the wait, or the last one, 1 ms after it, would be
// dropped too.
TEST(PlaneTrails, ATrailKeepsAPointEveryTwoSeconds) {
    CPlaneTrails::Clear();
    CFrameTimer::gameTime = 10000;
    CPlaneTrails::RecordPoint({0.0f, 0.0f, 500.0f}, 0);
    CFrameTimer::gameTime += 2000;
    CPlaneTrails::RecordPoint({1.0f, 0.0f, 500.0f}, 0);
    EXPECT_EQ(CPlaneTrails::CountPoints(0), 1);
    CFrameTimer::gameTime += 1;
    CPlaneTrails::RecordPoint({2.0f, 0.0f, 500.0f}, 0);
    EXPECT_EQ(CPlaneTrails::CountPoints(0), 2);
}

namespace {

/// Mover 0 with a path file of the bundle, and one object on it.
class SplineMovers : public testing::Test {
protected:
    SplineMovers() {
        CFrameTimer::timeStep = 1.0f;
        CSplineMover::ClearAll();
    }
    // This body runs before the members are destroyed, so the movers let go of their objects while
    // the world still exists.
    ~SplineMovers() override { CSplineMover::ClearAll(); }

    // The 3 given to LoadPath is the number in the file's name. The mover returned is the shared
    // slot 0, so a second call in one test loads into the same mover.
    CSplineMover& Load(std::string_view text, float length) {
        bundle.WriteText("Data/Paths/spath3.dat", text);
        CSplineMover& mover = *CSplineMover::Get(0);
        mover.LoadPath(3, length);
        return mover;
    }

    test::TempBundle bundle;
    test::PhysicsWorld world;
};

} // namespace

// The second segment runs 10 units along y and climbs 5, but counts as 10, not as its sloping
// 11.2. The first line of the file is the number of points.
TEST_F(SplineMovers, APathCountsOnlyItsHorizontalLength) {
    CSplineMover& mover = Load("3\n0 0 0\n10 0 0\n10 10 5\n", 4.0f);
    ASSERT_EQ(mover.pointCount, 3);
    EXPECT_FLOAT_EQ(mover.points[1].distance, 10.0f);
    EXPECT_FLOAT_EQ(mover.points[2].distance, 20.0f);
    EXPECT_FLOAT_EQ(mover.pathLength, 20.0f);
    EXPECT_EQ(mover.state, CSplineMover::State::Loaded);
    EXPECT_EQ(CSplineMover::FirstEmpty(), 1);
}

TEST_F(SplineMovers, AnObjectAtSpeedFiveAdvancesATenthInATwentyMillisecondFrame) {
    CSplineMover& mover = Load("3\n0 0 0\n10 0 0\n10 10 5\n", 4.0f);
    CObject* crate = world.AddCrate({50.0f, 50.0f, 0.0f});
    ASSERT_TRUE(mover.AttachEntity(*crate));
    // A time step of 1 is 20 ms, so 5 units a second x 0.02 s = 0.1.
    mover.speed = 5.0f;
    // The position is the object's middle, with half its length of 4 on either side: 0.1 - 2 falls
    // before the path and is held at 0, while 0.1 + 2 = 2.1.
    mover.Update();
    EXPECT_NEAR(mover.position, 0.1f, 1e-6f);
    // The rear point is held at the start and the front lies 2.1 along: the object sits midway, facing along x.
    EXPECT_THAT(crate->GetPosition(), test::IsNear({1.05f, 0.0f, 0.0f}));
    EXPECT_THAT(crate->GetForward(), test::IsNear({1.0f, 0.0f, 0.0f}));

    // At the end it stays, facing along the last segment.
    mover.position = 100.0f;
    mover.Update();
    // A position of 100 is cut back to the path's length of 20.
    EXPECT_FLOAT_EQ(mover.position, 20.0f);
    // The climb does count for the direction, though it was left out of the distances.
    EXPECT_THAT(crate->GetForward(), test::IsNear(CVector(0.0f, 10.0f, 5.0f).Normalised()));
}

TEST_F(SplineMovers, BadFilesAndAPausedFrameMoveNothingAndGiveNoNaN) {
    CObject* crate = world.AddCrate({50.0f, 50.0f, 1.0f});
    struct Case {
        std::string_view text;
        int points;
    };
    // Only points really read are counted: a file that promises five and holds one gives one, and
    // an unreadable count gives none even if points follow it.
    for (const Case& c :
         {Case{"", 0}, Case{"0\n", 0}, Case{"5\n1 2 3\n", 1}, Case{"2\n1 2 3\n", 1}, Case{"x\n1 2 3\n4 5 6\n", 0}}) {
        CSplineMover& mover = Load(c.text, 4.0f);
        EXPECT_EQ(mover.pointCount, c.points) << c.text;
        mover.AttachEntity(*crate);
        mover.speed = 5.0f;
        mover.Update();
        // A path needs two points before it moves anything; with fewer, the crate stays where it
        // was put.
        EXPECT_THAT(crate->GetPosition(), test::IsNear({50.0f, 50.0f, 1.0f})) << c.text;
        // Without points there is nowhere on the path; with one, that point is everywhere.
        EXPECT_THAT(mover.PointAt(1.0f), test::IsNear(c.points == 0 ? CVector() : CVector(1.0f, 2.0f, 3.0f))) << c.text;
        // Empties the slot, so the next case does not start with this path or the crate still
        // attached.
        mover.Clear();
    }
    // A vertical segment has no horizontal length, and a paused frame no time.
    CSplineMover& mover = Load("3\n0 0 0\n0 0 10\n0 10 10\n", 0.0f);
    mover.AttachEntity(*crate);
    // A speed worked out as distance over time would divide by zero here, so the crate's speeds
    // are checked as well as its place.
    CFrameTimer::timeStep = 0.0f;
    mover.Update();
    EXPECT_TRUE(std::isfinite(crate->GetPosition().z));
    EXPECT_TRUE(std::isfinite(crate->moveSpeed.x) && std::isfinite(crate->turnSpeed.z));
    EXPECT_EQ(CSplineMover::Get(3), nullptr);
    EXPECT_EQ(CSplineMover::Get(-1), nullptr);
}

TEST_F(SplineMovers, ADestroyedObjectLeavesItsSlotAndSixAreTheMost) {
    CSplineMover& mover = Load("2\n0 0 0\n10 0 0\n", 2.0f);
    std::array<CObject*, 6> crates{};
    for (CObject*& crate : crates) {
        crate = world.AddCrate({50.0f, 50.0f, 1.0f});
        EXPECT_TRUE(mover.AttachEntity(*crate));
    }
    CObject* seventh = world.AddCrate({50.0f, 50.0f, 1.0f});
    EXPECT_FALSE(mover.AttachEntity(*seventh));
    // The crate leaves the world's lists before it is deleted, so that they hold no pointer to
    // freed memory.
    CWorldGrid::RemoveEntity(crates[0]);
    delete crates[0];
    // Destroying the object must also clear the mover's pointer; otherwise the next update would
    // reach into freed memory. The empty slot can then take the seventh crate.
    EXPECT_EQ(mover.entities[0], nullptr);
    EXPECT_TRUE(mover.AttachEntity(*seventh));
}

namespace {

/// Litter about a camera at the middle of a flat square of ground.
class Litter : public testing::Test {
protected:
    Litter() {
        CFrameTimer::gameTime = 10000;
        // Frame 1 is not a multiple of 32, so calm air does not try a hop unless a test moves the
        // counter on.
        CFrameTimer::frameCounter = 1;
        CWeatherCycle::wind = 0.0f;
        gCamera.m_renderPosition = {0.0f, 0.0f, 5.0f};
        CAttributeZones::Init();
        CWindBlownLitter::Init();
    }
    // Zones are global, and the sheltered one added by a test would otherwise cover the tests that
    // follow.
    ~Litter() override { CAttributeZones::Init(); }

    // Neither the clock nor the frame counter moves between these updates.
    static void Updates(int count) {
        for (int k = 0; k < count; ++k) {
            CWindBlownLitter::Update();
        }
    }

    test::TestWorld world;
};

} // namespace

TEST_F(Litter, PiecesLieOnlyWhereThereIsGroundAndCoveredOnesAreNotSeen) {
    Updates(5);
    EXPECT_EQ(CWindBlownLitter::Count(CWindBlownLitter::PieceState::Resting), 0);
    world.AddGround();
    // The zone spans the ground about the camera and heights from -10 to 10, so the pieces laid
    // next fall inside it.
    CAttributeZones::AddZone(-100.0f, 100.0f, -100.0f, 100.0f, -10.0f, 10.0f, ZoneAttribute::Sheltered, 0);
    Updates(3);
    // At most one piece is laid in an update, so three updates give three. Under cover they still
    // count as resting, but their alpha is 0.
    EXPECT_EQ(CWindBlownLitter::Count(CWindBlownLitter::PieceState::Resting), 3);
    EXPECT_EQ(CWindBlownLitter::PieceAlpha(0), 0);
}

TEST_F(Litter, HidingFadesTheLitterOutOver51UpdatesAndShowingBringsItBack) {
    CWindBlownLitter::SetVisible(false);
    Updates(50);
    // Each update takes 5 off the alpha: 255 - 50 x 5 = 5, and the 51st brings it to 0.
    EXPECT_EQ(CWindBlownLitter::EffectAlpha(), 5);
    Updates(1);
    EXPECT_EQ(CWindBlownLitter::EffectAlpha(), 0);
    CWindBlownLitter::SetVisible(true);
    Updates(51);
    EXPECT_EQ(CWindBlownLitter::EffectAlpha(), 255);
}

TEST_F(Litter, CalmAirTriesAHopOnlyEvery32FramesAndAStrongWindInEveryFrame) {
    world.AddGround();
    // One update for each piece, so that all of them have had a turn to be laid before any hop is
    // looked for.
    Updates(CWindBlownLitter::kPieces);
    // Returns how many pieces are moving after the last frame, not how many hops were started.
    const auto hopsOver = [](uint32_t firstFrame, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            CFrameTimer::frameCounter = firstFrame + static_cast<uint32_t>(frame);
            CWindBlownLitter::Update();
        }
        return CWindBlownLitter::Count(CWindBlownLitter::PieceState::Moving);
    };
    // Frames 1 to 31 contain no multiple of 32.
    EXPECT_EQ(hopsOver(1, 31), 0);
    CWeatherCycle::wind = 0.8f;
    // Frames 33 to 52 contain none either, so the hops can only come from the wind.
    EXPECT_GT(hopsOver(33, 20), 0);
    // The wind is global, so it is put back to calm for whatever test runs next.
    CWeatherCycle::wind = 0.0f;
}
