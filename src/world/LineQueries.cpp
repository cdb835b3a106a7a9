/*
 * Answers what lies along a segment: whether sight is clear, what is hit first, how high the
 * ground or ceiling is and whether a path can be walked. Slanted segments go through
 * FindAlongLine, which visits the sectors they cross, while vertical probes need a single sector.
 * Each world query starts with a new scan code, and Stamp then lets an entity through once,
 * however many sectors list it. A second query must therefore not start inside a visitor of the
 * first, so IsGroundPathClear runs its queries one after another.
 */
#include "effects/water/WaterSurface.h"
#include "gameplay/garages/GarageSystem.h"
#include "peds/Ped.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/PedModelInfo.h"
#include "vehicles/Vehicle.h"
#include "world/QueryWalk.h"
#include "world/collision/CollisionTests.h"
#include "world/objects/Object.h"

#include <cmath>
#include <optional>

namespace {

/// How far up and down the height queries look.
constexpr float kProbeLimit = 1000.0f;
// Given by GroundHeightAt and CeilingHeightAbove when they find nothing; GroundHeightBelow gives 0
// instead.
constexpr float kDefaultHeight = 20.0f;

/// Calls `visit(sector)` along a column from one row to another, until it returns true.
template <class Visit>
bool FindInColumn(int column, int fromRow, int toRow, Visit& visit) {
    const int step = toRow < fromRow ? -1 : 1;
    // Both end rows are visited, and equal rows give exactly one visit.
    for (int row = fromRow; row != toRow + step; row += step) {
        if (visit(CWorldGrid::GetSector(row, column))) {
            return true;
        }
    }
    return false;
}

/// Calls `visit(sector)` for the sectors that a segment crosses, from its start, until it returns true.
template <class Visit>
bool FindAlongLine(const CCollisionLine& line, Visit visit) {
    // Goes column by column, each from the row where the line enters to the row where it leaves. A
    // line from column 3, row 5 to column 4, row 7 that crosses the edge in row 6 visits rows 5
    // and 6 of column 3, then rows 6 and 7 of column 4.
    const int lastColumn = CWorldGrid::SectorIndex(line.end.x);
    const int lastRow = CWorldGrid::SectorIndex(line.end.y);
    int column = CWorldGrid::SectorIndex(line.start.x);
    int row = CWorldGrid::SectorIndex(line.start.y);
    const int step = lastColumn < column ? -1 : 1;
    // A segment that starts and ends in one row stays in it; any other finds its row at each column's edge.
    const bool oneRow = row == lastRow;
    for (; column != lastColumn; column += step) {
        int exitRow = row;
        if (!oneRow) {
            // Going right, the line leaves by the next column's edge; going left, by the column's
            // own. The grid is centred on the origin, so index 0 lies at -kHalfExtent.
            const int edgeIndex = step > 0 ? column + 1 : column;
            const float edge = static_cast<float>(edgeIndex) * CWorldGrid::kSectorSize - CWorldGrid::kHalfExtent;
            // The ends lie in different columns inside this loop, so the x difference cannot be 0.
            const float slope = (line.end.y - line.start.y) / (line.end.x - line.start.x);
            exitRow = CWorldGrid::SectorIndex(line.start.y + slope * (edge - line.start.x));
        }
        if (FindInColumn(column, row, exitRow, visit)) {
            return true;
        }
        row = exitRow;
    }
    // The last column runs to the end row itself. A segment within a single column is handled here
    // entirely.
    return FindInColumn(lastColumn, row, lastRow, visit);
}

bool IsOverTheGrid(const CVector& point) {
    return std::abs(point.x) < CWorldGrid::kHalfExtent && std::abs(point.y) < CWorldGrid::kHalfExtent;
}

/// The search for the nearest hit along one segment.
class CFirstHitSearch {
public:
    CFirstHitSearch(const CCollisionLine& line, const CWorldFilter& filter, CCollisionContact& contact)
        : m_line(line), m_filter(filter), m_contact(contact) {}

    void Test(CEntity& entity) {
        // Stamping comes first, so an entity listed in several sectors is tested only at its first
        // appearance.
        if (!CWorldGrid::Stamp(entity) || &entity == m_options.ignoreEntity) {
            return;
        }
        if (entity.IsPed()) {
            TestPed(*entity.AsPed());
        } else if (entity.IsCollidable() && !IsFilteredObject(entity, m_filter.onlySolidObjects, false)) {
            // TestModel may shorten m_best, so the earlier limit is kept for the wheels. With the
            // new one, a tyre behind the bodywork could not be found.
            const float bestBefore = m_best;
            TestModel(entity, entity.GetColModel());
            if (m_options.hitVehicleWheels && entity.IsVehicle()) {
                TestWheels(*entity.AsVehicle(), bestBefore);
            }
        }
    }

    CEntity* Nearest() const { return m_nearest; }

private:
    void TestModel(CEntity& entity, const CCollisionModel& model) {
        // m_best goes in as the farthest fraction of the line still of interest and comes back as
        // that of the new hit, so the last entity to succeed is the nearest.
        if (CCollisionTests::LineModelNearestHit(m_line, entity.matrix, model, m_contact, m_best,
                                                 {m_filter.ignoreSeeThrough, m_filter.ignoreShootThrough})) {
            m_nearest = &entity;
        }
    }

