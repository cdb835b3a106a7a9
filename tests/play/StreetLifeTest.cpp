/*
 * Starts a game, lets the population run and compares its bookkeeping with what the ped, object
 * and dummy pools really hold. The helpers each walk a pool and return a set or a count, where
 * zero often means that nothing is out of place. The first test moves the player about a hundred
 * units and uses ped handles taken before and after to tell who went and who came. The second
 * forces one ped type and inspects the newcomers. State passes through the pools and the static
 * members of CPedPopulation, so the order of steps matters.
 */
#include "base/MathUtil.h"
#include "effects/sky/WeatherCycle.h"
#include "peds/Ped.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "peds/population/PedPopulation.h"
#include "render/renderer/RenderVisibility.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/PedModelInfo.h"
#include "support/GameFixture.h"
#include "traffic/RoadGraph.h"
#include "world/Dummy.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/ZoneTable.h"
#include "world/collision/CollisionModel.h"
#include "world/objects/Object.h"

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr int kFirstRefresh = 64;    ///< Frames: the spawn list is refreshed this often.
constexpr float kDummyRange = 80.0f; ///< Placed things nearer than this are solid objects.
constexpr int kPoolSweep = 32;       ///< Frames: objects and dummies are all looked at within this many.

/// Pool handles tell a ped from a later one in the same slot.
std::set<int32_t> StreetPeds() {
    std::set<int32_t> handles;
    for (CPed* ped : CPools::PedPool->Descending()) {
        // Occupants of vehicles are left out, so a driver who gets out enters the set only then.
        if (!ped->IsPlayer() && !ped->inVehicle) {
            handles.insert(CPools::PedPool->GetHandle(ped));
        }
    }
    return handles;
}

/// Counts the pool by type as the population's counters do.
PopulationCounts CountPool() {
    PopulationCounts counted;
    for (CPed* ped : CPools::PedPool->Descending()) {
        switch (ped->pedType) {
        case ePedType::CivMale:
        case ePedType::Criminal:
            ++counted.maleCivilians;
            break;
        case ePedType::CivFemale:
        case ePedType::Prostitute:
            ++counted.femaleCivilians;
            break;
        case ePedType::Cop:
            ++counted.cops;
            break;
        case ePedType::Emergency:
        case ePedType::Fireman:
            ++counted.emergency;
            break;
        default:
            // The check must come before the subtraction: a type below Gang1 would wrap round to a
            // huge unsigned index. Gang1 itself gives index 0, the type two after it index 2.
            if (IsGangPedType(ped->pedType)) {
                ++counted.gangs[static_cast<size_t>(ped->pedType) - static_cast<size_t>(ePedType::Gang1)];
            }
            // Types not named here go into no counter.
            break;
        }
    }
    return counted;
}

// The frame only labels a failure. The counters' own total is not compared, and EXPECT lets one
// call report several mismatches.
void ExpectCountersMatchPool(int frame) {
    const PopulationCounts counted = CountPool();
    EXPECT_EQ(CPedPopulation::counts.maleCivilians, counted.maleCivilians) << frame;
    EXPECT_EQ(CPedPopulation::counts.femaleCivilians, counted.femaleCivilians) << frame;
    EXPECT_EQ(CPedPopulation::counts.cops, counted.cops) << frame;
    EXPECT_EQ(CPedPopulation::counts.emergency, counted.emergency) << frame;
    EXPECT_EQ(CPedPopulation::counts.gangs, counted.gangs) << frame;
}

/// A footpath node between 100 and 120 units from the point, or -1.
int FootpathNodeAwayFrom(const CVector& from) {
    const CRoadGraphData& data = CRoadGraph::Data();
    // Footpath nodes follow the car nodes in the array. The first match in index order is
    // returned, not the nearest.
    for (int node = data.numCarNodes; node < data.numNodes; ++node) {
        const float distance = Distance2D(CRoadGraph::NodePosition(node), from);
        // At 100 units or more, the starting point itself lies well outside the 80 unit range in
        // which things are solid.
        if (distance >= 100.0f && distance <= 120.0f) {
            return node;
        }
    }
    return -1;
}

