// Choosing the next request and reading it from the archive.

#include "base/ScopedValue.h"
#include "control/Pad.h"
#include "streaming/CdStream.h"
#include "streaming/StreamerState.h"
#include "streaming/TexDictionaryPool.h"
#include "streaming/cutscene/Cutscene.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"

#include <string>

using namespace streamer;

namespace {

// Picks the next resource to read and carries it from the image archive through conversion.
// RequestSearch walks the requested list; BeginRead takes the choice off that list, gives the
// channel a buffer and queues the read; ConvertRead hands the finished sectors on and clears the
// channel. StartNextRead and ProcessChannel do this a step at a time without waiting, while
// LoadAllRequested does it in a loop that blocks. Both ways share gState.channels, where a channel
// goes from Idle to Reading and back, by way of Failed when a read must be retried.
constexpr int kMaxReadAttempts = 10;
constexpr int32_t kStreamedImage = 0; ///< The stream reads only the first image archive.
constexpr int kBulkChannel = 0;

/// Walks the requested list for what is best read next.
class RequestSearch {
public:
    RequestSearch(uint32_t position, bool priorityMode) : position(position) {
        Walk(priorityMode);
        // Nothing that can be read carries the priority flag, so the count drops to zero and the
        // whole list is walked. Later walks in priority mode then take in all requests too, until
        // the count rises again.
        if (GetChoice() == kNoResource && CResourceStreamer::GetTable().numPriorities != 0) {
            CResourceStreamer::GetTable().numPriorities = 0;
            Walk(false);
        }
    }

    /// The nearest file ahead of the read head, or else the first of the archive.
    int GetChoice() const { return ahead != kNoResource ? ahead : lowest; }
    /// Whether another search could find what this one had already passed.
    bool HasChangedList() const { return changedList; }

private:
    void Walk(bool priorityMode) {
        const CResourceTable& table = CResourceStreamer::GetTable();
        for (int resource = table.requested.head; resource != kNoResource;) {
            // Read before Consider, which can take the resource off this list.
            const int next = SlotOf(resource).next;
            if (!priorityMode || table.numPriorities == 0 || SlotOf(resource).flags.Test(ResourceFlag::Priority)) {
                Consider(resource);
            }
            resource = next;
        }
    }

    void Consider(int resource) {
        const CResourceSlot& slot = SlotOf(resource);
        if (IsUnusable(resource)) {
            Settle(resource, LoadState::NotLoaded);
        } else if (!IsEligible(resource)) {
            return;
        } else if (slot.size == 0) {
            Settle(resource, LoadState::Loaded);
        } else {
            KeepLower(lowest, resource);
            // With the head at 500 and files at 100, 600 and 900, lowest ends as 100 and ahead as
            // 600, and 600 is chosen. With the head at 1000 nothing is ahead, so the choice goes
            // back to 100.
            if (slot.position >= position) {
                KeepLower(ahead, resource);
            }
        }
    }

    bool IsEligible(int resource) {
        if (KindOfResource(resource) == ResourceKind::Animation) {
            return !CutsceneActive && CResourceStreamer::IsLoaded(FixedModel::DefaultCivilian);
        }
        const ResourceFlags flags = SlotOf(resource).flags;
        // The animation file is asked for only once the dictionary is loaded or being read,
        // because && stops at the first false. Both requests take over the model's own flags.
        return EnsureUnderWay(DictionaryOf(resource), flags) && EnsureUnderWay(AnimFileOf(resource), flags);
    }

    /// True when a model need not wait for the dependency; otherwise that is requested.
    bool EnsureUnderWay(int dependency, ResourceFlags flags) {
        const LoadState state = CResourceStreamer::GetState(dependency);
        if (dependency == kNoResource || state == LoadState::Loaded || state == LoadState::Reading) {
            return true;
        }
        CResourceStreamer::RequestResource(dependency, flags);
        // Only a real change of state counts. If a dependency that was already requested set this
        // too, LoadAllRequested could search again for ever while nothing can be read.
        changedList |= CResourceStreamer::GetState(dependency) != state;
        return false;
    }

    void Settle(int resource, LoadState state) {
        CResourceStreamer::GetTable().TakeRequest(resource, state);
        changedList = true;
    }

    static void KeepLower(int& best, int resource) {
        if (best == kNoResource || SlotOf(resource).position < SlotOf(best).position) {
            best = resource;
        }
    }

