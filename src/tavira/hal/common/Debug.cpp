#include "tavira/hal/common/Debug.h"

#include "tavira/hal/ios/iosDebug.h"

#include <cstdio>
#include <string>

namespace hal {
namespace {

void reportLine(int line, const char* file) {
    debugPrintString((" on line " + std::to_string(line)).c_str());
    debugPrintString((std::string(" in file ") + file).c_str());
}

void reportLocation(int line, const char* file) {
    reportLine(line, file);
    debugAbort();
}

void reportCondition(const char* condition) {
    debugPrintString((std::string("Assert ") + condition + " failed").c_str());
}

} // namespace

void debugPrint(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    debugPrintV(format, arguments);
    va_end(arguments);
}

void debugPrintV(const char* format, va_list arguments) {
    std::vfprintf(stderr, format, arguments);
    std::fputc('\n', stderr);
}

void debugPrintString(const char* text) {
    debugPrint("%s", text);
}

void debugAbort() {
    if (const auto& debug = DebugHolder::Get()) {
        debug->abort();
    }
}

void debugBreak() {
    if (const auto& debug = DebugHolder::Get()) {
        debug->debugBreak();
    }
}

uint64_t getTotalMemory() {
    const auto& debug = DebugHolder::Get();
    return debug ? static_cast<uint64_t>(debug->getTotalMemory()) : 0;
}

bool reportAssertion(const char* condition, int line, const char* file) {
    reportCondition(condition);
    reportLocation(line, file);
    return false;
}

bool reportFault(const char* condition, int line, const char* file) {
    reportCondition(condition);
    reportLine(line, file);
    return false;
}

bool reportFault(const char* condition, int line, const char* file, const char* format, ...) {
    reportCondition(condition);
    va_list arguments;
    va_start(arguments, format);
    debugPrintV(format, arguments);
    va_end(arguments);
    reportLine(line, file);
    return false;
}

bool reportAssertion(const char* condition, int line, const char* file, const char* format, ...) {
    reportCondition(condition);
    va_list arguments;
    va_start(arguments, format);
    debugPrintV(format, arguments);
    va_end(arguments);
    reportLocation(line, file);
    return false;
}

} // namespace hal
