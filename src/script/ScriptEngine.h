#pragma once

#include "script/MissionCleanupList.h"
#include "script/ScriptRecords.h"
#include "script/ScriptThread.h"

#include <array>
#include <cstdint>
#include <forward_list>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

class ByteReader;
class ByteWriter;
class CEntity;
class CObject;
class CPed;
class CScreenSprite;
class CVehicle;
class IFile;
enum class ePedObjective : int32_t;
enum class ePedType : int32_t;
enum class eVehicleCreationType : uint8_t;
enum class ScriptRouteMode : uint16_t;

/// Loads and runs the mission script, and keeps the tables that its commands share. Main thread only.
///
/// Script memory holds the main part of the script and, behind it, one mission at a time. It is both the code and the
/// home of the global variables; a script offset counts bytes from its start.
class CScriptEngine {
public:
    static constexpr const char* kFileName = "main.scm";
    static constexpr size_t kNumThreads = 128;
    /// A thread that runs this many commands without giving up its turn is taken to be stuck in a loop.
    static constexpr int32_t kMaxCommandsInTurn = 250'000;

    // ---- Life cycle ----

    /// Loads the script afresh, and then the selected save when asked to. False when either cannot be read; without a
    /// script, the engine then does nothing.
    static bool Init(bool fromSave);
    static void Shutdown();
    /// Gives every thread its turn.
    static void Process();
    /// Writes nothing while no script is loaded.
    static void SaveState(ByteWriter& out);
    /// Restores the saved globals. False, with nothing changed, when the block is not of the loaded script.
    static bool LoadState(ByteReader& in);

    // ---- Script memory ----

    static bool IsLoaded() { return !ScriptMemory.empty(); }
    static std::span<uint8_t> GetBytes() { return {reinterpret_cast<uint8_t*>(ScriptMemory.data()), memorySize}; }
    /// The variable at that script offset; null when there is none.
    static int32_t* FindGlobal(int32_t offset);
    /// The reverse; nothing for a thread's local.
    static std::optional<int32_t> FindOffsetOf(const int32_t* variable);
    // An offset with no variable reads as 0, and is not written.
    static int32_t GetGlobalInt(int32_t offset);
    static void SetGlobalInt(int32_t offset, int32_t value);
    /// The offset's place in `SavedGlobals`, or -1.
    static int FindSavedVariable(uint32_t offset);
    /// A negative label counts into the mission area.
    static uint32_t ResolveLabel(int32_t label);
    /// A negative operand stands for an entry of `NamedModels`; -1 when it names no model.
    static int32_t ResolveModel(int32_t operand);
    /// Reads the mission into the mission area. False, after a line in the log, when there is no such mission.
    static bool LoadMission(int32_t number);
    static void ClearMissionLocals();

    // ---- Threads ----

    /// Null when none is idle. It first runs in the next pass.
    static CScriptThread* StartThread(uint32_t offset);
    static void StartMainThread() { StartThread(0); }
    static void AddToList(CScriptThread& thread, CScriptThread*& head);
    static void RemoveFromList(CScriptThread& thread, CScriptThread*& head);
    /// Of the thread at the head of the active list; empty when there is none.
    static std::string_view GetFirstThreadName();
    /// Whether the script has raised its on-mission variable.
    static bool IsOnMission();

    // ---- The end of a mission ----

    /// Hands the mission's entities back to the world, and undoes the settings that a mission may change.
    static void MissionCleanup();
    // Each leaves alone what does not belong to a mission.
    static void ReleasePed(CPed& ped);
    static void ReleaseVehicle(CVehicle& vehicle);
    static void ReleaseObject(CObject& object);
    /// Also moves the vehicle between the traffic's counts.
    static void SetCreationType(CVehicle& vehicle, eVehicleCreationType type);

    // ---- Watched cars, by their handles. A full list takes no more. ----

    static void AddUpsideDownCar(int32_t handle);
    static void RemoveUpsideDownCar(int32_t handle);
    static bool IsCarUpsideDownLong(int32_t handle);
    static void AddStuckCar(int32_t handle, int32_t intervalMs, float distance);
    static void RemoveStuckCar(int32_t handle);
    static bool IsCarStuck(int32_t handle);

    // ---- The world ----

    /// Takes the ped out of its vehicle and deletes it. Null is allowed.
    static void DeletePed(CPed* ped);
    static bool IsPedTypeAllowed(ePedType type, bool civilians, bool gangs, bool criminals);
    /// Of the nearest building of model `from`. Both are model numbers.
    static void SwapBuildingModel(int32_t from, int32_t to, const CVector& point, float radius);
    static void UndoModelSwaps();
    static void RestoreHiddenEntities();
    static void ClearScriptRectangles() { numScriptRectangles = 0; }
    /// The script's picture of that number, 0 to 15; one with nothing loaded draws as a plain quad. Null for other
    /// numbers.
    static const CScreenSprite* GetSprite(int32_t index);
    /// Returns the handle, or -1 when all are in use. The marker's id is `markerKey` plus the sphere's index.
    static int32_t AddScriptSphere(uint32_t markerKey, const CVector& position, float radius);
    static void RemoveScriptSphere(int32_t handle);
    static void DrawScriptSpheres();

    // ---- Groups of peds, by their ids. The player, the police and the mission's own peds never join one. ----

    static int32_t MakeGroupNearPoint(const CVector& point, float radius);
    static int32_t MakeGroupFromVehicle(const CVehicle& vehicle);
    static void SetGroupObjective(int32_t group, ePedObjective objective);
    static void SetGroupObjectiveWithTarget(int32_t group, ePedObjective objective, CEntity* target);
    static void SetGroupObjectiveWithPoint(int32_t group, ePedObjective objective, const CVector& point);
    static void SetGroupObjectiveWithPointAndRadius(int32_t group, ePedObjective objective, const CVector& point,
                                                    float radius);
    static void SetGroupObjectiveWithRoute(int32_t group, ePedObjective objective, int16_t route, ScriptRouteMode mode);

