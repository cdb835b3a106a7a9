/*
 * Checks when ambulances and fire engines are sent, where they appear and which scene they make
 * for, on a level with one short diagonal road. The fixture loads that road from a text placement
 * file into the road graph; a test then adds victims or fires, or names a target, and runs the
 * dispatcher over 40 frame numbers. Results are read back from the vehicle pool and the static
 * counters of CTrafficManager. The frame counter, fires, camera, area and current player outlive a
 * test, so the fixture's destructor resets them.
 */
#include "base/FrameTimer.h"
#include "control/camera/Camera.h"
#include "gameplay/Fires.h"
#include "host/LevelState.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "peds/population/PedPopulation.h"
#include "sample/writers/PathSegment.h"
#include "streaming/DataFileLoader.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "support/CarFixture.h"
#include "traffic/AccidentList.h"
#include "traffic/RoadGraph.h"
#include "traffic/TrafficManager.h"
#include "world/Pools.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kAmbulance = 147;
constexpr int kFireEngine = 138;

/// A road that crosses the ring of 140 units about the origin, north-east of it.
class EmergencyDispatchTest : public test::CarFixture {
protected:
    // The road's ends lie about 127 and 156 units from the origin, so it meets the 140 ring once,
    // near (99, 99). The text has to be written before it is read, and read before the runtime
    // graph is built from it.
    EmergencyDispatchTest() {
        DefineCar(kAmbulance);
        DefineCar(kFireEngine);
        const sample::PathSegment road = {
            RoadSegmentKind::Car,
            {{.next = 1, .position = {90.0f, 90.0f, 0.0f}}, {.position = {110.0f, 110.0f, 0.0f}}}};
        bundle.WriteText("paths.ipl", "path\n" + sample::FormatPathSegment(road, -1) + "end\n");
        CRoadGraph::Init();
        CRoadGraph::AllocSegmentDefs(CModelInfoStore::kNumModels);
        CDataFileLoader::ReadPlacementFile("paths.ipl");
        CRoadGraph::BuildRuntimeGraph();
        CTrafficManager::Init();
    }

    /// Leaves the spawn search with no candidates, gathered far from any road on a frame that others do not use.
    ~EmergencyDispatchTest() override {
        // The fire engine test leaves its fires in place, so they are put out here with a radius
        // that covers the whole level.
        CFires::ExtinguishInRadius({}, 100000.0f);
        GetCurrentPlayerInfo().ped = nullptr;
        gCamera.m_wideScreenOn = false;
        gCurrentArea = kOutdoorArea;
        // The loops below use frames 0 to 39, so 63 never coincides with one of them. From (5000,
        // 5000) the road is over 6,900 units away, far outside the 140 searched.
        CFrameTimer::frameCounter = 63;
        RoadSpawnPoint unused;
        CRoadGraph::FindCarSpawnOnRing(true, unused, false, 5000.0f, 5000.0f, 1.0f, 0.0f, 140.0f, -1.0f);
        CFrameTimer::frameCounter = 0;
    }

    /// The spawn search gathers its candidates on one frame and yields them on the following ones.
    static bool Dispatch(const CVector& target) {
        // Stops at the first success, so a true result means one vehicle was sent; false means
        // that all 40 frames passed without one.
        for (int frame = 0; frame < 40; ++frame) {
            CFrameTimer::frameCounter = static_cast<uint32_t>(frame);
            if (CTrafficManager::DispatchEmergencyVehicle(kAmbulance, target)) {
                return true;
            }
        }
        return false;
    }

    /// Runs the dispatch that the traffic makes every 4,096 ms, over enough frames for the spawn search to yield.
    static int VehiclesSent() {
        // All 40 frames run even after a vehicle is sent, so a result of 1 also shows that later
        // frames added no second one. The result is the pool's total, which includes vehicles from
        // earlier calls.
        for (int frame = 0; frame < 40; ++frame) {
            CFrameTimer::frameCounter = static_cast<uint32_t>(frame);
            CTrafficManager::DispatchEmergencyServices();
        }
        return CPools::VehiclePool->CountUsed();
    }

