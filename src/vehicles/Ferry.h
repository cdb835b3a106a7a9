#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleDoor.h"

class SceneFrame;
class CFerry;

enum class eRampState : int16_t { Closed = 0, Opening = 1, Open = 2, Closing = 3 };

enum class eFerrySkip : uint8_t {
    None = 0,
    Requested = 1,
    Done = 2, ///< The heading has still to snap to the route.
};

enum class eBoardingPoint : int32_t { OnFoot = 0, Car = 1 };

enum class eFerryScheduleMode : uint8_t { Stopped = 0, Constant = 1, SlowingDown = 2, SpeedingUp = 3 };

/// One stretch of the ferries' schedule. Times are schedule units, distances units along the loop.
struct FerryScheduleEntry {
    eFerryScheduleMode mode = eFerryScheduleMode::Stopped;
    float startTime = 0.0f;
    float startDistance = 0.0f;
    float startSpeed = 0.0f; ///< Route units per schedule unit.
    float halfAcceleration = 0.0f;

    float DistanceAt(float c) const;
    float SpeedAt(float c) const;
};

struct FerryRoutePoint {
    CVector position;
    float distanceFromStart = 0.0f; ///< Units along the loop, on the ground plane.
};

/// The ferries' closed route and the schedule built from its two stops.
struct FerryRoute {
    static constexpr int kNumEntries = 10; ///< Nine stretches, and the end of the last.
    static constexpr int kFirstStop = 2;
    static constexpr int kSecondStop = 6;

    float loopLength = 0.0f;
    float cycleDuration = 0.0f; ///< Schedule units of one loop.
    int16_t pointCount = 0;
    std::vector<FerryRoutePoint> points;
    std::array<FerryScheduleEntry, kNumEntries> schedule{};

    /// The stretch that holds schedule time `c`; time 0 is in the first.
    int FindEntry(float c) const;
    /// Builds the schedule from the points; false when the route is too short for it.
    bool BuildSchedule();
};

/// Both ferries and where they are. Made once and kept for the whole run.
struct FerrySystem {
    std::unique_ptr<FerryRoute> route; ///< Null when the route file could not be used.
    std::array<float, 2> distance{};   ///< Of each ferry along the loop.
    std::array<float, 2> speed{};      ///< Route units per second.
    std::array<WatchedPtr<CFerry>, 2> ferries{};
    bool paused = false; ///< Set by the script; the ferries do not advance.
};

/// The foam behind a ferry, newest point first.
struct FerryWake {
    static constexpr int kMaxPoints = 64;

    uint16_t count = 0;
    std::array<CVector2D, kMaxPoints> points{};
    std::array<float, kMaxPoints> timers{}; ///< Time steps that each point has left.
};

/// One of the two double-ended car ferries, which follow a closed route to a schedule.
class CFerry : public CVehicle {
public:
    CFerry(int model, eVehicleCreationType creation);

    // Both ferries.
    static inline std::array<FerryWake, 2> wakes{}; ///< By ferry index.
    /// Adopts a prepared route; with null, reads the route file.
    static void LoadRoutes(FerrySystem* prepared);
    /// Null before the first level start.
    static FerrySystem* GetSystem();
    /// The milliseconds of game time that take schedule time `c` on to the start of the next stop.
    static uint32_t MillisecondsToNextStop(const FerryRoute& route, float c, int entry, int& stop);
    static void InitFerries();
    static void CreateFerries(int route);
    static void UpdateFerries();
    /// Draws the ferries that the visible lists missed.
    static void DrawUndrawnFerries();
    /// Null when none is within 300 units.
    static CFerry* FindNearestFerry(float x, float y);
    /// Mode 1 takes their collision away; any other gives it back.
    static void SetCollisionMode(uint8_t mode);

    void SetModelIndex(int index) override;
    void UpdateControl() override;
    void Teleport(CVector /*position*/) override {}
    void ScheduleRemoval() override {}
    void BeforeDraw() override;
    void Draw() override;

    // Stops and ramps.
    bool IsStopped() const { return isStopped; }
    void SkipToNextStop() { skipRequest = eFerrySkip::Requested; }
    CVector GetBoardingPoint(eBoardingPoint kind, int end, int carSlot) const;
    /// Opens the end that is nearer to the player.
    void OpenRamps();
    void CloseRamps();
    void FinishRampMove() { rampEndTime = 0; }
    void SetRampsOpen(float ratio);
    bool AreRampsOpen() const { return rampState == eRampState::Open; }
    bool AreRampsClosed() const { return rampState == eRampState::Closed; }

    // Its place in the schedule.
    int16_t ferryIndex = 0;  ///< 0 or 1.
    uint32_t cycleTimer = 0; ///< Milliseconds that it has been running.
    bool nearStop = false;   ///< From slowing down for a stop until speeding up again.
    eFerrySkip skipRequest = eFerrySkip::None;

    // Motion.
    int16_t routeSegment = 0;  ///< The route point that starts the stretch it is on.
    CVector pathDirection;     ///< Where the route leads from here.
    float currentSpeed = 0.0f; ///< Units per sixtieth of a second.
    bool isStopped = false;
    bool arrivalHornPlayed = false; ///< At this stop.
    uint32_t timeLastMoved = 0;     ///< Game milliseconds.
    bool isFar = false;             ///< 1000 units or more from the camera, where it moves only every 16th frame.
    bool drawnThisFrame = false;

    // Ramps.
    std::array<CVehicleDoor, FerryPart::Count - 1> ramps{}; ///< In the order of their parts.
    std::array<SceneFrame*, FerryPart::Count> partFrames{}; ///< Null where the model has no such part.
    eRampState rampState = eRampState::Closed;
    bool rampSide = false;    ///< True when the front end is the one in use.
    uint32_t rampEndTime = 0; ///< Game milliseconds at which the ramps finish moving.

    // Collision.
    CCollisionModel* ownColModel = nullptr; ///< The model's, kept while it is switched off.
    uint8_t collisionMode = 0;              ///< As last set.
};
