#pragma once

#include "base/RelocBlob.h"
#include "base/Vector.h"
#include "streaming/ResourceTable.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

class CImageDirectory;

/// Loads and removes everything that streams, by resource number. Main thread only.
///
/// Every operation ignores a number out of range and a model that is not defined, -1 included, and nothing is
/// requested or loaded before `Init`.
class CResourceStreamer {
public:
    static constexpr int kNumChannels = 2;
    /// While this many vehicle models are loaded, a new one must displace another.
    static constexpr int kMaxVehicleModels = 12;
    static constexpr int kVehicleRingSize = 20;
    static constexpr int kNumIslandLods = 5;

    // The table.

    /// Builds the table from the models defined so far and the archive's directory, or adopts that of a snapshot.
    static void Init(CResourceTable* snapshotTable = nullptr);
    /// Waits for the reads and forgets all. The resources stay with their stores.
    static void Shutdown();
    static bool IsInitialised();
    /// False, with one line logged, when the model archive or its directory is missing, the directory lists nothing
    /// or is cut short, or it lists files past the archive's end: then no level can start.
    static bool HasWholeArchive();
    /// The end of the last file that the directory lists, in sectors; none, logged, when the directory does not open,
    /// lists nothing or is cut short. What it lists is taken all the same.
    static std::optional<uint64_t> ReadDirectory(std::string_view path);
    static void ResetLists();
    static void ReinitialiseFromSnapshot();

    static CResourceTable& GetTable();
    /// A blank record for a number out of range.
    static const CResourceSlot& GetSlot(int resource);
    static LoadState GetState(int resource) { return GetSlot(resource).state; }
    static bool IsLoaded(int resource) { return GetState(resource) == LoadState::Loaded; }
    static bool IsKept(int resource) { return GetSlot(resource).IsKept(); }
    static int GetNumRequested() { return GetTable().numRequested; }
    /// The archive's model files that belong to no model number, by their names without extension.
    static const CImageDirectory& GetUnplacedDirectory();

    // Requests.

    /// A model brings its texture dictionary and its animation file with it.
    static void RequestResource(int resource, ResourceFlags flags);
    /// Unloads a resource, or cancels its request.
    static void RemoveResource(int resource);
    /// With its last keep flag gone, a loaded resource becomes removable and a request is cancelled.
    static void ClearKeepFlag(int resource, ResourceFlag flag);
    /// One for each keep flag: the game's (0x01), the mission script's first (0x02) and second (0x80) owner.
    static void ClearKeepFlag1(int resource) { ClearKeepFlag(resource, ResourceFlag::KeptByGame); }
    static void ClearKeepFlag2(int resource) { ClearKeepFlag(resource, ResourceFlag::KeptByMission); }
    static void ClearKeepFlag80(int resource) { ClearKeepFlag(resource, ResourceFlag::KeptByScript); }
    /// `ClearKeepFlag1` on the model's texture dictionary.
    static void ReleaseModelDictionary(int model);
    /// Cancels every request and finishes the reads under way.
    static void FlushRequests();

    // The sets that are requested at level start and after a cutscene.
    static void RequestStartModels();
    static void RequestStartObjects();
    static void ResetVehicleModels();

    // Special characters: model numbers that take any unplaced file by name. The index counts from the first of them.

    /// A name that the archive does not have is logged and leaves the model as it was.
    static void LoadSpecialCharacter(int model, std::string_view name, ResourceFlags flags);
    static void RequestSpecialCharacter(int index, std::string_view name, ResourceFlags flags);
    static bool IsSpecialCharacterLoaded(int index);
    /// The mission script's two keep flags (0x02, 0x80) on a special character's model.
    static void ClearSpecialCharacterKeepFlag2(int index);
    static void ClearSpecialCharacterKeepFlag80(int index);

    // Reading.

    /// Reads and converts every request now. False as soon as a conversion fails: that resource is requested again and
    /// what is still requested waits for the streamer. False too, after the rest is loaded, when sectors could not be
    /// read.
    static bool LoadAllRequested(bool priorityFirst);
    /// The request to read when the read head is at this sector, or -1.
    static int GetNextRequested(uint32_t position, bool priorityMode);
    static void StartNextRead(int channel);
    /// True when the channel has finished; false while it is busy and after it has failed.
    static bool ProcessChannel(int channel);
    static void RetryFailedChannel(int channel);
    /// Turns the sectors of a resource that is being read into the resource. On failure it is requested again, until it
    /// has failed too often.
    static bool ConvertResource(RelocBlobPtr buffer, int resource);
    /// `target` is a resource number or a dictionary slot. The dictionary is copied out of the blob.
    static bool InstallTexDictionaryBlob(std::span<uint8_t> blob, int target, bool isResourceNumber);
    /// The blob must outlive the model's render object.
    static bool InstallModelBlob(std::span<uint8_t> blob, int model);

    // The ring of loaded vehicle models.
    static bool AddVehicleModel(int model);
    static bool RemoveOldestVehicleModel();
    static int FindFreeVehicleSlot();
    static int GetNumVehicleModels();
    /// Model numbers; -1 for a free entry.
    static std::span<const int32_t, kVehicleRingSize> GetVehicleRing();

    // What is loaded and let go as the game runs.

    static void Update();
    /// Makes everything around a point present at once.
    static void LoadScene(const CVector& point);
    static void LoadCollisionAround(const CVector& point);
    /// Lets go of all that the mission script held.
    static void ReleaseAllUnflagged();
    static void RemoveIdleModels();
    static void RemoveUnusedResources();
    static void CheckLevelChange();

    static void StreamWantedAndDemandModels();
    static void StreamZoneModelGroup(const CVector& point);
    static void ReleaseZoneModels();
    /// The row of the ped group table whose models are held, or -1.
    static int GetCurrentPedGroup();

    // The render objects of the world's entities.
    static void ScanSectors(const CVector& point);
    static void DestroyFarInstances(const CVector& point);
    static void DestroyAllInstances();
    static void DestroyInstancesOfOtherAreas(int area);
    static void CreateInstancesAround(const CVector& point);
    static void SwitchLevelLods(int level);
    static void UpdateIslandLods(int level);
    static void RemoveLevelBigBuildings(int level);
    static void RemoveLevelInstances(int level);

    // Points at which a build with a memory budget would step in. This one has none.
    static void StartUpHook() {}
    static void MakeSpaceFor(size_t /*byteCount*/) {}
    static void PushStreamingCategory() {}
    static void PopStreamingCategory() {}

    /// Set by the script: the visible world, the collision areas and the zones request nothing.
    static inline bool requestsSuspended = false;
    /// Set by a level switch; the world stream clears it when its level has arrived.
    static inline bool levelChangeLoading = false;
    /// A level that the script holds the game to, or 0 for none. While one is held no police helicopter is sent.
    static inline int32_t scriptFixedLevel = 0;
    /// The models that show whole islands from afar; -1 for a missing one.
    static inline std::array<int32_t, kNumIslandLods> islandLodModels = {-1, -1, -1, -1, -1};
};
