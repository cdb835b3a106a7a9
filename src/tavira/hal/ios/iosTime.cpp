#include "tavira/hal/ios/iosTime.h"

#include "tavira/hal/common/Debug.h"

#include "base/Convert.h"
#include "base/MediaClock.h"

#include <algorithm>

uint64_t iosTime::millisecondTimer() {
    HAL_ASSERT(false && "error : base class function - should be overridden");
    return 0;
}

uint64_t iosTimeImpl::millisecondTimer() {
    constexpr double kMillisecondsPerSecond = 1000.0;
    // The host's media clock, so that a run on the fixed frame clock times taps and pauses by its frames.
    static const double origin = GameClock_GetSeconds();
    return SaturatingCast<uint64_t>(std::max(0.0, GameClock_GetSeconds() - origin) * kMillisecondsPerSecond);
}
