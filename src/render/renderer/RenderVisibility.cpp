/*
 * Render callbacks of a model's elements compare the squared camera distance with limits worked
 * out once a picture, drop vehicle parts that face away, and then either draw the element or put
 * it into a sorted list. The vehicle callbacks read the distance and elevation that
 * `SetupVehicleVariables` left for the current vehicle, so that call has to come before its draw.
 * See-through parts collect in the element list, which is cleared before a vehicle and drawn after
 * it. A second list does the same for whole entities and picks a blend mode for each as it is
 * drawn.
 */
#include "render/renderer/RenderVisibility.h"

#include "base/Convert.h"
#include "base/MathUtil.h"
#include "base/RelocBlob.h"
#include "control/camera/Camera.h"
#include "platform/DetailSettings.h"
#include "render/renderer/Renderer.h"
#include "render/renderer/ShadowMap.h"
#include "render/scene/SceneCamera.h"
#include "render/scene/SceneFrame.h"
#include "render/scene/SceneGeometry.h"
#include "render/scene/SceneRenderState.h"
#include "streaming/modelinfo/ElementGroupModelInfo.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "world/Entity.h"

#include <cmath>

namespace {

// When the list takes no more, `DrawSorted` draws the part at once, so a vehicle with many
// see-through parts loses their order but not the parts.
constexpr size_t kMaxSortedElements = 20;
constexpr float kHighestCullingAngle = 0.2f; ///< From higher up, every side of a vehicle can be seen.

/// Squared distances from the camera.
struct Thresholds {
    // Up to this distance a part is drawn whichever way it faces. All limits start at zero, so
    // until `SetupFrame` has run no vehicle counts as near.
    float facingCull = 0.0f;
    float vehicleDetail = 0.0f;
    float vehicleDrawn = 0.0f;
    float planeDetail = 0.0f;
    float bigVehicleDetail = 0.0f;
    float pedDrawn = 0.0f;
} limits;

CVector cameraPosition;
// Keeps the value of the previous vehicle until `SetupVehicleVariables` is given another group.
float vehicleDistanceSquared = 0.0f; ///< Of the vehicle being drawn.
float cameraElevation = 0.0f;        ///< Radians above that vehicle.
SortedDrawList<SceneElement, kMaxSortedElements> sortedElements;
CRenderVisibility::SortedEntities sortedEntities;

const SceneMatrix& PlacementOf(const SceneObject* object) {
    return object->GetFrame()->GetWorldMatrix();
}

float GroupDistanceSquared(const SceneElementGroup* group) {
    return CRenderVisibility::DistanceSquaredToCamera(PlacementOf(group).position);
}

CVector FromCamera(const SceneElement* element) {
    return PlacementOf(element).position - cameraPosition;
}

// One shared bit is enough: `Front | Rear` asks for either of them, not for both.
bool Has(const SceneElement* element, uint16_t mask) {
    return (element->visibilityFlags & mask) != 0;
}

/// Positive when the part faces away from the camera.
float Facing(const SceneElement* element) {
    using namespace PartVisibility;
    // The vehicle's `up` axis runs along its length and `right` across it. With the camera 10
    // units ahead of a front part, the vector from the camera points backwards and `along` is -10:
    // the front faces the camera. For a rear part the sign is turned below, and 10 means that it
    // faces away.
    const SceneMatrix& vehicle = PlacementOf(element->group);
    const float along = DotProduct(vehicle.up, FromCamera(element));
    float facing = 0.0f;
    if (Has(element, Front | Rear)) {
        facing = along;
    } else if (Has(element, Left | Right)) {
        facing = DotProduct(vehicle.right, FromCamera(element));
    }
    // Both axes point out of the front and the right side, so the opposite sides need the other
    // sign.
    facing = Has(element, Left | Rear) ? -facing : facing;
    if (Has(element, RearDoor | FrontDoor)) {
        // A corner part counts the end that it wraps round, but only where the two agree.
        const float corner = Has(element, RearDoor) ? -along : along;
        // With a facing of 3, a corner of 2 makes 5, while a corner of -2 leaves 3. The sum can
        // therefore make a result stronger but never change its sign.
        if (corner < 0.0f && facing < 0.0f) {
            facing += corner;
        }
        if (facing > 0.0f && corner > 0.0f) {
            facing += corner;
        }
    }
    return facing;
}

bool FacesAway(const SceneElement* element) {
    // Seen from above, a side that is turned away can still be in view, hence the limit on
    // elevation. The test is on the one value for the whole vehicle, not on the part's own angle.
    return vehicleDistanceSquared > limits.facingCull && !Has(element, PartVisibility::NeverCulled) &&
           cameraElevation < kHighestCullingAngle && Facing(element) > 0.0f;
}

/// A part that faces away only a little may still be seen through the windows.
bool IsCulled(const SceneElement* element) {
    // The share of 0.1 is of the squares, so the facing must exceed about 0.32 of the distance. At
    // 100 units the right side is 1000, and a part goes once its facing is above about 31.6. Parts
    // marked as always culled go at any positive facing.
    return FacesAway(element) && (Has(element, PartVisibility::AlwaysCulledFromBehind) ||
                                  Square(Facing(element)) > 0.1f * vehicleDistanceSquared);
}

// The offset orders the parts of one vehicle among themselves. At a squared distance of 400, a
// facing of 2.5 gives the key 402.5 and one of -2.5 gives 397.5, so the part that faces away is
// drawn first and the nearer one blends over it.
void DrawSorted(SceneElement* element, float keyOffset) {
    if (!sortedElements.Insert(*element, vehicleDistanceSquared + keyOffset)) {
        SceneElement::Render(element);
    }
}

// Fades an element by way of its materials. They belong to the geometry, so the change would show
// on anything else drawn with it if it were not undone straight after the draw.
void DrawWithGroupAlpha(SceneElement* element) {
    SceneGeometry* geometry = element->GetGeometry();
    if (geometry == nullptr) {
        return;
    }
    const auto setAlpha = [geometry](uint8_t alpha) {
        geometry->ForAllMaterials([alpha](SceneMaterial* material) { material->colour.alpha = alpha; });
    };
    // The old flags are kept whole, so a geometry that already had the modulate flag still has it
    // afterwards.
    const uint8_t flags = std::exchange(geometry->flags, geometry->flags | SceneGeometry::kFlagModulateColour);
    setAlpha(SaturatingCast<uint8_t>(CRenderVisibility::GetGroupAlpha(element->group)));
    SceneElement::Render(element);
    // The materials are left fully opaque, whatever alpha they had before; only the flags go back
    // to a saved value.
    setAlpha(SceneElement::kOpaque);
    geometry->flags = flags;
}

// The high and low detail callbacks of vehicles and boats test this with opposite signs, so one of
// the two sets is drawn and not both. The shadow pass counts as far at any distance and thus gets
// the low detail.
bool ShowsFullDetail() {
    return vehicleDistanceSquared < limits.vehicleDetail && !gShadowPassActive;
}

// Unlike `ShowsFullDetail`, this and the plane's test take no notice of the shadow pass.
bool BigVehicleIsNear() {
    return vehicleDistanceSquared < limits.bigVehicleDetail;
}

bool PlaneIsNear() {
    return vehicleDistanceSquared < limits.planeDetail;
}

void DrawSortedEntity(CEntity& entity) {
    if (entity.renderObject == nullptr) {
        return;
    }
    const CSimpleModelInfo* model = CModelInfoStore::GetSimple(entity.modelIndex);
    // Such a model is blended whatever its alpha. Depth writing is switched on again before
    // returning, so that the next entity in the list does not inherit the setting.
    if (model != nullptr && model->flags.Test(SimpleModelFlag::NoDepthWrite)) {
        SetBlendMode(EGameBlendMode::AlphaNoWrite);
        CRenderer::RenderEntity(entity);
        SceneRenderState::Set(SceneState::DepthWrite, true);
        return;
    }
    // Being in the list does not mean being see-through: `DrawVisibleLists` postpones solid
    // vehicles too. Both the group's fade and the first element's alpha must be full for an opaque
    // draw.
    const bool opaque = CRenderVisibility::GetGroupAlpha(entity.renderObject) >= SceneElement::kOpaque &&
                        CRenderVisibility::GetAlpha(entity.renderObject) >= SceneElement::kOpaque;
    SetBlendMode(opaque ? EGameBlendMode::Opaque : EGameBlendMode::Alpha);
    CRenderer::RenderEntity(entity);
}

bool IsAlwaysVisible(SceneElementGroup* /*group*/) {
    return true;
}

bool IsSmallVehicleWithinRange(SceneElementGroup* group) {
    return GroupDistanceSquared(group) <= limits.vehicleDrawn;
}

/// Trains, aircraft and the ferry are seen from anywhere; what is small goes at the vehicles' range.
SceneVisibilityCallback ChooseVehicleVisibility(eVehicleType type) {
    return IsAnyOf(type, eVehicleType::Car, eVehicleType::Boat, eVehicleType::Bike) ? IsSmallVehicleWithinRange
                                                                                    : IsAlwaysVisible;
}

bool IsInteriorWithinItsDistance(SceneElementGroup* group) {
    const CBaseModelInfo* model = CRenderVisibility::GetFrameHierarchyInfo(group->GetFrame());
    // The cast holds because `SetGroupModelInfo` installs this callback only for models of type
    // `Mlo`. Without a record the reach is zero, which hides the interior unless the camera is
    // exactly at its position.
    const float reach = model != nullptr ? static_cast<const CMloModelInfo*>(model)->drawDistance : 0.0f;
    return GroupDistanceSquared(group) <= Square(reach);
}

} // namespace

