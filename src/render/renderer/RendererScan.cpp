// The walk over the sectors in view.

#include "base/Hash.h"
#include "base/MathUtil.h"
#include "control/camera/Camera.h"
#include "host/GameState.h"
#include "host/GraphicsSettings.h"
#include "host/LevelState.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/renderer/OccluderSet.h"
#include "render/renderer/RenderVisibility.h"
#include "render/renderer/Renderer.h"
#include "render/renderer/SectorScan.h"
#include "render/scene/SceneCamera.h"
#include "render/scene/SceneFrame.h"
#include "streaming/DataMode.h"
#include "streaming/ModelIndices.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

// Building a picture only appends to these lists, so `ClearVisibleLists` has to come first or the
// entities of the previous picture stay in them.
CRenderer::EntityList<2000> CRenderer::visibleList;
CRenderer::EntityList<2000> CRenderer::vehicleAndPedList;
CRenderer::EntityList<149> CRenderer::nearbyList;

namespace {

constexpr float kScanDistance = 300.0f;
constexpr float kCentreShare = 0.2f; ///< Of the view's width, which is scanned and streamed first.
constexpr float kTopDownFloor = -100.0f;
// Measured to each side of the camera, so the square is 60 units wide.
constexpr float kNearbyWindow = 30.0f;
constexpr float kUndergroundNearbyWindow = 65.0f;
constexpr int kBusyRequestCount = 10;
constexpr float kShortestTick = 0.0001f; ///< Seconds.

/// The camera's view in the world.
struct ViewShape {
    CVector eye;
    // The first two have the positive vertical edge of the view, the last two the negative one;
    // `ScanWorld` relies on that order.
    std::array<CVector, 4> farCorners;
    std::array<CVector, 2> wide;   ///< The corners nearer to the horizon, at the scan distance.
    std::array<CVector, 2> centre; ///< The middle part between those.
};

ViewShape MeasureView() {
    const SceneMatrix& placement = gSceneCamera->GetFrame()->GetWorldMatrix();
    const float far = gSceneCamera->GetFarClip();
    const CVector2D window = gSceneCamera->GetViewWindow();
    const auto at = [&](float x, float y, float distance) {
        // The distance is depth along the view, not length of the ray: with a window half-width of
        // 0.7, a side corner at 300 lies 210 units to the side.
        return placement.TransformPoint(CVector(x * window.x, y * window.y, 1.0f) * distance);
    };
    // Looking up, the lower edge of the view is nearer to level and reaches further across the
    // ground; looking down, the upper edge does.
    const float edge = placement.at.z > 0.0f ? -1.0f : 1.0f;
    return {
        placement.position,
        {at(-1.0f, 1.0f, far), at(1.0f, 1.0f, far), at(1.0f, -1.0f, far), at(-1.0f, -1.0f, far)},
        {at(-1.0f, edge, kScanDistance), at(1.0f, edge, kScanDistance)},
        {at(-kCentreShare, kCentreShare * edge, kScanDistance), at(kCentreShare, kCentreShare * edge, kScanDistance)}};
}

using EntityHandler = void (*)(CEntity& entity);

void WalkSector(CSector& sector, EntityHandler handle) {
    // Starts at `Extras`, so the lists before it are not walked.
    for (size_t list = ToUnderlying(SectorList::Extras); list < kNumSectorLists; ++list) {
        for (CEntity* entity : CEntityListWalk(sector.lists[list])) {
            // Lets an entity through once for each scan code, even if it is filed in several
            // sectors. The first scan that meets it therefore decides which handler it gets.
            if (CWorldGrid::Stamp(*entity)) {
                handle(*entity);
            }
        }
    }
}

void ScanTriangle(const CVector& a, const CVector& b, const CVector& c, EntityHandler handle) {
    // The same rounding as the grid's own sector index, so that a point on a sector's edge lands where it is filed.
    constexpr float kPerSector = 1.0f / CWorldGrid::kSectorSize;
    // Moves the origin from the middle of the world to its corner: x = -`kHalfExtent` becomes 0,
    // and x = 0 becomes `kCentre`. Height is dropped, so the triangle is scanned as its outline on
    // the ground.
    constexpr float kCentre = CWorldGrid::kHalfExtent / CWorldGrid::kSectorSize;
    const auto toGrid = [](const CVector& point) {
        return CVector2D(point.x * kPerSector + kCentre, point.y * kPerSector + kCentre);
    };
    const CVector2D corners[] = {toGrid(a), toGrid(b), toGrid(c)};
    ScanSectorPolygon(corners,
                      [handle](int row, int column) { WalkSector(CWorldGrid::GetSector(row, column), handle); });
}

void ScanGroundBelow(const ViewShape& view, EntityHandler handle) {
    // The rectangle of the cut points alone: a view that lies wholly beyond the grid finds no sector.
    constexpr float kHighest = std::numeric_limits<float>::max();
    CVector2D low(kHighest, kHighest);
    CVector2D high(-kHighest, -kHighest);
    for (const CVector& corner : view.farCorners) {
        const CVector ray = corner - view.eye;
        // Follows the ray to the floor height. From an eye at 50 with a ray that falls by 300, the
        // factor is -150 / -300 = 0.5, half the way to the far corner. A level ray never meets the
        // floor, so its corner is used as it is.
        const CVector cut = ray.z != 0.0f ? view.eye + ray * ((kTopDownFloor - view.eye.z) / ray.z) : corner;
        low = {std::min(low.x, cut.x), std::min(low.y, cut.y)};
        high = {std::max(high.x, cut.x), std::max(high.y, cut.y)};
    }
    const CSectorRange range = CSectorRange::Within(low.x, low.y, high.x, high.y);
    for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
        for (int row = range.firstRow; row <= range.lastRow; ++row) {
            WalkSector(CWorldGrid::GetSector(row, column), handle);
        }
    }
}

