/*
 * Carries out sector reads on a worker thread, so that the caller can go on while the data
 * arrives. CdStream_Read fills a channel, queues it and posts `wakeUps`; the thread takes the
 * oldest request, reads with the mutex released and leaves the outcome in the channel's status.
 * The caller polls that with CdStream_GetStatus or blocks in CdStream_Sync until the thread posts
 * `finished`. The queue holds plain pointers to channels, so these are created before the thread
 * starts and cleared only after it has ended. Archives must be added after CdStream_Init, which
 * drops those already open.
 */
#include "streaming/CdStream.h"

#include "base/Log.h"
#include "platform/FileAccess.h"
#include "platform/FileSystem.h"
#include "platform/Semaphore.h"
#include "platform/Thread.h"
#include "streaming/ImageDirectory.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <queue>
#include <utility>
#include <vector>

namespace {

struct SectorRead {
    IFile* file = nullptr; ///< Null when no image is open.
    void* buffer = nullptr;
    uint32_t sector = 0;
    uint32_t count = 0; ///< Sectors.
};

struct CdStreamChannel {
    SectorRead read;
    CdStreamStatus status = CdStreamStatus::Ok;
    bool waitRequested = false; ///< A caller waits on `finished`.
    /// One count for all channels, which serves because only one caller waits at a time.
    Platform::Semaphore finished{"SyncSema", 0};

    // Covers the time from queueing to outcome. CdStream_Read refuses a busy channel, so a channel
    // is in the queue at most once.
    bool IsBusy() const { return status == CdStreamStatus::Queued || status == CdStreamStatus::Reading; }
};

struct CdImage {
    FilePtr file;
    std::string path;
};

class StreamThread final : public Platform::Thread {
public:
    StreamThread() : Thread("Stream", Platform::kGameThreadStackSize) {}

private:
    int Run() override;
};

struct CdStream {
    // Stops the thread before the members are destroyed, since it still uses the mutex, the queue
    // and the channels.
    ~CdStream() { StopThread(); }

    void StopThread() {
        // Channels exist only while the thread runs, so a second stop does nothing.
        if (!channels.empty()) {
            wakeUps.Post(); // One more than there are requests: the last finds the queue empty.
            // The channels may go only after the join. With two requests open there are three
            // wake-ups: two lead to reads, and the third ends the thread.
            thread.Join();
            channels.clear();
        }
    }

    CdStreamChannel* FindChannel(int32_t index) {
        return index >= 0 && index < std::ssize(channels) ? &channels[static_cast<size_t>(index)] : nullptr;
    }

    std::array<CdImage, kMaxCdImages> images;
    int32_t imageCount = 0;
    // Not guarded by the mutex; the stream thread does not touch it.
    uint32_t lastReadEnd = 0;

    std::mutex mutex;                      ///< Guards the channels' fields and the queue.
    std::vector<CdStreamChannel> channels; ///< Empty while the thread does not run.
    std::queue<CdStreamChannel*> requests;
    Platform::Semaphore wakeUps{"CdStream", 0}; ///< Posted once for each request.
    StreamThread thread;
};

CdStream& Service() {
    static CdStream service;
    return service;
}

/// A read that delivers any data succeeds: the last file of an archive need not fill its last sector.
bool Perform(const SectorRead& read) {
    // Widened to 64 bits before multiplying, so that a large count cannot overflow; the seek
    // offset is treated likewise.
    const int64_t length = int64_t{read.count} * kImageSectorSize;
    return read.file != nullptr && read.file->Seek(uint64_t{read.sector} * kImageSectorSize) &&
           read.file->Read(read.buffer, length) > 0;
}

int StreamThread::Run() {
    CdStream& service = Service();
    for (;;) {
        service.wakeUps.Wait();
        std::unique_lock lock(service.mutex);
        // Every request brings its own wake-up, so an empty queue can only mean the extra one from
        // StopThread.
        if (service.requests.empty()) {
            return 0;
        }
        CdStreamChannel& channel = *service.requests.front();
        service.requests.pop();
        channel.status = CdStreamStatus::Reading;
        // Copied under the lock, so that Perform needs nothing from the channel while the mutex is
        // free.
        const SectorRead read = channel.read;

        // The mutex is released for the slow part; otherwise status queries and new requests would
        // block until the read is done.
        lock.unlock();
        const bool succeeded = Perform(read);
        lock.lock();

        channel.status = succeeded ? CdStreamStatus::Ok : CdStreamStatus::Failed;
        // Posts only when a caller waits. An unclaimed post would stay in the semaphore and let a
        // later CdStream_Sync return too early.
        if (std::exchange(channel.waitRequested, false)) {
            channel.finished.Post();
        }
    }
}

void CdStream_InitThread(CdStream& service) {
    if (!service.thread.Start()) {
        FatalError("The stream thread cannot be started");
    }
}

} // namespace

