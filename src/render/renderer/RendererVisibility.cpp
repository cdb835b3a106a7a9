// Whether one entity is drawn, and in which level of detail.

#include "base/Convert.h"
#include "base/MathUtil.h"
#include "control/camera/Camera.h"
#include "effects/GameClock.h"
#include "peds/player/PlayerInfo.h"
#include "render/renderer/OccluderSet.h"
#include "render/renderer/RenderVisibility.h"
#include "render/renderer/Renderer.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "vehicles/bike/Bike.h"

#include <optional>

namespace {

constexpr float kFarthestLodChoice = 330.0f;
constexpr float kFadeMargin = 20.0f; ///< A model fades in over this distance beyond its own.
constexpr int kFadeInStep = 16;

bool HasSomethingToShow(const CEntity& entity) {
    return entity.renderObject != nullptr && entity.flags.Test(EntityFlag::Visible);
}

bool IsInView(const CEntity& entity) {
    return entity.IsOnScreen() && !COccluderSet::IsEntityOccluded(entity);
}

// A model whose largest distance is 100 counts as in range up to 150 away, or up to 130 when it
// has `NoFade`. Both reach past the point where it can first be drawn, so a request can go out
// before the model is needed.
bool IsWithinStreamingRange(const CSimpleModelInfo& model, float distance) {
    return model.GetLargestLodDistance() > distance - (model.flags.Test(SimpleModelFlag::NoFade) ? 30.0f : 50.0f);
}

bool IsInItsHours(const CTimeModelInfo& model) {
    return CGameClock::HourInRange(model.hourOn, model.hourOff);
}

// Sets or clears `Fading` each time, so an old value never survives a pass through here. Both
// callers then answer something other than `Visible`, because the sorted list already holds the
// entity.
void DrawSorted(CEntity& entity, float distance, bool fading) {
    CRenderVisibility::InsertEntityIntoSortedList(entity, distance);
    entity.flags.Set(EntityFlag::Fading, fading);
}

// The path for entities that choose no level of detail. The order matters: the sorted list must
// only receive an entity that has a render object and is in view.
EntityVisibility TestPlainly(CEntity& entity, float distance) {
    if (!HasSomethingToShow(entity)) {
        return EntityVisibility::Invisible;
    }
    if (!IsInView(entity)) {
        return EntityVisibility::OffScreen;
    }
    if (entity.flags.Test(EntityFlag::DrawSorted)) {
        DrawSorted(entity, distance, false);
        return EntityVisibility::Invisible;
    }
    return EntityVisibility::Visible;
}

/// True when the camera is inside the vehicle, which is then drawn last or not at all.
bool TakeAsCameraVehicle(CVehicle& vehicle) {
    const CBike* bike = vehicle.AsBike();
    // Failing one of these conditions sends the vehicle on to `TestPlainly` like other entities.
    if (&vehicle != GetCurrentPlayerVehicle() || gCamera.ActiveMode() != eCamMode::CloseVehicle ||
        GetCurrentPlayerInfo().remoteVehicle || (bike != nullptr && bike->bikeFlags.Test(BikeFlag::OneWheelPose))) {
        return false;
    }
    const eLookDirection look = gCamera.GetLookDirection();
    const bool looksBack = look == eLookDirection::Behind;
    // Looking forward hides every vehicle, and the three listed models are hidden in all
    // directions. Another vehicle is hidden only when looking back with the handling flag set, so
    // a side view keeps it.
    const bool hidden = look == eLookDirection::Forward ||
                        IsAnyOf(vehicle.modelIndex, FixedModel::CityBus, FixedModel::Tank, FixedModel::Coach) ||
                        (looksBack && vehicle.handling->Has(HandlingFlag::HiddenInCloseView));
    if (!hidden && looksBack && vehicle.IsBoat() &&
        !IsAnyOf(vehicle.modelIndex, FixedModel::WorkBoat, FixedModel::PoliceBoat)) {
        return false;
    }
    // Written both ways, so turning the view from forward to the side takes the flag off again.
    vehicle.flags.Set(EntityFlag::HiddenByCloseView, hidden);
    if (!hidden) {
        CRenderer::firstPersonVehicle = &vehicle;
    }
    return true;
}

void ShowLodElement(CEntity& entity, const SceneElement& lod) {
    if (entity.renderObject == nullptr) {
        entity.CreateInstance();
    }
    if (SceneElement* element = entity.GetElement()) {
        element->TakeMeshOf(lod);
    }
}

EntityVisibility ChooseLod(CEntity& entity, CSimpleModelInfo& model, float distance, bool mayRequest) {
    // Beyond 330 a model with a larger distance is looked up at that distance: at 400, one that
    // reaches 1000 is treated as 1000 away, while one that reaches 300 stays at 400. The raised
    // value is also the one used for sorting and for the streaming test.
    if (distance > kFarthestLodChoice) {
        distance = std::max(distance, model.GetLargestLodDistance());
    }
    // The model info is found by model index and so is shared between entities. The flag is
    // therefore set for this one lookup and cleared at once, or the next entity would inherit it.
    model.flags.Set(SimpleModelFlag::UseDamagedElements, entity.IsObject() && entity.flags.Test(EntityFlag::Damaged));
    const SceneElement* lod = model.GetElementForDistance(distance);
    model.flags.Clear(SimpleModelFlag::UseDamagedElements);

    const bool beyondItsDistance = lod == nullptr;
    // The second lookup pretends to be 20 nearer: a model that ends at 100 is tried at 90 when it
    // is 110 away. At 125 the try is at 105, which is still too far.
    if (beyondItsDistance && !model.flags.Test(SimpleModelFlag::NoFade)) {
        lod = model.GetLargestElementWithin(distance - kFadeMargin);
    }
    if (lod == nullptr) {
        return mayRequest && IsWithinStreamingRange(model, distance) ? EntityVisibility::NeedsModel
                                                                     : EntityVisibility::Invisible;
    }

    ShowLodElement(entity, *lod);
    // The alpha belongs to the model, so its entities advance it together. From 0 it reaches 240
    // after fifteen steps, and the sixteenth stops at 255 instead of wrapping round to 0.
    model.alpha = SaturatingCast<uint8_t>(model.alpha + kFadeInStep);
    if (!HasSomethingToShow(entity)) {
        return EntityVisibility::Invisible;
    }
    if (!IsInView(entity)) {
        // Nobody sees it appear, so it need not fade in.
        model.alpha = SceneElement::kOpaque;
        return EntityVisibility::OffScreen;
    }
    const bool fading = beyondItsDistance || model.alpha != SceneElement::kOpaque;
    if (!fading && !model.flags.Test(SimpleModelFlag::DrawSorted) && !entity.flags.Test(EntityFlag::DrawSorted)) {
        return EntityVisibility::Visible;
    }
    DrawSorted(entity, distance, fading);
    return beyondItsDistance ? EntityVisibility::OffScreen : EntityVisibility::Invisible;
}

/// Of a day and a night twin, the one out of its hours stays until the other has loaded.
EntityVisibility TestTimeModel(CEntity& entity, CTimeModelInfo& model, float distance) {
    const CBaseModelInfo* twin = CModelInfoStore::Get(model.otherTimeModel);
    const bool twinLoaded = twin != nullptr && twin->GetRenderObject() != nullptr;
    if (IsInItsHours(model)) {
        // With the twin loaded, the change of hours is a direct swap at full alpha. Without it,
        // the alpha carries on from where it was and fades in.
        model.alpha = twinLoaded ? SceneElement::kOpaque : model.alpha;
        return ChooseLod(entity, model, distance, true);
    }
    if (twin == nullptr || twinLoaded) {
        entity.DestroyInstance();
        return EntityVisibility::Invisible;
    }
    return ChooseLod(entity, model, distance, false);
}

} // namespace

