/*
 * Steers which cells are in memory and which is drawn. SelectLevel opens a level's directory and
 * archive, and Update then runs once a frame: it advances the fade, promotes a finished pending
 * set to next, swaps next with current once it is nearer, and finally starts or collects a read.
 * UpdateForPosition takes the same path without waiting for later frames. The three sets share the
 * fade counter and the swap flags, so a set is reused only once its fade and hold-off have run
 * out. Code that drops a level or its buffers cancels the reads first.
 */
#include "render/world/WorldStream.h"

#include "base/Log.h"
#include "control/camera/Camera.h"
#include "display/pgl/Jobs.h"
#include "display/pgl/WorldMeshCache.h"
#include "effects/GameClock.h"
#include "host/LevelState.h"
#include "host/LoadingImage.h"
#include "peds/player/PlayerInfo.h"
#include "platform/Inflate.h"
#include "render/world/BuildMode.h"
#include "render/world/WorldRender.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/UmdStream.h"

#include <algorithm>
#include <utility>

namespace {

constexpr float kViewLookAhead = 50.0f;   ///< Units along the camera's view.
constexpr float kSpeedLookAhead = 150.0f; ///< Time steps at the player's speed.

RelocBlobPtr AllocateBlock(size_t size) {
    return RelocBlobPtr(static_cast<uint8_t*>(base::cMainMemoryManager::Instance().Allocate(size)));
}

// Measured on the ground plane, so height plays no part. An emptied set keeps its cell and still
// yields a distance, which is why callers also test whether the set is usable.
float DistanceToCamera(const WorldCellSet& set) {
    return Distance(set.cell.GetCentre(), gCamera.GetPosition().XY());
}

/// Empty when the file is missing, too large or unreadable.
std::vector<uint8_t> ReadCompressedDirectory(const std::string& name) {
    UmdHandle* file = UmdOpen(name);
    const uint32_t size = UmdSize(file);
    // A file above the capacity gets an empty vector, so it skips the read and ends like a missing
    // one.
    std::vector<uint8_t> bytes(size <= kWorldDirectoryCapacity ? size : 0);
    if (!bytes.empty() && UmdRead(file, bytes.data(), size) != static_cast<int32_t>(size)) {
        bytes.clear();
    }
    UmdClose(file);
    return bytes;
}

// Unpacks into the caller's buffer, fixes the pointers up in place there, and reads the level from
// what follows the blob header.
std::optional<WorldLevel> InflateDirectory(std::span<const uint8_t> compressed, std::span<uint8_t> buffer) {
    size_t size = 0;
    if (InflateBuffer(buffer, compressed, &size) != kInflateSuccess) {
        return std::nullopt;
    }
    const void* root = RelocBlob_Fixup(buffer.first(size), {.tag = kWorldBlockTag});
    return root != nullptr ? WorldLevel::Read(buffer.first(size).subspan(sizeof(RelocBlobHeader))) : std::nullopt;
}

void FinishLevelChange() {
    if (CResourceStreamer::levelChangeLoading) {
        CResourceStreamer::levelChangeLoading = false;
        LoadingImage_Show(true, 0.0f);
    }
}

} // namespace

// Only the first piece, the cell's own chunk, supplies instances; dependent chunks add none to
// this list.
std::span<WorldInstance> WorldCellSet::GetInstances() const {
    return IsEmpty() ? std::span<WorldInstance>() : pieces.front().instances;
}

std::span<WorldInstance> WorldCellSet::GetGroup(WorldGroup group) const {
    return IsEmpty() ? std::span<WorldInstance>() : pieces.front().groups[static_cast<size_t>(group)];
}

// The cell and the valid flag stay. SelectLevel relies on this when it reloads at the current cell
// after closing the old level.
void WorldCellSet::Empty() {
    pieces.clear();
    zApplied = 0.0f;
}

