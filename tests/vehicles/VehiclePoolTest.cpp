/*
 * Drains the vehicle pool through the class's own operator new, then checks that a new-expression
 * yields null instead of constructing.
 */
#include "streaming/modelinfo/FixedModels.h"
#include "support/TestWorld.h"
#include "vehicles/automobile/Automobile.h"
#include "world/Pools.h"

#include <gtest/gtest.h>

#include <vector>

TEST(VehiclePool, AFullPoolRefusesANewVehicle) {
    test::TestWorld world;
    std::vector<void*> slots;
    while (void* slot = CVehicle::operator new(sizeof(CAutomobile))) {
        slots.push_back(slot);
    }
    ASSERT_EQ(slots.size(), 69u);

    // The constructor must not run on the null slot.
    EXPECT_EQ(new CAutomobile(FixedModel::PoliceCar, eVehicleCreationType::Random), nullptr);

    // No vehicle was constructed in these slots, so they go back without a destructor call.
    for (void* slot : slots) {
        CVehicle::operator delete(slot);
    }
    EXPECT_EQ(CPools::VehiclePool->CountUsed(), 0);
}
