#pragma once

#include <array>
#include <cstdint>

#include "base/Vector.h"
#include "world/PointerWatch.h"

class CVehicle;

enum class eTaxiRideState : uint8_t {
    Off = 0,
    ModelRequested = 1,
    Waiting = 2,
    PlayerAboard = 3,
    Travelling = 4, ///< The screen is black.
    Arrived = 5,
    PlayerGettingOut = 6,
};

/// A place with the way to face there.
struct TaxiRidePoint {
    CVector position{0.0f, 0.0f, 0.0f, 1.0f};
    float heading = 0.0f; ///< Degrees.
};

/// The taxi that takes the player back to a failed mission.
class CMissionTaxiRide {
public:
    static constexpr int kMaxPickupPoints = 16;
    static constexpr int32_t kFare = 9;

    /// Ride off, no pick-up points, not armed (level start and new game).
    static void Init();
    /// Ignored once 16 are stored.
    static void AddPickupPoint(const CVector& position, float heading);
    /// The next restart after a death or an arrest offers a ride to this point.
    static void Arm(const CVector& position, float heading);
    /// The next death or arrest brings no taxi.
    static void Disarm();
    static void StartAfterRestart();
    static void Start(const CVector& pickup, const CVector& destination, float pickupHeading, float destinationHeading);
    /// Lets the taxi go to ordinary traffic and turns the ride off.
    static void Abort();
    static void Update();
    static void CheckAbort();
    static void CheckDistance();
    static bool IsRideTaxi(const CVehicle& vehicle);

    static inline eTaxiRideState state = eTaxiRideState::Off;
    static inline TaxiRidePoint pickup;
    static inline TaxiRidePoint destination;
    static inline WatchedPtr<CVehicle> taxi; ///< Null once the taxi is gone, which ends the ride.
    static inline uint32_t timer = 0;        ///< Game ms at which the current fade step ends.
    static inline std::array<TaxiRidePoint, kMaxPickupPoints> pickupPoints;
    static inline int32_t numPickupPoints = 0;
    static inline TaxiRidePoint armedDestination;
    static inline bool armed = false;
    /// What the ride took from the player, to be given back by whichever way it ends.
    static inline bool holdsControls = false;
};
