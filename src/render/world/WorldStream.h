#pragma once

#include "base/Singleton.h"
#include "platform/Mutex.h"
#include "render/scene/VolatileCallbackList.h"
#include "render/world/LevelContents.h"

#include <array>
#include <optional>
#include <set>
#include <vector>

class WorldStaticGeometry;
struct UmdHandle;
struct UmdRequest;

/// Everything that is seen from one cell.
struct WorldCellSet {
    bool IsEmpty() const { return pieces.empty(); }
    /// It is loaded, and fits the present area variants.
    bool IsUsable() const { return valid && !IsEmpty(); }
    std::span<WorldInstance> GetInstances() const;
    std::span<WorldInstance> GetGroup(WorldGroup group) const;
    void Empty();

    uint8_t* buffer = nullptr;      ///< The chunk buffer that the pieces lie in.
    std::vector<WorldPiece> pieces; ///< The cell's chunk, then its dependent chunks.
    WorldCell cell;
    float zApplied = 0.0f; ///< The height shift that has been taken off the instances' positions.
    int32_t holdOff = 0;   ///< Frames until the last draw of the set is surely over.
    bool valid = false;    ///< Cleared when an area's variant changes.
};

/// A part of the city that the game moves: a deck of the lifting bridge, a crane. Once it is `placed`, its owner reads
/// `placement`, sets `driven` and writes `drawn` from then on.
struct WorldSlot {
    CMatrix placement;    ///< The model where the builder found it, in world space.
    CVector sphereCentre; ///< In model space.
    float sphereRadius = 0.0f;
    CVector scale{0.0f, 0.0f, 0.0f, 1.0f}; ///< From packed positions to model space.
    CMatrix drawn;                         ///< The model where it is shown, in world space.
    bool placed = false;                   ///< A chunk with its instance has been activated.
    bool driven = false;
};

/// The passes of a frame, in their order.
enum class WorldPass : int32_t {
    BeforeEntities = 0, ///< Far stand-ins and roads.
    AfterEntities = 1,  ///< Buildings.
    AfterEffects = 2,   ///< All that is translucent or fading, from far to near.
    Everything = 3,     ///< Every group at once, but without the sorted draw.
};

/// Keeps the geometry of the camera's cell in memory, reads that of the cell ahead, and draws it. A set of chunks moves
/// from pending (being read) to next (ready) to current (drawn), and back the same way.
///
/// For the main thread; only `OnReadComplete` runs on the read service's. In build mode the stream does nothing.
class cWorldStream final : public base::cSingleton<cWorldStream> {
public:
    cWorldStream();
    ~cWorldStream() override;

    /// At game initialisation: also sets up the world renderer.
    void InitBuffers();
    /// For a new or a loaded game.
    void Reset();
    /// Loads a level's directory. When that fails, the fault is logged and there is no level.
    void SelectLevel(int32_t newLevel);
    /// 0 for none.
    int32_t GetLevel() const { return level; }

    /// Once a frame.
    void Update();
    /// Brings the cell of a point in at once.
    void UpdateForPosition(const CVector& position);
    bool IsIdle() const;

    // The script changes an area so: SetAreaVariant, ReloadCurrentCell until it succeeds, wait for IsIdle,
    // ActivateNext.

    /// An area outside 0 to 49 is ignored.
    void SetAreaVariant(int32_t area, int32_t value);
    /// False while a cross-fade runs.
    bool ReloadCurrentCell();
    /// Makes the next set the current one. With nothing to show, the screen goes black.
    void ActivateNext();

    void OnVolatileState(eVolatileCallbackState state);

    // Drawing.

    /// Moves the origin of all that is drawn and culled to the centre of the current cell.
    void SetupCellCamera();
    /// Fills the world draw list.
    void Draw(WorldPass pass);
    /// Null for every model: each entity draws its own.
    const WorldDynamicModel* FindStreamedModel(int32_t /*modelIndex*/) const { return nullptr; }
    void ResetNearModels();
    /// Draws a dynamic model in this frame, if it is near the camera. Call it right after the model's sphere test.
    void AddNearModel(const WorldDynamicModel& model, const CMatrix& placement);

    /// The GL form of a mesh resource, whose build the first request starts. Null when it cannot be had yet.
    WorldStaticGeometry* RequestGeometry(uint16_t resourceId, bool keep);

    const WorldCellSet& GetCurrentSet() const { return current; }
    const WorldCellSet& GetNextSet() const { return next; }
    /// 0 when idle; counts down during a cross-fade, and is negative for a few frames after any swap.
    int32_t GetFade() const { return fade; }

    std::array<WorldSlot, kNumWorldSlots> slots;

private:
    static constexpr size_t kNumChunkBuffers = 6;
    static constexpr size_t kMaxNearModels = 300;
    static constexpr size_t kMaxDrawRecords = 1024;
    static constexpr int32_t kFadeStart = 479;
    static constexpr int32_t kFadeMiddle = 255; ///< Down to here the new set fades in; below, the old one fades out.
    static constexpr int32_t kFadeStep = 32;
    static constexpr int32_t kFadeOver = -1;

