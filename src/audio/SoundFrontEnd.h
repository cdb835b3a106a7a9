#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "audio/SoundEvent.h"
#include "base/Vector.h"

class CEntity;
class CPed;
struct CPositionalSound;
enum class CrimeType : int32_t;
enum class SurfaceKind : uint8_t;

enum class eMusicMode : uint8_t { FrontEnd = 0, Game = 1, Scripted = 2, Idle = 3 };

enum class eSpeechLoadState : uint8_t { Loading = 0, Loaded = 1, GivenUp = 2 };

/// The one door into the audio for the rest of the game. Main thread only. Volumes run from 0 to 127.
class CSoundFrontEnd {
public:
    static constexpr uint8_t kFullVolume = 127;

    // Life cycle.
    static void Initialise(bool audioOff);
    /// Once a frame.
    static void Service();
    static void SetGamePaused(bool paused);
    static void ResetAllSounds(uint32_t gameTimeMs);
    static void DestroyWorldEntities();

    // Volumes. Anything above 127 counts as 127.
    static void SetEffectsMasterVolume(uint8_t volume);
    static void SetMusicMasterVolume(uint8_t volume);
    static void SetEffectsFadeVolume(uint8_t volume);
    static void SetMusicFadeVolume(uint8_t volume);

    // Audio entities.
    /// The new entity's index, or a negative number. Pedestrians and vehicles pass themselves as a `CEntity*`;
    /// the services that exist once need no owner.
    static int32_t CreateEntity(eAudioEntityType type, void* owner = nullptr);
    static void DestroyEntity(int32_t index);
    static void SetEntityActive(int32_t index, bool active);
    /// Does nothing for a negative index.
    static void AddEntityEvent(int32_t index, eSoundEvent event, float value = 0.0f);
    static void PlayFrontEndSound(eSoundEvent event, float value = 0.0f);
    /// One sample of a bank played unpositioned, as the camera's shutter is.
    static void PlayStereoSample(int32_t sample, int32_t bank = 0, int32_t priority = 1, int32_t frequency = 22050,
                                 uint8_t volume = kFullVolume, uint8_t releaseFrames = 20);

    // Sounds at a point.
    static int32_t CreateOneShotEntity(CPositionalSound* owner);
    static void DestroyOneShotEntity(int32_t index);
    static void CreateAndPlayOneShot(CPositionalSound* sound);
    static void ReportCollision(CEntity* entityA, CEntity* entityB, SurfaceKind surfaceA, SurfaceKind surfaceB,
                                float impulse, float speed);

    // The police scanner.
    static void ReportCrime(CrimeType crime, const CVector& position);
    static void ReportPoliceLocation(const CVector& position);

    // Radio and music.
    static void ChangeMusicMode(eMusicMode mode);
    /// Whether the player sits in a vehicle whose radio he can tune.
    static bool IsRadioAvailable();
    static uint8_t GetRadioStation();
    static void SetRadioStation(uint8_t station);
    static void SetVehicleRadioStation(uint8_t station);
    static void QueueStationChange(uint8_t station, int32_t startMs);
    /// How long the player has listened to each station.
    static std::span<float> GetListeningTimes();
    static uint8_t GetFavouriteStation();
    static void PlayMusicTrack(int32_t track, int32_t startValue);
    /// Starts the playback of the track that was asked for last.
    static void StartMusic();
    static void StopRequestedTrack();
    static void ClearMusicRequest();
    static bool IsPlayingTrack(int32_t track);
    /// The mode that the music manager is in now, as `ChangeMusicMode` takes it; a change under way is not yet in.
    static eMusicMode GetMusicMode();
    /// Plays the station in the menu, so that the player hears what he picks. Only while the music is in the front
    /// end's mode, or on its way there.
    static void StartRadioPreview(uint8_t station);
    /// The music manager lets the station go at its next turn, a few frames later.
    static void StopRadioPreview();
    /// Only preloads the track; `StartScriptedTrack` starts it.
    static void PlayScriptedTrack(int32_t track);
    static void StartScriptedTrack();
    static void StopScriptedMusic();

    // Mission speech, in five slots.
    static void LoadMissionSpeech(int slot, std::string_view name);
    static eSpeechLoadState GetMissionSpeechState(int slot);
    static void SetMissionSpeechPosition(int slot, const CVector& position);
    static void StartMissionSpeech(int slot);
    static bool HasMissionSpeechEnded(int slot);
    static void ClearMissionSpeech(int slot);

    // Comments of pedestrians.
    static void SetPedCommentsAllowed(CPed* ped, bool allowed);
    static void SetPlayerVoiceSet(int voiceSet, uint32_t holdMs);
    /// While set (non-zero) the player says nothing; sound resets clear it.
    static void SetPlayerSilent(uint8_t silent);
    /// The rattle of a car door that will not open.
    static void PlayLockedDoorSound();
    /// The player's engine starts again from first gear.
    static void NotePlayerEnteredVehicle();
    static void NotePlayerLeftVehicle();

    static inline bool scriptSoundSwitch = false; ///< Set by the script; nothing in the game reads it.
};
