/*
 * Fills the traffic manager's static model groups by hand and checks how models are added, removed
 * and picked. A group keeps its models beside running totals of their weights, and a pick is a
 * draw against those totals. The picks are random, so the tests repeat them or set the thresholds
 * so that one result is possible. The pick counter shows how often a group was asked.
 */
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "traffic/TrafficManager.h"
#include "world/ZoneTable.h"

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr eVehicleClass kNormal = eVehicleClass::Normal;

class CarModelGroupsTest : public testing::Test {
protected:
    // Groups and lists are static and outlive a test; the class lists are cleared by hand.
    CarModelGroupsTest() {
        CTrafficManager::Init();
        CTrafficManager::classLists = {};
    }

    static const CarModelGroup& Group() { return CTrafficManager::groups[static_cast<int>(kNormal)]; }
};

TEST_F(CarModelGroupsTest, AWeightOfZeroIsNeverPicked) {
    CTrafficManager::AddModelToGroup(100, kNormal, 5);
    CTrafficManager::AddModelToGroup(101, kNormal, 0);
    CTrafficManager::AddModelToGroup(102, kNormal, 5);
    // The totals run 5, 5 + 0 = 5 and 5 + 5 = 10. Model 101 adds nothing to the total, so no draw
    // can fall to it.
    EXPECT_EQ(Group().weights[0], 5);
    EXPECT_EQ(Group().weights[1], 5);
    EXPECT_EQ(Group().weights[2], 10);
    std::set<int> picked;
    for (int i = 0; i < 500; ++i) {
        picked.insert(CTrafficManager::PickModelFromGroup(kNormal));
    }
    EXPECT_EQ(picked, (std::set<int>{100, 102}));
    EXPECT_EQ(CTrafficManager::pickCounters[0], 500);
}

TEST_F(CarModelGroupsTest, RemovingAModelKeepsTheOthersWeightsAndClearsTheFreedEntry) {
    CTrafficManager::AddModelToGroup(100, kNormal, 3);
    CTrafficManager::AddModelToGroup(101, kNormal, 4);
    CTrafficManager::AddModelToGroup(102, kNormal, 6);
    // The totals were 3, 7 and 13. Taking out the first model's 3 leaves 4 and 10, so the others
    // keep their shares of 4 and 6.
    CTrafficManager::RemoveModelFromGroup(100, kNormal);
    ASSERT_EQ(Group().count, 2);
    EXPECT_EQ(Group().models[0], 101);
    EXPECT_EQ(Group().weights[0], 4);
    EXPECT_EQ(Group().models[1], 102);
    EXPECT_EQ(Group().weights[1], 10);
    EXPECT_EQ(Group().models[2], -1);
    EXPECT_EQ(Group().weights[2], 0);

    // A model that the group does not hold changes nothing.
    CTrafficManager::RemoveModelFromGroup(555, kNormal);
    EXPECT_EQ(Group().count, 2);
}

TEST_F(CarModelGroupsTest, FullClassesAndTheIgnoreClassTakeNothing) {
    for (int i = 0; i < 30; ++i) {
        CTrafficManager::AddModelToGroup(200 + i, kNormal, 1);
        CTrafficManager::AddModelToClassList(200 + i, kNormal);
    }
    EXPECT_EQ(Group().count, CTrafficManager::kMaxModelsPerClass);
    EXPECT_EQ(CTrafficManager::classLists[0].count, CTrafficManager::kMaxModelsPerClass);
    CTrafficManager::AddModelToGroup(300, eVehicleClass::Ignore, 1);
    CTrafficManager::AddModelToClassList(300, eVehicleClass::Ignore);
    // There is nothing to pick from for Ignore, and the same -1 comes from a class that is merely
    // empty, such as Taxi.
    EXPECT_EQ(CTrafficManager::PickModelFromGroup(eVehicleClass::Ignore), -1);
    EXPECT_EQ(CTrafficManager::PickModelFromClassList(eVehicleClass::Ignore), -1);
    EXPECT_EQ(CTrafficManager::PickModelFromGroup(eVehicleClass::Taxi), -1);
}

TEST_F(CarModelGroupsTest, TheZoneThresholdsChooseTheLandClass) {
    CPopulationInfo population;
    // The thresholds are cumulative: the first three leave their classes no share, and the fourth
    // takes the whole range.
    population.carThresholds = {0, 0, 0, 1000, 1000, 1000, 1000, 1000, 1000};
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(CTrafficManager::PickCarClassWeighted(population), eVehicleClass::Executive);
    }
    population.carThresholds = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(CTrafficManager::PickCarClassWeighted(population), eVehicleClass::Motorbike);
}

TEST_F(CarModelGroupsTest, AModelWithoutModelInformationIsTriedTenTimesAndRefused) {
    CTrafficManager::AddModelToGroup(100, kNormal, 1); // The model table has no entry for it.
    CPopulationInfo population;
    population.carThresholds.fill(1000);
    // With no police or gang share, the choice falls to the first class, whose one model is
    // refused ten times.
    population.copCarThreshold = 0;
    population.gangCarThresholds.fill(0);
    eSpawnClass spawnClass = eSpawnClass::Taxi;
    EXPECT_EQ(CTrafficManager::PickSpawnModel(population, spawnClass), -1);
    EXPECT_EQ(CTrafficManager::pickCounters[0], 10);
}

TEST_F(CarModelGroupsTest, ReinitKeepsTheGroupsAndInitEmptiesThem) {
    CTrafficManager::AddModelToGroup(100, kNormal, 1);
    CTrafficManager::PickModelFromGroup(kNormal);
    // Reinit clears the counters but leaves the group; Init clears both.
    CTrafficManager::Reinit();
    EXPECT_EQ(Group().count, 1);
    EXPECT_EQ(CTrafficManager::pickCounters[0], 0);
    CTrafficManager::Init();
    EXPECT_EQ(Group().count, 0);
    EXPECT_EQ(Group().models[0], -1);
}

} // namespace
