#pragma once

#include "base/Vector.h"
#include "world/PointerWatch.h"

#include <array>
#include <cstdint>

class CEntity;
class CObject;
class CVehicle;

enum class CraneMode : uint8_t {
    Plain = 0,      ///< Takes any car or bike.
    Heavy = 1,      ///< Refuses the heaviest models and lifts higher.
    Collecting = 2, ///< Takes each emergency model once, pays for it and deletes it.
};

enum class eCraneState : uint8_t {
    Seeking = 0,
    LoweringOntoCar = 1,
    Carrying = 2,
    Lifting = 3,
    LoweringAtDrop = 4,
    Returning = 5,
};

/// One harbour crane: a building that turns about its base, with a magnet hook on a rope.
struct CCarCrane {
    WatchedPtr<CEntity> crane; ///< The crane building.
    WatchedPtr<CObject> hook;  ///< The magnet; null for a crane without a hook.
    float boxMinX = 0.0f;      ///< The pick-up box.
    float boxMaxX = 0.0f;
    float boxMinY = 0.0f;
    float boxMaxY = 0.0f;
    CVector dropPoint;
    float dropHeading = 0.0f; ///< Radians; not above 0 leaves the car's heading alone.
    float pickupAngle = 0.0f; ///< Arm angle from the base to the box's centre, 0 to 2 pi.
    float dropAngle = 0.0f;
    float pickupDistance = 0.0f; ///< Horizontal, from the base.
    float dropDistance = 0.0f;
    float pickupHeight = 0.0f; ///< Of the hook over the box.
    float dropHeight = 0.0f;
    float armAngle = 0.0f;      ///< Radians, 0 to 6.283.
    float hookDistance = 20.0f; ///< Horizontal, from the base.
    float hookHeight = 20.0f;
    CVector hookRestPoint; ///< Where the hook hung at set-up.
    CVector hookPosition;
    CVector2D hookVelocity;   ///< The swing, units per time step.
    WatchedPtr<CVehicle> car; ///< The car being handled.
    uint32_t nextSearch = 0;  ///< Game ms before which no car is sought.
    uint8_t activity = 0;     ///< 0 off, 1 on, 2 on after a deactivation (as 1).
    eCraneState state = eCraneState::Seeking;
    uint8_t delivered = 0; ///< Cars since activation.
    bool heavy = false;
    bool collecting = false;
    bool waitForPlayer = false; ///< Collecting: holds the car until the player is away.
};

/// The cranes that lift cars.
class CCarCranes {
public:
    static constexpr int kMaxCranes = 11;

    static void Init();
    static void UpdateAll();
    /// The ropes of the cranes, in the 3D pass after the boards.
    static void RenderRopes();
    static bool IsVehicleHeld(const CVehicle& vehicle);
    static bool IsCarOnCrane(const CVehicle& vehicle);

    // The script's side.
    static void ActivateCrane(CraneMode mode, CVector2D point, CVector2D corner1, CVector2D corner2,
                              const CVector& drop, float dropHeading);
    static void DeactivateCrane(CVector2D point);
    static bool IsCarDelivering(const CVehicle& vehicle, CVector2D point);
    static bool IsEmergencySetComplete();

    // Steps of a crane's update.
    static void AddCrane(CEntity& entity);
    static void CreateHook(CCarCrane& crane);
    static void PlaceHook(CCarCrane& crane);
    static void UpdateCrane(CCarCrane& crane);

    static inline std::array<CCarCrane, kMaxCranes> cranes;
    static inline int32_t numCranes = 0;
    static inline uint8_t emergencyMask = 0; ///< Bits of the emergency models delivered in collection mode.
};
