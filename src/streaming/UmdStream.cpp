/*
 * Reads game files on one worker thread, fed by a fixed pool of requests. Queueing a read moves a
 * free request to the pending list; the worker takes the head of that list, reads, moves the
 * request to the finished list and runs its callback; polling returns the result and frees the
 * request. One mutex guards the lists, while two event-flag bits carry the signals: one wakes the
 * worker, the other tells a waiter that a pass is over.
 */
#include "streaming/UmdStream.h"

#include "base/Log.h"
#include "display/pgl/Thread.h"
#include "platform/EventFlag.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <limits>

namespace {

// Bits of the service's event flag.
constexpr uint32_t kRequestsPending = 1;
constexpr uint32_t kPassFinished = 2;
constexpr uint32_t kServiceCreated = 4;

constexpr int kReadAttempts = 10;
constexpr int kRetryDelayMs = 1;
constexpr uint32_t kLongestRead = std::numeric_limits<int32_t>::max();

// Outlives the service: the first numbers its requests 0 to 63, a second goes on from 64.
int32_t gNextRequestId = 0;

/// Flags are never given back, so a service that is created anew keeps its predecessor's.
EventFlagId ServiceFlag() {
    static const EventFlagId id = EventFlag_Create("UmdStreamEventFlag", 1, 0);
    return id;
}

// The request must be on `from`, because splice cannot take the end iterator that a failed find
// returns.
void MoveToTail(UmdRequest& request, std::list<UmdRequest*>& from, std::list<UmdRequest*>& to) {
    to.splice(to.end(), from, std::find(from.begin(), from.end(), &request));
}

} // namespace

cUmdStream::cUmdStream() {
    for (UmdRequest& request : requests) {
        request.id = gNextRequestId++;
        freeList.push_back(&request);
    }
    EventFlag_Clear(ServiceFlag(), 0);
    EventFlag_Set(ServiceFlag(), kServiceCreated);
    ready = true;
    if (ServiceFlag() == kNoEventFlag || !worker.Start()) {
        FatalError("The file-read service cannot be started");
    }
}

// Raising the bit wakes a worker that sleeps with nothing queued. The lock must be gone before
// Join, as the worker needs the mutex to see `stopping`.
cUmdStream::~cUmdStream() {
    {
        const Lock lock(mutex);
        stopping = true;
        EventFlag_Set(ServiceFlag(), kRequestsPending);
    }
    worker.Join();
}

int cUmdStream::Worker::Run() {
    service.ThreadMain();
    return 0;
}

void cUmdStream::ThreadMain() {
    {
        const Lock lock(mutex);
        workerId = Platform::GetThreadId();
    }
    while (ServeRequests()) {
        EventFlag_Set(ServiceFlag(), kPassFinished);
    }
}

// Serves at most one request. The pending bit stays raised while requests are left, so the next
// wait returns at once. It is cleared under the mutex that QueueRead holds when raising it, so no
// new request loses its signal.
bool cUmdStream::ServeRequests() {
    EventFlag_Wait(ServiceFlag(), kRequestsPending, kEventFlagAll);
    Lock lock(mutex);
    if (!stopping && !pendingList.empty()) {
        ServeFirstRequest(lock);
    }
    if (pendingList.empty()) {
        EventFlag_Clear(ServiceFlag(), ~kRequestsPending);
    }
    return !stopping;
}

// `current` stays set until the callback has returned, which Close and WaitUntilIdle rely on. The
// handle is copied first, since the callback may poll the request and so clear its handle.
void cUmdStream::ServeFirstRequest(Lock& lock) {
    UmdRequest& request = *pendingList.front();
    current = &request;
    currentHandle = request.handle;
    // A last chance for a client to cancel before the read holds the mutex.
    lock.unlock();
    lock.lock();
    // Zero after a cancel in the gap above, or for a read at the end of the file; `result` is then
    // still 0 from QueueRead.
    if (request.length != 0) {
        request.result = ReadWithRetries(*request.handle->file, request.filePosition, request.buffer, request.length);
    }
    Finish(request, lock);
    current = nullptr;
    currentHandle = nullptr;
}

