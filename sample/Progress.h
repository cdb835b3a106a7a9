#pragma once

#include <cstdio>

namespace sample {

/// Tells whoever waits for the build what is being made now.
inline void ReportStage(const char* stage) {
    std::printf("Sample bundle: %s\n", stage);
    std::fflush(stdout);
}

} // namespace sample
