// Arithmetic and comparisons. The numbers of one row differ only in whether their variables are global or local, and
// the rows of one handler in whether an operand is a variable or a constant; each operand tells both by itself.

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/Random.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"

#include <cmath>
#include <functional>

namespace {

/// As the script's compiler rounded it.
constexpr float kScriptDegreesToRadians = 0.017453292f;

// A power of two, so dividing a draw by it in `GenerateRandomFloat` loses no precision.
constexpr int32_t kRandomRange = 0x10000;
// Only the last draw is used. The earlier ones matter for how far they move the generator on, so
// changing this count changes the random numbers that follow.
constexpr int kDrawsForRandomFloat = 4;

/// Integers wrap in 32 bits.
template <class Operation>
void ChangeInt(int32_t& variable, int32_t value) {
    // Worked out in 64 bits, where no sum, difference or product of two 32-bit numbers can
    // overflow, and then cut to the low 32: 2147483647 + 1 becomes -2147483648.
    variable = static_cast<int32_t>(Operation()(int64_t{variable}, int64_t{value}));
}

// A divisor of 0 gives 0 instead of a crash. The quotient is rounded toward zero, so -7 / 2 is -3.
// The 64-bit dividend covers -2147483648 / -1, which would overflow in 32 bits and here wraps back
// to -2147483648.
void DivideInt(int32_t& variable, int32_t divisor) {
    variable = divisor != 0 ? static_cast<int32_t>(int64_t{variable} / divisor) : 0;
}

// Plain float arithmetic with no special case for a zero divisor, unlike `DivideInt`: 1 / 0 gives
// infinity.
template <class Operation>
void ChangeFloat(float& variable, float value) {
    variable = Operation()(variable, value);
}

// The value is a rate per time step, so the change over time does not depend on the frame rate:
// with a `timeStep` of 2, a value of 0.5 changes the variable by 1.
template <class Operation>
void ChangeFloatByTime(float& variable, float valuePerStep) {
    variable = Operation()(variable, CFrameTimer::timeStep * valuePerStep);
}

// The operands are compared in the order in which the script gives them. Floats are compared
// exactly, with no tolerance.
template <class T, class Comparison>
bool Compare(T a, T b) {
    return Comparison()(a, b);
}

// Stores the word without any arithmetic. Turning an integer into a float or back is the work of
// the separate conversion commands, 140 to 147.
void SetVar(int32_t& variable, ScriptWord value) {
    variable = value;
}

void GenerateRandomFloat(float& result) {
    int32_t drawn = 0;
    for (int i = 0; i < kDrawsForRandomFloat; ++i) {
        drawn = Random_Below(kRandomRange);
    }
    // A draw of 32768 gives 0.5, and one of 65535 about 0.99998.
    result = static_cast<float>(drawn) / kRandomRange;
}

// From 8 to 23 and from 88 to 119 the integer commands have the even numbers and their float
// counterparts the odd ones after them: 8 adds an integer, 9 a float.
void AddIntArithmetic(ScriptCommandTable& table) {
    table.Add({8, 10}, "AddIntToVar", ChangeInt<std::plus<>>);
    table.Add({88, 90, 92, 94}, "AddIntVarToIntVar", ChangeInt<std::plus<>>);
    table.Add({12, 14}, "SubIntFromVar", ChangeInt<std::minus<>>);
    table.Add({96, 98, 100, 102}, "SubIntVarFromIntVar", ChangeInt<std::minus<>>);
    table.Add({16, 18}, "MultIntVar", ChangeInt<std::multiplies<>>);
    table.Add({104, 106, 108, 110}, "MultIntVarByIntVar", ChangeInt<std::multiplies<>>);
    table.Add({20, 22}, "DivIntVar", DivideInt);
    table.Add({112, 114, 116, 118}, "DivIntVarByIntVar", DivideInt);
    // Widened first because the absolute value of -2147483648 does not fit in 32 bits; that one
    // number comes back unchanged.
    table.Add({148, 149}, "AbsIntVar", [](int32_t& value) { value = static_cast<int32_t>(std::abs(int64_t{value})); });
}

void AddFloatArithmetic(ScriptCommandTable& table) {
    table.Add({9, 11}, "AddFloatToVar", ChangeFloat<std::plus<>>);
    table.Add({89, 91, 93, 95}, "AddFloatVarToFloatVar", ChangeFloat<std::plus<>>);
    table.Add({13, 15}, "SubFloatFromVar", ChangeFloat<std::minus<>>);
    table.Add({97, 99, 101, 103}, "SubFloatVarFromFloatVar", ChangeFloat<std::minus<>>);
    table.Add({17, 19}, "MultFloatVar", ChangeFloat<std::multiplies<>>);
    table.Add({105, 107, 109, 111}, "MultFloatVarByFloatVar", ChangeFloat<std::multiplies<>>);
    table.Add({21, 23}, "DivFloatVar", ChangeFloat<std::divides<>>);
    table.Add({113, 115, 117, 119}, "DivFloatVarByFloatVar", ChangeFloat<std::divides<>>);
    // From here on, the numbers of a row follow each other without gaps, as the timed commands
    // have no integer counterparts.
    table.Add({120, 121}, "AddTimedFloatToVar", ChangeFloatByTime<std::plus<>>);
    table.Add({122, 123, 124, 125}, "AddTimedFloatVarToVar", ChangeFloatByTime<std::plus<>>);
    table.Add({126, 127}, "SubTimedFloatFromVar", ChangeFloatByTime<std::minus<>>);
    table.Add({128, 129, 130, 131}, "SubTimedFloatVarFromVar", ChangeFloatByTime<std::minus<>>);
    table.Add({150, 151}, "AbsFloatVar", [](float& value) { value = std::abs(value); });
}

void AddComparisons(ScriptCommandTable& table) {
    table.Add({24, 25}, "IsIntVarGreaterThanNumber", Compare<int32_t, std::greater<>>);
    // The same handler as the row above, with the constant as the first operand. This is how a
    // script asks whether a variable is less than a number, as there are no rows for "less".
    table.Add({26, 27}, "IsNumberGreaterThanIntVar", Compare<int32_t, std::greater<>>);
    table.Add({28, 29, 30, 31}, "IsIntVarGreaterThanIntVar", Compare<int32_t, std::greater<>>);
    table.Add({32, 33}, "IsFloatVarGreaterThanNumber", Compare<float, std::greater<>>);
    table.Add({34, 35}, "IsNumberGreaterThanFloatVar", Compare<float, std::greater<>>);
    table.Add({36, 37, 38, 39}, "IsFloatVarGreaterThanFloatVar", Compare<float, std::greater<>>);
    table.Add({40, 41}, "IsIntVarGreaterOrEqualNumber", Compare<int32_t, std::greater_equal<>>);
    table.Add({42, 43}, "IsNumberGreaterOrEqualIntVar", Compare<int32_t, std::greater_equal<>>);
    table.Add({44, 45, 46, 47}, "IsIntVarGreaterOrEqualIntVar", Compare<int32_t, std::greater_equal<>>);
    table.Add({48, 49}, "IsFloatVarGreaterOrEqualNumber", Compare<float, std::greater_equal<>>);
    table.Add({50, 51}, "IsNumberGreaterOrEqualFloatVar", Compare<float, std::greater_equal<>>);
    table.Add({52, 53, 54, 55}, "IsFloatVarGreaterOrEqualFloatVar", Compare<float, std::greater_equal<>>);
    table.Add({56, 57}, "IsIntVarEqualNumber", Compare<int32_t, std::equal_to<>>);
    // Three numbers are enough where the greater-than rows need four: equality is the same both
    // ways, so global with local and local with global are one case.
    table.Add({58, 59, 60}, "IsIntVarEqualIntVar", Compare<int32_t, std::equal_to<>>);
    table.Add({66, 67}, "IsFloatVarEqualNumber", Compare<float, std::equal_to<>>);
    table.Add({68, 69, 70}, "IsFloatVarEqualFloatVar", Compare<float, std::equal_to<>>);
}

} // namespace

