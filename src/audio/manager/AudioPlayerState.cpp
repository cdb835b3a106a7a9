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
constexpr int32_t kFirstGroupedSurface = 2;
constexpr int32_t kLastGroupedSurface = 33;

enum PlayerVoiceSet : uint8_t { Calm = 0, Chased = 1, Fleeing = 2, Shaken = 3 };

bool IsOnFoot(const CPlayerPed& player) {
    return !player.inVehicle && !GetCurrentPlayerInfo().IsRemoteVehicleActive() &&
           player.state != ePedState::OpenDoor && player.state != ePedState::GetIn;
}

bool SurfaceHasNoSoundGroup(int32_t surface) {
    switch (surface) {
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
    // The group table follows the footstep banks surface by surface, so it is read by what the player stands on:
    // read by his weapon it would almost never name the bank of the ground under his feet.
    const auto surface = static_cast<int32_t>(player->groundSurface);
    if (surface >= kFirstGroupedSurface && surface <= kLastGroupedSurface && !SurfaceHasNoSoundGroup(surface)) {
        playerWeaponSoundGroup = WeaponSoundGroups[static_cast<size_t>(surface - kFirstGroupedSurface)];
    }
}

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
