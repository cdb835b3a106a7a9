/*
 * Supplies the rendering functions with bodies that draw nothing and keep no state: the void
 * functions return at once, and the queries give a fixed answer whatever they are passed. Nothing
 * added through the zone, occluder or light functions is stored, so later queries cannot depend on
 * it. The order of calls makes no difference here either, and creating, beginning or ending a pass
 * leaves nothing to undo. The answers are neutral ones: no zone flags, no shelter, no occlusion,
 * and every zone mask visible.
 */
#include "render/renderer/AttributeZones.h"
#include "render/renderer/BromRenderer.h"
#include "render/renderer/DrawListPasses.h"
#include "render/renderer/OccluderSet.h"
#include "render/renderer/Renderer.h"
#include "render/renderer/ScreenFilter.h"
#include "render/renderer/ShadowMap.h"

#include "render/renderer/PvsZones.h"
#include "render/renderer/RenderVisibility.h"
#include "render/renderer/SceneLights.h"
#include "render/renderer/ShadowMap.h"
#include "world/objects/CutsceneObject.h"
#include "world/objects/Object.h"

void CRenderVisibility::SetGroupModelInfo(SceneElementGroup*, CBaseModelInfo*) {}

void CRenderVisibility::RenderVehicleVeryLowDetail(SceneElement*) {}

void CRenderVisibility::RenderVehiclePartHiDetail(SceneElement*) {}

void CRenderVisibility::RenderVehiclePartHiDetailAlpha(SceneElement*) {}

void CRenderVisibility::RenderBigVehiclePartHiDetail(SceneElement*) {}

void CRenderVisibility::RenderBigVehiclePartHiDetailAlpha(SceneElement*) {}

void CScreenFilter::SetEffectAmount(float) {}

void CRenderVisibility::RenderElementByLodDistance(SceneElement*) {}

void CRenderVisibility::RenderTopRotor(SceneElement*) {}

void CRenderVisibility::RenderRearRotor(SceneElement*) {}

void CScreenFilter::ClearEffectAmount() {}

void CRenderVisibility::RenderIfFar(SceneElement*) {}

void CRenderVisibility::RenderPlanePartLowDetail(SceneElement*) {}

void CRenderVisibility::RenderPlanePartHiDetail(SceneElement*) {}

// Returns false without changing any light, and `RestoreLighting` ignores its argument, so the
// pair leaves the lighting state as it was.
bool CCutsceneObject::PrepareLighting() {
    return false;
}

void CCutsceneObject::RestoreLighting(bool) {}

bool CObject::PrepareLighting() {
    return false;
}

void CObject::RestoreLighting(bool) {}

void CRenderVisibility::RenderPlanePartLowDetailAlpha(SceneElement*) {}

void CRenderVisibility::RenderPlanePartHiDetailAlpha(SceneElement*) {}

void CRenderVisibility::RenderBoatHiDetail(SceneElement*) {}

void CRenderVisibility::RenderBoatLowDetail(SceneElement*) {}

void CRenderVisibility::RenderIfNear(SceneElement*) {}

void CRenderVisibility::RenderFarWithAlpha(SceneElement*) {}

void CRenderVisibility::RenderPedLowDetail(SceneElement*) {}

void CSceneLights::Create() {}

void CSceneLights::DirectionalOff() {}

// Value-initialised, so the result is 0.
int32_t CAttributeZones::GetPlayerExtra() {
    return {};
}

void CSceneLights::SetAmbientWhite() {}

void CSceneLights::SetupElementLighting(const SceneElement*) {}

void CSceneLights::ClearShaderLighting() {}

bool CAttributeZones::PlayerBit4() {
    return false;
}

void CBromRenderer::ClearLists() {}

// The box and both integers are dropped, so `GetFlagsAt` answers 0 even for a point inside a box
// just added.
void CAttributeZones::AddZone(float, float, float, float, float, float, int, int) {}

void COccluderSet::Add(float, float, float, float, float, float, float) {}

void CRenderer::RequestModelsInView() {}

void CRenderVisibility::SetElementModel(SceneElement*, const CBaseModelInfo*) {}

bool CAttributeZones::PlayerBit8() {
    return false;
}

void CSceneLights::RestoreAmbient() {}

void PvsZones::LoadAll() {}

// The one query here that answers true: no mask is ever reported as outside the visible zones. The
// mask is not read, so it does not matter that `AssignZoneMask` leaves it unchanged.
bool PvsZones::IsInVisibleZone(const PvsZoneMask&) {
    return true;
}

void PvsZones::AssignZoneMask(int32_t, PvsZoneMask&, const CMatrix&) {}

// The integer behind the pointer is not written, so a caller that reads it afterwards must have
// given it a value before the call.
uint32_t CAttributeZones::GetFlagsAt(const CVector&, int32_t*) {
    return 0;
}

void CAttributeZones::Init() {}

void CAttributeZones::Update() {}

bool CAttributeZones::IsPlayerSheltered() {
    return false;
}

bool CAttributeZones::PlayerBit0() {
    return false;
}

bool CAttributeZones::PlayerBit1() {
    return false;
}

bool CAttributeZones::PlayerBit2() {
    return false;
}

// Null agrees with `PlayerBit1`, which is false: there is no zone to point to.
const CAttributeZone* CAttributeZones::FindPlayerZoneWithBit1() {
    return nullptr;
}

bool CAttributeZones::IsCameraSheltered() {
    return false;
}

// No box counts as hidden, including one that lies wholly behind an occluder passed to `Add`.
bool COccluderSet::IsBoxOccluded(const CVector&, const CVector&) {
    return false;
}

void CSceneLights::AddExtraLight(const CVector&, const CVector&) {}

void CSceneLights::ClearExtraLights() {}

void ShadowMap_SetLightDirection(const CVector&) {}

void COccluderSet::Init() {}

void CBromRenderer::RenderFrame() {}

void CRenderer::AllocateSortNodes() {}

void CRenderer::RenderFloatingVehicles() {}

void CRenderer::DrawVisibleLists() {}

void CRenderer::RenderFirstPersonVehicle() {}

void CRenderVisibility::Init() {}

void CRenderVisibility::SetupFrame(SceneCamera*) {}

void CSceneLights::SetFromTimeCycle() {}

void ShadowMap_Create() {}

// False on each call, and no shadow state is set up before returning, so `ShadowMap_EndPass` has
// nothing to restore.
bool ShadowMap_BeginPass() {
    return false;
}

void ShadowMap_EndPass() {}

void CloseModelListPass() {}

void CloseWorldListPass() {}

void RenderModelDrawList() {}

void FlushDrawLists() {}

void RenderWorldDrawList(int) {}

void CScreenFilter::ReleaseTexture() {}

void CScreenFilter::Reset() {}

void CScreenFilter::Process(SceneCamera*) {}
