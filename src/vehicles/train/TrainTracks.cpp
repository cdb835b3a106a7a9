// The two train tracks, their timetables, and the carriages that run on them.
#include "vehicles/Train.h"

#include "base/FrameTimer.h"
#include "base/Log.h"
#include "control/camera/Camera.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "vehicles/path/PathFile.h"
#include "world/PointerWatch.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionContact.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::string_view kTrackAFile = "Data\\PATHS\\TRACKS.DAT";
constexpr std::string_view kTrackBFile = "Data\\PATHS\\TRACKS2.DAT";
constexpr int kSideA = 0;
constexpr int kSideB = 1;
constexpr float kSideShiftA = -0.9f; ///< Track A lies right of its file line, B left of it.
constexpr float kSideShiftB = 0.9f;
constexpr float kProbeAbove = 1.0f;
constexpr float kProbeBelow = 0.5f;
constexpr float kRailHeight = 0.2f;

// The timetable: 15 units per schedule second, braking and starting over 40 units, standing 25 seconds.
constexpr float kCruiseSpeed = 15.0f;
constexpr float kSecondsPerUnit = 1.0f / kCruiseSpeed; ///< At cruising speed.
constexpr float kBrakingLength = 40.0f;
constexpr float kBrakingTime = 5.3333335f;
constexpr float kStartingAfter = 30.333334f; ///< From the start of braking.
constexpr float kStationSpan = 35.666668f;   ///< From the start of braking to cruising again.
// 15 / 5.3333 gives 2.8125 units per second squared. It is kept halved because DistanceAt
// multiplies it by dt * dt directly, and SpeedAt doubles it again.
constexpr float kHalfAcceleration = 1.40625f;

// Game milliseconds of one lap, and between the trains of a track.
constexpr uint32_t kLapMsA = 131072;
constexpr uint32_t kLapMsB = 262144;
constexpr uint32_t kTrainSpacingMs = 65536;

// Track A's trains run only while the camera is within this area.
constexpr float kAreaAMinX = 200.0f;
constexpr float kAreaAMaxX = 1600.0f;
constexpr float kAreaAMinY = -1000.0f;
constexpr float kAreaAMaxY = 500.0f;

constexpr int kCarriagesA = 4;
constexpr int kCarriagesB = 8;
constexpr float kSecondCarriageOffset = 20.0f;

// Distances along the loop, in ascending order. BuildSchedule needs the first at least 40 units
// in, each later one at least 80 past the one before, and 40 units left after the last; otherwise
// the track is dropped.
constexpr std::array<TrainStation, 3> kStationsA = {{{873.0f, "TRAIN_3"}, {1522.0f, "TRAIN_2"}, {2481.0f, "TRAIN_1"}}};
constexpr std::array<TrainStation, 4> kStationsB = {
    {{57.0f, "SUBWAY4"}, {1389.5f, "SUBWAY2"}, {2333.5f, "SUBWAY1"}, {3988.0f, "SUBWAY3"}}};

std::unique_ptr<TrainSystem> gTrains;
/// The carriages of the last set made, so that another level start replaces them instead of adding to them.
std::array<WatchedPtr<CTrain>, kCarriagesA + kCarriagesB> gCarriages{};

// Moves each point at right angles to the stretch that leaves it. For a stretch heading along +y
// the normal is (1, 0, 0), so track A's shift of -0.9 puts the point at x + 0.9.
void ShiftToSide(std::vector<TrainTrackPoint>& points, int side) {
    const float shift = side == kSideB ? kSideShiftB : kSideShiftA;
    // The last stretch leads back to point 0, which has already been moved by then, so directions
    // are taken from an untouched copy.
    const std::vector<TrainTrackPoint> read = points;
    CVector normal;
    for (size_t k = 0; k < read.size(); ++k) {
        const CVector direction = read[(k + 1) % read.size()].position - read[k].position;
        // Two points with the same x and y give no direction, so the previous normal serves again
        // instead of normalising a zero vector.
        if (direction.x != 0.0f || direction.y != 0.0f) {
            normal = CrossProduct(direction, {0.0f, 0.0f, 1.0f}).Normalised();
        }
        points[k].position = read[k].position - normal * shift;
    }
}

