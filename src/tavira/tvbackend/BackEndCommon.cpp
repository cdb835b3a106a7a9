#include "tavira/tvbackend/BackEnd.h"

#include <sys/time.h>

#include <cstdlib>

namespace {

size_t gLiveBlocks = 0; ///< Statistics only.
int64_t (*gClockSource)() = nullptr;

int64_t WallClockSeconds() {
    timeval now{};
    gettimeofday(&now, nullptr);
    return now.tv_sec;
}

} // namespace

void tvLog(const char*, ...) {}

void* tvmemAlloc(size_t size) {
    void* block = std::malloc(size);
    if (block == nullptr) {
        tvLog("*** WARNING:tvmemAlloc failed: %d bytes\n", static_cast<int>(size));
        return nullptr;
    }
    ++gLiveBlocks;
    return block;
}

void tvmemFree(void* block) {
    if (block == nullptr) {
        return;
    }
    --gLiveBlocks;
    std::free(block);
}

int64_t tvTimeNow() {
    return gClockSource != nullptr ? gClockSource() : WallClockSeconds();
}

void tvSetClockSource(int64_t (*source)()) {
    gClockSource = source;
}

void tvTimerInit(tvTimer& timer) {
    timer.start = tvTimeNow();
    timer.end = 0;
}

void tvTimerSet(tvTimer& timer, int64_t seconds) {
    timer.start = tvTimeNow();
    timer.end = timer.start + seconds;
}

bool tvTimerExpired(const tvTimer& timer) {
    return timer.end != 0 && tvTimeNow() >= timer.end;
}
