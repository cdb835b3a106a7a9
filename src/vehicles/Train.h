#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleDoor.h"

class SceneFrame;

enum class eTrainDoorState : int16_t { Closed = 0, Opening = 1, Open = 2, Closing = 3 };

struct TrainTrackPoint {
    CVector position;
    float distanceFromStart = 0.0f; ///< Units along the loop, measured on the ground plane.
};

enum class eScheduleMode : int32_t { Stopped = 0, Constant = 1, Changing = 2 };

/// One stretch of a train's timetable. Times are schedule seconds, distances units along the loop.
struct TrainScheduleEntry {
    eScheduleMode mode = eScheduleMode::Stopped;
    float startTime = 0.0f;
    float startDistance = 0.0f;
    float startSpeed = 0.0f;       ///< Units per schedule second.
    float halfAcceleration = 0.0f; ///< Half the change of speed per schedule second.

    /// Distance and speed `dt` schedule seconds into the entry.
    float DistanceAt(float dt) const;
    float SpeedAt(float dt) const;
};

struct TrainStation {
    float distance = 0.0f;    ///< Along the loop from point 0.
    std::string_view nameKey; ///< Text key of its name.
};

/// A closed loop of track, and the timetable that its trains keep.
struct TrainTrack {
    float loopLength = 0.0f;    ///< Units on the ground plane.
    float cycleDuration = 0.0f; ///< Schedule seconds of one lap.
    int16_t pointCount = 0;
    std::vector<TrainTrackPoint> points;
    /// Four entries for each station and a last cruise, then one that only bounds the search.
    std::vector<TrainScheduleEntry> schedule;

    /// The timetable for the loop's stations, in their order. False when they do not fit on the loop with room to
    /// brake and start; the track is then of no use.
    bool BuildSchedule(std::span<const TrainStation> stations);
    /// Where a train is, and how fast it goes in schedule units, at schedule time `t`.
    void Evaluate(float t, float& distance, float& speed) const;
};

/// Both tracks and where their trains are. Made once and kept for the whole run.
struct TrainSystem {
    static constexpr int kTrainsA = 2;
    static constexpr int kTrainsB = 4;

    std::unique_ptr<TrainTrack> trackA; ///< Null when its file could not be used.
    std::unique_ptr<TrainTrack> trackB; ///< Likewise.
    std::array<float, kTrainsA> distanceA{};
    std::array<float, kTrainsA> speedA{}; ///< Units per second of game time.
    std::array<float, kTrainsB> distanceB{};
    std::array<float, kTrainsB> speedB{};
};

/// One carriage. Trains run to a timetable worked out from the game clock, and never stop for anything else.
class CTrain : public CVehicle {
public:
    static constexpr int kNumSeats = 5;

    CTrain(int model, eVehicleCreationType creation);

    // All trains.
    /// Adopts prepared tracks; with null, reads the track files.
    static void LoadTracks(TrainSystem* prepared);
    /// Builds a track from the points of its file. Null when the loop is too short for its stations.
    static std::unique_ptr<TrainTrack> LoadTrack(std::string_view fileName, std::span<const TrainStation> stations,
                                                 int side);
    static std::unique_ptr<TrainTrack> BuildTrack(std::vector<TrainTrackPoint> points,
                                                  std::span<const TrainStation> stations, int side);
    /// Null before the first level start.
    static TrainSystem* GetSystem();
    static std::span<const TrainStation> StationsOf(bool onTrackB);
    static void InitTrains();
    static void UpdateTrains();
    /// Null when there are no tracks.
    static const TrainTrackPoint* FindNearestTrackPoint(const CVector& point);

    void SetModelIndex(int index) override;
    void UpdateControl() override;
    void BeforeDraw() override;
    void Teleport(CVector /*position*/) override {}
    void ScheduleRemoval() override {}
    void OpenDoors(float ratio);
    void AddPassenger(CPed* ped);

    // Its place in the timetable.
    bool onTrackB = false;
    int16_t trainIndex = 0;     ///< Which of its track's trains it belongs to.
    uint16_t carriageIndex = 0; ///< Among all the carriages of its track.
    float trackOffset = 0.0f;   ///< Units by which it trails its train.
    bool hasHeadLights = false; ///< It leads.
    bool hasTailLights = false; ///< It comes last.

    // Motion.
    int16_t trackSegment = 0;  ///< The track point that starts the stretch under its rear.
    float currentSpeed = 0.0f; ///< Units per sixtieth of a second.
    bool isStopped = false;
    bool isFar = false; ///< 250 units or more from the camera, where it moves only every 16th frame.

    // Doors.
    std::array<CTrainDoor, 2> doors{};                      ///< Left, then right.
    std::array<SceneFrame*, TrainPart::Count> partFrames{}; ///< Null where the model has no such part.
    eTrainDoorState doorState = eTrainDoorState::Closed;
    bool doorsEnabled = true; ///< False from the end of a door cycle until the train moves.
    uint32_t doorEndTime = 0; ///< Game milliseconds at which the doors finish moving.
};
