/*
 * Drives the sector grid through a small test world and checks which lists hold an entity, what a
 * frame does to a moving one, and that removal gives the list nodes back. Body writes a letter for
 * each step the world asks of it, so a test can compare a whole frame with one string. Memberships
 * searches the sector lists from outside instead of relying on the entity's own links. The lists,
 * the scan code and the pools are static state, so the order of adding, stepping and removing
 * matters within a test.
 */
#include "world/WorldGrid.h"

#include "base/FrameTimer.h"
#include "base/Random.h"
#include "base/ScopedValue.h"
#include "streaming/cutscene/Cutscene.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"
#include "world/Pools.h"
#include "world/physics/Physical.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using sample::CollisionShape;
using testing::ElementsAre;

/// A moving entity whose steps only say that they ran.
struct Body : CPhysical {
    Body() { type = EntityType::Extra; }

    // Moved is cleared first, so that a success left over from the frame before cannot pass for a
    // move in this one.
    void UpdateControl() override {
        flags.Clear(EntityFlag::Moved);
        trace += CWorldGrid::secondControlPass ? 'C' : 'c';
        // The callable is copied because it may destroy this body, and with it onControl, while it
        // is still running. Nothing after the call touches a member for the same reason.
        if (const auto action = onControl) {
            action();
        }
    }
    // Stuck is asked about before the repeat pass, so a stuck try shows as an exclamation mark
    // even where M would otherwise fit.
    void MoveAndCollide() override {
        Try(flags.Test(EntityFlag::Stuck) ? '!' : CWorldGrid::repeatCollisionPass ? 'M' : 'm');
    }
    void DampAndShift() override { Try(CWorldGrid::finalShiftPass ? 'S' : 's'); }
    void AdvancePosition() override { trace += 'p'; }
    void AdvanceRotation() override { trace += 'r'; }
    // Counts one try down and reports success once the count is used up. With triesNeeded at 3,
    // the first two calls leave Moved clear and the third sets it.
    void Try(char step) {
        trace += step;
        flags.Set(EntityFlag::Moved, --triesNeeded <= 0);
    }

    std::string trace;
    int triesNeeded = 1;
    std::function<void()> onControl;
};

/// Row, column and list of each node that holds the entity.
std::vector<std::tuple<int, int, SectorList>> Memberships(const CEntity* entity) {
    std::vector<std::tuple<int, int, SectorList>> found;
    // Going by index and then by list fixes the order of the results, which the tests rely on when
    // they compare element by element. Index 4951 is row 49, column 51. An entity linked twice
    // into one list is reported twice.
    for (int index = 0; index < CWorldGrid::kNumSectors; ++index) {
        for (size_t list = 0; list < kNumSectorLists; ++list) {
            for (const CEntity* member : CWorldGrid::GetData().sectors[index].lists[list]) {
                if (member == entity) {
                    found.emplace_back(index / 100, index % 100, static_cast<SectorList>(list));
                }
            }
        }
    }
    return found;
}

class WorldGrid : public testing::Test {
protected:
    Body* AddBody(const CVector& position = {20, 20, 0}) { return world.Place(new Body, ball, position); }
    // The first count includes nodes of the moving list, the second only links into sectors, so
    // the two differ while a moving entity is linked.
    static std::pair<int, int> NodesAndEntries() {
        return {CPools::EntityListNodePool->CountUsed(), CPools::EntitySectorLinkPool->CountUsed()};
    }
    // Destroying an entity takes it off the list being walked, hence the CEntityListWalk. A test
    // may call this itself, since a second run finds the list empty.
    void TearDown() override {
        for (CEntity* entity : CEntityListWalk(CWorldGrid::movingList)) {
            CWorldGrid::DestroyEntity(entity);
        }
    }

    test::TestWorld world;
    // Has to stay below world, because its initialiser adds the model to that member.
    const int ball = world.AddModel(CollisionShape().AddSphere({}, 1));
};

} // namespace

