// The script's block of a saved game. Only the globals are read back: a load starts the main thread afresh, and the
// script finds its way from them.

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "script/ScriptEngine.h"
#include "world/Building.h"
#include "world/Dummy.h"
#include "world/Pools.h"
#include "world/objects/Object.h"

#include <algorithm>

using namespace ScriptFormat;

namespace {

using Engine = CScriptEngine;

constexpr std::string_view kMagic = "SCR";
constexpr uint32_t kMagicSize = 4;
/// What the block holds behind its size field, apart from the globals and the threads.
constexpr uint32_t kFixedSize = 1992;
// Must equal what WriteThread puts out: 16 bytes for the links, 8 for the id and its gap, 8 for
// the name, 4 for Ip, 64 for the stack, 4 for the depth and padding, 428 for 107 locals, then 4,
// 4, 2, 4 and 6 for the rest, which makes 552.
constexpr uint32_t kThreadSize = 552;
/// A field of the format, which nothing reads.
constexpr int32_t kStoredTablesSize = 1720;
/// The script offsets at which a save must agree with the script: the first jump, and the second byte of its target.
constexpr size_t kComparedBytes[] = {0, 4};

enum class SavedEntityKind : int32_t { None = 0, Treadable = 1, Building = 2, Object = 3, Dummy = 4 };

// The pool must be the one of the entity's real class, because the entity is cast to Kind to find
// its index. The index is stored plus one: slot 0 becomes 1, which leaves a stored 0 to mean no
// entity.
template <class Kind>
void WritePoolEntry(ByteWriter& out, SavedEntityKind kind, const CFixedPool<Kind>& pool, const CEntity& entity) {
    out.Write(kind);
    out.WriteI32(pool.GetIndex(static_cast<const Kind*>(&entity)) + 1);
}

// Each branch writes eight bytes, a kind and an index, so the length of the tables does not depend
// on what their rows hold. Null, and an entity of a kind not tested here, become None and 0.
void WriteEntity(ByteWriter& out, const CEntity* entity) {
    if (entity != nullptr && entity->IsBuilding()) {
        // A treadable is a building too but has a pool of its own, so this must be settled before
        // an index is taken.
        if (static_cast<const CBuilding*>(entity)->IsTreadable()) {
            WritePoolEntry(out, SavedEntityKind::Treadable, *CPools::TreadablePool, *entity);
        } else {
            WritePoolEntry(out, SavedEntityKind::Building, *CPools::BuildingPool, *entity);
        }
    } else if (entity != nullptr && entity->IsObject()) {
        WritePoolEntry(out, SavedEntityKind::Object, *CPools::ObjectPool, *entity);
    } else if (entity != nullptr && entity->IsDummy()) {
        WritePoolEntry(out, SavedEntityKind::Dummy, *CPools::DummyPool, *entity);
    } else {
        out.Write(SavedEntityKind::None);
        out.WriteI32(0);
    }
}

// Free rows are written like used ones, which keeps the length constant. A change to a field or to
// the size of a table must be carried into kFixedSize.
void WriteTables(ByteWriter& out) {
    out.WriteI32(kStoredTablesSize);
    out.WriteI32(Engine::OnMissionVariable);
    out.WriteI32(Engine::LastMissionPassedTime);
    for (const PedGroupEntry& entry : Engine::PedGroups) {
        out.WriteI32(entry.groupId);
        out.WriteI32(entry.pedHandle);
    }
    out.WriteI32(Engine::NextPedGroupId);
    for (const ScriptModelSwap& swap : Engine::ModelSwaps) {
        WriteEntity(out, swap.building);
        out.WriteI32(swap.currentModel);
        out.WriteI32(swap.originalModel);
    }
    for (const CEntity* entity : Engine::HiddenEntities) {
        WriteEntity(out, entity);
    }
    out.WriteBool(true);
    out.WriteBool(Engine::taxiDispatchRadio);
    // Fills up the four-byte word that the two flags begin.
    out.WriteZeros(2);
    out.WriteU32(Engine::MainPartSize);
    out.WriteI32(Engine::LargestMissionSize);
    out.WriteI16(Engine::MissionCount);
    out.WriteI16(Engine::MissionNumberMode);
}

void WriteThread(ByteWriter& out, const CScriptThread& thread) {
    out.WriteZeros(2 * sizeof(uint64_t)); // The place of the list links.
    out.WriteI32(thread.Id);
    out.WriteZeros(4);
    out.WriteBytes(thread.Name.data(), thread.Name.size());
    out.WriteU32(thread.Ip);
    for (const uint32_t entry : thread.ReturnStack) {
        out.WriteU32(entry);
    }
    out.WriteU16(thread.StackDepth);
    out.WriteZeros(2);
    for (const int32_t local : thread.Locals) {
        out.WriteI32(local);
    }
    out.WriteBool(thread.IsActive);
    out.WriteBool(thread.Condition);
    out.WriteBool(thread.IsMission);
    out.WriteBool(thread.SkipWaitByButton);
    out.WriteU32(thread.WakeTime);
    out.WriteU16(thread.AndOrState);
    out.WriteBool(thread.NotFlag);
    out.WriteBool(thread.DeathArrestCheck);
    out.WriteBool(thread.DeathArrestHappened);
    out.WriteBool(thread.EndsMission);
    out.WriteZeros(6);
}

} // namespace

