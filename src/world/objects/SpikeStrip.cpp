/*
 * Takes a spike strip from the throw to the burst tyres. A deploy creates the segments folded at
 * the thrower's feet and starts the throwing animation; the per-frame update then waits for the
 * release, puts the segments into the world grid, spreads them out and finally leaves them lying.
 * The tyre test follows the state step in every update, but a strip that is still folded is too
 * short to pass its length check. The segments stay until RemoveSegments destroys them.
 */
#include "world/objects/SpikeStrip.h"

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/Log.h"
#include "base/MathUtil.h"
#include "effects/particles/ParticlePool.h"
#include "peds/CopPed.h"
#include "streaming/ModelIndices.h"
#include "streaming/anim/AnimAssoc.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/WheeledVehicle.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace {

// Two strips of 12 make 24. TryDeploy compares this with the number of living segments, not of
// strips, so segments awaiting removal still count.
constexpr int kMaxSegmentsInWorld = 2 * CSpikeStrip::kNumSegments;
constexpr AnimId kThrowAnim = AnimId::ThrowUnderarm;
/// Seconds into the throw at which the strip leaves the hand.
constexpr float kReleaseTime = 0.39f;
constexpr uint32_t kUnfoldTimeMs = 2500;
/// How far the strip opens per millisecond of unfolding: the whole way in 2,500 ms.
constexpr float kUnfoldPerMs = 0.0004f;

constexpr float kOriginAboveFeet = 1.0f;
constexpr float kBarLength = 1.8f;
constexpr float kOpenAngle = kPi / 3.0f;
constexpr float kGroundSearchDepth = 10.0f;
constexpr float kHeightAboveGround = 0.15f;
constexpr float kObstacleProbeHeight = 0.6f;
constexpr float kObstacleProbeRadius = 0.3f;

constexpr float kMinLength = 0.1f;
constexpr float kSearchHeight = 0.2f;
constexpr int kMaxVehicles = 15;
constexpr float kSpikeReach = 0.1f;
constexpr int kNumPuffs = 4;
constexpr float kPuffSpacing = 0.15f;
constexpr float kPuffSpeed = 0.1f;

using WheelPieces = CWheeledVehicle::PerLine<int>;
constexpr WheelPieces kCarWheels = {VehiclePiece::WheelFrontLeft, VehiclePiece::WheelRearLeft,
                                    VehiclePiece::WheelFrontRight, VehiclePiece::WheelRearRight};
constexpr WheelPieces kBikeWheels = {VehiclePiece::WheelFrontLeft, VehiclePiece::WheelFrontLeft,
                                     VehiclePiece::WheelRearLeft, VehiclePiece::WheelRearLeft};

// Null when the ped has no element group or is not playing the throw. TryDeploy uses it to refuse
// a second throw, HasLeftHand to time the release.
const CAnimAssoc* FindThrow(const CPed& ped) {
    const SceneElementGroup* group = ped.GetElementGroup();
    return group != nullptr ? FindAssocById(group, kThrowAnim) : nullptr;
}

// Searches only the ten units below the position, and keeps the position's own height if there is
// no ground. Ground at 4.0 gives 4.15.
float LyingHeight(const CVector& position) {
    CCollisionContact contact;
    CEntity* ground = nullptr;
    const bool found = CWorldGrid::ProbeVertical({position.XY(), position.z - kGroundSearchDepth}, position.z, contact,
                                                 ground, {.buildings = true, .dummies = true});
    return found ? contact.point.z + kHeightAboveGround : position.z;
}

// The sphere spans 0.3 to 0.9 above the lying height, so low edges do not stop the strip. Vehicles
// and peds are not looked for either.
bool IsObstructed(const CVector2D& point, float height) {
    return CWorldGrid::FindEntityTouchingSphere({point, height + kObstacleProbeHeight}, kObstacleProbeRadius, nullptr,
                                                {.buildings = true, .objects = true}) != nullptr;
}

