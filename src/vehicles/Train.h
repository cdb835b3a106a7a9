#pragma once

#include <array>
#include <cstdint>

#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleDoor.h"

class SceneFrame;
struct TrainSystem;

enum class eTrainDoorState : int16_t { Closed = 0, Opening = 1, Open = 2, Closing = 3 };

struct TrainTrackPoint {
    CVector position;
    float distanceFromStart = 0.0f; ///< Units along the loop, measured on the ground plane.
};

/// One carriage. Trains run to a timetable worked out from the game clock, and never stop for anything else.
class CTrain : public CVehicle {
public:
    static constexpr int kNumSeats = 5;

    CTrain(int model, eVehicleCreationType creation);

    // All trains.
    /// Adopts prepared tracks; with null, reads the track files.
    static void LoadTracks(TrainSystem* prepared);
    static void InitTrains();
    static void UpdateTrains();
    /// Null when there are no tracks.
    static const TrainTrackPoint* FindNearestTrackPoint(const CVector& point);

    void SetModelIndex(int index) override;
    void UpdateControl() override;
    void BeforeDraw() override;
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
