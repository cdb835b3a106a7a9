#include "base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace {

constexpr size_t kMaxLineLength = 1024;

struct LogState {
    std::mutex mutex;
    LogSink sink;
};

/// Never destroyed, so that static destructors can still log.
LogState& State() {
    static LogState* const state = new LogState;
    return *state;
}

/// Names out of damaged files may hold anything; a message stays one printable line.
[[gnu::format(printf, 2, 0)]] void FormatLine(char (&line)[kMaxLineLength], const char* format, va_list arguments) {
    std::vsnprintf(line, sizeof(line), format, arguments);
    size_t length = std::string_view(line).size();
    while (length > 0 && line[length - 1] == '\n') {
        line[--length] = '\0';
    }
    for (size_t i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(line[i]) < ' ') {
            line[i] = ' ';
        }
    }
}

} // namespace

void LogError(const char* format, ...) {
    char line[kMaxLineLength] = {};
    va_list arguments;
    va_start(arguments, format);
    FormatLine(line, format, arguments);
    va_end(arguments);

    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    if (state.sink) {
        state.sink(line);
    } else {
        std::fprintf(stderr, "%s\n", line);
    }
}

void FatalError(const char* format, ...) {
    char line[kMaxLineLength] = {};
    va_list arguments;
    va_start(arguments, format);
    FormatLine(line, format, arguments);
    va_end(arguments);

    // Not through the sink: this must work with the heap exhausted.
    std::fprintf(stderr, "%s\n", line);
    std::abort();
}

LogSink SetLogSink(LogSink sink) {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    return std::exchange(state.sink, std::move(sink));
}