void Puncture(CWheeledVehicle& vehicle, int line) {
    vehicle.BurstTyre((vehicle.IsBike() ? kBikeWheels : kCarWheels)[line], true);
    CVector point = vehicle.wheelContacts[line].point;
    for (int i = 0; i < kNumPuffs; ++i) {
        point.z += kPuffSpacing;
        CParticlePool::AddParticle(eParticleType::BulletDust, point, vehicle.GetRight() * kPuffSpeed);
    }
}

void TestWheels(CWheeledVehicle& vehicle, std::span<const WatchedPtr<CStingerSegment>> segments) {
    const CVehicleModelInfo* model = CModelInfoStore::GetVehicle(vehicle.modelIndex);
    // A wheel scale of 0.7 gives a reach of 0.8, compared below as 0.64 against the squared
    // distance. Without a model only the 0.1 remains.
    const float reach = (model != nullptr ? model->wheelScale : 0.0f) + kSpikeReach;
    for (int line = 0; line < CWheeledVehicle::kNumLines; ++line) {
        // The control step may already have reset this frame's ratios, so the ones that it saw are what counts.
        if (vehicle.prevSpringRatio[line] >= 1.0f) {
            continue;
        }
        for (const CStingerSegment* segment : segments) {
            if (segment != nullptr &&
                DistanceSquared(segment->GetPosition(), vehicle.wheelContacts[line].point) < Square(reach)) {
                Puncture(vehicle, line);
            }
        }
    }
}

} // namespace

CStingerSegment::CStingerSegment(int model) {
    InitAsThrown(model);
    ownerKind = ObjectOwnerKind::Special;
    // The collision pass skips entities without this flag, so the bars neither push nor get
    // pushed.
    flags.Clear(EntityFlag::Collidable);
    // Paired with the decrement in the destructor; TryDeploy's limit relies on the two staying in
    // step.
    ++count;
}

CStingerSegment::~CStingerSegment() {
    --count;
}

void CSpikeStrip::TryDeploy(CPed& officer) {
    // CreateSegments must stay last: it has side effects, and the short circuit keeps it from
    // running when any earlier test refuses.
    if (CStingerSegment::count >= kMaxSegmentsInWorld || officer.inVehicle || !officer.IsAliveAndActive() ||
        FindThrow(officer) != nullptr || active || !CreateSegments(officer)) {
        return;
    }
    officer.LeaveRoute();
    // HasLeftHand insists on this state, so an officer who is put into another one before the
    // release never lets go of the strip.
    officer.state = ePedState::DeployStinger;
    if (SceneElementGroup* group = officer.GetElementGroup()) {
        CAnimStore::AddAssoc(group, AnimGroupId::Man, kThrowAnim);
    }
}

bool CSpikeStrip::CreateSegments(CPed& thrower) {
    const int model = CModelIndices::Get(ModelEntry::Stinger);
    // Room for the whole strip is checked before anything changes, so a failure leaves the old
    // state untouched.
    if (model < 0 || CPools::ObjectPool->CountFree() < kNumSegments) {
        LogError("No %s for a spike strip", model < 0 ? "model" : "room in the object pool");
        return false;
    }
    carrier = &thrower;
    active = true;
    position = thrower.GetPosition() - CVector(0.0f, 0.0f, kOriginAboveFeet);
    heading = thrower.GetHeading() + kHalfPi;
    for (WatchedPtr<CStingerSegment>& segment : segments) {
        // The segments exist but are not in the world grid until StartUnfolding adds them.
        segment = new CStingerSegment(model);
        segment->SetHeading(thrower.GetHeading());
        segment->SetPosition(position);
    }
    // Entry 0 is no offset, entry 30 is 1.8 * sin 30° = 0.9 along the thrower's forward direction,
    // and entry 59 about 1.54. As the table is filled here, the strip keeps its direction even if
    // the thrower turns later.
    for (int degrees = 0; degrees < kNumUnfoldSteps; ++degrees) {
        unfoldOffsets[degrees] =
            thrower.GetForward().XY() * (kBarLength * std::sin(DegToRad(static_cast<float>(degrees))));
    }
    state = SpikeStripState::WaitingForThrow;
    startTime = CFrameTimer::gameTime;
    return true;
}