    uint32_t position = 0;
    int ahead = kNoResource;
    int lowest = kNoResource;
    bool changedList = false;
};

bool IsWorthReading(int resource) {
    const ResourceKind kind = KindOfResource(resource);
    return kind == ResourceKind::Model || kind == ResourceKind::Collision || SlotOf(resource).IsWanted() ||
           IsNeededByPendingModel(resource);
}

bool IsBusy(CdStreamStatus status) {
    return status == CdStreamStatus::Queued || status == CdStreamStatus::Reading;
}

void CloseRead(int index) {
    // This also resets the failure count. The failed channel is cleared here and not when a retry
    // is queued, so Update serves that channel alone until its read is settled.
    gState.channels[index] = {};
    if (gState.failedChannel == index) {
        gState.failedChannel = kNoChannel;
    }
}

/// True when that was the last attempt, and the channel is idle again. A read whose resource has since been removed is
/// retried all the same, and its sectors thrown away once they arrive.
bool NoteReadFailure(int index) {
    ReadChannel& channel = gState.channels[index];
    // Failures 1 to 9 leave the channel Failed, to be queued again; the tenth gives up the
    // resource and closes the channel.
    if (++channel.numFailures < kMaxReadAttempts) {
        channel.state = ChannelState::Failed;
        gState.failedChannel = index;
        return false;
    }
    if (channel.resource != kNoResource) {
        const char* archive = CdStream_GetImageName(kStreamedImage);
        const std::string reason =
            std::string("its sectors cannot be read from ") + (archive != nullptr ? archive : "the archive");
        GiveUp(channel.resource, reason.c_str());
    }
    CloseRead(index);
    return true;
}

void QueueRead(int index) {
    ReadChannel& channel = gState.channels[index];
    // Set before the call, because a refused read makes NoteReadFailure set Failed, which must not
    // be overwritten.
    channel.state = ChannelState::Reading;
    if (!CdStream_Read(index, channel.buffer.get(), channel.sector, channel.count)) {
        NoteReadFailure(index);
    }
}

void BeginRead(int index, int resource) {
    const CResourceSlot& slot = SlotOf(resource);
    void* block = base::cMainMemoryManager::Instance().Allocate(size_t{slot.size} * kImageSectorSize);
    gState.channels[index] = {.resource = resource,
                              .buffer = RelocBlobPtr(static_cast<uint8_t*>(block)),
                              .sector = slot.position,
                              .count = slot.size};
    CResourceStreamer::GetTable().TakeRequest(resource, LoadState::Reading);
    QueueRead(index);
}

/// True when the channel holds the sectors; false when it is idle, or has given up.
bool WaitForRead(int index) {
    const ReadChannel& channel = gState.channels[index];
    // A finished read leaves the state at Reading, which ProcessChannel needs to pick it up. The
    // loop ends because each failure adds to the count, and the last one makes the channel Idle.
    while (channel.state != ChannelState::Idle) {
        if (channel.state == ChannelState::Failed) {
            QueueRead(index);
            continue;
        }
        CdStream_Sync(index);
        if (CdStream_GetStatus(index) == CdStreamStatus::Ok) {
            return true;
        }
        NoteReadFailure(index);
    }
    return false;
}

bool MakeRoomForVehicle(int resource) {
    if (CModelInfoStore::GetVehicle(resource) == nullptr ||
        CResourceStreamer::GetNumVehicleModels() < CResourceStreamer::kMaxVehicleModels) {
        return true;
    }
    // At the limit, a displaced vehicle makes room. If none can be displaced, a kept model may
    // still exceed the limit as long as the ring has a free entry.
    return CResourceStreamer::RemoveOldestVehicleModel() ||
           (CResourceStreamer::IsKept(resource) && CResourceStreamer::FindFreeVehicleSlot() >= 0);
}

void DropVehicle(int model) {
    CResourceStreamer::RemoveResource(model);
    if (CResourceStreamer::IsKept(model)) {
        CResourceStreamer::RequestResource(model, SlotOf(model).flags);
    } else if (CModelInfoStore::Get(model)->GetTexDictionaryRefCount() == 0) {
        CResourceStreamer::RemoveResource(DictionaryOf(model));
    }
}

/// The channel is idle during the conversion, but still names its resource, which keeps what a model needs loaded.
bool ConvertRead(int index) {
    ReadChannel& channel = gState.channels[index];
    channel.state = ChannelState::Idle;
    const bool converted = CResourceStreamer::ConvertResource(std::move(channel.buffer), channel.resource);
    CloseRead(index);
    return converted;
}

enum class BulkRead : uint8_t {
    Loaded,
    GivenUp,      ///< Its sectors could not be read.
    NotConverted, ///< Removed, and requested again unless it has failed too often.
};

BulkRead LoadNow(int resource) {
    BeginRead(kBulkChannel, resource);
    if (!WaitForRead(kBulkChannel)) {
        return BulkRead::GivenUp;
    }
    if (!ConvertRead(kBulkChannel)) {
        return BulkRead::NotConverted;
    }
    // A simple model loaded this way is shown at full alpha straight away instead of fading in.
    if (CSimpleModelInfo* simple = CModelInfoStore::GetSimple(resource)) {
        simple->alpha = kFullyVisible;
    }
    return BulkRead::Loaded;
}

} // namespace

