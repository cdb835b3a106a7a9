/*
 * Estimates how much of a body lies under water and turns that into a lift and a point for it to
 * act on. Both entry points find the water level, build a Hull and walk its grid, passing each wet
 * sample to Accumulate; the share and force point mean something only after that walk. Process
 * takes the lift from the total, while ProcessBoat works it out sample by sample and can turn the
 * boat as it goes. The share stays in a static member, which the next body in water overwrites.
 */
#include "vehicles/BuoyancyProbe.h"

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "effects/water/WaterSurface.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/Vehicle.h"
#include "world/collision/CollisionModel.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr int kSamplesPerSide = 3;

/// Rows run from the stern to the bow.
using HullWeights = float[kSamplesPerSide][kSamplesPerSide];
// A weight below 1 makes its sample count for less, so the ends and corners lift less than the
// middle.
constexpr HullWeights kSpeedBoatHull = {{0.7f, 0.9f, 0.7f}, {0.95f, 1.0f, 0.95f}, {0.6f, 0.7f, 0.6f}};
constexpr HullWeights kPlainHull = {{0.75f, 0.9f, 0.75f}, {0.95f, 1.0f, 0.95f}, {0.4f, 0.7f, 0.4f}};

bool IsBoat(const CPhysical& body) {
    return body.IsVehicle() && body.AsVehicle()->IsBoat();
}

CBox3D HullBox(const CPhysical& body) {
    // Works on a copy, as the model's own box must not change. A speed boat's box from -5 to 5
    // along y becomes -4.15 to 6.25, which moves the samples towards the bow.
    CBox3D box = body.GetColModel().boundingBox;
    if (body.modelIndex == FixedModel::SpeedBoat && IsBoat(body)) {
        box.max.y *= 1.25f;
        box.min.y *= 0.83f;
    } else if (IsBoat(body)) {
        box.max.y *= body.modelIndex == FixedModel::WorkBoat ? 1.0f : 1.05f;
        box.min.y *= 0.9f;
    }
    return box;
}

/// The water level under the body, if there is water.
std::optional<float> FindWater(const CPhysical& body) {
    float level = 0.0f;
    if (!CWaterSurface::GetWaterLevel(level, body.flags.Test(EntityFlag::Floating), body.GetPosition())) {
        return std::nullopt;
    }
    return level;
}

/// A point of the hull that is in the water.
struct Sample {
    int column = 0;
    int row = 0;
    CVector local;  ///< x and y in model space; z is the water's height above the point.
    CVector offset; ///< From the body's position, in world axes.
};

class Hull {
public:
    Hull(const CPhysical& body, float waterLevel)
        : m_body(body), m_box(HullBox(body)), m_step(m_box.Size() / (kSamplesPerSide - 1)), m_level(waterLevel) {}

    template <class Visit>
    void ForEachWetSample(Visit visit) const {
        // A box that is flat in some direction gives no samples, which also keeps the divisions by
        // step and full volume away from zero.
        if (!(m_step.x > 0.0f && m_step.y > 0.0f && m_step.z > 0.0f)) {
            return;
        }
        for (int column = 0; column < kSamplesPerSide; ++column) {
            for (int row = 0; row < kSamplesPerSide; ++row) {
                const CVector2D place(m_box.min.x + m_step.x * static_cast<float>(column),
                                      m_box.min.y + m_step.y * static_cast<float>(row));
                const CVector offset = m_body.matrix.RotateVector({place, 0.0f});
                const float depth = DepthAt(m_body.GetPosition() + offset);
                // Samples lie on the plane through the body's origin, so a depth may be negative
                // and still wet: with the box bottom at -1, a depth of -0.5 means half a unit of
                // water above the bottom. The cap at the top stops deeper water from adding more.
                if (depth >= m_box.min.z) {
                    visit(Sample{column, row, {place, std::min(depth, m_box.max.z)}, offset});
                }
            }
        }
    }

