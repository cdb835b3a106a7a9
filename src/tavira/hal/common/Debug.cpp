#include "tavira/hal/common/Debug.h"

#include <cstdarg>
#include <cstdio>

namespace hal {

void debugPrint(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
}

} // namespace hal
