// The table of garages, its frame update, and the queries that the rest of the game asks of it.

#include "gameplay/garages/GarageSystem.h"

#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/Vehicle.h"

#include <algorithm>
#include <cmath>

namespace {

// Drives the garage table once per frame and answers where a point or the player is. UpdateAll
// clears the player's garage, then for each used record notes whether the player is inside,
// adjusts the swing doors' collision and runs the update that fits the type; on one frame in 16 it
// also clears wrecks at a single garage. The remaining methods start and stop the system, hold and
// release the player's controls, and give the state machines their door speeds and steps. The
// player's garage is kept both in playerInGarage and in the camera, and the two are set together.
constexpr float kPlayerTolerance = 0.25f;
constexpr float kLooseGrowth = 0.5f;
constexpr float kTidyFarDistance = 40.0f;
constexpr uint32_t kTidyFrameMask = 15;
constexpr uint32_t kTidyFrame = 12;
/// A vehicle of this model holds the player in a garage as soon as it stands in its rectangle.
constexpr int kSmallVanModel = FixedModel::IceCreamVan;

void TrackPlayer(CGarage& garage) {
    CPlayerPed* player = GetCurrentPlayerPed();
    // The state test leans on the enum order: CrusherResting and whatever follows it are left out.
    if (garage.type == eGarageType::CrusherOriented || garage.state >= eGarageState::CrusherResting ||
        player == nullptr || garage.ignorePlayer) {
        return;
    }
    // There is no early exit from the loop in UpdateAll, so when two garages both hold the player,
    // the later one in the table is the one the camera gets.
    if (garage.IsEntityInside(*player, kPlayerTolerance)) {
        CGarageSystem::playerInGarage = true;
        gCamera.m_garage = &garage;
    }
    const CVehicle* vehicle = GetCurrentPlayerVehicle();
    if (vehicle != nullptr && vehicle->modelIndex == kSmallVanModel) {
        const CRect2D area = garage.rectangle.Grown(kLooseGrowth);
        const CVector& position = vehicle->GetPosition();
        // Compares x and y of the vehicle's position and no height.
        if (position.x > area.left && position.x < area.right && position.y > area.top && position.y < area.bottom) {
            CGarageSystem::playerInGarage = true;
            gCamera.m_garage = &garage;
        }
    }
}

void RunStateMachine(CGarage& garage) {
    switch (garage.type) {
    case eGarageType::TimerBombShop:
    case eGarageType::IgnitionBombShop:
    case eGarageType::RemoteBombShop:
        garage.UpdateBombShop();
        break;
    case eGarageType::Respray:
        garage.UpdateRespray();
        break;
    case eGarageType::CollectListed1:
    case eGarageType::CollectListed2:
    case eGarageType::CollectOwnMask1:
    case eGarageType::CollectOwnMask2:
    case eGarageType::CollectOwnMask3:
        garage.UpdateCollecting();
        break;
    case eGarageType::CrusherRectangle:
    case eGarageType::CrusherOriented:
        garage.UpdateCrusher();
        break;
    case eGarageType::None:
    case eGarageType::Inert:
        break;
    default:
        // Hideouts must be tested first, because the range up to Hideout12 contains them as well
        // and would send them to the mission update. A type above that range gets no update.
        if (garage.IsHideout()) {
            garage.UpdateHideout();
        } else if (garage.type <= eGarageType::Hideout12) {
            garage.UpdateMissionGarage();
        }
        break;
    }
}

void UpdateGarage(CGarage& garage) {
    TrackPlayer(garage);
    // Runs before the state machine, so the doors' collision follows the state that the previous
    // update left.
    garage.UpdateSwingDoorCollision();
    RunStateMachine(garage);
}

void TidyOneGarage() {
    // One garage per call, wrapping from 31 to 0. With a call every 16 frames, a full round of 32
    // records takes 512 frames, and an unused record still uses up its turn.
    CGarageSystem::tidyIndex = (CGarageSystem::tidyIndex + 1) % CGarageSystem::kMaxGarages;
    const CGarage& garage = CGarageSystem::garages[static_cast<size_t>(CGarageSystem::tidyIndex)];
    if (garage.type == eGarageType::None) {
        return;
    }
    const CVector& camera = gCamera.GetPosition();
    // Measured per axis from the rectangle's left and top edges, not from its centre: with left at
    // 100, a camera at x 145 is 45 away and counts as far.
    if (std::abs(camera.x - garage.rectangle.left) > kTidyFarDistance ||
        std::abs(camera.y - garage.rectangle.top) > kTidyFarDistance) {
        garage.ClearWrecksFar();
    } else {
        garage.ClearWrecksNear();
    }
}

bool IsUsedRecord(const CGarage& garage) {
    return garage.type != eGarageType::None;
}

} // namespace

