#include "traffic/PoliceRoadblocks.h"
#include "base/FrameTimer.h"
#include "peds/CopPed.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "sample/writers/PathSegment.h"
#include "streaming/DataFileLoader.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "support/CarFixture.h"
#include "support/LevelFixture.h"
#include "traffic/RoadGraph.h"
#include "traffic/TrafficManager.h"
#include "world/Pools.h"
#include "world/collision/CollisionModel.h"
#include "world/objects/Object.h"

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

/// A two-way road of one lane each way running north through a site at the origin, and a wanted player who drives up
/// to it again and again until the police decide to close it. The road is two segments, so that their connectors give
/// it its lanes.
class RoadblockSiteTest : public PoliceRoadblocksTest {
protected:
    RoadblockSiteTest() {
        sample::PathNode site{.next = 2, .position = {0.0f, 0.0f, 0.0f}};
        site.flags.Set(RoadSegmentFlag::RoadBlockSite);
        const sample::PathNode joint{.type = RoadSegmentNodeType::Connector, .position = {0.0f, 20.0f, 0.0f}};
        const sample::PathSegment south = {RoadSegmentKind::Car,
                                           {site, {.next = 0, .position = {0.0f, -40.0f, 0.0f}}, joint}};
        const sample::PathSegment north = {RoadSegmentKind::Car, {{.next = 1, .position = {0.0f, 40.0f, 0.0f}}, joint}};
        bundle.WriteText("paths.ipl", "path\n" + sample::FormatPathSegment(south, -1) +
                                          sample::FormatPathSegment(north, -1) + "end\n");
        CRoadGraph::Init();
        CRoadGraph::AllocSegmentDefs(CModelInfoStore::kNumModels);
        CDataFileLoader::ReadPlacementFile("paths.ipl");
        CRoadGraph::BuildRuntimeGraph();
        CPoliceRoadblocks::Init();

        player = GetCurrentPlayerInfo().ped = Place(new CPlayerPed, {0.0f, -200.0f, 0.0f});
        playerCar = AddCar(EntityStatus::Player, {0.0f, -200.0f, 0.0f});
        player->vehicle = playerCar;
        player->inVehicle = true;
        player->wanted.SetLevel(3);
    }

    ~RoadblockSiteTest() override { GetCurrentPlayerInfo().ped = nullptr; }

    /// Sixteen frames see every site once.
    static void UpdateAllSites() {
        for (uint32_t frame = 0; frame < 16; ++frame) {
            CFrameTimer::frameCounter = frame;
            CPoliceRoadblocks::Update();
        }
    }

    void DriveTo(float y) {
        playerCar->SetPosition({0.0f, y, playerCar->GetPosition().z});
        UpdateAllSites();
    }

    static std::vector<CVehicle*> BlockCars() {
        std::vector<CVehicle*> cars;
        for (CVehicle* vehicle : Vehicles()) {
            if (vehicle->modelIndex == kPoliceCar) {
                cars.push_back(vehicle);
            }
        }
        return cars;
    }

    CPlayerPed* player = nullptr;
    CAutomobile* playerCar = nullptr;
    const int barrierModel = world.AddModel(
        sample::CollisionShape().AddBox({-0.5f, -0.15f, 0.0f}, {0.5f, 0.15f, 1.0f}, SurfaceKind::Default),
        "roadworkbarrier1");
};

TEST_F(RoadblockSiteTest, AWantedDriverNearingASiteMeetsCarsBarriersAndTwoOfficersACar) {
    ASSERT_EQ(CPoliceRoadblocks::numSites, 1);
    ASSERT_EQ(player->wanted.roadBlockChance, 12);
    // The site starts as near, so the first approach is only the first once the player has been away.
    DriveTo(-30.0f);
    ASSERT_TRUE(BlockCars().empty());
    int approaches = 0;
    while (BlockCars().empty() && approaches < 400) {
        DriveTo(-200.0f);
        DriveTo(-30.0f);
        ++approaches;
    }
    const std::vector<CVehicle*> cars = BlockCars();
    ASSERT_FALSE(cars.empty()) << "a chance of 12 in 128 an approach";
    EXPECT_GT(approaches, 0);

    // Two lanes without a median: one block 15 units across the road, and its barriers 5 units towards the player.
    ASSERT_EQ(CRoadGraph::Data().carLinks[0].LanesA() + CRoadGraph::Data().carLinks[0].LanesB(), 2);
    for (CVehicle* car : cars) {
        EXPECT_NEAR(car->GetPosition().y, 0.0f, 0.01f);
        EXPECT_LT(std::abs(car->GetPosition().x), 7.5f);
        EXPECT_TRUE(car->vehicleFlags.Test(VehicleFlag::RoadBlockCrewPending));
    }
    int barriers = 0;
    for (CObject* object : CPools::ObjectPool->Descending()) {
        if (object->modelIndex != barrierModel) {
            continue;
        }
        ++barriers;
        EXPECT_GE(object->GetPosition().y, -5.0f);
        EXPECT_LE(object->GetPosition().y, -5.0f + 1.5f);
        EXPECT_EQ(object->ownerKind, ObjectOwnerKind::Temporary);
        // Turned from facing north by at most 128 steps of 0.003 radians, however the road runs.
        EXPECT_GT(object->GetForward().y, std::cos(128 * 0.003f) - 1e-4f);
    }
    EXPECT_EQ(barriers, 3); // int(15 / 4)

    // The traffic's clean-up finds the cars near the player and posts their officers.
    CTrafficManager::CullFarCars();
    int officers = 0;
    for (CPed* ped : CPools::PedPool->Descending()) {
        if (auto* cop = dynamic_cast<CCopPed*>(ped); cop != nullptr && cop->roadBlockCar.Get() != nullptr) {
            ++officers;
        }
    }
    EXPECT_EQ(officers, 2 * static_cast<int>(BlockCars().size()));
    for (CVehicle* car : BlockCars()) {
        EXPECT_FALSE(car->vehicleFlags.Test(VehicleFlag::RoadBlockCrewPending));
    }
}

/// The real streamer over a level that defines the barrier and no police car.
class RoadblockBarrierThreadTest : public test::LevelFixture {};

TEST_F(RoadblockBarrierThreadTest, ABlockAsksForItsBarrierModelToBeKept) {
    const int barrier = AddProp("roadworkbarrier1");
    LoadLevel();
    ASSERT_FALSE(CResourceStreamer::IsKept(barrier));
    CPoliceRoadblocks::CreateBlock({-10.0f, 30.0f, 0.0f}, {10.0f, 30.0f, 0.0f});
    EXPECT_TRUE(CResourceStreamer::IsKept(barrier));
}

} // namespace
