/*
 * Keeps the table of audio entities and drives the sound frame over it. Owners create an entity
 * and post events to it; Service() then visits the listed entities in creation order, discards
 * their events after the visit, and passes the frame on to the request, scanner and sample-manager
 * steps. Two request queues alternate, so last frame's requests stay readable while this frame's
 * are built. Entities can be created only after Initialise has succeeded. A reset is split in two:
 * ResetAllSounds silences and empties at once, and the next Service finishes the timers.
 */
#include "audio/manager/AudioManager.h"

#include <algorithm>
#include <cstdlib>

#include "audio/PositionalSound.h"
#include "audio/device/SampleManager.h"
#include "audio/manager/AudioTables.h"
#include "audio/music/MusicManager.h"
#include "base/FrameTimer.h"
#include "base/Random.h"
#include "frontend/menus/FrontEnd.h"
#include "gameplay/Fires.h"
#include "peds/Ped.h"
#include "world/Pools.h"

CAudioManager gAudioManager;

namespace {

/// Owner of the services that exist once; they read nothing from it.
int gDummyOwner = 1;

constexpr int32_t kMissionCompleteTrack = 65;
constexpr uint8_t kMusicModeGame = 1;
constexpr uint32_t kCommentSpreadMs = 3000;

// Runs at construction and at the start of each Service, even a suspended one, so readers within
// one frame share the same five numbers.
void DrawRandomNumbers(CAudioManager& manager) {
    for (uint32_t& number : manager.random) {
        number = static_cast<uint32_t>(Random_Next());
    }
}

// None of the nine entities made by SetupEntities has one of these types, so those nine survive
// DestroyWorldEntities.
bool IsWorldEntityType(int32_t type) {
    using enum eAudioEntityType;
    return type == static_cast<int32_t>(Physical) || type == static_cast<int32_t>(Explosions) ||
           type == static_cast<int32_t>(Weather) || type == static_cast<int32_t>(Garages) ||
           type == static_cast<int32_t>(Emitter);
}

// Closes the gap by shifting, which keeps creation order: removing 7 from 4, 7, 9 leaves 4, 9 and
// an empty mark. An index that is not listed changes nothing.
void RemoveFromEntityList(CAudioManager& manager, int32_t index) {
    auto& list = manager.entityList;
    for (uint32_t i = 0; i < manager.entityListCount; ++i) {
        if (list[i] != index) {
            continue;
        }
        for (uint32_t j = i; j + 1 < manager.entityListCount; ++j) {
            list[j] = list[j + 1];
        }
        --manager.entityListCount;
        list[manager.entityListCount] = CAudioManager::kEmptyListSlot;
        return;
    }
}

/// Gives a one-shot entity's positional sound back to its pool.
void FreeOneShotRecord(CAudioManager& manager, int32_t index) {
    auto* sound = static_cast<CPositionalSound*>(manager.entities[static_cast<size_t>(index)].owner);
    if (sound != nullptr) {
        sound->Reset();
        delete sound;
    }
    // With the owner cleared, a second call for the same entity finds null and cannot delete the
    // sound twice.
    manager.entities[static_cast<size_t>(index)].owner = nullptr;
}

// Has no range check: DestroyEntity tests the index first, and ReleaseOneShots uses indices that
// AddEntityEvent has already tested. The flag makes a repeated release harmless, and the owner is
// not freed.
void ReleaseEntity(CAudioManager& manager, int32_t index) {
    CAudioEntity& entity = manager.entities[static_cast<size_t>(index)];
    if (entity.inUse) {
        entity.inUse = false;
        RemoveFromEntityList(manager, index);
    }
}

bool IsMutedNow(const CAudioManager& manager) {
    return CFrameTimer::userPause || gFrontEnd.menuActive || gFrontEnd.mainMenuMode || gFrontEnd.openRequest ||
           manager.gamePaused;
}

} // namespace

CAudioManager::CAudioManager() {
    scanner.manager = this;
    // 250 is one past the last valid entity index, 249, so it can't be mistaken for an entity.
    entityList.fill(kEmptyListSlot);
    ClearQueuesAndChannels();
    DrawRandomNumbers(*this);
}

CAudioManager::~CAudioManager() {
    Shutdown();
}

void CAudioManager::Initialise(bool audioOff) {
    if (initialised) {
        return;
    }
    // Must be set before SetupEntities, because CreateEntity refuses to work without it. After a
    // failure it stays false, so the call can be repeated.
    initialised = CSampleManager::Initialise(audioOff);
    if (!initialised) {
        return;
    }
    channelCount = kChannelCount;
    SetupEntities();
    scanner.InitZoneTable();
    scanner.Reset();
    CMusicManager::Initialise(audioOff);
}