    /// Returns the volume that the sample adds.
    float Accumulate(const Sample& sample, float weight) {
        // The height of the wet column, shortened by what the weight lacks to 1. With a bottom of
        // -1, a depth of 0.5 and a weight of 0.7 it is 1.5 - 0.3 = 1.2, which a boat turns into
        // (0.7 x 1.2) squared, about 0.71. A negative result is dropped and not counted as a
        // sample.
        float wet = std::abs(sample.local.z - m_box.min.z) + (weight - 1.0f);
        if (wet < 0.0f) {
            return 0.0f;
        }
        if (IsBoat(m_body)) {
            wet = Square(weight * wet);
        }
        m_volume += wet;
        const CVector ratio = m_step / std::max({m_step.x, m_step.y, m_step.z});
        const CVector point(sample.local.x * ratio.x, sample.local.y * ratio.y,
                            (m_box.min.z + sample.local.z) / 2.0f * ratio.z);
        const float share = 1.0f / static_cast<float>(++m_numSamples);
        // A running mean of point times wet height: the second sample has a share of 0.5, the
        // third a third. It is not divided by the total wetness, so deeper samples push the point
        // further out.
        m_forcePoint = point * (wet * share) + m_forcePoint * (1.0f - share);
        return wet;
    }

    bool IsSubmerged() const { return m_numSamples > 0; }
    // Nine columns of the box's full height, so a body that isn't a boat reaches a share of 1 when
    // fully under at weight 1.
    float FullVolume() const { return Square(kSamplesPerSide) * m_box.Size().z; }
    float SubmergedShare() const { return IsSubmerged() ? m_volume / FullVolume() : 0.0f; }
    CVector ForcePoint() const { return m_body.matrix.RotateVector(m_forcePoint); }

private:
    /// A point that hangs over the shore sees the water that is under the body.
    float DepthAt(const CVector& point) const {
        float level = m_level;
        CWaterSurface::GetWaterLevel(level, true, point);
        return level - point.z;
    }

    const CPhysical& m_body;
    // Must stay declared before m_step, whose initialiser reads it.
    CBox3D m_box;
    CVector m_step;
    float m_level = 0.0f;
    float m_volume = 0.0f;
    CVector m_forcePoint;
    int m_numSamples = 0;
};

} // namespace

bool CBuoyancyProbe::Process(CPhysical& body, CVector& point, CVector& force, float buoyancy) {
    const std::optional<float> level = FindWater(body);
    if (!level) {
        return false;
    }
    Hull hull(body, *level);
    hull.ForEachWetSample([&hull](const Sample& sample) { hull.Accumulate(sample, 1.0f); });
    volume = hull.SubmergedShare();
    if (!hull.IsSubmerged()) {
        // A boat over water but clear of it still returns true, with `point` and `force`
        // untouched, so the caller has to set them beforehand.
        return IsBoat(body);
    }
    point = hull.ForcePoint();
    force = {0.0f, 0.0f, buoyancy * volume * CFrameTimer::timeStep};
    return true;
}

bool CBuoyancyProbe::ProcessBoat(CVehicle& boat, CVector& point, CVector& force, bool noTurn, float buoyancy) {
    const std::optional<float> level = FindWater(boat);
    if (!level) {
        return false;
    }
    const HullWeights& weights = boat.modelIndex == FixedModel::SpeedBoat ? kSpeedBoatHull : kPlainHull;
    Hull hull(boat, *level);
    hull.ForEachWetSample([&](const Sample& sample) {
        const CVector place = boat.GetPosition() + sample.offset;
        const CVector normal = CWaterSurface::GetWaterNormal(place.x, place.y);
        const float wet = hull.Accumulate(sample, weights[sample.row][sample.column]);
        const float riseSpeed = DotProduct(normal, boat.GetPointSpeed(sample.offset));
        // Water resists a rising hull less and a sinking one more: with a damping of 0.1, rising
        // at 2 gives 0.8 and sinking at 2 gives 1.2. The floor of 0 keeps the water from pulling
        // the boat down.
        const float damping = std::max(1.0f - boat.handling->suspensionDamping * riseSpeed, 0.0f);
        const float lift = wet / hull.FullVolume() * buoyancy * CFrameTimer::timeStep * damping;
        force.z += lift;
        if (!noTurn) {
            // The turning push follows the slope of the water at this sample, so waves can rock
            // the boat, while `force` only gathers the upward lift.
            boat.AddTurnForceAtPoint(normal * lift, sample.offset);
        }
    });
    volume = hull.SubmergedShare();
    point = hull.ForcePoint();
    return boat.IsBoat() || hull.IsSubmerged();
}
