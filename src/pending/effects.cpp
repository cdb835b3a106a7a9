/*
 * Shadows, markers and emitters are accepted and dropped: nothing is stored between calls and
 * nothing is drawn. Callers can therefore call in any order, and only the texture lookup and
 * StoreShadow hand back a result.
 */
#include "effects/marks/GroundShadows.h"
#include "effects/marks/SkidTrails.h"
#include "effects/marks/WhipLines.h"
#include "effects/marks/WorldMarkers.h"
#include "effects/particles/EffectEmitters.h"
#include "effects/particles/ParticlePool.h"

void CGroundShadows::StoreCarLightPool(const CVehicle&, const ShadowShape&, float) {}

// LeaveChalkOutline puts this null into its shape. That does no harm there, as AddTimedShadow does
// not read the shape.
SceneTexture* CGroundShadows::GetTexture(ShadowTexture) {
    return nullptr;
}

// Reports success for every shadow, though nothing is kept, so true does not mean that one will
// appear.
bool CGroundShadows::StoreShadow(OwnerKey, const ShadowShape&, const ShadowCaching&) {
    return true;
}

void CGroundShadows::StoreLightShadow(const ShadowShape&) {}

void CGroundShadows::StorePoleShadow(const CEntity&, int, const CVector&, float, float) {}

void CGroundShadows::ClearTimedShadows() {}

void CEffectEmitters::CreateSimple(EmitterType, const CVector&, bool) {}

void CEffectEmitters::CreateFromModelEffects(CEntity&) {}

void CEffectEmitters::ReleaseTimed() {}

void CEffectEmitters::Init() {}

void CEffectEmitters::Update() {}

void CGroundShadows::Init() {}

void CGroundShadows::StorePlayerVehicleLightShadows() {}

void CGroundShadows::UpdateTimed() {}

void CGroundShadows::UpdateCache() {}

void CGroundShadows::RenderFrameShadows() {}

void CGroundShadows::RenderCachedShadows() {}

void CWorldMarkers::PlaceScriptMarker(OwnerKey, const CVector&, float, float) {}

void CWorldMarkers::PlaceTriple(OwnerKey, MarkerType, const CVector&, RgbaColour, uint16_t, float, float) {}

void CWorldMarkers::Init() {}

void CWorldMarkers::Shutdown() {}

void CWorldMarkers::RenderAll() {}

void CWorldMarkers::RenderMarkers() {}

void CGroundShadows::StoreVehicleShadow(const CVehicle&, VehicleShadowKind) {}

void CEffectEmitters::Create(EmitterType, const CVector&, const CVector&, uint32_t, RgbaColour, bool, float) {}

void CGroundShadows::StorePedShadowIfVisible(const CPed&, const SunShadowVectors&) {}

void CGroundShadows::AddTimedShadow(const ShadowShape&, uint32_t) {}

// The position is passed by a reference that could be written to, but it comes back unchanged.
void CWorldMarkers::Place(OwnerKey, MarkerType, CVector&, RgbaColour, uint16_t, float, float, float, float,
                          const CVector*, bool, bool) {}
