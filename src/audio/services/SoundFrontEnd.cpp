/*
 * Gives the rest of the game one set of static calls for sound and passes them on to the audio
 * manager, its police scanner, the music manager and the sample manager. Most calls only convert
 * enums and integer widths on the way. The exceptions hold rules of their own: volumes are
 * limited, track numbers are checked before they are narrowed, and a one-shot's entity is taken
 * back if its sound was not accepted. No state is kept here, so the order in which calls take
 * effect is that of the managers behind them.
 */
#include "audio/SoundFrontEnd.h"

#include "audio/PositionalSound.h"
#include "audio/device/SampleManager.h"
#include "audio/manager/AudioManager.h"
#include "audio/music/MusicManager.h"
#include "peds/player/WantedState.h"
#include "world/collision/SurfaceKind.h"

namespace {

// The rattle of a locked car door, one plain sample of the first bank.
constexpr int32_t kLockedDoorSample = 70;
constexpr int32_t kLockedDoorBank = 0;
constexpr int32_t kLockedDoorPriority = 4;
constexpr int32_t kLockedDoorFrequency = 12000; ///< Hz.

/// A volume with bit 7 set means full volume.
uint8_t ClampVolume(uint8_t volume) {
    // The four volume setters all pass through here. 127 stays 127, while 128 and 255 both have
    // the top bit set and become kFullVolume.
    return (volume & 0x80) != 0 ? CSoundFrontEnd::kFullVolume : volume;
}

} // namespace

void CSoundFrontEnd::Initialise(bool audioOff) {
    gAudioManager.Initialise(audioOff);
}

void CSoundFrontEnd::Service() {
    gAudioManager.Service();
}

void CSoundFrontEnd::SetGamePaused(bool paused) {
    gAudioManager.SetGamePaused(paused);
}

void CSoundFrontEnd::ResetAllSounds(uint32_t gameTimeMs) {
    gAudioManager.ResetAllSounds(gameTimeMs);
}

void CSoundFrontEnd::DestroyWorldEntities() {
    gAudioManager.DestroyWorldEntities();
}

void CSoundFrontEnd::SetEffectsMasterVolume(uint8_t volume) {
    CSampleManager::SetEffectsMasterVolume(ClampVolume(volume));
}

void CSoundFrontEnd::SetMusicMasterVolume(uint8_t volume) {
    CSampleManager::SetMusicMasterVolume(ClampVolume(volume));
}

void CSoundFrontEnd::SetEffectsFadeVolume(uint8_t volume) {
    CSampleManager::SetEffectsFadeVolume(ClampVolume(volume));
}

void CSoundFrontEnd::SetMusicFadeVolume(uint8_t volume) {
    CSampleManager::SetMusicFadeVolume(ClampVolume(volume));
}

int32_t CSoundFrontEnd::CreateEntity(eAudioEntityType type, void* owner) {
    return gAudioManager.CreateEntity(static_cast<int32_t>(type), owner);
}

void CSoundFrontEnd::DestroyEntity(int32_t index) {
    gAudioManager.DestroyEntity(index);
}

void CSoundFrontEnd::SetEntityActive(int32_t index, bool active) {
    gAudioManager.SetEntityActive(index, active);
}

void CSoundFrontEnd::AddEntityEvent(int32_t index, eSoundEvent event, float value) {
    gAudioManager.AddEntityEvent(index, static_cast<int32_t>(event), value);
}

// Needs no entity from the caller: the event goes to the manager's own front end entity.
void CSoundFrontEnd::PlayFrontEndSound(eSoundEvent event, float value) {
    gAudioManager.AddEntityEvent(gAudioManager.frontEndEntity, static_cast<int32_t>(event), value);
}

// The bank is cut to eight bits and the frequency made unsigned without a check, so the caller
// must pass a bank from 0 to 255 and a frequency that is not negative.
void CSoundFrontEnd::PlayStereoSample(int32_t sample, int32_t bank, int32_t priority, int32_t frequency, uint8_t volume,
                                      uint8_t releaseFrames) {
    gAudioManager.PlayStereoSample(sample, static_cast<uint8_t>(bank), 0, priority, static_cast<uint32_t>(frequency),
                                   volume, releaseFrames, false);
}

