#pragma once

#include <array>
#include <cstdint>
#include <string_view>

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

    /// Whether the script has raised its on-mission variable.
    static bool IsOnMission();
    /// Of the thread at the head of the active list; empty when there is none.
    static std::string_view GetFirstThreadName();
    /// The variable at that byte offset of script memory.
    static int32_t GetGlobalInt(int32_t offset);
    /// Takes the ped out of its vehicle and deletes it. Null is allowed.
    static void DeletePed(CPed* ped);

    static inline int32_t MapVariantVariable = 0; ///< Offset of the variable that says the site is ruined; 0 for none.
    /// Two islands, each of which keeps the other's collision loaded; 0 for none.
    static inline std::array<int32_t, 2> collisionIslandPair = {};
    static inline bool MissionRunning = false;
    static inline bool hornJumpModelsOn = false;           ///< The player's taxi jumps when he sounds its horn.
    static inline bool remoteFireDetonationOff = false;    ///< The fire button spares a remote-controlled car.
    static inline bool remoteContactDetonationOff = false; ///< The toy car survives wheels and water.
};