void CSpikeStrip::Update() {
    switch (state) {
    case SpikeStripState::WaitingForThrow:
        if (HasLeftHand()) {
            StartUnfolding();
        }
        break;
    case SpikeStripState::Unfolding:
        // The start time is that of the deploy, so the wait for the release counts towards the
        // 2,500 ms. The unsigned subtraction stays right when the clock wraps.
        if (const uint32_t elapsed = CFrameTimer::gameTime - startTime; elapsed > kUnfoldTimeMs) {
            state = SpikeStripState::Laid;
        } else {
            LayOut(static_cast<float>(elapsed) * kUnfoldPerMs);
        }
        break;
    case SpikeStripState::Laid:
        if (carrier != nullptr && carrier->IsCop()) {
            static_cast<CCopPed&>(*carrier).throwsSpikeStrip = false;
        }
        break;
    }
    BurstTyres();
}

// The carrier can be gone or in another state by now, and then the strip simply goes on waiting.
bool CSpikeStrip::HasLeftHand() const {
    if (carrier == nullptr || carrier->inVehicle || carrier->state != ePedState::DeployStinger) {
        return false;
    }
    const CAnimAssoc* throwing = FindThrow(*carrier);
    return throwing != nullptr && throwing->currentTime > kReleaseTime;
}

// Call only after HasLeftHand has returned true, since the carrier is used without a null check.
void CSpikeStrip::StartUnfolding() {
    state = SpikeStripState::Unfolding;
    for (CStingerSegment* segment : segments) {
        if (segment != nullptr) {
            CWorldGrid::AddEntity(segment);
        }
    }
    carrier->GoIdle();
}

// At a fraction of 0.5 the step is entry 30, or 0.9, and the bars stand 30° either side of the
// heading. A fraction of 1 would give index 60, which the clamp turns into 59. The six pairs then
// reach about 6 * 1.54 = 9.3 from the start.
void CSpikeStrip::LayOut(float fraction) {
    CVector2D step = unfoldOffsets[std::clamp(SaturatingCast<int>(fraction * kNumUnfoldSteps), 0, kNumUnfoldSteps - 1)];
    const float height = LyingHeight(position);
    const float opening = fraction * kOpenAngle;
    CVector2D point = position.XY();
    for (int i = 0; i < kNumSegments; ++i) {
        // The strip grows no further than the first thing in its way.
        if (IsObstructed(point + step, height)) {
            // The step stays zero for the rest of the loop, so the remaining pairs pile up at the
            // last free point.
            step = {};
        }
        const bool startsPair = i % 2 == 0;
        if (startsPair) {
            // Only even segments advance; the odd one that follows lies at the same point with the
            // opposite angle, which forms the cross.
            point += step;
        }
        if (CStingerSegment* segment = segments[i]) {
            segment->SetHeading(WrapRadiansClamped(startsPair ? heading + opening : heading - opening));
            segment->SetPosition({point, height});
        }
    }
}

void CSpikeStrip::BurstTyres() {
    if (segments.front() == nullptr || segments.back() == nullptr) {
        return;
    }
    const CVector& first = segments.front()->GetPosition();
    const CVector& last = segments.back()->GetPosition();
    const float length = Distance(first, last);
    if (length < kMinLength) {
        return;
    }
    std::array<CEntity*, kMaxVehicles> found = {};
    // The radius is the full length around the middle, twice what the bars cover, so vehicles
    // whose centres lie beyond the ends are found too.
    const CVector middle = Lerp(first, last, 0.5f) + CVector(0.0f, 0.0f, kSearchHeight);
    const int count = CWorldGrid::CollectEntitiesNearPoint(middle, length, {.vehicles = true}, found);
    for (CEntity* entity : std::span(found).first(count)) {
        // Null for a vehicle that is not wheeled, which has no contact lines to test.
        if (CWheeledVehicle* vehicle = entity->AsVehicle()->AsWheeled()) {
            TestWheels(*vehicle, segments);
        }
    }
}

void CSpikeStrip::RemoveSegments() {
    for (CStingerSegment* segment : segments) {
        if (segment != nullptr) {
            CWorldGrid::DestroyEntity(segment);
        }
    }
    // Lets TryDeploy start anew; CreateSegments resets the state and the start time.
    active = false;
}