int DummiesThatShouldBeSolid(const CVector& around) {
    int count = 0;
    for (CDummy* dummy : CPools::DummyPool->Descending()) {
        // The unit taken off is a margin: a dummy 79.5 away is not counted, as it sits too close
        // to the limit to judge. Nor is one whose place is occupied.
        if (Distance(dummy->GetPosition(), around) < kDummyRange - 1.0f && CPedPopulation::IsDummyPlaceFree(dummy)) {
            ++count;
        }
    }
    return count;
}

/// A car parked over a lamp post's foot keeps the post solid.
bool IsHomeTaken(const CObject& object) {
    // Room for one entity is enough, since only whether anything was found matters.
    CEntity* found[1] = {};
    return CWorldGrid::CollectEntitiesTouchingSphere(object.homeMatrix.position,
                                                     object.GetColModel().boundingSphere.radius,
                                                     {.vehicles = true, .peds = true}, found) > 0;
}

int PlacedObjectsFarFrom(const CVector& around) {
    int count = 0;
    for (CObject* object : CPools::ObjectPool->Descending()) {
        // An object knocked away from its home counts only if both where it is and where it
        // belongs are more than 81 units off. Being near by either measure is reason enough to
        // stay solid.
        if (object->IsRemovable() && object->ownerKind != ObjectOwnerKind::Temporary &&
            object->ownerKind != ObjectOwnerKind::Cutscene &&
            Distance(object->GetPosition(), around) > kDummyRange + 1.0f &&
            Distance(object->homeMatrix.position, around) > kDummyRange + 1.0f && !IsHomeTaken(*object)) {
            ++count;
        }
    }
    return count;
}

/// With the zone's density of 10 + 12 halved, clear weather and plain multipliers, the cap is 11: a step at a total
/// of 11 makes nobody, one at 10 can.
void ExpectNoStepAtTheCap() {
    const CPopulationInfo zone = CZoneTable::GetPopulationInfoAt(GetPlayerFocusPoint(kCurrentPlayerIndex));
    // The cap of 11 rests on this sum, so another density would make both totals below
    // meaningless.
    ASSERT_EQ(zone.carDensity + zone.pedDensity, 22);
    CWeatherCycle::rain = 0.0f;
    CWeatherCycle::wetFogAmount = 0.0f;
    const float outer = CPedPopulation::GetSpawnOuterRange();
    for (const int total : {11, 10}) {
        const int before = CPools::PedPool->CountUsed();
        // A single step below the cap may make nobody, so many are tried before that counts as a
        // failure.
        for (int step = 0; step < 300; ++step) {
            CPedPopulation::UpdateTotals();
            // Written after UpdateTotals and again in each step, so that GeneratePeds starts from
            // the forced total however many peds earlier steps have made.
            CPedPopulation::counts.total = total;
            CPedPopulation::GeneratePeds(10.0f, outer, 10.0f, outer);
        }
        if (total == 11) {
            EXPECT_EQ(CPools::PedPool->CountUsed(), before) << "somebody was made at the cap";
        } else {
            EXPECT_GT(CPools::PedPool->CountUsed(), before) << "nobody was made below the cap";
        }
    }
}

