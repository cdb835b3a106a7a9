// The respray: repairs and repaints the player's car behind a closed door and makes the police forget him.

#include "gameplay/garages/GarageSystem.h"

#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "base/Random.h"
#include "control/camera/Camera.h"
#include "effects/particles/ParticlePool.h"
#include "frontend/Stats.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/WheeledVehicle.h"
#include "vehicles/automobile/Automobile.h"
#include "vehicles/bike/Bike.h"
#include "world/WorldGrid.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Needed in full to get in, unless resprays are free; whether it is charged is decided once the
// work is done.
constexpr int32_t kResprayPrice = 100;
constexpr uint32_t kWorkMs = 2000;
// Squared, so 8 units from the garage rectangle.
constexpr float kApproachSquared = 64.0f;
constexpr float kTrafficKeptAway = 50.0f;
// A car at this health or above counts as undamaged for the bill.
constexpr float kRepairWorthHealth = 970.0f;
constexpr int kExtraColourTries = 10;
constexpr int kPaintParticles = 200;
constexpr uint8_t kPaintAlpha = 150;
constexpr std::array<int16_t, 10> kRefusedModels = {138, 147, 148, 157, 158, 161, 162, 163, 164, 165};

void Say(const char* key) {
    CGarageSystem::ShowMessage(key, -1, CGarageSystem::kMessageMs, -1);
}

void Sound(eSoundEvent event) {
    CSoundFrontEnd::PlayFrontEndSound(event, 1.0f);
}

bool IsRefused(int model) {
    return std::find(kRefusedModels.begin(), kRefusedModels.end(), model) != kRefusedModels.end();
}

void SayDoneForFree() {
    Say((Random_Next() & 1) != 0 ? "GA_15" : "GA_16");
}

// Money stops at zero, so a player left with 60 ends with 0 and not -40. While resprays are free,
// neither his money nor the spending figure changes.
void ChargeForRespray() {
    if (CGarageSystem::freeResprays) {
        Say("GA_17");
        return;
    }
    CPlayerInfo& player = GetCurrentPlayerInfo();
    player.money = std::max(player.money - kResprayPrice, 0);
    gStats.carRepairSpending += kResprayPrice;
    Say("GA_2");
}

/// Clears the wanted level; a crime in the next moments brings it back. True when there was a level.
bool ForgetWantedLevel() {
    CPlayerPed* player = GetCurrentPlayerPed();
    if (player == nullptr) {
        return false;
    }
    CWantedState& wanted = player->wanted;
    // Read before the level is cleared, because the caller bills by it.
    const bool wasWanted = wanted.level != 0;
    if (wasWanted) {
        gStats.wantedStarsEvaded += wanted.level;
    }
    // The old chaos and level are saved as the floor and the pending level before both are zeroed.
    // Swapping the steps would save zeros, and a new crime would have nothing to bring back.
    wanted.chaosFloor = wanted.chaos;
    wanted.pendingLevel = wanted.level;
    wanted.floorTime = CFrameTimer::gameTime;
    wanted.chaos = 0;
    wanted.level = 0;
    wanted.ReleaseCops();
    return wasWanted;
}

// Lays the mist along the side of the garage that faces the camera, where it can be seen. The
// nearest corner and the nearest side midpoint belong to the same side, so the distance between
// them is half its length.
void EmitPaintCloud(const CGarage& garage, uint8_t colour) {
    const CRect2D& r = garage.rectangle;
    const CVector2D centre = r.Centre();
    const std::array<CVector2D, 4> corners = {CVector2D(r.left, r.top), CVector2D(r.right, r.top),
                                              CVector2D(r.right, r.bottom), CVector2D(r.left, r.bottom)};
    const std::array<CVector2D, 4> midpoints = {CVector2D(centre.x, r.top), CVector2D(r.right, centre.y),
                                                CVector2D(centre.x, r.bottom), CVector2D(r.left, centre.y)};
    const CVector2D camera = gCamera.GetPosition().XY();
    auto nearest = [&](const std::array<CVector2D, 4>& points) {
        return *std::min_element(points.begin(), points.end(), [&](const CVector2D& a, const CVector2D& b) {
            return (a - camera).LengthSquared() < (b - camera).LengthSquared();
        });
    };
    const CVector2D corner = nearest(corners);
    const CVector2D midpoint = nearest(midpoints);
    // `n` points out of the garage through the chosen side and `s` runs along it. The fallback
    // covers a rectangle with no depth, where the difference is zero.
    const CVector n = CVector(midpoint.x - centre.x, midpoint.y - centre.y, 0.0f).NormalisedOr({1.0f, 0.0f, 0.0f});
    const CVector s = CrossProduct(n, CVector(0.0f, 0.0f, 1.0f));
    const float length = (corner - midpoint).Length();
    const RgbaColour paint = CVehicleModelInfo::GetColourBlock().colours[colour];
    const RgbaColour cloud{paint.red, paint.green, paint.blue, kPaintAlpha};
    const CVector base(midpoint.x, midpoint.y, 0.0f);
    for (int i = 0; i < kPaintParticles; ++i) {
        const float r1 = Random_Float();
        const float r2 = Random_Float();
        const float r3 = Random_Float();
        // With random values from 0 to 1, the spread along the side is -length to +length, and r1
        // = 0.5 is its middle. Along `n`, r2 = 0 gives -0.5 + 0.4 = -0.1 and r2 = 1 gives -6.5, so
        // each puff starts inside the garage and drifts outwards.
        CVector point = base - n * 0.5f + s * (length * (2.0f * r1 - 1.0f)) + n * (0.4f - 6.4f * r2);
        point.z = garage.baseCorner.z - 0.4f + 0.4f * r3;
        CParticlePool::AddParticleFull(eParticleType::PaintMist, point, n * 0.04f, cloud);
    }
}

