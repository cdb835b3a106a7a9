#pragma once

#include <cstdint>

/// What happened to an audio entity; the entity's service turns it into samples. Events 103 to 158 are the spoken
/// phrases, which pedestrians post under the phrase's own number.
enum class eSoundEvent : uint16_t {
    // Vehicles. The door events follow the order of the car's doors.
    BonnetClosed = 0,
    BootClosed = 1,
    FrontLeftDoorClosed = 2,
    FrontRightDoorClosed = 3,
    RearLeftDoorClosed = 4,
    RearRightDoorClosed = 5,
    BonnetOpened = 6,
    BootOpened = 7,
    FrontLeftDoorOpened = 8,
    FrontRightDoorOpened = 9,
    RearLeftDoorOpened = 10,
    RearRightDoorOpened = 11,
    WindscreenCracked = 12,
    WheelBump = 13,    ///< Value: how far the spring moved.
    FlatTyreBump = 14, ///< Value: how far the spring moved.
    TyreBurst = 15,
    EngineStart = 18,
    LightBroken = 19, ///< Value: the light.
    SuspensionKickHigh = 20,
    SuspensionKickLow = 21,
    SuspensionWhine = 22,
    SuspensionCreak = 23,
    HullSplash = 24, ///< Value: strength; silent up to 150.
    TrainDoorsOpen = 26,
    TrainDoorsClose = 27,
    TurretTurn = 28, ///< Value: the angle turned, in radians.
    BombTick = 29,
    PlaneTouchDown = 30,
    RotorBladePass = 31,

    // Pedestrians. A blow's value is the weapon type x 256 plus the kind of entity that it struck.
    FootstepLeft = 33,
    FootstepRight = 34,
    Landing = 35,
    HardLanding = 36,
    LightPunch = 37,
    LightPunchLow = 38, ///< Low and High are the same sample at another pitch.
    LightPunchHigh = 39,
    HeavyPunch = 40,
    HeavyPunchLow = 41,
    HeavyPunchHigh = 42,
    LightKick = 43,
    LightKickLow = 44,
    LightKickHigh = 45,
    HeavyKick = 46,
    HeavyKickLow = 47,
    HeavyKickHigh = 48,
    Shove = 49,
    WeaponBlow = 50,
    WeaponBlowSecond = 51, ///< The other sample of a bladed weapon.
    ChainsawIdle = 52,
    ChainsawSwing = 53,
    ChainsawCut = 54,
    WeaponFired = 55,   ///< Also posted on armed vehicles.
    WeaponReload = 56,  ///< Value: the weapon type.
    FiringStopped = 57, ///< Value: the weapon type.
    FlameThrowerStart = 58,
    SniperRefused = 59,   ///< Front end: the weapon cannot fire now.
    LauncherRefused = 60, ///< Front end: the weapon cannot fire now.
    BulletHitPed = 61,
    BulletHitVehicle = 62,

    // Garages. Only the door events go to the garage entity; the others are front-end sounds.
    GarageNoMoney = 63,
    GarageRefusedVehicle = 64,
    GarageResprayed = 65,
    GarageRefusedBomb = 66,
    GarageFittedTimerBomb = 67,
    GarageFittedIgnitionBomb = 68,
    GarageFittedRemoteBomb = 69,
    GarageRewardA = 71,
    GarageRewardB = 72,
    GarageRewardC = 73,
    GarageDoorClosed = 74,
    GarageDoorOpened = 75,

    // Pickups: front-end sounds.
    PickupBought = 77,
    PickupCollected = 78,
    PickupRewardA = 79,
    PickupRefused = 80,
    PickupRewardB = 81,
    PickupPowerUp = 82,
    PickupRewardC = 83,
    PickupBonus = 84,
    PickupMoney = 85,
    PickupHiddenPackage = 86,
    PickupPrizeA = 87,
    PickupPrizeB = 88,
    PickupFloatingPackage = 89,

    // Car bombs, posted on the vehicle.
    TimerBombArmed = 90,
    RemoteBombArmed = 91,
    IgnitionBombArmed = 92,
    IgnitionBombStarted = 93,

    // Rampages: front-end sounds.
    RampageStart = 94,
    RampageRunning = 95, ///< Value: milliseconds left.
    RampagePassed = 96,
    RampageFailed = 97,
    RampagePedKilled = 98,
    RampageVehicleDestroyed = 99,
    RewardA = 100,
    RewardB = 101,

    FirstPhrase = 103,
    HeliLoudspeaker = 114,
    BoatLoudspeaker = 115,
    LastPhrase = 158,

    // Front-end sounds of the mission script.
    CountdownThree = 159,
    CountdownTwo = 160,
    CountdownOne = 161,
    CountdownGo = 162,

