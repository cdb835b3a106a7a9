/*
 * Encodes single operands compactly and lays out the finished script file. The file opens with two
 * sizes, followed by three data segments, the main code and the missions back to back. Each
 * segment starts with a jump to its own end, so a script run from offset 0 hops over the data and
 * arrives at the main code. Script offsets count from the first segment, not from the two sizes
 * before it. The segments are built once just to measure them and again with the real offsets,
 * which works because their size does not depend on the offsets in them.
 */
#include "sample/writers/ScriptWriter.h"

#include "base/Convert.h"
#include "script/ScriptFormat.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <utility>

namespace sample {
namespace {

using namespace ScriptFormat;

constexpr uint16_t kGotoCommand = 2;

// Variable operands carry part of their number in the type itself, as a distance from the first
// type of a run.
void WriteType(ByteWriter& code, ScriptArgType first, int placeInRun) {
    code.WriteU8(static_cast<uint8_t>(ToUnderlying(first) + placeInRun));
}

/// A jump over the data, and the data.
void WriteSegment(ByteWriter& main, const ByteWriter& data) {
    // The target is a script offset only because `main` starts out empty and is later placed at
    // the very start of the script.
    const auto end = static_cast<uint32_t>(main.Size() + kSegmentHeaderSize + data.Size());
    main.WriteU16(kGotoCommand);
    main.Write(ScriptArgType::Int32);
    main.WriteU32(end);
    main.WriteU8(0);
    main.WriteBytes(data.Bytes());
}

ByteWriter WriteNames(const ScriptFileContents& script) {
    ByteWriter out;
    out.WriteU32(static_cast<uint32_t>(script.savedGlobals.size()));
    for (const int number : script.savedGlobals) {
        out.WriteU16(static_cast<uint16_t>(number * kWordSize));
    }
    // Counts the empty name in slot 0 too, so that a model's negated number matches its position
    // in the table.
    out.WriteU16(static_cast<uint16_t>(script.namedModels.size()));
    out.WriteU16(0);
    for (const std::string& name : script.namedModels) {
        out.WriteFixedString(name, kModelNameSize);
    }
    return out;
}

// Gives 0 when there are no missions.
uint32_t GetLargestMissionSize(const ScriptFileContents& script) {
    size_t largest = 0;
    for (const ByteWriter& mission : script.missions) {
        largest = std::max(largest, mission.Size());
    }
    return static_cast<uint32_t>(largest);
}

ByteWriter WriteMissionTable(const ScriptFileContents& script, uint32_t mainSize) {
    ByteWriter out;
    out.WriteI16(static_cast<int16_t>(script.numGlobals - script.numMissionGlobals));
    out.WriteI16(static_cast<int16_t>(script.numMissionGlobals));
    out.WriteU32(GetLargestMissionSize(script));
    out.WriteI16(static_cast<int16_t>(script.missions.size()));
    out.WriteI16(0); // Missions go by their plain numbers.
    size_t offset = mainSize;
    for (const ByteWriter& mission : script.missions) {
        // Writes the offset before moving it on. With a main size of 5000 and missions of 100 and
        // 40 bytes, the entries are 5000 and 5100.
        out.WriteU32(static_cast<uint32_t>(std::exchange(offset, offset + mission.Size())));
    }
    return out;
}

ByteWriter WriteSegments(const ScriptFileContents& script, uint32_t mainSize) {
    ByteWriter globals;
    globals.WriteZeros(script.numGlobals * kWordSize);

    ByteWriter main;
    // The globals must stay the first segment: their script offsets are plain multiples of the
    // word size, with nothing added for other data ahead of them.
    WriteSegment(main, globals);
    WriteSegment(main, WriteNames(script));
    WriteSegment(main, WriteMissionTable(script, mainSize));
    return main;
}

} // namespace

// Picks the narrowest signed form: 0 is a type alone, 100 takes one byte, 5000 two and 70000 four.
void WriteIntOperand(ByteWriter& code, int32_t value) {
    if (value == 0) {
        code.Write(ScriptArgType::IntZero);
    } else if (std::in_range<int8_t>(value)) {
        code.Write(ScriptArgType::Int8);
        code.WriteI8(static_cast<int8_t>(value));
    } else if (std::in_range<int16_t>(value)) {
        code.Write(ScriptArgType::Int16);
        code.WriteI16(static_cast<int16_t>(value));
    } else {
        code.Write(ScriptArgType::Int32);
        code.WriteI32(value);
    }
}

// Drops the low bytes that are zero and lets the type tell how many. 1.0 is 0x3F800000 with 23
// trailing zero bits, so 23 / 8 = 2 bytes go and 0x80 0x3F remain. For 0.0 the count is 32, which
// picks the last type and leaves no bytes; -0.0 keeps its top byte and so its sign.
void WriteFloatOperand(ByteWriter& code, float value) {
    constexpr ScriptArgType kTypeByZeroBytes[] = {ScriptArgType::Float32, ScriptArgType::FloatTopThreeBytes,
                                                  ScriptArgType::FloatTopTwoBytes, ScriptArgType::FloatTopByte,
                                                  ScriptArgType::FloatZero};
    const auto bytes = std::bit_cast<std::array<uint8_t, sizeof(float)>>(value);
    const int zeroBytes = std::countr_zero(std::bit_cast<uint32_t>(value)) / 8;
    code.Write(kTypeByZeroBytes[zeroBytes]);
    // Skipping from the front removes the low bytes, which relies on a little-endian platform.
    code.WriteBytes(std::span(bytes).subspan(zeroBytes));
}

void WriteVariableOperand(ByteWriter& code, const ScriptVariable& variable) {
    const bool indexed = variable.indexLocal.has_value();
    switch (variable.kind) {
    case ScriptVariable::Kind::TimerA:
        code.Write(ScriptArgType::TimerA);
        return;
    case ScriptVariable::Kind::TimerB:
        code.Write(ScriptArgType::TimerB);
        return;
    case ScriptVariable::Kind::Local:
        WriteType(code, indexed ? ScriptArgType::FirstLocalArray : ScriptArgType::FirstLocal, variable.number);
        break;
    case ScriptVariable::Kind::Global:
        // A global's number is split: the high part moves the type along its run and the low byte
        // follows. Number 300 gives the first type plus 1, then 44.
        WriteType(code, indexed ? ScriptArgType::FirstGlobalArray : ScriptArgType::FirstGlobal, variable.number >> 8);
        code.WriteU8(static_cast<uint8_t>(variable.number));
        break;
    }
    if (indexed) {
        code.WriteU8(static_cast<uint8_t>(*variable.indexLocal));
        code.WriteU8(static_cast<uint8_t>(variable.length));
    }
}

// The width must not depend on the value: by the time the label's offset is known, the offsets of
// later code have been recorded and must not shift.
size_t WriteOpenOperand(ByteWriter& code) {
    code.Write(ScriptArgType::Int32);
    code.WriteI32(0);
    return code.Size() - sizeof(int32_t);
}

// Depends on the counts of globals, saved globals, named models and missions, so the result holds
// only while none of them changes. The main size of 0 is a placeholder that does not affect the
// length.
uint32_t ScriptFileContents::GetMainCodeOffset() const {
    return static_cast<uint32_t>(WriteSegments(*this, 0).Size());
}

Bytes ScriptFileContents::Write() const {
    if (namedModels.size() > kMaxNamedModels || missions.size() > kMaxMissions) {
        throw std::runtime_error("The script has too many named models or missions");
    }
    const auto mainSize = static_cast<uint32_t>(GetMainCodeOffset() + mainCode.Size());
    ByteWriter file;
    file.WriteU32(mainSize);
    file.WriteU32(GetLargestMissionSize(*this));
    file.WriteBytes(WriteSegments(*this, mainSize).Bytes());
    file.WriteBytes(mainCode.Bytes());
    for (const ByteWriter& mission : missions) {
        file.WriteBytes(mission.Bytes());
    }
    return file.Take();
}

} // namespace sample
