/*
 * Turns the raw operands of a script command into checked values, points, texts and entities.
 * Numbers, handles and player indices all come through ReadInt, while variables and text are taken
 * from the thread directly. Failures are not reported at once: Require records them, and AllValid
 * gives the result.
 */
#include "script/OperandReader.h"

#include "peds/player/PlayerInfo.h"
#include "script/ScriptEngine.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"

#include <algorithm>

CVector ResolveGroundZ(CVector point) {
    // A z of -100 is replaced by the ground height, while -99.5 is kept.
    if (point.z <= kScriptGroundZ) {
        point.z = CWorldGrid::GroundHeightAt(point.x, point.y);
    }
    return point;
}

uint32_t ScriptLabel::Target() const {
    return CScriptEngine::ResolveLabel(operand);
}

std::string_view ScriptText::View() const {
    // The view ends at the first zero, or takes in all the characters if there is none. It points
    // into this object and must not outlive it.
    return {characters.begin(), std::find(characters.begin(), characters.end(), '\0')};
}

int32_t OperandReader::ReadInt() {
    int32_t value = 0;
    // Once the list has ended, nothing more is read and each further value is 0. That does not
    // make the command invalid.
    if (!listEnded) {
        listEnded = thread.ReadArgs({&value, 1}) != 0;
    }
    return value;
}

CVector OperandReader::ReadPoint() {
    // Braces fix the order of the three reads from left to right, which the parentheses of a call
    // would not.
    const CVector point{ReadFloat(), ReadFloat(), ReadFloat(), 1.0f};
    Require(point.IsFinite());
    return point;
}

GroundPoint OperandReader::ReadGroundPoint() {
    const CVector point = ReadPoint();
    // The ground is looked up only while everything read so far is valid, so a coordinate that is
    // not finite never reaches the world grid.
    return {AllValid() ? ResolveGroundZ(point) : point};
}

NamedModel OperandReader::ReadNamedModel() {
    return {CScriptEngine::ResolveModel(ReadInt())};
}

ScriptText OperandReader::ReadText() {
    ScriptText text;
    const std::span<const uint8_t> bytes = thread.ReadBytes(text.characters.size());
    std::copy(bytes.begin(), bytes.end(), text.characters.begin());
    return text;
}

GlobalOffset OperandReader::ReadGlobalOffset() {
    const std::optional<int32_t> offset = CScriptEngine::FindOffsetOf(ReadVariable());
    Require(offset.has_value());
    // The 0 only fills the result when there is no offset; Require has already marked the command
    // invalid.
    return {offset.value_or(0)};
}

template <>
CPed* OperandReader::ReadEntity() {
    return CPools::GetPedFromHandle(ReadInt());
}

template <>
CVehicle* OperandReader::ReadEntity() {
    return CPools::GetVehicleFromHandle(ReadInt());
}

template <>
CAutomobile* OperandReader::ReadEntity() {
    CVehicle* vehicle = ReadEntity<CVehicle>();
    return vehicle != nullptr ? vehicle->AsCar() : nullptr;
}

template <>
CBike* OperandReader::ReadEntity() {
    CVehicle* vehicle = ReadEntity<CVehicle>();
    return vehicle != nullptr ? vehicle->AsBike() : nullptr;
}

template <>
CBoat* OperandReader::ReadEntity() {
    CVehicle* vehicle = ReadEntity<CVehicle>();
    return vehicle != nullptr ? vehicle->AsBoat() : nullptr;
}

template <>
CWheeledVehicle* OperandReader::ReadEntity() {
    CVehicle* vehicle = ReadEntity<CVehicle>();
    return vehicle != nullptr ? vehicle->AsWheeled() : nullptr;
}

template <>
CObject* OperandReader::ReadEntity() {
    return CPools::GetObjectFromHandle(ReadInt());
}

template <>
CPlayerInfo* OperandReader::ReadEntity() {
    // The cast lets one comparison catch both ends: -1 becomes 4294967295 and fails the size test.
    const auto index = static_cast<uint32_t>(ReadInt());
    return index < gPlayers.size() ? &gPlayers[index] : nullptr;
}

template <>
CPlayerPed* OperandReader::ReadEntity() {
    const CPlayerInfo* player = ReadEntity<CPlayerInfo>();
    return player != nullptr ? player->ped : nullptr;
}
