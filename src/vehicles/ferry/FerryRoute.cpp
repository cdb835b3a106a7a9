// The ferries' route, the schedule that its two stops give, and what moves both ferries at once.
#include "vehicles/Ferry.h"

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/Log.h"
#include "base/MathUtil.h"
#include "streaming/DataMode.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "vehicles/path/PathFile.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionContact.h"
#include "world/collision/CollisionModel.h"

#include <cmath>

namespace {

constexpr std::string_view kRouteFile = "Data\\PATHS\\FERRY1.DAT";
// The probe runs from 1.0 down to -0.5, so a surface outside that band is not found and the point
// is placed as if the surface were at height 0.
constexpr float kProbeAbove = 1.0f;
constexpr float kProbeBelow = -0.5f;
constexpr float kSurfaceLift = 0.2f;

// The schedule: 0.1 route units per schedule unit; 50 units to slow down and to speed up, 10 units at the stop.
constexpr float kCruiseSpeed = 0.1f;
constexpr float kEaseLength = 50.0f;
constexpr float kEaseTime = 1000.0f;
constexpr float kStopTime = 10.0f;
// Fits the other easing figures: 0.1 * 1000 - 0.00005 * 1000 * 1000 is 50, the easing length, and
// the speed left is 0.1 - 2 * 0.00005 * 1000, which is 0. Changing one figure alone makes a ferry
// jump where two entries of the schedule meet.
constexpr float kHalfAcceleration = 0.00005f;
constexpr float kTimePerUnit = 10.0f; ///< Schedule units to cruise one route unit.

// A full loop takes this long whatever the length of the route. As a power of two it divides 2^32,
// so a 32-bit unsigned timer that overflows carries on at the same place in the loop.
constexpr uint32_t kLoopMs = 262144;
constexpr uint32_t kHalfLoopMs = 131072;
constexpr float kNearestRange = 300.0f;
constexpr float kSecondFerryHeading = 3.0f * kPi / 2.0f;

std::unique_ptr<FerrySystem> gFerries;

// Replaces the height read from the path file, which is not used. A point with no surface under it
// gets 0.2, the lift alone.
void PlaceOnSurface(std::vector<FerryRoutePoint>& points) {
    const CWorldFilter filter{.buildings = true};
    for (FerryRoutePoint& point : points) {
        CCollisionContact contact;
        CEntity* hit = nullptr;
        const CVector from{point.position.x, point.position.y, kProbeAbove};
        point.position.z = CWorldGrid::ProbeVertical(from, kProbeBelow, contact, hit, filter)
                               ? contact.point.z + kSurfaceLift
                               : kSurfaceLift;
    }
}

/// The first two points where the route turns back in x; point 0 where there is none.
std::array<size_t, 2> FindStops(const std::vector<FerryRoutePoint>& points) {
    std::array<size_t, 2> stops{};
    size_t found = 0;
    const size_t count = points.size();
    // Neighbours wrap round the ends, because the route is a closed loop. Points are taken in
    // ascending order, so the first stop found is the earlier one on the route, as BuildSchedule
    // needs.
    for (size_t k = 0; k < count && found < stops.size(); ++k) {
        const float x = points[k].position.x;
        const float before = points[(k + count - 1) % count].position.x;
        const float after = points[(k + 1) % count].position.x;
        // Both comparisons are strict: x values of 10, 40, 25 make the middle point a stop, while
        // 10, 40, 40 do not.
        if ((before > x && after > x) || (before < x && after < x)) {
            stops[found++] = k;
        }
    }
    return stops;
}

// Turns speed per schedule unit into route units per second. With a cycle of 26214.4 units, 100
// units pass in a second, so cruising at 0.1 gives 10.
float EntrySpeedAt(const FerryRoute& route, int entry, float c) {
    return route.cycleDuration * 1000.0f / static_cast<float>(kLoopMs) *
           route.schedule[static_cast<size_t>(entry)].SpeedAt(c);
}

// Moves both timers by the same amount, because the ferries are kept half a loop apart only by
// their index; moving one timer alone would break that spacing.
void AddToBothTimers(FerrySystem& system, uint32_t milliseconds) {
    for (WatchedPtr<CFerry>& ferry : system.ferries) {
        if (ferry) {
            ferry->cycleTimer += milliseconds;
            ferry->nearStop = true;
        }
    }
}

void AdvanceFerry(FerrySystem& system, CFerry& ferry) {
    const FerryRoute& route = *system.route;
    const auto index = static_cast<size_t>(ferry.ferryIndex);
    ferry.cycleTimer += SaturatingCast<uint32_t>(CFrameTimer::timeStep * CFrameTimer::kMsPerStep);
    // The second ferry runs half a loop ahead of its own timer, so equal timers put the two on
    // opposite halves of the timetable.
    const uint32_t inLoop = (ferry.cycleTimer + static_cast<uint32_t>(ferry.ferryIndex) * kHalfLoopMs) % kLoopMs;
    const float c = route.cycleDuration * static_cast<float>(inLoop) / static_cast<float>(kLoopMs);
    int entry = route.FindEntry(c);
    // A ferry that has come to rest before its stop is put on the stop, and both timers move on by the length of
    // the slowing down, its schedule units counted as milliseconds: while it stays at rest short of the stop, each
    // frame takes it that much further, until the timetable has caught up with it.
    if (ferry.isStopped && route.schedule[static_cast<size_t>(entry)].mode == eFerryScheduleMode::SlowingDown) {
        const float length = route.schedule[static_cast<size_t>(entry + 1)].startTime -
                             route.schedule[static_cast<size_t>(entry)].startTime;
        AddToBothTimers(system, SaturatingCast<uint32_t>(length));
        // The entry is now Stopped, whose distance and speed do not depend on c, so c may stay as
        // it was even though it still lies before that entry's start.
        ++entry;
    }
    // One that the script sends on is taken to its next stop, and both timers move on by the time that takes, so
    // that the next frame finds it there too.
    if (ferry.skipRequest == eFerrySkip::Requested) {
        ferry.skipRequest = eFerrySkip::Done;
        int stop = entry;
        // Only the timers move here; c keeps its old value for this frame, and the Stopped entry
        // chosen below gives the right place without it.
        AddToBothTimers(system, CFerry::MillisecondsToNextStop(route, c, entry, stop));
        entry = stop;
    }
    const FerryScheduleEntry& current = route.schedule[static_cast<size_t>(entry)];
    system.distance[index] = current.DistanceAt(c);
    system.speed[index] = EntrySpeedAt(route, entry, c);
    // Cruising and standing entries leave the mark alone, so it holds from the start of slowing
    // down until the ferry speeds up again.
    if (current.mode == eFerryScheduleMode::SlowingDown) {
        ferry.nearStop = true;
    } else if (current.mode == eFerryScheduleMode::SpeedingUp) {
        ferry.nearStop = false;
    }
}

std::unique_ptr<FerryRoute> LoadRoute() {
    const auto path = LoadPathPoints(kRouteFile, true);
    if (!path) {
        return nullptr;
    }
    auto route = std::make_unique<FerryRoute>();
    for (const PathPoint& point : path->points) {
        route->points.push_back({point.position, 0.0f});
    }
    // Heights come first, then the distances measured along the points, then the schedule, which
    // is built from those distances and the loop length.
    PlaceOnSurface(route->points);
    route->loopLength = MeasurePoints(route->points, &FerryRoutePoint::distanceFromStart, true);
    route->pointCount = static_cast<int16_t>(route->points.size());
    if (!route->BuildSchedule()) {
        // A string_view does not promise a terminating zero, which %s needs, hence the copy.
        const std::string name(kRouteFile);
        LogError("%s: no two stops with room to slow down between them; no ferries run", name.c_str());
        return nullptr;
    }
    return route;
}

} // namespace

