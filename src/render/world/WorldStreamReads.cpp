// How the world stream reads a cell: its chunk, then the dependent chunks whose conditions hold, then radar tiles.
// Each completion starts the next read, so the whole sequence runs without the main thread.

#include "base/Log.h"
#include "frontend/hud/Radar.h"
#include "platform/EventFlag.h"
#include "render/world/WorldStream.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/TexDictionaryPool.h"
#include "streaming/UmdStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

namespace {

// Bits of the stream's event flag.
constexpr uint32_t kFinished = 1;
// Covers a short read, a damaged chunk, a read that could not be issued and a cancelled one;
// `read.corrupt` tells damage from the rest.
constexpr uint32_t kFailed = 2;
constexpr uint32_t kReading = 4; ///< From the start of a sequence until it is collected.

constexpr int32_t kReadPriority = 500;
// Counts dependent chunks and radar tiles together. A cell that queues more is treated as damaged.
constexpr size_t kMaxQueuedReads = 48;
constexpr size_t kMaxWantedTiles = 9;

/// Flags are never given back, so a stream that is created anew keeps its predecessor's.
EventFlagId StreamFlag() {
    static const EventFlagId id = EventFlag_Create("WorldStreamEventFlag", 0, 0);
    return id;
}

bool IsTile(const WorldChunkRef& reference) {
    return reference.header.tag == kRadarTileBlockTag;
}

// A block no larger than its header has nothing to read and is refused. The offset is tested
// before the subtraction, which could otherwise wrap: with an archive of 1000 bytes and an offset
// of 900, at most 100 stored bytes pass.
bool LiesInArchive(const WorldChunkRef& reference, uint32_t archiveSize) {
    return reference.header.totalSize > sizeof(RelocBlobHeader) && reference.GetImageOffset() <= archiveSize &&
           reference.GetStoredSize() <= archiveSize - reference.GetImageOffset();
}

bool IsTileNeeded(uint32_t index) {
    if (index >= CRadar::tiles.size()) {
        return false;
    }
    const CRadarTile& tile = CRadar::tiles[index];
    return tile.requested && CTexDictionaryPool::IsSlotInUse(tile.dictionarySlot) &&
           CTexDictionaryPool::GetDictionary(tile.dictionarySlot) == nullptr;
}

// Null if no block carries the tile's number. From position 1000, copies at 400 and 1300 are 600
// and 300 away, so the second wins; on a tie the earlier entry stays. The signed 64-bit position
// lets the difference go below zero before `abs`.
const WorldChunkRef* FindNearestCopy(std::span<const WorldChunkRef> blocks, uint32_t tile, int64_t position) {
    const auto distance = [position](const WorldChunkRef& block) {
        return std::abs(block.GetImageOffset() - position);
    };
    const WorldChunkRef* nearest = nullptr;
    for (const WorldChunkRef& block : blocks) {
        if (block.header.version == tile && (nearest == nullptr || distance(block) < distance(*nearest))) {
            nearest = &block;
        }
    }
    return nearest;
}

} // namespace

// A sequence that has finished or failed still counts as busy until CollectRead clears the flag.
bool cWorldStream::IsIdle() const {
    return EventFlag_Poll(StreamFlag(), kReading, kEventFlagAny) != kEventFlagSatisfied;
}

void cWorldStream::ReadCell(const WorldCell& cell) {
    if (!directory) {
        return;
    }
    pending.Empty();
    pending.cell = activeVariant != nullptr ? activeVariant->GetCell() : cell;
    pending.valid = true;
    // Must come before StartChunkRead, which carries the wanted tiles over into the new read
    // state.
    PrepareTextureBlocks();
    StartChunkRead(activeVariant != nullptr ? directory->GetChunk(activeVariant->chunkIndex)
                                            : directory->FindChunk(cell));
}

void cWorldStream::PrepareTextureBlocks() {
    CRadar::StreamTilesAtPosition(pending.cell.GetOrigin());
    std::vector<uint32_t>& wanted = read.wantedTiles;
    wanted.clear();
    for (const WorldChunkRef& block : directory->radarTiles) {
        const uint32_t tile = block.header.version;
        // The directory may list a tile several times: entries 5, 5, 7 give the wanted tiles 5 and
        // 7. Which copy to read is settled later, in QueueDependents, when the read position is
        // known.
        if (wanted.size() < kMaxWantedTiles && IsTileNeeded(tile) && std::ranges::count(wanted, tile) == 0) {
            CResourceStreamer::MakeSpaceFor(RoundUpTo(block.header.totalSize, kWorldSectorSize));
            wanted.push_back(tile);
        }
    }
}