void AddVisible(CEntity& entity) {
    // The flags let other entities share the treatment of vehicles and people, such as being drawn
    // with them in `DrawVisibleLists`.
    if (entity.IsVehicle() || entity.IsPed() ||
        entity.flags.TestAny({EntityFlag::DrawAsVehicle, EntityFlag::DrawAsPed})) {
        CRenderer::vehicleAndPedList.Add(&entity);
    } else {
        CRenderer::visibleList.Add(&entity);
    }
}

void AddIfNearby(CEntity& entity, float window) {
    const CVector offset = entity.GetPosition() - CRenderer::cameraPosition;
    // A square and not a circle: an offset of 29 on both axes passes, though it is about 41 units
    // away. Height does not count.
    if (std::abs(offset.x) < window && std::abs(offset.y) < window) {
        CRenderer::nearbyList.Add(&entity);
    }
}

/// A pane of glass is drawn by its before-draw step, so it needs that step even while it is hidden itself.
bool IsWindowGlass(const CEntity& entity) {
    CBaseModelInfo* model = entity.GetModelInfo();
    return model != nullptr && model->IsSimpleOrTime() && model->AsSimple()->IsWindowGlass();
}

/// True when the entity's model is to be requested.
bool SortIntoLists(CEntity& entity) {
    // Cleared first, so that the mark of an earlier scan does not outlive an entity's return to
    // the view.
    entity.flags.Clear(EntityFlag::OffScreen);
    const EntityVisibility visibility = CRenderer::SetupEntityVisibility(entity);
    // The flag holds for one scan. It is taken back only after the visibility has been decided, so
    // this picture still goes by the hidden state and the next one does not.
    if (entity.flags.Test(EntityFlag::HiddenByCamera)) {
        entity.flags.Clear(EntityFlag::HiddenByCamera);
        entity.flags.Set(EntityFlag::Visible);
    }
    if (visibility == EntityVisibility::Visible) {
        AddVisible(entity);
    } else if (visibility == EntityVisibility::OffScreen ||
               (visibility == EntityVisibility::Invisible && IsWindowGlass(entity))) {
        entity.flags.Set(EntityFlag::OffScreen);
        AddIfNearby(entity, kNearbyWindow);
    }
    return visibility == EntityVisibility::NeedsModel && !CResourceStreamer::requestsSuspended;
}

