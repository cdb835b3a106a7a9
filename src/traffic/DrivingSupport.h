#pragma once

// What the driving files share: lane points, headings, the player, the police and the measures of a car.

#include "base/FrameTimer.h"
#include "base/Vector.h"
#include "traffic/DrivingAI.h"

#include <cstdint>

class CPed;
class CVehicle;
struct CRoadCarLink;

namespace driving {

constexpr float kLaneWidth = 5.0f;              ///< Units.
constexpr float kMinCurveSpeed = 0.01f;         ///< Units per second; curves are never timed for less.
constexpr int32_t kMinCurveMs = 10;             ///< A curve lasts at least this long.
constexpr float kStepsToSeconds = 60.0f;        ///< Per-step speeds times this are taken as units per second.
constexpr float kStillSpeedSquared = 0.000324f; ///< Squared per-step speed below which a car has not moved.

/// A point in the centre of a lane, and the unit direction of travel there.
struct LanePoint {
    CVector2D position;
    CVector2D direction;
};

/// On car link `carLink` for direction `direction` (+1 or -1) and lane `lane`; lanes lie right of the travel.
LanePoint LaneOf(int carLink, int direction, int lane);
/// The link's unit direction, towards the node with the lower index.
CVector2D LinkDirection(int carLink);

/// atan2(y, x) in [0, 2 pi).
float HeadingOf(const CVector2D& direction);
/// The vehicle's forward vector as a heading.
float HeadingOf(const CVehicle& vehicle);
/// Into [-pi, pi).
float Wrap(float radians);

/// Whether the game time has reached `time`, comparing by wrapping subtraction.
inline bool HasPassed(uint32_t time) {
    return static_cast<int32_t>(CFrameTimer::gameTime - time) >= 0;
}
/// Milliseconds since `time`; negative while it lies ahead.
inline int32_t Since(uint32_t time) {
    return static_cast<int32_t>(CFrameTimer::gameTime - time);
}

// The player and the police.
int WantedLevel();
bool PlayerIgnoredByEveryone(); ///< Override bit 1.
bool PlayerIgnoredByPolice();   ///< Override bit 0.
bool PlayerInNoPoliceZone();    ///< Zone bit 4 at the player.
bool IsPursuer(const CVehicle& vehicle);
CPed* PlayerPed();
/// The length of a vehicle's move speed, per step.
float SpeedOf(const CVehicle& vehicle);

// Collision-box measures of a vehicle's model.
float HalfWidth(const CVehicle& vehicle);
float FrontExtent(const CVehicle& vehicle);
float RearExtent(const CVehicle& vehicle); ///< Negative.
float BoundingRadius(const CVehicle& vehicle);

/// Forward in the ground plane, normalised; (1, 0) when it has no length there.
CVector2D Forward2D(const CVehicle& vehicle);
CVector2D Right2D(const CVehicle& vehicle);

// Chasers at a halted player.
constexpr float kRamSpeedLimit = 0.05f; ///< Per step: a player vehicle slower than this counts as halted.
/// Grows the stuck-behind-player counter while the player's vehicle moves slower than the limit; else clears it.
void CountTimeBlocked(CVehicle& vehicle, float speedLimit);
/// Whether the player is on foot, overturned, or has stood long enough in front of the chaser.
bool PlayerVehicleHalted(float speedLimit, uint16_t blockedCounter);
/// The crew gets out and the car stands; with `sirenByLevel` the siren stops below wanted level 2.
void StopForGood(CVehicle& vehicle, bool sirenByLevel);

} // namespace driving
