// The layout of the compiled mission script, shared by the engine and by whatever writes one.
//
// The file is two sizes (main part, mission area), the main part, and the missions. The main part opens with three
// jumps, which carry the main thread over the globals, over the saved-global list and the named models, and over the
// mission table.
#pragma once

#include <cstddef>
#include <cstdint>

/// The byte in front of an operand. From `FirstLocal` on, each value opens a run that ends before the next.
enum class ScriptArgType : uint8_t {
    EndOfList = 0,
    IntZero = 1,
    FloatZero = 2,
    FloatTopByte = 3, ///< This and the next two leave out the low bytes of a float, which are zero.
    FloatTopTwoBytes = 4,
    FloatTopThreeBytes = 5,
    Int32 = 6,
    Int8 = 7,
    Int16 = 8,
    Float32 = 9,
    TimerA = 10,
    TimerB = 11,
    FirstLocal = 12,        ///< Plus the local's number.
    FirstLocalArray = 108,  ///< Plus the first element's number; then the index local and the bound.
    FirstGlobal = 204,      ///< Plus the high byte of the global's number; then the low byte.
    FirstGlobalArray = 230, ///< Likewise; then the index local and the bound.
};

namespace ScriptFormat {

inline constexpr uint32_t kFileHeaderSize = 8;
/// A jump and one spare byte stand in front of each of the three data segments.
inline constexpr uint32_t kSegmentHeaderSize = 8;
inline constexpr uint32_t kJumpTargetOffset = 3;
/// Return entries keep a script offset in 22 bits.
inline constexpr uint32_t kMaxMemorySize = 1 << 22;

inline constexpr uint32_t kWordSize = 4;
/// The globals below this one overlap the first jump.
inline constexpr uint32_t kFirstUsableGlobal = kSegmentHeaderSize / kWordSize;
inline constexpr uint32_t kNumAddressableGlobals = 6656;
inline constexpr uint32_t kNumAddressableLocals = 96;

inline constexpr size_t kTextSize = 8;
inline constexpr size_t kModelNameSize = 24;
inline constexpr size_t kMaxNamedModels = 305;
inline constexpr size_t kMaxMissions = 150;

/// In a command word: the result of the test is inverted.
inline constexpr uint16_t kNotBit = 0x8000;

} // namespace ScriptFormat