void ScanSectorLists(CEntity& entity) {
    // The sorting must happen in any case, so it stands first. While a model near the centre is
    // missing, the edges of the view may add requests only up to a queue of ten: with 9 waiting
    // one more is made, with 10 none.
    if (SortIntoLists(entity) &&
        (!CRenderer::centreModelMissing || CResourceStreamer::GetNumRequested() < kBusyRequestCount)) {
        CResourceStreamer::RequestResource(entity.modelIndex, {});
    }
}

void ScanSectorListsCentre(CEntity& entity) {
    if (SortIntoLists(entity)) {
        CResourceStreamer::RequestResource(entity.modelIndex, {});
        // Asked after the request, and only ever raised during a scan. The wide scan that follows
        // reads it to hold back its own requests.
        CRenderer::centreModelMissing |= !CResourceStreamer::IsLoaded(entity.modelIndex);
    }
}

void ScanSectorListsUnderground(CEntity& entity) {
    // Buildings and objects above ground are left out here, which saves judging them at all. This
    // handler also requests no models.
    if (!entity.IsVehicle() && !entity.IsPed() &&
        !entity.flags.TestAny({EntityFlag::Underground, EntityFlag::DrawAsPed})) {
        return;
    }
    const EntityVisibility visibility = CRenderer::SetupEntityVisibility(entity);
    if (visibility == EntityVisibility::Visible) {
        AddVisible(entity);
    } else if (visibility == EntityVisibility::OffScreen) {
        AddIfNearby(entity, kUndergroundNearbyWindow);
    }
}

void RequestSectorModels(CEntity& entity) {
    if (CRenderer::ShouldStreamModel(entity, CRenderer::cameraPosition)) {
        CResourceStreamer::RequestResource(entity.modelIndex, {});
    }
}

/// What the player may be looking for is shown whatever the limits.
bool IsExemptFromLimit(const CEntity& entity) {
    // Vehicles and people are settled by their own tests and never reach the model checks below.
    if (const CVehicle* vehicle = entity.AsVehicle()) {
        return vehicle->creationType == eVehicleCreationType::Mission;
    }
    if (const CPed* ped = entity.AsPed()) {
        return ped->IsPlayer() || !ped->IsNotMissionPed();
    }
    static const uint32_t exportSignKey = NameKeyUpperCrc("qe_export_slash");
    const CBaseModelInfo* model = entity.GetModelInfo();
    return model->type == ModelInfoType::Weapon || model->nameKey == exportSignKey ||
           CModelIndices::IsInRange(entity.modelIndex, ModelEntry::PickupMegaDamage, ModelEntry::PickupClothes) ||
           CModelIndices::IsInRange(entity.modelIndex, ModelEntry::Collectable1, ModelEntry::PackageVariant);
}

/// Where the player is heading: what lies there is kept in preference to what he is leaving behind.
CVector LookAheadPoint() {
    // Raised in place: a tick of no length would put the point at infinity.
    gTickSeconds = std::max(gTickSeconds, kShortestTick);
    const CPhysical* remote = GetCurrentPlayerInfo().remoteVehicle;
    const CVector position = remote != nullptr ? remote->GetPosition() : GetCurrentPlayerPosition();
    const CVector speed = remote != nullptr ? remote->moveSpeed : GetCurrentPlayerVelocity();
    // A horizontal speed of 0.5 with a tick of 0.025 seconds puts the point 20 units ahead. The
    // height stays that of the player.
    return position + CVector(speed.XY() / gTickSeconds, 0.0f);
}

/// Entities beyond the numbers that the device can draw are faded out.
void ApplyCountLimits() {
    // Kept between pictures so that its memory is reused; the contents are rebuilt each time.
    static std::vector<std::pair<float, CEntity*>> byDistance;
    byDistance.clear();
    const CVector point = LookAheadPoint();
    for (const auto list : {CRenderer::vehicleAndPedList.Items(), CRenderer::visibleList.Items()}) {
        for (CEntity* entity : list) {
            byDistance.emplace_back(DistanceSquared(entity->GetPosition(), point), entity);
        }
    }
    // Only the distance is compared, so the pointers play no part and entities at equal distance
    // may come in either order.
    std::ranges::sort(byDistance, {}, &std::pair<float, CEntity*>::first);

    // A copy, because the loop below counts it down and the settings must keep their values.
    RenderQualityValues left = gGraphicsSettings.quality;
    for (const auto& [distance, entity] : byDistance) {
        // A reference to one of three separate counters, so many vehicles do not use up the room
        // of people or objects.
        int32_t& room = entity->IsVehicle() ? left.maxVisibleVehicles
                                            : (entity->IsPed() ? left.maxVisiblePeds : left.maxVisibleOthers);
        // A negative limit means no limit. Exempt entities do not use up room either.
        const bool counts = room >= 0 && !IsExemptFromLimit(*entity);
        // Walking from near to far with a limit of 2, the first two that count bring the room to 0
        // and the third is set fading. The flag is written for each entity, so one that comes back
        // within the limit loses it again.
        entity->flags.Set(EntityFlag::Fading, counts && room == 0);
        // Takes off one or nothing, and stops at 0, so that a used-up limit cannot turn into the
        // negative value for no limit.
        room -= counts && room > 0;
    }
}

