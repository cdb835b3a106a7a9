#pragma once

#include <cstdint>

/// What a pedestrian is doing. The order matters: several rules compare states.
enum class ePedState : int32_t {
    None = 0,
    Idle = 1,
    LookAtEntity = 2,  ///< Turns to face the look entity.
    LookAtHeading = 3, ///< Turns to the look heading.
    Roam = 4,          ///< Never entered; civilians treat it as wandering.
    Wander = 5,        ///< Walks from one footpath node to the next.
    SeekPosition = 6,
    SeekEntity = 7,
    FleeFromPoint = 8,
    FleeFromEntity = 9,
    FollowRoute = 11,   ///< Walks a short route of nodes or round an obstacle.
    ScopeAim = 12,      ///< The player aims through a scope or from a mounted position.
    OtherScopeAim = 13, ///< Never entered; bars the player from vehicles as `ScopeAim` does.
    Attack = 16,        ///< Uses the current weapon.
    Fight = 17,         ///< In the fight stance.
    GoToPhone = 18,     ///< Turns to a pay phone.
    UsePhone = 19,      ///< Talks on a pay phone.
    Chat = 20,
    Harass = 21, ///< Pesters another ped, then runs off.
    AimGun = 22,
    GoToVehicle = 24,       ///< Walks to a vehicle's door.
    GoToEmptyVehicle = 25,  ///< Walks to the helm of a boat.
    TreatBody = 27,         ///< A medic gives first aid.
    Solicit = 28,           ///< Talks at a car's window.
    WaitAtVehicleDoor = 29, ///< Waits to talk to the driver.
    WaitAtSpot = 30,        ///< Goes to a spot and lingers there.
    EvasiveStep = 31,
    OnFire = 32,
    PhoneCall = 36, ///< Talks on a mobile phone.
    StandInGroup = 37,
    LastOnFoot = 38, ///< Never entered; in the states above it a ped's own behaviour does not run.

    RopeDescent = 39,
    Jump = 41,
    KnockedDown = 42,
    GettingUp = 43,
    EvasiveDive = 45,
    BoardTrain = 47,
    LeaveTrain = 48,
    Arresting = 49,
    InVehicle = 50,     ///< Drives or rides.
    Passenger = 51,     ///< Put into a passenger seat by the script.
    OtherOpenDoor = 53, ///< Never entered; the camera treats it as `OpenDoor`.
    Dying = 54,
    Dead = 55,
    OpenDoor = 56,  ///< At a door, to pull the occupant out.
    PulledOut = 57, ///< Is being pulled out of a vehicle.
    GetIn = 58,     ///< Gets in through a door.
    Held = 59,      ///< Never entered; counts as being busy with a vehicle.
    GetOut = 60,
    Arrested = 62,
    DeployStinger = 63, ///< A police officer throws a spike strip.
    AboutToGetOut = 64, ///< Never entered; a car stops for a driver in this state who wants to leave.
};

/// How fast a pedestrian moves, slowest first.
enum class ePedGait : int32_t {
    None = 0,
    Still = 1,
    Walk = 2,
    Jog = 3, ///< Has no animation of its own.
    Run = 4,
    Sprint = 5,
};

constexpr bool IsMovingGait(ePedGait gait) {
    return gait == ePedGait::Walk || gait == ePedGait::Run || gait == ePedGait::Sprint;
}

/// A short animated pause that a pedestrian makes without leaving its state.
enum class ePedTimedWait : int32_t {
    None = 0,
    TrafficLight = 1,   ///< Stands until the lights let it cross.
    BeforeCrossing = 2, ///< Hesitates at the kerb.
    LookBothWays = 3,
    FirstPlainPause = 4, ///< From here to `LastPlainPause` nothing plays, and the wait lasts until it is ended.
    LastPlainPause = 7,
    DeadEnd = 8, ///< Scratches its head before doubling back.
    HitWall = 9,
    TurnAround = 10,
    Startled = 11,
    Stuck = 12,      ///< Tries one idle animation after another until it turns round.
    LostTarget = 13, ///< Has lost the way to its target.
    Duck = 14,
    Cower = 15,
    Beckon = 16,
    HandsUpAtGunpoint = 17,
    CowerAtGunpoint = 18,
    Talk = 19,
    CatchBreath = 20,
    SitDown = 21,
    SkipSeat = 22, ///< A seat the ped will not sit on; ending the wait gives the seat back.
    StandUp = 23,
    Sit = 24,
    UseCashMachine = 25,
    LieIdle = 28,
    Riot = 29,
    LieKnockedDown = 30, ///< Stays down until the wait is ended.
    PlantBomb = 31,
    Dance = 32,
    GroundAttack = 33, ///< Strikes at the ground with the current weapon.
    StoryPose = 34,
    HandsUp = 35,

    // Animations that the script starts and ends.
    NoteStart = 36,
    NoteLoop = 37,
    GestureNo = 39,
    GestureYes = 40,
    GestureChat = 41,
    GestureCough = 42,
    GestureGiggle = 43,
    GestureToughChat = 44,
    FirstStoryAnim = 46,
    HeldStoryAnim = 47,
    FirstInstantStoryAnim = 48, ///< From here on the animation starts without a blend.
    TouristPoint = 79,
    TouristLook = 80,
    TouristPhoto = 81,
    LastStoryAnim = 85,
};

/// What draws a pedestrian to a spot where it lingers.
enum class PedSpotKind : int32_t {
    None = 0,
    DeadBody = 6,
    Fire = 7,
    RunOverPed = 9,
    RunOverCop = 10,
    Explosion = 13,
    FirstQueued = 14,    ///< From here to `LastQueued` a ped waits for its turn at the spot.
    LastTurnedFrom = 18, ///< Up to here a ped turns its back on the spot before leaving.
    LastAlarming = 19,   ///< Up to here a ped cowers first, and runs to the spot.
    CashMachine = 20,
    LastQueued = 21,
    Sight = 22, ///< Something to stand and look at.
};

/// The corner of an obstacle's box that a pedestrian makes for.
enum class PedAvoidCorner : int16_t {
    None = 0, ///< The nearer way round is taken.
    FrontLeft = 1,
    FrontRight = 2,
    RearRight = 3,
    RearLeft = 4,
};

/// The way an attached pedestrian faces on its carrier.
enum class PedAttachSide : int16_t {
    Front = 0,
    Left = 1,
    Back = 2,
    Right = 3,
};

/// How a pedestrian is placed while a door or saddle animation plays.
enum class PedDoorPlacement : int32_t {
    Entering = 0,    ///< On the line from the door to the seat.
    Leaving = 1,     ///< The same, but free to drop to the ground.
    ThrownClear = 2, ///< Stays where it is and drops.
    HeightOnly = 3,  ///< On its seat, lifted clear of the ground.
};

/// How a pedestrian makes way for something that is about to touch it.
enum class PedStepAway : int32_t {
    IfAlert = 0, ///< Only if it reacts to threats and notices; it may just wave instead.
    Step = 1,
    Cower = 2,
};