void CRenderVisibility::Init() {
    ClearSortedEntityList();
    ClearSortedElementList();
    // Stored models refer to their callbacks by their place in this order.
    for (const SceneRenderCallback callback :
         {SceneElement::Render, RenderVehicleVeryLowDetail, RenderVehiclePartHiDetail, RenderVehiclePartHiDetailAlpha,
          RenderBigVehiclePartHiDetail, RenderBigVehiclePartHiDetailAlpha, RenderElementByLodDistance, RenderTopRotor,
          RenderRearRotor, RenderIfFar, RenderPlanePartLowDetail, RenderPlanePartHiDetail,
          RenderPlanePartLowDetailAlpha, RenderPlanePartHiDetailAlpha, RenderBoatHiDetail, RenderBoatLowDetail,
          RenderIfNear, RenderFarWithAlpha, RenderPedLowDetail}) {
        // A new callback belongs at the end; put in between, it would shift the place of those
        // behind it.
        cRegisteredObjects::Add(callback);
    }
}

void CRenderVisibility::SetupFrame(SceneCamera* camera) {
    const CPopulationTier& tier = CDetailSettings::GetPopulationTier();
    const float lod = gCamera.m_lodMultiplier;
    const float population = gCamera.m_rawLodMultiplier;
    cameraPosition = camera->GetFrame()->localMatrix.position;
    // The limits are squared here so that the callbacks can compare without a square root: a
    // multiplier of 1.5 and a distance of 60 give 90, stored as 8100. In top-down mode parts that
    // face away are kept up to 1000 units. The initialisers must stay in the order in which the
    // fields are declared.
    limits = {.facingCull = Square(IsTopDownMode(gCamera.ActiveMode()) ? 1000.0f : lod * tier.facingCullDistance),
              .vehicleDetail = Square(population * tier.vehicleHiDetailDistance),
              .vehicleDrawn = Square(population * tier.vehicleDrawDistance),
              .planeDetail = Square(population * tier.planeHiDetailDistance),
              .bigVehicleDetail = Square(population * tier.bigVehicleHiDetailDistance),
              .pedDrawn = Square(lod * tier.pedDrawDistance)};
}