void CdStream_Init(int32_t channelCount) {
    // Starting again first finishes what is queued and closes the images. With a count of zero or
    // less no thread starts, and every read is refused for want of a channel.
    CdStream_Shutdown();
    if (channelCount > 0) {
        Service().channels.resize(static_cast<size_t>(channelCount));
        CdStream_InitThread(Service());
    }
}

void CdStream_Shutdown() {
    CdStream& service = Service();
    // The thread must end before the images close, because queued reads hold raw pointers to the
    // files.
    service.StopThread();
    service.images = {};
    service.imageCount = 0;
    service.lastReadEnd = 0;
}

bool CdStream_AddImage(std::string_view path) {
    CdStream& service = Service();
    if (service.imageCount == kMaxCdImages) {
        LogError("%s: only %d image archives can be open", std::string(path).c_str(), kMaxCdImages);
        return false;
    }
    FilePtr file = FileSystem_Open(path);
    if (!file) {
        LogOpenFailure(path, "rb");
        return false;
    }
    service.images[static_cast<size_t>(service.imageCount++)] = {std::move(file), std::string(path)};
    return true;
}

int32_t CdStream_GetImageCount() {
    return Service().imageCount;
}

const char* CdStream_GetImageName(int32_t index) {
    const CdStream& service = Service();
    return index >= 0 && index < service.imageCount ? service.images[static_cast<size_t>(index)].path.c_str() : nullptr;
}

int64_t CdStream_GetImageSize(int32_t index) {
    CdStream& service = Service();
    const std::lock_guard lock(service.mutex);
    return index >= 0 && index < service.imageCount ? service.images[static_cast<size_t>(index)].file->GetSize() : -1;
}

bool CdStream_Read(int32_t channelIndex, void* buffer, uint32_t sector, uint32_t count) {
    CdStream& service = Service();
    // Set before any check, so that refused reads count too: sector 100 with a count of 8 gives
    // 108.
    service.lastReadEnd = sector + count;
    const std::lock_guard lock(service.mutex);
    CdStreamChannel* channel = service.FindChannel(channelIndex);
    if (channel == nullptr) {
        return false;
    }
    // Even a refused read points the channel at the first image: a queued read that was asked for before any image
    // opened then reads from it.
    channel->read.file = service.images[0].file.get();
    if (channel->IsBusy()) {
        return false;
    }
    // The whole request is replaced, so the file set above is carried over; left out, it would
    // become null.
    channel->read = {channel->read.file, buffer, sector, count};
    channel->status = CdStreamStatus::Queued;
    service.requests.push(channel);
    service.wakeUps.Post();
    return true;
}

CdStreamStatus CdStream_GetStatus(int32_t channelIndex) {
    CdStream& service = Service();
    const std::lock_guard lock(service.mutex);
    CdStreamChannel* channel = service.FindChannel(channelIndex);
    if (channel == nullptr) {
        return CdStreamStatus::Ok;
    }
    // A finished status is replaced by `Ok` as it is handed out: a failed read gives `Failed`
    // once, then `Ok`. A busy status stays, for the thread to change.
    return channel->IsBusy() ? channel->status : std::exchange(channel->status, CdStreamStatus::Ok);
}

CdStreamStatus CdStream_Sync(int32_t channelIndex) {
    CdStream& service = Service();
    std::unique_lock lock(service.mutex);
    CdStreamChannel* channel = service.FindChannel(channelIndex);
    if (channel == nullptr) {
        return CdStreamStatus::Ok;
    }
    if (channel->IsBusy()) {
        // Set under the same lock as the busy test, so the thread cannot finish in between and
        // miss the waiter. The lock is dropped before the wait because the thread needs it to
        // store its outcome.
        channel->waitRequested = true;
        lock.unlock();
        channel->finished.Wait();
        lock.lock();
    }
    return channel->status;
}

void CdStream_WaitUntilIdle() {
    for (int32_t channel = 0; channel < std::ssize(Service().channels); ++channel) {
        // The results are dropped here, but a failure stays in its channel for CdStream_GetStatus.
        CdStream_Sync(channel);
    }
}

uint32_t CdStream_GetLastReadEnd() {
    return Service().lastReadEnd;
}
