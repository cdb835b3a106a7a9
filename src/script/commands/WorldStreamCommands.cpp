// Changes to the city itself: map variants of its areas, their streamed geometry, the collision kept loaded between
// islands, the lift bridge, the light's direction, and whether the world is drawn at all.

#include "effects/sky/WeatherCycle.h"
#include "host/LevelState.h"
#include "render/world/WorldStream.h"
#include "script/CommandTable.h"
#include "script/ScriptEngine.h"
#include "script/commands/Topics.h"
#include "traffic/LiftBridge.h"

namespace {

/// What the script's three bridge states ask for.
enum class ScriptBridgeState : int32_t { Raise = 0, Lower = 1, Cycle = 2 };

void SetLiftBridgeState(ScriptBridgeState state) {
    switch (state) {
    case ScriptBridgeState::Raise:
        CLiftBridge::SetState(LiftBridgeState::HeldUp);
        break;
    case ScriptBridgeState::Lower:
        CLiftBridge::SetState(LiftBridgeState::HeldDown);
        break;
    case ScriptBridgeState::Cycle: {
        // A deck that is down, or held down, goes straight to the warning before it rises.
        const LiftBridgeState now = CLiftBridge::GetState();
        const bool isDown = now == LiftBridgeState::HeldDown || now == LiftBridgeState::Down;
        CLiftBridge::SetState(isDown ? LiftBridgeState::AboutToRise : LiftBridgeState::Lowering);
        break;
    }
    }
}

/// The collision-area store reads the variable to choose between an area's two variants.
void DeclareMapVariantFlag(GlobalOffset flag) {
    CScriptEngine::MapVariantVariable = flag.value;
}

// The script changes an area so: the variant, a reload of the current cell until one starts, a wait until the stream
// is idle, and the swap to the new set.

void SetWorldStreamVariant(int32_t area, int32_t value) {
    cWorldStream::Instance().SetAreaVariant(area, value);
}

bool BeginWorldStreamPreload() {
    return cWorldStream::Instance().ReloadCurrentCell();
}

bool IsWorldStreamIdle() {
    return cWorldStream::Instance().IsIdle();
}

void SwapWorldStreamBuffers() {
    cWorldStream::Instance().ActivateNext();
}

/// 0 means no island.
void SetCollisionIslandPair(int32_t islandA, int32_t islandB) {
    CScriptEngine::collisionIslandPair = {islandA, islandB};
}

/// Towards the light; a direction without length points along x.
void SetLightDirection(CVector direction) {
    CWeatherCycle::lightDirection = CVector{direction.x, direction.y, direction.z, 1.0f}.Normalised();
}

} // namespace

void AddWorldStreamCommands(ScriptCommandTable& table) {
    table.Add(1515, "SetLiftBridgeState", SetLiftBridgeState);
    table.Add(1561, "DeclareMapVariantFlag", DeclareMapVariantFlag);
    table.Add(1589, "SetWorldStreamVariant", SetWorldStreamVariant);
    table.Add(1590, "BeginWorldStreamPreload", BeginWorldStreamPreload);
    table.Add(1591, "IsWorldStreamIdle", IsWorldStreamIdle);
    table.Add(1592, "SwapWorldStreamBuffers", SwapWorldStreamBuffers);
    table.Add(1630, "ClearShellByte1630", Game_ClearRenderSkip);
    table.Add(1642, "SetCollisionIslandPair", SetCollisionIslandPair);
    table.Add(1649, "SetLightDirection", SetLightDirection);
}