float CRenderVisibility::DistanceSquaredToCamera(const CVector& point) {
    return DistanceSquared(point, cameraPosition);
}

void CRenderVisibility::SetGroupModelInfo(SceneElementGroup* group, CBaseModelInfo* model) {
    // The record is written even for null, but then the group keeps the visibility callback it
    // had. So does a group whose model is neither a vehicle nor an interior.
    SetFrameModelInfo(group->GetFrame(), model);
    if (model == nullptr) {
        return;
    }
    if (const CVehicleModelInfo* vehicle = model->AsVehicle()) {
        group->visibilityCallback = ChooseVehicleVisibility(vehicle->vehicleType);
    } else if (model->type == ModelInfoType::Mlo) {
        group->visibilityCallback = IsInteriorWithinItsDistance;
    }
}

void CRenderVisibility::SetFrameModelInfo(SceneFrame* frame, CBaseModelInfo* model) {
    frame->modelInfo = model;
}

CBaseModelInfo* CRenderVisibility::GetFrameHierarchyInfo(const SceneFrame* frame) {
    return frame->modelInfo;
}

void CRenderVisibility::SetModelIndex(SceneElement* element, const CBaseModelInfo* model) {
    // Set first, so that null and a failed search both end with no number. The search walks the
    // store from the start, which makes this a call for loading rather than for each draw.
    element->modelIndex = -1;
    for (int16_t index = 0; model != nullptr && index < CModelInfoStore::kNumModels; ++index) {
        if (CModelInfoStore::Get(index) == model) {
            element->modelIndex = index;
            return;
        }
    }
}