void SetOnRails(std::vector<TrainTrackPoint>& points) {
    const CWorldFilter filter{.buildings = true, .dummies = true};
    for (TrainTrackPoint& point : points) {
        CCollisionContact contact;
        CEntity* hit = nullptr;
        const CVector from = point.position + CVector{0.0f, 0.0f, kProbeAbove};
        // For a point at height 10 the probe runs from 11 down to 9.5. A hit at 9.8 puts the point
        // at 10.0; without a hit the file's height counts and the result is 10.2.
        if (CWorldGrid::ProbeVertical(from, point.position.z - kProbeBelow, contact, hit, filter)) {
            point.position.z = contact.point.z + kRailHeight;
        } else {
            point.position.z += kRailHeight;
        }
    }
}

} // namespace

bool TrainTrack::BuildSchedule(std::span<const TrainStation> stations) {
    TrainTrack& track = *this;
    // b and d hold the time and distance at which the current cruise begins. Each station adds
    // four entries: cruise, brake, stand and start.
    float b = 0.0f;
    float d = 0.0f;
    track.schedule.clear();
    for (const TrainStation& station : stations) {
        const float v = station.distance;
        // Braking would have to begin before the train is back at cruising speed.
        if (v - kBrakingLength < d) {
            return false;
        }
        // For track A's first station, at 873, braking begins at (873 - 40) / 15 = 55.53 seconds,
        // the stop at 60.87, the start at 85.87 and the next cruise at 91.2, from distance 913.
        const float braking = b + (v - kBrakingLength - d) * kSecondsPerUnit;
        track.schedule.push_back({eScheduleMode::Constant, b, d, kCruiseSpeed, 0.0f});
        track.schedule.push_back(
            {eScheduleMode::Changing, braking, v - kBrakingLength, kCruiseSpeed, -kHalfAcceleration});
        track.schedule.push_back({eScheduleMode::Stopped, braking + kBrakingTime, v, 0.0f, 0.0f});
        track.schedule.push_back({eScheduleMode::Changing, braking + kStartingAfter, v, 0.0f, kHalfAcceleration});
        b = braking + kStationSpan;
        d = v + kBrakingLength;
    }
    if (track.loopLength < d) {
        return false;
    }
    track.schedule.push_back({eScheduleMode::Constant, b, d, kCruiseSpeed, 0.0f});
    track.cycleDuration = b + (track.loopLength - d) * kSecondsPerUnit;
    // Only its start time is read: it ends the search.
    track.schedule.push_back({eScheduleMode::Stopped, track.cycleDuration, 0.0f, 0.0f, 0.0f});
    return true;
}

