#include "control/camera/Camera.h"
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

// The ferries and the airliners are drawn after the visible lists when those missed them, which from the town's
// streets is every frame. Out of view they made nothing but draws: two ferries and three planes cost 29 of them in
// the picture and 29 more in the shadow map, where they never are.
TEST(LateTransportDraw, FerriesAndPlanesOutOfViewAreNotDrawnAndAFerryInViewIs) {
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
    EXPECT_EQ(LateDrawEntries(), 0);

    // A ramp swung out onto the quay reaches beyond the hull's bound, so such a ferry is drawn wherever it lies.
    CFerry& moored = *ferries[0]->AsFerry();
    moored.OpenRamps();
    EXPECT_GT(LateDrawEntries(), 0) << "a ferry with its ramps going down";
    moored.CloseRamps();
    moored.FinishRampMove();
    game.Step();
    ASSERT_TRUE(moored.AreRampsClosed());
    EXPECT_EQ(LateDrawEntries(), 0) << "the ramps are up again";

    // Looking down at the first ferry from beside it.
    const CVector ferry = ferries[0]->GetPosition();
    gCamera.SetFixedSource(ferry + CVector(60.0f, 60.0f, 40.0f), {});
    gCamera.SetTargetPoint(ferry, eCamTransition::Cut, eCamRequester::Script);
    game.Step(5);
    ASSERT_TRUE(ferries[0]->IsOnScreen());
    EXPECT_GT(LateDrawEntries(), 0);
}

} // namespace