void streamer::FinishReads() {
    for (int index = 0; index < CResourceStreamer::kNumChannels; ++index) {
        if (WaitForRead(index)) {
            CResourceStreamer::ProcessChannel(index);
        }
    }
}

int CResourceStreamer::GetNextRequested(uint32_t position, bool priorityMode) {
    return RequestSearch(position, priorityMode).GetChoice();
}

void CResourceStreamer::StartNextRead(int channel) {
    if (gState.channels[channel].state != ChannelState::Idle) {
        return;
    }
    int resource = GetNextRequested(CdStream_GetLastReadEnd(), true);
    while (resource != kNoResource && !IsWorthReading(resource)) {
        RemoveResource(resource);
        // The search resumes just behind the file that was dropped: after one at 200 with size 30
        // it continues from 230.
        resource = GetNextRequested(SlotOf(resource).position + SlotOf(resource).size, true);
    }
    if (resource != kNoResource) {
        BeginRead(channel, resource);
    }
}

// Returns true when the channel is done with its read, whatever came of it, and false while it is
// still reading or waits for a retry.
bool CResourceStreamer::ProcessChannel(int index) {
    const ReadChannel& channel = gState.channels[index];
    if (channel.state != ChannelState::Reading) {
        return channel.state == ChannelState::Idle;
    }
    const CdStreamStatus status = CdStream_GetStatus(index);
    if (status != CdStreamStatus::Ok) {
        return !IsBusy(status) && NoteReadFailure(index);
    }
    if (channel.resource == kNoResource) {
        CloseRead(index);
    } else if (MakeRoomForVehicle(channel.resource)) {
        ConvertRead(index);
    } else {
        DropVehicle(channel.resource);
        CloseRead(index);
    }
    return true;
}

void CResourceStreamer::RetryFailedChannel(int channel) {
    CPad::StopAllVibration();
    if (gState.channels[channel].state == ChannelState::Failed) {
        // The same read goes out again once the stream no longer works on this channel.
        if (!IsBusy(CdStream_GetStatus(channel))) {
            QueueRead(channel);
        }
    } else {
        ProcessChannel(channel);
    }
}

bool CResourceStreamer::LoadAllRequested(bool priorityFirst) {
    // A call made while the loop below is running returns true at once without loading anything;
    // the running loop can take up its requests.
    if (gState.bulkLoading) {
        return true;
    }
    const ScopedValue guard(gState.bulkLoading, true);
    // Frees the bulk channel, which BeginRead overwrites without looking, and brings in
    // dependencies that were already being read.
    FinishReads();

    bool allLoaded = true;
    while (true) {
        const RequestSearch search(0, priorityFirst);
        if (search.GetChoice() == kNoResource) {
            // Settled or newly requested resources may unblock others that were passed, so the
            // list is searched again. Without a change the rest cannot go on, such as animations
            // during a cutscene, and the loop ends although requests remain.
            if (!search.HasChangedList()) {
                return allLoaded;
            }
            continue;
        }
        // What is still requested after a conversion that failed is left to the streamer's frames.
        const BulkRead read = LoadNow(search.GetChoice());
        if (read == BulkRead::NotConverted) {
            return false;
        }
        allLoaded &= read == BulkRead::Loaded;
    }
}
