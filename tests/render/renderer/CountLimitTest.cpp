#include "base/ScopedValue.h"
#include "host/GraphicsSettings.h"
#include "host/LevelState.h"
#include "render/renderer/OccluderSet.h"
#include "render/renderer/Renderer.h"
#include "support/CameraFixture.h"
#include "vehicles/Vehicle.h"

#include <vector>

namespace {

using CountLimits = test::CameraFixture;

/// The device draws 20 vehicles; those beyond, counted from the player, fade. A mission's vehicles always show.
TEST_F(CountLimits, TheTwentyFirstNearestVehicleIsOverTheLimitButNoMissionVehicle) {
    Step(30);
    const ScopedValue camera(gSceneCamera, lens);
    const ScopedValue limit(gGraphicsSettings.quality.maxVisibleVehicles, 20);
    COccluderSet::Init();
    std::vector<CVehicle*> cars;
    for (int i = 0; i < 22; ++i) {
        // Behind the camera, so that the scan itself adds none of them again.
        cars.push_back(AddCar({0.0f, -100.0f - 10.0f * static_cast<float>(i), 1.0f}));
    }
    CVehicle* mission = AddCar({0.0f, -400.0f, 1.0f});
    mission->creationType = eVehicleCreationType::Mission;
    CRenderer::ClearVisibleLists();
    for (auto it = cars.rbegin(); it != cars.rend(); ++it) {
        CRenderer::vehicleAndPedList.Add(*it);
    }
    CRenderer::vehicleAndPedList.Add(mission);

    CRenderer::ConstructRenderList();
    for (int i = 0; i < 22; ++i) {
        EXPECT_EQ(cars[i]->flags.Test(EntityFlag::Fading), i >= 20) << i;
    }
    EXPECT_FALSE(mission->flags.Test(EntityFlag::Fading));
    CRenderer::ClearVisibleLists();
}

TEST(VisibleLists, AFullListTakesNoMore) {
    CRenderer::EntityList<2> list;
    CEntity* entities[3] = {reinterpret_cast<CEntity*>(0x10), reinterpret_cast<CEntity*>(0x20),
                            reinterpret_cast<CEntity*>(0x30)};
    for (CEntity* entity : entities) {
        list.Add(entity);
    }
    ASSERT_EQ(list.Items().size(), 2u);
    EXPECT_EQ(list.Items()[1], entities[1]);
}

} // namespace
