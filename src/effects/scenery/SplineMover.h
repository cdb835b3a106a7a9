#pragma once

#include "base/Vector.h"
#include "world/PointerWatch.h"

#include <array>
#include <cstdint>
#include <memory>

class CPhysical;

/// A point of a mover's path and its horizontal distance from the first point.
struct CSplinePathPoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float distance = 0.0f; ///< World units along the path, on x and y only.
};

/// Carries up to six entities along a path from a path file, for the mission script. Three exist.
class CSplineMover {
public:
    static constexpr int kMovers = 3;
    static constexpr int kMaxEntities = 6;
    static constexpr size_t kMaxFileSize = 102400;

    enum class State : int32_t { Empty = 0, Loaded = 1, Running = 2 };

    /// Null for a number outside 0 to 2.
    static CSplineMover* Get(int mover);
    /// The first empty mover, or -1.
    static int FirstEmpty();
    static void ClearAll();
    static void UpdateAll();

    /// Reads the path file of that number. A missing or short file leaves a path that moves nothing.
    bool LoadPath(int pathNumber, float newLength);
    /// False when six are attached already.
    bool AttachEntity(CPhysical& entity);
    void Clear();
    void Update();

    /// Where the path lies at a distance along it; the last point beyond its end, the origin without a path.
    CVector PointAt(float distance) const;

    int32_t pointCount = 0;
    std::unique_ptr<CSplinePathPoint[]> points; ///< `pointCount` of them.
    float pathLength = 0.0f;                    ///< World units.
    float speed = 0.0f;                         ///< World units a second; the script sets it.
    float position = 0.0f;                      ///< Distance travelled along the path; the script sets it.
    float length = 0.0f;                        ///< From the rear point to the front point.
    State state = State::Empty;
    std::array<WatchedPtr<CPhysical>, kMaxEntities> entities{}; ///< Empty once an entity is destroyed.
};

/// Reads a path file's text: a count, then one "x y z" line for each point. False, with nothing kept, when the
/// count is missing or below 1; a count beyond the lines given keeps the points that are there.
bool ReadSplinePath(std::string_view text, CSplineMover& mover);
