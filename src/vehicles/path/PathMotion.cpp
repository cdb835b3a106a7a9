// What the vehicles that are placed along a path, not moved by physics, share.
#include "vehicles/path/PathMotion.h"

#include "base/Matrix.h"
#include "base/Rect2D.h"
#include "frontend/menus/FrontEnd.h"
#include "peds/player/PlayerInfo.h"
#include "streaming/ResourceStreamer.h"
#include "vehicles/Vehicle.h"
#include "world/Sector.h"
#include "world/WorldGrid.h"

#include <cmath>

namespace {

// Helpers for vehicles whose position is computed from a path. One builds a placement from two
// points, another brings the vehicle's frame, sector links and flags into line after it has been
// placed, and the others mark nearby entities, keep the model present and report whether transport
// is frozen.
constexpr float kMarkHalfSide = 3.0f;    ///< Of the square around the point.
constexpr float kMarkHeightRange = 1.5f; ///< Height difference within which an entity is marked.
constexpr SectorList kMarkedLists[] = {SectorList::Vehicles, SectorList::VehiclesOverlap, SectorList::Peds,
                                       SectorList::PedsOverlap};

} // namespace

bool IsTransportFrozen() {
    return gFrontEnd.transportFrozen;
}

// The right axis is kept level, so the vehicle pitches but does not roll. From (0,0,0) to
// (0,10,0), forward is +y, right is +x, up is +z and the position is (0,5,0). The fallback axis
// covers two equal points, and also a vertical stretch, where the cross product vanishes.
CMatrix PlacementBetween(const CVector& rear, const CVector& front) {
    constexpr CVector kAlongX{1.0f, 0.0f, 0.0f};
    const CVector forward = (front - rear).NormalisedOr(kAlongX);
    const CVector right = CrossProduct(forward, {0.0f, 0.0f, 1.0f}).NormalisedOr(kAlongX);
    const CVector up = CrossProduct(right, forward);
    return {right, forward, up, (rear + front) / 2.0f};
}

void MarkEntitiesAhead(CVehicle& self, const CVector2D& point, bool wake) {
    // The square only selects sectors. Entities in them are tested by height against the vehicle,
    // so one outside the square can be marked as well.
    const CSectorRange range = CSectorRange::Within(point.x - kMarkHalfSide, point.y - kMarkHalfSide,
                                                    point.x + kMarkHalfSide, point.y + kMarkHalfSide);
    // A fresh scan code, as for any query; nothing is stamped with it, so an entity in two sectors is marked twice.
    CWorldGrid::AdvanceScanCode();
    const float height = self.GetPosition().z;
    CWorldGrid::ForEachSector(range, [&](CSector& sector) {
        for (const SectorList list : kMarkedLists) {
            for (CEntity* entity : sector[list]) {
                if (entity == &self || std::fabs(entity->GetPosition().z - height) >= kMarkHeightRange) {
                    continue;
                }
                CPhysical* body = entity->AsPhysical();
                if (body == nullptr) {
                    continue;
                }
                body->physicsFlags.Set(PhysicsFlag::NearTrain);
                if (wake) {
                    body->restCounter = 0;
                    body->flags.Set(EntityFlag::RecordsTouches);
                }
            }
        }
    });
}

// Call this once the new matrix is set, since the frame and the sector links follow from it. A
// vehicle in no sector is not linked into any.
void FinishPlacedStep(CVehicle& vehicle) {
    vehicle.UpdateRenderFrame();
    if (!vehicle.sectorLinks.IsEmpty()) {
        vehicle.RelinkIntoSectors();
    }
    vehicle.flags.Clear({EntityFlag::Stuck, EntityFlag::ControlPostponed});
    vehicle.flags.Set(EntityFlag::Moved);
}

void KeepFixedModel(CVehicle& vehicle, int model) {
    if (!CResourceStreamer::IsLoaded(model)) {
        // The product is negative when vehicle and player are on opposite sides of height 0, as
        // with -10 and 20, and then the model is not requested. Otherwise the request is repeated
        // on each call until the model is loaded.
        if (vehicle.GetPosition().z * GetCurrentPlayerPosition().z >= 0.0f) {
            CResourceStreamer::RequestResource(model, {ResourceFlag::Wanted});
        }
    } else if (vehicle.renderObject == nullptr) {
        // The index is cleared first so that SetModelIndex starts from no model instead of the
        // number the vehicle may already carry.
        vehicle.modelIndex = -1;
        vehicle.SetModelIndex(model);
    }
}