float FerryScheduleEntry::DistanceAt(float c) const {
    const float s = c - startTime;
    switch (mode) {
    case eFerryScheduleMode::Stopped:
        return startDistance;
    case eFerryScheduleMode::Constant:
        return startDistance + startSpeed * s;
    case eFerryScheduleMode::SlowingDown:
    case eFerryScheduleMode::SpeedingUp:
        break;
    }
    // Slowing down from 0.1, this gives 37.5 route units after 500 schedule units and 50 after
    // 1000; speeding up from rest gives 12.5 and 50.
    return startDistance + startSpeed * s + halfAcceleration * s * s;
}

float FerryScheduleEntry::SpeedAt(float c) const {
    const float s = c - startTime;
    switch (mode) {
    case eFerryScheduleMode::Stopped:
        return 0.0f;
    case eFerryScheduleMode::Constant:
        return startSpeed;
    case eFerryScheduleMode::SlowingDown:
    case eFerryScheduleMode::SpeedingUp:
        break;
    }
    // The derivative of the distance above, hence the factor 2 on the halved acceleration.
    return startSpeed + 2.0f * halfAcceleration * s;
}

// A time on the border of two entries belongs to the earlier one. The last entry only marks the
// end of the loop and is not returned, so callers may read entry + 1; times past the end give the
// last moving entry.
int FerryRoute::FindEntry(float c) const {
    constexpr int kLast = kNumEntries - 2;
    for (int e = 0; e <= kLast; ++e) {
        if (c <= schedule[static_cast<size_t>(e + 1)].startTime) {
            return e;
        }
    }
    return kLast;
}