    /// The crew that a deleted vehicle leaves behind goes at once, instead of on the next world frame.
    static void Remove(CVehicle* vehicle) {
        delete vehicle;
        // The peds are gathered first and destroyed afterwards, so that the pool does not change
        // while it is being walked.
        std::vector<CPed*> leaving;
        for (CPed* ped : CPools::PedPool->Descending()) {
            if (ped->flags.Test(EntityFlag::RemoveFromWorld)) {
                leaving.push_back(ped);
            }
        }
        for (CPed* ped : leaving) {
            CPedPopulation::DestroyPed(ped);
        }
    }

    // Zero health, the flag and the listing together make the ped a case for the medics. The
    // caller destroys the ped at the end of its test.
    CPed* Victim(const CVector& feet) {
        CPed* ped = AddPed(feet);
        ped->health = 0.0f;
        ped->pedFlags.Set(PedFlag::MedicsMayAttend);
        CAccidentList::AddInjuredPed(ped);
        return ped;
    }
};

TEST_F(EmergencyDispatchTest, AnAmbulanceComesOnDutyOnTheRingWithItsSirenFacingTheScene) {
    const CVector scene{20.0f, 0.0f, 0.0f};
    ASSERT_TRUE(Dispatch(scene));
    ASSERT_EQ(CPools::VehiclePool->CountUsed(), 1);
    CVehicle* ambulance = *CPools::VehiclePool->Descending().begin();
    EXPECT_EQ(ambulance->modelIndex, kAmbulance);
    EXPECT_TRUE(ambulance->vehicleFlags.Test(VehicleFlag::AmbulanceOnDuty));
    EXPECT_EQ(CTrafficManager::numAmbulancesOnDuty, 1);
    EXPECT_TRUE(ambulance->sirenOn);
    EXPECT_EQ(ambulance->status, EntityStatus::Physics);
    EXPECT_NEAR(ambulance->GetPosition().XY().Length(), 140.0f, 1.0f);
    // Both vectors have length 1, so their dot product is the cosine of the angle between them; a
    // tolerance of 1e-4 allows less than one degree. Height is left out.
    const CVector2D towards = (scene.XY() - ambulance->GetPosition().XY()).Normalised();
    EXPECT_NEAR(DotProduct(CVector2D(ambulance->GetForward().XY()), towards), 1.0f, 1e-4f);
    EXPECT_EQ(ambulance->drivingAI.cruiseSpeed, 25);

    // Its own place is now taken, so a second finds no room there.
    EXPECT_FALSE(Dispatch(scene));
    delete ambulance;
    // No traffic update runs after the deletion, so the vehicle's own destruction must lower the
    // count.
    EXPECT_EQ(CTrafficManager::numAmbulancesOnDuty, 0);
}

TEST_F(EmergencyDispatchTest, TheSecondVictimBringsAnAmbulanceToTheNearerOne) {
    CFrameTimer::gameTime = 40000; // Past the wait after the last dispatch, which the level start set to 0.
    CPed* near = Victim({5.0f, 0.0f, 0.0f});
    EXPECT_EQ(VehiclesSent(), 0) << "one victim calls nobody";

    CPed* far = Victim({-12.0f, 0.0f, 0.0f});
    ASSERT_EQ(CAccidentList::CountListed(), 2);
    ASSERT_EQ(VehiclesSent(), 1);
    CVehicle* ambulance = *CPools::VehiclePool->Descending().begin();
    EXPECT_EQ(ambulance->modelIndex, kAmbulance);
    EXPECT_EQ(CTrafficManager::numAmbulancesOnDuty, 1);
    EXPECT_EQ(CTrafficManager::lastAmbulanceDispatch, 40000u);
    // The target is the victim's exact position, not a nearby point on the road.
    EXPECT_EQ(ambulance->drivingAI.target.x, near->GetPosition().x);
    EXPECT_EQ(ambulance->drivingAI.target.y, near->GetPosition().y);

    // One on duty is enough.
    EXPECT_EQ(VehiclesSent(), 1);
    delete ambulance;
    CWorldGrid::DestroyEntity(near);
    CWorldGrid::DestroyEntity(far);
}

