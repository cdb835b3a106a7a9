#pragma once

#include <array>
#include <cstdint>

struct CVector;
class CPlayerPed;

/// What follows the player's death, arrest or failure: the fade, the fee, the return at a hospital or police
/// station, and the clock moved on.
class CPlayerRespawnLogic {
public:
    static constexpr uint32_t kDeathFadeOutMs = 3048;
    static constexpr uint32_t kArrestFadeOutMs = 2048;
    static constexpr uint32_t kDeathRestartMs = 4596;
    static constexpr uint32_t kArrestRestartMs = 4096;
    static constexpr uint32_t kControlBackMs = 4608;
    static constexpr int32_t kHospitalFee = 100;

    static void Update();
    /// Puts the player back in play at the point; the heading is in degrees.
    static void RestartPlayerAt(CPlayerPed& player, const CVector& position, float heading);
    /// Moves the game clock on, counting the days and ageing the pickups.
    static void AdvanceGameClock(int minutes);
    /// The fine for an arrest at that wanted level.
    static int32_t ArrestFine(int wantedLevel);

    /// The special model that the player's ped takes when he is put back in play. Not terminated when full.
    static inline std::array<char, 8> respawnModel = {'p', 'l', 'r'};
};
