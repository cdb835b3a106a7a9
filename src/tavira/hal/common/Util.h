#pragma once

#include <string>

namespace hal {

/// printf into a string of any length. A format error yields "<FORMAT ERROR>" after an assertion report.
[[gnu::format(printf, 1, 2)]] std::string stringFormat(const char* format, ...);

} // namespace hal