/// True when the car came out in other colours.
bool Repaint(const CGarage& garage, CWheeledVehicle& vehicle, bool keepsPaint) {
    if (keepsPaint) {
        return false;
    }
    CVehicleModelInfo& info = vehicle.GetVehicleInfo();
    uint8_t first = 0;
    uint8_t second = 0;
    info.ChooseVehicleColour(first, second);
    int extra = 0;
    // The random choice may hit the present pair, so it is drawn again. A change in either colour
    // is enough to stop, and the limit keeps a model with a single pair from looping for ever.
    while (first == vehicle.primaryColour && second == vehicle.secondaryColour && extra < kExtraColourTries) {
        info.ChooseVehicleColour(first, second);
        ++extra;
    }
    const bool repainted = extra < kExtraColourTries;
    vehicle.primaryColour = first;
    vehicle.secondaryColour = second;
    if (repainted) {
        EmitPaintCloud(garage, first);
    }
    return repainted;
}

void Repair(CGarage& garage, CWheeledVehicle& vehicle, bool wasWanted) {
    // Kept before the health is reset, since the bill depends on the state the car arrived in.
    const float oldHealth = vehicle.health;
    vehicle.health = CVehicle::kFullHealth;
    vehicle.engineFireTimer = 0.0f;
    vehicle.Fix();
    vehicle.doorLock = eDoorLock::Unlocked;
    ++gStats.resprays;
    // The car lies on its roof. Turning both axes rolls it half a turn about its forward axis;
    // turning `up` alone would leave a mirrored matrix.
    if (vehicle.GetUp().z < 0.0f) {
        vehicle.matrix.right = -vehicle.matrix.right;
        vehicle.matrix.up = -vehicle.matrix.up;
    }
    const CAutomobile* car = vehicle.AsCar();
    const CBike* bike = vehicle.AsBike();
    const bool keepsPaint = (car != nullptr && car->autoFlags.Test(AutoFlag::KeepsPaint)) ||
                            (bike != nullptr && bike->bikeFlags.Test(BikeFlag::KeepsPaint));
    const bool repainted = Repaint(garage, vehicle, keepsPaint);
    garage.CentreCarInside(vehicle);
    // A wanted level or real damage costs money: 965 health is charged, while 980 with no level is
    // free. A sound car that also keeps its paint gets neither a charge nor a message.
    if (wasWanted || oldHealth < kRepairWorthHealth) {
        ChargeForRespray();
    } else if (repainted) {
        SayDoneForFree();
    }
}

// Runs once per visit, because it leaves Closed straight away.
void DoRespray(CGarage& garage) {
    garage.state = eGarageState::Opening;
    Sound(eSoundEvent::GarageResprayed);
    const bool wasWanted = ForgetWantedLevel();
    CGarageSystem::ReleasePlayerControls(garage);
    CVehicle* vehicle = GetCurrentPlayerVehicle();
    CWheeledVehicle* wheeled = vehicle != nullptr ? vehicle->AsWheeled() : nullptr;
    // The player may have no wheeled vehicle by now. The wanted level is gone all the same, so it
    // is still charged for, and only the repair is skipped.
    if (wheeled == nullptr) {
        if (wasWanted) {
            ChargeForRespray();
        } else {
            SayDoneForFree();
        }
    } else {
        Repair(garage, *wheeled, wasWanted);
    }
    garage.serviceDone = true;
}

