// Tests and assignments that work on a variable's own word, constant tests, and small arithmetic.

#include "base/Convert.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"

#include <functional>

namespace {

/// The script's way of turning a third of a unit into a unit.
constexpr float kTenThirds = 3.3333333f;

template <class Compare>
bool VariableAgainstNumber(int32_t& variable, int32_t number) {
    return Compare()(variable, number);
}

template <class Compare>
bool NumberAgainstVariable(int32_t number, int32_t& variable) {
    return Compare()(number, variable);
}

/// Single precision throughout, so that 3 gives exactly 10.
void ScaleIntByTenThirds(int32_t value, int32_t& result) {
    const float product = static_cast<float>(value) * kTenThirds;
    result = SaturatingCast<int32_t>(product);
}

void AddAltComparisons(ScriptCommandTable& table) {
    table.Add({1205, 1206}, "IsIntVarGreaterThanNumberAlt", VariableAgainstNumber<std::greater<>>);
    table.Add({1207, 1208}, "IsNumberGreaterThanIntVarAlt", NumberAgainstVariable<std::greater<>>);
    table.Add({1209, 1210}, "IsIntVarGreaterOrEqualNumberAlt", VariableAgainstNumber<std::greater_equal<>>);
    table.Add({1211, 1212}, "IsNumberGreaterOrEqualIntVarAlt", NumberAgainstVariable<std::greater_equal<>>);
}

} // namespace

void AddVariableTestCommands(ScriptCommandTable& table) {
    table.Add(1051, "NopNoOperands", [] {});
    table.Add(1110, "DoNothing", [] {});
    table.Add(1122, "DoNothing", [] {});
    table.Add(1236, "IgnoreOneOperand1236", [](int32_t) {});
    table.Add(1065, "AlwaysTrue", [] { return true; });
    table.Add(1162, "AlwaysFalse", [] { return false; });

    table.Add({1192, 1193}, "IsVariableEqual",
              [](int32_t& variable, ScriptWord value) { return variable == value.value; });
    table.Add({1203, 1204}, "SetVariable", [](int32_t& variable, ScriptWord value) { variable = value.value; });
    AddAltComparisons(table);

    table.Add(1066, "ScaleFloatByTenThirds", [](float value, float& result) { result = value * kTenThirds; });
    table.Add(1074, "ScaleIntByTenThirds", ScaleIntByTenThirds);
}