void CGarageSystem::Init() {
    numGarages = 0;
    garages.fill({});
    messageKey = {};
    messageStart = messageEnd = 0;
    messageNumber1 = messageNumber2 = -1;
    freeBombs = freeResprays = false;
    scriptSpareByte = 1;
    clearedWords = {};
    collectionMasks = {};
    crushedCarHandle = -1;
    lastFullMessageTime = 0;
    playerInGarage = false;
    gCamera.m_garage = nullptr;
    for (auto& slot : storedCars) {
        for (CStoredCar& car : slot) {
            car.Clear();
        }
    }
    // A sound entity left from an earlier Init or LoadCars is kept, so that a new game does not
    // create a second one.
    if (garageSound == kNoSound) {
        garageSound = CSoundFrontEnd::CreateEntity(eAudioEntityType::Garages);
    }
    if (garageSound >= 0) {
        CSoundFrontEnd::SetEntityActive(garageSound, true);
    }
}

void CGarageSystem::Shutdown() {
    numGarages = 0;
    gCamera.m_garage = nullptr;
    if (garageSound >= 0) {
        CSoundFrontEnd::DestroyEntity(garageSound);
    }
    // Init and LoadCars create a sound entity only when they find kNoSound, so the handle must not
    // outlive the entity.
    garageSound = kNoSound;
}

void CGarageSystem::UpdateAll() {
    // Cleared before the loop because TrackPlayer only sets these two; without this they would
    // keep the garage after the player has left it.
    playerInGarage = false;
    gCamera.m_garage = nullptr;
    for (CGarage& garage : garages) {
        if (IsUsedRecord(garage)) {
            UpdateGarage(garage);
        }
    }
    // The low four bits of the counter equal 12 on frames 12, 28, 44 and so on.
    if ((CFrameTimer::frameCounter & kTidyFrameMask) == kTidyFrame) {
        TidyOneGarage();
    }
}

bool CGarageSystem::IsPlayerInGarage() {
    return playerInGarage;
}

bool CGarageSystem::IsPointInAnyGarageLoose(const CVector& point) {
    return std::any_of(garages.begin(), garages.end(), [&](const CGarage& garage) {
        return IsUsedRecord(garage) && garage.IsPointInside(point, kLooseGrowth);
    });
}

bool CGarageSystem::IsPointInAnyGarage(const CVector& point) {
    return std::any_of(garages.begin(), garages.end(),
                       [&](const CGarage& garage) { return IsUsedRecord(garage) && garage.IsPointInside(point); });
}

bool CGarageSystem::IsPointInHideout(const CVector& point) {
    // IsHideout already rules out unused records.
    return std::any_of(garages.begin(), garages.end(),
                       [&](const CGarage& garage) { return garage.IsHideout() && garage.IsPointInside(point); });
}

void CGarageSystem::ResetDoorsForRespawn() {
    for (CGarage& garage : garages) {
        // The groups are given as enum values, so renumbering the garage types would change which
        // doors open and which close.
        const auto kind = static_cast<int>(garage.type);
        const eGarageState state = garage.state;
        const bool closes = kind == 1 || (kind >= 6 && kind <= 12) || (kind >= 14 && kind <= 32);
        const bool opens = (kind >= 2 && kind <= 5) || kind == 13;
        // Only the state changes here; the doors move in later updates. A garage that already
        // rests in the wanted state is left alone, and so is one in a state not listed, such as
        // CrusherResting.
        if (closes &&
            (state == eGarageState::Open || state == eGarageState::Closing || state == eGarageState::Opening)) {
            garage.state = eGarageState::Closing;
        } else if (opens && (state == eGarageState::Closed || state == eGarageState::Closing ||
                             state == eGarageState::Opening)) {
            garage.state = eGarageState::Opening;
        }
    }
    messageStart = messageEnd = 0;
}