// Takes the first free slot and returns its index, 0 to 249, or a negative code. The owner is kept
// as a plain pointer and must outlive the entity's use of it.
int32_t CAudioManager::CreateEntity(int32_t type, void* owner) {
    if (!initialised) {
        return kNotInitialised;
    }
    if (owner == nullptr) {
        return kNoOwner;
    }
    if (type < 0 || type > kMaxEntityType) {
        return kBadType;
    }
    for (int32_t index = 0; index < kMaxEntities; ++index) {
        CAudioEntity& entity = entities[static_cast<size_t>(index)];
        if (entity.inUse) {
            continue;
        }
        // Wipes what the slot's former holder left, including its events. The caller still has to
        // activate the entity separately.
        entity = CAudioEntity{};
        entity.inUse = true;
        entity.type = type;
        entity.owner = owner;
        // Needs no bounds check: the list is as long as the table, and each entity in use is
        // listed once.
        entityList[entityListCount++] = index;
        return index;
    }
    return kTableFull;
}

void CAudioManager::DestroyEntity(int32_t index) {
    if (initialised && index >= 0 && index < kMaxEntities) {
        ReleaseEntity(*this, index);
    }
}

// Ignores the negative codes of CreateEntity, so a failed creation can be passed straight in, as
// SetupEntities does.
void CAudioManager::SetEntityActive(int32_t index, bool active) {
    if (index >= 0 && index < kMaxEntities && entities[static_cast<size_t>(index)].inUse) {
        entities[static_cast<size_t>(index)].active = active;
    }
}

// Keeps an entity's events sorted by priority, lowest number first, with equals in order of
// arrival. Posting priority 3 to a list of 1, 3, 5 gives 1, 3, 3, 5.
void CAudioManager::AddEntityEvent(int32_t index, int32_t eventId, float value) {
    if (index < 0 || index >= kMaxEntities || !initialised || eventId < 0 || eventId > kLastSoundEvent) {
        return;
    }
    CAudioEntity& entity = entities[static_cast<size_t>(index)];
    if (!entity.inUse) {
        return;
    }
    if (entity.type == static_cast<int32_t>(eAudioEntityType::OneShot)) {
        // A one-shot holds a single event and is listed for release at the end of the frame. When
        // 40 are already listed the event is dropped, which IsListedOneShot lets the caller find
        // out.
        if (oneShotCount < kMaxOneShots) {
            entity.eventIds[0] = static_cast<uint16_t>(eventId);
            entity.eventValues[0] = value;
            entity.eventCount = 1;
            oneShotList[static_cast<size_t>(oneShotCount++)] = index;
        }
        return;
    }
    const uint8_t priority = AudioEventPriority[static_cast<size_t>(eventId)];
    int32_t at = entity.eventCount;
    for (int32_t i = 0; i < entity.eventCount; ++i) {
        if (AudioEventPriority[entity.eventIds[static_cast<size_t>(i)]] > priority) {
            at = i;
            break;
        }
    }
    // The list is full and nothing in it has a higher number, so the new event is the one to go.
    if (at >= CAudioEntity::kMaxEvents) {
        return;
    }
    // Shifts from the end so that no entry is overwritten before it is copied. In a full list the
    // last event falls off, which is why the count is capped below.
    for (int32_t i = CAudioEntity::kMaxEvents - 1; i > at; --i) {
        entity.eventIds[static_cast<size_t>(i)] = entity.eventIds[static_cast<size_t>(i - 1)];
        entity.eventValues[static_cast<size_t>(i)] = entity.eventValues[static_cast<size_t>(i - 1)];
    }
    entity.eventIds[static_cast<size_t>(at)] = static_cast<uint16_t>(eventId);
    entity.eventValues[static_cast<size_t>(at)] = value;
    entity.eventCount = static_cast<uint8_t>(std::min(entity.eventCount + 1, CAudioEntity::kMaxEvents));
}

