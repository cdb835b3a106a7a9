// The bomb shops and the respray: the door closes over the player's car, the work is done, the door opens again.

#include "gameplay/garages/GarageSystem.h"

#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "base/Random.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "effects/particles/ParticlePool.h"
#include "frontend/Stats.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/text/Text.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/WheeledVehicle.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Runs a bomb shop as a state machine that CGarage::UpdateBombShop advances by one step a call. A
// parked car is either refused or shut in, and while the door is down the player is charged, the
// bomb is fitted and the controls are given back. The garage's own state and timer carry the visit
// from one call to the next. Served or refused, the visit ends in OpenAfterService, and the shop
// takes a new customer once the player is outside.
constexpr int32_t kBombPrice = 500;
constexpr uint32_t kWorkMs = 2000;
constexpr int kDetonatorResource = 291;
constexpr int kExplosivesPerBomb = 10;
constexpr ResourceFlags kDetonatorRequest{ResourceFlag::KeptByGame};

CPlayerInfo& Player() {
    return GetCurrentPlayerInfo();
}

// Money stops at zero instead of going negative: 300 less a price of 500 leaves 0. The balance is
// tested before the door closes, so it may differ by the time the charge is made.
void Charge(int32_t price) {
    Player().money = std::max(Player().money - price, 0);
}

void Say(const char* key) {
    CGarageSystem::ShowMessage(key, -1, CGarageSystem::kMessageMs, -1);
}

void Sound(eSoundEvent event) {
    CSoundFrontEnd::PlayFrontEndSound(event, 1.0f);
}

void HelpBox(const char* key) {
    CHudRenderer::SetHelpMessage(CText::LookupGlobal(key), false, false);
}

/// Closes the door over the player's car; true once it is shut, with the wait begun.
bool CloseOverPlayerCar(CGarage& garage) {
    CVehicle* vehicle = GetCurrentPlayerVehicle();
    if (vehicle != nullptr) {
        garage.PushOtherCarsOut(vehicle);
    }
    const bool shut = garage.StepClose(garage.ClosingSpeed());
    if (shut) {
        garage.state = eGarageState::Closed;
        garage.timer = CFrameTimer::gameTime + kWorkMs;
        CGarageSystem::PlayDoorSound(false);
    }
    // The stop is renewed on each closing step and stays on through the work; WaitForPlayerToLeave
    // lifts it.
    if (vehicle != nullptr) {
        vehicle->forceStop = true;
    }
    garage.PlaceDoors();
    return shut;
}

void WaitForPlayerToLeave(CGarage& garage) {
    CVehicle* vehicle = GetCurrentPlayerVehicle();
    if (vehicle != nullptr) {
        vehicle->forceStop = false;
    }
    // The car counts if the player sits in one, otherwise the ped on foot. With neither present
    // the state is kept and the test runs again on the next update.
    const CEntity* leaving = vehicle != nullptr ? static_cast<CEntity*>(vehicle) : GetCurrentPlayerPed();
    if (leaving != nullptr && garage.IsEntityOutside(*leaving, 0.0f)) {
        garage.state = eGarageState::Open;
    }
}

// Gives the bomb numbered one below the shop type, wrapped into 0 to 7. Adding 7 instead of
// subtracting 1 keeps the sum from going negative: type 3 gives 10 & 7 = 2, type 0 gives 7. The
// numbering of the two enums must stay in step.
eBombType BombOfShop(eGarageType type) {
    return static_cast<eBombType>((static_cast<int>(type) + 7) & 7);
}

void FitBomb(CGarage& garage, CWheeledVehicle& vehicle) {
    CPlayerPed& player = *GetCurrentPlayerPed();
    vehicle.bombType = BombOfShop(garage.type);
    vehicle.bombOwner = &player;
    for (CVehicle* other : *CPools::VehiclePool) {
        if (other->IsCar() && other->IsWrecked()) {
            other->lastDamager = nullptr;
            other->AsWheeled()->bombOwner = nullptr;
        }
    }
    if (garage.type == eGarageType::RemoteBombShop) {
        const int slot = player.AddWeapon(WeaponType::Detonator, 1);
        if (slot >= 0) {
            player.weapons.slots[static_cast<size_t>(slot)].state = WeaponState::Ready;
            player.selectedSlot = static_cast<int8_t>(slot);
        }
        // Only an occupied store is overwritten; an empty one stays None.
        if (player.weapons.stored != WeaponType::None) {
            player.weapons.stored = WeaponType::Detonator;
        }
    }
    gStats.explosivesUsed += kExplosivesPerBomb;
}

