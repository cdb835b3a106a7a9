#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "audio/SoundEvent.h"
#include "audio/manager/AudioRecords.h"
#include "base/Vector.h"

class CEntity;
class CPed;
class CVehicle;
struct CPositionalSound;
namespace EntitySounds {
struct AudioDistance;
}
namespace EntitySounds {
struct AudioDistance;
struct VehicleAudioParams;
} // namespace EntitySounds

/// The sound effects: audio entities post events, their services build requests, and the manager maps the most
/// important requests onto the sample manager's request channels once a frame. Game thread only.
class CAudioManager {
public:
    static constexpr uint8_t kChannelCount = 20;
    static constexpr int32_t kMaxEntities = 250;
    static constexpr int32_t kEmptyListSlot = 250;
    static constexpr int32_t kMaxOneShots = 40;
    static constexpr int32_t kMaxEntityType = 15;
    static constexpr int32_t kMaxReflections = 5;
    static constexpr float kSpeedOfSound = 11.4333f; ///< Units per frame.

    // Entity creation codes.
    static constexpr int32_t kNotInitialised = -4;
    static constexpr int32_t kNoOwner = -2;
    static constexpr int32_t kBadType = -1;
    static constexpr int32_t kTableFull = -3;

    // Sample-manager channels outside the request channels.
    static constexpr int32_t kScannerChannel = 20;
    static constexpr int32_t kFirstSpeechChannel = 21;
    static constexpr int32_t kPlayerEngineChannel = 23;

    CAudioManager();
    ~CAudioManager();

    // Life cycle.
    void Initialise(bool audioOff);
    void Service();
    void ProcessFrame();
    void SetGamePaused(bool paused);
    void ResetAllSounds(uint32_t gameTime);
    void DestroyWorldEntities();
    /// Frees everything at shut-down.
    void Shutdown();

    // Entities and events.
    int32_t CreateEntity(int32_t type, void* owner);
    void DestroyEntity(int32_t index);
    void SetEntityActive(int32_t index, bool active);
    void AddEntityEvent(int32_t index, int32_t eventId, float value);
    /// Routes one entity to the service of its type.
    void ProcessEntity(int32_t index);

    // Entity services.
    void ProcessVehicle(CVehicle* vehicle);
    void ProcessPed(CPed* ped);
    void ProcessExplosions();
    void ProcessFires();
    void ProcessWeather(int32_t index);
    void ProcessFrontEnd();
    void ProcessProjectiles();
    void ProcessLiftBridge();
    void ProcessGarages();
    void ProcessEmitter(void* emitter);
    void ProcessWaterJets();
    void ProcessVehicleEvents(EntitySounds::VehicleAudioParams& params);
    void ProcessPropellerPlane(EntitySounds::VehicleAudioParams& params);
    void ProcessAirliner(EntitySounds::VehicleAudioParams& params);
    /// The player's engine starts from first gear.
    void NotePlayerEnteredVehicle();
    void NotePlayerLeftVehicle();
    /// A comment sample for the speaker's voice, or 5,662 for none.
    int32_t GetPedCommentSample(CPed* ped, int32_t type);
    int32_t GetGenericPedCommentSample(CPed* ped, int32_t type);
    int32_t GetGenericPedCommentSample2(CPed* ped, int32_t type);
    /// A comment of a pedestrian, or without one of a loudspeaker or a one-shot sound, at the request's position.
    void RequestPedComment(EntitySounds::AudioDistance& speaker, int32_t type);

    // Requests.
    void AddRequest();
    void PlayStereoSample(int32_t sample, uint8_t bank, int32_t counter, int32_t priority, uint32_t frequency,
                          uint8_t volume, int32_t releaseFrames, bool leftOnly);
    static uint8_t ComputeVolume(uint8_t volume, float maxDistance, float distance);
    int32_t RandomVariation(int32_t bound);
    static CVector WorldToListener(const CVector& position);
    static uint8_t ComputePan(const CVector& listenerPosition, float maxDistance);
    /// Where a 2D sound is put in listener space by its pan: pan 0 on the listener's left, 127 on the right.
    static CVector PlaceByPan(uint8_t pan);
    static float GetDistanceSquared(const CVector& position);

    // Collision sounds.
    void ReportCollision(CEntity* entityA, CEntity* entityB, uint8_t surfaceA, uint8_t surfaceB, float impulse,
                         float speed);
    void ServiceCollisions();

    // Mission speech.
    void LoadMissionSpeech(int32_t slot, std::string_view key);
    uint8_t GetMissionSpeechState(int32_t slot);
    void SetMissionSpeechPosition(int32_t slot, float x, float y, float z);
    void StartMissionSpeech(int32_t slot);
    bool IsMissionSpeechPlaying(int32_t slot);
    bool HasMissionSpeechEnded(int32_t slot);
    void ClearMissionSpeech(int32_t slot);
    void ServiceMissionSpeech();

