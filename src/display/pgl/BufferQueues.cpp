/*
 * Holds GL buffers and vertex array names between the code that hands them in and the thread that
 * creates or deletes them. Uploads run in order of arrival, one for each call, while releases
 * first wait until CountDown has brought their counter below 1. A buffer that still waits for its
 * upload is not released, and a released vertex array name goes to a pool from which
 * pglGenVertexArrays serves later requests. Each container is guarded by its own mutex.
 */
#include "display/pgl/BufferQueues.h"

#include "display/gl/Gles.h"

#include <algorithm>

namespace {

void EndUpload(pglBufferObject& record) {
    record.data = nullptr;
    record.ownedData = std::vector<uint8_t>();
    // Cleared last: from here on the release queue may delete the record, so nothing may touch it
    // afterwards.
    record.uploadPending = false;
}

} // namespace

pglBufferUploadQueue::~pglBufferUploadQueue() {
    for (pglBufferObject* record : records) {
        // The records are not owned here, so they are only freed of their contents and unmarked;
        // no GL buffer is created for them.
        EndUpload(*record);
    }
}

void pglBufferUploadQueue::Push(pglBufferObject* record) {
    const std::lock_guard lock(mutex);
    records.push_back(record);
}

bool pglBufferUploadQueue::HasWork() {
    const std::lock_guard lock(mutex);
    return !records.empty();
}

bool pglBufferUploadQueue::UploadOne() {
    const std::lock_guard lock(mutex);
    if (records.empty()) {
        return false;
    }
    pglBufferObject& record = *records.front();
    records.pop_front();
    pglCreateBuffer(record, false);
    EndUpload(record);
    return true;
}

pglBufferReleaseQueue::~pglBufferReleaseQueue() {
    for (const Entry& entry : entries) {
        // No countdown is awaited here. The GL buffers go first, then the entries free their
        // records.
        pglDeleteBuffer(*entry.record);
    }
}

void pglBufferReleaseQueue::Push(pglBufferObject* record) {
    const std::lock_guard lock(mutex);
    entries.push_back({std::unique_ptr<pglBufferObject>(record)});
}

void pglBufferReleaseQueue::CountDown() {
    const std::lock_guard lock(mutex);
    for (Entry& entry : entries) {
        --entry.countdown;
    }
}

bool pglBufferReleaseQueue::ReleaseOne() {
    const std::lock_guard lock(mutex);
    // The upload queue holds a bare pointer to the record, so a pending one is passed over even
    // when its countdown has ended, and a later entry may overtake it.
    const auto due = std::find_if(entries.begin(), entries.end(), [](const Entry& entry) {
        return entry.countdown < 1 && !entry.record->uploadPending;
    });
    if (due == entries.end()) {
        return false;
    }
    pglDeleteBuffer(*due->record);
    entries.erase(due);
    return true;
}

pglVertexArrayReleaseQueue::~pglVertexArrayReleaseQueue() {
    for (Entry& entry : entries) {
        pglDeleteVertexArray(entry.name);
    }
}

void pglVertexArrayReleaseQueue::Push(uint32_t name) {
    const std::lock_guard lock(mutex);
    entries.push_back({name});
}

void pglVertexArrayReleaseQueue::CountDown() {
    const std::lock_guard lock(mutex);
    for (Entry& entry : entries) {
        --entry.countdown;
    }
}

bool pglVertexArrayReleaseQueue::ReleaseOne() {
    const std::lock_guard lock(mutex);
    const auto due =
        std::find_if(entries.begin(), entries.end(), [](const Entry& entry) { return entry.countdown < 1; });
    if (due == entries.end()) {
        return false;
    }
    pglVertexArrayNamePool* pool = pglVertexArrayNamePool::Get();
    if (pool == nullptr || !pool->Put(due->name)) {
        pglDeleteVertexArray(due->name);
    }
    entries.erase(due);
    return true;
}

pglVertexArrayNamePool::~pglVertexArrayNamePool() {
    for (uint32_t& name : names) {
        pglDeleteVertexArray(name);
    }
}

bool pglVertexArrayNamePool::Put(uint32_t name) {
    const std::lock_guard lock(mutex);
    names.push_back(name);
    return true;
}

uint32_t pglVertexArrayNamePool::Take() {
    const std::lock_guard lock(mutex);
    if (names.empty()) {
        return 0;
    }
    const uint32_t name = names.back();
    names.pop_back();
    return name;
}

void pglGenVertexArrays(int32_t count, uint32_t* names) {
    pglVertexArrayNamePool* pool = pglVertexArrayNamePool::Get();
    for (int32_t i = 0; i < count; ++i) {
        // 0 from the pool means that it is empty. With two pooled names and a count of 3, the
        // first two are reused and GL generates the third.
        names[i] = pool != nullptr ? pool->Take() : 0;
        if (names[i] == 0) {
            gGlesExtensions.genVertexArrays(1, &names[i]);
        }
    }
}
