/*
 * Formats printf arguments into a string, first in a fixed buffer and, if the text is longer,
 * again in one of the size vsnprintf reported.
 */
#include "tavira/hal/common/Util.h"

#include "tavira/hal/common/Debug.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace hal {
namespace {

/// Nearly every message fits at once; only a longer one costs a second pass.
constexpr int kFirstBufferSize = 1024;

} // namespace

std::string stringFormat(const char* fmt, ...) {
    HAL_ASSERT_MSG(!strstr(fmt, "%@"), "Format string contains Objective-C format specifiers!");
    int capacity = kFirstBufferSize;
    for (;;) {
        std::vector<char> buffer(static_cast<size_t>(capacity));
        va_list arguments;
        // Restarted on each pass, because vsnprintf uses the argument list up.
        va_start(arguments, fmt);
        const int written = std::vsnprintf(buffer.data(), buffer.size(), fmt, arguments);
        va_end(arguments);
        if (written < 0) {
            HAL_ASSERT_MSG(false, "Format error.");
            return "<FORMAT ERROR>";
        }
        // The count leaves out the final zero: 1023 characters fit in 1024 bytes, 1024 need 1025.
        if (written < capacity) {
            return std::string(buffer.data(), static_cast<size_t>(written));
        }
        capacity = written + 1;
    }
}

} // namespace hal
