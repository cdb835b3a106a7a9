#pragma once

namespace hal {

/// Writes one printf-style line to the account service's log.
[[gnu::format(printf, 1, 2)]] void debugPrint(const char* format, ...);

} // namespace hal