namespace {

void AdvanceTrain(const TrainTrack& track, uint32_t gameTime, uint32_t lapMs, int train, float& distance,
                  float& speed) {
    // The position follows from game time alone, with no state carried between frames. Both lap
    // lengths are powers of two, so they divide the range of uint32_t and the trains do not jump
    // when the sum wraps. At 100000 ms, train 1 of track A is 165536 % 131072 = 34464 ms into its
    // lap.
    const uint32_t inLap = (gameTime + static_cast<uint32_t>(train) * kTrainSpacingMs) % lapMs;
    const float t = track.cycleDuration * static_cast<float>(inLap) / static_cast<float>(lapMs);
    float scheduleSpeed = 0.0f;
    track.Evaluate(t, distance, scheduleSpeed);
    // Schedule seconds are stretched or squeezed to fit the lap, and the speed must follow. A
    // cycle of 262.144 seconds run in a lap of 131072 ms doubles the cruising speed from 15 to 30
    // units per second.
    speed = scheduleSpeed * track.cycleDuration * 1000.0f / static_cast<float>(lapMs);
}

bool CameraOverTrackA() {
    const CVector& camera = gCamera.GetPosition();
    return camera.x > kAreaAMinX && camera.x < kAreaAMaxX && camera.y > kAreaAMinY && camera.y < kAreaAMaxY;
}

void RemoveOldCarriages() {
    for (WatchedPtr<CTrain>& carriage : gCarriages) {
        // A carriage that was destroyed elsewhere has nulled its watched pointer, so it is not
        // destroyed a second time.
        if (carriage) {
            CWorldGrid::DestroyEntity(carriage.Get());
        }
        carriage = nullptr;
    }
}

void LoadTrainModel() {
    CResourceStreamer::LoadAllRequested(false);
    int model = FixedModel::Train;
    CModelInfoStore::FindByName("train", &model);
    CResourceStreamer::RequestResource(model, {});
    CResourceStreamer::LoadAllRequested(false);
}

/// Null when the pool is full.
CTrain* MakeCarriage(int index, bool onTrackB) {
    auto* carriage = new CTrain(FixedModel::Train, eVehicleCreationType::Permanent);
    if (carriage == nullptr) {
        return nullptr;
    }
    carriage->matrix = CMatrix();
    carriage->status = EntityStatus::Abandoned;
    carriage->vehicleFlags.Set(VehicleFlag::KeptByScript);
    // Carriages come in pairs: 0 and 1 form train 0, 2 and 3 train 1. The even one carries the
    // head lights, the odd one the tail lights and the offset of 20.
    const bool second = index % 2 == 1;
    carriage->trackOffset = second ? kSecondCarriageOffset : 0.0f;
    carriage->hasHeadLights = !second;
    carriage->hasTailLights = second;
    carriage->carriageIndex = static_cast<uint16_t>(index);
    carriage->trainIndex = static_cast<int16_t>(index / 2);
    carriage->trackSegment = 0;
    carriage->onTrackB = onTrackB;
    CWorldGrid::AddEntity(carriage);
    return carriage;
}

void MakeCarriages(const TrainTrack* track, int count, bool onTrackB, size_t firstSlot) {
    if (track == nullptr) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        CTrain* carriage = MakeCarriage(i, onTrackB);
        if (carriage == nullptr) {
            LogError("vehicle pool full: train carriage %d of %s left out", i, onTrackB ? "track B" : "track A");
            return;
        }
        // Track A takes slots 0 to 3 and track B 4 to 11. Slots left out after a failure stay
        // null.
        gCarriages[firstSlot + static_cast<size_t>(i)] = carriage;
    }
}

} // namespace

float TrainScheduleEntry::DistanceAt(float dt) const {
    switch (mode) {
    case eScheduleMode::Changing:
        return startDistance + startSpeed * dt + halfAcceleration * dt * dt;
    case eScheduleMode::Constant:
        return startDistance + startSpeed * dt;
    case eScheduleMode::Stopped:
        break;
    }
    return startDistance;
}

float TrainScheduleEntry::SpeedAt(float dt) const {
    switch (mode) {
    case eScheduleMode::Changing:
        return startSpeed + 2.0f * halfAcceleration * dt;
    case eScheduleMode::Constant:
        return startSpeed;
    case eScheduleMode::Stopped:
        break;
    }
    return 0.0f;
}

void TrainTrack::Evaluate(float t, float& distance, float& speed) const {
    if (schedule.size() < 2) {
        distance = 0.0f;
        speed = 0.0f;
        return;
    }
    // The last entry only bounds the search; a time past it stays on the last cruise.
    size_t entry = schedule.size() - 2;
    for (size_t j = 0; j + 1 < schedule.size(); ++j) {
        // With track A's stations, t = 58 falls in the first braking entry, 2.467 seconds after
        // its start: distance 833 + 37.0 - 8.56 = 861.44, speed 15 - 6.94 = 8.06. A time equal to
        // the next start still belongs to the earlier entry, where both give the same place.
        if (t <= schedule[j + 1].startTime) {
            entry = j;
            break;
        }
    }
    const float dt = t - schedule[entry].startTime;
    distance = schedule[entry].DistanceAt(dt);
    speed = schedule[entry].SpeedAt(dt);
}

TrainSystem* CTrain::GetSystem() {
    return gTrains.get();
}

std::unique_ptr<TrainTrack> CTrain::BuildTrack(std::vector<TrainTrackPoint> points,
                                               std::span<const TrainStation> stations, int side) {
    if (points.empty()) {
        return nullptr;
    }
    auto track = std::make_unique<TrainTrack>();
    ShiftToSide(points, side);
    // Measured after the sideways shift, because the shifted line is the one the stations and
    // trains refer to, and before the probing, so the height corrections do not enter the
    // distances.
    track->loopLength = MeasurePoints(points, &TrainTrackPoint::distanceFromStart, true);
    SetOnRails(points);
    track->pointCount = static_cast<int16_t>(points.size());
    track->points = std::move(points);
    if (!track->BuildSchedule(stations)) {
        return nullptr;
    }
    return track;
}

