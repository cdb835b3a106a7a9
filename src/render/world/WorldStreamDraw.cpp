// How the world stream's cells are drawn. Opaque instances go to the draw list at once; translucent and fading ones
// are recorded, and added from far to near in the last pass.

#include "base/Convert.h"
#include "control/camera/Camera.h"
#include "display/Culling.h"
#include "display/RenderState.h"
#include "display/SceneConstants.h"
#include "effects/TimeCycle.h"
#include "render/renderer/SceneLights.h"
#include "render/renderer/ShadowMap.h"
#include "render/scene/SceneCamera.h"
#include "render/scene/SceneRenderState.h"
#include "render/world/WorldRender.h"
#include "render/world/WorldStream.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using Display::EFragmentConstant;
using Display::EVertexConstant;

// Every draw of a set restarts this count, and AdvanceFade takes one off per update. Until it
// reaches 0 the set's memory is not reused.
constexpr int32_t kHoldOffFrames = 3;
constexpr uint8_t kOpaque = 255;
constexpr int32_t kFadeInBase = 512;      ///< Less the counter, this is the alpha of what fades in.
constexpr float kFarPolygonOffset = 1.0f; ///< Lets the detailed city win where a stand-in coincides with it.
constexpr float kNearModelRange = 100.0f;
constexpr int32_t kMatrixFloats = 16;

constexpr Display::Float4 kFirstShadingConstants = {1.5f, 0.25f, 0.0f, 0.0f};
constexpr Display::Float4 kSecondShadingConstants = {1.2f, 0.1f, 1.25f, 0.05f};

// Must stay in the order of the enum's values: GetGroupsOfPass uses those values as positions in
// this array.
constexpr std::array<WorldGroup, kNumWorldGroups> kGroups = {
    WorldGroup::FarEveryLevel, WorldGroup::Far,      WorldGroup::Road,  WorldGroup::Opaque,
    WorldGroup::Alpha,         WorldGroup::Additive, WorldGroup::Decal,
};

std::span<const WorldGroup> GetGroupsOfPass(WorldPass pass) {
    const auto between = [](WorldGroup first, WorldGroup last) {
        // Both ends are included. Opaque to Alpha, at positions 3 and 4, starts at 3 and spans 4 -
        // 3 + 1 = 2 groups.
        return std::span(kGroups).subspan(ToUnderlying(first), ToUnderlying(last) - ToUnderlying(first) + 1);
    };
    switch (pass) {
    case WorldPass::BeforeEntities:
        return between(WorldGroup::FarEveryLevel, WorldGroup::Road);
    case WorldPass::AfterEntities:
        return between(WorldGroup::Opaque, WorldGroup::Alpha);
    case WorldPass::AfterEffects:
        return between(WorldGroup::Additive, WorldGroup::Decal);
    default:
        return kGroups;
    }
}

// Relies on every group up to Opaque needing no sorting. Later groups are recorded for the last
// pass instead.
bool IsDrawnAtOnce(WorldGroup group) {
    return group <= WorldGroup::Opaque;
}

bool IsFarGroup(WorldGroup group) {
    return group == WorldGroup::FarEveryLevel || group == WorldGroup::Far;
}

// Reports on the latest sphere test, whoever made it, so it has to be read before another sphere
// is tested.
bool WasLastSphereCrossing() {
    return Display::GetLastSphereCullResult() == ECullResult::Intersecting;
}

bool IsInView(const WorldInstance& instance) {
    return !instance.IsHidden() && gCamera.SphereInView(instance.sphere.GetCentre(), instance.sphere.GetRadius());
}

// Moves the cell's origin to zero. With an origin at x = 1000, a point at 1020 is drawn at 20.
void SetRenderOffset(const WorldCell& cell) {
    gRenderOffset = -cell.GetOrigin();
}

void SetPolygonOffset(float units) {
    gWorldRenderContext.polygonOffset = units;
    Display::SetPolygonOffset(units);
}

void SetAlphaBlending(bool enabled) {
    SceneRenderState::SetBlendFactors(SceneBlend::SrcAlpha, SceneBlend::InvSrcAlpha);
    SceneRenderState::Set(SceneState::BlendEnable, enabled);
}

