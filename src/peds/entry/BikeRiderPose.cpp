// A rider leaning with the bike: sideways with the steering, forwards and back with the player's throttle.

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "peds/Ped.h"
#include "peds/player/PlayerInfo.h"
#include "render/scene/SceneMatrix.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "vehicles/HandlingData.h"
#include "vehicles/bike/Bike.h"

#include <algorithm>
#include <cmath>

namespace {

// The square of 0.3, so that the turn speed can be compared without a root.
constexpr float kMaxRiderTurnSpeedSquared = 0.09f;
constexpr float kStandingSpeed = 0.02f;
// Share of the old lean kept over one unit of time step; the rest comes from the wanted lean.
constexpr float kSideLeanKept = 0.86f;
constexpr float kForwardLeanKept = 0.89f;
/// Beyond this sideways lean the forward lean is not mixed in.
constexpr float kMixLimit = 0.56f;
constexpr float kHeadShakeSpeed = 0.3f;
constexpr float kHeadShakeDegreesPerSpeed = 6.0f;
// An up vector this low means that the bike has tipped more than 120 degrees from upright.
constexpr float kUpsideDown = -0.5f;

struct RiderLean {
    float sideways = 0.0f;   ///< Steering over lock, -1 to 1.
    float forwards = 0.0f;   ///< The player's throttle lean.
    bool forcedBack = false; ///< Rolling back too fast: the player leans fully back.
    float weight = 1.0f;     ///< Share left to the lean poses.
    // Set by RollBack, so that PoseRider leaves a rider who is no longer on the bike alone.
    bool thrownOff = false;
};

bool IsLineTouching(const CBike& bike, int line) {
    return bike.wheelContactTimer[line] > 0.0f;
}

bool FrontTouches(const CBike& bike) {
    return IsLineTouching(bike, 0) || IsLineTouching(bike, 1);
}

bool RearTouches(const CBike& bike) {
    return IsLineTouching(bike, 2) || IsLineTouching(bike, 3);
}

/// The leaning-out poses of a drive-by keep the lean poses off.
const CAnimAssoc* LeaningOut(const CPed& rider) {
    for (const AnimId anim : {AnimId::BikeDriveByLeft, AnimId::BikeDriveByRight, AnimId::BikeDriveByFront}) {
        if (const CAnimAssoc* playing = rider.FindAnim(anim)) {
            return playing;
        }
    }
    return nullptr;
}

void ThrowOff(CBike& bike, CPed& rider) {
    // Read before the driver is thrown, as the throw may change the seats. The test below keeps a
    // ped listed in both seats from being thrown twice.
    CPed* pillion = bike.passengers[0];
    bike.ThrowOffRider(WeaponType::Fall, HitQuadrant::Back, &rider, false);
    if (pillion != nullptr && pillion != &rider) {
        bike.ThrowOffRider(WeaponType::Fall, HitQuadrant::Back, pillion, false);
    }
}

void FadeStandingPoses(const CPed& rider) {
    for (const AnimId anim : {AnimId::BikeStill, AnimId::BikePushBack}) {
        if (CAnimAssoc* playing = rider.FindAnim(anim)) {
            playing->FadeOut(-4.0f);
        }
    }
}

void StandStill(CPed& rider, const CBike& bike, RiderLean& lean) {
    // A still pose that is fading out still plays: it is left to go before it is blended in afresh.
    CAnimAssoc* still = rider.FindAnim(AnimId::BikeStill);
    if (still == nullptr) {
        still = CAnimStore::BlendAssoc(rider.GetElementGroup(), bike.riderAnimGroup, AnimId::BikeStill, 2.0f);
    }
    if (still != nullptr) {
        // Looks one frame ahead at the still pose's blend and leaves the rest to the leans. At
        // 0.5, with a blend rate of 2 and a time step of 1, it will reach 0.54, so 0.46 is left.
        lean.weight = 1.0f - std::min(0.02f * still->blendDelta * CFrameTimer::timeStep + still->blendAmount, 1.0f);
    }
}

// Called only with forward below zero, and reverseSpeed is negative as well, so "less than" means
// faster backwards. With a reverseSpeed of -0.2 the pushing pose gives way at -0.3, where the
// player is also forced back, and beyond -0.7 an overturned bike throws its riders.
void RollBack(CPed& rider, CBike& bike, float forward, RiderLean& lean) {
    const float reverse = bike.handling != nullptr ? bike.handling->gearBox.reverseSpeed : 0.0f;
    if (forward < 3.5f * reverse && (bike.GetUp().z < kUpsideDown || bike.IsOverturned())) {
        ThrowOff(bike, rider);
        lean.thrownOff = true;
        return;
    }
    if (bike.gasPedal >= 0.0f || forward <= 1.5f * reverse) {
        FadeStandingPoses(rider);
        if (rider.IsPlayer() && forward < 1.5f * reverse) {
            lean.forcedBack = true;
        }
    } else if (rider.FindAnim(AnimId::BikePushBack) == nullptr) {
        CAnimStore::BlendAssoc(rider.GetElementGroup(), bike.riderAnimGroup, AnimId::BikePushBack, 4.0f);
    }
}

float SteeringLean(const CBike& bike, const RiderLean& lean) {
    const float lock = bike.handling != nullptr ? DegToRad(bike.handling->steeringLock) : 0.0f;
    // A missing or zero lock gives no lean, which also avoids dividing by zero. With a lock of 30
    // degrees, steering 15 degrees gives 0.5.
    if (lean.forcedBack || lock <= 0.0f) {
        return 0.0f;
    }
    return std::clamp(bike.steerAngle / lock, -1.0f, 1.0f);
}

/// True when the wheelie itself sets the lean and the pedals have no say.
bool PoseOnOneWheel(CBike& bike, float& wanted) {
    // The z of the forward vector is the sine of the pitch, so it compares directly with the sines
    // in the handling data.
    const float pitch = bike.GetForward().z;
    const float wheelie = bike.bikeHandling != nullptr ? bike.bikeHandling->wheelieAngleSine : 0.0f;
    const float stoppie = bike.bikeHandling != nullptr ? bike.bikeHandling->stoppieAngleSine : 0.0f;
    if (!FrontTouches(bike) && RearTouches(bike) && pitch > 0.0f) {
        if (pitch > 0.5f * wheelie) {
            bike.bikeFlags.Set(BikeFlag::OneWheelPose);
        }
        // Close to the balance point the rider leans forward by at least 0.25. With a wheelie sine
        // of 0.8 that is a pitch sine between 0.65 and 0.95, while the pose flag above is set from
        // just over 0.4.
        if (std::abs(wheelie - pitch) < 0.15f) {
            wanted = std::max(wanted, 0.25f);
            // The second test is the same as asking for a pitch below 0.4 of the stoppie sine:
            // with -0.5 the nose must be lower than -0.2.
            return true;
        }
    } else if (!RearTouches(bike) && FrontTouches(bike) && pitch < 0.0f && stoppie - pitch > 0.6f * stoppie) {
        bike.bikeFlags.Set(BikeFlag::OneWheelPose);
    }
    return false;
}

float ThrottleLean(const CPed& rider, CBike& bike, float forward, float sideways, const RiderLean& lean) {
    if (!rider.IsPlayer()) {
        return 0.0f;
    }
    if (lean.forcedBack) {
        return -1.0f;
    }
    float wanted = bike.leanInput;
    // Cleared before PoseOnOneWheel, which sets it again only while the bike is still up on one
    // wheel.
    bike.bikeFlags.Clear(BikeFlag::OneWheelPose);
    if (!PoseOnOneWheel(bike, wanted)) {
        const float topSpeed = bike.handling != nullptr ? bike.handling->gearBox.topSpeed : 0.0f;
        // Braking while moving forwards tips the rider at least slightly over the bars.
        if (forward > 0.01f && bike.brakePedal > 0.5f) {
            wanted = std::max(wanted, 0.1f);
        } else if (wanted <= 0.0f && bike.gasPedal > 0.5f && forward < 0.3f * topSpeed) {
            wanted = std::min(wanted, 0.1f);
        }
    }
    if (std::abs(sideways) > 0.3f) {
        // Fades the forward lean as the steering grows: whole up to 0.3, half at 0.43 and gone at
        // 0.56, the same limit beyond which MixLeans leaves it out.
        wanted *= std::max(1.0f + (0.3f - std::abs(sideways)) * 3.846154f, 0.0f);
    }
    return wanted;
}

float Smooth(float value, float target, float kept) {
    // Raising the share to the time step makes the smoothing independent of the frame rate: with
    // 0.86 kept, one step of 2 keeps about 0.74, just as two steps of 1 do.
    const float share = std::pow(kept, CFrameTimer::timeStep);
    return value * share + (1.0f - share) * target;
}

/// Holds a lean pose at the frame that matches the lean, with the weight given; the opposite pose gets none.
void ScrubPair(CPed& rider, AnimGroupId group, float lean, AnimId positive, AnimId negative, float weight) {
    for (const AnimId anim : {positive, negative}) {
        // A lean of exactly 0 counts as positive, so one pose of the pair is always chosen.
        const bool chosen = (anim == positive) == (lean >= 0.0f);
        CAnimAssoc* pose = rider.FindAnim(anim);
        // A missing pose is added only when it will be seen; the opposite one, if present, is just
        // given no weight.
        if (pose == nullptr && chosen && weight > 0.0f) {
            pose = CAnimStore::AddAssoc(rider.GetElementGroup(), group, anim);
        }
        if (pose == nullptr) {
            continue;
        }
        // The clock and the weight are set by hand on each pass, so the pose must neither play on
        // nor blend by itself.
        pose->flags.Clear(AssocFlag::Playing);
        pose->blendDelta = 0.0f;
        pose->blendAmount = chosen ? weight : 0.0f;
        if (chosen) {
            // The size of the lean picks the frame: a lean of 0.5 in a pose 0.4 long holds it at
            // 0.2.
            pose->SetCurrentTime(std::abs(lean) * pose->GetDuration());
        }
    }
}

void MixLeans(CPed& rider, const CBike& bike, const RiderLean& lean) {
    const float sideways = bike.riderLeanSideways;
    const float forwards = bike.riderLeanForwards;
    float t = 0.0f;
    float u = 0.0f;
    // A strong sideways lean wins outright, then a strong forward one. Otherwise the two share the
    // weight by size: 0.3 sideways and 0.1 forwards give 0.75 and 0.25. With no lean at all both
    // stay 0 and nothing is divided.
    if (std::abs(sideways) > kMixLimit) {
        u = 1.0f;
    } else if (forwards > kMixLimit) {
        t = 1.0f;
    } else if (const float sum = std::abs(sideways) + std::abs(forwards); sum > 0.0f) {
        t = std::abs(forwards) / sum;
        u = std::abs(sideways) / sum;
    }
    const float weight = LeaningOut(rider) != nullptr ? 0.0f : lean.weight;
    ScrubPair(rider, bike.riderAnimGroup, forwards, AnimId::BikeLeanForward, AnimId::BikeLeanBack, t * weight);
    ScrubPair(rider, bike.riderAnimGroup, sideways, AnimId::BikeLeanRight, AnimId::BikeLeanLeft, u * weight);
}

void ShakeHead(CPed& rider, float forward) {
    // The shake grows with speed: at 0.5 the head turns by up to 3 degrees either way, drawn
    // separately for each axis.
    const float limit = DegToRad(kHeadShakeDegreesPerSpeed * forward);
    rider.TurnBone(PedBodyPart::Head, {1.0f, 0.0f, 0.0f}, Random_Between(-limit, limit), SceneCombine::PreMultiply);
    rider.TurnBone(PedBodyPart::Head, {0.0f, 0.0f, 1.0f}, Random_Between(-limit, limit), SceneCombine::PreMultiply);
}

} // namespace