// Hands a negative index straight back when no entity could be made; otherwise the entity is
// already active when the caller gets it.
int32_t CSoundFrontEnd::CreateOneShotEntity(CPositionalSound* owner) {
    const int32_t index = gAudioManager.CreateEntity(static_cast<int32_t>(eAudioEntityType::OneShot), owner);
    if (index >= 0) {
        gAudioManager.SetEntityActive(index, true);
    }
    return index;
}

void CSoundFrontEnd::DestroyOneShotEntity(int32_t index) {
    gAudioManager.DestroyEntity(index);
}

// Reports its result through sound->audioEntity, which holds the entity's index on success. When
// no entity is made the field is left untouched, so the caller must set it to kNoAudioEntity
// beforehand, as CPositionalSound::Create does, and then free the record if it still has that
// value.
void CSoundFrontEnd::CreateAndPlayOneShot(CPositionalSound* sound) {
    const int32_t index = CreateOneShotEntity(sound);
    if (index < 0) {
        return;
    }
    sound->audioEntity = index;
    gAudioManager.AddEntityEvent(index, static_cast<int32_t>(sound->soundId), 0.0f);
    // A one-shot beyond the frame's list, or with an id no event has, would never be freed: give it back now.
    if (!gAudioManager.IsListedOneShot(index)) {
        // The entity goes first because it was created with the record as its owner; clearing the
        // field then tells the caller that the record can be deleted.
        gAudioManager.DestroyEntity(index);
        sound->audioEntity = kNoAudioEntity;
    }
}

void CSoundFrontEnd::ReportCollision(CEntity* entityA, CEntity* entityB, SurfaceKind surfaceA, SurfaceKind surfaceB,
                                     float impulse, float speed) {
    gAudioManager.ReportCollision(entityA, entityB, static_cast<uint8_t>(surfaceA), static_cast<uint8_t>(surfaceB),
                                  impulse, speed);
}

// A crime may be dropped without notice, for instance when the player is not wanted or the same
// type was reported shortly before.
void CSoundFrontEnd::ReportCrime(CrimeType crime, const CVector& position) {
    gAudioManager.scanner.ReportCrime(static_cast<int32_t>(crime), position);
}

// Adds nothing if the point lies in no district with a recorded name, or if too many words are
// already waiting.
void CSoundFrontEnd::ReportPoliceLocation(const CVector& position) {
    gAudioManager.scanner.BuildLocationSentence(position.x, position.y, position.z);
}

void CSoundFrontEnd::ChangeMusicMode(eMusicMode mode) {
    CMusicManager::ChangeMode(static_cast<uint8_t>(mode));
}

bool CSoundFrontEnd::IsRadioAvailable() {
    return CMusicManager::IsPlayerInRadioVehicle();
}

uint8_t CSoundFrontEnd::GetRadioStation() {
    return CMusicManager::GetRadioStation();
}

void CSoundFrontEnd::SetRadioStation(uint8_t station) {
    CMusicManager::SetRadioStation(station);
}

void CSoundFrontEnd::SetVehicleRadioStation(uint8_t station) {
    CMusicManager::SetVehicleRadioStation(station);
}

void CSoundFrontEnd::QueueStationChange(uint8_t station, int32_t startMs) {
    CMusicManager::QueueStationChange(station, startMs);
}

std::span<float> CSoundFrontEnd::GetListeningTimes() {
    return CMusicManager::GetListeningTimes();
}

uint8_t CSoundFrontEnd::GetFavouriteStation() {
    return static_cast<uint8_t>(CMusicManager::GetFavouriteStation());
}

// Only names the track; StartMusic is the separate call that starts it. Numbers outside the track
// range are ignored, and startValue keeps its low eight bits, so 256 arrives as 0.
void CSoundFrontEnd::PlayMusicTrack(int32_t track, int32_t startValue) {
    // Tested before the cast, because narrowing would turn -1 into 255 and 258 into 2.
    if (track >= 0 && track < MusicTrack::kCount) {
        CMusicManager::RequestTrack(static_cast<uint8_t>(track), static_cast<uint8_t>(startValue));
    }
}

void CSoundFrontEnd::StartMusic() {
    CMusicManager::StartWantedTrack();
}

void CSoundFrontEnd::StopRequestedTrack() {
    CMusicManager::StopRequestedTrack();
}

