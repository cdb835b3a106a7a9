#include "audio/PositionalSound.h"
#include "audio/SoundFrontEnd.h"
#include "audio/device/SampleManager.h"
#include "audio/music/MusicManager.h"
#include "audio/music/UserMusic.h"

void CSoundFrontEnd::Initialise(bool) {}

void CSoundFrontEnd::Service() {}

void CSoundFrontEnd::SetGamePaused(bool) {}

void CSoundFrontEnd::ResetAllSounds(uint32_t) {}

void CSoundFrontEnd::DestroyWorldEntities() {}

void CSoundFrontEnd::SetEffectsMasterVolume(uint8_t) {}

void CSoundFrontEnd::SetMusicMasterVolume(uint8_t) {}

void CSoundFrontEnd::SetEffectsFadeVolume(uint8_t) {}

void CSoundFrontEnd::SetMusicFadeVolume(uint8_t) {}

int32_t CSoundFrontEnd::CreateEntity(eAudioEntityType, void*) {
    return kNoAudioEntity;
}

void CSoundFrontEnd::DestroyEntity(int32_t) {}

void CSoundFrontEnd::SetEntityActive(int32_t, bool) {}

void CSoundFrontEnd::AddEntityEvent(int32_t, eSoundEvent, float) {}

void CSoundFrontEnd::PlayFrontEndSound(eSoundEvent, float) {}

int32_t CSoundFrontEnd::CreateOneShotEntity(CPositionalSound*) {
    return kNoAudioEntity;
}

void CSoundFrontEnd::DestroyOneShotEntity(int32_t) {}

void CSoundFrontEnd::CreateAndPlayOneShot(CPositionalSound*) {}

void CSoundFrontEnd::ReportCollision(CEntity*, CEntity*, SurfaceKind, SurfaceKind, float, float) {}

void CSoundFrontEnd::ReportCrime(CrimeType, const CVector&) {}

void CSoundFrontEnd::ReportPoliceLocation(const CVector&) {}

void CSoundFrontEnd::ChangeMusicMode(eMusicMode) {}

uint8_t CSoundFrontEnd::GetRadioStation() {
    return RadioStation::Off;
}

void CSoundFrontEnd::SetRadioStation(uint8_t) {}

void CSoundFrontEnd::SetVehicleRadioStation(uint8_t) {}

void CSoundFrontEnd::QueueStationChange(uint8_t, int32_t) {}

std::span<float> CSoundFrontEnd::GetListeningTimes() {
    return {};
}

uint8_t CSoundFrontEnd::GetFavouriteStation() {
    return 0;
}

void CSoundFrontEnd::PlayMusicTrack(int32_t, int32_t) {}

void CSoundFrontEnd::StopRequestedTrack() {}

void CSoundFrontEnd::ClearMusicRequest() {}

bool CSoundFrontEnd::IsPlayingTrack(int32_t) {
    return false;
}

void CSoundFrontEnd::PlayScriptedTrack(int32_t) {}

void CSoundFrontEnd::StartScriptedTrack() {}

void CSoundFrontEnd::StopScriptedMusic() {}

void CSoundFrontEnd::LoadMissionSpeech(int, std::string_view) {}

eSpeechLoadState CSoundFrontEnd::GetMissionSpeechState(int) {
    return eSpeechLoadState::GivenUp;
}

void CSoundFrontEnd::SetMissionSpeechPosition(int, const CVector&) {}

void CSoundFrontEnd::StartMissionSpeech(int) {}

bool CSoundFrontEnd::HasMissionSpeechEnded(int) {
    return true;
}

void CSoundFrontEnd::ClearMissionSpeech(int) {}

void CSoundFrontEnd::SetPedCommentsAllowed(CPed*, bool) {}

void CSoundFrontEnd::SetPlayerVoiceSet(int, uint32_t) {}

void CSoundFrontEnd::PlayLockedDoorSound() {}

void CSoundFrontEnd::SetPlayerSilent(bool) {}

void CPositionalSound::Create(ePositionalSoundId, const CVector&) {}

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

void CSoundFrontEnd::PlayStereoSample(int32_t, int32_t, int32_t, int32_t, uint8_t, uint8_t) {}
