// Decoding operands, and finding the variables that they name.

#include "base/Convert.h"
#include "base/ScopedValue.h"
#include "script/ScriptEngine.h"
#include "script/ScriptThread.h"

#include <algorithm>
#include <cstring>

namespace {

/// Keeps the identities of a thread's locals apart from those of the places in its code.
constexpr uint32_t kLocalIdentityBase = ScriptFormat::kMaxMemorySize;

/// How far into the run of types that begins at `first`.
int32_t PlaceInRun(ScriptArgType type, ScriptArgType first) {
    return ToUnderlying(type) - ToUnderlying(first);
}

} // namespace

std::span<const uint8_t> CScriptThread::ReadBytes(size_t count) {
    const std::span<const uint8_t> memory = CScriptEngine::GetBytes();
    // Ip is compared first so that the subtraction cannot wrap. In 100 bytes of memory, 4 bytes at
    // offset 98 fail, as 2 are left.
    if (Ip > memory.size() || count > memory.size() - Ip) {
        Abort("it has left script memory");
    }
    // Also catches a thread that ended earlier. Ip then stays put, and Abort logs nothing more for
    // it.
    if (!IsActive) {
        return {};
    }
    const std::span<const uint8_t> bytes = memory.subspan(Ip, count);
    Ip += static_cast<uint32_t>(count);
    return bytes;
}

// Bytes that are not read stay zero, so shorter values are not sign-extended here; ReadValue does
// that where it is needed.
uint32_t CScriptThread::ReadUnsigned(size_t size) {
    uint32_t value = 0;
    if (const std::span<const uint8_t> bytes = ReadBytes(size); !bytes.empty()) {
        std::memcpy(&value, bytes.data(), size);
    }
    return value;
}

// Sums are made in 64 bits so that a wild frame base cannot overflow them. From base 100, three
// locals starting at 5 would end at 108, past the 107 slots, and abort. An empty result can also
// just mean a count of 0, as for a call without arguments.
std::span<int32_t> CScriptThread::FrameLocals(int64_t first, size_t count) {
    const int64_t start = first + Locals[kFrameBase];
    if (start < 0 || start + static_cast<int64_t>(count) > static_cast<int64_t>(kNumLocals)) {
        Abort("it has left its locals");
        return {};
    }
    return std::span(Locals).subspan(static_cast<size_t>(start), count);
}

int32_t* CScriptThread::FrameLocal(int64_t number) {
    const std::span<int32_t> local = FrameLocals(number, 1);
    return local.empty() ? nullptr : local.data();
}

int32_t* CScriptThread::Global(int32_t number) {
    // Operands number globals by word, while the engine looks them up by byte offset: global 300
    // is at 1200.
    int32_t* word = CScriptEngine::FindGlobal(number * static_cast<int32_t>(ScriptFormat::kWordSize));
    if (word == nullptr) {
        Abort("a global lies outside script memory");
    }
    return word;
}

// Two bytes follow: the local that holds the index, then the array's length. Both are consumed
// even if the local is invalid. The index is clamped into the array: with length 10, 12 becomes 9
// and -3 becomes 0; a length of 0 gives 0.
int32_t CScriptThread::ReadArrayIndex() {
    const int32_t* index = FrameLocal(ReadUnsigned(1));
    const auto bound = static_cast<int32_t>(ReadUnsigned(1));
    return index != nullptr ? std::max(0, std::min(*index, bound - 1)) : 0;
}

// The type values form consecutive runs, so the order of these comparisons matters, and the place
// within a run is already part of the variable's number.
int32_t* CScriptThread::ReadVariable(ScriptArgType type) {
    if (type < ScriptArgType::FirstLocal) {
        // Bypasses the frame base, so a subroutine shares the timers of its caller.
        return &Locals[kTimerA - ToUnderlying(ScriptArgType::TimerA) + ToUnderlying(type)];
    }
    if (type < ScriptArgType::FirstLocalArray) {
        return FrameLocal(PlaceInRun(type, ScriptArgType::FirstLocal));
    }
    if (type < ScriptArgType::FirstGlobal) {
        return FrameLocal(PlaceInRun(type, ScriptArgType::FirstLocalArray) + ReadArrayIndex());
    }
    const bool isArray = type >= ScriptArgType::FirstGlobalArray;
    // The type gives the high byte and the next byte the low one: the second type of the run
    // followed by 44 is global 1 * 256 + 44 = 300. For an array that is its first element, and the
    // index bytes come after it.
    const int32_t highByte = PlaceInRun(type, isArray ? ScriptArgType::FirstGlobalArray : ScriptArgType::FirstGlobal);
    const int32_t number = highByte << 8 | static_cast<int32_t>(ReadUnsigned(1));
    return Global(isArray ? number + ReadArrayIndex() : number);
}

