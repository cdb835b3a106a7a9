#pragma once

#include <cstdint>

class CPad;

/// The effects of the front end's cheat page.
enum class CheatPageEntry : int32_t {
    WeaponSet1 = 1,
    WeaponSet2 = 2,
    WeaponSet3 = 3,
    WaterDriving = 4,
    Armour = 5,
    SlowMotion = 6,
    WantedUp = 7,
    WantedClear = 8,
    AllCarsColourZero = 9,
    AllCarsColour68 = 10,
    BlowUpCars = 11,
    EveryoneHostile = 12,
    FasterGame = 13,
    SunnyWeather = 14,
    CloudyWeather = 15,
    RainyWeather = 16,
    FoggyWeather = 17,
    FastClock = 18,
    SlowClock = 19,
};

/// The cheats and the switches that they throw. Big heads are `CPed::bigHeads`, armed civilians
/// `CPedPopulation::pedsArmed`, and the chase rating's display is one of the statistics.
class CCheats {
public:
    /// Marks the start of a level, for which the cheats need no preparation.
    static void Init() {}
    /// For a new or loaded game.
    static void ResetAll();

    /// Adds a code to the pad's history, and runs the cheat whose sequence that completes.
    static void PushButtonCode(CPad& pad, char code);
    static void RunCheatByIndex(CheatPageEntry entry);
    /// Asked by the cheat page; no entry shows a state.
    static bool IsPageEntryOn(CheatPageEntry /*entry*/) { return false; }
    static bool AreAnyVehicleCheatsActive() {
        return flyingCarsOn || flyingBoatsOn || strongGripOn || waterDrivingOn || wheelsOnlyOn;
    }

    // The effects. Those that concern the player do nothing while there is none.
    static void WeaponSet1();
    static void WeaponSet2();
    static void WeaponSet3();
    static void Money();
    static void Armour();
    static void Health();
    static void WantedUp();
    static void WantedClear();
    static void KillPlayer();
    static void RandomPlayerModel();
    static void ForceWeather0(); ///< Sunny.
    static void ForceWeather1(); ///< Cloudy.
    static void ForceWeather2(); ///< Rainy.
    static void ForceWeather3(); ///< Foggy.
    static void ForceWeather4(); ///< Extra sunny.
    static void FasterGame();
    static void SlowMotion();
    static void EveryoneHostile();
    static void PedsAttackPlayer();
    static void Passenger();
    static void BlowUpCars();
    static void BikeWheelSize();
    /// Drops a car or a motorbike onto the nearest road.
    static void SpawnVehicle(int model);
    /// Spawns `nextVehicleModel` and moves on to the next. The menu's vehicle page sets that model first.
    static void SpawnNextVehicle();

    static inline bool CheatsUsed = false; ///< Saved with the game; lowers the criminal rating.
    static inline int32_t nextVehicleModel = 130;

    // These last until the program ends.
    static inline bool InvertControls = false; ///< Turns the picture half a turn, and the controls with it.
    static inline bool slowClock = false;      ///< The minutes of the day last thirty times as long.
    static inline bool fullShine = false;      ///< Every model reflects at full strength.

    // These end with the game.
    static inline bool fastClock = false;         ///< The day's clock steps in every frame.
    static inline bool civiliansFollow = false;   ///< Men without a leader follow the player.
    static inline bool aggressiveTraffic = false; ///< Every new random car drives recklessly.
    static inline bool allLightsGreen = false;
    static inline bool allCarsColourZero = false; ///< Every new vehicle gets paint colour 0.
    static inline bool allCarsColour68 = false;   ///< Every new vehicle gets paint colour 68.

    // So do the vehicles' switches.
    static inline bool strongGripOn = false;
    static inline bool waterDrivingOn = false; ///< The player's car stands on water.
    static inline bool flyingCarsOn = false;
    static inline bool flyingBoatsOn = false;
    static inline bool wheelsOnlyOn = false; ///< Cars are drawn without their bodies.
};
