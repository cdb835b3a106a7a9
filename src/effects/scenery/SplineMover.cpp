// Entities carried along an open path at the speed that the mission script sets.
#include "effects/scenery/SplineMover.h"

#include "base/FrameTimer.h"
#include "base/Log.h"
#include "base/MathUtil.h"
#include "platform/FileAccess.h"
#include "vehicles/path/PathFile.h"
#include "world/objects/Object.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// CFrameTimer::timeStep counts these steps, so it has to be multiplied by this before a speed in
// units a second applies to it.
constexpr float kSecondsPerStep = 0.02f; ///< A time step of the frame timer is a fiftieth of a second.
constexpr float kDefaultSpeed = 1.0f;    ///< World units a second after loading.

std::array<CSplineMover, CSplineMover::kMovers> gMovers;

// Measured from +y and positive towards -x: (0, 1) gives 0 and (-1, 0) gives pi/2. A vertical or
// zero direction gives 0.
float Heading(const CVector& forward) {
    if (forward.x == 0.0f && forward.y == 0.0f) {
        return 0.0f;
    }
    return std::atan2(-forward.x, forward.y);
}

/// Right and up from a forward direction, with (1, 0, 0) wherever a direction has no length.
CMatrix RowsAlong(const CVector& front, const CVector& rear) {
    constexpr CVector kFallback{1.0f, 0.0f, 0.0f};
    const CVector forward = (front - rear).NormalisedOr(kFallback);
    // A vertical forward has a zero cross product with the z axis, so right falls back to (1, 0,
    // 0), which is still at right angles to it.
    const CVector right = CrossProduct(forward, {0.0f, 0.0f, 1.0f}).NormalisedOr(kFallback);
    const CVector up = CrossProduct(right, forward);
    return {right, forward, up, (front + rear) / 2.0f};
}

void PlaceEntity(CPhysical& entity, const CMatrix& placement) {
    // Read before the matrix is overwritten, because both speeds are taken from the difference.
    const CVector oldPosition = entity.GetPosition();
    const float oldHeading = Heading(entity.GetForward());
    entity.matrix = placement;
    entity.UpdateRenderFrame();
    // An entity that is in no sector is not put into one, and one that stayed where it was keeps
    // its links.
    if (!entity.sectorLinks.IsEmpty() && !(entity.GetPosition() == oldPosition)) {
        entity.RelinkIntoSectors();
        entity.UpdateRenderFrame();
    }
    // The speeds say how far it went in this step; a paused frame has none.
    const float step = CFrameTimer::timeStep;
    if (step > 0.0f) {
        entity.moveSpeed = (entity.GetPosition() - oldPosition) / step;
        // atan2 jumps at pi, so the raw difference needs wrapping: from 3.1 to -3.1 it is -6.2,
        // though the entity turned by only about 0.08.
        entity.turnSpeed = {0.0f, 0.0f, WrapRadiansClamped(Heading(placement.forward) - oldHeading) / step};
    } else {
        entity.moveSpeed = {};
        entity.turnSpeed = {};
    }
    entity.moveSpeed.w = 1.0f;
    entity.moveFriction = {};
    entity.turnFriction = {};
}

} // namespace

bool ReadSplinePath(std::string_view text, CSplineMover& mover) {
    const auto path = ReadPathPoints(text, false);
    if (!path) {
        return false;
    }
    const auto read = static_cast<int32_t>(path->points.size());
    auto points = std::make_unique<CSplinePathPoint[]>(static_cast<size_t>(std::max(read, 1)));
    for (int32_t k = 0; k < read; ++k) {
        const PathPoint& from = path->points[static_cast<size_t>(k)];
        points[static_cast<size_t>(k)] = {from.position.x, from.position.y, from.position.z, from.distance};
    }
    // The mover is first touched here, so a text that cannot be read leaves it as it was.
    mover.points = std::move(points);
    mover.pointCount = read;
    mover.pathLength = path->totalLength;
    return true;
}

CSplineMover* CSplineMover::Get(int mover) {
    return mover >= 0 && mover < kMovers ? &gMovers[static_cast<size_t>(mover)] : nullptr;
}

int CSplineMover::FirstEmpty() {
    for (int index = 0; index < kMovers; ++index) {
        if (gMovers[static_cast<size_t>(index)].state == State::Empty) {
            return index;
        }
    }
    return -1;
}