bool FerryRoute::BuildSchedule() {
    const std::array<size_t, 2> stops = FindStops(points);
    const float a = points[stops[0]].distanceFromStart;
    const float b = points[stops[1]].distanceFromStart;
    // Each stop needs 50 units free on both sides: the first at least 50 from the start, the
    // second at least 100 after the first, the end at least 50 after that. This also refuses a
    // route with fewer than two turning points, since a missing stop stands at point 0.
    if (a - kEaseLength < 0.0f || b - kEaseLength < a + kEaseLength || loopLength < b + kEaseLength) {
        return false;
    }
    // From the start of slowing down: the stop, speeding up, and cruising again.
    constexpr float kStopsAfter = kEaseTime;
    constexpr float kStartsAfter = kEaseTime + kStopTime;
    constexpr float kCruisesAfter = 2.0f * kEaseTime + kStopTime;
    // With stops at 200 and 700 on a loop of 1000, t1 is 1500, t2 is 1500 + 2010 + 4000 = 7510,
    // and the cycle ends at 7510 + 2010 + 2500 = 12020.
    const float t1 = kTimePerUnit * (a - kEaseLength);
    const float t2 = t1 + kCruisesAfter + kTimePerUnit * (b - kEaseLength - (a + kEaseLength));
    using enum eFerryScheduleMode;
    schedule = {{
        {Constant, 0.0f, 0.0f, kCruiseSpeed, 0.0f},
        {SlowingDown, t1, a - kEaseLength, kCruiseSpeed, -kHalfAcceleration},
        {Stopped, t1 + kStopsAfter, a, 0.0f, 0.0f},
        {SpeedingUp, t1 + kStartsAfter, a, 0.0f, kHalfAcceleration},
        {Constant, t1 + kCruisesAfter, a + kEaseLength, kCruiseSpeed, 0.0f},
        {SlowingDown, t2, b - kEaseLength, kCruiseSpeed, -kHalfAcceleration},
        {Stopped, t2 + kStopsAfter, b, 0.0f, 0.0f},
        {SpeedingUp, t2 + kStartsAfter, b, 0.0f, kHalfAcceleration},
        {Constant, t2 + kCruisesAfter, b + kEaseLength, kCruiseSpeed, 0.0f},
        {Stopped, t2 + kCruisesAfter + kTimePerUnit * (loopLength - (b + kEaseLength)), 0.0f, 0.0f, 0.0f},
    }};
    cycleDuration = schedule[kNumEntries - 1].startTime;
    return true;
}

uint32_t CFerry::MillisecondsToNextStop(const FerryRoute& route, float c, int entry, int& stop) {
    stop = entry;
    for (int step = 0; step < FerryRoute::kNumEntries - 1; ++step) {
        if (route.schedule[static_cast<size_t>(stop)].mode == eFerryScheduleMode::Stopped) {
            break;
        }
        // Skips the end marker, which is also Stopped but is no stop of the route, and goes on
        // from entry 0.
        stop = stop + 1 < FerryRoute::kNumEntries - 1 ? stop + 1 : 0;
    }
    float units = route.schedule[static_cast<size_t>(stop)].startTime - c;
    // The stop lies in the next round. With a cycle of 12020, c at 10000 and the stop at 2500,
    // -7500 becomes 4520 units, or 98577 ms.
    if (units < 0.0f && stop != entry) {
        units += route.cycleDuration;
    }
    // Nothing to add when the ferry is already inside its stop. Written as negations so that a NaN
    // also ends here.
    if (!(units > 0.0f) || !(route.cycleDuration > 0.0f)) {
        return 0;
    }
    // Rounded up, so that the timer lands inside the stop and not a fraction before it.
    return SaturatingCast<uint32_t>(std::ceil(units * static_cast<float>(kLoopMs) / route.cycleDuration));
}

FerrySystem* CFerry::GetSystem() {
    return gFerries.get();
}

// Takes ownership of a prepared system and destroys the one held before. Without one it builds a
// new system, which exists even when its route could not be loaded; the other methods therefore
// test the route separately.
void CFerry::LoadRoutes(FerrySystem* prepared) {
    if (prepared != nullptr) {
        gFerries.reset(prepared);
        return;
    }
    gFerries = std::make_unique<FerrySystem>();
    gFerries->route = LoadRoute();
}

