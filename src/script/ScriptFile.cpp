// Reading the script file into script memory, and finding things there.

#include "base/ByteReader.h"
#include "base/Convert.h"
#include "base/Log.h"
#include "platform/File.h"
#include "platform/FileAccess.h"
#include "script/ScriptEngine.h"
#include "streaming/modelinfo/ModelInfoStore.h"

#include <algorithm>
#include <functional>

using namespace ScriptFormat;

std::unique_ptr<IFile> CScriptEngine::ScriptFile;

namespace {

constexpr int32_t kNoModelId = -1;

/// Reads the jump at the reader's place and steps into the segment behind it. Returns where the segment ends.
uint32_t EnterSegment(ByteReader& main) {
    const size_t start = main.Position();
    // The target takes bytes 3 to 6 of the 8-byte header and the spare byte is the last, so the
    // contents begin at 8.
    main.Skip(kJumpTargetOffset);
    const uint32_t end = main.ReadU32();
    main.Seek(start + kSegmentHeaderSize);
    // A target that points back into the header or past the main part marks the reader as failed;
    // LeaveSegment reports it later.
    if (end < main.Position() || end > main.Size()) {
        main.Fail();
    }
    return end;
}

/// False when what was read of the segment does not fit into it.
bool LeaveSegment(ByteReader& main, uint32_t end) {
    // Seeking to the end passes over whatever was left unread, so the next EnterSegment starts
    // exactly on a jump.
    return main.Ok() && main.Position() <= end && main.Seek(end);
}

} // namespace

bool CScriptEngine::LoadScript() {
    CFileAccess::SelectDir("Data");
    ScriptFile.reset(CFileAccess::Open(kFileName, "rb"));
    CFileAccess::SelectDir("");
    if (ScriptFile == nullptr) {
        return false;
    }

    // This must come before the reader is made, because it sets MainPartSize and fills the memory
    // that the reader looks at. The two steps after it share that reader, and each leaves it at
    // the next segment.
    const char* fault = ReadMainPart();
    ByteReader main(GetBytes().first(MainPartSize));
    if (fault == nullptr) {
        fault = ReadSavedGlobalsAndModels(main);
    }
    if (fault == nullptr) {
        fault = ReadMissionTable(main);
    }
    // By now some tables may be filled. Shutdown empties them along with the memory, so IsLoaded()
    // is false after a fault.
    if (fault != nullptr) {
        LogError("%s: %s", kFileName, fault);
        Shutdown();
        return false;
    }
    ResolveNamedModels();
    return true;
}

const char* CScriptEngine::ReadMainPart() {
    std::array<uint8_t, kFileHeaderSize> bytes = {};
    if (CFileAccess::Read(ScriptFile.get(), bytes.data(), kFileHeaderSize) != kFileHeaderSize) {
        return "the header is cut short";
    }
    ByteReader header(bytes);
    const uint32_t mainSize = header.ReadU32();
    const uint32_t areaSize = header.ReadU32();
    // The sum is taken in 64 bits because two large sizes could wrap round in 32 and pass as a
    // small one. The total stays below 4,194,304, so that each offset fits in 22 bits.
    if (uint64_t{mainSize} + areaSize >= kMaxMemorySize) {
        return "the script is too large";
    }

    MainPartSize = mainSize;
    memorySize = mainSize + areaSize;
    // One word more than the whole words holds a partial last one: 10 bytes take 3 words. It also
    // keeps the vector from being empty, which IsLoaded() relies on. The mission area starts out
    // as zeros.
    ScriptMemory.assign(memorySize / kWordSize + 1, 0);
    const bool complete = CFileAccess::Read(ScriptFile.get(), ScriptMemory.data(), mainSize) == mainSize;
    return complete ? nullptr : "the main part is cut short";
}

