#pragma once

#include <cstdint>

/// Bits of `CVehicle::vehicleFlags`.
enum class VehicleFlag : uint8_t {
    Pursuer = 0,                   ///< A police vehicle on duty. Counted by the traffic: change it with `SetIsPursuer`.
    AmbulanceOnDuty = 1,           ///< Dispatched, and counted by the traffic.
    FireEngineOnDuty = 2,          ///< Likewise.
    KeptByScript = 3,              ///< Neither the traffic nor an area clear removes it.
    EngineOn = 4,                  ///< The engine runs; drivers and the script start it.
    Handbrake = 5,                 ///< Pulled.
    LightsOn = 6,                  ///< Headlights and rear lights are lit.
    RewardPending = 7,             ///< The player has not yet had the gift that some service vehicles hold.
    TwinRearDoors = 8,             ///< A van. This flag and the next three are copied from the handling.
    Bus = 9,                       ///< Has automatic doors, and passengers take any free seat.
    HighCab = 10,                  ///< People climb up to the seat.
    LowCar = 11,                   ///< People use the low poses.
    SteeringWobble = 12,           ///< The player's steering wanders.
    WarnedPeds = 13,               ///< It has looked for people in its way in this frame.
    CraneRefusalShown = 14,        ///< A crane has already told the player that it will not take this one.
    ExtendedRange = 15,            ///< Traffic boats and road-block cars: removed only at a greater distance.
    Armoured = 16,                 ///< Loses less health in collisions.
    LooksDamaged = 17,             ///< A part is dented or gone.
    TheftReported = 18,            ///< Getting in is no longer a crime.
    FadingOut = 19,                ///< To be removed once it is invisible.
    BeingTakenOver = 20,           ///< Somebody is pulling the driver out, so the brakes are held.
    RoadBlockCrewPending = 21,     ///< Its officers appear when the player comes near.
    CanBeDamaged = 22,             ///< Clear: neither weapons nor crashes hurt it.
    UsesPlayerCollisionModel = 23, ///< Collides with the model in the player's record instead of its own.
    PlayerAboutToDrive = 24,       ///< The player is on his way to its driver's seat.
};

/// Bits of `CVehicle::stateFlags`. Bits 1 and 4 are not used.
enum class VehicleStateFlag : uint8_t {
    CrewCreated = 0,       ///< A service vehicle has been given its occupants.
    CollisionTested = 2,   ///< The physics has tested it against the world since its last control step.
    KeptAtShortRange = 3,  ///< Not removed early for being out of sight.
    InConvoy = 5,          ///< Two vehicles with this flag do not steer round each other.
    LevelFlight = 6,       ///< Looks 0.5 steps ahead, not 3: traffic steering, and a computer-flown helicopter's tilt.
    EngineRevving = 7,     ///< Set by the audio at a gear change; lasts one frame.
    Drowning = 8,          ///< Sinking, or a capsized boat. Its sounds are muffled.
    TyresProof = 9,        ///< Its tyres cannot burst.
    CreatedAsPolice = 10,  ///< The traffic made it as a police car or boat.
    OnMovingGround = 11,   ///< A wheel stands on another moving entity.
    LeaveOnArrival = 12,   ///< The occupants get out at the target point.
    SeeksPlaceToStop = 13, ///< While cruising, it looks for room at the kerb.
    StorableInGarage = 14, ///< A mission vehicle that a hideout may keep.
};

/// Bits of `CAutomobile::autoFlags`. The three lowest numbers belong to the bomb type.
enum class AutoFlag : uint8_t {
    RoofSignLit = 3,          ///< A taxi that is for hire.
    HadDriver = 4,            ///< In the previous frame.
    KeepsPaint = 5,           ///< A respray leaves the colours alone.
    ScriptMark = 6,           ///< Only the mission script touches it.
    OccupantsCannotDrown = 7, ///< Except the player.
    UpsideDownProof = 8,      ///< Loses no health for lying on its roof.
    ToughBody = 9,            ///< Its panels take an eighth of the damage.
    CrushesVehicles = 10,     ///< Has an effect on the tank only.
    OnSlipperyGround = 11,    ///< In this frame.
    Crashing = 12,            ///< A helicopter that is falling out of the sky.
};

/// Bits of `CBike::bikeFlags`. The three lowest numbers belong to the bomb type.
enum class BikeFlag : uint8_t {
    HadDriver = 3,         ///< In the previous frame.
    KeepsPaint = 4,        ///< A respray leaves the colours alone.
    RidersCannotDrown = 6, ///< Except the player.
    BeingMounted = 7,      ///< Held upright while a rider gets on or off.
    OnStand = 8,
    TuckBoost = 9,     ///< The rider's tuck pushed the bike in this frame.
    OnFire = 10,       ///< The engine fire has started.
    OneWheelPose = 11, ///< The rider is posed for a wheelie or a stoppie.
};

/// Bits of `CBoat::waterFlags`.
enum class BoatWaterFlag : uint8_t { Floating = 0, PropellerInWater = 1 };
