#pragma once

#include <atomic>
#include <cstdint>

namespace Desktop {

/// Stands in for the media clock while it exists, and moves only when told to. Create it before any worker thread
/// and destroy it after the last.
class VirtualClock {
public:
    static constexpr double kFrameSeconds = 1.0 / 30.0;

    VirtualClock();
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;
    ~VirtualClock();

    void AdvanceFrame() { ++frames; }

private:
    std::atomic<uint64_t> frames = 0;
};

} // namespace Desktop
