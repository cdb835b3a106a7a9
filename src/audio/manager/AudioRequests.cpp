/*
 * Turns the sounds asked for in a frame into playing channels. Callers fill the shared `request`
 * and AddRequest files it in the active queue, lightest weight first, adding echoes where wanted.
 * CarryOverRequests then brings over what should live on from the other queue, so it has to run
 * after the frame's own requests. ProcessRequests comes last: it updates channels whose sound is
 * still queued, stops the rest and starts what is new.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "audio/device/SampleManager.h"
#include "audio/manager/AudioManager.h"
#include "audio/manager/AudioTables.h"
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "control/camera/Camera.h"
#include "render/renderer/AttributeZones.h"

namespace {

constexpr float kEchoMaxDistance = 50.0f;
constexpr float kEchoDelayPerUnit = 0.29154518f;     ///< Frames per unit of echo distance.
constexpr float kSlowEchoDelayPerUnit = 0.58309036f; ///< The same in slow motion.
constexpr float kSlowEchoSpacing = 6.25f;
constexpr int32_t kEchoPriorityStep = 20;
constexpr int32_t kEchoCounterStep = 256;
constexpr uint8_t kMinEchoDelay = 3;
constexpr int32_t kMaxFadePriority = 19;
constexpr uint32_t kMaxFrequencyStep = 6000; ///< Hz a frame.
constexpr int32_t kMaxVolumeStep = 10;
constexpr int32_t kMaxPanStep = 10;
constexpr float kMaxDopplerSpeed = 1.5f;
constexpr float kSlowMotionPitch = 0.75f;
constexpr uint32_t kMinStartFrequency = 30; ///< Hz; a once-played sound below it is not started.
constexpr float kPanSpacing = 15.873f;      ///< Listener units per pan step of a 2D sound.
constexpr float kFarAway2D = 100000.0f;
constexpr uint8_t kLoud = 127;

// Moves by at most `step` and never overshoots: with a step of 10, 40 toward 100 gives 50 and 95
// toward 100 gives 100.
int32_t StepToward(int32_t from, int32_t to, int32_t step) {
    return from < to ? std::min(from + step, to) : std::max(from - step, to);
}

/// An unplaced sound is heard where its pan puts it, so the two sides of a stereo pair are two sounds.
bool SamePlace(const CSoundRequest& a, const CSoundRequest& b) {
    // The test is one-sided: a placed `a` matches any `b`, and only a 2D `a` demands the same pan.
    return !a.is2D || (b.is2D && a.pan == b.pan);
}

// The sample has to match too, so an entity that changes the sample under one counter gets a new
// channel instead of an update of the old one.
bool SameSound(const CSoundRequest& playing, const CSoundRequest& entry) {
    return playing.entityIndex == entry.entityIndex && playing.counter == entry.counter &&
           playing.sampleId == entry.sampleId && SamePlace(entry, playing);
}

// Builds each echo in the shared request and queues it with AddRequest, which must have cleared
// `reflect` beforehand. Only distance and position are put back at the end; the other fields keep
// what the loop left in them.
void AddReflections(CAudioManager& manager) {
    CSoundRequest& request = manager.request;
    const float savedDistance = request.distance;
    const CVector savedPosition = request.position;
    const bool slow = CFrameTimer::IsSlowMotion();
    // In normal motion echoes start from 9/16 of the volume, so 127 becomes 71 before distance
    // lowers it further.
    const uint8_t baseVolume = slow ? request.volume : static_cast<uint8_t>(request.volume * 9 / 16);
    const uint32_t baseFrequency = request.frequency;
    const int32_t baseCounter = request.counter;
    request.maxDistance *= 0.5f;
    for (int32_t i = 0; i < CAudioManager::kMaxReflections; ++i) {
        request.counter = baseCounter + kEchoCounterStep * (i + 1);
        if (slow) {
            // Slow motion replaces the measured distances with 0, 6.25 or 12.5 units; a 0 is
            // skipped by the test below.
            manager.reflectionDistances[static_cast<size_t>(i)] =
                static_cast<float>(manager.random[static_cast<size_t>(i % 4)] % 3) * kSlowEchoSpacing;
        }
        const float r = manager.reflectionDistances[static_cast<size_t>(i)];
        // Written as a negated whole so that a NaN distance is skipped as well. The max distance
        // compared here is already halved.
        if (!(r > 0.0f && r < kEchoMaxDistance && r < request.maxDistance)) {
            continue;
        }
        const int32_t delay = SaturatingCast<int32_t>(r * (slow ? kSlowEchoDelayPerUnit : kEchoDelayPerUnit));
        // An echo this close would merge with its source: 10 units give a delay of about 2.9
        // frames and are dropped, 20 units give about 5.8 and pass.
        if (delay <= kMinEchoDelay) {
            continue;
        }
        request.echoDelay = static_cast<uint8_t>(std::min(delay, 255));
        request.distance = r;
        request.volume = CAudioManager::ComputeVolume(baseVolume, request.maxDistance, r);
        // With a base volume of 71 the limit is 4, so an echo at 4 or below takes no place in the
        // queue.
        if (request.volume <= baseVolume / 16) {
            continue;
        }
        if (slow) {
            // Slow echoes start an octave down and climb with the index: 22050 Hz gives 11025 for
            // the first and 13230 for the second.
            request.frequency = baseFrequency / 2 + static_cast<uint32_t>(i) * (baseFrequency / 2) / 5;
        } else {
            // A small random detune of less than 1/32 either way, under 689 Hz for 22050. The sum
            // is signed because the variation may be negative.
            request.frequency =
                static_cast<uint32_t>(static_cast<int64_t>(baseFrequency) +
                                      manager.RandomVariation(static_cast<int32_t>(baseFrequency / 32)));
        }
        request.priority += kEchoPriorityStep; // Each later echo matters less than the one before.
        request.position = manager.reflectionPositions[static_cast<size_t>(i)];
        manager.AddRequest();
    }
    request.distance = savedDistance;
    request.position = savedPosition;
}

/// Whether an entry of last frame's queue lives on into this frame, fading it when it is a loop.
bool CarryOver(CAudioManager& manager, CSoundRequest& entry) {
    if (entry.releaseFrames == 0) {
        return false;
    }
    if (entry.loopCount == 0) {
        if (entry.fadeStep == CSoundRequest::kFadeStepUnset) {
            // The step spreads the volume over the frames left: 100 over 5 frames falls by 20 to
            // 80, 60, 40 and 20, and is then dropped. At least 1 is taken, or a volume below the
            // frame count would not fall at all.
            entry.fadeStep = static_cast<uint8_t>(std::max(1, entry.volume / entry.releaseFrames));
        }
        if (entry.fadeStep >= entry.volume) {
            entry.releaseFrames = 0;
            return false;
        }
        entry.volume = static_cast<uint8_t>(entry.volume - entry.fadeStep);
        --entry.releaseFrames;
        // A fading loop slowly loses importance, up to priority 20, and so gives way to fresh
        // sounds when the queue is full.
        if (manager.every5thFrame && entry.priority <= kMaxFadePriority) {
            ++entry.priority;
        }
    }
    // A restart counts for the frame that asked for it; left set, it would stop and start the
    // channel again on the next frame.
    entry.restart = false;
    return true;
}

// The sample id is left out on purpose of the match: a new sample under the same entity and
// counter replaces the old sound, which is then not carried over.
bool IsRequestedAgain(const CAudioManager& manager, const CSoundRequest& entry) {
    const auto& queue = manager.queues[manager.activeQueue];
    for (uint8_t i = 0; i < manager.queueCount[manager.activeQueue]; ++i) {
        const CSoundRequest& other = queue[manager.queueOrder[manager.activeQueue][i]];
        if (other.entityIndex == entry.entityIndex && other.counter == entry.counter && SamePlace(entry, other)) {
            return true;
        }
    }
    return false;
}

// Takes the change in distance since the last frame as speed. A sound 3 units nearer with a factor
// of 10 gives v = -1, which shrinks the divisor and raises the pitch; a receding one lowers it. At
// or above the speed of sound the requested frequency stands.
void ApplyDoppler(CAudioManager& manager, int32_t channel, CSoundRequest& entry) {
    float& lastDistance = manager.channelLastDistance[static_cast<size_t>(channel)];
    if (entry.dopplerFactor != 0.0f && !gCamera.HadJumpCut() && entry.distance != lastDistance) {
        const float v = (entry.distance - lastDistance) / 30.0f * entry.dopplerFactor;
        if (std::fabs(v) < manager.speedOfSound) {
            const float shifted = manager.speedOfSound * static_cast<float>(entry.frequency) /
                                  (std::clamp(v, -kMaxDopplerSpeed, kMaxDopplerSpeed) + manager.speedOfSound);
            entry.frequency = SaturatingCast<uint32_t>(shifted);
        }
    }
    // Stored even when no shift was applied, so that the leap of a camera cut is not taken for
    // motion one frame later.
    lastDistance = entry.distance;
}

// Eases the channel toward the entry instead of jumping, which would be heard as clicks. The
// channel record holds the eased values, so the next frame goes on from there.
void UpdatePositionalChannel(CAudioManager& manager, int32_t channel, CSoundRequest& entry) {
    CSoundRequest& playing = manager.channels[static_cast<size_t>(channel)];
    ApplyDoppler(manager, channel, entry);
    // The difference is taken in 64 bits because unsigned values would wrap when the pitch falls:
    // 22050 to 11025 is -11025, limited to -6000, so the channel goes to 16050 first.
    const int64_t step = std::clamp<int64_t>(int64_t{entry.frequency} - int64_t{playing.frequency},
                                             -int64_t{kMaxFrequencyStep}, int64_t{kMaxFrequencyStep});
    playing.frequency = static_cast<uint32_t>(int64_t{playing.frequency} + step);
    const float pitch = CFrameTimer::IsSlowMotion() ? kSlowMotionPitch : 1.0f;
    // The slow-motion factor goes to the device only. Stored in the record, it would be applied
    // again on each frame.
    CSampleManager::SetChannelFrequency(channel,
                                        SaturatingCast<uint32_t>(static_cast<float>(playing.frequency) * pitch));
    playing.volume = static_cast<uint8_t>(StepToward(playing.volume, entry.volume, kMaxVolumeStep));
    CSampleManager::UpdateChannelVolume(channel, playing.volume);
    const CVector listener = CAudioManager::WorldToListener(entry.position);
    const uint8_t pan = CAudioManager::ComputePan(listener, entry.maxDistance);
    playing.pan = static_cast<uint8_t>(StepToward(playing.pan, pan, kMaxPanStep));
    CSampleManager::SetChannelPosition(channel, listener.x, listener.y, listener.z);
    CSampleManager::SetChannelDistances(channel, entry.maxDistance, entry.maxDistance / 4.0f);
}

void UpdateChannels(CAudioManager& manager) {
    const uint8_t queue = manager.activeQueue;
    for (uint8_t i = 0; i < manager.queueCount[queue]; ++i) {
        CSoundRequest& entry = manager.queues[queue][manager.queueOrder[queue][i]];
        if (entry.sampleId == AudioSample::kNone) {
            continue;
        }
        for (int32_t channel = 0; channel < manager.channelCount; ++channel) {
            CSoundRequest& playing = manager.channels[static_cast<size_t>(channel)];
            if (!SameSound(playing, entry)) {
                continue;
            }
            // Even channels are asked on even frames and odd ones on odd frames, so the end of a
            // once-played sound may be noticed a frame late.
            const bool checkedNow = (channel & 1) == static_cast<int32_t>(manager.frameCounter & 1);
            if (entry.loopCount == 0 || !checkedNow || CSampleManager::IsChannelPlaying(channel)) {
                // With `restart` set, the channel counts as unused and the entry as unmatched, so
                // StopUnusedChannels cuts the sound and StartNewSounds begins it anew in the same
                // frame.
                entry.processed = !entry.restart;
                manager.channelUsed[static_cast<size_t>(channel)] = !entry.restart;
                // Makes CarryOver work out the fade step afresh from the volume and frames then
                // left.
                entry.fadeStep = CSoundRequest::kFadeStepUnset;
                if (entry.is2D) {
                    CSampleManager::SetChannelFrequency(channel, entry.frequency);
                    CSampleManager::SetChannelVolume(channel, entry.volume);
                } else {
                    UpdatePositionalChannel(manager, channel, entry);
                }
            } else {
                // The flag on the entry keeps StartNewSounds and the next CarryOverRequests from
                // reviving the sound; clearing the record frees the channel at once.
                entry.ended = true;
                playing.ended = true;
                playing.sampleId = AudioSample::kNone;
                playing.entityIndex = kNoAudioEntity;
            }
            break;
        }
    }
}

void StopUnusedChannels(CAudioManager& manager) {
    for (int32_t channel = 0; channel < manager.channelCount; ++channel) {
        CSoundRequest& playing = manager.channels[static_cast<size_t>(channel)];
        if (playing.sampleId != AudioSample::kNone && !manager.channelUsed[static_cast<size_t>(channel)]) {
            CSampleManager::StopChannel(channel);
            playing.sampleId = AudioSample::kNone;
            playing.entityIndex = kNoAudioEntity;
        }
    }
}

void StartChannel(CAudioManager& manager, int32_t channel, CSoundRequest& entry) {
    CSoundRequest& playing = manager.channels[static_cast<size_t>(channel)];
    playing = entry;
    CVector listener = CAudioManager::PlaceByPan(entry.pan);
    // PlaceByPan puts 2D sounds up to about 1000 units out, so the range must be far larger or
    // distance would weaken them.
    float maxDistance = kFarAway2D;
    if (!entry.is2D) {
        listener = CAudioManager::WorldToListener(entry.position);
        playing.pan = CAudioManager::ComputePan(listener, entry.maxDistance);
        maxDistance = entry.maxDistance;
    }
    // Starting from the current distance keeps the first update from computing a Doppler shift
    // against the channel's previous sound.
    manager.channelLastDistance[static_cast<size_t>(channel)] = entry.distance;
    CSampleManager::InitialiseChannel(channel, entry.sampleId, entry.bank);
    const float pitch = !entry.is2D && CFrameTimer::IsSlowMotion() ? kSlowMotionPitch : 1.0f;
    CSampleManager::SetChannelFrequency(channel, SaturatingCast<uint32_t>(static_cast<float>(entry.frequency) * pitch));
    CSampleManager::SetChannelVolume(channel, entry.volume);
    CSampleManager::SetChannelLoopCount(channel, static_cast<uint32_t>(std::max(entry.loopCount, 0)));
    CSampleManager::SetChannelPosition(channel, listener.x, listener.y, listener.z);
    CSampleManager::SetChannelDistances(channel, maxDistance, maxDistance / 4.0f);
    CSampleManager::StartChannel(channel);
    manager.channelUsed[static_cast<size_t>(channel)] = true;
    entry.processed = true;
    entry.fadeStep = CSoundRequest::kFadeStepUnset;
}

int32_t StartNewSounds(CAudioManager& manager) {
    const uint8_t queue = manager.activeQueue;
    int32_t starts = 0;
    // Walks from the lightest weight up, so when free channels run out it is the least important
    // sounds that stay silent.
    for (uint8_t i = 0; i < manager.queueCount[queue]; ++i) {
        CSoundRequest& entry = manager.queues[queue][manager.queueOrder[queue][i]];
        const bool entityInUse = entry.entityIndex >= 0 && entry.entityIndex < CAudioManager::kMaxEntities &&
                                 manager.entities[static_cast<size_t>(entry.entityIndex)].inUse;
        if (entry.processed || entry.ended || !entityInUse || entry.sampleId >= AudioSample::kNone) {
            continue;
        }
        // A counter above 255 marks an echo. A delay of 5 is counted down over five frames and the
        // echo starts on the sixth; the release frame lets CarryOver keep it once the delay has
        // reached 0.
        if (entry.loopCount != 0 && entry.counter > 255 && entry.echoDelay > 0) {
            --entry.echoDelay;
            entry.releaseFrames = 1;
            continue;
        }
        if (entry.loopCount != 0 && entry.frequency < kMinStartFrequency) {
            continue;
        }
        for (int32_t tried = 0; tried < manager.channelCount; ++tried) {
            const int32_t channel = (manager.channelSearchStart + tried) % manager.channelCount;
            if (manager.channelUsed[static_cast<size_t>(channel)]) {
                continue;
            }
            if (entry.loopCount != 0) {
                // CarryOver does not count down once-played sounds, so a single release frame
                // keeps the entry alive until UpdateChannels finds that it ended.
                entry.releaseFrames = 1;
            }
            StartChannel(manager, channel, entry);
            ++starts;
            break;
        }
    }
    return starts;
}

} // namespace

// Files a copy of `request`. Slots in the queue stay where they are and only the order array is
// shifted. A request that finds no place is dropped without echoes.
void CAudioManager::AddRequest() {
    if (request.sampleId > AudioSample::kLast) {
        return;
    }
    // Lower goes first: volume 100 at priority 3 weighs 81, while full volume weighs 0 whatever
    // its priority.
    const int32_t weight = (kLoud - request.volume) * request.priority;
    auto& queue = queues[activeQueue];
    auto& order = queueOrder[activeQueue];
    uint8_t& count = queueCount[activeQueue];
    uint8_t slot = count;
    if (count < channelCount) {
        ++count;
    } else {
        slot = order[static_cast<size_t>(count - 1)];
        // On a tie the entry already queued stays.
        if (queue[slot].weight <= weight) {
            return;
        }
        // The heaviest entry leaves the order; the new one goes in at its place by weight below.
        order[static_cast<size_t>(count - 1)] = kChannelCount;
    }
    request.weight = weight;
    request.ended = false;
    if (request.is2D || CAttributeZones::IsCameraInEchoingZone()) {
        request.echoDelay = 0;
        request.reflect = false;
    }
    bool addEchoes = false;
    if (!reflectionsEnabled || request.loopCount == 0) {
        request.echoDelay = 0;
    } else {
        addEchoes = request.reflect;
    }
    queue[slot] = request;
    // The stored copy must not ask for echoes again when it is carried into a later frame.
    queue[slot].reflect = false;
    const uint8_t used = static_cast<uint8_t>(count - 1); // entries already ordered
    uint8_t at = used;
    for (uint8_t i = 0; i < used; ++i) {
        // Equal weights keep their order of arrival: a new 40 among 10, 40 and 80 goes in third.
        if (queue[order[i]].weight > weight) {
            at = i;
            break;
        }
    }
    for (uint8_t i = used; i > at; --i) {
        order[i] = order[static_cast<size_t>(i - 1)];
    }
    order[at] = slot;
    if (addEchoes) {
        // Has to be cleared first, because AddReflections calls back into AddRequest and would
        // otherwise recurse without end.
        request.reflect = false;
        AddReflections(*this);
    }
}

void CAudioManager::CarryOverRequests() {
    const uint8_t previous = static_cast<uint8_t>(1 - activeQueue);
    for (uint8_t i = 0; i < queueCount[previous]; ++i) {
        CSoundRequest& entry = queues[previous][queueOrder[previous][i]];
        if (entry.ended || IsRequestedAgain(*this, entry)) {
            continue;
        }
        // A waiting echo lives on by its delay alone and skips CarryOver, which would drop it if
        // it had no release frames.
        const bool waitingEcho = entry.counter > 255 && entry.echoDelay > 0;
        if (!waitingEcho && !CarryOver(*this, entry)) {
            continue;
        }
        // The carried entry becomes the current request, as any queued request does.
        request = entry;
        request.reflect = false;
        // Weighs the entry anew, so a fading loop moves back in the order as its volume falls.
        AddRequest();
    }
}

// The order of the steps matters: matching marks the channels in use, stopping frees the others,
// and only then can new sounds take them.
void CAudioManager::ProcessRequests() {
    const uint8_t queue = activeQueue;
    for (uint8_t i = 0; i < queueCount[queue]; ++i) {
        queues[queue][queueOrder[queue][i]].processed = false;
    }
    channelUsed.fill(false);
    UpdateChannels(*this);
    StopUnusedChannels(*this);
    const int32_t starts = StartNewSounds(*this);
    // The next search begins further on by the number of starts, which spreads new sounds over the
    // channels: from 5, three starts lead to 8.
    channelSearchStart = static_cast<uint8_t>((channelSearchStart + starts) % channelCount);
}

// Full volume within a fifth of the range, then a squared fall: volume 100 at 30 of 50 units gives
// f = 0.5 and 25. Past the range the square would grow again, so callers test the distance first,
// as AddReflections does.
uint8_t CAudioManager::ComputeVolume(uint8_t volume, float maxDistance, float distance) {
    if (maxDistance <= 0.0f) {
        return 0;
    }
    if (distance < 0.2f * maxDistance) {
        return volume;
    }
    const float f = (maxDistance - distance) / (0.8f * maxDistance);
    const int32_t result = SaturatingCast<int32_t>(f * f * static_cast<float>(volume));
    return (result & 0x80) != 0 ? kLoud : static_cast<uint8_t>(std::clamp(result, 0, 127));
}

// Returns a value strictly between -bound and bound. The result moves the cursor, and an odd one
// flips the sign: a pool value of 1000 with bound 689 gives 311, which flips it.
int32_t CAudioManager::RandomVariation(int32_t bound) {
    if (bound <= 0) {
        // Also keeps zero out of the modulo below; AddReflections passes 0 for frequencies under
        // 32 Hz.
        return 0;
    }
    const uint32_t pick = (static_cast<uint32_t>(bound) + randomCursor) % 5;
    const int32_t c = static_cast<int32_t>(random[pick] % static_cast<uint32_t>(bound));
    randomCursor += static_cast<uint32_t>(c);
    if ((c & 1) != 0) {
        randomSign = !randomSign;
    }
    return randomSign ? c : -c;
}

CVector CAudioManager::WorldToListener(const CVector& position) {
    const CMatrix& camera = gCamera.m_matrix;
    const CVector d = position - camera.position;
    return {DotProduct(d, camera.right), DotProduct(d, camera.forward), DotProduct(d, camera.up)};
}

// Pans placed sounds between 20 and 107 only, so none sits wholly on one side. A table value of 10
// gives 53 for positive x and 73 otherwise.
uint8_t CAudioManager::ComputePan(const CVector& listenerPosition, float maxDistance) {
    const float unit = maxDistance / 64.0f;
    // The size is taken before the cast, so that no distance, however far, reads outside the table.
    const int32_t k = std::min(SaturatingCast<int32_t>(std::fabs(listenerPosition.x / unit)), 63);
    const int32_t d = AudioPanTable[static_cast<size_t>(k)];
    if (listenerPosition.x > 0.0f) {
        return static_cast<uint8_t>(d < 43 ? 63 - d : 20);
    }
    return static_cast<uint8_t>(d < 44 ? 63 + d : 107);
}

// Listener space has +x on the left, so pan 0 (left) takes positive x.
CVector CAudioManager::PlaceByPan(uint8_t pan) {
    // Pan 0 lands near +1000, 63 at 0 and 127 near -1016.
    return {(CSoundRequest::kCentrePan - static_cast<float>(pan)) * kPanSpacing, 0.0f, 0.0f};
}

// Height counts for only 0.65 of its size: 10 units straight up give 42.25, not 100. Compare the
// result with a squared radius.
float CAudioManager::GetDistanceSquared(const CVector& position) {
    const CVector& listener = gCamera.m_matrix.position;
    const float dx = position.x - listener.x;
    const float dy = position.y - listener.y;
    const float dz = 0.65f * (position.z - listener.z);
    return dx * dx + dy * dy + dz * dz;
}

// Queues a 2D loop as a left and a right sound that differ only in pan, which SamePlace uses to
// tell them apart. The entity index is taken from what `request` already holds, so the caller sets
// it first; without an entity in use no channel is started.
void CAudioManager::PlayStereoSample(int32_t sample, uint8_t bank, int32_t counter, int32_t priority,
                                     uint32_t frequency, uint8_t volume, int32_t releaseFrames, bool leftOnly) {
    request.sampleId = sample;
    request.bank = bank;
    request.counter = counter;
    request.priority = priority;
    request.frequency = frequency;
    request.volume = volume;
    request.releaseFrames = releaseFrames;
    // As a loop it has to be requested again every frame; once that stops, it fades over
    // `releaseFrames`.
    request.loopCount = 0;
    request.is2D = true;
    request.reflect = false;
    request.restart = false;
    request.pan = 0;
    AddRequest();
    if (!leftOnly) {
        request.pan = kLoud;
        AddRequest();
    }
}
