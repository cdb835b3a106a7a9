/*
 * Turns the display library's running totals into figures for single frames: the totals are noted
 * before a frame, the differences are stored after it, and their median and largest become
 * counters.
 */
#include "DrawCounts.h"

#include "display/DrawCalls.h"

#include <algorithm>

namespace bench {
namespace {

void AddMedianAndWorst(Measurement& result, const std::string& name, std::vector<double> values) {
    if (values.empty()) {
        return;
    }
    std::ranges::sort(values);
    // For an even count this is the upper of the two middle values: of 4 sorted values it takes
    // index 2, the third smallest.
    result.counters[name] = values[values.size() / 2];
    result.counters[name + "Worst"] = values.back();
}

} // namespace

void DrawCounts::BeginFrame() {
    drawsBefore = Display::gDrawTotals.draws;
    trianglesBefore = Display::gDrawTotals.triangles;
}

void DrawCounts::EndFrame() {
    draws.push_back(static_cast<double>(Display::gDrawTotals.draws - drawsBefore));
    triangles.push_back(static_cast<double>(Display::gDrawTotals.triangles - trianglesBefore));
}

void DrawCounts::AddCounters(Measurement& result, const std::string& prefix) const {
    AddMedianAndWorst(result, prefix + "draws", draws);
    AddMedianAndWorst(result, prefix + "triangles", triangles);
}

} // namespace bench