// Seeks again for each attempt, because a short read may have moved the file's position. A partial
// read counts as a failure.
int32_t cUmdStream::ReadWithRetries(IFile& file, uint32_t position, void* buffer, uint32_t length) {
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        if (file.Seek(position) && file.Read(buffer, length) == length) {
            return static_cast<int32_t>(length);
        }
        pglSleepMs(kRetryDelayMs);
    }
    return 0;
}

// The request is on the finished list before the callback runs, so the callback can poll it. It
// may be in use again afterwards, so nothing here touches it after the call.
void cUmdStream::Finish(UmdRequest& request, Lock& lock) {
    request.length = 0;
    request.state = UmdRequestState::Finished;
    MoveToTail(request, pendingList, finishedList);
    if (const UmdCallback callback = request.callback) {
        lock.unlock();
        callback(&request);
        lock.lock();
    }
}

// Finishing the worker's request here would run its callback twice. A zero length makes the worker
// skip the read instead.
void cUmdStream::Cancel(UmdRequest& request, Lock& lock) {
    if (&request == current) {
        request.length = 0; // The worker finishes it.
    } else {
        Finish(request, lock);
    }
}

// Raising the pending bit forces a pass even when the worker is idle, so a signal will follow.
// That signal may stem from an earlier pass, hence the new test each time. The worker must not
// wait here, since it raises the signal itself.
void cUmdStream::WaitUntil(const std::function<bool()>& condition) {
    // A waiter clears the bit that woke it, so with two at once one could sleep through the last pass.
    const Lock onlyWaiter(waiterMutex);
    Lock lock(mutex);
    while (!condition()) {
        EventFlag_Set(ServiceFlag(), kRequestsPending);
        lock.unlock();
        EventFlag_Wait(ServiceFlag(), kPassFinished, kEventFlagAll | kEventFlagClearPattern);
        lock.lock();
    }
}

UmdHandle* cUmdStream::Open(std::string_view name) {
    const Lock lock(mutex);
    FilePtr file = FileSystem_Open(name);
    if (!file) {
        return nullptr;
    }
    const int64_t size = std::clamp<int64_t>(file->GetSize(), 0, std::numeric_limits<uint32_t>::max());
    return new UmdHandle{static_cast<uint32_t>(size), 0, std::move(file)};
}

// Leaves out a taken request whose length is already 0; otherwise Close would cancel it over and
// over while holding the mutex.
UmdRequest* cUmdStream::FindWaitingRequest(const UmdHandle* handle) const {
    const auto found = std::find_if(pendingList.begin(), pendingList.end(), [&](const UmdRequest* request) {
        return request->handle == handle && (request != current || request->length != 0);
    });
    return found != pendingList.end() ? *found : nullptr;
}

// Cancels what is waiting, then sits out a running callback. On the worker thread the caller is
// that callback, so waiting would never end and the handle is deleted at once.
void cUmdStream::Close(UmdHandle* handle) {
    Lock lock(mutex);
    // Every callback may queue another read of this file, so look again after each.
    for (;;) {
        if (UmdRequest* request = FindWaitingRequest(handle)) {
            Cancel(*request, lock);
        } else if (currentHandle == handle && Platform::GetThreadId() != workerId) {
            lock.unlock();
            WaitUntil([&] { return currentHandle != handle || FindWaitingRequest(handle) != nullptr; });
            lock.lock();
        } else {
            break;
        }
    }
    delete handle;
}

// From the end, the offset counts backwards: size 100 and offset 10 give 90. From position 40,
// Current with -60 gives -20, cut to 0. The first clamp keeps the sum from overflowing.
uint32_t cUmdStream::Seek(UmdHandle& handle, int64_t offset, SeekOrigin origin) {
    const Lock lock(mutex);
    const int64_t size = handle.size;
    int64_t position = std::clamp(offset, -size, size);
    if (origin == SeekOrigin::Current) {
        position += handle.position;
    } else if (origin == SeekOrigin::End) {
        position = size - position;
    }
    handle.position = static_cast<uint32_t>(std::clamp<int64_t>(position, 0, size));
    return handle.position;
}

