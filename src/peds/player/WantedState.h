#pragma once

#include <array>
#include <cstdint>

#include "base/FlagSet.h"
#include "base/Vector.h"
#include "world/PointerWatch.h"

class CCopPed;
class CEntity;

enum class CrimeType : int32_t {
    None = 0,
    ShotsFired = 1,
    HitPed = 2,
    HitCop = 3,
    ShootPed = 4,
    ShootCop = 5,
    StealVehicle = 6,
    Disturbance = 7, ///< Nothing in the game commits it.
    RecklessDriving = 8,
    EndangerCop = 9, ///< Charged together with reckless driving.
    RunOverPed = 10,
    RunOverCop = 11,
    DestroyPoliceHeli = 12,
    BurnPed = 13,
    BurnCop = 14,
    BurnVehicle = 15,
    DestroyPlane = 16,
    RamVehicle = 17,
    StabPed = 18,
    StabCop = 19,
};

/// The values are bit positions.
enum class WantedOverride : uint8_t {
    IgnoredByPolice = 0,   ///< During the taxi ride, in a garage, or by the script's wish.
    IgnoredByEveryone = 1, ///< In safe mode, or by the script's wish.
    ForceLevel4Police = 2, ///< The forces of these levels come whatever the level is.
    ForceLevel5Police = 3,
    ForceLevel6Police = 4,
};

/// A recent crime, remembered so that it is charged once for each victim.
struct CCrimeEvent {
    CrimeType type = CrimeType::None; ///< `None` marks a free slot.
    const CEntity* victim = nullptr;  ///< Only ever compared: it may be gone.
    uint32_t time = 0;                ///< Game time, ms.
    CVector position;
    bool reported = false; ///< Charged by the update.
};

/// The player's standing with the police. Crimes add chaos, and chaos decides the wanted level.
class CWantedState {
public:
    static constexpr int kMaxWantedLevel = 6;
    static constexpr int kNumCrimeSlots = 16;
    static constexpr int kMaxPursuingCops = 10;

    void Init();
    /// Sends the pursuers away first.
    void Reset();
    void ReleaseCops();
    void ClearCrimes();
    void Update();
    void UpdateLevel();

    /// True when this crime against this victim has been reported already.
    bool StoreCrime(CrimeType type, const CEntity* victim, const CVector& position, bool markReported);
    /// Charged half a second later.
    void RecordCrime(CrimeType type, const CVector& position, const CEntity* victim);
    /// Charged at once.
    void AddCrime(CrimeType type, const CVector& position, const CEntity* victim);
    void ChargeCrime(CrimeType type, const CVector& position);

    void SetLevel(int newLevel);
    void SetLevelAndCap(int newLevel);
    static void SetLevelCap(int cap);
    /// Never lowers the level.
    void RaiseLevelTo(int newLevel);

    bool PoliceIgnorePlayer() const {
        return overrides.TestAny({WantedOverride::IgnoredByPolice, WantedOverride::IgnoredByEveryone});
    }
    bool IsLevel4() const { return level == 4 || overrides.Test(WantedOverride::ForceLevel4Police); }
    bool IsLevel5() const { return level == 5 || overrides.Test(WantedOverride::ForceLevel5Police); }
    bool IsLevel6() const { return level == 6 || overrides.Test(WantedOverride::ForceLevel6Police); }
    bool IsLevel3To6() const { return !PoliceIgnorePlayer() && level >= 3 && level <= kMaxWantedLevel; }

    static inline int32_t maxLevel = kMaxWantedLevel; ///< The cap that the script has set.
    static inline int32_t maxChaos = 9600;            ///< Goes with it.

    int32_t level = 0;                    ///< 0 to 6.
    int32_t chaos = 0;                    ///< Points.
    float crimeFactor = 1.0f;             ///< Multiplies the points of a crime.
    uint32_t lastDecayTime = 0;           ///< Game time of the last once-a-second pass, ms.
    uint32_t levelChangeTime = 0;         ///< Game time, ms.
    FlagSet<WantedOverride, 8> overrides; ///< Police or everybody leave him alone, or stronger forces come.

    // For twenty seconds after a respray, any crime brings back what the respray took away.
    int32_t chaosFloor = 0;   ///< Points that a crime brings the chaos back up to.
    int32_t pendingLevel = 0; ///< The level that a crime brings back; the HUD flashes its stars meanwhile.
    uint32_t floorTime = 0;   ///< Game time of the respray, ms.

    // What the level allows.
    uint8_t maxCopsInPursuit = 0; ///< Officers that may chase him on foot at once.
    uint8_t maxPoliceCars = 0;    ///< Police cars that the traffic may send after him.
    int16_t roadBlockChance = 0;  ///< Out of 128.

    std::array<CCrimeEvent, kNumCrimeSlots> crimes; ///< Recent crimes; each is charged once and forgotten later.
    std::array<WatchedPtr<CCopPed>, kMaxPursuingCops>
        pursuingCops;          ///< The officers chasing him; the update closes the gaps.
    uint8_t copsInPursuit = 0; ///< Filled entries of that list.
    uint8_t armedPursuers = 0; ///< Those of them that are counted as armed.
};

/// Police officers and police vehicles within `radius` of the point.
int CountPoliceNear(const CVector& position, float radius);