void CFerry::InitFerries() {
    if (!gFerries) {
        LoadRoutes(nullptr);
    }
    for (WatchedPtr<CFerry>& ferry : gFerries->ferries) {
        ferry = nullptr;
    }
    if (!gDataMode.loadFromTextFiles) {
        return;
    }
    CResourceStreamer::RequestResource(FixedModel::Ferry, {});
    CResourceStreamer::LoadAllRequested(false);
}

void CFerry::CreateFerries(int route) {
    // The system has room for the two ferries of the one route.
    if (route != 0 || !gFerries || !gFerries->route) {
        return;
    }
    CResourceStreamer::RequestResource(FixedModel::Ferry, {});
    CResourceStreamer::LoadAllRequested(false);
    if (!CanBeBuilt(FixedModel::Ferry)) {
        LogError("model %d is no usable ferry: no ferries run", static_cast<int>(FixedModel::Ferry));
        return;
    }
    // If the second ferry cannot be made, the first stays and runs alone; the loops over the
    // ferries skip an empty slot.
    for (int i = 0; i < 2; ++i) {
        auto* ferry = new CFerry(FixedModel::Ferry, eVehicleCreationType::Permanent);
        if (ferry == nullptr) {
            LogError("vehicle pool full: ferry %d left out", i);
            return;
        }
        gFerries->ferries[static_cast<size_t>(i)] = ferry;
        ferry->matrix = CMatrix();
        ferry->status = EntityStatus::Abandoned;
        ferry->vehicleFlags.Set(VehicleFlag::KeptByScript);
        ferry->SetHeading(i == 0 ? kPi / 2.0f : kSecondFerryHeading);
        // Must match the slot in the system: AdvanceFerry uses it both for the half-loop offset
        // and as the index for distance and speed.
        ferry->ferryIndex = static_cast<int16_t>(i);
        ferry->routeSegment = 0;
        CWorldGrid::AddEntity(ferry);
    }
}

void CFerry::UpdateFerries() {
    // While paused the timers are not advanced here either, so the ferries go on from where they
    // were instead of jumping ahead.
    if (!gFerries || !gFerries->route || gFerries->paused) {
        return;
    }
    for (WatchedPtr<CFerry>& ferry : gFerries->ferries) {
        if (ferry) {
            AdvanceFerry(*gFerries, *ferry);
        }
    }
}

// Measures in the ground plane only. A ferry at exactly 300 or beyond does not count, and a tie
// goes to the first slot.
CFerry* CFerry::FindNearestFerry(float x, float y) {
    if (!gFerries) {
        return nullptr;
    }
    CFerry* nearest = nullptr;
    float best = kNearestRange;
    for (WatchedPtr<CFerry>& ferry : gFerries->ferries) {
        if (!ferry) {
            continue;
        }
        const float distance = (ferry->GetPosition().XY() - CVector2D{x, y}).Length();
        if (distance < best) {
            best = distance;
            nearest = ferry.Get();
        }
    }
    return nearest;
}

void CFerry::SetCollisionMode(uint8_t mode) {
    if (!gFerries) {
        return;
    }
    for (WatchedPtr<CFerry>& ferry : gFerries->ferries) {
        if (!ferry || ferry->collisionMode == mode) {
            continue;
        }
        // The collision model hangs on the model info, not on the single ferry, so the switch
        // reaches everything that uses this model.
        CBaseModelInfo* info = CModelInfoStore::Get(ferry->modelIndex);
        if (mode == 1) {
            // Give up ownership first, so that the switch keeps the ferry's own model alive for its return.
            info->SetColModel(ferry->ownColModel, false);
            info->SetColModel(&CCollisionModel::Empty(), false);
        } else {
            info->SetColModel(ferry->ownColModel, true);
        }
        ferry->collisionMode = mode;
    }
}

void CFerry::DrawUndrawnFerries() {
    if (!gFerries) {
        return;
    }
    for (WatchedPtr<CFerry>& ferry : gFerries->ferries) {
        if (ferry && !ferry->drawnThisFrame) {
            ferry->Draw();
        }
    }
    // Cleared in a second pass, after the drawing, so that a mark set during this frame cannot
    // keep a ferry from being drawn in the next.
    for (WatchedPtr<CFerry>& ferry : gFerries->ferries) {
        if (ferry) {
            ferry->drawnThisFrame = false;
        }
    }
}
