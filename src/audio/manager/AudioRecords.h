#pragma once

#include <array>
#include <cstdint>

#include "base/Vector.h"
#include "world/Entity.h"

class CEntity;

namespace AudioSample {
constexpr int32_t kLast = 5660;
constexpr int32_t kNone = 5662;
} // namespace AudioSample

/// One sound asked for in one frame; queue entries and channel records share it.
struct CSoundRequest {
    static constexpr uint8_t kEmptyBank = 68;
    static constexpr int32_t kEmptyPriority = 5;
    static constexpr float kEmptyMaxDistance = 200.0f;
    static constexpr uint8_t kFadeStepUnset = 255;
    static constexpr uint8_t kCentrePan = 63;

    int32_t entityIndex = kNoAudioEntity;  ///< The entity the sound belongs to.
    int32_t counter = 0;                   ///< Tells apart one entity's sounds; each echo adds 256.
    int32_t sampleId = AudioSample::kNone; ///< 0 to 5,660.
    uint8_t bank = kEmptyBank;
    bool is2D = false;                     ///< Placed by its pan, not in the world.
    int32_t priority = kEmptyPriority;     ///< Smaller is more important.
    uint32_t frequency = 0;                ///< Hz.
    uint8_t volume = 0;                    ///< 0 to 127.
    float distance = 0.0f;                 ///< Units from the listener.
    int32_t loopCount = 1;                 ///< 0 loops while requested every frame; otherwise once.
    float dopplerFactor = 0.0f;            ///< 0: no Doppler shift.
    float maxDistance = kEmptyMaxDistance; ///< Units; the audible radius.
    bool restart = false;                  ///< A matching channel is stopped and the sound starts anew.
    CVector position;                      ///< World position.
    uint8_t echoDelay = 0;                 ///< Frames an echo waits before it starts.
    bool reflect = false;                  ///< Echoes are added.
    uint8_t pan = kCentrePan;              ///< 0 left, 63 centre, 127 right.
    int32_t releaseFrames = 0;             ///< Frames the sound lives on once no longer requested.
    bool processed = false;                ///< Matched to a channel this frame.
    bool ended = false;                    ///< A once-played sound finished.
    int32_t weight = 0;                    ///< (127 - volume) x priority.
    uint8_t fadeStep = kFadeStepUnset;     ///< Volume step of a fading loop.
};

/// An audio entity: a source of events that one service voices.
struct CAudioEntity {
    static constexpr int32_t kMaxEvents = 4;
    static constexpr uint16_t kNoEvent = 209;

    int32_t type = 0;      ///< 0 to 15, an `eAudioEntityType`.
    void* owner = nullptr; ///< What the service reads; a dummy for the services that exist once.
    bool inUse = false;
    bool active = false; ///< Inactive entities are not voiced.
    std::array<uint16_t, kMaxEvents> eventIds = {kNoEvent, kNoEvent, kNoEvent, kNoEvent};
    std::array<float, kMaxEvents> eventValues = {};
    uint8_t eventCount = 0; ///< Events posted this frame.
};

/// A pedestrian comment waiting for its sample.
struct PedCommentEntry {
    static constexpr uint8_t kPlayed = 255;

    uint32_t sample = 0;
    int32_t entityIndex = kNoAudioEntity;
    CVector position;
    float distance = 0.0f;
    uint8_t volume = 0;
    uint8_t framesToLive = 0; ///< 255 once played.
    bool noHistory = false;   ///< Played even when heard lately.
};

struct PedCommentQueues {
    static constexpr int32_t kCapacity = 20;
    static constexpr uint8_t kEmpty = 20;
    static constexpr int32_t kHistory = 10;

    std::array<std::array<PedCommentEntry, kCapacity>, 2> queues = {};
    std::array<std::array<uint8_t, kCapacity>, 2> order = {}; ///< Loudest first; 20 = empty.
    std::array<uint8_t, 2> count = {};
    uint8_t current = 0;                         ///< The queue that receives this frame's comments.
    std::array<uint32_t, kHistory> history = {}; ///< The last comment samples played.
    uint8_t historyIndex = 0;
};