void CGarageSystem::PlayDoorSound(bool opened) {
    if (garageSound >= 0) {
        CSoundFrontEnd::AddEntityEvent(garageSound,
                                       opened ? eSoundEvent::GarageDoorOpened : eSoundEvent::GarageDoorClosed, 1.0f);
    }
}

void CGarageSystem::HoldPlayerControls(CGarage& garage, bool padOnly) {
    CPad::PadByIndex(0).DisableMask.Set(PadDisabler::Garage);
    if (!padOnly) {
        if (CPlayerPed* player = GetCurrentPlayerPed()) {
            player->wanted.overrides.Set(WantedOverride::IgnoredByPolice);
        }
    }
    // The garage remembers which kind of hold it has, so that ReleasePlayerControls clears the
    // police override only if this hold set it. A hold should be released before the same garage
    // takes one of the other kind.
    garage.controlsHeld = true;
    garage.padOnlyHold = padOnly;
}

void CGarageSystem::ReleasePlayerControls(CGarage& garage) {
    CPad::PadByIndex(0).DisableMask.Clear(PadDisabler::Garage);
    if (!garage.padOnlyHold) {
        if (CPlayerPed* player = GetCurrentPlayerPed()) {
            player->wanted.overrides.Clear(WantedOverride::IgnoredByPolice);
        }
    }
    garage.controlsHeld = false;
    garage.padOnlyHold = false;
}

int CGarageSystem::CollectModelBit(int modelIndex) {
    // Model 130 stands at index 3, so its bit is 3. The collection masks go into the save, so
    // reordering the list would change what existing saves mean.
    const auto found = std::find(kCollectCarModels.begin(), kCollectCarModels.end(), modelIndex);
    return found == kCollectCarModels.end() ? -1 : static_cast<int>(found - kCollectCarModels.begin());
}

bool CGarage::IsHideout() const {
    return (type >= eGarageType::Hideout1 && type <= eGarageType::Hideout3) ||
           (type >= eGarageType::Hideout4 && type <= eGarageType::Hideout12);
}

int CGarage::HideoutSlot() const {
    if (type >= eGarageType::Hideout1 && type <= eGarageType::Hideout3) {
        return static_cast<int>(type) - static_cast<int>(eGarageType::Hideout1);
    }
    if (type >= eGarageType::Hideout4 && type <= eGarageType::Hideout12) {
        // Continues after the first three slots: Hideout4 gives 3 and Hideout12 gives 11, the last
        // slot. Both ranges need consecutive enum values.
        return static_cast<int>(type) - static_cast<int>(eGarageType::Hideout4) + 3;
    }
    // The same answer as for Hideout1, so callers have to check IsHideout before they use the
    // slot.
    return 0;
}

float CGarage::OpeningSpeed() const {
    if (IsHideout()) {
        return swingDoor ? 0.0255f : 0.0595f;
    }
    return swingDoor ? 0.015f : 0.035f;
}

float CGarage::ClosingSpeed() const {
    if (IsHideout()) {
        return swingDoor ? 0.034f : 0.068f;
    }
    return swingDoor ? 0.02f : 0.04f;
}

bool CGarage::StepOpen(float speed, eGarageState reached) {
    // The cap makes the last step land exactly on the travel: 2.88 + 0.035 becomes 2.9 and not
    // 2.915, so the test below holds.
    doorPosition = std::min(doorPosition + speed * CFrameTimer::timeStep, doorTravel);
    const bool arrived = doorPosition >= doorTravel;
    if (arrived) {
        // A further call at full travel would arrive again and repeat the sound, so callers need
        // to stop stepping once this returns true.
        state = reached;
        CGarageSystem::PlayDoorSound(true);
    }
    PlaceDoors();
    return arrived;
}

bool CGarage::StepClose(float speed) {
    // Stops at exactly 0, as 0.03 - 0.04 would go below the closed height. Unlike StepOpen, this
    // moves no door, sets no state and plays no sound; the caller does that.
    doorPosition = std::max(doorPosition - speed * CFrameTimer::timeStep, 0.0f);
    return doorPosition <= 0.0f;
}
