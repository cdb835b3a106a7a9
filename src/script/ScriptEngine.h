#pragma once

#include <array>
#include <cstdint>

class CPed;

/// Runs the mission script.
class CScriptEngine {
public:
    /// The variable at that byte offset of script memory.
    static int32_t GetGlobalInt(int32_t offset);
    /// Takes the ped out of its vehicle and deletes it. Null is allowed.
    static void DeletePed(CPed* ped);

    static inline int32_t MapVariantVariable = 0; ///< Offset of the variable that says the site is ruined; 0 for none.
    /// Two islands, each of which keeps the other's collision loaded; 0 for none.
    static inline std::array<int32_t, 2> collisionIslandPair = {};
};