// The player must be in a vehicle, as the pointer is used unchecked; RunResprayState tests
// IsPlayerCarParked first.
void StartRespray(CGarage& garage) {
    const CVehicle& vehicle = *GetCurrentPlayerVehicle();
    if (IsRefused(vehicle.modelIndex)) {
        Say("GA_1");
        // Not Open, which would find the car still parked and repeat the refusal on the next
        // frame.
        garage.state = eGarageState::OpenAfterService;
        // Exactly 100 is enough, since the test is for more than 99.
        Sound(eSoundEvent::GarageRefusedVehicle);
    } else if (GetCurrentPlayerInfo().money > kResprayPrice - 1 || CGarageSystem::freeResprays) {
        garage.state = eGarageState::Closing;
        CGarageSystem::HoldPlayerControls(garage, false);
    } else {
        Say("GA_3");
        garage.state = eGarageState::OpenAfterService;
        Sound(eSoundEvent::GarageNoMoney);
    }
}

void CloseOverCar(CGarage& garage) {
    CVehicle* vehicle = GetCurrentPlayerVehicle();
    if (vehicle != nullptr) {
        garage.PushOtherCarsOut(vehicle);
    }
    if (garage.StepClose(garage.ClosingSpeed())) {
        garage.state = eGarageState::Closed;
        // The work time counts from the moment the door is shut, not from when it began to close.
        garage.timer = CFrameTimer::gameTime + kWorkMs;
        CGarageSystem::PlayDoorSound(false);
        gStats.BankPendingKills();
    }
    garage.PlaceDoors();
    if (CWheeledVehicle* wheeled = vehicle != nullptr ? vehicle->AsWheeled() : nullptr) {
        // Reset on each closing frame, so an engine fire can't run its course before Repair puts
        // the car right.
        wheeled->engineFireTimer = 0.0f;
    }
    if (vehicle != nullptr) {
        // Holds the car still from here through the work and the opening; AfterRespray lifts it.
        vehicle->forceStop = true;
    }
}

void AfterRespray(CGarage& garage) {
    CVehicle* vehicle = GetCurrentPlayerVehicle();
    if (vehicle != nullptr) {
        vehicle->forceStop = false;
    }
    const CEntity* leaving = vehicle != nullptr ? static_cast<const CEntity*>(vehicle) : GetCurrentPlayerPed();
    // Only when the car, or the player on foot, is fully outside does the shop take customers
    // again. A car that stays parked isn't sprayed twice.
    if (leaving != nullptr && garage.IsEntityOutside(*leaving, 0.0f)) {
        garage.state = eGarageState::Open;
    }
}

void RunResprayState(CGarage& garage) {
    switch (garage.state) {
    case eGarageState::Open:
        garage.doorPosition = garage.doorTravel;
        if (garage.IsPlayerCarParked()) {
            StartRespray(garage);
        }
        break;
    case eGarageState::Closing:
        CloseOverCar(garage);
        break;
    case eGarageState::Closed:
        garage.doorPosition = 0.0f;
        if (CFrameTimer::gameTime > garage.timer) {
            DoRespray(garage);
        }
        break;
    case eGarageState::Opening:
        // The end state is passed in because plain Open would start another respray on the car
        // still standing inside.
        garage.StepOpen(garage.OpeningSpeed(), eGarageState::OpenAfterService);
        break;
    case eGarageState::OpenAfterService:
        AfterRespray(garage);
        break;
    default:
        break;
    }
}

} // namespace

void CGarage::UpdateRespray() {
    // Taken before the step, which may change `state`. On the frame the door finishes closing,
    // `started` is still Closing and the traffic stays held back.
    const eGarageState started = state;
    RunResprayState(*this);
    // The traffic is held back while the shop works and while the player drives up, after the step of the state
    // that the frame began in.
    const CVehicle* vehicle = GetCurrentPlayerVehicle();
    const bool near = vehicle != nullptr && SquaredDistanceToRectangle(vehicle->GetPosition()) < kApproachSquared;
    if (started == eGarageState::Closed || started == eGarageState::Closing ||
        (started == eGarageState::Open && near)) {
        // The kept area reaches 50 units beyond the garage on each side.
        const CRect2D area = rectangle.Grown(kTrafficKeptAway);
        CWorldGrid::KeepTrafficOutOfArea(area.left, area.top, area.right, area.bottom);
    }
}