void AddVariableCommands(ScriptCommandTable& table) {
    table.Add({4, 5, 6, 7}, "SetVar", SetVar);
    table.Add({132, 133, 134, 135, 136, 137, 138, 139}, "SetVarToVar", SetVar);
    // A plain cast of a float outside the range of `int32_t` is undefined in C++, hence the
    // `SaturatingCast`.
    table.Add({140, 142, 144, 146}, "SetIntVarToFloatVar",
              [](int32_t& variable, float value) { variable = SaturatingCast<int32_t>(value); });
    // Integers beyond 16777216 may be rounded: 16777217 becomes 16777216.
    table.Add({141, 143, 145, 147}, "SetFloatVarToIntVar",
              [](float& variable, int32_t value) { variable = static_cast<float>(value); });
    table.Add(152, "GenerateRandomFloat", GenerateRandomFloat);
    table.Add(153, "GenerateRandomInt", [](int32_t& result) { result = Random_Below(kRandomRange); });
    // Angles are in degrees, so 90 becomes about 1.5708 radians and gives a sine of 1.
    table.Add(763, "SinDegrees", [](float angle, float& value) { value = std::sin(angle * kScriptDegreesToRadians); });
    table.Add(764, "CosDegrees", [](float angle, float& value) { value = std::cos(angle * kScriptDegreesToRadians); });
    AddIntArithmetic(table);
    AddFloatArithmetic(table);
    AddComparisons(table);
}
