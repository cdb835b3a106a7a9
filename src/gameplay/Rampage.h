#pragma once

#include <array>
#include <cstdint>

#include "frontend/text/TextString.h"
#include "gameplay/weapons/WeaponType.h"

class CVehicle;
class CPed;

enum class eRampageState : int16_t { Off = 0, Running = 1, Passed = 2, Failed = 3 };

/// A timed killing spree.
class CRampage {
public:
    static constexpr int kNumTargetModels = 4;
    static constexpr int32_t kAnyPed = -1;     ///< As the first target model.
    static constexpr int32_t kAnyVehicle = -2; ///< Likewise.
    static constexpr int32_t kHiddenKillCount = -1;
    static constexpr int32_t kRampageAmmo = 30'000;
    static constexpr int kNumCountedModels = 240;

    static void Init();
    /// The flags: low byte messages on, next byte headshots only. False, with nothing changed, for a negative weapon.
    static bool Start(int32_t weapon, int32_t timeLimitMs, int32_t killsNeeded, int32_t targetModel1,
                      const TextChar* brief, int32_t targetModel2, int32_t targetModel3, int32_t targetModel4,
                      int32_t flags);
    static void Update();
    static void DrawHud();
    static eRampageState GetState() { return state; }
    static bool IsRunning();
    /// The weapon code of the running rampage; it names its kind.
    static int32_t GetWeaponNumber();
    /// Fails the rampage, if one is running.
    static void Abort();
    static void RegisterPedKill(CPed& ped, WeaponType weapon, bool headShot = false);
    static void RegisterKillByOthers(CPed& ped);
    static void RegisterVehicleKill(CVehicle& vehicle);
    static void ClearModelKills();
    /// 0 for a model that is not counted.
    static int32_t ModelKills(int32_t model);

    static inline eRampageState state = eRampageState::Off;
    static inline int32_t weapon = 0; ///< A weapon type, or the harm kinds 39, 40 and 42.
    static inline std::array<int32_t, kNumTargetModels> targetModels = {};
    static inline int32_t killsLeft = 0; ///< Counts down, and may go below 0; -1 from the start hides it.
    static inline int32_t killsNeeded = 0;
    static inline int32_t timeLimit = 0;   ///< Milliseconds; negative for none.
    static inline int32_t lastSecond = 0;  ///< Whole seconds left at the previous update.
    static inline uint32_t startTime = 0;  ///< Game ms of the start, then of the end message.
    static inline int32_t savedWeapon = 0; ///< What he held in the rampage weapon's slot, and its rounds.
    static inline int32_t savedAmmo = 0;
    static inline int32_t savedCurrentWeapon = 0;
    static inline bool weaponsSaved = false;       ///< His own weapons wait to be given back, exactly once.
    static inline const TextChar* brief = nullptr; ///< Null for the standard brief.
    static inline bool countsAsStandard = false;
    static inline bool messagesOn = false;
    static inline bool headshotsOnly = false;
    static inline std::array<int16_t, kNumCountedModels> modelKills = {};
};
