// Particles, coronas, ropes and the time cycle's colours, as the script asks for them.

#include "base/Convert.h"
#include "effects/TimeCycle.h"
#include "effects/particles/ParticlePool.h"
#include "effects/sky/CoronaList.h"
#include "gameplay/Ropes.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"

namespace {

constexpr float kScriptCoronaDrawDistance = 150.0f;
constexpr size_t kNumCoronaTextures = ToUnderlying(CoronaTexture::Streak) + 1;
/// How far a script corona is pulled towards the camera when drawn.
constexpr float kScriptCoronaNearBias = 0.2f;

void AddParticle(ScriptIndex<kNumParticleTypes> type, CVector position, CVector velocity, float size) {
    CParticlePool::AddParticle(static_cast<eParticleType>(type.value), position, velocity, {.size = size});
}

/// The same command of the same thread keeps one corona alive for as long as it runs each frame.
void DrawCoronaAtPoint(CScriptThread& thread, GroundPoint point, float size, ScriptIndex<kNumCoronaTextures> texture,
                       uint8_t flare, uint8_t red, uint8_t green, uint8_t blue) {
    CoronaRequest request;
    request.owner = thread.GetIdentity() + thread.Ip;
    request.colour = {red, green, blue, 255};
    request.position = point;
    request.flareType = flare;
    request.size = -size;
    request.drawDistance = kScriptCoronaDrawDistance;
    request.nearBias = kScriptCoronaNearBias;
    request.reflection = true;
    CCoronaList::RegisterCorona(request, static_cast<CoronaTexture>(texture.value));
}

/// The script counts the override rows from 1.
void SetTimeCycleScriptColour(int32_t index, bool instant) {
    if (gTimeCycle != nullptr) {
        gTimeCycle->BeginScriptColourOverride(index - 1, !instant);
    }
}

void ClearTimeCycleScriptColour(bool keep) {
    if (gTimeCycle != nullptr) {
        gTimeCycle->EndScriptColourOverride(keep);
    }
}

} // namespace

void AddEffectRequestCommands(ScriptCommandTable& table) {
    table.Add(1084, "AddParticle", AddParticle);
    table.Add(1242, "DrawCoronaAtPoint", DrawCoronaAtPoint);
    table.Add(1278, "SetTimeCycleScriptColour", SetTimeCycleScriptColour);
    table.Add(1279, "ClearTimeCycleScriptColour", ClearTimeCycleScriptColour);
    table.Add(1288, "CreateRopeAtPoint", [](GroundPoint point) { CRopes::CreateRopeWithObject(point); });
}