TEST_F(EmergencyDispatchTest, TheThirdFireBringsAFireEngineToTheNearestAtMostOnceIn35Seconds) {
    CFrameTimer::gameTime = 40000;
    CFires::StartFire({6.0f, 0.0f, 0.0f}, 1.0f);
    CFires::StartFire({9.0f, 0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(VehiclesSent(), 0) << "two fires call nobody";

    // This fire is 4 units from the origin, against 6 and 9 for the others, yet the farthest of
    // the three from the road. A target x of -4 therefore shows that nearness is not measured from
    // where the engine appears.
    CFires::StartFire({-4.0f, 0.0f, 0.0f}, 1.0f);
    ASSERT_EQ(VehiclesSent(), 1);
    CVehicle* engine = *CPools::VehiclePool->Descending().begin();
    EXPECT_EQ(engine->modelIndex, kFireEngine);
    EXPECT_TRUE(engine->vehicleFlags.Test(VehicleFlag::FireEngineOnDuty));
    EXPECT_FALSE(engine->vehicleFlags.Test(VehicleFlag::AmbulanceOnDuty));
    EXPECT_EQ(CTrafficManager::numFireEnginesOnDuty, 1);
    EXPECT_EQ(CTrafficManager::numAmbulancesOnDuty, 0);
    EXPECT_EQ(CTrafficManager::lastFireEngineDispatch, 40000u);
    EXPECT_EQ(engine->drivingAI.target.x, -4.0f);
    // The engine and its crew must go before the next dispatch, since one still on duty would hide
    // the effect of the wait.
    Remove(engine);
    ASSERT_EQ(CTrafficManager::numFireEnginesOnDuty, 0);

    // At 34,999 ms the wait is one short; at exactly 35,000 it is over, so the limit itself counts
    // as long enough.
    CFrameTimer::gameTime = 40000 + 34999;
    EXPECT_EQ(VehiclesSent(), 0) << "too soon after the last one";
    CFrameTimer::gameTime = 40000 + 35000;
    ASSERT_EQ(VehiclesSent(), 1);
    EXPECT_EQ(CTrafficManager::lastFireEngineDispatch, 75000u);
    Remove(*CPools::VehiclePool->Descending().begin());
}

TEST_F(EmergencyDispatchTest, NobodyIsSentForAWantedPlayerIndoorsInACutSceneOrInHeavyTraffic) {
    CPlayerPed* player = GetCurrentPlayerInfo().ped = Place(new CPlayerPed, {});
    CPed* near = Victim({5.0f, 0.0f, 0.0f});
    CPed* far = Victim({-12.0f, 0.0f, 0.0f});
    struct Case {
        const char* name;
        std::function<void()> set;
        int sent;
    };
    // The pairs sit on either side of a limit: wanted level 3 passes and 4 does not, 30 vehicles
    // pass and 31 do not. The traffic is imitated by setting a counter, so the pool stays empty
    // for VehiclesSent to count.
    const Case cases[] = {
        {"wanted level 3", [&] { player->wanted.level = 3; }, 1},
        {"wanted level 4", [&] { player->wanted.level = 4; }, 0},
        {"wide screen", [] { gCamera.m_wideScreenOn = true; }, 0},
        {"indoors", [] { gCurrentArea = 1; }, 0},
        {"30 vehicles counted", [] { CTrafficManager::numParkedCars = 30; }, 1},
        {"31 vehicles counted", [] { CTrafficManager::numParkedCars = 31; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFrameTimer::gameTime = 40000;
        // A case that sends an ambulance records 40000 as the last dispatch. Without this reset
        // the next case, at the same game time, would be held back by the wait instead of by its
        // own condition.
        CTrafficManager::lastAmbulanceDispatch = 0;
        c.set();
        ASSERT_EQ(VehiclesSent(), c.sent);
        if (c.sent > 0) {
            // Frees the place on the ring and the on-duty count for the next case. The check on
            // c.sent keeps an empty pool from being dereferenced.
            Remove(*CPools::VehiclePool->Descending().begin());
        }
        // Every setting is undone after each case, so that conditions do not add up and a 0 comes
        // from the named one alone.
        player->wanted.level = 0;
        gCamera.m_wideScreenOn = false;
        gCurrentArea = kOutdoorArea;
        CTrafficManager::numParkedCars = 0;
    }
    CWorldGrid::DestroyEntity(near);
    CWorldGrid::DestroyEntity(far);
    CWorldGrid::DestroyEntity(player);
}

} // namespace