Display::Float4 ToShaderColour(uint8_t red, uint8_t green, uint8_t blue) {
    return {red / 255.0f, green / 255.0f, blue / 255.0f, 1.0f};
}

void SetWorldLighting() {
    SceneRenderState::Set(SceneState::FogEnable, true);
    SceneRenderState::SetBlendFactors(SceneBlend::SrcAlpha, SceneBlend::InvSrcAlpha);
    CSceneLights::DirectionalOff();
    CSceneLights::RestoreAmbient();

    // Without a time cycle the ambient light is black. Components above 1 saturate instead of
    // wrapping: 1.2 becomes 306, is held at 255 and ends as 1.0.
    const CVector ambient = gTimeCycle != nullptr ? gTimeCycle->ambient * 255.0f : CVector();
    gWorldAmbientColour = ToShaderColour(SaturatingCast<uint8_t>(ambient.x), SaturatingCast<uint8_t>(ambient.y),
                                         SaturatingCast<uint8_t>(ambient.z));
    // Red is in bits 16 to 23, green in 8 to 15 and blue in the lowest eight; the top byte is
    // ignored.
    const uint32_t packed = CSceneLights::packedAmbient;
    gWorldEmissiveColour = ToShaderColour(static_cast<uint8_t>(packed >> 16), static_cast<uint8_t>(packed >> 8),
                                          static_cast<uint8_t>(packed));

    Display::SetSceneConstant(EVertexConstant::AmbientColour, gWorldAmbientColour);
    Display::SetSceneConstant(EFragmentConstant::AmbientColour, gWorldAmbientColour);
    Display::SetSceneConstant(EVertexConstant::EmissiveColour, gWorldEmissiveColour);
    Display::SetSceneConstant(EFragmentConstant::EmissiveColour, gWorldEmissiveColour);
    Display::SetSceneConstant(EFragmentConstant::CustomMatrix1, kFirstShadingConstants);
    Display::SetSceneConstant(EFragmentConstant::CustomMatrix2, kSecondShadingConstants);
}

/// From a mesh's packed positions to the space being drawn in.
CMatrix PlaceMesh(const CMatrix& placement, const CVector& scale, const CVector& offset) {
    // The scale goes onto the axes, while the offset is already in model units and is not scaled.
    // On one axis of an identity placement, scale 2 and offset 1 take a packed 3 to 2 * 3 + 1 = 7,
    // before the render offset. The result fits only the render offset in force at the call.
    return {placement.right * scale.x, placement.forward * scale.y, placement.up * scale.z,
            placement.TransformPoint(offset) + gRenderOffset};
}

CVector ToVector(const std::array<float, 3>& values) {
    return {values[0], values[1], values[2]};
}

} // namespace

void cWorldStream::SetupCellCamera() {
    SetRenderOffset(current.cell);
    // Kept for the whole frame, so that UseCameraOf can return to the current cell without
    // rebasing the view again.
    gWorldRenderContext.savedCamera0 = RebaseView(gSceneViewMatrix);
    WorldRender_SetCamera(gWorldRenderContext, WorldCameraSlot::Current, gWorldRenderContext.savedCamera0);
    Display::SetSceneConstant(EVertexConstant::View, gWorldViewMatrix.Data(), kMatrixFloats);
}

void cWorldStream::UseCameraOf(const WorldCellSet& set) {
    SetRenderOffset(set.cell);
    // Compares addresses, so callers must pass the member itself and not a copy of it.
    if (&set == &current) {
        WorldRender_SetCamera(gWorldRenderContext, WorldCameraSlot::Current, gWorldRenderContext.savedCamera0);
    } else {
        WorldRender_SetCamera(gWorldRenderContext, WorldCameraSlot::Next, RebaseView(gSceneViewMatrix));
    }
}