    /// What conditions are tested against.
    struct Selections {
        bool Holds(const WorldCondition& condition) const;

        std::array<int32_t, kNumWorldAreas> areas{};
        int32_t hour = 0;
    };

    /// The reads of the pending set. While they run, it and its pieces belong to the read service's thread.
    struct ReadSequence {
        const WorldChunkRef* cellRef = nullptr;  ///< The first chunk.
        const WorldChunkRef* readRef = nullptr;  ///< The chunk being read.
        std::vector<const WorldChunkRef*> queue; ///< The last is read first.
        size_t cursor = 0;                       ///< Bytes of the pending buffer in use.
        Selections selections;                   ///< As they were at the start.
        std::vector<uint32_t> wantedTiles;
        std::vector<std::vector<uint8_t>> loadedTiles; ///< Whole blocks; the last may still be being read.
        bool corrupt = false;                          ///< It failed, and would fail again.
    };

    struct NearModel {
        static constexpr int16_t kEnd = -1;

        WorldInstance instance;
        float distance = 0.0f; ///< From the camera.
        int16_t next = kEnd;   ///< In the list of its group.
        bool crossing = false; ///< Partly outside the view.
    };

    struct WorldDrawRecord {
        float key = 0.0f; ///< Larger is drawn earlier.
        const WorldInstance* instance = nullptr;
        const NearModel* nearModel = nullptr; ///< In place of an instance.
        WorldGroup group = WorldGroup::Alpha;
        bool crossing = false;
        uint8_t alpha = 255;
        const WorldCellSet* set = nullptr; ///< Whose space it lies in.
        bool fading = false;
    };

    // The level and the frame.
    bool IsRunning() const;
    void AllocateBuffers();
    void WithdrawChunkBuffers();
    bool OpenLevel(int32_t newLevel);
    void CloseLevel();
    Selections GetSelections() const;
    void AdvanceFade();
    void EndForcedSwap();
    void ReadAhead();
    void LoadCellNow(const WorldCell& cell);

    // Reads.
    void ReadCell(const WorldCell& cell);
    void PrepareTextureBlocks();
    void StartChunkRead(const WorldChunkRef* reference);
    bool IssueRead(const WorldChunkRef& reference);
    std::span<uint8_t> ChooseDestination(const WorldChunkRef& reference);
    void OnReadComplete(UmdRequest* finished);
    bool AcceptPiece();
    bool QueueDependents();
    void CollectRead(bool wait);
    void CancelReads(bool resetSwap);
    void DiscardPending();

    // Swaps.
    void PromotePending();
    bool ShouldCrossFade() const;
    void ReleaseStaleModels();
    void PublishResources();
    void ShowInstances();
    void PlaceSlots();

    // Drawing.
    void ApplyHeightShift();
    void MoveDrivenInstances(WorldGroup group);
    void UseCameraOf(const WorldCellSet& set);
    void SetGroupDrawState(WorldGroup group);
    void ResetGroupDrawState(WorldGroup group);
    void DrawGroup(const WorldCellSet& set, WorldGroup group);
    void DrawCrossFade(std::span<const WorldGroup> groups);
    void RecordFadingInstances(const WorldCellSet& set, const WorldCellSet& other, WorldGroup group, uint8_t alpha);
    void RecordInstance(const WorldInstance& instance, const WorldCellSet& set, WorldGroup group, uint8_t alpha);
    void AddRecord(const WorldDrawRecord& record);
    void DrawNearModel(const NearModel& model);
    void DrawSortedRecords();

    int32_t level = 0;
    RelocBlobPtr directoryBuffer;
    std::optional<WorldLevel> directory;
    UmdHandle* image = nullptr;                  ///< The level's archive.
    std::set<const WorldChunkRef*> corruptCells; ///< Not read again.
    std::array<int32_t, kNumWorldAreas> areaSelectors{};
    const WorldCellVariant* activeVariant = nullptr; ///< While there is one, no other cell is shown.

    std::array<RelocBlobPtr, kNumChunkBuffers> bufferPool;
    WorldCellSet current;
    WorldCellSet next;
    WorldCellSet pending;
    int32_t fade = 0;
    bool areaLoadForced = false; ///< The script is reloading the cell, and will swap it in itself.
    bool swapping = false;       ///< A cell was brought in at once.
    bool forcePromote = false;   ///< The next idle pending set is promoted however far away it is.

    ReadSequence read;
    cMutex mutex{"WorldStream"};   ///< Guards the next two. Never held across a cancel or a wait.
    UmdRequest* request = nullptr; ///< The read in flight.
    bool cancelling = false;

    std::vector<NearModel> nearModels;
    std::array<int16_t, kNumWorldGroups> nearModelHeads{};
    std::vector<WorldDrawRecord> drawRecords;
};
