#include "audio/SoundFrontEnd.h"
#include "audio/manager/AudioManager.h"
#include "audio/device/SampleManager.h"
#include "audio/music/MusicManager.h"
#include "audio/music/UserMusic.h"

void CSoundFrontEnd::PlayLockedDoorSound() {}

void CMusicManager::DrawStationName() {}

void CMusicManager::ResetStations() {}

void CSampleManager::Suspend() {}

void CSampleManager::Resume() {}

void UserMusic_FindPlaylist(std::string_view) {}

void UserMusic_OnEnterBackground() {}

void UserMusic_OnEnterForeground() {}

bool CSoundFrontEnd::IsRadioAvailable() {
    return false;
}

uint8_t CSampleManager::GetMusicFadeVolume() {
    return 0;
}

void CSampleManager::SetMusicFadeVolume(uint8_t) {}

void CMusicManager::ForgetVehicle(const CVehicle*) {}

eMusicMode CSoundFrontEnd::GetMusicMode() {
    return eMusicMode::FrontEnd;
}

void CSoundFrontEnd::StartRadioPreview(uint8_t) {}

void CSoundFrontEnd::StopRadioPreview() {}

bool CMusicManager::IsSpeechHeld() {
    return false;
}

void CAudioManager::SetPedCommentsAllowed(CPed*, bool) {}

void CAudioManager::SetPlayerVoiceSet(int32_t, uint32_t) {}

void CAudioManager::ProcessEntity(int32_t) {}

void CAudioManager::RequestPedComment(EntitySounds::AudioDistance&, int32_t) {}
