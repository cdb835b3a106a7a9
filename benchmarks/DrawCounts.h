#pragma once

#include "FreshProcess.h"

#include <string>
#include <vector>

namespace bench {

/// The draws and triangles of each frame that it watched, from the display library's running totals.
class DrawCounts {
public:
    /// Call just before a frame, and `EndFrame` just after it.
    void BeginFrame();
    void EndFrame();
    /// The median and the worst frame, as counters named "<prefix>draws", "<prefix>drawsWorst" and the same for
    /// "triangles".
    void AddCounters(Measurement& result, const std::string& prefix = {}) const;

private:
    std::vector<double> draws;
    std::vector<double> triangles;
    uint64_t drawsBefore = 0;
    uint64_t trianglesBefore = 0;
};

} // namespace bench
