#pragma once

#include <array>
#include <cstdint>

#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleDoor.h"

class SceneFrame;
struct FerrySystem;

enum class eRampState : int16_t { Closed = 0, Opening = 1, Open = 2, Closing = 3 };

enum class eFerrySkip : uint8_t {
    None = 0,
    Requested = 1,
    Done = 2, ///< The heading has still to snap to the route.
};

enum class eBoardingPoint : int32_t { OnFoot = 0, Car = 1 };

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
