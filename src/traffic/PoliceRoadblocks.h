#pragma once

#include <array>
#include <cstdint>

#include "base/Vector.h"

class CVehicle;

/// A road block that the script wants once the player comes near.
struct ScriptRoadblock {
    CVector a;         ///< One end of the line across the road.
    CVector b;         ///< The other end.
    bool used = false; ///< Waiting to be built.
};

/// Police cars parked across the roads ahead of a wanted player.
class CPoliceRoadblocks {
public:
    static constexpr int kMaxSites = 300;
    static constexpr int kMaxScriptBlocks = 16;

    /// After the road graph is built: the marked sites, and no script blocks.
    static void Init();
    static void Update();
    /// One block of cars across the line from `a` to `b`, with barriers on the player's side.
    static void CreateBlock(const CVector& a, const CVector& b);
    /// The two officers of a block car; `side` 0 or 1 is that of the player, 2 places one at each side.
    static bool PlaceOfficers(CVehicle& car, int side);
    /// Takes the first free script block; nothing when all are used.
    static void AddScriptBlock(const CVector& a, const CVector& b);
    /// Forgets the road blocks that the script has placed.
    static void ClearScriptBlocks();

    static inline std::array<int16_t, kMaxSites> sites{}; ///< Car node indices.
    static inline int16_t numSites = 0;
    static inline std::array<uint8_t, kMaxSites> siteNear{}; ///< Set while the player is within reach.
    static inline std::array<ScriptRoadblock, kMaxScriptBlocks> scriptBlocks{};
};