/// One collision near the listener.
struct CollisionSound {
    CEntity* entityA = nullptr;
    CEntity* entityB = nullptr;
    uint8_t surfaceA = 0;
    uint8_t surfaceB = 0;
    float impulse = 0.0f;
    float speed = 0.0f; ///< Sliding speed, units per frame.
    CVector position;
    float distanceSquared = 0.0f; ///< To the listener.
    uint32_t frames = 0;          ///< Frames the contact has lasted.
};

struct CollisionState {
    static constexpr int32_t kMaxCollisions = 14;
    static constexpr uint16_t kFirstImpactCounter = 24;
    static constexpr uint16_t kLastImpactCounter = 254;

    std::array<CollisionSound, kMaxCollisions> frame = {};
    std::array<uint8_t, kMaxCollisions> order = {}; ///< Nearest first.
    uint8_t count = 0;
    std::array<CollisionSound, kMaxCollisions> contacts = {};
    std::array<bool, kMaxCollisions> contactUsed = {};
    std::array<bool, kMaxCollisions> contactMatched = {};
    uint16_t impactCounter = kFirstImpactCounter;
};

class CAudioManager;

/// The police scanner: crime reports and the sentences spoken on its channel. It lives in the audio manager.
struct CPoliceScanner {
    static constexpr int32_t kZoneSlots = 36;
    static constexpr int32_t kReports = 10;
    static constexpr int32_t kCrimeTypes = 20;
    static constexpr int32_t kQueueSize = 60;

    struct Zone {
        uint64_t key = 0; ///< The zone name's eight characters as one value.
        int32_t sample = 0;
    };
    struct Report {
        int32_t type = 0; ///< 1 to 19; 0 = empty.
        CVector position;
        int16_t age = 0;
    };

    std::array<Zone, kZoneSlots> zones = {};
    std::array<Report, kReports> reports = {};
    std::array<uint32_t, kCrimeTypes> gate = {}; ///< Frame count before which a type is not reported again.
    std::array<int32_t, kQueueSize> queue = {};  ///< Sample ids; 5,662 ends a sentence.
    uint8_t queueCount = 0;
    uint8_t writeIndex = 0;
    uint8_t readIndex = 0;
    bool sentenceReady = false;
    bool speaking = false;            ///< A word plays on the scanner channel.
    int32_t wordFrames = 0;           ///< Frames spent on the current word, decoding or playing it.
    int32_t wordLength = 0;           ///< Frames the playing word lasts.
    CAudioManager* manager = nullptr; ///< The manager it belongs to.

    void InitZoneTable();
    void Reset();
    void Stop();
    void ReportCrime(int32_t type, const CVector& position);
    void BuildLocationSentence(float x, float y, float z);
    void PlayStatic();
    /// Speaks the queued sentences word by word on the scanner channel.
    void Service();
};

inline constexpr int32_t kMissionSpeechSlots = 5;

/// One line of mission speech.
struct MissionSpeechSlot {
    int32_t sample = 5662;  ///< 5,662 = empty.
    uint8_t loadState = 0;  ///< 0 loading, 1 loaded, 2 given up.
    uint8_t playState = 0;  ///< 0 not started, 1 playing, 2 ended.
    bool confirmed = false; ///< The channel was seen playing.
    bool startRequested = false;
    bool noPosition = true; ///< Plays unplaced until a position is set.
    CVector position;
    int32_t lastTried = 5662; ///< The sample of the last load attempt.
    int32_t retries = 0;
    bool failed = false;     ///< Did not decode in time; the line is faked.
    int16_t loadWait = 0;    ///< Frames.
    int16_t fakeFrames = 0;  ///< Frames.
    int16_t confirmWait = 0; ///< Frames.
};
