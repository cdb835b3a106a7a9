#include "traffic/PoliceRoadblocks.h"
#include "base/FrameTimer.h"
#include "peds/CopPed.h"
#include "peds/player/PlayerInfo.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "support/CarFixture.h"
#include "world/Pools.h"
#include "world/collision/CollisionModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kPoliceCar = 157;

class PoliceRoadblocksTest : public test::CarFixture {
protected:
    PoliceRoadblocksTest() {
        DefineCar(kPoliceCar);
        CFrameTimer::gameTime = 50000;
    }

    static std::vector<CVehicle*> Vehicles() {
        std::vector<CVehicle*> found;
        for (CVehicle* vehicle : CPools::VehiclePool->Descending()) {
            found.push_back(vehicle);
        }
        return found;
    }
};

TEST_F(PoliceRoadblocksTest, ABlockSpacesItsCarsAlongTheLineAndTheyWaitForTheirOfficers) {
    // Across a road running north: the line runs from west to east, 20 units long.
    const CVector a{-10.0f, 30.0f, 0.0f};
    const CVector b{10.0f, 30.0f, 0.0f};
    // Measured before the first car of the model adds its wheels to the collision model.
    const float radius = CModelInfoStore::Get(kPoliceCar)->GetColModel()->boundingSphere.radius;
    CPoliceRoadblocks::CreateBlock(a, b);

    const float spacing = 2.0f * radius + 0.25f;
    const int expected = std::min(static_cast<int>(20.0f / spacing), 6);
    const std::vector<CVehicle*> cars = Vehicles();
    ASSERT_EQ(static_cast<int>(cars.size()), expected);
    std::vector<float> along;
    for (CVehicle* car : cars) {
        EXPECT_NEAR(car->GetPosition().y, 30.0f, 0.5f);
        along.push_back(car->GetPosition().x);
        EXPECT_TRUE(car->vehicleFlags.Test(VehicleFlag::RoadBlockCrewPending));
        EXPECT_EQ(car->timeVisibleUntil, 57000u);
        EXPECT_EQ(car->status, EntityStatus::Abandoned);
    }
    std::ranges::sort(along);
    for (int i = 0; i < expected; ++i) {
        EXPECT_NEAR(along[i], (static_cast<float>(i) - static_cast<float>(expected) / 2.0f) * spacing, 0.01f);
    }

    // A second block in the same place finds no room.
    CPoliceRoadblocks::CreateBlock(a, b);
    EXPECT_EQ(static_cast<int>(Vehicles().size()), expected);
}

TEST_F(PoliceRoadblocksTest, EachCarGetsTwoOfficersOnThePlayersSide) {
    CAutomobile* car = AddCar(EntityStatus::Abandoned, {0.0f, 30.0f, 0.0f}, kPoliceCar);
    EXPECT_TRUE(CPoliceRoadblocks::PlaceOfficers(*car, 1));
    std::vector<CCopPed*> cops;
    for (CPed* ped : CPools::PedPool->Descending()) {
        if (auto* cop = dynamic_cast<CCopPed*>(ped)) {
            cops.push_back(cop);
        }
    }
    ASSERT_EQ(cops.size(), 2u);
    for (CCopPed* cop : cops) {
        // Side 1 is the car's right, 1.5 units out; both stay by the car as their cover.
        EXPECT_NEAR(cop->GetPosition().x, 1.5f, 0.01f);
        EXPECT_NEAR(std::abs(cop->GetPosition().y - 30.0f), 1.8f, 0.01f);
        EXPECT_EQ(cop->roadBlockCar.Get(), car);
        EXPECT_TRUE(cop->pedFlags.Test(PedFlag::KeptBeyondRemovalRange));
        EXPECT_TRUE(cop->pedFlags.Test(PedFlag::CrouchesToShoot));
    }
}

TEST_F(PoliceRoadblocksTest, SitesAndScriptBlocksHaveTheirLimits) {
    for (int i = 0; i < CPoliceRoadblocks::kMaxScriptBlocks + 1; ++i) {
        CPoliceRoadblocks::AddScriptBlock({static_cast<float>(i), 0.0f, 0.0f}, {static_cast<float>(i), 5.0f, 0.0f});
    }
    EXPECT_EQ(CPoliceRoadblocks::scriptBlocks.back().a.x, 15.0f);
    CPoliceRoadblocks::ClearScriptBlocks();
    for (const ScriptRoadblock& block : CPoliceRoadblocks::scriptBlocks) {
        EXPECT_FALSE(block.used);
    }
}

} // namespace
