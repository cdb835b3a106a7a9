#pragma once

#include <cstdint>

inline constexpr float kDefaultFov = 70.0f;     ///< Degrees.
inline constexpr float kDefaultNearClip = 0.9f; ///< Units; each frame starts from it.

/// How a view places the camera. The script may ask for any number; one without a handler gets a neutral view.
enum class eCamMode : int16_t {
    None = 0, ///< As a request: choose by the kind of the target.
    TopDown = 1,
    TopDownSpare = 2,
    FixedDistanceVehicle = 3,
    FollowPed = 4,
    Sniper = 7,
    RocketLauncher = 8,
    Frozen = 9,
    ShoulderAim = 11,
    Orbit = 12,
    OnVehicleBody = 14,
    FixedPoint = 15,
    CloseVehicle = 16, ///< From the seat or the bonnet.
    SplinePath = 17,
    FollowVehicle = 18,
    FollowBoat = 22,
    UnderWater = 23,
    ShoulderAimWide = 28,
    PlayerDead = 29,
    PlayerDeadSpare = 30,
    PlayerArrested = 32,
    WideSideShot = 33,
    RifleFirstPerson = 34,
    AimTransition = 35,
    PedSideView = 36,
    TopDownOnFoot = 37,
    FixedLocation = 38,
    // Aiming on the move. These have no handler, but are switched like the first-person views.
    MovingSniper = 39,
    MovingRocketLauncher = 40,
    MovingFirstPerson = 41,
    MovingRifle = 42,
    MovingFight = 43,
    MountedGun = 45, ///< First person, while the player is attached to something.
    PhotoCamera = 46,
};

/// The five views through a weapon's sights.
constexpr bool IsFirstPersonAimMode(eCamMode mode) {
    return mode == eCamMode::Sniper || mode == eCamMode::RocketLauncher || mode == eCamMode::RifleFirstPerson ||
           mode == eCamMode::MountedGun || mode == eCamMode::PhotoCamera;
}

constexpr bool IsMovingAimMode(eCamMode mode) {
    return mode >= eCamMode::MovingSniper && mode <= eCamMode::MovingFight;
}

/// The views from a weapon's sights, still or on the move.
constexpr bool IsWeaponMode(eCamMode mode) {
    return IsFirstPersonAimMode(mode) || IsMovingAimMode(mode);
}

constexpr bool IsShoulderAimMode(eCamMode mode) {
    return mode == eCamMode::ShoulderAim || mode == eCamMode::ShoulderAimWide;
}

constexpr bool IsTopDownMode(eCamMode mode) {
    return mode == eCamMode::TopDown || mode == eCamMode::TopDownOnFoot;
}

enum class eLookDirection : int32_t { Behind = 0, Left = 1, Right = 2, Forward = 3 };

/// Who has placed the camera. The game's requests give way to the script's.
enum class eCamRequester : int32_t { Nobody = 0, Script = 1, Game = 2 };

enum class eCamTransition : int16_t { None = 0, Blend = 1, Cut = 2 };

enum class eFadeDirection : int16_t {
    ToColour = 0,
    ToPicture = 1,
    None = 2, ///< Only as an answer: no fade is running.
};

enum class eFadeState : int32_t { Clear = 0, Partial = 1, Solid = 2 };

/// The player's camera setting in a vehicle.
namespace VehicleZoom {
enum Setting : int32_t { Close = 0, Near = 1, Middle = 2, Far = 3, TopDown = 4, Cinematic = 5 };
}

/// The player's camera setting on foot.
namespace OnFootZoom {
enum Setting : int32_t { Near = 1, Middle = 2, Far = 3 };
}

/// The tracks of a cutscene's camera path, in the order of its file.
namespace SplineTrack {
enum Index : int { Source = 0, LookAt = 1, Roll = 2, Fov = 3, Count = 4 };
}

enum class eCinematicShot : int32_t {
    None = -1,
    Wheel = 0, ///< Fixed to the player's vehicle, beside a rear wheel.
    Roadside = 1,
    LowRoadside = 2,
    Overhead = 3,
    Seat = 4,
    RaisedRoadside = 5,
    Chase = 6,
    PursuerChase = 7,
    PursuerWheel = 8,
    WalkLow = 9,
    WalkClose = 10,
    WalkHigh = 11,
    WalkOverhead = 12,
    WalkTopDown = 13,
    CraftBody = 14, ///< From here on: for boats and helicopters.
    CraftAhead = 15,
    CraftFromBelow = 16,
    CraftBehind = 17,
    CraftSteep = 18,
    CraftClose = 19,
    CraftChase = 20,
};