TEST_F(WorldGrid, AnEntityIsInOneCentreListAndOverlapsTheRest) {
    using enum SectorList;
    CDummy* corner = world.Place(new CDummy, ball, {40.5f, -0.5f, 0});
    // Sectors are 40 units wide and number 50 starts at 0. The ball covers x 39.5 to 41.5 and y
    // -1.5 to 0.5, so columns 50 and 51 and rows 49 and 50. Its centre falls in row 49, column 51,
    // the one place where it is not an overlap.
    EXPECT_THAT(Memberships(corner),
                ElementsAre(std::tuple(49, 50, DummiesOverlap), std::tuple(49, 51, Dummies),
                            std::tuple(50, 50, DummiesOverlap), std::tuple(50, 51, DummiesOverlap)));
    CBuilding* edge = world.AddBlock({1930, 1, 0}, {2050, 2, 1});
    // The block reaches from column 98 to what would be column 101. The last two are clamped to
    // 99, so that sector holds it three times: once by its centre at 1990 and twice as an overlap.
    EXPECT_THAT(Memberships(edge),
                ElementsAre(std::tuple(50, 98, BuildingsOverlap), std::tuple(50, 99, Buildings),
                            std::tuple(50, 99, BuildingsOverlap), std::tuple(50, 99, BuildingsOverlap)));
    CWorldGrid::RemoveEntity(corner);
    CWorldGrid::RemoveEntity(edge);
    // A second removal has to be harmless and must not give nodes back twice.
    CWorldGrid::RemoveEntity(edge);
    EXPECT_EQ(NodesAndEntries(), std::pair(0, 0));
}

TEST_F(WorldGrid, AFarSeenBuildingGoesOnItsLevelListOnly) {
    auto* tower = new CBuilding;
    // Flag and level are set before the entity is placed, since linking picks the list by them.
    tower->flags.Set(EntityFlag::OnLevelList);
    tower->level = 3;
    world.Place(tower, ball, {});
    EXPECT_TRUE(Memberships(tower).empty());
    std::array<CEntity*, 2> found = {};
    EXPECT_EQ(CWorldGrid::CollectEntitiesOfModelInList(ball, CWorldGrid::GetLevelList(3), {}, 1, false, found), 1);
    CWorldGrid::RemoveEntity(tower);
    EXPECT_TRUE(CWorldGrid::GetLevelList(3).IsEmpty());
}

TEST_F(WorldGrid, ReplacingAModelLeavesNoNodeBehind) {
    // The footprint runs from -70 to 90, sectors 48 to 52 on both axes. The ball that replaces it
    // fits in one sector, so the old links must be undone by the old size before the new ones are
    // made.
    CBuilding* hall = world.AddBlock({-70, -70, 0}, {90, 90, 5});
    hall->ReplaceModel(ball);
    EXPECT_THAT(Memberships(hall), ElementsAre(std::tuple(50, 50, SectorList::Buildings)));
}

