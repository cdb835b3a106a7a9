#pragma once

#include "display/pgl/Thread.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>

struct pglReadRequest {
    std::FILE* file = nullptr;
    uint32_t offset = 0; ///< Bytes from the start of the file.
    uint32_t byteCount = 0;
    void* destination = nullptr;
    uint32_t bytesRead = 0; ///< Valid once `done`.
    std::atomic<bool> done = false;
};

/// A worker that reads parts of files into its callers' buffers.
class pglLoader : public pglThread {
public:
    ~pglLoader() override { Stop(); }

    void Push(std::shared_ptr<pglReadRequest> request);

private:
    int Step() override;
    std::shared_ptr<pglReadRequest> Pop();

    pglMutex mutex;
    std::deque<std::shared_ptr<pglReadRequest>> requests;
};
