/*
 * Checks how CTrafficManager counts vehicles, remembers those the player used last and frees pool
 * slots, and which cars the area clears of CWorldGrid take away. Cars are real objects in the
 * vehicle pool, and the tests steer the code through globals: the frame counter, the game clock,
 * the camera position and the crane table. The fixture calls Init before each test, so counters
 * and remembered vehicles start afresh.
 */
#include "base/FrameTimer.h"
#include "control/camera/Camera.h"
#include "gameplay/CarCranes.h"
#include "streaming/modelinfo/FixedModels.h"
#include "support/CarFixture.h"
#include "traffic/TrafficManager.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class TrafficRemovalTest : public test::CarFixture {
protected:
    TrafficRemovalTest() { CTrafficManager::Init(); }

    // The car stays in the pool and the world after the call; a test that destroys it by hand
    // takes it out of the grid first.
    static CAutomobile* AddRandomCar(const CVector& at) {
        auto* car = new CAutomobile(kSaloon, eVehicleCreationType::Random);
        car->SetPosition(at);
        CWorldGrid::AddEntity(car);
        return car;
    }
};

TEST_F(TrafficRemovalTest, EachCreationTypeHasItsCounterAndNoneGoesBelowZero) {
    constexpr struct {
        eVehicleCreationType type;
        int32_t* counter;
    } kTypes[] = {{eVehicleCreationType::Random, &CTrafficManager::numRandomCars},
                  {eVehicleCreationType::Mission, &CTrafficManager::numMissionCars},
                  {eVehicleCreationType::Parked, &CTrafficManager::numParkedCars},
                  {eVehicleCreationType::Permanent, &CTrafficManager::numPermanentVehicles}};
    for (const auto& row : kTypes) {
        const int32_t before = *row.counter;
        auto* car = new CAutomobile(kSaloon, row.type);
        EXPECT_EQ(*row.counter, before + 1);
        delete car;
        EXPECT_EQ(*row.counter, before);
    }
    CTrafficManager::Init();
    auto* police = new CAutomobile(kSaloon, eVehicleCreationType::Random);
    police->SetIsPursuer(true);
    EXPECT_EQ(CTrafficManager::numPursuers, 1);
    // The car outlives Reinit, so its destructor runs against counters that started over. Both
    // must end at 0, not at -1.
    CTrafficManager::Reinit();
    delete police;
    EXPECT_EQ(CTrafficManager::numRandomCars, 0);
    EXPECT_EQ(CTrafficManager::numPursuers, 0);
}

TEST_F(TrafficRemovalTest, TheThirdVehicleReplacesTheOneUsedLongerAgo) {
    CAutomobile* first = AddRandomCar({10, 0, 1});
    CAutomobile* second = AddRandomCar({20, 0, 1});
    CAutomobile* third = AddRandomCar({30, 0, 1});
    CFrameTimer::gameTime = 1000;
    CTrafficManager::RememberPlayerVehicle(first);
    CFrameTimer::gameTime = 2000;
    CTrafficManager::RememberPlayerVehicle(second);
    CFrameTimer::gameTime = 3000;
    // Renews the time of the first car. It now has 3000 against 2000 for the second, so the third
    // car pushes out the second; without the renewal the first, at 1000, would go.
    CTrafficManager::RememberPlayerVehicle(first);
    CTrafficManager::RememberPlayerVehicle(third);
    EXPECT_TRUE(CTrafficManager::IsRecentPlayerVehicle(first));
    EXPECT_FALSE(CTrafficManager::IsRecentPlayerVehicle(second));
    EXPECT_TRUE(CTrafficManager::IsRecentPlayerVehicle(third));
    CTrafficManager::ForgetPlayerVehicle(third);
    EXPECT_FALSE(CTrafficManager::IsRecentPlayerVehicle(third));
    EXPECT_FALSE(CTrafficManager::IsRecentPlayerVehicle(nullptr));
}

TEST_F(TrafficRemovalTest, ADestroyedRecentVehicleIsForgottenAndTheCarTakingItsSlotIsNotRecent) {
    CAutomobile* used = AddRandomCar({10, 0, 1});
    CTrafficManager::RememberPlayerVehicle(used);
    const int slot = CPools::VehiclePool->GetIndex(used);
    CWorldGrid::RemoveEntity(used);
    delete used;
    // Once its search wraps round, the pool hands the freed slot, and so the same address, to a later car.
    CAutomobile* next = nullptr;
    // The new cars stay alive, so the pool has to move on to other free slots; the capacity bounds
    // the loop.
    for (int made = 0; made < CPools::VehiclePool->GetCapacity() && CPools::VehiclePool->GetIndex(next) != slot;
         ++made) {
        next = AddRandomCar({10, 0, 1});
    }
    // A car in another slot would pass the last check without proving anything, so the test stops
    // here if the slot was not reused.
    ASSERT_EQ(CPools::VehiclePool->GetIndex(next), slot);
    EXPECT_FALSE(CTrafficManager::IsRecentPlayerVehicle(next));
}

