#include "base/FrameTimer.h"
#include "base/ScopedValue.h"
#include "host/GameState.h"
#include "host/GraphicsSettings.h"
#include "host/LevelState.h"
#include "peds/player/PlayerPed.h"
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

/// The limit counts from where the player will be after one tick of real time, not one step of game time: in slow
/// motion the two differ.
TEST_F(CountLimits, TheNearestToWhereThePlayerIsHeadingStaysWithinTheLimit) {
    Step(30);
    const ScopedValue camera(gSceneCamera, lens);
    const ScopedValue limit(gGraphicsSettings.quality.maxVisibleVehicles, 1);
    const ScopedValue tick(gTickSeconds, 0.01f);
    const ScopedValue slowMotion(CFrameTimer::timeStep, 0.25f); // 0.005 s of game time.
    COccluderSet::Init();
    // Both behind the camera. Heading south at 1 unit a tick the player is expected at (0, -100).
    CVehicle* ahead = AddCar({0.0f, -110.0f, 1.0f});
    CVehicle* farther = AddCar({0.0f, -190.0f, 1.0f});
    player->moveSpeed = {0.0f, -1.0f, 0.0f};
    CRenderer::ClearVisibleLists();
    CRenderer::vehicleAndPedList.Add(farther);
    CRenderer::vehicleAndPedList.Add(ahead);

    CRenderer::ConstructRenderList();
    EXPECT_FALSE(ahead->flags.Test(EntityFlag::Fading));
    EXPECT_TRUE(farther->flags.Test(EntityFlag::Fading));

    // A tick of no length is raised in place before it divides.
    gTickSeconds = 0.0f;
    CRenderer::ConstructRenderList();
    EXPECT_EQ(gTickSeconds, 0.0001f);
    player->moveSpeed = {};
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