void CScriptEngine::SaveState(ByteWriter& out) {
    if (!IsLoaded()) {
        return;
    }
    // Counted by flag, while the loop below walks the active list. The two agree as long as the
    // flag and the list change together, as they do in CScriptThread::End.
    const auto numThreads = static_cast<uint32_t>(
        std::count_if(threads.begin(), threads.end(), [](const CScriptThread& thread) { return thread.IsActive; }));

    out.WriteFixedString(kMagic, kMagicSize);
    // With 40000 bytes of globals and 3 threads: 40000 + 3 * 552 + 1992 = 43648.
    out.WriteU32(globalsSize + numThreads * kThreadSize + kFixedSize);
    out.WriteU32(globalsSize);
    out.WriteBytes(GetBytes().first(globalsSize));
    WriteTables(out);
    out.WriteU32(numThreads);
    for (const CScriptThread* thread = ActiveThreads; thread != nullptr; thread = thread->Next) {
        WriteThread(out, *thread);
    }
}

bool CScriptEngine::LoadState(ByteReader& in) {
    in.Skip(kMagicSize);
    ByteReader block = in.ReadBlock(in.ReadU32());
    const std::span<const uint8_t> saved = block.ReadSpan(block.ReadU32());
    const auto agrees = [&](size_t offset) { return saved[offset] == GetBytes()[offset]; };
    // The order matters: the lambda indexes both the script and the saved bytes, so it may run
    // after the load and length tests have passed. The size of the globals has been read by now,
    // hence the four bytes less.
    if (!IsLoaded() || !block.CanRead(kFixedSize - sizeof(uint32_t)) || saved.size() < kSegmentHeaderSize ||
        !std::all_of(std::begin(kComparedBytes), std::end(kComparedBytes), agrees)) {
        return false;
    }

    // The first jump stays that of the loaded script.
    ByteReader globals(saved.first(std::min<size_t>(saved.size(), globalsSize)));
    // The comparison above does not cover the sizes, so the shorter of the two bounds the loop,
    // and code behind the globals is not overwritten. Script globals beyond the saved ones keep
    // their loaded values.
    globals.Skip(kSegmentHeaderSize);
    while (globals.CanRead(kWordSize)) {
        const auto offset = static_cast<uint32_t>(globals.Position());
        const int32_t value = globals.ReadI32();
        // The reader began at script offset 0, so its position is also the variable's offset. A
        // word that is not known as a saved variable starts from zero.
        ScriptMemory[offset / kWordSize] = FindSavedVariable(offset) >= 0 ? value : 0;
    }
    return true;
}