EntityVisibility CRenderer::SetupEntityVisibility(CEntity& entity) {
    const float distance = Distance(entity.GetPosition(), cameraPosition);
    if (entity.GetModelInfo() == nullptr) {
        return EntityVisibility::Invisible;
    }
    // This test has to come before the simple one: a timed model is also a simple model, and would
    // otherwise be drawn without regard to its hours.
    if (CTimeModelInfo* timed = CModelInfoStore::GetTime(entity.modelIndex)) {
        return TestTimeModel(entity, *timed, distance);
    }
    CSimpleModelInfo* simple = CModelInfoStore::GetSimple(entity.modelIndex);
    if (simple != nullptr && !entity.flags.Test(EntityFlag::NoLodChoice)) {
        return ChooseLod(entity, *simple, distance, true);
    }
    if (entity.IsVehicle() && TakeAsCameraVehicle(*entity.AsVehicle())) {
        return EntityVisibility::OffScreen;
    }
    return TestPlainly(entity, distance);
}

// Changes nothing on the entity or the model, and measures from the given position instead of the
// camera. A timed model outside its hours is refused here, matching the false passed by
// `TestTimeModel`.
bool CRenderer::ShouldStreamModel(const CEntity& entity, const CVector& position) {
    const CSimpleModelInfo* model = CModelInfoStore::GetSimple(entity.modelIndex);
    const CTimeModelInfo* timed = CModelInfoStore::GetTime(entity.modelIndex);
    return model != nullptr && (timed == nullptr || IsInItsHours(*timed)) &&
           IsWithinStreamingRange(*model, Distance(entity.GetPosition(), position));
}