CBaseModelInfo* CRenderVisibility::GetModelInfo(const SceneElement* element) {
    return CModelInfoStore::Get(element->modelIndex);
}

void CRenderVisibility::SetupVehicleVariables(SceneObject* object) {
    // For null or a lone element the values of the previous vehicle stay in force.
    if (object != nullptr && object->AsGroup() != nullptr) {
        const CVector toCamera = cameraPosition - PlacementOf(object).position;
        vehicleDistanceSquared = toCamera.LengthSquared();
        // A camera 10 units above and 40 away gives about 0.245, over the culling limit of 0.2; 5
        // above gives about 0.124, under it. Straight above, `atan2` still yields a quarter turn,
        // with no division by zero.
        cameraElevation = std::atan2(toCamera.z, toCamera.Length2D());
    }
}

void CRenderVisibility::ClearSortedElementList() {
    sortedElements.Clear();
}

void CRenderVisibility::RenderSortedElements() {
    // Draws directly rather than through the element's callback, which would only put the part
    // into the list again. The list is not emptied here.
    sortedElements.ForEachFarToNear([](SceneElement& element) { SceneElement::Render(&element); });
}

void CRenderVisibility::ClearSortedEntityList() {
    sortedEntities.Clear();
}

bool CRenderVisibility::InsertEntityIntoSortedList(CEntity& entity, float distance) {
    // The keys of one list must be of one kind. `Postpone` passes the plain distance, while the
    // element list uses squared ones.
    return sortedEntities.Insert(entity, distance);
}

const CRenderVisibility::SortedEntities& CRenderVisibility::GetSortedEntities() {
    return sortedEntities;
}

void CRenderVisibility::RenderSortedEntities() {
    // Drawing a vehicle from here fills and empties the element list, which is separate, so the
    // list being walked is not disturbed. The blend mode is left as the last entity needed it.
    sortedEntities.ForEachFarToNear(DrawSortedEntity);
}

void CRenderVisibility::RenderVehicleVeryLowDetail(SceneElement* element) {
    if (!ShowsFullDetail()) {
        DrawWithGroupAlpha(element);
    }
}

void CRenderVisibility::RenderVehiclePartHiDetail(SceneElement* element) {
    if (!ShowsFullDetail() || IsCulled(element)) {
        return;
    }
    // On a see-through vehicle even the solid parts must wait for their turn. They all get the
    // vehicle's own distance as key.
    if (GetAlpha(element->group) < SceneElement::kOpaque) {
        DrawSorted(element, 0.0f);
    } else {
        SceneElement::Render(element);
    }
}

void CRenderVisibility::RenderVehiclePartHiDetailAlpha(SceneElement* element) {
    if (ShowsFullDetail() && !IsCulled(element)) {
        // An extra sorts just nearer than the vehicle itself: after parts that face away, before
        // those clearly turned to the camera.
        DrawSorted(element, Has(element, PartVisibility::Extra) ? -0.0001f : Facing(element));
    }
}