const char* CScriptEngine::ReadSavedGlobalsAndModels(ByteReader& main) {
    // The jump's target counts from the start of the main part, so it serves as the size with the
    // header included. The globals need no copying; they are used where they lie.
    globalsSize = EnterSegment(main);
    if (!LeaveSegment(main, globalsSize)) {
        return "the globals do not fit into the main part";
    }

    const uint32_t end = EnterSegment(main);
    const uint32_t numSaved = main.ReadU32();
    // The count comes from the file, so it is checked against the bytes left before the list is
    // resized to it.
    if (!main.CanRead(numSaved, sizeof(uint16_t))) {
        return "the list of saved globals does not fit into the main part";
    }
    SavedGlobals.resize(numSaved);
    for (uint16_t& offset : SavedGlobals) {
        offset = main.ReadU16();
    }

    const uint16_t numModels = main.ReadU16();
    main.Skip(sizeof(uint16_t));
    if (numModels > kMaxNamedModels) {
        return "there are too many named models";
    }
    NamedModels.resize(numModels);
    for (ScriptNamedModel& model : NamedModels) {
        main.ReadBytes(model.name.data(), model.name.size());
    }
    return LeaveSegment(main, end) ? nullptr : "the saved globals and named models do not fit into their segment";
}

const char* CScriptEngine::ReadMissionTable(ByteReader& main) {
    const uint32_t end = EnterSegment(main);
    MissionLocalsFirst = main.ReadI16();
    MissionLocalsCount = main.ReadI16();
    LargestMissionSize = main.ReadI32();
    MissionCount = main.ReadI16();
    MissionNumberMode = main.ReadI16();
    // MissionOffsets has a fixed size, so the count is checked before the loop fills it. A
    // negative count fills nothing, and LoadMission then refuses every number.
    if (MissionCount > static_cast<int>(kMaxMissions)) {
        return "there are too many missions";
    }
    for (int i = 0; i < MissionCount; ++i) {
        MissionOffsets[i] = main.ReadI32();
    }

    // Counted in words: a first of 10 and a count of 5 end at 2 + 10 + 5 = 17, which needs 68
    // bytes of globals. ClearMissionLocals relies on this check and makes none of its own.
    const int64_t localsEnd = int64_t{kFirstUsableGlobal} + MissionLocalsFirst + MissionLocalsCount;
    if (MissionLocalsCount > 0 && (MissionLocalsFirst < 0 || localsEnd * kWordSize > globalsSize)) {
        return "the missions' own globals lie outside the globals";
    }
    return LeaveSegment(main, end) ? nullptr : "the mission table does not fit into its segment";
}

void CScriptEngine::ResolveNamedModels() {
    // Entry 0 cannot be named by an operand, since 0 is already a plain model number.
    for (size_t i = 1; i < NamedModels.size(); ++i) {
        ScriptNamedModel& model = NamedModels[i];
        // A name that fills its whole array has no zero byte; the search then stops at the array's
        // end.
        const std::string_view name(model.name.begin(), std::find(model.name.begin(), model.name.end(), '\0'));
        if (CModelInfoStore::FindByName(name, &model.modelId) == nullptr) {
            model.modelId = kNoModelId;
        }
    }
}

// Also the way out of a failed load. It assigns a new vector where clear() would keep the storage.
// The two variable offsets are reset because they point into the memory that goes; the threads are
// not touched here.
void CScriptEngine::Shutdown() {
    ScriptFile.reset();
    ScriptMemory = std::vector<int32_t>();
    memorySize = 0;
    MainPartSize = 0;
    globalsSize = 0;
    SavedGlobals.clear();
    NamedModels.clear();
    MissionOffsets = {};
    LargestMissionSize = 0;
    MissionCount = 0;
    MissionNumberMode = 0;
    MissionLocalsFirst = 0;
    MissionLocalsCount = 0;
    OnMissionVariable = 0;
    MapVariantVariable = 0;
}