// A condition has two forms. With the hour bit set, its value and the selector's other bits bound
// a range of hours; otherwise the selector is an area's index. An index past the last area never
// holds.
bool cWorldStream::Selections::Holds(const WorldCondition& condition) const {
    if ((condition.selector & WorldCondition::kHourBit) != 0) {
        return CGameClock::HourInRange(condition.value, condition.selector & ~WorldCondition::kHourBit, hour);
    }
    return condition.selector < areas.size() && areas[condition.selector] == condition.value;
}

cWorldStream::cWorldStream() {
    // Singletons go in the reverse order of their creation, and the destructor needs this one.
    cUmdStream::EnsureInstance();

    // Draw records keep pointers to near models, so this vector must not reallocate. AddNearModel
    // stops at the same limit that is reserved here.
    nearModels.reserve(kMaxNearModels);
    drawRecords.reserve(kMaxDrawRecords);
    ResetNearModels();

    // The list never forgets a callback, so one serves every stream that there will be.
    static bool registered = false;
    if (!std::exchange(registered, true)) {
        gVolatileCallbacks.Register([](eVolatileCallbackState state) {
            if (mspInstance != nullptr) {
                mspInstance->OnVolatileState(state);
            }
        });
    }
    // If the memory is already available, no notification may follow, so its work is done here.
    if (gVolatileCallbacks.IsAvailable()) {
        OnVolatileState(eVolatileCallbackState::Available);
    }
}

cWorldStream::~cWorldStream() {
    // The reads use the archive, so they are stopped before it is closed.
    CancelReads(false);
    UmdClose(image);
    WorldRender_Shutdown(gWorldRenderContext);
}

void cWorldStream::InitBuffers() {
    AllocateBuffers();
    WorldRender_Init(gWorldRenderContext);
}

void cWorldStream::AllocateBuffers() {
    if (!directoryBuffer) {
        directoryBuffer = AllocateBlock(kWorldDirectoryCapacity);
    }
    if (!gVolatileCallbacks.IsAvailable()) {
        gVolatileCallbacks.Notify(false);
    }
}

// Every state first takes the buffers away from the sets, so none still points at a block that the
// loop replaces.
void cWorldStream::OnVolatileState(eVolatileCallbackState state) {
    WithdrawChunkBuffers();
    if (state == eVolatileCallbackState::Available || state == eVolatileCallbackState::Restored) {
        for (RelocBlobPtr& buffer : bufferPool) {
            buffer = AllocateBlock(kWorldChunkBufferSize);
        }
        current.buffer = bufferPool[0].get();
        next.buffer = bufferPool[1].get();
        pending.buffer = bufferPool[2].get();
    }
}

void cWorldStream::WithdrawChunkBuffers() {
    CancelReads(true);
    ReleaseStaleModels();
    // Swapping the pieces lets the second call see what was current in the place of next, so that
    // both sets pass through the release before they are emptied.
    std::swap(current.pieces, next.pieces);
    ReleaseStaleModels();
    EndForcedSwap();
    for (WorldCellSet* set : {&current, &next, &pending}) {
        set->Empty();
        set->buffer = nullptr;
    }
}

void cWorldStream::Reset() {
    pglFlushAllJobs();
    CancelReads(true);
    pglFlushAllJobs();
    areaSelectors.fill(0);
    for (WorldCellSet* set : {&current, &next, &pending}) {
        // The pieces stay loaded but are no longer usable, so the next update has to bring in
        // fresh ones.
        set->valid = false;
    }
    activeVariant = nullptr;
    EndForcedSwap();
    pglFlushAllJobs();
}

bool cWorldStream::IsRunning() const {
    return directory.has_value() && !IsWorldBuildMode();
}

void cWorldStream::SelectLevel(int32_t newLevel) {
    CancelReads(true);
    if (newLevel == level || IsWorldBuildMode()) {
        return;
    }
    // Has to be read before CloseLevel, which empties the next set.
    const bool wasBetweenCells = !next.IsEmpty();
    CloseLevel();
    if (!OpenLevel(newLevel)) {
        return;
    }

    // Set only on success. After a failure the level stays 0, so a later request for the same one
    // tries again.
    level = newLevel;
    for (const WorldCellVariant& variant : directory->variants) {
        if (activeVariant == nullptr && areaSelectors[variant.area] == variant.value) {
            activeVariant = &variant;
        }
    }
    if (wasBetweenCells) {
        UpdateForPosition(current.cell.GetOrigin());
    }
}