    // ---- From the script file ----

    static inline uint32_t MainPartSize = 0;                 ///< Bytes; the mission area begins there.
    static inline uint32_t globalsSize = 0;                  ///< Bytes, the first jump included.
    static inline std::vector<uint16_t> SavedGlobals;        ///< Script offsets of the globals that a save restores.
    static inline std::vector<ScriptNamedModel> NamedModels; ///< Entry 0 is never used.
    static inline std::array<int32_t, ScriptFormat::kMaxMissions> MissionOffsets = {}; ///< Script offsets in the file.
    static inline int32_t LargestMissionSize = 0;                                      ///< Bytes.
    static inline int16_t MissionCount = 0;
    static inline int16_t MissionNumberMode = 0; ///< When positive, only the first two missions can be started.
    static inline int16_t MissionLocalsFirst =
        0; ///< The globals that each mission finds zeroed, from the first usable.
    static inline int16_t MissionLocalsCount = 0;

    // ---- Threads and missions ----

    static inline std::array<CScriptThread, kNumThreads> threads;
    static inline CScriptThread* IdleThreads = nullptr;
    static inline CScriptThread* ActiveThreads = nullptr; ///< The newest first.
    static inline int32_t NextThreadId = 1;               ///< Never reset.
    static inline int32_t commandsLeftInTurn = 0;         ///< Shared with a mission that is started within the turn.
    static inline bool IsProcessing = false;              ///< The threads are having their turns.
    static inline bool MissionRunning = false;
    /// The menu's mission jump writes the key of the mission's name here; cleared when the menu leaves.
    static inline std::array<char, 8> JumpMissionName = {};
    static inline bool AutoSavePending = false;       ///< The game is saved when the mission's thread ends.
    static inline uint8_t SkipSubroutineCounter = 0;  ///< Frames; at 1 the mission leaves its subroutine.
    static inline int32_t LastMissionPassedTime = -1; ///< Game time in ms; -1 for never.
    static inline int32_t OnMissionVariable = 0;      ///< Script offset of the on-mission flag; 0 for none.
    static inline int32_t MapVariantVariable = 0;     ///< Likewise, of the variable that says the site is ruined.
    static inline CMissionCleanupList cleanupList;
    static inline int32_t StoredCarHandle = kNoScriptHandle; ///< The car that the mission last found somebody in.
    static inline bool StoredCarWasTaken = true;             ///< It was not the mission's own before that.
    static inline int32_t LastClaimedPed = kNoScriptHandle;  ///< Not picked at random a second time.

    // ---- Settings that the script makes for other parts of the game ----

    /// Two islands, each of which keeps the other's collision loaded; 0 for none.
    static inline std::array<int32_t, 2> collisionIslandPair = {};
    static inline bool hornJumpModelsOn = false;           ///< The player's taxi jumps when he sounds its horn.
    static inline bool remoteFireDetonationOff = false;    ///< The fire button spares a remote-controlled car.
    static inline bool remoteContactDetonationOff = false; ///< The toy car survives wheels and water.
    static inline bool taxiDispatchRadio = false;          ///< A taxi's radio plays the emergency channel.
    static inline bool radarDebugOn = false;    ///< Toggled by a developer's menu entry; lasts until the next pass.
    static inline bool offMapFlag = false;      ///< The player is where the map does not apply: no zone names or tiles.
    static inline uint8_t musicPointVolume = 0; ///< Of the music that comes from a point; 0 is off.

    // ---- What the script has put on the HUD and into the world ----

    static inline std::array<CScriptTextRecord, 48> ScriptTexts;
    static inline uint16_t TextRecordCount = 0;
    static inline std::array<ScriptSprite, 16> ScriptSprites;
    static inline uint16_t spriteRecordCount = 0;
    static inline ScriptTextClearing textClearing = ScriptTextClearing::Never;
    /// The text that the help box with the touch hints last showed, cut to a record's length; a new one is announced
    /// with a sound.
    static inline decltype(CScriptTextRecord::text) lastHintHelpText = {};
    static inline std::forward_list<ScriptCorona> ScriptCoronas;
    static inline int32_t NextCoronaId = 0; ///< Of the next script corona; never reset, not even by a new game.
    static inline std::array<ScriptSphere, 16> ScriptSpheres;
    static inline std::array<ScriptModelSwap, 80> ModelSwaps;
    static inline std::array<WatchedPtr<CEntity>, 52> HiddenEntities;
    static inline std::array<ScriptRectangle, 96> ScriptRectangles;
    static inline int32_t numScriptRectangles = 0;
    static inline std::array<PedGroupEntry, 32> PedGroups;
    static inline int32_t NextPedGroupId = 0;
    static inline std::array<UpsideDownCar, 6> UpsideDownCars;
    static inline std::array<StuckCar, 16> StuckCars;

private:
    /// Each gives the fault in the file, or null.
    static const char* ReadMainPart();
    static const char* ReadSavedGlobalsAndModels(ByteReader& main);
    static const char* ReadMissionTable(ByteReader& main);
    static bool LoadScript();
    static void ResolveNamedModels();
    static void UpdateUpsideDownCars();
    static void UpdateStuckCars();

    static inline std::vector<int32_t> ScriptMemory;
    static inline uint32_t memorySize = 0;    ///< Bytes; the last word may be a part of one.
    static std::unique_ptr<IFile> ScriptFile; ///< Stays open for the missions.
};