void cWorldStream::Draw(WorldPass pass) {
    if (gShadowPassActive) {
        return;
    }
    if (!gVolatileCallbacks.IsAvailable()) {
        gVolatileCallbacks.Notify(false);
    }
    // Records gather over the passes of a frame and are used up in AfterEffects. Clearing comes
    // before the test for an empty set, so that no record of an earlier frame survives it.
    if (pass == WorldPass::BeforeEntities) {
        drawRecords.clear();
    }
    if (current.IsEmpty()) {
        return;
    }

    const std::span<const WorldGroup> groups = GetGroupsOfPass(pass);
    // Goes before the driven instances are moved. Their new matrices already contain the render
    // offset, and a shift afterwards would count the height twice.
    ApplyHeightShift();
    for (const WorldGroup group : groups) {
        MoveDrivenInstances(group);
    }
    SetWorldLighting();
    SetAlphaBlending(false);
    current.holdOff = kHoldOffFrames;

    if (fade > 0) {
        DrawCrossFade(groups);
    } else {
        for (const WorldGroup group : groups) {
            DrawGroup(current, group);
        }
    }

    SetAlphaBlending(true);
    SceneRenderState::Set(SceneState::DepthTest, true);
    SceneRenderState::Set(SceneState::DepthWrite, true);
    if (pass == WorldPass::AfterEffects) {
        DrawSortedRecords();
    }
    SceneRenderState::Set(SceneState::DepthWrite, true);
    SetPolygonOffset(0.0f);
    // Code that runs between the passes, such as AddNearModel, places things with the render
    // offset left here.
    UseCameraOf(current);
}

/// One set is drawn as usual, and what only the other one has is laid over it.
void cWorldStream::DrawCrossFade(std::span<const WorldGroup> groups) {
    next.holdOff = kHoldOffFrames;
    // After a swap, current is the new set and next the old one. In the first part the old set is
    // the base and the new one is laid over it with rising alpha. Then the new set becomes the
    // base and the old one fades out over it.
    const bool fadingIn = fade >= kFadeMiddle;
    const WorldCellSet& base = fadingIn ? next : current;
    const WorldCellSet& overlay = fadingIn ? current : next;
    for (const WorldGroup group : groups) {
        DrawGroup(base, group);
    }
    Display::SetCullMode(Display::ECullMode::None);
    SceneRenderState::Set(SceneState::DepthWrite, true);
    SetPolygonOffset(0.0f);
    Display::SetSamplerMode(0, Display::ESamplerMode::RepeatLinear);

    // The alpha starts at 512 - 479 = 33 and climbs by 32 a frame. At 255 it would be 257 and is
    // held at 255, so the new set is opaque when the roles change. From 223 down, the counter
    // itself is the alpha of the old set.
    const auto alpha = SaturatingCast<uint8_t>(fadingIn ? kFadeInBase - fade : fade);
    // DrawGroup always ends on the current cell's camera, so the overlay's has to be chosen again
    // here.
    UseCameraOf(overlay);
    // RecordInstance copies this flag into each record, because the drawing itself happens later.
    gWorldRenderContext.fadingDraw = true;
    for (const WorldGroup group : groups) {
        RecordFadingInstances(overlay, base, group, alpha);
    }
    gWorldRenderContext.fadingDraw = false;
    UseCameraOf(current);
}

void cWorldStream::ApplyHeightShift() {
    // The difference between the shift wanted and the one already in the matrices. With an offset
    // of -20 and nothing applied, the instances move by -20 and 20 is stored; the next call gets
    // -20 + 20 = 0 and leaves them alone.
    const float change = gRenderOffset.z + current.zApplied;
    if (change == 0.0f) {
        return;
    }
    for (WorldInstance& instance : current.GetInstances()) {
        CMatrix matrix = instance.GetMatrix();
        matrix.position.z += change;
        instance.SetMatrix(matrix);
    }
    current.zApplied = -gRenderOffset.z;
}

