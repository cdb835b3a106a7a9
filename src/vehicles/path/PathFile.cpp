// The text files that give the points of the train tracks, the ferry route, the flight path and the
// scripted movers.
#include "vehicles/path/PathFile.h"

#include "base/Log.h"
#include "platform/FileAccess.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

// Turns the text of a path file into points with running distances. The loader fetches the whole
// file and passes its text to the parser, which takes the count from the first line, reads points
// up to that count and has them measured. The parser accepts a short list, while the loader
// refuses it, so callers of the loader get a full path or nothing.
constexpr size_t kMaxFileSize = 102400;
constexpr size_t kMaxLineLength = 255;
constexpr int32_t kMaxPointCount = std::numeric_limits<int16_t>::max();

/// The next line of the text, without its line feed.
std::string_view NextLine(std::string_view& text) {
    // Without a line feed the rest of the text is the line and the view becomes empty, which ends
    // the caller's loop.
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return line;
}

// True when every value was read; text after the last one is ignored. The pointer types must match
// the format, as sscanf cannot check them.
template <class... Values>
bool ScanLine(std::string_view line, const char* format, Values*... values) {
    // Zeroed and one byte longer than the longest copy, so the text always ends in a null as
    // sscanf requires.
    char buffer[kMaxLineLength + 1] = {};
    line.copy(buffer, std::min(line.size(), kMaxLineLength));
    return std::sscanf(buffer, format, values...) == static_cast<int>(sizeof...(values));
}

} // namespace

// Distances are rebuilt from 0, so this can be called again after points have changed.
float MeasurePath(std::vector<PathPoint>& points, bool closed) {
    return MeasurePoints(points, &PathPoint::distance, closed);
}

std::optional<PathPoints> ReadPathPoints(std::string_view text, bool closed) {
    PathPoints path;
    if (!ScanLine(NextLine(text), "%d", &path.declaredCount) || path.declaredCount < 1 ||
        path.declaredCount > kMaxPointCount) {
        return std::nullopt;
    }
    path.points.reserve(static_cast<size_t>(path.declaredCount));
    while (path.points.size() < static_cast<size_t>(path.declaredCount) && !text.empty()) {
        PathPoint point;
        if (!ScanLine(NextLine(text), "%f %f %f", &point.position.x, &point.position.y, &point.position.z)) {
            // A blank or malformed line ends the reading, and the points before it are kept.
            break;
        }
        path.points.push_back(point);
    }
    path.totalLength = MeasurePath(path.points, closed);
    return path;
}

std::optional<PathPoints> LoadPathPoints(std::string_view name, bool closed) {
    const std::string fileName(name);
    // A level without that kind of transport has no such file, which is no fault.
    if (!FileSystem_Open(CFileAccess::GetPathPrefix() + fileName)) {
        return std::nullopt;
    }
    const auto bytes = CFileAccess::ReadWholeFile(name);
    if (!bytes) {
        LogError("%s: missing", fileName.c_str());
        return std::nullopt;
    }
    if (bytes->size() > kMaxFileSize) {
        LogError("%s: longer than %zu bytes", fileName.c_str(), kMaxFileSize);
        return std::nullopt;
    }
    // The parser only views these bytes and stores numbers, so the result does not depend on the
    // buffer afterwards.
    auto path = ReadPathPoints({reinterpret_cast<const char*>(bytes->data()), bytes->size()}, closed);
    if (!path) {
        LogError("%s: no usable point count", fileName.c_str());
        return std::nullopt;
    }
    // A count of 100 followed by 98 good lines is refused here and logged as 98 of 100 points.
    if (!path->IsComplete()) {
        LogError("%s: %zu of %d points", fileName.c_str(), path->points.size(), path->declaredCount);
        return std::nullopt;
    }
    return path;
}
