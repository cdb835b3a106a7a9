// How each kind of entity changes the lights while it is drawn.

#include "effects/sky/DynamicLights.h"
#include "peds/Ped.h"
#include "render/renderer/SceneLights.h"
#include "vehicles/Vehicle.h"
#include "world/objects/CutsceneObject.h"
#include "world/objects/Object.h"

namespace {

constexpr float kScorchedLight = 0.1f;

// Writes flatLight on both outcomes, so a value left by the entity drawn before cannot carry over.
bool LightIfScorched(const CEntity& entity) {
    CSceneLights::flatLight = entity.flags.Test(EntityFlag::Scorched);
    if (CSceneLights::flatLight) {
        CSceneLights::SetFlatLight(kScorchedLight);
    }
    return CSceneLights::flatLight;
}

void LightBySun() {
    CSceneLights::DirectionalOn();
    CSceneLights::SetObjectAmbient();
}

void RestoreWorldLight() {
    CSceneLights::RestoreAmbient();
    CSceneLights::DirectionalOff();
}

} // namespace

// Sun and ambient are set before the scorched test, so UnlightMover can undo them on either path.
// True means only that ScaleLighting ran, for a factor other than 1; a scorched mover gives false
// although its light was changed.
bool CSceneLights::LightMover(const CEntity& entity) {
    LightBySun();
    if (LightIfScorched(entity)) {
        return false;
    }
    const float factor = CDynamicLights::LightEntityAtPoint(entity.GetPosition());
    if (factor != 1.0f) {
        ScaleLighting(factor);
    }
    return factor != 1.0f;
}

// `darkened` has to be what LightMover returned for this entity, so that RestoreLighting only
// follows a ScaleLighting. The Scorched flag is read afresh, so it must not change between the two
// calls.
void CSceneLights::UnlightMover(const CEntity& entity, bool darkened) {
    // A scorched mover was never given the point lights.
    if (!entity.flags.Test(EntityFlag::Scorched)) {
        CDynamicLights::RemoveEntityLights();
        if (darkened) {
            RestoreLighting();
        }
    }
    flatLight = false;
    RestoreWorldLight();
}

bool CPed::PrepareLighting() {
    return CSceneLights::LightMover(*this);
}

void CPed::RestoreLighting(bool prepared) {
    CSceneLights::UnlightMover(*this, prepared);
}

bool CVehicle::PrepareLighting() {
    return CSceneLights::LightMover(*this);
}

void CVehicle::RestoreLighting(bool prepared) {
    CSceneLights::UnlightMover(*this, prepared);
}

bool CCutsceneObject::PrepareLighting() {
    return CSceneLights::LightMover(*this);
}

void CCutsceneObject::RestoreLighting(bool prepared) {
    CSceneLights::UnlightMover(*this, prepared);
}

// Unlike for movers, true here means that the world light must be restored. Scorched is tested
// first, so a scorched pickup gets the flat light, not the white ambient.
bool CObject::PrepareLighting() {
    if (LightIfScorched(*this)) {
        return true;
    }
    if (objectFlags.Test(ObjectFlag::Pickup)) {
        CSceneLights::SetAmbientWhite();
    } else if (objectFlags.Test(ObjectFlag::WeaponModel)) {
        LightBySun();
    } else {
        return false;
    }
    return true;
}

void CObject::RestoreLighting(bool prepared) {
    if (prepared) {
        RestoreWorldLight();
    }
    CSceneLights::flatLight = false;
}
