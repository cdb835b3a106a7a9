/*
 * Keeps two audio choices about the player current: the voice set and the sound bank of the weapon
 * in hand. UpdatePlayerState settles the voice first, in a vehicle or not, and goes on to the
 * engine channel and the weapon only on foot. FindPlayerVehicleForAudio stands apart and changes
 * no state.
 */
#include "audio/device/SampleManager.h"
#include "audio/manager/AudioManager.h"
#include "audio/manager/AudioTables.h"
#include "base/FrameTimer.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "vehicles/Vehicle.h"

namespace {

constexpr int32_t kFlightWantedLevel = 4; ///< From here the player sounds desperate.
constexpr int32_t kChasedWantedLevel = 2;
constexpr uint32_t kIncidentMemoryMs = 180000;
constexpr int32_t kFirstGroupedWeapon = 2;
constexpr int32_t kLastGroupedWeapon = 33;

enum PlayerVoiceSet : uint8_t { Calm = 0, Chased = 1, Fleeing = 2, Shaken = 3 };

bool IsOnFoot(const CPlayerPed& player) {
    return !player.inVehicle && !GetCurrentPlayerInfo().IsRemoteVehicleActive() &&
           player.state != ePedState::OpenDoor && player.state != ePedState::GetIn;
}

bool WeaponHasNoSoundGroup(int32_t weapon) {
    switch (weapon) {
    case 5:
    case 7:
    case 8:
    case 17:
    case 23:
    case 24:
    case 25:
    case 26:
    case 29:
    case 30:
    case 31:
    case 32:
        return true;
    default:
        return false;
    }
}

// The wanted level outranks a remembered incident. A negative incidentTime means none is
// remembered; one at 100000 ms still gives Shaken at 280000 ms and Calm a millisecond later.
uint8_t ChooseVoiceSet(CAudioManager& manager, const CPlayerPed& player) {
    const int32_t wanted = player.wanted.level;
    if (wanted >= kFlightWantedLevel) {
        return Fleeing;
    }
    if (wanted >= kChasedWantedLevel) {
        return Chased;
    }
    const uint32_t now = CFrameTimer::gameTime;
    if (manager.incidentTime < 0) {
        return Calm;
    }
    // An incident stamped later than now is moved to now; the unsigned subtraction below would
    // otherwise wrap to a huge age.
    if (now < static_cast<uint32_t>(manager.incidentTime)) {
        manager.incidentTime = static_cast<int32_t>(now);
    }
    return now - static_cast<uint32_t>(manager.incidentTime) <= kIncidentMemoryMs ? Shaken : Calm;
}

} // namespace

void CAudioManager::UpdatePlayerState() {
    CPlayerPed* player = GetCurrentPlayerPed();
    if (muted || player == nullptr) {
        return;
    }
    if (CFrameTimer::gameTime >= voiceSetHoldUntil) {
        playerVoiceSet = ChooseVoiceSet(*this, *player);
    }
    if (!IsOnFoot(*player)) {
        return;
    }
    if (player->audioHandle >= 0) {
        CSampleManager::StopChannel(kPlayerEngineChannel);
    }
    // The weapon in the hand picks the extra bank; a weapon without one keeps the bank last picked.
    const auto weapon = static_cast<int32_t>(player->CurrentWeapon().type);
    if (weapon >= kFirstGroupedWeapon && weapon <= kLastGroupedWeapon && !WeaponHasNoSoundGroup(weapon)) {
        // Weapon 2 reads entry 0 and weapon 33 entry 31, the table's last, so the range test has
        // to come first.
        playerWeaponSoundGroup = WeaponSoundGroups[static_cast<size_t>(weapon - kFirstGroupedWeapon)];
    }
}

// Falls back on a vehicle the player stands on, and gives null when there is neither.
CVehicle* FindPlayerVehicleForAudio() {
    if (CVehicle* vehicle = GetCurrentPlayerVehicle()) {
        return vehicle;
    }
    CPlayerPed* player = GetCurrentPlayerPed();
    if (player == nullptr) {
        return nullptr;
    }
    CPhysical* ground = player->ground.entity.Get();
    return ground != nullptr && ground->type == EntityType::Vehicle ? static_cast<CVehicle*>(ground) : nullptr;
}