void cWorldStream::MoveDrivenInstances(WorldGroup group) {
    for (WorldInstance& instance : current.GetGroup(group)) {
        const uint16_t id = instance.GetId();
        if (id >= kNumWorldSlots) {
            // Groups are sorted by id, so after the first id beyond the slots no driven instance
            // can follow.
            return;
        }
        const WorldSlot& slot = slots[id];
        if (slot.driven) {
            // Built afresh from the owner's matrix at each call, so no error accumulates. The
            // sphere below gets no render offset, because it is tested in world space.
            instance.SetMatrix(PlaceMesh(slot.drawn, slot.scale, directory->slotPivots[id]));
            instance.sphere.SetCentre(slot.drawn.TransformPoint(slot.sphereCentre));
        }
    }
}

void cWorldStream::SetGroupDrawState(WorldGroup group) {
    if (IsFarGroup(group)) {
        SetPolygonOffset(kFarPolygonOffset);
    }
}

// Called for the group just left, both here and in the sorted draw. For None, the sorted draw's
// first value, it does nothing.
void cWorldStream::ResetGroupDrawState(WorldGroup group) {
    if (group == WorldGroup::Additive) {
        SceneRenderState::SetBlendFactors(SceneBlend::SrcAlpha, SceneBlend::InvSrcAlpha);
    }
    if (IsFarGroup(group) || group == WorldGroup::Decal) {
        SetPolygonOffset(0.0f);
    }
    if (group == WorldGroup::Additive || group == WorldGroup::Decal) {
        Display::SetCullMode(Display::ECullMode::None);
        SceneRenderState::Set(SceneState::DepthWrite, true);
    }
}

void cWorldStream::DrawGroup(const WorldCellSet& set, WorldGroup group) {
    const bool atOnce = IsDrawnAtOnce(group);
    SetGroupDrawState(group);
    if (atOnce) {
        WorldGroup_SetBlendState(group);
    }

    UseCameraOf(set);
    for (const WorldInstance& instance : set.GetGroup(group)) {
        // Nothing is tested here for sorted groups, as RecordInstance does its own view test.
        if (!atOnce) {
            RecordInstance(instance, set, group, kOpaque);
        } else if (IsInView(instance)) {
            WorldMesh_DrawInstance(gWorldRenderContext, *this, instance, WasLastSphereCrossing(), 1.0f);
        }
    }

    // Near models were placed with the current cell's render offset, so they need its camera even
    // when the set just drawn was the next one.
    UseCameraOf(current);
    for (int16_t index = nearModelHeads[ToUnderlying(group)]; index != NearModel::kEnd;
         index = nearModels[index].next) {
        const NearModel& model = nearModels[index];
        if (atOnce) {
            DrawNearModel(model);
        } else {
            AddRecord({.key = model.distance, .nearModel = &model, .set = &current});
        }
    }
    ResetGroupDrawState(group);
}

/// Records the instances that `other` does not show. Both groups are sorted by id.
void cWorldStream::RecordFadingInstances(const WorldCellSet& set, const WorldCellSet& other, WorldGroup group,
                                         uint8_t alpha) {
    const std::span<const WorldInstance> others = other.GetGroup(group);
    // Walks both lists once. For ids 3, 7, 9 against 3, 9, the 3 is matched, the 7 finds 9 and is
    // recorded, and the 9 is matched. An instance that is hidden in the other set counts as
    // missing there.
    auto match = others.begin();
    for (const WorldInstance& instance : set.GetGroup(group)) {
        while (match != others.end() && match->GetId() < instance.GetId()) {
            ++match;
        }
        if (match == others.end() || match->GetId() != instance.GetId() || match->IsHidden()) {
            // Opaque instances need blending while they fade, so they are recorded under a group
            // of their own.
            RecordInstance(instance, set, IsDrawnAtOnce(group) ? WorldGroup::Fading : group, alpha);
        }
    }
}

void cWorldStream::RecordInstance(const WorldInstance& instance, const WorldCellSet& set, WorldGroup group,
                                  uint8_t alpha) {
    // The view test must directly precede the crossing flag below, which reads its result. The
    // record points into the set's pieces, so the set has to stay loaded until the sorted draw.
    if (IsInView(instance)) {
        AddRecord({.key = DistanceSquared(gCamera.GetPosition(), instance.sphere.GetCentre()),
                   .instance = &instance,
                   .group = group,
                   .crossing = WasLastSphereCrossing(),
                   .alpha = alpha,
                   .set = &set,
                   .fading = gWorldRenderContext.fadingDraw});
    }
}