void cWorldStream::StartChunkRead(const WorldChunkRef* reference) {
    // No flag is raised here, so the stream stays idle and there is nothing to collect. Cells
    // found damaged earlier are not read again.
    if (reference == nullptr || pending.buffer == nullptr || corruptCells.contains(reference)) {
        read = {};
        return;
    }
    // Resets the cursor, queue and loaded tiles but keeps the wanted tiles, which are moved into
    // the temporary before `read` is overwritten. The selections are captured once, so one
    // sequence judges its conditions by the same values throughout.
    read = {.cellRef = reference, .selections = GetSelections(), .wantedTiles = std::move(read.wantedTiles)};

    // The pending set's own buffer may have been drawn from a moment ago.
    const auto spare = std::ranges::find_if(bufferPool, [this](const RelocBlobPtr& buffer) {
        return buffer.get() != current.buffer && buffer.get() != next.buffer && buffer.get() != pending.buffer;
    });
    // Relies on the pool holding a buffer that none of the three sets is using.
    pending.buffer = spare->get();

    EventFlag_Set(StreamFlag(), kReading);
    if (!IssueRead(*reference)) {
        // Failure goes through the flag, as it does for later reads, so that CollectRead does the
        // cleaning up in either case.
        EventFlag_Set(StreamFlag(), kFailed);
    }
}

/// Empty when the chunk does not fit.
std::span<uint8_t> cWorldStream::ChooseDestination(const WorldChunkRef& reference) {
    // This is a byte count rounded up to whole sectors, not a number of sectors.
    const size_t sectors = RoundUpTo(reference.GetStoredSize(), kWorldSectorSize);
    if (IsTile(reference) && !pending.IsEmpty()) {
        if (sectors > kWorldChunkBufferSize) {
            return {};
        }
        std::vector<uint8_t>& block = read.loadedTiles.emplace_back(sizeof(RelocBlobHeader) + sectors);
        // The read brings in only what follows the header, so the directory's copy goes in front.
        // InstallRadarTile later takes the tile's number from it.
        std::memcpy(block.data(), &reference.header, sizeof(RelocBlobHeader));
        return std::span(block).subspan(sizeof(RelocBlobHeader));
    }
    const size_t room = kWorldChunkBufferSize - read.cursor;
    if (reference.header.tag != kWorldBlockTag || pending.pieces.size() == kMaxWorldPieces ||
        reference.GetStoredSize() > room) {
        return {};
    }
    // The rounded size may pass the end of the buffer although the data fits. Were sectors 1000
    // bytes, 4500 stored bytes with 4800 of room would ask for 4800, not 5000.
    return {pending.buffer + read.cursor, std::min(sectors, room)};
}

bool cWorldStream::IssueRead(const WorldChunkRef& reference) {
    const std::span<uint8_t> destination =
        LiesInArchive(reference, UmdSize(image)) ? ChooseDestination(reference) : std::span<uint8_t>();
    if (destination.empty()) {
        // Only this failure marks the cell as damaged. A cancel or a refused request below leaves
        // it free to be tried again.
        read.corrupt = true;
        return false;
    }
    // Set before the request goes out, because the completion looks up its chunk here.
    read.readRef = &reference;

    // Held until `request` is stored, so that a quick completion cannot clear it first and leave a
    // finished request behind. It also means a cancel either finds this request or stops it from
    // being issued.
    const std::lock_guard lock(mutex);
    if (cancelling) {
        return false;
    }
    UmdSeek(image, reference.GetImageOffset());
    request = UmdReadAsync(image, destination.data(), static_cast<uint32_t>(destination.size()), kReadPriority,
                           [](UmdRequest* finished) { mspInstance->OnReadComplete(finished); });
    return request != nullptr;
}

