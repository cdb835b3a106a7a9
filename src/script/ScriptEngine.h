#pragma once

#include <array>
#include <cstdint>

class ByteWriter;

class ByteReader;

class CPed;

/// Runs the mission script.
class CScriptEngine {
public:
    /// Loads the script afresh, and then the selected save when asked to. False when that cannot be read.
    static bool Init(bool fromSave);
    static void StartMainThread();
    static void Process();
    static void MissionCleanup();
    static void UndoModelSwaps();
    static void RestoreHiddenEntities();
    static void ClearScriptRectangles();
    static void SaveState(ByteWriter& out);
    /// False, with nothing changed, when the block is not of the loaded script.
    static bool LoadState(ByteReader& in);

    /// The variable at that byte offset of script memory.
    static int32_t GetGlobalInt(int32_t offset);
    /// Takes the ped out of its vehicle and deletes it. Null is allowed.
    static void DeletePed(CPed* ped);

    static inline int32_t MapVariantVariable = 0; ///< Offset of the variable that says the site is ruined; 0 for none.
    /// Two islands, each of which keeps the other's collision loaded; 0 for none.
    static inline std::array<int32_t, 2> collisionIslandPair = {};
    static inline bool MissionRunning = false;
};