TEST_F(WorldGrid, WildCoordinatesAndFullPoolsLinkNothingHalfWay) {
    // None of these values converts to a usable sector number, so the grid has to limit them
    // before it indexes with them.
    for (const float x : {1e30f, -INFINITY, NAN}) {
        CDummy* lost = world.Place(new CDummy, ball, {x, 20, 0});
        EXPECT_LE(Memberships(lost).size(), 1u);
        EXPECT_TRUE(CWorldGrid::TestLineOfSight({x, -x, 0}, {0, 0, 0}, {.buildings = true}));
        CWorldGrid::DestroyEntity(lost);
    }
    // Capturing starts after the loop above, so the count at the end covers only the two refused
    // bodies.
    const LogCapture log;
    const auto body = std::make_unique<Body>();
    body->SetModelIndexNoInstance(ball);
    // The body stands on a corner, so it needs four nodes and one for the moving list.
    for (const int nodesLeft : {4, 3}) {
        while (CPools::EntityListNodePool->CountFree() > nodesLeft) {
            CEntityListNode::New();
        }
        // Four nodes would do for the sectors but not for the moving list as well, and three do
        // not even cover the sectors. In both cases the nodes already taken must be returned.
        EXPECT_FALSE(CWorldGrid::AddEntity(body.get()));
        EXPECT_TRUE(Memberships(body.get()).empty());
        EXPECT_EQ(CPools::EntityListNodePool->CountFree(), nodesLeft);
    }
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(WorldGrid, StampsAreClearedWhenTheScanCodeWraps) {
    // The next scan after 0xFFFF gets code 1, the very stamp this block carries. If old stamps
    // survived the wrap, the block would count as already visited and the line would come out
    // clear.
    world.AddBlock({5, 5, 0}, {6, 6, 5})->scanCode = 1;
    CWorldGrid::scanCode = 0xFFFF;
    EXPECT_FALSE(CWorldGrid::TestLineOfSight({1, 5.5f, 1}, {9, 5.5f, 1}, {.buildings = true}));
    EXPECT_EQ(CWorldGrid::scanCode, 1);
}

TEST_F(WorldGrid, OnlyRecordsThatArePooledAndLinkedAreLive) {
    CBuilding* building = world.Place(new CTreadable, ball, {});
    CDummy* dummy = world.Place(new CDummy, ball, {});
    const CBuilding loose;
    EXPECT_TRUE(CEntity::IsLiveEntity(building));
    EXPECT_TRUE(CEntity::IsLiveEntity(dummy));
    EXPECT_FALSE(CEntity::IsLiveEntity(&loose));
    EXPECT_FALSE(CEntity::IsLiveEntity(nullptr));
    // The dummy still has its pool slot after this, so only the missing links make it no longer
    // live.
    CWorldGrid::RemoveEntity(dummy);
    EXPECT_FALSE(CEntity::IsLiveEntity(dummy));
    CWorldGrid::DestroyEntity(building);
    EXPECT_FALSE(CBuilding::IsValidPoolEntry(building));
}

TEST_F(WorldGrid, AFrameGivesAnEntityTriesUntilItHasMoved) {
    // A frame offers at most eight tries: one m, four M, one stuck try, then s and S. Seven tries
    // are therefore met at the first shift, and with 99 the frame ends without a move.
    const std::pair<int, std::string> cases[] = {{1, "cm"}, {3, "cmMM"}, {7, "cmMMMM!s"}, {99, "cmMMMM!sS"}};
    for (const auto& [tries, trace] : cases) {
        Body* body = AddBody();
        body->triesNeeded = tries;
        world.Step();
        EXPECT_EQ(body->trace, trace);
        CWorldGrid::DestroyEntity(body);
    }

    Body* wedged = AddBody();
    wedged->triesNeeded = 99;
    wedged->status = EntityStatus::Player;
    wedged->moveSpeed = {1, 0, 0};
    // The toggle postpones control in the first pass and lifts that in the second, which gives cC.
    wedged->onControl = [&] { wedged->flags.Toggle(EntityFlag::ControlPostponed); };
    CFrameTimer::timeStep = 2;
    world.Step();
    // A player that used up its tries is still advanced, shown by p and r, and keeps half its
    // speed over a time step of 2.
    EXPECT_EQ(wedged->trace, "cCmMMMM!sSpr");
    EXPECT_NEAR(wedged->moveSpeed.x, 0.5f, 0.001f);
}

TEST_F(WorldGrid, RestingAndCutscenesSuspendAnEntity) {
    const std::unique_ptr<Body> sleeper(AddBody());
    sleeper->onControl = [&] { sleeper->flags.Set(EntityFlag::AtRest); };
    world.Step(2);
    // Going to rest inside control ends the frame before any collision step, and the second frame
    // does not reach the body at all.
    EXPECT_EQ(sleeper->trace, "c");
    EXPECT_TRUE(CWorldGrid::movingList.IsEmpty());

    Body* extra = AddBody();
    {
        // The scope puts the old value back at the closing brace, so the two switches are not on
        // together.
        const ScopedValue only(CWorldGrid::cutsceneOnly, true);
        world.Step();
    }
    {
        const ScopedValue running(CutsceneRunning, true);
        world.Step();
    }
    // The two frames together give a single collision step and no control call.
    EXPECT_EQ(extra->trace, "m");

    // Put to rest from outside, it stays on the moving list through a removal until its next control step.
    extra->flags.Set(EntityFlag::AtRest);
    CWorldGrid::RemoveEntity(extra);
    EXPECT_FALSE(CWorldGrid::movingList.IsEmpty());
    world.Step();
    EXPECT_EQ(extra->trace, "mc");
    EXPECT_TRUE(CWorldGrid::movingList.IsEmpty());
    // Deleted only now that the moving list has let go of the body.
    delete extra;
}

TEST_F(WorldGrid, RemovalWaitsForTheRenderer) {
    const WatchedPtr<Body> body = AddBody();
    body->flags.Set({EntityFlag::RemoveFromWorld, EntityFlag::InDrawList});
    world.Step();
    // While the entity is in the draw list the removal request stays pending, and a later frame
    // carries it out.
    ASSERT_NE(body.Get(), nullptr);
    body->flags.Clear(EntityFlag::InDrawList);
    world.Step();
    EXPECT_EQ(body.Get(), nullptr);
}

TEST_F(WorldGrid, AStepMayDeleteItselfAndTheNextEntity) {
    Body* last = AddBody();
    Body* next = AddBody();
    Body* first = AddBody();
    // The list runs from the newest body, so this one is stepped first and destroys its own
    // successor. The walk must not hold on to either node if it is to reach last.
    first->onControl = [=] {
        CWorldGrid::DestroyEntity(next);
        CWorldGrid::DestroyEntity(first);
    };
    world.Step();
    EXPECT_EQ(last->trace, "cm");
}

TEST_F(WorldGrid, RandomAddsMovesAndDeletionsLeaveNothingBehind) {
    const int watchesAtStart = CPointerWatches::NumInUse();
    // A ball 70 units across spans two or three sectors on each axis, so relinking it changes the
    // number of entries.
    const int big = world.AddModel(CollisionShape().AddSphere({}, 35));
    const auto anywhere = [] { return CVector{Random_Between(-150, 150), Random_Between(-150, 150), 0}; };
    std::vector<WatchedPtr<Body>> bodies(60);
    std::vector<WatchedPtr<CEntity>> watchers;
    const auto anyBody = [&]() -> WatchedPtr<Body>& { return bodies[Random_Below(60)]; };

    for (int i = 0; i < 6000; ++i) {
        WatchedPtr<Body>& body = anyBody();
        if (body == nullptr) {
            body = world.Place(new Body, i % 2 == 0 ? ball : big, anywhere());
        } else if (i % 5 == 0) {
            // The capture refers to a slot, not to a body, so whoever occupies the slot when
            // control runs is destroyed, possibly the body itself. The vector is never resized,
            // which keeps the reference good.
            body->onControl = [&victim = anyBody()] {
                if (victim != nullptr) {
                    CWorldGrid::DestroyEntity(victim);
                }
            };
        } else {
            body->SetPosition(anywhere());
            body->LinkIntoSectors();
            int entries = 0;
            for (const CSectorEntry* entry = body->sectorLinks.first; entry != nullptr; entry = entry->next) {
                ++entries;
            }
            ASSERT_EQ(entries, CSectorRange::Covering(body->Bounds2D()).Count());
            // Relinking puts an entity at the head of its centre list.
            ASSERT_EQ((*CWorldGrid::GetSectorAt(body->GetPosition())[SectorList::Extras].begin()), body.Get());
            body->damageEntity = anyBody();
            watchers.emplace_back(body.Get());
        }
        if (i % 50 == 0) {
            world.Step();
        }
    }
    // Makes sure the random run really relinked bodies often enough to mean something.
    EXPECT_GT(watchers.size(), 800u);
    TearDown();
    EXPECT_EQ(NodesAndEntries(), std::pair(0, 0));
    EXPECT_EQ(CPointerWatches::NumInUse(), watchesAtStart);
    EXPECT_TRUE(std::ranges::all_of(watchers, [](const auto& watcher) { return watcher == nullptr; }));
}

TEST_F(WorldGrid, AWatchFollowsItsLatestTargetAndLeavesADummysLinksAlone) {
    CDummy* first = world.Place(new CDummy, ball, {});
    CDummy* second = world.Place(new CDummy, ball, {20, 20, 0});
    WatchedPtr<CEntity> target = first;
    const WatchedPtr<CEntity> copy = target;
    { const WatchedPtr<CEntity> shortLived = first; }
    // Retargeting must take the watch off first, or destroying first would null a pointer that now
    // belongs to second.
    target = second;

    CWorldGrid::DestroyEntity(first);
    EXPECT_EQ(copy.Get(), nullptr);
    EXPECT_EQ(target.Get(), second);
    // The one node and one link left are those of second, which lies inside a single sector and is
    // not on the moving list.
    EXPECT_EQ(NodesAndEntries(), std::pair(1, 1));
    second->ClearWatchedPointers();
    EXPECT_EQ(target.Get(), nullptr);
}