void cWorldStream::CloseLevel() {
    if (pglWorldMeshCache* cache = pglWorldMeshCache::Get(); cache != nullptr && directory) {
        pglFlushAllJobs();
        cache->ReleaseAll(true);
    }
    directory.reset();
    UmdClose(std::exchange(image, nullptr));
    // These entries and the active variant point into the directory, so they must go with it.
    corruptCells.clear();
    activeVariant = nullptr;
    level = 0;
    current.Empty();
    next.Empty();
}

bool cWorldStream::OpenLevel(int32_t newLevel) {
    const std::string directoryName = GetLevelFileName(newLevel, ".lvz");
    if (directoryName.empty()) {
        LogError("There is no world geometry for level %d", newLevel);
        return false;
    }
    const std::vector<uint8_t> compressed = ReadCompressedDirectory(directoryName);
    if (compressed.empty()) {
        LogError("%s: the level's directory is missing or too large", directoryName.c_str());
        return false;
    }
    AllocateBuffers();
    directory = InflateDirectory(compressed, {directoryBuffer.get(), kWorldDirectoryCapacity});
    if (!directory) {
        LogError("%s: the level's directory is damaged", directoryName.c_str());
        return false;
    }

    const std::string imageName = GetLevelFileName(newLevel, ".img");
    image = UmdOpen(imageName);
    if (image == nullptr) {
        LogError("%s: the level's chunks are missing", imageName.c_str());
        // IsRunning looks only at the directory, so it may not outlive a failed archive.
        directory.reset();
    }
    return image != nullptr;
}

void cWorldStream::Update() {
    if (!IsRunning()) {
        return;
    }
    AdvanceFade();

    const float currentDistance = DistanceToCamera(current);
    // Promotion replaces the next set, which a running fade still draws from, so it waits for the
    // counter to reach 0.
    if (fade == 0 && IsIdle() && pending.IsUsable()) {
        const bool nearest = DistanceToCamera(pending) < std::min(currentDistance, DistanceToCamera(next));
        if (nearest || forcePromote || !next.valid) {
            PromotePending();
            forcePromote = false;
        }
    }

    if (current.IsEmpty()) {
        UpdateForPosition(gCamera.GetPosition());
    } else {
        FinishLevelChange();
    }

    const bool outdone = DistanceToCamera(next) < currentDistance || !current.valid;
    // The negative counts after a swap block another one, but a positive count does not: a camera
    // that turns back during a fade can swap the sets again.
    if (fade >= 0 && !swapping && !areaLoadForced && outdone && next.IsUsable()) {
        ActivateNext();
    }

    if (IsIdle()) {
        ReadAhead();
    } else if (fade == 0) {
        CollectRead(false);
    }
}

void cWorldStream::AdvanceFade() {
    for (WorldCellSet* set : {&next, &current, &pending}) {
        set->holdOff = std::max(set->holdOff - 1, 0);
    }
    if (fade == 0) {
        return;
    }
    // Counting from 479 in steps of 32, the fifteenth step gives 479 - 480 = -1, exactly
    // kFadeOver, so the release below runs once per fade. The count then goes on to -33 and -65
    // until the old set's hold-off ends.
    fade -= kFadeStep;
    if (fade == kFadeOver) {
        ReleaseStaleModels();
    }
    if (fade < 0 && next.holdOff == 0) {
        fade = 0;
        EndForcedSwap();
    }
}

void cWorldStream::EndForcedSwap() {
    if (areaLoadForced || swapping) {
        areaLoadForced = false;
        swapping = false;
        next.Empty();
    }
}