void cWorldStream::OnReadComplete(UmdRequest* finished) {
    // Stays zero when cancelling. As LiesInArchive admits no empty chunk, that counts as a short
    // read and raises kFailed, which CancelReads is waiting for.
    int32_t bytesRead = 0;
    {
        // A cancelled request is given back by the canceller: were it freed here, the cancel might hit its next user.
        const std::lock_guard lock(mutex);
        if (!cancelling) {
            UmdPollRead(finished, &bytesRead);
            request = nullptr;
        }
    }

    const WorldChunkRef& reference = *read.readRef;
    if (static_cast<size_t>(bytesRead) < reference.GetStoredSize()) {
        EventFlag_Set(StreamFlag(), kFailed);
    } else if (!IsTile(reference) && !AcceptPiece()) {
        read.corrupt = true;
        EventFlag_Set(StreamFlag(), kFailed);
    } else if (read.queue.empty()) {
        EventFlag_Set(StreamFlag(), kFinished);
    } else {
        const WorldChunkRef& following = *read.queue.back();
        read.queue.pop_back();
        if (!IssueRead(following)) {
            EventFlag_Set(StreamFlag(), kFailed);
        }
    }
}

bool cWorldStream::AcceptPiece() {
    const WorldChunkRef& reference = *read.readRef;
    const std::span<uint8_t> stored(pending.buffer + read.cursor, reference.GetStoredSize());
    // The pointers are fixed up in place, so the piece must stay where it was read; later pieces
    // go behind it.
    if (RelocBlob_FixupDetached(reference.header, stored) == nullptr) {
        return false;
    }
    // The next piece overwrites the relocation table.
    const std::span<uint8_t> kept = stored.first(reference.GetKeptSize());
    read.cursor += RoundUpTo(kept.size(), kWorldPieceAlignment);

    // Taken before the piece is added, since the first piece of a set is the cell. Only the cell
    // queues further chunks; dependents of dependents are not followed.
    const bool isCell = pending.IsEmpty();
    std::optional<WorldPiece> piece =
        isCell ? WorldPiece::ReadCell(kept, *directory) : WorldPiece::ReadDependent(kept, *directory);
    if (!piece) {
        return false;
    }
    pending.pieces.push_back(std::move(*piece));
    return !isCell || QueueDependents();
}

bool cWorldStream::QueueDependents() {
    const uint32_t position = UmdTell(image);
    // The queue is emptied from the back, so tiles go in first and dependents in reverse. Tile T
    // and dependents A, B are stored as T, B, A and read as A, B, T.
    for (const uint32_t tile : read.wantedTiles) {
        read.queue.push_back(FindNearestCopy(directory->radarTiles, tile, position));
    }
    const std::vector<WorldDependentChunk>& dependents = pending.pieces.front().dependents;
    for (auto entry = dependents.rbegin(); entry != dependents.rend(); ++entry) {
        if (entry->condition.selector == WorldCondition::kConstant || read.selections.Holds(entry->condition)) {
            read.queue.push_back(directory->GetChunk(entry->chunkIndex));
        }
    }
    return read.queue.size() <= kMaxQueuedReads;
}

void cWorldStream::CollectRead(bool wait) {
    const auto test = wait ? EventFlag_Wait : EventFlag_Poll;
    uint32_t outcome = 0;
    // Clearing all bits also drops kReading, which makes the stream idle again.
    if (test(StreamFlag(), kFinished | kFailed, kEventFlagAny | kEventFlagClearAll, &outcome) != kEventFlagSatisfied) {
        return;
    }
    // A sequence that reached its end while being cancelled is discarded too.
    if (outcome == kFinished && !cancelling) {
        PromotePending();
        return;
    }
    if (read.corrupt) {
        LogError("%s: the chunks of cell (%d, %d) are damaged", GetLevelFileName(level, ".img").c_str(),
                 pending.cell.column, pending.cell.row);
        // The cell's own chunk is recorded even if a dependent was the damaged one, because
        // StartChunkRead looks cells up by it. This must precede DiscardPending, which resets
        // `read`.
        corruptCells.insert(read.cellRef);
    }
    DiscardPending();
}

void cWorldStream::DiscardPending() {
    read = {};
    pending.Empty();
}

void cWorldStream::CancelReads(bool resetSwap) {
    if (resetSwap) {
        current.holdOff = 0;
        next.holdOff = 0;
        if (fade != 0) {
            ReleaseStaleModels();
            EndForcedSwap();
            fade = 0;
        }
    }
    if (!IsIdle()) {
        std::unique_lock lock(mutex);
        cancelling = true;
        UmdRequest* inFlight = std::exchange(request, nullptr);
        // The completion takes this mutex, so holding it through the wait below would deadlock.
        lock.unlock();

        UmdCancelRead(inFlight);
        CollectRead(true);
        // The request is given back only after the completion has run and raised its flag.
        // `cancelling` stays set until then, so that no completion can issue another read.
        UmdPollRead(inFlight);

        lock.lock();
        cancelling = false;
    }
    DiscardPending();
}
