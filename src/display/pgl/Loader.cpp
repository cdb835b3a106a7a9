/*
 * Serves a locked queue of file reads on a worker thread, oldest first; shared ownership keeps a
 * request alive until both sides drop it.
 */
#include "display/pgl/Loader.h"

namespace {

constexpr int32_t kIdleSleepMs = 4;

} // namespace

void pglLoader::Push(std::shared_ptr<pglReadRequest> request) {
    const std::lock_guard lock(mutex);
    requests.push_back(std::move(request));
}

std::shared_ptr<pglReadRequest> pglLoader::Pop() {
    const std::lock_guard lock(mutex);
    if (requests.empty()) {
        return nullptr;
    }
    std::shared_ptr<pglReadRequest> request = std::move(requests.front());
    requests.pop_front();
    return request;
}

int pglLoader::Step() {
    const std::shared_ptr<pglReadRequest> request = Pop();
    if (request == nullptr) {
        pglSleepMs(kIdleSleepMs);
        return 0;
    }
    if (std::fseek(request->file, request->offset, SEEK_SET) == 0) {
        request->bytesRead =
            static_cast<uint32_t>(std::fread(request->destination, 1, request->byteCount, request->file));
    }
    // Set last, so that whoever sees it also sees the count and the bytes. A failed seek sets it
    // too, with `bytesRead` left as it was.
    request->done = true;
    return 1;
}