TEST(Play, PassersByFillTheStreetsFadeInAndAreRenewedAfterTheWalkerMovesOn) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    game.Step(kFirstRefresh + 2);

    CPlayerPed* player = GetCurrentPlayerPed();
    ASSERT_NE(player, nullptr);
    // Checks repeatedly while the streets fill, so that a counter that drifts for a while is
    // caught too.
    for (int frame = 0; frame < 20 * test::GameFixture::kFramesPerSecond; frame += 30) {
        game.Step(30);
        ExpectCountersMatchPool(frame);
    }
    const std::set<int32_t> before = StreetPeds();
    ASSERT_FALSE(before.empty()) << "nobody walks the streets";
    for (CPed* ped : CPools::PedPool->Descending()) {
        // Peds on their way out are rightly see-through and would fail the check.
        if (!ped->IsPlayer() && !ped->inVehicle && !ped->pedFlags.Test(PedFlag::FadingOut)) {
            EXPECT_EQ(CRenderVisibility::GetGroupAlpha(ped->renderObject), SceneElement::kOpaque)
                << "a passer-by that appeared seconds ago has faded in fully";
        }
    }
    EXPECT_EQ(DummiesThatShouldBeSolid(player->GetPosition()), 0)
        << "placed things near the player are solid objects within a sweep of the pool";

    // Runs before the teleport because the expected density is that of the zone around the
    // starting point.
    ExpectNoStepAtTheCap();

    const CVector start = player->GetPosition();
    const int node = FootpathNodeAwayFrom(start);
    ASSERT_GE(node, 0) << "no footpath a hundred units away";
    const CVector there = CRoadGraph::NodePosition(node);
    player->Teleport({there.x, there.y, there.z + 1.0f});
    // 33 frames cover one whole sweep of 32 with one to spare; the objects left behind get a
    // further sweep before they are checked.
    game.Step(kPoolSweep + 1);
    EXPECT_EQ(DummiesThatShouldBeSolid(player->GetPosition()), 0);
    game.Step(kPoolSweep);
    EXPECT_EQ(PlacedObjectsFarFrom(player->GetPosition()), 0) << "what was left behind turned back into dummies";

    // Newcomers are caught on their first frame: they start see-through and fade in. The drivers of the traffic count
    // towards the street's cap, so a newcomer comes only as someone else leaves; half a minute sees several.
    std::set<int32_t> seen = StreetPeds();
    int fadingIn = 0;
    for (int frame = 0; frame < 30 * test::GameFixture::kFramesPerSecond; ++frame) {
        game.Step();
        for (CPed* ped : CPools::PedPool->Descending()) {
            // The insertion succeeds only the first time a handle is met, so each newcomer's alpha
            // is read once. Stepping a single frame at a time is what makes that reading an early
            // one.
            if (!ped->IsPlayer() && !ped->inVehicle && seen.insert(CPools::PedPool->GetHandle(ped)).second) {
                fadingIn += CRenderVisibility::GetGroupAlpha(ped->renderObject) < SceneElement::kOpaque ? 1 : 0;
            }
        }
    }
    EXPECT_GT(fadingIn, 0) << "newcomers pop up instead of fading in";
    const std::set<int32_t> after = StreetPeds();
    // A new ped in a reused slot has another handle, so it is not mistaken for the old one.
    for (const int32_t handle : before) {
        EXPECT_FALSE(after.contains(handle)) << "a passer-by left a hundred units behind is still there";
    }
    int newcomers = 0;
    for (const int32_t handle : after) {
        newcomers += before.contains(handle) ? 0 : 1;
    }
    EXPECT_GT(newcomers, 0) << "nobody new appeared around the player";
    ExpectCountersMatchPool(-1);
}

TEST(Play, AForcedTypeGivesEveryNewcomerThatType) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    game.Step(kFirstRefresh + 2);
    // Taken before the type is forced, so that peds made earlier under the ordinary choice are not
    // judged.
    const std::set<int32_t> before = StreetPeds();
    CPedPopulation::forcedPedType = static_cast<int32_t>(ePedType::CivFemale);
    int newcomers = 0;
    // Ends at the first batch with a newcomer, but the pool walk is finished first, so several may
    // be checked.
    for (int frame = 0; frame < 60 * test::GameFixture::kFramesPerSecond && newcomers == 0; frame += 30) {
        game.Step(30);
        for (CPed* ped : CPools::PedPool->Descending()) {
            if (ped->IsPlayer() || ped->inVehicle || ped->createdBy != ePedCreationType::Random ||
                before.contains(CPools::PedPool->GetHandle(ped))) {
                continue;
            }
            // A couple keeps its man and its woman: the forced type is that of a single newcomer.
            if (ped->pedFlags.Test(PedFlag::IsLeader) || ped->leader != nullptr) {
                continue;
            }
            ++newcomers;
            EXPECT_EQ(ped->pedType, ePedType::CivFemale);
        }
    }
    // Without this the test would pass when no newcomer was ever examined.
    EXPECT_GT(newcomers, 0);
}

} // namespace
