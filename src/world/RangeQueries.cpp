/*
 * Finds the entities near a point, inside a box or against a collision model. Most queries turn
 * their area into a range of sectors, which `FindInRange` walks, offering entities to a test that
 * the query supplies; `Collect` adds the filling of the caller's span. Results come in walk order,
 * not by distance, and a full span gives no sign that more would have matched. A walk relies on
 * the grid's current scan code, so its test must not start another walk.
 */
#include "base/MathUtil.h"
#include "peds/Ped.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/Vehicle.h"
#include "world/QueryWalk.h"
#include "world/collision/CollisionTests.h"
#include "world/objects/Object.h"

namespace {

CRect2D AreaAround(const CVector& point, float radius) {
    return CRect2D(point.x, point.y, point.x, point.y).Grown(radius);
}

/// Most range queries also serve an area that lies one sector beyond the far edges of the grid.
CSectorRange SectorsOf(const CRect2D& area) {
    return CSectorRange::Covering(area).Clipped(CWorldGrid::kSectorsPerSide);
}

/// Starts a query and calls `visit(CEntity&)` once for each entity of the range, until it returns true.
template <class Visit>
void FindInRange(const CSectorRange& range, const CWorldFilter& filter, Visit visit) {
    // Advanced once for the whole range, not for each sector, because an entity may be listed in
    // several sectors and must be offered only once.
    CWorldGrid::AdvanceScanCode();
    // The stamp comes before the test, so an entity that was refused in one sector is not tested
    // again in the next.
    const auto visitOnce = [&](CEntity& entity) { return CWorldGrid::Stamp(entity) && visit(entity); };
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
            if (FindInSector(CWorldGrid::GetSector(row, column), filter, visitOnce)) {
                return;
            }
        }
    }
}

// Fills `found` from the front and returns how many were stored. With room for 2, the second
// accepted entity makes the count 2 and ends the walk.
template <class Accepts>
int Collect(const CSectorRange& range, const CWorldFilter& filter, std::span<CEntity*> found, Accepts accepts) {
    size_t count = 0;
    FindInRange(range, filter, [&](CEntity& entity) {
        // The size test matters for an empty span: the first entity gets here before the walk can
        // stop, and nothing may be written.
        if (count < found.size() && accepts(entity)) {
            found[count++] = &entity;
        }
        return count == found.size();
    });
    return static_cast<int>(count);
}

// Compares squares, so no root is needed, and the limit itself is outside: an offset of (3, 4)
// with distance 5 gives 25 < 25, which is false.
bool IsCloserThan(const CEntity& entity, const CVector& point, float distance, bool horizontalOnly) {
    const CVector offset = entity.GetPosition() - point;
    return (horizontalOnly ? offset.LengthSquared2D() : offset.LengthSquared()) < Square(distance);
}

bool BelongsToMission(const CEntity& entity) {
    switch (entity.type) {
    case EntityType::Vehicle:
        return entity.AsVehicle()->creationType == eVehicleCreationType::Mission;
    case EntityType::Ped:
        return !entity.AsPed()->IsNotMissionPed();
    case EntityType::Object:
        return entity.AsObject()->ownerKind == ObjectOwnerKind::System;
    default:
        return false;
    }
}

/// A car's spheres leave gaps, so whatever comes within its half width of its centre counts as touching.
bool IsWithinCarBody(const CEntity& entity, const CVector& centre, float radius) {
    // With a `max.x` of 1 and a radius of 0.5, a centre less than 1.5 from the car's bound centre
    // counts.
    return entity.IsVehicle() && entity.AsVehicle()->IsCar() && entity.modelIndex != FixedModel::WingedCar &&
           Distance(entity.GetBoundCentre(), centre) < entity.GetColModel().boundingBox.max.x + radius;
}

} // namespace

int CWorldGrid::CollectEntitiesNearPoint(const CVector& point, float radius, const CWorldFilter& filter,
                                         std::span<CEntity*> found) {
    // Clipped once more, to the last real sector, so unlike the other queries this one leaves out
    // the extra row and column.
    const CSectorRange range = SectorsOf(AreaAround(point, radius)).Clipped(kSectorsPerSide - 1);
    return Collect(range, filter, found,
                   [&](const CEntity& entity) { return IsCloserThan(entity, point, radius, filter.horizontalOnly); });
}

int CWorldGrid::CollectEntitiesOfModelNearPoint(int modelIndex, const CVector& point, float radius,
                                                const CWorldFilter& filter, std::span<CEntity*> found) {
    return Collect(SectorsOf(AreaAround(point, radius)), filter, found, [&](const CEntity& entity) {
        return entity.modelIndex == modelIndex && IsCloserThan(entity, point, radius, filter.horizontalOnly);
    });
}