void CBike::PoseRider(CPed& rider) {
    // The leans belong to the bike: a pillion is posed by its seat alone.
    if (!IsDriver(&rider)) {
        return;
    }
    // A rider spinning this fast cannot hold on, and any pillion goes with him.
    if (rider.turnSpeed.LengthSquared() > kMaxRiderTurnSpeedSquared) {
        ThrowOff(*this, rider);
        return;
    }
    const float forward = ForwardSpeed();
    RiderLean lean;
    // A rider leaning out for a drive-by does not take the standing pose, even on a bike at rest.
    if (std::abs(forward) < kStandingSpeed && LeaningOut(rider) == nullptr) {
        StandStill(rider, *this, lean);
    } else if (forward >= 0.0f) {
        FadeStandingPoses(rider);
    } else {
        RollBack(rider, *this, forward, lean);
        if (lean.thrownOff) {
            return;
        }
    }
    for (const CAnimAssoc* taking :
         {LeaningOut(rider), static_cast<const CAnimAssoc*>(rider.FindAnim(AnimId::BikePushBack))}) {
        // Poses that take over the body lower the share of the leans by as much as they are
        // blended in, and they still count while fading out.
        lean.weight -= taking != nullptr ? taking->blendAmount : 0.0f;
    }
    lean.weight = std::max(lean.weight, 0.0f);

    lean.sideways = SteeringLean(*this, lean);
    // The smoothed leans are kept on the bike between frames, and these are what MixLeans shows;
    // the wanted leans are worked out anew each time.
    riderLeanSideways = Smooth(riderLeanSideways, lean.sideways, kSideLeanKept);
    // Given the raw steering lean, not the smoothed one, so the forward lean gives way as soon as
    // the bars turn.
    lean.forwards = ThrottleLean(rider, *this, forward, lean.sideways, lean);
    riderLeanForwards = Smooth(riderLeanForwards, lean.forwards, kForwardLeanKept);
    MixLeans(rider, *this, lean);
    if (forward > kHeadShakeSpeed) {
        ShakeHead(rider, forward);
    }
}