void cWorldStream::AddRecord(const WorldDrawRecord& record) {
    // A NaN key would break the strict ordering that std::sort requires. Once the list is full,
    // further records are dropped.
    if (drawRecords.size() < kMaxDrawRecords && !std::isnan(record.key)) {
        drawRecords.push_back(record);
    }
}

void cWorldStream::DrawSortedRecords() {
    std::sort(drawRecords.begin(), drawRecords.end(),
              [](const WorldDrawRecord& a, const WorldDrawRecord& b) { return a.key > b.key; });

    WorldRenderContext& context = gWorldRenderContext;
    context.sortedDraw = true;
    // Draw calls this with the current cell's camera in force, so a first record from the current
    // set needs no switch.
    const WorldCellSet* lastSet = &current;
    WorldGroup lastGroup = WorldGroup::None;
    for (const WorldDrawRecord& record : drawRecords) {
        // The exchange yields the previous record's set, so the camera changes only where
        // neighbouring records come from different sets.
        if (std::exchange(lastSet, record.set) != record.set) {
            UseCameraOf(*record.set);
        }
        context.fadingDraw = record.fading || record.alpha < kOpaque;
        ResetGroupDrawState(std::exchange(lastGroup, record.group));
        WorldGroup_SetBlendState(record.group);
        if (record.nearModel != nullptr) {
            DrawNearModel(*record.nearModel);
        } else {
            WorldMesh_DrawInstance(context, *this, *record.instance, record.crossing, record.alpha / 255.0f);
        }
    }
    context.sortedDraw = false;
    context.fadingDraw = false;
    // The records hold bare pointers to instances and near models, so they are not kept past their
    // draw.
    drawRecords.clear();
}

void cWorldStream::ResetNearModels() {
    // Records may point to near models, so both lists are cleared together.
    drawRecords.clear();
    nearModels.clear();
    nearModelHeads.fill(NearModel::kEnd);
}

void cWorldStream::AddNearModel(const WorldDynamicModel& model, const CMatrix& placement) {
    NearModel record;
    record.distance = Distance(placement.position, gCamera.GetPosition());
    // Written as a negation so that a NaN distance is turned away too.
    if (!(record.distance <= kNearModelRange)) {
        return;
    }
    record.instance.SetMatrix(PlaceMesh(placement, ToVector(model.scale), ToVector(model.offset)));
    // Takes the result of the caller's sphere test, so no other test may come between that and
    // this call.
    record.crossing = WasLastSphereCrossing();

    const auto add = [&](uint16_t resourceId, WorldGroup group) {
        const auto list = static_cast<size_t>(group);
        if (nearModels.size() < kMaxNearModels && list < nearModelHeads.size()) {
            record.instance.resourceId = resourceId;
            // Links the model in at the head of its group's list. The first gets index 0 and next
            // -1, the second index 1 and next 0, so the latest is visited first. The limit of 300
            // keeps every index within 16 bits.
            record.next = std::exchange(nearModelHeads[list], static_cast<int16_t>(nearModels.size()));
            nearModels.push_back(record);
        }
    };
    add(model.resourceId, model.group);
    // The translucent part is a second entry with the same placement. An id of 0 means there is
    // none, and a model already in the Alpha group does not get another.
    if (model.group != WorldGroup::Alpha && model.alphaResourceId != 0) {
        add(model.alphaResourceId, WorldGroup::Alpha);
    }
}

void cWorldStream::DrawNearModel(const NearModel& model) {
    const uint16_t id = model.instance.resourceId;
    // The model's mesh may lie outside the resource table or not be loaded, and is then skipped.
    // The directory exists here because Draw returns early for an empty current set, and
    // CloseLevel empties that set along with the directory.
    if (id < directory->resources.size() && !directory->resources[id].empty()) {
        WorldMesh_DrawInstance(gWorldRenderContext, *this, model.instance, model.crossing, 1.0f);
    }
}