bool CScriptEngine::LoadMission(int32_t number) {
    if (number < 0 || number >= MissionCount) {
        LogError("%s: there is no mission %d", kFileName, number);
        return false;
    }
    // Offsets count from the start of the main part, so the file header is added for the seek:
    // offset 1000 is byte 1008 of the file.
    const int64_t start = MissionOffsets[number];
    // A mission ends where the next begins. With offsets 1000 and 1600 the first is 600 bytes
    // long; the last one, or one whose successor does not lie behind it, gets LargestMissionSize.
    const int64_t distanceToNext = number + 1 < MissionCount ? MissionOffsets[number + 1] - start : 0;
    const int64_t length = distanceToNext >= 1 ? distanceToNext : LargestMissionSize;
    const std::span<uint8_t> area = GetBytes().subspan(MainPartSize);

    // The last mission is read with the length of the largest, so a short read is no fault.
    const bool read = start >= 0 && length > 0 && length <= std::ssize(area) &&
                      CFileAccess::Seek(ScriptFile.get(), SaturatingCast<int32_t>(start + kFileHeaderSize)) &&
                      CFileAccess::Read(ScriptFile.get(), area.data(), length) > 0;
    if (!read) {
        LogError("%s: mission %d lies outside the file or does not fit into the mission area", kFileName, number);
    }
    return read;
}

void CScriptEngine::ClearMissionLocals() {
    if (MissionLocalsCount > 0) {
        std::fill_n(ScriptMemory.begin() + kFirstUsableGlobal + MissionLocalsFirst, MissionLocalsCount, 0);
    }
}

int32_t* CScriptEngine::FindGlobal(int32_t offset) {
    const auto start = static_cast<uint32_t>(offset);
    // Only whole, aligned words count as variables. With 10 bytes of memory, offset 4 is found,
    // but 8 is not, as its word would end at 12.
    const bool exists = offset >= 0 && start % kWordSize == 0 && start + kWordSize <= memorySize;
    return exists ? &ScriptMemory[start / kWordSize] : nullptr;
}

std::optional<int32_t> CScriptEngine::FindOffsetOf(const int32_t* variable) {
    const int32_t* first = ScriptMemory.data();
    // A thread's local lies in another array, and the built-in < gives no dependable order for
    // such pointers; std::less does.
    if (std::less()(variable, first) || !std::less()(variable, first + ScriptMemory.size())) {
        return std::nullopt;
    }
    return static_cast<int32_t>((variable - first) * kWordSize);
}

int32_t CScriptEngine::GetGlobalInt(int32_t offset) {
    const int32_t* variable = FindGlobal(offset);
    return variable != nullptr ? *variable : 0;
}

void CScriptEngine::SetGlobalInt(int32_t offset, int32_t value) {
    if (int32_t* variable = FindGlobal(offset)) {
        *variable = value;
    }
}

int CScriptEngine::FindSavedVariable(uint32_t offset) {
    // The list holds 16-bit offsets, so an offset above 65535 is never found.
    const auto found = std::find(SavedGlobals.begin(), SavedGlobals.end(), offset);
    return found != SavedGlobals.end() ? static_cast<int>(found - SavedGlobals.begin()) : -1;
}

uint32_t CScriptEngine::ResolveLabel(int32_t label) {
    // Unsigned arithmetic makes the subtraction an addition: with a main part of 50000 bytes,
    // label -100 gives 50100.
    return label >= 0 ? static_cast<uint32_t>(label) : MainPartSize - static_cast<uint32_t>(label);
}

int32_t CScriptEngine::ResolveModel(int32_t operand) {
    if (operand >= 0) {
        return operand;
    }
    // Widened before the sign is changed, since the lowest 32-bit value has no positive
    // counterpart. Operand -3 gives entry 3.
    const auto entry = static_cast<size_t>(-int64_t{operand});
    return entry < NamedModels.size() ? NamedModels[entry].modelId : kNoModelId;
}
