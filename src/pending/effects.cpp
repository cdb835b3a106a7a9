#include "effects/FloatingTexts.h"
#include "effects/ScanLines.h"
#include "effects/marks/GroundShadows.h"
#include "effects/marks/LightPanels.h"
#include "effects/marks/SkidTrails.h"
#include "effects/marks/SwingTrails.h"
#include "effects/marks/WhipLines.h"
#include "effects/marks/WorldMarkers.h"
#include "effects/particles/EffectEmitters.h"
#include "effects/particles/ParticlePool.h"
#include "effects/scenery/GlassShards.h"
#include "effects/scenery/ScrollingBoards.h"
#include "effects/scenery/SplineMover.h"
#include "effects/scenery/WindBlownLitter.h"
#include "effects/scenery/WorldMovers.h"

void CGroundShadows::StoreCarLightPool(const CVehicle&, const ShadowShape&, float) {}

SceneTexture* CGroundShadows::GetTexture(ShadowTexture) {
    return nullptr;
}

bool CGroundShadows::StoreShadow(OwnerKey, const ShadowShape&, const ShadowCaching&) {
    return true;
}

void CGroundShadows::StoreLightShadow(const ShadowShape&) {}

void CGroundShadows::StorePoleShadow(const CEntity&, int, const CVector&, float, float) {}

void CFloatingTexts::Add(const CVector&, std::string_view, RgbaColour, float, float) {}

void CGlassShards::CrackWindow(CObject&, float) {}

void CGlassShards::BreakWindowAt(CObject&, const CVector&, const CVector&, bool, float) {}

void CGroundShadows::ClearTimedShadows() {}

void CSwingTrails::AddPoints(OwnerKey, uint8_t, uint8_t, uint8_t, const CVector&, const CVector&) {}

void CGlassShards::RegisterWindowForDraw(CObject&) {}

void CGlassShards::BreakWindowsNearExplosion(CObject&, const CVector&) {}

void CEffectEmitters::CreateSimple(EmitterType, const CVector&, bool) {}

void CEffectEmitters::CreateFromModelEffects(CEntity&) {}

void CEffectEmitters::ReleaseTimed() {}

void CEffectEmitters::Init() {}

void CEffectEmitters::Update() {}

void CWindBlownLitter::SetVisible(bool) {}

void CGlassShards::Init() {}

void CGlassShards::SmashWindscreen(CVehicle&) {}

void CGlassShards::Update() {}

void CGlassShards::Render() {}

void CGroundShadows::Init() {}

void CGroundShadows::StorePlayerVehicleLightShadows() {}

void CGroundShadows::UpdateTimed() {}

void CGroundShadows::UpdateCache() {}

void CGroundShadows::RenderFrameShadows() {}

void CGroundShadows::RenderCachedShadows() {}

void CWindBlownLitter::StirNearVehicle(const CVehicle&) {}

void CSwingTrails::Update() {}

void CWorldMarkers::PlaceScriptMarker(OwnerKey, const CVector&, float, float) {}

void CWorldMarkers::PlaceTriple(OwnerKey, MarkerType, const CVector&, RgbaColour, uint16_t, float, float) {}

void CWorldMarkers::Init() {}

void CWorldMarkers::Shutdown() {}

void CWorldMarkers::RenderAll() {}

void CWorldMarkers::RenderMarkers() {}

void CScrollingBoards::HideAll() {}

void CGroundShadows::StoreVehicleShadow(const CVehicle&, VehicleShadowKind) {}

void CScrollingBoards::RenderAll() {}

void CSplineMover::ClearAll() {}

void CSplineMover::UpdateAll() {}

void CWindBlownLitter::Init() {}

void CWindBlownLitter::Update() {}

void CWindBlownLitter::Render() {}

void CWorldMovers::Init() {}

void CLightPanels::Add(const CVector&, const CVector&, const CVector&, const CVector&, int, RgbaColour) {}

void CWorldMovers::Update() {}

void CScanLines::Render() {}

void CEffectEmitters::Create(EmitterType, const CVector&, const CVector&, uint32_t, RgbaColour, bool, float) {}

void CGroundShadows::StorePedShadowIfVisible(const CPed&, const SunShadowVectors&) {}

void CGroundShadows::AddTimedShadow(const ShadowShape&, uint32_t) {}

void CWorldMarkers::Place(OwnerKey, MarkerType, CVector&, RgbaColour, uint16_t, float, float, float, float,
                          const CVector*, bool, bool) {}