void CAudioManager::SetupEntities() {
    const std::array<std::pair<eAudioEntityType, int32_t*>, 9> made = {{
        {eAudioEntityType::Fires, &firesEntity},
        {eAudioEntityType::Collisions, &collisionEntity},
        {eAudioEntityType::FrontEnd, &frontEndEntity},
        {eAudioEntityType::Projectiles, &projectilesEntity},
        {eAudioEntityType::WaterJets, &waterJetsEntity},
        {eAudioEntityType::PoliceRadio, &policeRadioEntity},
        {eAudioEntityType::SpareA, &spareEntityA},
        {eAudioEntityType::SpareB, &spareEntityB},
        {eAudioEntityType::LiftBridge, &liftBridgeEntity},
    }};
    int32_t* previous = nullptr;
    for (const auto& [type, index] : made) {
        // CreateEntity rejects a null owner, so services without a real one get a placeholder
        // address that must not be read as an object.
        void* owner = type == eAudioEntityType::Fires ? static_cast<void*>(&CFires::Get(0)) : &gDummyOwner;
        *index = CreateEntity(static_cast<int32_t>(type), owner);
        if (previous != nullptr) {
            SetEntityActive(*previous, true);
        }
        previous = index;
    }
    // The loop activates each entity only after the next one is made, which leaves the last to be
    // done here.
    SetEntityActive(*previous, true);
    for (int32_t slot = 0; slot < kMissionSpeechSlots; ++slot) {
        missionSpeech[static_cast<size_t>(slot)] = MissionSpeechSlot{};
    }
    ResetPedTimers(CFrameTimer::gameTime);
    playerSilent = false;
    playerVoiceSet = 0;
    voiceSetHoldUntil = 0;
}

void CAudioManager::ResetPedTimers(uint32_t time) {
    for (uint32_t i = 0; i < entityListCount; ++i) {
        const CAudioEntity& entity = entities[static_cast<size_t>(entityList[i])];
        // The pointer may really be the placeholder or another kind of object. It is read only
        // once the type test below has shown the entity to be Physical, so that test must stay
        // first.
        auto* owner = static_cast<CEntity*>(entity.owner);
        if (entity.type != static_cast<int32_t>(eAudioEntityType::Physical) || owner == nullptr ||
            owner->type != EntityType::Ped) {
            continue;
        }
        auto* ped = static_cast<CPed*>(owner);
        ped->speech.nextCommentTime = time;
        // Adds 0 to 2,999 ms: at time 10,000 with a random number of 7,500, the result is 11,500.
        // One number serves all pedestrians in the call.
        ped->speech.commentSpreadTime = time + random[0] % kCommentSpreadMs;
    }
    if (!initialised) {
        return;
    }
    ClearSpeechSlot(0);
    ClearSpeechSlot(1);
    CSampleManager::StopChannel(kFirstSpeechChannel);
    CSampleManager::StopChannel(kFirstSpeechChannel + 1);
    CSampleManager::StopChannel(kScannerChannel);
}

// Resets only the manager's own records; a caller that wants silence must also stop the channels.
void CAudioManager::ClearQueuesAndChannels() {
    for (int queue = 0; queue < 2; ++queue) {
        queueOrder[static_cast<size_t>(queue)].fill(kChannelCount);
        queueCount[static_cast<size_t>(queue)] = 0;
    }
    channels.fill(CSoundRequest{});
    channelUsed.fill(false);
    channelLastDistance.fill(0.0f);
}

// Runs only on the frame where muting begins. Request channels and the player's engine are
// stopped, while the scanner and speech channels are also set to frequency 0. Emptying both queues
// leaves no request from before the mute.
void CAudioManager::EnterMute() {
    for (int32_t channel = 0; channel < kChannelCount; ++channel) {
        CSampleManager::StopChannel(channel);
    }
    CSampleManager::SetChannelFrequency(kScannerChannel, 0);
    CSampleManager::SetChannelFrequency(kFirstSpeechChannel, 0);
    CSampleManager::SetChannelFrequency(kFirstSpeechChannel + 1, 0);
    CSampleManager::StopChannel(kPlayerEngineChannel);
    ClearQueuesAndChannels();
}

void CAudioManager::ResetAllSounds(uint32_t gameTime) {
    if (!initialised) {
        return;
    }
    // The next Service sees this flag and resets the pedestrian timers with the stored time.
    resetPending = true;
    resetTime = static_cast<int32_t>(gameTime);
    ClearQueuesAndChannels();
    ClearSpeechSlot(0);
    ClearSpeechSlot(1);
    for (int32_t channel = kScannerChannel; channel <= kPlayerEngineChannel; ++channel) {
        CSampleManager::StopChannel(channel);
    }
    CSampleManager::SetEffectsFadeVolume(0);
    CSampleManager::SetMusicFadeVolume(0);
    CMusicManager::ResetStations();
    playerSilent = false;
    CSampleManager::Service();
    // Lines decoded for a queue that the reset emptied would otherwise stay decoded for good.
    CSampleManager::ReleaseUnplayedComments();
    CPed::ResetSpeechBlocks();
}

