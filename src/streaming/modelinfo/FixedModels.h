#pragma once

#include <cstdint>

/// Model numbers that the game's code relies on. A bundle must define these numbers in these roles; every other
/// model is found by name. The enumeration is unscoped so that it compares directly with an entity's model index.
namespace FixedModel {
enum Id : int16_t {
    // People.
    Player = 0,
    StreetCop = 1, ///< Also holds the player's stand-in while a cutscene runs.
    TacticalCop = 2,
    FederalAgent = 3,
    Soldier = 4,
    Medic = 5,
    Fireman = 6,
    DefaultCivilian = 7, ///< Always resident; stands in for any model that is not loaded.
    TaxiDriver = 9,      ///< Always resident.
    AdmirerA = 17,       ///< The admirers walk up to a player who faces them.
    AdmirerB = 18,
    AdmirerC = 19,
    StreetwalkerA = 22, ///< The streetwalkers approach the player's car.
    StreetwalkerB = 23,
    ForwardSittingRider = 26, ///< Needs a seat offset of its own on every bike.
    AdmirerD = 47,            ///< Also never fights and never reacts to a hit.
    PacifistA = 59,           ///< The pacifists never fight and never react to a hit.
    PacifistB = 60,
    PacifistC = 61,
    MuteA = 77, ///< The mutes have no voice.
    MuteB = 78,
    FirstGangMember = 79, ///< Two models for each of the nine gangs, in gang order.
    RadioFanA = 91,       ///< The radio fans tune their car to the player's favourite station.
    RadioFanB = 92,
    LastGangMember = 96,
    FirstScriptCop = 97, ///< Police models that only the mission script hands out.
    ScriptCopWithOwnVoice = 102,
    LastScriptCop = 104,
    FirstSpecialCharacter = 109, ///< Slots into which the script loads story characters by name.
    FirstCutsceneSlot = 120,     ///< The last ten special slots also serve the cutscenes.
    LastCutsceneSlot = 129,
    LastSpecialCharacter = 129,

    // Road vehicles.
    FirstVehicle = 130,
    FirstCar = 130,
    OpenTopCar = 133,
    HaulageTruck = 134,
    FireEngine = 138, ///< Carries a water cannon.
    WorksTruck = 139,
    ChauffeuredCar = 140, ///< Nobody rides beside its driver.
    Ambulance = 147,
    AgentCar = 148, ///< Unmarked police car with one dashboard light.
    CityTaxi = 151,
    SteeredLampModel = 152, ///< If built as a bike, its headlight turns with the handlebars.
    IceCreamVan = 154,      ///< Its siren is the jingle.
    RearEngineCar = 155,
    PoliceCar = 157,
    TacticalVan = 158,
    CashVan = 159, ///< Takes sevenfold damage when the player rams it.
    CityBus = 161,
    Tank = 162,
    ArmyTruck = 163,
    WingedCar = 164, ///< A three-wheeled light aircraft on a car body.
    Coach = 165,
    MissionTaxi = 166, ///< The taxi that takes the player back to a failed mission.
    SoftTopCar = 167,  ///< Open or closed, according to its extras.
    ToyCar = 169,      ///< Remote-controlled.
    SecondGangCar = 170,
    FirstGangCar = 172,
    FifthGangCar = 173,
    FourthGangCar = 174,
    ThirdGangCar = 175,
    SixthGangCar = 176,
    SeventhGangCar = 177,
    FreightTruck = 179,
    PrivateTaxi = 181,
    PlainVan = 182, ///< Has no radio, and gangs take no notice of a player inside.
    NinthGangCar = 190,
    EighthGangCar = 191,
    LastCar = 191,

    // Water, rail and air.
    Ferry = 192,
    SpeedBoat = 194,
    WorkBoat = 195,
    PoliceBoat = 196,
    Train = 197,
    CivilianHeli = 198,
    PoliceHeli = 199,
    Airliner = 200,
    PropellerPlane = 201,

    // Motorbikes.
    FirstBike = 202,
    CruiserBikeA = 202,
    ScooterA = 203,
    ScooterB = 204,
    SportBike = 205,
    ScooterC = 206,
    CruiserBikeB = 207,
    CruiserBikeC = 208,
    DirtBikeA = 209,
    DirtBikeB = 210, ///< Needs more throttle than the others to lift its front wheel.
    LastBike = 210,

    // Helicopters on a car body, which the player can fly.
    ToyHeliA = 211,
    ToyHeliB = 212,
    Gunship = 213,
    ArmedHeliA = 214,
    TourHeli = 215,
    ArmedHeliB = 216,
    LastVehicle = 216,

    // Built in: they lend their collision shape to parts that come off vehicles and people.
    FirstBuiltIn = 240,
    LooseDoor = 240,
    LooseBumper = 241,
    LoosePanel = 242,
    LooseBonnet = 243,
    LooseBoot = 244,
    LooseWheel = 245,
    LooseBodyPartA = 246,
    LooseBodyPartB = 247,
    LastBuiltIn = 247,

    // Things held in the hand or thrown.
    MobilePhone = 258,
    BrassKnuckles = 259,
    NightStick = 262,
    Knife = 263,
    Sword = 268,
    Chainsaw = 269,
    Grenade = 270,
    TearGas = 271,
    Molotov = 272,
    Rocket = 273,
    Pistol = 274,
    Revolver = 275,
    MarksmanRifle = 276,
    PumpShotgun = 277,
    CombatShotgun = 278,
    StubbyShotgun = 279,
    AssaultRifle = 280,
    MachinePistol = 281,
    SilencedSubmachineGun = 283,
    SubmachineGun = 284,
    SniperRifle = 285,
    LaserSniperRifle = 286,
    RocketLauncher = 287,
    FlameThrower = 288,
    Minigun = 290,
    Detonator = 291,
    PhotoCamera = 292,
    MinigunBarrels = 294, ///< The spinning second half of the minigun.

    FirstMapModel = 300, ///< From here on: buildings and objects, which stream with the map.
};
} // namespace FixedModel

constexpr int kNumVehicleModels = FixedModel::LastVehicle - FixedModel::FirstVehicle + 1;

constexpr bool IsVehicleModelNumber(int model) {
    return model >= FixedModel::FirstVehicle && model <= FixedModel::LastVehicle;
}

constexpr bool IsBikeModelNumber(int model) {
    return model >= FixedModel::FirstBike && model <= FixedModel::LastBike;
}

constexpr bool IsTaxiModel(int model) {
    return model == FixedModel::CityTaxi || model == FixedModel::MissionTaxi || model == FixedModel::PrivateTaxi;
}

constexpr bool IsCruiserBikeModel(int model) {
    return model == FixedModel::CruiserBikeA || model == FixedModel::CruiserBikeB || model == FixedModel::CruiserBikeC;
}

constexpr bool IsScooterModel(int model) {
    return model == FixedModel::ScooterA || model == FixedModel::ScooterB || model == FixedModel::ScooterC;
}

constexpr bool IsDirtBikeModel(int model) {
    return model == FixedModel::DirtBikeA || model == FixedModel::DirtBikeB;
}

constexpr bool IsToyHeliModel(int model) {
    return model == FixedModel::ToyHeliA || model == FixedModel::ToyHeliB;
}

constexpr bool IsLooseBodyPartModel(int model) {
    return model == FixedModel::LooseBodyPartA || model == FixedModel::LooseBodyPartB;
}

constexpr bool IsPacifistModel(int model) {
    return model == FixedModel::AdmirerD || (model >= FixedModel::PacifistA && model <= FixedModel::PacifistC);
}
