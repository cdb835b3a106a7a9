/*
 * Picks at most one pedestrian comment to request in each service call. Waiting comments sit in
 * two queues sorted by volume: the loudest of the current queue is tried, then those with life
 * left move to the other queue, which becomes current. A comment whose sample is not decoded yet
 * can wait this way over several frames, and a short history keeps recent samples from repeating.
 */
#include <algorithm>

#include "audio/device/SampleManager.h"
#include "audio/manager/AudioManager.h"

namespace {

constexpr uint32_t kFirstAnyTimeComment = 4229; ///< Comments 4,229 to 5,155 may be decoded at any time.
constexpr uint32_t kLastAnyTimeComment = 5155;
constexpr uint8_t kCommentBank = 2;
constexpr int32_t kCommentPriority = 3;
constexpr int32_t kCommentPitchSpread = 750;
constexpr float kCommentDoppler = 3.0f;
constexpr float kCommentMaxDistance = 40.0f;
constexpr uint8_t kMaxLife = 127;

bool HeardLately(const PedCommentQueues& comments, uint32_t sample) {
    return std::find(comments.history.begin(), comments.history.end(), sample) != comments.history.end();
}

// Not a plain query: when the sample is missing it also asks for it to be loaded. The answer is
// then false, and the entry is left to try again in a later frame.
bool IsDecoded(uint32_t sample) {
    const auto id = static_cast<int32_t>(sample);
    if (CSampleManager::IsPedCommentLoaded(id)) {
        return true;
    }
    if (sample >= kFirstAnyTimeComment && sample <= kLastAnyTimeComment) {
        CSampleManager::LoadPedCommentAnyTime(id);
    } else {
        CSampleManager::LoadPedComment(id);
    }
    return false;
}

void PlayComment(CAudioManager& manager, PedCommentEntry& entry) {
    CSoundRequest& request = manager.request;
    request.entityIndex = entry.entityIndex;
    request.counter = 0;
    request.sampleId = static_cast<int32_t>(entry.sample);
    request.bank = kCommentBank;
    request.is2D = false;
    request.priority = kCommentPriority;
    // Added as signed 64-bit, so a negative variation lowers the frequency and does not wrap
    // round.
    request.frequency =
        static_cast<uint32_t>(static_cast<int64_t>(CSampleManager::GetSampleFrequency(request.sampleId)) +
                              manager.RandomVariation(kCommentPitchSpread));
    request.volume = entry.volume;
    request.distance = entry.distance;
    request.loopCount = 1;
    request.dopplerFactor = kCommentDoppler;
    request.maxDistance = kCommentMaxDistance;
    request.restart = true;
    request.position = entry.position;
    request.reflect = true;
    // Written through the reference into the queue itself, where ServicePedComments reads it when
    // choosing what to carry over.
    entry.framesToLive = PedCommentEntry::kPlayed;
    PedCommentQueues& comments = manager.comments;
    if (!entry.noHistory) {
        comments.history[comments.historyIndex] = entry.sample;
        // The history is a ring: once full, the next sample replaces the oldest.
        comments.historyIndex = static_cast<uint8_t>((comments.historyIndex + 1) % PedCommentQueues::kHistory);
    }
    manager.AddRequest();
}

// Looks at the first entry only. While its sample is loading, quieter comments wait too, even if
// theirs are ready.
void TryLoudest(CAudioManager& manager) {
    PedCommentQueues& comments = manager.comments;
    const uint8_t queue = comments.current;
    if (comments.count[queue] == 0) {
        return;
    }
    PedCommentEntry& entry = comments.queues[queue][comments.order[queue][0]];
    if (!entry.noHistory && HeardLately(comments, entry.sample)) {
        entry.framesToLive = PedCommentEntry::kPlayed;
        return;
    }
    if (IsDecoded(entry.sample)) {
        PlayComment(manager, entry);
    }
}

} // namespace

/// Adds a comment to a queue, loudest first: a full queue gives up its quietest entry unless the new one is quieter.
void AddPedCommentToQueue(PedCommentQueues& comments, uint8_t queue, const PedCommentEntry& entry) {
    auto& entries = comments.queues[queue];
    auto& order = comments.order[queue];
    uint8_t& count = comments.count[queue];
    uint8_t slot = count;
    if (count < PedCommentQueues::kCapacity) {
        ++count;
    } else {
        // Entries stay in their slots and only the order is sorted, so the newcomer takes over the
        // quietest entry's slot. At equal volume the newcomer wins.
        slot = order[static_cast<size_t>(count - 1)];
        if (entry.volume < entries[slot].volume) {
            return;
        }
        order[static_cast<size_t>(count - 1)] = PedCommentQueues::kEmpty;
    }
    entries[slot] = entry;
    const uint8_t used = static_cast<uint8_t>(count - 1);
    uint8_t at = used;
    // Finds the first quieter entry, so equals keep their order of arrival: a new 60 among 90, 60,
    // 40 goes in third.
    for (uint8_t i = 0; i < used; ++i) {
        if (entries[order[i]].volume < entry.volume) {
            at = i;
            break;
        }
    }
    for (uint8_t i = used; i > at; --i) {
        order[i] = order[static_cast<size_t>(i - 1)];
    }
    order[at] = slot;
}

void CAudioManager::ServicePedComments() {
    TryLoudest(*this);
    const uint8_t old = comments.current;
    const uint8_t next = static_cast<uint8_t>(1 - old);
    comments.current = next;
    for (uint8_t i = 0; i < comments.count[old]; ++i) {
        PedCommentEntry entry = comments.queues[old][comments.order[old][i]];
        // An entry moved with 0 left still gets one more frame. Starting from 2, it is present in
        // three calls, with 2, 1 and 0, and is then dropped.
        if (entry.framesToLive >= 1 && entry.framesToLive <= kMaxLife) {
            --entry.framesToLive;
            AddPedCommentToQueue(comments, next, entry);
        }
    }
    comments.order[old].fill(PedCommentQueues::kEmpty);
    comments.count[old] = 0;
}
