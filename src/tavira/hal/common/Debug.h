// The account service's one log channel and its assertion reports.
#pragma once

#include <cstdarg>
#include <cstdint>

namespace hal {

/// Writes one printf-style line to the account service's log.
[[gnu::format(printf, 1, 2)]] void debugPrint(const char* format, ...);
[[gnu::format(printf, 1, 0)]] void debugPrintV(const char* format, va_list arguments);
/// Writes the text as it stands; a '%' in it is not read as a format.
void debugPrintString(const char* text);

/// Ask the registered debug object to stop; without one they do nothing.
void debugAbort();
void debugBreak();
/// Bytes of memory the machine has; 0 without a debug object.
uint64_t getTotalMemory();

/// Log the failed condition, the message when there is one, the line and the file, then stop. When the stop returns,
/// they answer false so that the caller can take its fallback.
bool reportAssertion(const char* condition, int line, const char* file);
[[gnu::format(printf, 4, 5)]] bool reportAssertion(const char* condition, int line, const char* file,
                                                   const char* format, ...);
/// The same lines without the stop, for a fault of the bundle: a picture that is missing or unreadable costs its
/// image, never the run.
bool reportFault(const char* condition, int line, const char* file);
[[gnu::format(printf, 4, 5)]] bool reportFault(const char* condition, int line, const char* file, const char* format,
                                               ...);

} // namespace hal

/// True when the condition holds; otherwise the failure is reported, the process is asked to stop, and, when that
/// returns, the answer is false:  if (!HAL_ASSERT(index >= 0)) return nullptr;
#define HAL_ASSERT(condition) (static_cast<bool>(condition) || ::hal::reportAssertion(#condition, __LINE__, __FILE__))
/// The same with a printf-style message line after the condition.
#define HAL_ASSERT_MSG(condition, ...)                                                                                 \
    (static_cast<bool>(condition) || ::hal::reportAssertion(#condition, __LINE__, __FILE__, __VA_ARGS__))
/// The lines of HAL_ASSERT without the stop.
#define HAL_REPORT(condition) (static_cast<bool>(condition) || ::hal::reportFault(#condition, __LINE__, __FILE__))
/// The lines of HAL_ASSERT_MSG without the stop.
#define HAL_REPORT_MSG(condition, ...)                                                                                 \
    (static_cast<bool>(condition) || ::hal::reportFault(#condition, __LINE__, __FILE__, __VA_ARGS__))
