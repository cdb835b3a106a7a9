#include "desktop/VirtualClock.h"

#include "base/MediaClock.h"

namespace Desktop {
namespace {

/// A real machine has been up for a while, so a time stamp of 0 lies long in the past. The extra tenth of a
/// millisecond keeps every third frame from landing on a whole one, where rounding could fall either way.
constexpr double kStartSeconds = 100.0001;

} // namespace

VirtualClock::VirtualClock() {
    GameClock_SetSource([this] { return kStartSeconds + static_cast<double>(frames) * kFrameSeconds; });
}

VirtualClock::~VirtualClock() {
    GameClock_SetSource({});
}

} // namespace Desktop