    void TestPed(CPed& ped) {
        const CVehicle* ride = ped.OccupiedVehicle();
        // A ped that is not collidable can still be a target: a dead one or a rider on a boat or
        // bike, if the options ask for it.
        const bool isTarget = ped.IsCollidable() || (m_options.hitDeadPeds && ped.state == ePedState::Dead) ||
                              (m_options.hitExposedRiders && ride != nullptr && (ride->IsBoat() || ride->IsBike()));
        CPedModelInfo* info = CModelInfoStore::GetPed(ped.modelIndex);
        if (!isTarget || info == nullptr || ped.GetElementGroup() == nullptr) {
            return;
        }
        if (const CCollisionModel* hitModel = info->UpdateHitColModel(ped.GetElementGroup())) {
            TestModel(ped, *hitModel);
        }
    }

    void TestWheels(CVehicle& vehicle, float fraction) {
        constexpr float kSideOn = 0.85f;
        // Shared by all calls and rebuilt for each vehicle, so its contents mean nothing outside
        // this call.
        static CCollisionModel wheels;
        // A contact of its own, so that the bodywork's hit survives if the tyre is not chosen.
        CCollisionContact contact;
        if (!vehicle.BuildWheelCollisionModel(wheels) ||
            !CCollisionTests::LineModelNearestHit(m_line, vehicle.matrix, wheels, contact, fraction,
                                                  {.ignoreShootThrough = m_filter.ignoreShootThrough})) {
            return;
        }
        // A shot from the side reaches the tyre through the bodywork that covers it.
        const float across = DotProduct(m_line.end - m_line.start, vehicle.GetRight());
        // The signs tell whether the line came in from the side it struck. With across at -5 the
        // shot travels to the vehicle's left; if the body was hit to the right of its middle, the
        // tyre wins even though it lies deeper. When the body was not hit, m_best is still the old
        // limit and the nearer tyre passes the first test.
        const float side = DotProduct(m_contact.point - vehicle.GetPosition(), vehicle.GetRight());
        if (fraction < m_best || (across < -kSideOn && side > 0.0f) || (across > kSideOn && side < 0.0f)) {
            m_best = fraction;
            m_contact.CopyFrom(contact);
            m_nearest = &vehicle;
        }
    }

    // Copied, because the caller builds the line as a temporary that is gone after the constructor
    // call.
    const CCollisionLine m_line;
    const CWorldFilter m_filter;
    const CLineOptions m_options = CWorldGrid::lineOptions;
    CCollisionContact& m_contact;
    // 1 is the end of the segment, so nothing beyond it counts.
    float m_best = 1.0f;
    CEntity* m_nearest = nullptr;
};

// Looks down when endZ is below the point and up when it is above. Empty means that nothing was
// hit.
std::optional<float> ProbeHeight(const CVector& point, float endZ, const CWorldFilter& filter = {.buildings = true}) {
    CCollisionContact contact;
    CEntity* entity = nullptr;
    return CWorldGrid::ProbeVertical(point, endZ, contact, entity, filter) ? std::optional(contact.point.z)
                                                                           : std::nullopt;
}

float ReportHeight(std::optional<float> height, float otherwise, bool* found) {
    if (found != nullptr) {
        *found = height.has_value();
    }
    return height.value_or(otherwise);
}

bool CrossesOpenWater(const CVector& from, const CVector& direction, int steps, float topZ) {
    // Neither end is examined: with 4 steps the points lie 1, 2 and 3 units out.
    for (int i = 1; i < steps; ++i) {
        const CVector point = from + direction * static_cast<float>(i);
        float level = 0.0f;
        // Water counts as open only if no building lies between its surface and topZ, so a bridge
        // deck covers it.
        if (CWaterSurface::GetWaterLevel(level, false, point) && !ProbeHeight({point.XY(), level}, topZ)) {
            return true;
        }
    }
    return false;
}

/// Follows the ground in steps of one unit, each of which may rise or drop by half a unit.
bool GroundStaysEven(const CVector& from, const CVector& direction, int steps) {
    constexpr float kFirstDrop = 5.0f;
    constexpr float kStepUp = 0.5f;
    constexpr float kLookDown = 1.5f;
    constexpr float kMaxFall = 1.0f;
    // The start must have ground within 5 units below it. If a probe finds none, here or later,
    // the loop ends with an empty height and the answer is false.
    std::optional<float> ground = ProbeHeight(from, from.z - kFirstDrop);
    for (int i = 1; i < steps && ground; ++i) {
        const CVector top((from + direction * static_cast<float>(i)).XY(), *ground + kStepUp);
        ground = ProbeHeight(top, *ground - kLookDown);
        // The probe starts half a unit above the last ground, so a limit of 1 allows a drop of
        // half a unit. From ground at 10 the probe starts at 10.5: ground at 9.6 passes, at 9.4 it
        // fails.
        if (ground && std::abs(*ground - top.z) > kMaxFall) {
            return false;
        }
    }
    return ground.has_value();
}

} // namespace

