/*
 * Sets up the global camera, the global player record and a level world, then runs frames in which
 * little but the camera moves. Tests change the pad, the player or a vehicle and call Step, which
 * advances the clock, carries the player's vehicle along, ticks the camera and checks its matrix.
 * Press and Drive are built from such steps.
 */
#include "support/CameraFixture.h"

#include "base/FrameTimer.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/text/DrawSettings.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/scene/SceneCamera.h"
#include "streaming/modelinfo/FixedModels.h"
#include "support/CarFixture.h"
#include "vehicles/automobile/Automobile.h"

namespace test {

CameraFixture::CameraFixture() {
    world.AddGround(250.0f);
    vehicleModel = world.AddModel(sample::CollisionShape().AddBox(kCarMin, kCarMax));
    CWeaponData::Load(&weaponTables);
    CarFixture::UseHandling(handlingTable);
    CarFixture::DefineCar(FixedModel::FirstCar);
    player = new CPlayerPed;
    player->SetPosition(kStart);
    GetCurrentPlayerInfo().ped = player;
    pad = CPad();
    CFrameTimer::unclampedStep = 1.0f;

    lens = SceneCamera::CreateWithFrame();
    lens->SetFarClip(500.0f);
    gCamera.ResetAll();
    gCamera.BindRenderCamera(lens);
}

// These globals outlive the fixture, so their pointers into it are cleared. The camera is replaced
// before the lens it was bound to is destroyed.
CameraFixture::~CameraFixture() {
    GetCurrentPlayerInfo().ped = nullptr;
    CWorldGrid::DestroyAllMovers();
    gHandlingTable = nullptr;
    gCamera = CCamera();
    SceneCamera::Destroy(lens);
    pad = CPad();
    CHudRenderer::hudShown = true;
    CDrawSettings::SetFieldOfView(45.0f);
}

// The vehicle moves before the camera ticks, so the camera follows this frame's position. A failed
// assertion leaves Step at once, but not its caller.
void CameraFixture::Step(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        CFrameTimer::gameTime += CFrameTimer::TimeStepMs();
        ++CFrameTimer::frameCounter;
        if (CVehicle* vehicle = GetCurrentPlayerVehicle()) {
            vehicle->SetPosition(vehicle->GetPosition() + vehicle->moveSpeed * CFrameTimer::timeStep);
            player->SetPosition(vehicle->GetPosition());
        }
        gCamera.Tick();
        // Copied after the tick, so a button set between steps differs from the old state for
        // exactly one tick.
        pad.OldState = pad.NewState;

        ASSERT_TRUE(gCamera.m_matrix.position.IsFinite());
        ASSERT_NEAR(gCamera.m_matrix.right.Length(), 1.0f, 0.05f);
        ASSERT_TRUE(CDrawSettings::fieldOfView > 0.0f && CDrawSettings::fieldOfView < 180.0f);
    }
}

void CameraFixture::Press(CPad::Word button) {
    pad.NewState.*button = CPadState::kButtonDown;
    Step();
    pad.NewState.*button = 0;
    Step();
}

CVehicle* CameraFixture::AddCar(const CVector& position) {
    return AddVehicle(new CAutomobile(FixedModel::FirstCar, eVehicleCreationType::Random), position);
}

void CameraFixture::Board(CVehicle* vehicle) {
    player->vehicle = vehicle;
    player->inVehicle = true;
    player->state = ePedState::InVehicle;
    vehicle->driver = player;
}

// The first step runs the camera with the player still on foot.
CVehicle* CameraFixture::Drive() {
    Step();
    CVehicle* car = AddCar();
    Board(car);
    Step(100);
    return car;
}

} // namespace test