void CSoundFrontEnd::ClearMusicRequest() {
    CMusicManager::ClearRequest();
}

// Translates case by case rather than by a cast, so the two enums need not share their numbers. A
// mode without a case of its own is reported as Idle.
eMusicMode CSoundFrontEnd::GetMusicMode() {
    switch (CMusicManager::GetCurrentMode()) {
    case MusicMode::FrontEnd:
        return eMusicMode::FrontEnd;
    case MusicMode::GameRadio:
        return eMusicMode::Game;
    case MusicMode::Scripted:
        return eMusicMode::Scripted;
    case MusicMode::Idle:
        break;
    }
    return eMusicMode::Idle;
}

// The menu's music plays in the front end's mode, where the wanted track is what slot 0 plays.
void CSoundFrontEnd::StartRadioPreview(uint8_t station) {
    // The station number is used as the track number, without the range check of PlayMusicTrack.
    // The request has to come first, since the start call takes no track and plays the wanted one.
    CMusicManager::RequestTrack(station, 0);
    CMusicManager::StartWantedTrack();
}

// The call names no station, so it clears a request made through PlayMusicTrack just as well.
void CSoundFrontEnd::StopRadioPreview() {
    CMusicManager::ClearRequest();
}

bool CSoundFrontEnd::IsPlayingTrack(int32_t track) {
    // A number out of range gives false without asking the music manager.
    return track >= 0 && track < MusicTrack::kCount && CMusicManager::IsPlayingTrack(static_cast<uint8_t>(track));
}

void CSoundFrontEnd::PlayScriptedTrack(int32_t track) {
    if (track >= 0 && track < MusicTrack::kCount) {
        CMusicManager::PlayScriptedTrack(static_cast<uint8_t>(track));
    }
}

void CSoundFrontEnd::StartScriptedTrack() {
    CMusicManager::StartScriptedTrack();
}

void CSoundFrontEnd::StopScriptedMusic() {
    CMusicManager::StopScriptedMusic();
}

// None of the mission speech calls checks the slot here; it reaches the manager as given.
void CSoundFrontEnd::LoadMissionSpeech(int slot, std::string_view name) {
    gAudioManager.LoadMissionSpeech(slot, name);
}

// The state is a plain cast, so the manager's numbers and eSpeechLoadState must stay in step when
// either one changes.
eSpeechLoadState CSoundFrontEnd::GetMissionSpeechState(int slot) {
    return static_cast<eSpeechLoadState>(gAudioManager.GetMissionSpeechState(slot));
}

void CSoundFrontEnd::SetMissionSpeechPosition(int slot, const CVector& position) {
    gAudioManager.SetMissionSpeechPosition(slot, position.x, position.y, position.z);
}

void CSoundFrontEnd::StartMissionSpeech(int slot) {
    gAudioManager.StartMissionSpeech(slot);
}

bool CSoundFrontEnd::HasMissionSpeechEnded(int slot) {
    return gAudioManager.HasMissionSpeechEnded(slot);
}

void CSoundFrontEnd::ClearMissionSpeech(int slot) {
    gAudioManager.ClearMissionSpeech(slot);
}

void CSoundFrontEnd::SetPedCommentsAllowed(CPed* ped, bool allowed) {
    gAudioManager.SetPedCommentsAllowed(ped, allowed);
}

void CSoundFrontEnd::SetPlayerVoiceSet(int voiceSet, uint32_t holdMs) {
    gAudioManager.SetPlayerVoiceSet(voiceSet, holdMs);
}

// Any value other than 0 silences the player.
void CSoundFrontEnd::SetPlayerSilent(uint8_t silent) {
    gAudioManager.playerSilent = silent != 0;
}

// Leaves the release frames to the default in the declaration of PlayStereoSample, so a change to
// that default reaches this sound as well.
void CSoundFrontEnd::PlayLockedDoorSound() {
    PlayStereoSample(kLockedDoorSample, kLockedDoorBank, kLockedDoorPriority, kLockedDoorFrequency, kFullVolume);
}

void CSoundFrontEnd::NotePlayerEnteredVehicle() {
    gAudioManager.NotePlayerEnteredVehicle();
}

void CSoundFrontEnd::NotePlayerLeftVehicle() {
    gAudioManager.NotePlayerLeftVehicle();
}