// The handle advances now, so reads queued in a row follow each other even if one fails. With size
// 100, position 90 and length 32, 10 bytes are queued; the next read gets length 0 and finishes
// with 0 bytes.
UmdRequest* cUmdStream::QueueRead(UmdHandle& handle, void* buffer, uint32_t length, int32_t priority,
                                  UmdCallback callback) {
    const Lock lock(mutex);
    if (freeList.empty()) {
        return nullptr;
    }
    UmdRequest& request = *freeList.front();
    request = {
        .id = request.id,
        .state = UmdRequestState::Pending,
        .buffer = buffer,
        .handle = &handle,
        .filePosition = handle.position,
        .length = std::min({length, handle.size - handle.position, kLongestRead}),
        .priority = priority,
        .callback = callback,
    };
    MoveToTail(request, freeList, pendingList);
    handle.position += request.length;
    EventFlag_Set(ServiceFlag(), kRequestsPending);
    return &request;
}

// PollRead refuses a request that its callback has already given back; the result is then 0.
int32_t cUmdStream::WaitForRead(UmdRequest& request) {
    WaitUntil([&] { return request.state != UmdRequestState::Pending; });
    int32_t bytesRead = 0;
    PollRead(request, &bytesRead);
    return bytesRead;
}

// On false `bytesRead` is left alone. After true the caller must drop its pointer, as QueueRead
// may reuse the request.
bool cUmdStream::PollRead(UmdRequest& request, int32_t* bytesRead) {
    const Lock lock(mutex);
    if (request.state != UmdRequestState::Finished) {
        return false;
    }
    if (bytesRead != nullptr) {
        *bytesRead = request.result;
    }
    request.handle = nullptr;
    request.state = UmdRequestState::Free;
    MoveToTail(request, finishedList, freeList);
    return true;
}

void cUmdStream::CancelRead(UmdRequest& request) {
    Lock lock(mutex);
    if (request.state == UmdRequestState::Pending) {
        Cancel(request, lock);
    }
}

void cUmdStream::WaitUntilIdle() {
    // `current` is tested too, because a request leaves the pending list before its callback runs.
    WaitUntil([this] { return pendingList.empty() && current == nullptr; });
}

UmdHandle* UmdOpen(std::string_view name) {
    return cUmdStream::EnsureInstance().Open(name);
}

void UmdClose(UmdHandle* handle) {
    if (handle != nullptr) {
        cUmdStream::EnsureInstance().Close(handle);
    }
}

uint32_t UmdSeek(UmdHandle* handle, int64_t offset, SeekOrigin origin) {
    return handle != nullptr ? cUmdStream::EnsureInstance().Seek(*handle, offset, origin) : 0;
}

uint32_t UmdTell(UmdHandle* handle) {
    return UmdSeek(handle, 0, SeekOrigin::Current);
}

uint32_t UmdSize(UmdHandle* handle) {
    return handle != nullptr ? handle->size : 0;
}

UmdRequest* UmdReadAsync(UmdHandle* handle, void* buffer, uint32_t length, int32_t priority, UmdCallback callback) {
    if (handle == nullptr) {
        return nullptr;
    }
    return cUmdStream::EnsureInstance().QueueRead(*handle, buffer, length, priority, callback);
}

int32_t UmdRead(UmdHandle* handle, void* buffer, uint32_t length) {
    UmdRequest* request = UmdReadAsync(handle, buffer, length, 0, nullptr);
    return request != nullptr ? cUmdStream::EnsureInstance().WaitForRead(*request) : 0;
}

bool UmdPollRead(UmdRequest* request, int32_t* bytesRead) {
    return request != nullptr && cUmdStream::EnsureInstance().PollRead(*request, bytesRead);
}

void UmdCancelRead(UmdRequest* request) {
    if (request != nullptr) {
        cUmdStream::EnsureInstance().CancelRead(*request);
    }
}

bool UmdIsBusy() {
    return !cUmdStream::EnsureInstance().IsReady();
}

void UmdWaitUntilIdle() {
    if (cUmdStream::mspInstance != nullptr) {
        cUmdStream::mspInstance->WaitUntilIdle();
    }
}