void SortSectorBuildingLists() {
    CWorldGrid::ForEachSector(CWorldGrid::kAllSectors, [](CSector& sector) {
        for (const SectorList kind : {SectorList::Buildings, SectorList::BuildingsOverlap}) {
            CEntityList& list = sector[kind];
            for (CEntityListNode* next = list.first; next != nullptr;) {
                // The successor is fetched before the node is taken out, because linking it again
                // changes the node's own links.
                CEntityListNode* node = std::exchange(next, next->next);
                if (node->entity->flags.Test(EntityFlag::OnLevelList)) {
                    list.Unlink(node);
                    list.Link(node);
                }
            }
        }
    });
}

} // namespace

void CRenderer::AllocateSortNodes() {
    ClearVisibleLists();
    // Only lists built from the level's text files need the sort.
    if (gDataMode.loadFromTextFiles) {
        SortSectorBuildingLists();
    }
}

void CRenderer::ClearVisibleLists() {
    visibleList.Clear();
    vehicleAndPedList.Clear();
    nearbyList.Clear();
}

void CRenderer::ConstructRenderList() {
    COccluderSet::UpdateActive();
    // Must be set before the scan, which measures the nearby square from it. The limits come last,
    // since they need the finished lists.
    cameraPosition = gCamera.m_matrix.position;
    ScanWorld();
    ApplyCountLimits();
}

void CRenderer::ScanWorld() {
    firstPersonVehicle = nullptr;
    centreModelMissing = false;
    CRenderVisibility::ClearSortedEntityList();
    // Without a new code the entities would still count as visited by the previous scan and be
    // passed over.
    CWorldGrid::AdvanceScanCode();

    const ViewShape view = MeasureView();
    const CVehicle* train = GetCurrentPlayerTrain();
    if (IsTopDownMode(gCamera.ActiveMode())) {
        // From above, the view covers a patch of ground rather than a wedge ahead, so a rectangle
        // of sectors is walked.
        ScanGroundBelow(view, ScanSectorLists);
    } else if (train != nullptr && train->GetPosition().z < 0.0f) {
        ScanTriangle(view.eye, view.wide[0], view.wide[1], ScanSectorListsUnderground);
    } else if (gSceneCamera->GetFarClip() > kScanDistance) {
        // The centre goes first: its entities are stamped and are not handled again by the wide
        // scan, and their missing models are known by the time that the edges want to make
        // requests.
        ScanTriangle(view.eye, view.centre[0], view.centre[1], ScanSectorListsCentre);
        ScanTriangle(view.eye, view.wide[0], view.wide[1], ScanSectorLists);
    } else {
        // With a short far clip there is no centre scan, so `centreModelMissing` stays false and
        // requests are not held back.
        ScanTriangle(view.eye, view.farCorners[0], view.farCorners[1], ScanSectorLists);
    }
}

void CRenderer::RequestModelsInView() {
    // This walk stamps entities too, so it needs a code of its own. It only asks for models and
    // leaves the visible lists alone.
    CWorldGrid::AdvanceScanCode();
    cameraPosition = gCamera.m_matrix.position;
    const ViewShape view = MeasureView();
    if (IsTopDownMode(gCamera.ActiveMode())) {
        ScanGroundBelow(view, RequestSectorModels);
    } else {
        ScanTriangle(view.eye, view.wide[0], view.wide[1], RequestSectorModels);
    }
}