TEST_F(TrafficRemovalTest, ANearlyFullPoolLosesItsFarthestRemovableCar) {
    const int capacity = CPools::VehiclePool->GetCapacity();
    const int leaveFree = 8;
    std::vector<CAutomobile*> cars;
    // Fewer than eight free slots: the reserved slot 0 counts as used.
    for (int i = 0; i < capacity - 1 - leaveFree; ++i) {
        // Rows of ten, 8 units apart: car 23 stands at (24, 16). The car added later at x 500 is
        // farther from the camera.
        cars.push_back(AddRandomCar({static_cast<float>(i % 10) * 8.0f, static_cast<float>(i / 10) * 8.0f, 1.0f}));
    }
    gCamera.m_renderPosition = {0.0f, 0.0f, 0.0f};
    CFrameTimer::frameCounter = 2;
    CTrafficManager::KeepPoolSlotsFree();
    EXPECT_EQ(CPools::VehiclePool->CountFree(), leaveFree);

    CAutomobile* farthest = AddRandomCar({500.0f, 0.0f, 1.0f});
    // The pointer dangles once the car is removed, so its fate is read through the handle, which
    // then gives null.
    const int32_t handle = CPools::GetVehicleHandle(farthest);
    // One slot too few is free now, yet nothing goes on frame 3; frame 10 removes the car. The
    // work is done on certain frames only.
    CFrameTimer::frameCounter = 3;
    CTrafficManager::KeepPoolSlotsFree();
    EXPECT_NE(CPools::GetVehicleFromHandle(handle), nullptr);
    CFrameTimer::frameCounter = 10;
    CTrafficManager::KeepPoolSlotsFree();
    EXPECT_EQ(CPools::GetVehicleFromHandle(handle), nullptr);
    EXPECT_EQ(CPools::VehiclePool->CountFree(), leaveFree);
}

// A crane that is still lowering its magnet onto a car has chosen it already: the car must not vanish under it.
TEST_F(TrafficRemovalTest, TheCarThatACraneHasChosenKeepsItsSlot) {
    const int capacity = CPools::VehiclePool->GetCapacity();
    const int leaveFree = 8;
    for (int i = 0; i < capacity - 1 - leaveFree; ++i) {
        AddRandomCar({static_cast<float>(i % 10) * 8.0f, static_cast<float>(i / 10) * 8.0f, 1.0f});
    }
    CAutomobile* chosen = AddRandomCar({500.0f, 0.0f, 1.0f});
    const int32_t handle = CPools::GetVehicleHandle(chosen);
    CCarCrane& crane = CCarCranes::cranes[0];
    // The chosen car is the farthest and would be the first to go. The crane's claim must spare
    // it, and numCranes has to be 1 for the table to have a crane in use.
    crane.car = chosen;
    crane.state = eCraneState::LoweringOntoCar;
    CCarCranes::numCranes = 1;
    gCamera.m_renderPosition = {0.0f, 0.0f, 0.0f};
    CFrameTimer::frameCounter = 10;
    CTrafficManager::KeepPoolSlotsFree();
    EXPECT_NE(CPools::GetVehicleFromHandle(handle), nullptr);
    EXPECT_EQ(CPools::VehiclePool->CountFree(), leaveFree) << "the next farthest car goes instead";
    // The crane table is global and would otherwise keep a pointer to this test's car.
    crane = CCarCrane();
    CCarCranes::numCranes = 0;
}

TEST_F(TrafficRemovalTest, TheNoRestAreaIsTheBridgeRectangle) {
    // The first point is inside; each of the others leaves the rectangle on one axis only, x or y.
    EXPECT_TRUE(CTrafficManager::IsInNoRestArea(-300.0f, -600.0f));
    EXPECT_FALSE(CTrafficManager::IsInNoRestArea(-342.0f, -600.0f));
    EXPECT_FALSE(CTrafficManager::IsInNoRestArea(-300.0f, -580.0f));
}

} // namespace

TEST_F(TrafficRemovalTest, AScriptHeldCarOutlastsAreaClearsUnlessItIsAPoliceCar) {
    DefineCar(FixedModel::PoliceCar);
    struct Case {
        int model;
        bool held;
        bool goesInClear;
        bool goesInBox;
    };
    // The two clears differ in one case: a police car held by a script goes in ClearArea but stays
    // in RemoveVehiclesInBox. A held saloon survives both, and a car not held survives neither.
    for (const Case& c :
         {Case{kSaloon, false, true, true}, Case{kSaloon, true, false, false},
          Case{FixedModel::PoliceCar, true, true, false}, Case{FixedModel::PoliceCar, false, true, true}}) {
        for (const bool byBox : {false, true}) {
            auto* placed = new CAutomobile(c.model, eVehicleCreationType::Random);
            placed->SetPosition({2, 2, 0});
            CWorldGrid::AddEntity(placed);
            placed->vehicleFlags.Set(VehicleFlag::KeptByScript, c.held);
            // Turns null when the car is destroyed, so it can be asked after the clear, when the
            // plain pointer may dangle.
            const WatchedPtr<CVehicle> car = placed;
            if (byBox) {
                CWorldGrid::RemoveVehiclesInBox({-5, -5, -5}, {5, 5, 5});
            } else {
                CWorldGrid::ClearArea({}, 10, false);
            }
            EXPECT_EQ(car.Get() == nullptr, byBox ? c.goesInBox : c.goesInClear) << c.model << " " << c.held;
            if (car != nullptr) {
                // A survivor would still stand at (2, 2, 0) in the next round.
                CWorldGrid::DestroyEntity(car.Get());
            }
        }
    }
}
