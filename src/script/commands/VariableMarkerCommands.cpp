// Markers that the script keeps one to a variable: the variable holding x also names the marker.

#include "effects/marks/WorldMarkers.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"

#include <bit>

namespace {

/// A variable whose value is a coordinate and whose identity is the id of a marker.
struct MarkerVariable {
    OwnerKey id = 0;
    float value = 0.0f;
};

} // namespace

template <>
struct ScriptOperand<MarkerVariable> : ValueOperand<MarkerVariable, OperandKind::Variable> {
    explicit ScriptOperand(OperandReader& in) : ValueOperand{Read(in)} {}

    static MarkerVariable Read(OperandReader& in) {
        const OwnerKey id = in.thread.PeekOperandIdentity();
        const int32_t* variable = in.ReadVariable();
        in.Require(variable != nullptr);
        return {id, variable != nullptr ? std::bit_cast<float>(*variable) : 0.0f};
    }
};

namespace {

// The look of the cylinder that stands on a variable's point.
constexpr uint16_t kCylinderPulseMs = 128;
constexpr float kCylinderSizeScale = 0.7f;
constexpr float kCylinderHeight = 100.0f;
// The arrow that hovers over a point and points along a direction.
constexpr float kArrowLift = 7.0f;
constexpr uint8_t kArrowAlpha = 200;
constexpr float kArrowSize = 3.2f;

/// Shared by every variable: when the point moves, the marker at the old point is left to fade under the id below.
CVector gLastCylinderPoint{0.0f, 0.0f, 0.0f, 1.0f};

void PlaceVariableMarker(MarkerVariable x, float y, float z, float size, uint8_t red, uint8_t green, uint8_t blue) {
    const CVector wanted = ResolveGroundZ({x.value, y, z, 1.0f});
    if (wanted.x != gLastCylinderPoint.x || wanted.y != gLastCylinderPoint.y || wanted.z != gLastCylinderPoint.z) {
        CWorldMarkers::Replace(x.id, x.id - 1, false, true);
    }
    CVector point = wanted;
    CWorldMarkers::Place(x.id, MarkerType::Cylinder, point, {red, green, blue, 255}, kCylinderPulseMs,
                         size * kCylinderSizeScale, 0.0f, kCylinderHeight, 1.0f, nullptr, true, false);
    gLastCylinderPoint = wanted;
}

/// The arrow floats `height` above the usual lift over the point.
void PlaceVariableDirectionMarker(MarkerVariable x, float y, float z, CVector direction, uint8_t red, uint8_t green,
                                  uint8_t blue, float height) {
    CVector point{x.value, y, z + kArrowLift + height, 1.0f};
    const CVector target{direction.x, direction.y, direction.z, 1.0f};
    CWorldMarkers::Place(x.id, MarkerType::RaceArrow, point, {red, green, blue, kArrowAlpha}, 1, kArrowSize, 1.0f, 0.0f,
                         1.0f, &target, false, false);
}

} // namespace

void AddVariableMarkerCommands(ScriptCommandTable& table) {
    table.Add(1579, "PlaceVariableMarker", PlaceVariableMarker);
    table.Add(1611, "PlaceVariableDirectionMarker", PlaceVariableDirectionMarker);
}