bool IsFilteredObject(const CEntity& entity, bool onlySolidObjects, bool skipFallenPoles) {
    if (!entity.IsObject()) {
        return false;
    }
    // Garage doors block even when only solid objects are asked for, whatever their sight class.
    const CObject& object = *entity.AsObject();
    return (skipFallenPoles && object.IsTippedFurniture()) ||
           (onlySolidObjects && object.lineOfSightClass != CObject::kSolidSightClass &&
            !CGarageSystem::IsDoorModel(object.modelIndex));
}

bool CWorldGrid::TestLineOfSight(const CVector& start, const CVector& end, const CWorldFilter& filter) {
    AdvanceScanCode();
    const CCollisionLine line = {start, end};
    const auto blocks = [&](CEntity& entity) {
        return Stamp(entity) && entity.IsCollidable() && &entity != lineOptions.ignoreEntity &&
               !IsFilteredObject(entity, filter.onlySolidObjects, filter.skipFallenPoles) &&
               CCollisionTests::LineHitsModel(line, entity.matrix, entity.GetColModel(),
                                              {.ignoreSeeThrough = filter.ignoreSeeThrough});
    };
    // Any blocker settles the answer, so the search stops at the first one, and the result is
    // negated because finding one means that sight is not clear.
    return !FindAlongLine(line, [&](const CSector& sector) { return FindInSector(sector, filter, blocks); });
}

bool CWorldGrid::FindFirstHitOnLine(const CVector& start, const CVector& end, CCollisionContact& contact,
                                    CEntity*& entity, const CWorldFilter& filter) {
    AdvanceScanCode();
    // Cleared before the range check, so a segment that leaves the grid reports no entity.
    entity = nullptr;
    if (!IsOverTheGrid(start) || !IsOverTheGrid(end)) {
        return false;
    }
    CFirstHitSearch search({start, end}, filter, contact);
    FindAlongLine({start, end}, [&](const CSector& sector) {
        return FindInSector(
            sector, filter,
            [&](CEntity& candidate) {
                // Returning false keeps the walk going to the end. The first entity hit need not
                // be the nearest, for entities within a sector come in list order.
                search.Test(candidate);
                return false;
            },
            ExtrasOrder::BeforeDummies);
    });
    entity = search.Nearest();
    return entity != nullptr;
}

bool CWorldGrid::ProbeVertical(const CVector& point, float endZ, CCollisionContact& contact, CEntity*& entity,
                               const CWorldFilter& filter, CStoredTriangle* stored) {
    AdvanceScanCode();
    entity = nullptr;
    const CCollisionLine line = {point, {point.XY(), endZ}};
    // Shrinks with each nearer hit, as in the search above, so the last candidate accepted is the
    // nearest one.
    float best = 1.0f;
    FindInSector(GetSectorAt(point), filter, [&](CEntity& candidate) {
        if (Stamp(candidate) && candidate.IsCollidable() &&
            !IsFilteredObject(candidate, false, filter.skipFallenPoles) &&
            CCollisionTests::VerticalLineModelNearestHit(line, candidate.matrix, candidate.GetColModel(), contact, best,
                                                         filter.ignoreGlassAndMesh, stored)) {
            entity = &candidate;
        }
        return false;
    });
    return entity != nullptr;
}

float CWorldGrid::GroundHeightAt(float x, float y) {
    // Starting from far above, this finds the topmost surface, which may be a roof.
    // GroundHeightBelow starts at the point itself and so ignores whatever is over it.
    return ProbeHeight({x, y, kProbeLimit}, -kProbeLimit, {.buildings = true, .dummies = true})
        .value_or(kDefaultHeight);
}

float CWorldGrid::GroundHeightBelow(const CVector& point, bool* found) {
    return ReportHeight(ProbeHeight(point, -kProbeLimit), 0.0f, found);
}

float CWorldGrid::CeilingHeightAbove(const CVector& point, bool* found) {
    return ReportHeight(ProbeHeight(point, kProbeLimit, {.buildings = true, .dummies = true}), kDefaultHeight, found);
}

bool CWorldGrid::IsGroundPathClear(const CVector& from, const CVector& to, int steps, float maxHeightDifference) {
    if (std::abs(from.z - to.z) > maxHeightDifference) {
        return false;
    }
    // Sight is tested along a level line at the height of the lower end, against buildings only.
    const float lowerZ = std::min(from.z, to.z);
    if (!TestLineOfSight({from.XY(), lowerZ}, {to.XY(), lowerZ}, {.buildings = true})) {
        return false;
    }
    const float distance = Distance(from, to);
    // At most `steps` units are followed: with 8 steps and a distance of 30, the water and ground
    // checks look no farther than 7 units out. The height and sight tests cover the whole path.
    const int count = std::min(steps, SaturatingCast<int>(distance));
    // A distance of 0 ends here, so the division below never divides by it.
    if (count == 0) {
        return true;
    }
    const CVector direction = (to - from) / distance;
    return !CrossesOpenWater(from, direction, count, std::max(from.z, to.z)) && GroundStaysEven(from, direction, count);
}