std::unique_ptr<TrainTrack> CTrain::LoadTrack(std::string_view fileName, std::span<const TrainStation> stations,
                                              int side) {
    const auto path = LoadPathPoints(fileName, true);
    if (!path) {
        return nullptr;
    }
    std::vector<TrainTrackPoint> points;
    points.reserve(path->points.size());
    for (const PathPoint& point : path->points) {
        points.push_back({point.position, 0.0f});
    }
    auto track = BuildTrack(std::move(points), stations, side);
    if (!track) {
        // The %s needs a terminated string, which a string_view does not promise.
        const std::string name(fileName);
        LogError("%s: too short for its stations; no trains run on it", name.c_str());
    }
    return track;
}

void CTrain::LoadTracks(TrainSystem* prepared) {
    if (prepared != nullptr) {
        // Takes ownership of the prepared system and deletes the one held before; no track file is
        // read.
        gTrains.reset(prepared);
        return;
    }
    gTrains = std::make_unique<TrainSystem>();
    gTrains->trackA = LoadTrack(kTrackAFile, kStationsA, kSideA);
    gTrains->trackB = LoadTrack(kTrackBFile, kStationsB, kSideB);
}

void CTrain::InitTrains() {
    // The tracks outlive a level start, while the carriages are removed and made afresh on each
    // call.
    if (!gTrains) {
        LoadTracks(nullptr);
    }
    RemoveOldCarriages();
    if (!gTrains->trackA && !gTrains->trackB) {
        return;
    }
    LoadTrainModel();
    if (!CanBeBuilt(FixedModel::Train)) {
        LogError("model %d is no usable train: no trains run", static_cast<int>(FixedModel::Train));
        return;
    }
    MakeCarriages(gTrains->trackA.get(), kCarriagesA, false, 0);
    MakeCarriages(gTrains->trackB.get(), kCarriagesB, true, kCarriagesA);
}

void CTrain::UpdateTrains() {
    if (!gTrains) {
        return;
    }
    const uint32_t now = CFrameTimer::gameTime;
    // Skipping frames loses nothing: the distances keep their last values while the camera is
    // away, and the first update after its return puts the trains where game time says they
    // belong.
    if (gTrains->trackA && CameraOverTrackA()) {
        for (int i = 0; i < TrainSystem::kTrainsA; ++i) {
            AdvanceTrain(*gTrains->trackA, now, kLapMsA, i, gTrains->distanceA[static_cast<size_t>(i)],
                         gTrains->speedA[static_cast<size_t>(i)]);
        }
    }
    if (gTrains->trackB) {
        for (int i = 0; i < TrainSystem::kTrainsB; ++i) {
            AdvanceTrain(*gTrains->trackB, now, kLapMsB, i, gTrains->distanceB[static_cast<size_t>(i)],
                         gTrains->speedB[static_cast<size_t>(i)]);
        }
    }
}

const TrainTrackPoint* CTrain::FindNearestTrackPoint(const CVector& point) {
    if (!gTrains) {
        return nullptr;
    }
    constexpr float kFar = 9999.0f;
    // Squared distances are compared, starting from an offset of 9999 along all three axes; a
    // point no nearer than that is not found. The result points into the track's own list, so it
    // must not be kept once the train system is replaced.
    float best = 3.0f * kFar * kFar;
    const TrainTrackPoint* nearest = nullptr;
    for (const TrainTrack* track : {gTrains->trackA.get(), gTrains->trackB.get()}) {
        if (track == nullptr) {
            continue;
        }
        for (const TrainTrackPoint& candidate : track->points) {
            const float distance = (candidate.position - point).LengthSquared();
            if (distance < best) {
                best = distance;
                nearest = &candidate;
            }
        }
    }
    return nearest;
}

std::span<const TrainStation> CTrain::StationsOf(bool onTrackB) {
    if (onTrackB) {
        return kStationsB;
    }
    return kStationsA;
}