void CSplineMover::ClearAll() {
    for (CSplineMover& mover : gMovers) {
        mover.Clear();
    }
}

void CSplineMover::UpdateAll() {
    for (CSplineMover& mover : gMovers) {
        mover.Update();
    }
}

bool CSplineMover::LoadPath(int pathNumber, float newLength) {
    // Drops the old path and the attached entities first, so that a failed load cannot go on using
    // them.
    Clear();
    const std::string name = "data\\paths\\spath" + std::to_string(pathNumber) + ".dat";
    const auto bytes = CFileAccess::ReadWholeFile(name);
    bool read = false;
    if (!bytes) {
        LogError("%s: missing; the mover stands still", name.c_str());
    } else if (bytes->size() > kMaxFileSize) {
        LogError("%s: longer than %zu bytes; the mover stands still", name.c_str(), kMaxFileSize);
    } else {
        read = ReadSplinePath({reinterpret_cast<const char*>(bytes->data()), bytes->size()}, *this);
        if (!read) {
            LogError("%s: no point count; the mover stands still", name.c_str());
        } else if (pointCount < 2) {
            LogError("%s: fewer than two points; the mover stands still", name.c_str());
        }
    }
    // Reached after a failed load too. The mover then counts as Loaded, so FirstEmpty passes it
    // over, and Update moves nothing with fewer than two points.
    speed = kDefaultSpeed;
    position = 0.0f;
    length = newLength;
    state = State::Loaded;
    return read && pointCount >= 2;
}

bool CSplineMover::AttachEntity(CPhysical& entity) {
    // A slot whose entity was destroyed is empty again and gets reused.
    const auto slot = std::find_if(entities.begin(), entities.end(), [](const auto& held) { return held == nullptr; });
    if (slot == entities.end()) {
        return false;
    }
    *slot = &entity;
    if (CObject* object = entity.AsObject()) {
        object->objectFlags.Clear(ObjectFlag::PickupSoldOut);
    }
    state = State::Running;
    return true;
}

void CSplineMover::Clear() {
    points.reset();
    pointCount = 0;
    pathLength = 0.0f;
    for (auto& held : entities) {
        held = nullptr;
    }
    state = State::Empty;
}

CVector CSplineMover::PointAt(float distance) const {
    if (pointCount <= 0) {
        return {};
    }
    // Finds the first segment that ends at or beyond the distance. With points at 0, 10 and 25, a
    // distance of 16 lies in the second segment, (16 - 10) / 15 = 0.4 of the way along. A negative
    // distance would run backwards out of the first segment, which is why Update holds it at 0 or
    // more.
    for (int32_t k = 0; k + 1 < pointCount; ++k) {
        const CSplinePathPoint& from = points[static_cast<size_t>(k)];
        const CSplinePathPoint& to = points[static_cast<size_t>(k + 1)];
        if (distance <= to.distance) {
            const float span = to.distance - from.distance;
            // A point straight above the last has no length of its own: it is reached at once.
            const float fraction = span > 0.0f ? (distance - from.distance) / span : 0.0f;
            return {from.x + (to.x - from.x) * fraction, from.y + (to.y - from.y) * fraction,
                    from.z + (to.z - from.z) * fraction};
        }
    }
    const CSplinePathPoint& last = points[static_cast<size_t>(pointCount - 1)];
    return {last.x, last.y, last.z};
}

void CSplineMover::Update() {
    if (state != State::Running) {
        return;
    }
    // A speed of 10 with a timeStep of 1 adds 0.2 units. A negative speed runs back, and the clamp
    // stops the mover at either end.
    position = std::clamp(position + kSecondsPerStep * CFrameTimer::timeStep * speed, 0.0f, pathLength);
    const bool carries =
        std::any_of(entities.begin(), entities.end(), [](const auto& held) { return held != nullptr; });
    if (!carries || pointCount < 2) {
        return;
    }
    // Both points are held on the path, so they close up near its ends. On a straight, level path
    // of 100 units with a length of 10, position 2 gives rear 0 and front 7, and the entity sits
    // at 3.5.
    const CVector rear = PointAt(std::max(position - length / 2.0f, 0.0f));
    const CVector front = PointAt(std::min(position + length / 2.0f, pathLength));
    const CMatrix placement = RowsAlong(front, rear);
    for (auto& held : entities) {
        if (CPhysical* entity = held.Get()) {
            PlaceEntity(*entity, placement);
        }
    }
}
