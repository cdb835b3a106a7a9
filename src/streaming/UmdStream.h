#pragma once

// The file-read service: a worker thread performs reads in the order in which they were queued. Any thread may call
// these functions; the first call creates the service. A handle belongs to one client at a time.

#include "base/Singleton.h"
#include "platform/FileAccess.h"
#include "platform/Mutex.h"
#include "platform/Thread.h"

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <string_view>

struct UmdRequest;

/// Called without the service's mutex: on the worker when the read is done, or on the thread that cancels it. It may
/// poll and queue, but must not wait for a read.
using UmdCallback = void (*)(UmdRequest* request);

struct UmdHandle {
    uint32_t size = 0;     ///< Bytes.
    uint32_t position = 0; ///< The next byte to read; advances when a read is queued.
    FilePtr file;
};

enum class UmdRequestState : uint8_t { Free = 0, Pending = 1, Finished = 2 };

struct UmdRequest {
    int32_t id = 0; ///< Unique in the process.
    UmdRequestState state = UmdRequestState::Free;
    void* buffer = nullptr;
    UmdHandle* handle = nullptr; ///< Null while the request is free.
    uint32_t filePosition = 0;   ///< Where the read starts.
    uint32_t length = 0;         ///< Bytes still to be read.
    int32_t priority = 0;        ///< Has no bearing on the order.
    int32_t result = 0;          ///< Bytes read: the whole length, or 0.
    UmdCallback callback = nullptr;
};

/// Null when there is no such game file.
UmdHandle* UmdOpen(std::string_view name);
/// Cancels the handle's pending reads and waits for its callback, if one is running. Takes null.
void UmdClose(UmdHandle* handle);

/// Returns the new position, which stays within the file.
uint32_t UmdSeek(UmdHandle* handle, int64_t offset, SeekOrigin origin = SeekOrigin::Start);
uint32_t UmdTell(UmdHandle* handle);
uint32_t UmdSize(UmdHandle* handle);

/// Queues a read, cut to what is left of the file. Null when all requests are in use. Every request, even a cancelled
/// one, must be given back through `UmdPollRead`.
UmdRequest* UmdReadAsync(UmdHandle* handle, void* buffer, uint32_t length, int32_t priority, UmdCallback callback);
/// Reads and waits. Returns the bytes read: 0 on failure, or when no request is free.
int32_t UmdRead(UmdHandle* handle, void* buffer, uint32_t length);
/// Once the request has finished: gives its result, frees it and returns true.
bool UmdPollRead(UmdRequest* request, int32_t* bytesRead = nullptr);
/// A request whose read has not begun finishes with 0 bytes. Any other, and null, is left alone.
void UmdCancelRead(UmdRequest* request);

/// True only while the service is not ready; queued reads do not count.
bool UmdIsBusy();
/// Waits until no read is pending and no callback runs. Does not create the service.
void UmdWaitUntilIdle();

class cUmdStream final : public base::cSingleton<cUmdStream> {
public:
    static constexpr size_t kRequestCount = 64;

    cUmdStream();
    /// Joins the worker; reads that are still pending are dropped.
    ~cUmdStream() override;

    static cUmdStream& EnsureInstance() { return Instance(); }

    UmdHandle* Open(std::string_view name);
    void Close(UmdHandle* handle);
    uint32_t Seek(UmdHandle& handle, int64_t offset, SeekOrigin origin);
    UmdRequest* QueueRead(UmdHandle& handle, void* buffer, uint32_t length, int32_t priority, UmdCallback callback);
    int32_t WaitForRead(UmdRequest& request);
    bool PollRead(UmdRequest& request, int32_t* bytesRead);
    void CancelRead(UmdRequest& request);
    void WaitUntilIdle();
    bool IsReady() const { return ready; }

    /// Tries up to ten times to read exactly `length` bytes at `position`. Returns `length`, or 0.
    static int32_t ReadWithRetries(IFile& file, uint32_t position, void* buffer, uint32_t length);

private:
    using Lock = std::unique_lock<cMutex>;

    class Worker final : public Platform::Thread {
    public:
        explicit Worker(cUmdStream& service) : Thread("UmdStream", Platform::kDefaultStackSize), service(service) {}

    private:
        int Run() override;

        cUmdStream& service;
    };

    void ThreadMain();
    /// One pass of the worker; false when it is to stop.
    bool ServeRequests();
    void ServeFirstRequest(Lock& lock);
    void Finish(UmdRequest& request, Lock& lock);
    void Cancel(UmdRequest& request, Lock& lock);
    UmdRequest* FindWaitingRequest(const UmdHandle* handle) const;
    /// Blocks until the condition, which is tested under the mutex, holds.
    void WaitUntil(const std::function<bool()>& condition);

    cMutex mutex{"cUmdStream"}; ///< Guards all that follows, and is held during a read.
    bool ready = false;
    bool stopping = false;
    std::array<UmdRequest, kRequestCount> requests;
    // Each request has one node, which moves between these lists.
    std::list<UmdRequest*> freeList;
    std::list<UmdRequest*> pendingList;
    std::list<UmdRequest*> finishedList;
    UmdRequest* current = nullptr;            ///< Taken by the worker, until its callback has returned.
    const UmdHandle* currentHandle = nullptr; ///< Of `current`, which its callback may free.
    uint64_t workerId = 0;

    cMutex waiterMutex{"UmdWaiter"}; ///< Taken before `mutex`.
    Worker worker{*this};
};
