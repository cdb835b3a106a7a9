// Drawing the lists that the scan has filled.

#include "base/MathUtil.h"
#include "control/camera/Camera.h"
#include "effects/marks/GroundShadows.h"
#include "peds/Ped.h"
#include "render/renderer/RenderVisibility.h"
#include "render/renderer/Renderer.h"
#include "render/renderer/SceneLights.h"
#include "render/scene/SceneRenderState.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "vehicles/Ferry.h"
#include "vehicles/Heli.h"
#include "vehicles/Plane.h"

namespace {

constexpr size_t kMaxFloatingVehicles = 40;

// Someone in a vehicle is drawn by `DrawVehicle`, so the other passes use this to leave him out.
bool IsSeated(const CEntity& entity) {
    return CPed::GetStateOfEntity(&entity) == ePedState::InVehicle;
}

bool IsRoad(const CEntity& entity) {
    // Only buildings are looked up; anything else counts as no road, whatever its model's flags
    // say.
    const CSimpleModelInfo* model = entity.IsBuilding() ? CModelInfoStore::GetSimple(entity.modelIndex) : nullptr;
    return model != nullptr && model->flags.Test(SimpleModelFlag::Road);
}

/// Looking left or right from the close view; looking back is not looking aside here.
bool IsLookingToTheSideFromInside() {
    const eLookDirection look = gCamera.GetLookDirection();
    return gCamera.ActiveMode() == eCamMode::CloseVehicle &&
           (look == eLookDirection::Left || look == eLookDirection::Right);
}

/// What floats is drawn before the marks on the water; but not a boat that fades, or that the camera rides on.
bool IsLeftToFloatingPass(const CEntity& entity) {
    const CVehicle* vehicle = entity.AsVehicle();
    // For a boat the `Floating` flag is not asked at all; the camera and the fade alone decide.
    if (vehicle == nullptr || !vehicle->IsBoat()) {
        return entity.flags.Test(EntityFlag::Floating);
    }
    return gCamera.ActiveMode() != eCamMode::OnVehicleBody && !IsLookingToTheSideFromInside() &&
           CRenderVisibility::GetGroupAlpha(entity.renderObject) == SceneElement::kOpaque;
}

bool Postpone(CEntity& entity) {
    // False means that there was no room, and the caller then has to draw the entity itself at
    // once.
    return CRenderVisibility::InsertEntityIntoSortedList(entity,
                                                         Distance(entity.GetPosition(), CRenderer::cameraPosition));
}

void DrawOccupant(CPed* ped, int alpha) {
    if (ped != nullptr && IsSeated(*ped)) {
        // The occupant takes on the vehicle's alpha for this one draw, so that both fade together,
        // and gets his own back after it. `Draw` is called directly because `RenderEntity` turns
        // seated people away.
        const int ownAlpha = CRenderVisibility::GetAlpha(ped->renderObject);
        CRenderVisibility::SetAlpha(ped->renderObject, alpha);
        ped->Draw();
        CRenderVisibility::SetAlpha(ped->renderObject, ownAlpha);
    }
}

void DrawVehicle(CVehicle& vehicle) {
    // The order matters: the callbacks run by `Draw` need this vehicle's distance and an empty
    // element list. The occupants come before the body and the held-back parts last, so that
    // see-through parts blend over the people behind them.
    CRenderVisibility::SetupVehicleVariables(vehicle.renderObject);
    CRenderVisibility::ClearSortedElementList();
    const int alpha = CRenderVisibility::GetAlpha(vehicle.renderObject);
    DrawOccupant(vehicle.driver, alpha);
    for (CPed* passenger : vehicle.passengers) {
        DrawOccupant(passenger, alpha);
    }
    vehicle.Draw();
    CRenderVisibility::RenderSortedElements();
}

} // namespace

void CRenderer::PreRender() {
    for (const auto list : {visibleList.Items(), vehicleAndPedList.Items(), nearbyList.Items()}) {
        for (CEntity* entity : list) {
            entity->BeforeDraw();
        }
    }
    // What the scan put into the sorted list is in none of the three lists above, so it needs its
    // own walk. This has to happen before `DrawVisibleLists` empties that list.
    CRenderVisibility::GetSortedEntities().ForEachNearToFar([](CEntity& entity) { entity.BeforeDraw(); });
    CHeli::RenderAllLights();
    CGroundShadows::StorePlayerVehicleLightShadows();
}