void CRenderVisibility::RenderBigVehiclePartHiDetail(SceneElement* element) {
    if (BigVehicleIsNear() && !IsCulled(element)) {
        SceneElement::Render(element);
    }
}

void CRenderVisibility::RenderBigVehiclePartHiDetailAlpha(SceneElement* element) {
    if (BigVehicleIsNear() && !IsCulled(element)) {
        DrawSorted(element, Has(element, PartVisibility::Extra) ? 0.0f : Facing(element));
    }
}

void CRenderVisibility::RenderElementByLodDistance(SceneElement* element) {
    CBaseModelInfo* info = GetModelInfo(element);
    const CSimpleModelInfo* model = info != nullptr ? info->AsSimple() : nullptr;
    // The model picks by plain distance, hence the root. If it has no element for that distance,
    // nothing is drawn. The mesh taken over stays with the element until another draw replaces it.
    if (const SceneElement* lod =
            model != nullptr ? model->GetElementForDistance(std::sqrt(vehicleDistanceSquared)) : nullptr) {
        element->TakeMeshOf(*lod);
        SceneElement::Render(element);
    }
}

void CRenderVisibility::RenderTopRotor(SceneElement* element) {
    if (BigVehicleIsNear()) {
        // With the camera 5 units above the rotor the offset is -5, so the rotor is drawn late,
        // over the body; from below it is 5 and the rotor comes early.
        DrawSorted(element, DotProduct(PlacementOf(element->group).at, FromCamera(element)));
    }
}

void CRenderVisibility::RenderRearRotor(SceneElement* element) {
    if (ShowsFullDetail()) {
        // The sign is that of a left-hand part: seen from the left, the offset is negative and the
        // rotor is drawn late.
        DrawSorted(element, -DotProduct(PlacementOf(element->group).right, FromCamera(element)));
    }
}

void CRenderVisibility::RenderIfFar(SceneElement* element) {
    if (!BigVehicleIsNear()) {
        SceneElement::Render(element);
    }
}

void CRenderVisibility::RenderPlanePartLowDetail(SceneElement* element) {
    // The middle of three bands: nearer than the plane limit the high detail takes over, and
    // beyond the big vehicle limit `RenderIfFar` does. `FacesAway` is stricter than `IsCulled` and
    // drops a part at any positive facing.
    if (!PlaneIsNear() && BigVehicleIsNear() && !FacesAway(element)) {
        SceneElement::Render(element);
    }
}

void CRenderVisibility::RenderPlanePartHiDetail(SceneElement* element) {
    if (PlaneIsNear() && !FacesAway(element)) {
        SceneElement::Render(element);
    }
}

void CRenderVisibility::RenderPlanePartLowDetailAlpha(SceneElement* element) {
    if (!PlaneIsNear() && BigVehicleIsNear() && !FacesAway(element)) {
        DrawSorted(element, Facing(element));
    }
}

void CRenderVisibility::RenderPlanePartHiDetailAlpha(SceneElement* element) {
    // Uses the milder test, so a part turned away only a little stays, unlike in the low detail.
    if (PlaneIsNear() && !IsCulled(element)) {
        DrawSorted(element, Facing(element));
    }
}

void CRenderVisibility::RenderBoatHiDetail(SceneElement* element) {
    if (ShowsFullDetail()) {
        SceneElement::Render(element);
    }
}

void CRenderVisibility::RenderBoatLowDetail(SceneElement* element) {
    if (!ShowsFullDetail()) {
        DrawWithGroupAlpha(element);
    }
}

void CRenderVisibility::RenderIfNear(SceneElement* element) {
    if (BigVehicleIsNear()) {
        SceneElement::Render(element);
    }
}

void CRenderVisibility::RenderFarWithAlpha(SceneElement* element) {
    if (!BigVehicleIsNear()) {
        DrawWithGroupAlpha(element);
    }
}

void CRenderVisibility::RenderPedLowDetail(SceneElement* element) {
    // Measured from the element's own group, because the stored vehicle distance says nothing
    // about a pedestrian.
    if (GroupDistanceSquared(element->group) < limits.pedDrawn) {
        DrawWithGroupAlpha(element);
    }
}