    PedSplash = 163,
    VehicleSplash = 164,
    VehicleRanOverPed = 165,
    VehicleHitPed = 166, ///< Value: the impulse.
    ClockTick = 167,
    MissionStageDone = 168,
    PickupSave = 169,
    RadioClickLow = 176,
    RadioClick = 177,
    AmbientWind = 178,
    HudNotice = 179,
    Thunder = 183,        ///< Value: 0 to 20, how long the lightning lasted.
    BulletPassLeft = 184, ///< Value: the volume.
    BulletPassRight = 185,
    JackElbow = 186,
    JackKick = 187,
    MeleeSwing = 188,  ///< Value: the weapon type x 256.
    SkateStroke = 189, ///< Value: the animation x 256 plus the volume.
    MinigunFire = 190,
    MinigunSpin = 191, ///< Value: barrel speed, 0 to 1.
    MinigunWindDown = 192,
    ScriptBeep = 193,
    RadioTuning = 194,
    MenuMove = 195,
    MenuSelect = 196,
    MenuBack = 197,
    MenuRefused = 198,
    MenuNoise = 199,
    DisembodiedVoiceA = 200, ///< Comments without a speaker, started by one-shot sounds.
    DisembodiedVoiceB = 201,
    RiderWind = 202, ///< Value: 0 to 1.
    HeavyHorn = 203,
    BodyCrunch = 204,
    ScriptChime = 205,
    LoudSwish = 206,

    None = 209, ///< Marks an empty place in an entity's event list.
};

/// Events above this number are refused.
constexpr uint16_t kLastSoundEvent = 207;

/// `door` is the car's door index, 0 to 5.
constexpr eSoundEvent DoorClosedEvent(int door) {
    return static_cast<eSoundEvent>(static_cast<int>(eSoundEvent::BonnetClosed) + door);
}

constexpr eSoundEvent DoorOpenedEvent(int door) {
    return static_cast<eSoundEvent>(static_cast<int>(eSoundEvent::BonnetOpened) + door);
}

/// Sounds that play at a point in the world and need no audio entity of their own. These numbers are a series
/// apart from the events; the mission script passes them as they are, so unnamed values occur.
enum class ePositionalSoundId : int32_t {
    Alarm = 0, ///< Once, or as a script loop.
    MotorLoopA = 2,
    GateStart = 3,
    MotorLoopB = 4,
    GateStop = 5,
    InteriorLoop = 6,
    WinchLoop = 11,
    BulletHitScripted = 12,
    Tick = 18,
    DisembodiedVoiceA = 19,
    DisembodiedVoiceB = 20,
    Broadcast = 35, ///< Heard everywhere, not placed in the world.
    FirstAmbientLoop = 36,
    FirstAmbientTrackA = 40, ///< 40 to 42 place one ambient music track, 43 to 45 another.
    FirstAmbientTrackB = 43,
    LastAmbientLoop = 46,
    WaterLoop = 51,
    FirstScriptTone = 52,
    LastScriptTone = 63,
    ScriptShotA = 64,
    ScriptShotB = 65,
    ScriptShotC = 66,
    ScriptShotD = 67,
    Horn = 68,
    QuietHorn = 69,
    BulletHitBuilding = 72,
    BulletHitObject = 73,
    BulletHitDummy = 74,
    BulletHitWater = 75,
    PhoneRing = 76,
    GlassSmash = 77,
    GlassBreak = 78,
    GlassCrack = 79,
    GlassShardLanding = 80,
    WoodBreak = 81,
    BoxBreak = 82,
    MetalBreak = 83,
    TyreBounce = 84,
    BallBounce = 85,
    ShellFirstBounce = 86,
    ShellSecondBounce = 87,
    None = 89,
};

/// Which service voices an audio entity.
enum class eAudioEntityType : int32_t {
    Physical = 0, ///< A pedestrian or a vehicle.
    Explosions = 1,
    Fires = 2,
    Weather = 3,
    OneShot = 4,
    LiftBridge = 5,
    Collisions = 6,
    FrontEnd = 7,
    Projectiles = 8,
    Garages = 9,
    Emitter = 10,
    WaterJets = 11,
    SpareA = 12, ///< Made at set-up and voiced by nothing.
    SpareB = 13, ///< The same.
    PoliceRadio = 14,
};

/// Stations 0 to 9 are broadcasts; higher values that are not named here are ambient tracks.
namespace RadioStation {
enum Id : uint8_t {
    FirstBroadcast = 0,
    Bikers = 4, ///< Fixed in the cruiser bikes and the gunship.
    LastBroadcast = 9,
    UserTracks = 10,
    Off = 11,
};
} // namespace RadioStation
