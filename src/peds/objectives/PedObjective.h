#pragma once

#include <cstdint>

/// A standing order that a pedestrian pursues over many frames.
enum class ePedObjective : int32_t {
    None = 0,
    StandStill = 1, ///< At an attractor: waits out the use time.
    LookAtPed = 2,
    FleeFromSpot = 3, ///< Runs from where it stands.
    GuardSpot = 4,
    StayInVehicle = 6,
    StayInVehicleThenLeave = 7, ///< Leaves when the objective's timer runs out.
    AttackPedOnFoot = 8,
    AttackPedAnyMeans = 9, ///< May take a vehicle.
    FleePedBriefly = 10,   ///< For six seconds.
    FleePed = 11,          ///< Without a time limit.
    GoToPed = 12,
    WalkToPed = 13,
    GoToPedAndTalk = 14,
    FollowInFormation = 15,
    LeaveVehicle = 16,
    EnterAsPassenger = 17,
    EnterAsDriver = 18,
    KeptOnEntry = 19, ///< No behaviour, but it survives getting into a vehicle.
    AttackWeaponTarget = 21,
    DestroyVehicle = 22,
    GoToPointAnyMeans = 23, ///< Drives when the point is far.
    WalkToPoint = 24,
    RunToPoint = 25,
    FightPed = 28,
    JoinGroup = 29, ///< Assigns the leader, and is over at once.
    FollowScriptRoute = 30,
    SolicitAtVehicle = 31, ///< Has ten seconds to reach the driver's window.
    WaitOnFoot = 32,       ///< Stands and waves for a ride.
    BoardTrain = 33,
    TalkToDriver = 34, ///< Goes to a vehicle's door for a chat.
    StealVehicle = 35, ///< Any nearby vehicle but a mission's.
    StealAnyVehicle = 36,
    PickFight = 37,        ///< Punches a ped, then runs.
    FallOutOfVehicle = 38, ///< Out at once; this is how an occupant dies.
    UseSeat = 39,
    UseCashMachine = 40,
    LeaveVehicleAndFlee = 41,
    GoToBusStop = 43,
    BuyPizza = 44,
    GoToShelter = 45,
    AimAtPed = 46,
    WanderOff = 47, ///< After a talk.
    WaitInShelter = 48,
    SprintToPoint = 49,
    EscapeBoarder = 50, ///< Gets away from a ped that stands on its vehicle.
    FacePed = 51,
    WaitForBus = 52,
    GoToIceCreamVan = 53,
    WaitAtIceCreamVan = 54,
};

/// What a pedestrian does at the last point of a script route.
enum class ScriptRouteMode : uint16_t {
    None = 0,
    StopAtEnd = 1,
    BackAndForth = 2,
    Loop = 3,
};

/// A follower's place around the ped it follows.
enum class FormationSlot : int32_t {
    None = 0,
    Behind = 1,
    BehindLeft = 2,
    BehindRight = 3,
    AheadLeft = 4,
    AheadRight = 5,
    Left = 6,
    Right = 7,
    Ahead = 8,
};

/// What the objective dispatcher is to do after a frame of an attack on foot.
enum class PedAttackResult : int32_t {
    GoOn = 0, ///< Choose the move animation, then check for completion.
    Wait = 1, ///< Only check for completion.
    Stop = 2, ///< Do nothing more this frame.
};
