#pragma once

#include "base/Vector.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

/// A point of a path file, with its distance from the first point measured on the ground plane.
struct PathPoint {
    CVector position;
    float distance = 0.0f; ///< World units along the path, on x and y only.
    bool onGround = false; ///< Set by the flight path for points at taxiing height.
};

/// The points of a path file, as many as could be read.
struct PathPoints {
    int32_t declaredCount = 0; ///< The count on the file's first line.
    std::vector<PathPoint> points;
    float totalLength = 0.0f; ///< World units; the closing stretch back to point 0 is included for a loop.

    /// The file held every point that its count promised.
    bool IsComplete() const { return declaredCount >= 1 && points.size() == static_cast<size_t>(declaredCount); }
};

/// The text of a path file: a point count, then one "x y z" line for each point. Lines are cut at the line
/// buffer and nothing is read past the end of the text. Empty when the count is missing, below 1 or beyond 16
/// bits; a count beyond the lines given keeps the points that are there.
std::optional<PathPoints> ReadPathPoints(std::string_view text, bool closed);

/// Sets each point's distance from point 0 and returns the length of the path, back to point 0 for a loop.
float MeasurePath(std::vector<PathPoint>& points, bool closed);

/// The same for any kind of point with a `position`: the distance goes into its member `distance`.
template <class Point>
float MeasurePoints(std::vector<Point>& points, float Point::*distance, bool closed) {
    float travelled = 0.0f;
    for (size_t k = 0; k < points.size(); ++k) {
        if (k > 0) {
            travelled += (points[k].position - points[k - 1].position).Length2D();
        }
        points[k].*distance = travelled;
    }
    if (closed && points.size() > 1) {
        travelled += (points.front().position - points.back().position).Length2D();
    }
    return travelled;
}

/// Reads a path file that must hold all its points. Empty, with one line on stderr, when it cannot be used.
std::optional<PathPoints> LoadPathPoints(std::string_view name, bool closed);