// Walks the given list directly, without stamps, so an entity listed twice is stored twice. A full
// span does not end the loop; later matches are passed over.
int CWorldGrid::CollectEntitiesOfModelInList(int modelIndex, const CEntityList& list, const CVector& point,
                                             float radius, bool horizontalOnly, std::span<CEntity*> found) {
    size_t count = 0;
    for (CEntity* entity : list) {
        if (count < found.size() && entity->modelIndex == modelIndex &&
            IsCloserThan(*entity, point, radius, horizontalOnly)) {
            found[count++] = entity;
        }
    }
    return static_cast<int>(count);
}

int CWorldGrid::CollectEntitiesTouchingSphere(const CVector& centre, float radius, const CWorldFilter& filter,
                                              std::span<CEntity*> found) {
    CWorldFilter kinds = filter;
    // Extras follow the vehicles option here, whatever the caller set for them.
    kinds.extras = filter.vehicles;
    return Collect(SectorsOf(AreaAround(centre, radius)), kinds, found, [&](const CEntity& entity) {
        // Each entity counts as a sphere about its position: radius 2 and bound radius 3 reach 5.
        // The sectors are chosen by `radius` alone, so a large entity is found only if a covered
        // sector lists it.
        return IsCloserThan(entity, centre, radius + entity.GetBoundRadius(), filter.horizontalOnly);
    });
}

int CWorldGrid::CollectEntitiesInBox(const CVector& min, const CVector& max, const CWorldFilter& filter,
                                     std::span<CEntity*> found) {
    const CBox3D box = {min, max};
    return Collect(SectorsOf({min.x, min.y, max.x, max.y}), filter, found,
                   [&](const CEntity& entity) { return box.Overlaps(entity.GetPosition(), entity.GetBoundRadius()); });
}

int CWorldGrid::CollectEntitiesInRotatedBox(const CBox3D& box, const CMatrix& rotation, const CVector& origin,
                                            const CRect2D& area, const CWorldFilter& filter,
                                            std::span<CEntity*> found) {
    return Collect(SectorsOf(area), filter, found, [&](const CEntity& entity) {
        // Turning the offset back by the transpose puts it in the box's own axes, where a plain
        // box test works. `area` only picks the sectors, so the caller must make it cover the box
        // as rotated.
        return box.Overlaps(RotateVectorByTranspose(entity.GetPosition() - origin, rotation), entity.GetBoundRadius());
    });
}

int CWorldGrid::FindCollidingEntities(const CCollisionModel& model, const CMatrix& matrix, const CRect2D& area,
                                      const CWorldFilter& filter, std::span<CEntity*> found) {
    // The model tests find the spheres of their first model in the second, so each way round is asked.
    return Collect(SectorsOf(area), filter, found, [&](const CEntity& entity) {
        const CCollisionModel& other = entity.GetColModel();
        // Only the contact counts matter here; the second way round is tried only when the first
        // finds nothing.
        return entity.IsCollidable() &&
               (CCollisionTests::ModelVsModel(matrix, model, entity.matrix, other, scratchContacts) > 0 ||
                CCollisionTests::ModelVsModel(entity.matrix, other, matrix, model, scratchContacts) > 0);
    });
}

int CWorldGrid::CollectMissionEntitiesInBox(const CVector& min, const CVector& max, const CWorldFilter& filter,
                                            std::span<CEntity*> found) {
    const CBox3D box = {min, max};
    return Collect(SectorsOf({min.x, min.y, max.x, max.y}), filter, found, [&](const CEntity& entity) {
        return BelongsToMission(entity) && box.Overlaps(entity.GetPosition(), entity.GetBoundRadius());
    });
}

CEntity* CWorldGrid::FindEntityTouchingSphere(const CVector& centre, float radius, const CEntity* ignore,
                                              const CWorldFilter& filter) {
    // The sphere sits at the model's origin and `placement` carries it to `centre`. It is declared
    // before `ball`, which borrows it, and so outlives it.
    CCollisionSphere sphere = {{{}, radius}};
    CCollisionModel ball;
    ball.boundingSphere = sphere;
    ball.boundingBox = {{-radius, -radius, -radius}, {radius, radius, radius}};
    ball.spheres.Borrow({&sphere, 1});
    const CMatrix placement = CMatrix::Translation(centre);

    CEntity* touched = nullptr;
    FindInRange(SectorsOf(AreaAround(centre, radius)), filter, [&](CEntity& entity) {
        // These cheaper refusals come before the model test. The entity that the line options
        // ignore is skipped here too, besides `ignore`.
        if (&entity == ignore || &entity == lineOptions.ignoreEntity || !entity.IsCollidable() ||
            IsFilteredObject(entity, filter.onlySolidObjects, filter.skipFallenPoles) ||
            !entity.BoundingSphereNearPoint(centre, radius)) {
            return false;
        }
        // A car accepted only by its body width had no contacts counted by the model test, so a
        // hit does not imply that `sphereContacts` describes it.
        if (CCollisionTests::ModelVsModel(placement, ball, entity.matrix, entity.GetColModel(), sphereContacts) > 0 ||
            IsWithinCarBody(entity, centre, radius)) {
            touched = &entity;
        }
        // The first entity touched ends the walk, even if a later one is nearer.
        return touched != nullptr;
    });
    return touched;
}