// Floats are returned as their bit pattern, so the command must know which type it expects.
int32_t CScriptThread::ReadValue(ScriptArgType type) {
    switch (type) {
    case ScriptArgType::EndOfList:
    case ScriptArgType::IntZero:
    case ScriptArgType::FloatZero:
        return 0;
    case ScriptArgType::FloatTopByte:
        // The low bytes of a float that are zero are left out of the script: 0x40 stands for
        // 0x40000000, which is 2.0.
        return static_cast<int32_t>(ReadUnsigned(1) << 24);
    case ScriptArgType::FloatTopTwoBytes:
        return static_cast<int32_t>(ReadUnsigned(2) << 16);
    case ScriptArgType::FloatTopThreeBytes:
        return static_cast<int32_t>(ReadUnsigned(3) << 8);
    case ScriptArgType::Int32:
    case ScriptArgType::Float32:
        return static_cast<int32_t>(ReadUnsigned(4));
    case ScriptArgType::Int8:
        // The cast extends the sign: 0xFF becomes -1.
        return static_cast<int8_t>(ReadUnsigned(1));
    case ScriptArgType::Int16:
        return static_cast<int16_t>(ReadUnsigned(2));
    default:
        const int32_t* variable = ReadVariable(type);
        return variable != nullptr ? *variable : 0;
    }
}

size_t CScriptThread::ReadArgs(std::span<int32_t> values) {
    for (size_t i = 0; i < values.size(); ++i) {
        const auto type = static_cast<ScriptArgType>(ReadUnsigned(1));
        if (type == ScriptArgType::EndOfList) {
            // The end marker is consumed, and the slots behind keep what they held. Five slots
            // with the marker after three operands return 2.
            return values.size() - i;
        }
        values[i] = ReadValue(type);
    }
    return 0;
}

int32_t CScriptThread::PeekArg(uint32_t offset) {
    // Ip is borrowed for the read and put back on leaving the scope. A fault while peeking still
    // ends the thread.
    const ScopedValue place(Ip, offset);
    return ReadValue(static_cast<ScriptArgType>(ReadUnsigned(1)));
}

int32_t* CScriptThread::VariableAddress() {
    int32_t* variable = ReadVariable(static_cast<ScriptArgType>(ReadUnsigned(1)));
    // After a failed read the type is a mere 0 and the pointer derived from it means nothing, so
    // it is withheld.
    return IsActive ? variable : nullptr;
}

uint32_t CScriptThread::PeekOperandIdentity() {
    const uint32_t offset = Ip;
    const ScopedValue place(Ip, offset);
    const auto type = static_cast<ScriptArgType>(ReadUnsigned(1));
    const int32_t* variable = type >= ScriptArgType::FirstLocal ? ReadVariable(type) : nullptr;
    // Constants and timers end up here, as does an operand that failed to resolve. The same
    // variable type elsewhere in the code is then a different identity.
    if (variable == nullptr) {
        return GetIdentity() + offset;
    }
    if (const std::optional<int32_t> global = CScriptEngine::FindOffsetOf(variable)) {
        // The offset alone, so threads that name the same global get the same identity.
        return static_cast<uint32_t>(*global);
    }
    // Based on the slot in Locals, not the number in the frame, so equally numbered locals of
    // nested calls differ.
    return GetIdentity() + kLocalIdentityBase + static_cast<uint32_t>(variable - Locals.data());
}

// The count must not exceed the size of ScriptArgs; ReturnResults sees to that.
void CScriptThread::WriteResults(size_t count) {
    for (const int32_t result : std::span(ScriptArgs).first(count)) {
        if (int32_t* variable = VariableAddress()) {
            *variable = result;
        }
    }
}
