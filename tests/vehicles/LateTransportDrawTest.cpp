#include "display/DrawList.h"
#include "support/GameFixture.h"
#include "vehicles/Ferry.h"
#include "vehicles/Plane.h"
#include "world/Pools.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int32_t ModelListEntries() {
    int32_t entries = 0;
    for (const auto& [pass, passEntries] : Display::gModelDrawList.GetPasses()) {
        entries += passEntries.addCount;
    }
    return entries;
}

/// What the late draws of the ferries and the planes add to the model list.
int32_t LateDrawEntries() {
    Display::gModelDrawList.Flush(false);
    CFerry::DrawUndrawnFerries();
    CPlane::DrawMissedPlanes();
    const int32_t entries = ModelListEntries();
    Display::gModelDrawList.Flush(false);
    return entries;
}

std::vector<CVehicle*> VehiclesOfType(eVehicleType type) {
    std::vector<CVehicle*> found;
    for (CVehicle* vehicle : *CPools::VehiclePool) {
        if (vehicle->vehicleType == type) {
            found.push_back(vehicle);
        }
    }
    return found;
}

/// What the ferry and the planes of one kind add to the model list when they alone were missed.
int32_t LateDrawEntriesOf(const std::vector<CVehicle*>& drawn) {
    for (CVehicle* vehicle : drawn) {
        vehicle->Draw();
    }
    return LateDrawEntries();
}

// The ferries and the airliners are drawn after the visible lists when those missed them, in view or not, and a
// vehicle that its draw slot reached this frame is not drawn twice.
TEST(LateTransportDraw, FerriesAndPlanesMissedByTheViewAreDrawnOutOfViewToo) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    game.Step(30);
    const std::vector<CVehicle*> ferries = VehiclesOfType(eVehicleType::Ferry);
    const std::vector<CVehicle*> planes = VehiclesOfType(eVehicleType::Plane);
    ASSERT_EQ(ferries.size(), 2u);
    ASSERT_EQ(planes.size(), 3u);
    for (const std::vector<CVehicle*>* kind : {&ferries, &planes}) {
        for (const CVehicle* vehicle : *kind) {
            ASSERT_FALSE(vehicle->IsOnScreen()) << "the player starts out of sight of the harbour and the sky";
        }
    }
    const int32_t all = LateDrawEntries();
    EXPECT_GT(all, 0);

    // Drawn already by their slots this frame, the planes leave the late draw to the ferries, and the other way
    // round; the flags are cleared by the late draw, so the next frame draws them all again.
    const int32_t ferriesOnly = LateDrawEntriesOf(planes);
    const int32_t planesOnly = LateDrawEntriesOf(ferries);
    EXPECT_GT(ferriesOnly, 0);
    EXPECT_GT(planesOnly, 0);
    EXPECT_EQ(ferriesOnly + planesOnly, all);
    EXPECT_EQ(LateDrawEntries(), all);
}

} // namespace