void CRenderer::RenderEntity(CEntity& entity) {
    if (IsSeated(entity)) {
        return;
    }
    // The result is handed back to `RestoreLighting`, which pairs the two calls; the early return
    // above comes before both.
    const bool prepared = entity.PrepareLighting();
    if (CVehicle* vehicle = entity.AsVehicle()) {
        DrawVehicle(*vehicle);
    } else {
        entity.Draw();
    }
    entity.RestoreLighting(prepared);
}

void CRenderer::RenderRoads() {
    CSceneLights::DirectionalOff();
    CSceneLights::RestoreAmbient();
    for (CEntity* entity : visibleList.Items()) {
        if (IsRoad(*entity)) {
            entity->Draw();
        }
    }
}

void CRenderer::RenderOpaqueList() {
    SetBlendMode(EGameBlendMode::Opaque);
    for (CEntity* entity : visibleList.Items()) {
        const int alpha = CRenderVisibility::GetAlpha(entity->renderObject);
        // A pedestrian whose group fades is drawn with the blended ones, as in the vehicle and ped list.
        const bool opaque =
            alpha == SceneElement::kOpaque &&
            !(entity->IsPed() && CRenderVisibility::GetGroupAlpha(entity->renderObject) != SceneElement::kOpaque);
        // `Postpone` adds to the list as it is asked, so it must stay last: roads, which have
        // their own pass, and invisible entities never reach it. An opaque entity is drawn now,
        // and so is a see-through one that found no room.
        if (!IsRoad(*entity) && alpha != 0 && (opaque || !Postpone(*entity))) {
            RenderEntity(*entity);
        }
    }
}

void CRenderer::RenderSortedEntities() {
    SetBlendMode(EGameBlendMode::Alpha);
    CSceneLights::DirectionalOff();
    CSceneLights::RestoreAmbient();
    CRenderVisibility::RenderSortedEntities();
}

void CRenderer::RenderFloatingVehicles() {
    SortedDrawList<CEntity, kMaxFloatingVehicles> floating;
    for (CEntity* entity : vehicleAndPedList.Items()) {
        // The same test makes `DrawVisibleLists` pass these vehicles over, so that they are not
        // drawn twice.
        if (entity->IsVehicle() && IsLeftToFloatingPass(*entity)) {
            floating.Insert(*entity, DistanceSquared(entity->GetPosition(), cameraPosition));
        }
    }
    floating.ForEachFarToNear(RenderEntity);
}

void CRenderer::DrawVisibleLists() {
    // The list is used a second time here. Whatever the scan and `RenderOpaqueList` put into it
    // must already have been drawn by `RenderSortedEntities`, or it is lost.
    CRenderVisibility::ClearSortedEntityList();
    for (CEntity* entity : vehicleAndPedList.Items()) {
        // The stronger fade wins: a group at 128 with elements at 255 counts as 128 and is
        // blended.
        const int alpha = std::min(CRenderVisibility::GetGroupAlpha(entity->renderObject),
                                   CRenderVisibility::GetAlpha(entity->renderObject));
        const bool onFoot = (entity->IsPed() || entity->flags.Test(EntityFlag::DrawAsPed)) && !IsSeated(*entity) &&
                            !entity->flags.Test(EntityFlag::Fading);
        // People on foot are drawn at once, even when see-through. Everything else that does not
        // float is postponed, solid or not, and is drawn in this loop only if the list is full.
        if (alpha != 0 && (onFoot || (!IsLeftToFloatingPass(*entity) && !Postpone(*entity)))) {
            SetBlendMode(alpha == SceneElement::kOpaque ? EGameBlendMode::Opaque : EGameBlendMode::Alpha);
            RenderEntity(*entity);
        }
    }
    SetBlendMode(EGameBlendMode::Alpha);
    CRenderVisibility::RenderSortedEntities();
    // Set again before each of the two calls, since the draws before them may leave another mode
    // behind.
    SetBlendMode(EGameBlendMode::Opaque);
    CFerry::DrawUndrawnFerries();
    SetBlendMode(EGameBlendMode::Opaque);
    CPlane::DrawMissedPlanes();
}

void CRenderer::RenderFirstPersonVehicle() {
    if (firstPersonVehicle == nullptr) {
        return;
    }
    // Drawn after the others, so the states are set outright instead of relying on what the
    // previous pass left.
    SceneRenderState::Set(SceneState::DepthWrite, true);
    SceneRenderState::Set(SceneState::DepthTest, true);
    SceneRenderState::Set(SceneState::BlendEnable, true);
    SceneRenderState::SetBlendFactors(SceneBlend::SrcAlpha, SceneBlend::InvSrcAlpha);
    RenderEntity(*firstPersonVehicle);
}