void ShowBombHelp(eGarageType type) {
    const PadControlMode mode = CPad::PadByIndex(0).ControlMode;
    const bool alternate = mode == PadControlMode::Alternate || mode == PadControlMode::AlternateHornUp;
    // A mode that is neither alternate nor standard gets no text for the ignition and timer bombs,
    // while the remote bomb's text ignores the mode.
    const bool standard = mode == PadControlMode::Standard || static_cast<int>(mode) == 1;
    if (type == eGarageType::RemoteBombShop) {
        HelpBox("GA_8");
    } else if (type == eGarageType::IgnitionBombShop && (alternate || standard)) {
        HelpBox(alternate ? "GA_7B" : "GA_7");
    } else if (type == eGarageType::TimerBombShop && (alternate || standard)) {
        HelpBox(alternate ? "GA_6B" : "GA_6");
    }
}

void DoBombWork(CGarage& garage) {
    // Returning with the state still Closed brings the next update back here, before any sound,
    // charge or message, so a slow load only lengthens the wait.
    if (garage.type == eGarageType::RemoteBombShop && !CResourceStreamer::IsLoaded(kDetonatorResource)) {
        CResourceStreamer::RequestResource(kDetonatorResource, kDetonatorRequest);
        return;
    }
    Sound(garage.type == eGarageType::RemoteBombShop     ? eSoundEvent::GarageFittedRemoteBomb
          : garage.type == eGarageType::IgnitionBombShop ? eSoundEvent::GarageFittedIgnitionBomb
                                                         : eSoundEvent::GarageFittedTimerBomb);
    // Leaving Closed here is what limits the charge and the fitting to one per visit.
    garage.state = eGarageState::Opening;
    if (!CGarageSystem::freeBombs) {
        Charge(kBombPrice);
    }
    CVehicle* vehicle = GetCurrentPlayerVehicle();
    if (vehicle != nullptr && vehicle->AsWheeled() != nullptr) {
        FitBomb(garage, *vehicle->AsWheeled());
    }
    ShowBombHelp(garage.type);
    Say(CGarageSystem::freeBombs ? "GA_24" : "GA_23");
    CGarageSystem::ReleasePlayerControls(garage);
}

// Needs the player to be in a vehicle. Refusals go to OpenAfterService and not back to Open, or
// the message and sound would repeat on every update while the car stands there. Exactly 500 is
// enough to be served.
void RefuseOrStartBomb(CGarage& garage) {
    const CVehicle& vehicle = *GetCurrentPlayerVehicle();
    const CWheeledVehicle* wheeled = vehicle.AsWheeled();
    if (vehicle.GetHandlingClass() == eHandlingClass::Bike) {
        Say("GA_22");
        garage.state = eGarageState::OpenAfterService;
        Sound(eSoundEvent::GarageRefusedBomb);
    } else if (wheeled != nullptr && wheeled->bombType != eBombType::None) {
        Say("GA_5");
        garage.state = eGarageState::OpenAfterService;
        Sound(eSoundEvent::GarageRefusedBomb);
    } else if (CGarageSystem::freeBombs || Player().money >= kBombPrice) {
        garage.state = eGarageState::Closing;
        CGarageSystem::HoldPlayerControls(garage, false);
    } else {
        Say("GA_4");
        garage.state = eGarageState::OpenAfterService;
        Sound(eSoundEvent::GarageNoMoney);
    }
}

} // namespace

void CGarage::UpdateBombShop() {
    if (outOfService) {
        PlaceDoors();
        return;
    }
    switch (state) {
    case eGarageState::Open:
        PlaceDoors();
        if (IsPlayerCarParked()) {
            RefuseOrStartBomb(*this);
        }
        break;
    case eGarageState::Closing:
        CloseOverPlayerCar(*this);
        if (type == eGarageType::RemoteBombShop) {
            // Requested while the door is still moving, so loading overlaps the closing and the
            // two-second wait.
            CResourceStreamer::RequestResource(kDetonatorResource, kDetonatorRequest);
        }
        break;
    case eGarageState::Closed:
        if (CFrameTimer::gameTime > timer) {
            DoBombWork(*this);
        }
        break;
    case eGarageState::Opening:
        // Going straight to Open would have the car, still parked and now carrying a bomb, refused
        // with GA_5.
        StepOpen(OpeningSpeed(), eGarageState::OpenAfterService);
        break;
    case eGarageState::OpenAfterService:
        WaitForPlayerToLeave(*this);
        break;
    default:
        break;
    }
}