void cWorldStream::ReadAhead() {
    if (areaLoadForced || GetCurrentPlayerPed() == nullptr) {
        return;
    }
    const WorldCell target = WorldCell::At(gCamera.GetPosition() + gCamera.m_matrix.forward * kViewLookAhead +
                                           GetCurrentPlayerVelocity() * kSpeedLookAhead);
    const auto serves = [&](const WorldCellSet& set) {
        // While a variant is active no other cell is shown, so any usable set will do, whatever
        // its cell.
        return (set.cell == target || activeVariant != nullptr) && set.IsUsable();
    };
    if (!serves(next) && !serves(current) && !serves(pending) && pending.holdOff == 0) {
        ReadCell(target);
    }
}

void cWorldStream::UpdateForPosition(const CVector& position) {
    if (areaLoadForced || IsWorldBuildMode()) {
        return;
    }
    pglFlushAllJobs();
    const WorldCell cell = WorldCell::At(position);
    if (current.IsUsable() && current.cell == cell) {
        if (fade > 0) {
            ReleaseStaleModels();
            // The next update steps past this value, so AdvanceFade does not repeat the release.
            fade = kFadeOver;
        }
    } else {
        if (next.IsUsable() && next.cell == cell) {
            fade = 0;
        } else {
            LoadCellNow(cell);
        }
        swapping = !next.IsEmpty();
        if (swapping) {
            ActivateNext();
        }
    }
    pglFlushAllJobs();
}

/// Leaves the cell in the next set, or that set empty.
void cWorldStream::LoadCellNow(const WorldCell& cell) {
    // A running read of this very cell is kept and waited for; any other is cancelled.
    const bool onItsWay = !IsIdle() && pending.valid && pending.cell == cell;
    if (!onItsWay) {
        CancelReads(true);
    }
    if (!onItsWay || fade >= kFadeOver) {
        ReleaseStaleModels();
    }
    fade = 0;
    EndForcedSwap();
    // Must precede SelectLevel, which calls UpdateForPosition again if the next set still holds
    // something.
    next.Empty();

    if (!onItsWay) {
        if (gCurrentLevel != level) {
            SelectLevel(gCurrentLevel);
        }
        forcePromote = forcePromote || activeVariant == nullptr;
        ReadCell(cell);
    }
    if (!IsIdle()) {
        CollectRead(true);
    }
}

cWorldStream::Selections cWorldStream::GetSelections() const {
    return {areaSelectors, CGameClock::hours};
}

void cWorldStream::SetAreaVariant(int32_t area, int32_t value) {
    if (area < 0 || area >= kNumWorldAreas || areaSelectors[area] == value) {
        return;
    }
    areaSelectors[area] = value;
    // Invalid sets are still drawn, as Draw asks only whether they are empty, until a replacement
    // arrives.
    for (WorldCellSet* set : {&pending, &next, &current}) {
        set->valid = false;
    }
    if (!directory) {
        return;
    }

    activeVariant = nullptr;
    for (const WorldCellVariant& variant : directory->variants) {
        // The first match wins unless a later one belongs to the area just changed. Say area 3 has
        // value 2 and area 7 is set to 1: if area 3's variant comes first, area 7's replaces it
        // and area 3 falls back to 0. If area 7's comes first, area 3's is skipped and keeps its
        // 2.
        if (areaSelectors[variant.area] != variant.value || (activeVariant != nullptr && variant.area != area)) {
            continue;
        }
        if (activeVariant != nullptr && activeVariant->area != area) {
            areaSelectors[activeVariant->area] = 0;
        }
        activeVariant = &variant;
    }
}

bool cWorldStream::ReloadCurrentCell() {
    // Without a level there is nothing to wait for.
    if (!IsRunning()) {
        return true;
    }
    if (fade != 0) {
        return false;
    }
    CancelReads(false);
    // Keeps Update from swapping and ReadAhead and UpdateForPosition from reading, until the
    // script activates the set. True means only that the reload was begun.
    areaLoadForced = true;
    pending.cell = current.cell;
    StartChunkRead(directory->FindChunk(current.cell));
    return true;
}
