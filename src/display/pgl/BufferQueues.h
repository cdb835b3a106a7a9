#pragma once

#include "display/pgl/BufferObject.h"
#include "display/pgl/Instance.h"
#include "display/pgl/Jobs.h"
#include "display/pgl/Thread.h"

#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <vector>

/// Buffer records that wait for the main thread to create their GL buffer.
class pglBufferUploadQueue : public pglInstance<pglBufferUploadQueue> {
public:
    ~pglBufferUploadQueue();

    /// The record is filled and marked `uploadPending`; the upload frees its `ownedData`.
    void Push(pglBufferObject* record);
    bool HasWork();
    bool UploadOne();

private:
    pglMutex mutex;
    std::deque<pglBufferObject*> records;
};

class pglBufferReleaseQueue : public pglInstance<pglBufferReleaseQueue> {
public:
    ~pglBufferReleaseQueue();

    /// Takes over the record.
    void Push(pglBufferObject* record);
    void CountDown();
    bool ReleaseOne();

private:
    struct Entry {
        std::unique_ptr<pglBufferObject> record;
        int32_t countdown = kReleaseDelayFrames;
    };

    pglMutex mutex;
    std::list<Entry> entries;
};

/// Passes vertex array names on to the name pool once the GPU is done with them.
class pglVertexArrayReleaseQueue : public pglInstance<pglVertexArrayReleaseQueue> {
public:
    ~pglVertexArrayReleaseQueue();

    void Push(uint32_t name);
    void CountDown();
    bool ReleaseOne();

private:
    struct Entry {
        uint32_t name = 0;
        int32_t countdown = kReleaseDelayFrames;
    };

    pglMutex mutex;
    std::list<Entry> entries;
};

class pglVertexArrayNamePool : public pglInstance<pglVertexArrayNamePool> {
public:
    ~pglVertexArrayNamePool();

    bool Put(uint32_t name);
    /// The name put last; 0 when there is none.
    uint32_t Take();

private:
    pglMutex mutex;
    std::vector<uint32_t> names;
};

/// Fills `names` from the pool first, then from GL. Main thread.
void pglGenVertexArrays(int32_t count, uint32_t* names);