    // One-shot sounds.
    void ProcessOneShot(int32_t eventId);
    void ProcessScriptObjectLoop(int32_t soundId);

    // Pedestrian comments, voiced by the pedestrian service.
    void SetPedCommentsAllowed(CPed* ped, bool allowed);
    void SetPlayerVoiceSet(int32_t voiceSet, uint32_t holdMs);

    // State shared with the services.
    bool initialised = false;
    bool every5thFrame = false;
    uint8_t channelCount = kChannelCount; ///< Request channels, and the capacity of each queue.
    bool reflectionsEnabled = true;
    uint8_t channelSearchStart = 0; ///< The first request channel tried when starting sounds.
    float speedOfSound = kSpeedOfSound;
    bool resetPending = false;
    int32_t resetTime = 0; ///< Game ms of the pending reset.

    CSoundRequest request; ///< The request being built; fields a service leaves alone keep their last value.
    std::array<std::array<CSoundRequest, kChannelCount>, 2> queues = {};
    std::array<std::array<uint8_t, kChannelCount>, 2> queueOrder = {}; ///< Slots by weight; 20 = empty.
    std::array<uint8_t, 2> queueCount = {};
    uint8_t activeQueue = 0; ///< The queue filled this frame; the other holds last frame's.
    std::array<CSoundRequest, kChannelCount> channels = {};
    std::array<bool, kChannelCount> channelUsed = {};          ///< Matched or started this frame.
    std::array<float, kChannelCount> channelLastDistance = {}; ///< For the Doppler shift.

    std::array<CAudioEntity, kMaxEntities> entities = {};
    std::array<int32_t, kMaxEntities> entityList = {}; ///< Creation order; 250 = empty.
    uint32_t entityListCount = 0;

    std::array<CVector, kMaxReflections> reflectionPositions = {};
    std::array<float, kMaxReflections> reflectionDistances = {};
    bool playerSilent = false;

    std::array<int32_t, kMaxOneShots> oneShotList = {};
    int32_t oneShotCount = 0;
    uint8_t oneShotCounter = 0; ///< Rotating counter of the one-shot sounds.

    PedCommentQueues comments;
    uint8_t playerVoiceSet = 0;     ///< 0 to 3.
    uint32_t voiceSetHoldUntil = 0; ///< Game ms.
    int32_t incidentTime = -1;      ///< Game ms of the player's last incident; -1 for none.
    int32_t playerWeaponSoundGroup = 0;

    // The entities the manager makes for itself.
    int32_t firesEntity = kNoAudioEntity;
    int32_t collisionEntity = kNoAudioEntity;
    int32_t frontEndEntity = kNoAudioEntity;
    int32_t projectilesEntity = kNoAudioEntity;
    int32_t waterJetsEntity = kNoAudioEntity;
    int32_t policeRadioEntity = kNoAudioEntity;
    int32_t spareEntityA = kNoAudioEntity; ///< Type 12: made and kept, voiced by nothing.
    int32_t spareEntityB = kNoAudioEntity; ///< Type 13: the same.
    int32_t liftBridgeEntity = kNoAudioEntity;

    CollisionState collisions;
    CPoliceScanner scanner;
    std::array<MissionSpeechSlot, kMissionSpeechSlots> missionSpeech = {};
    /// Answers counted while the audio is off, one count for each query so that a script asking both still gets its
    /// way out of either.
    std::array<uint32_t, kMissionSpeechSlots> speechPlayingOffCalls = {};
    std::array<uint32_t, kMissionSpeechSlots> speechEndedOffCalls = {};

    std::array<uint32_t, 5> random = {}; ///< This frame's random numbers.
    uint32_t randomCursor = 0;           ///< The running sum of `RandomVariation`.
    bool randomSign = false;             ///< Its sign toggle.
    uint32_t frameCounter = 0;
    bool muted = false;
    bool wasMuted = false;
    bool gamePaused = false;

    /// Whether a one-shot entity was taken into this frame's list; one that was refused must be given back.
    bool IsListedOneShot(int32_t index) const;

    // Steps of the frame, shared between the manager's files.
    void SetupEntities();
    void UpdatePlayerState();
    void ReleaseOneShots();
    void EnterMute();
    void ClearQueuesAndChannels();
    void ResetPedTimers(uint32_t time);
    void ClearSpeechSlot(int32_t slot);
    void ServicePedComments();
    void CarryOverRequests();
    void ProcessRequests();
    void ServiceSpeechSlot(int32_t slot);
};

extern CAudioManager gAudioManager;

/// Adds a comment to one of the two comment queues, loudest first.
void AddPedCommentToQueue(PedCommentQueues& comments, uint8_t queue, const PedCommentEntry& entry);

/// The vehicle whose sounds are the player's: the one he drives, or the vehicle he stands on.
CVehicle* FindPlayerVehicleForAudio();