void CAudioManager::DestroyWorldEntities() {
    // Walks the table and not the entity list, because each removal shifts the list.
    for (int32_t index = 0; index < kMaxEntities; ++index) {
        const CAudioEntity& entity = entities[static_cast<size_t>(index)];
        if (!entity.inUse) {
            continue;
        }
        if (entity.type == static_cast<int32_t>(eAudioEntityType::OneShot)) {
            FreeOneShotRecord(*this, index);
            DestroyEntity(index);
        } else if (IsWorldEntityType(entity.type)) {
            DestroyEntity(index);
        }
    }
    // The listed indices are now free. Left in place, they would make ReleaseOneShots release
    // whatever entity had since taken the slot.
    oneShotCount = 0;
}

void CAudioManager::Shutdown() {
    if (!initialised) {
        return;
    }
    CMusicManager::StopUserTrack();
    for (CAudioEntity& entity : entities) {
        entity.inUse = false;
    }
    entityList.fill(kEmptyListSlot);
    entityListCount = 0;
    for (int32_t* index : {&firesEntity, &collisionEntity, &frontEndEntity, &projectilesEntity, &waterJetsEntity,
                           &policeRadioEntity, &spareEntityA, &spareEntityB, &liftBridgeEntity}) {
        *index = kNoAudioEntity;
    }
    // Makes a second call, such as the destructor's, return at once.
    initialised = false;
}

void CAudioManager::SetGamePaused(bool paused) {
    if (paused && CMusicManager::IsPlayingTrack(kMissionCompleteTrack)) {
        CMusicManager::ChangeMode(kMusicModeGame);
    }
    // Set before Service so that the frame run here already sees the new state and a pause mutes
    // without waiting for the next one.
    gamePaused = paused;
    Service();
    CSampleManager::PauseStreams(paused);
}

void CAudioManager::Service() {
    DrawRandomNumbers(*this);
    // Handled ahead of the suspension test, so a reset is completed even while the device is
    // suspended.
    if (resetPending) {
        ResetPedTimers(static_cast<uint32_t>(resetTime));
        CMusicManager::ResetHook(static_cast<uint32_t>(resetTime));
        resetPending = false;
    }
    if (!initialised || CSampleManager::IsSuspended()) {
        return;
    }
    // Saved before the new value is worked out; ProcessFrame compares the two to find the frame
    // where muting starts.
    wasMuted = muted;
    muted = IsMutedNow(*this);
    ProcessFrame();
    CMusicManager::Service();
}

void CAudioManager::ProcessFrame() {
    // Tested before the increment, so it holds on frames 0, 5, 10 and so on.
    every5thFrame = frameCounter % 5 == 0;
    ++frameCounter;
    if (muted && !wasMuted) {
        EnterMute();
    }
    activeQueue = static_cast<uint8_t>(1 - activeQueue);
    UpdatePlayerState();
    // Only the queue about to be filled is emptied; the other still holds last frame's requests.
    queueOrder[activeQueue].fill(kChannelCount);
    queueCount[activeQueue] = 0;
    for (uint32_t i = 0; i < entityListCount; ++i) {
        const int32_t index = entityList[i];
        ProcessEntity(index);
        // Events last one frame, whether or not the service used them. The walk also runs while
        // muted, so they don't pile up.
        entities[static_cast<size_t>(index)].eventCount = 0;
    }
    if (!muted) {
        ServicePedComments();
        ServiceCollisions();
    }
    CarryOverRequests();
    if (!muted) {
        ServiceMissionSpeech();
    }
    scanner.Service();
    ProcessRequests();
    CSampleManager::Service();
    // Must follow the entity walk, since each release frees the owner and shifts the list being
    // walked.
    ReleaseOneShots();
}

void CAudioManager::ReleaseOneShots() {
    for (int32_t i = 0; i < oneShotCount; ++i) {
        const int32_t index = oneShotList[static_cast<size_t>(i)];
        FreeOneShotRecord(*this, index);
        ReleaseEntity(*this, index);
    }
    oneShotCount = 0;
}

// The answer holds only until the frame ends, when ReleaseOneShots empties the list.
bool CAudioManager::IsListedOneShot(int32_t index) const {
    for (int32_t i = 0; i < oneShotCount; ++i) {
        if (oneShotList[static_cast<size_t>(i)] == index) {
            return true;
        }
    }
    return false;
}
