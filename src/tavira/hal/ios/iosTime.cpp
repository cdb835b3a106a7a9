#include "tavira/hal/ios/iosTime.h"

#include <chrono>

uint64_t iosTimeImpl::millisecondTimer() {
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point origin = Clock::now();
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - origin);
    return static_cast<uint64_t>(elapsed.count());
}
