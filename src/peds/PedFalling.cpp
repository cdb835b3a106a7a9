// Jumping, falling and landing, and working free of whatever holds a pedestrian in the air.

#include <algorithm>
#include <cmath>
#include <optional>

#include "audio/SoundFrontEnd.h"
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "peds/Ped.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "traffic/RoadGraph.h"
#include "vehicles/Train.h"
#include "world/WorldGrid.h"

namespace {

constexpr CWorldFilter kFootholds = {.buildings = true, .vehicles = true, .objects = true};
/// What a pedestrian's feet may rest on when the probe finds no ground under it: another pedestrian too.
constexpr CWorldFilter kAnythingUnderfoot = {.buildings = true, .vehicles = true, .peds = true, .objects = true};

/// It steps down this far without falling.
constexpr float kStepDown = 0.5f;
/// How far below its feet a falling pedestrian sees the ground coming.
constexpr float kGroundAhead = 3.0f;
/// Height of its origin above the ground at which the landing begins.
constexpr float kLandingHeight = 1.3f;
// Distances fallen.
constexpr float kFlailingFall = 10.0f;
constexpr float kHeavyFall = 11.0f;

constexpr uint32_t kRescueGhostMs = 5000;

std::optional<float> FindGround(const CVector& from, float endZ) {
    CCollisionContact contact;
    CEntity* entity = nullptr;
    return CWorldGrid::ProbeVertical(from, endZ, contact, entity, kFootholds) ? std::optional(contact.point.z)
                                                                              : std::nullopt;
}

/// The fall animations serve other ends too, so their templates are set up for each use.
void SetTemplateFlags(AnimId anim, AssocFlags extra) {
    if (CAnimAssoc* source = CAnimStore::GetGroupAssoc(AnimGroupId::Man, anim)) {
        source->flags = extra | AssocFlags{AssocFlag::FreeWhenFaded, AssocFlag::Partial};
    }
}

void Flail(CPed& ped) {
    if (const CAnimAssoc* flail = ped.FindAnim(AnimId::FallCollapse); flail == nullptr) {
        SetTemplateFlags(AnimId::FallCollapse, {AssocFlag::Looping, AssocFlag::RootMotion});
        ped.BlendAnim(AnimId::FallCollapse, 4.0f);
    } else if (flail->blendAmount >= 1.0f) {
        ped.airborne.fallDistance = kHeavyFall;
    }
}

CAnimAssoc* PlayLanding(CPed& ped) {
    if (ped.airborne.fallDistance >= kHeavyFall) {
        SetTemplateFlags(AnimId::FallFall, {AssocFlag::RootMotion});
        if (ped.IsPlayer()) {
            ped.RequestSpeech(SpeechPhrase::HardLanding);
            CSoundFrontEnd::AddEntityEvent(ped.audioHandle, eSoundEvent::Landing);
        }
        return ped.AddAnim(AnimId::FallFall);
    }
    const bool hard =
        ped.FindAnim(AnimId::FallFall) != nullptr || (ped.IsCop() && ped.pedFlags.Test(PedFlag::KnockedIntoAir));
    CSoundFrontEnd::AddEntityEvent(ped.audioHandle, hard ? eSoundEvent::HardLanding : eSoundEvent::Landing);
    if (hard) {
        ped.pedFlags.Clear(PedFlag::KnockedIntoAir);
        if (ped.IsPlayer()) {
            ped.RequestSpeech(SpeechPhrase::HardLanding);
        }
    }
    return ped.AddAnim(AnimId::FallLand);
}

// ---- Stuck in the air ----

void LandAtOnce(CPed& ped) {
    ped.UpdateRenderFrame();
    ped.StartLanding();
    ped.pedFlags.Set(PedFlag::OnGround);
}

void FadeOutGlide(CPed& ped) {
    CAnimAssoc* glide = ped.FindAnim(AnimId::JumpGlide);
    if (glide == nullptr) {
        glide = ped.FindAnim(AnimId::FallGlide);
    }
    if (glide != nullptr) {
        glide->FadeOut(-3.0f);
    }
}

/// A centred stick counts as pushed straight ahead: the player then faces the way the camera looks.
void FaceWalkStick(CPed& player, const CPad& pad) {
    player.heading = std::atan2(static_cast<float>(-pad.WalkX()), static_cast<float>(-pad.WalkY())) - gCamera.m_heading;
    player.targetHeading = player.heading;
    player.SetHeading(player.heading);
}

void LetPlayerStruggle(CPed& player) {
    const CPad& pad = CPad::Player();
    if (player.state != ePedState::Jump && pad.JumpPressed()) {
        if (pad.WalkX() != 0 || pad.WalkY() != 0) {
            FaceWalkStick(player, pad);
        }
        player.StartJump();
        player.reactionTime = 0;
        return;
    }
    FaceWalkStick(player, pad);
    FadeOutGlide(player);
    if (player.state == ePedState::Jump) {
        player.SetState(ePedState::Idle);
    }
}

void WorkFree(CPed& ped) {
    constexpr uint32_t kProbePeriod = 8;
    if ((ped.FramePhase() + 3) % kProbePeriod == 0) {
        const CVector& position = ped.GetPosition();
        if (const auto groundZ = FindGround(position + CVector(0.0f, 0.0f, 1.0f), position.z - kPedFeetOffset)) {
            ped.StandAtHeight(*groundZ);
            LandAtOnce(ped);
        }
    } else if (ped.IsPlayer()) {
        LetPlayerStruggle(ped);
    } else {
        FadeOutGlide(ped);
    }
}

/// For a pedestrian that rides along an edge: it is put on the ground at one side, and thrown off towards the higher.
void TipOffEdge(CPed& ped, const CVector& travel) {
    constexpr float kProbeDepth = 20.0f;
    constexpr float kNoGround = 500.0f;
    /// The push off the edge, along the side and upwards alike.
    constexpr float kThrowForce = 4.0f;
    /// Of the side vector, moved at once.
    constexpr float kThrowStep = 0.25f;
    constexpr int32_t kTippedOverMs = 1000;
    // Tilted upwards, so the probe on the left starts above the ped and the one on the right below it.
    const CVector side = CVector(-travel.y, travel.x, 1.0f).Normalised();
    const CVector position = ped.GetPosition();
    const auto left = FindGround(position + side, position.z - kProbeDepth);
    const auto right = FindGround(position - side, position.z - kProbeDepth);

    const float feet = position.z - kPedFeetOffset;
    std::optional<float> ledge;
    if (left && *left > feet) {
        ledge = left;
    } else if (left && *left < feet && right && *right > feet) {
        ledge = right;
    }
    if (ledge && !ped.pedFlags.Test(PedFlag::HeadAgainstCeiling)) {
        ped.StandAtHeight(*ledge);
        LandAtOnce(ped);
    }

    const CVector away = left.value_or(kNoGround) > right.value_or(kNoGround + 1.0f) ? side : -side;
    ped.AddMoveForceClamped({away.XY() * kThrowForce, kThrowForce});
    ped.SetPosition(ped.GetPosition() + away * kThrowStep);
    ped.heading = away.XY().Heading();
    ped.targetHeading = ped.heading;
    ped.SetHeading(ped.heading);
    if (ped.state != ePedState::KnockedDown && !ped.pedFlags.Test(PedFlag::DeathAnimPlaying)) {
        ped.SetKnockedDown(kTippedOverMs, AnimId::KoSkidBack, true);
    }
    ped.pedFlags.Clear(PedFlag::Falling);
}

/// During a jump the wait's end counts the milliseconds spent on the slope; at first the jumper is helped up it.
void PushOffSlope(CPed& ped) {
    constexpr uint32_t kHelpedMs = 300;
    /// A larger wait end is still a time of its own, and the count starts from 0.
    constexpr uint32_t kLongestCountMs = 2000;
    /// The count stops growing here.
    constexpr uint32_t kCountCapMs = 1000;
    // Times the collision normal: off the slope, or back up it for a jumper.
    constexpr float kSlopePush = 2.0f;
    constexpr float kHelpedPush = -4.0f;
    float push = kSlopePush;
    if (ped.state == ePedState::Jump) {
        if (ped.waitEnd > kLongestCountMs) {
            ped.waitEnd = 0;
        } else if (ped.waitEnd < kCountCapMs) {
            ped.waitEnd += CFrameTimer::TimeStepMs();
        }
        if (ped.waitEnd < kHelpedMs) {
            push = kHelpedPush;
        }
    }
    ped.AddMoveForceClamped({ped.damageNormal.XY() * push, 0.0f});
}

} // namespace

void CPed::StartJump() {
    if (inVehicle || state == ePedState::Jump || FindAnim(AnimId::JumpLaunch) != nullptr ||
        (groundSurface == SurfaceKind::SteepSlope && DotProduct(GetForward(), damageNormal) < 0.0f)) {
        return;
    }
    CAnimAssoc* launch = BlendAnim(AnimId::JumpLaunch, 8.0f);
    if (launch == nullptr) {
        return;
    }
    StorePreviousState();
    SetState(ePedState::Jump);
    launch->SetFinishCallback(JumpTakeOffAnimDone, this);
    targetHeading = heading;
    airborne.fallDistance = 0.0f;
}

bool CPed::IsGroundMissing() {
    const CVector feet = GetPosition() - CVector(0.0f, 0.0f, kPedFeetOffset);
    if (inVehicle || FindGround(GetPosition(), feet.z - kStepDown)) {
        return false;
    }
    return state == ePedState::Jump ||
           CWorldGrid::FindEntityTouchingSphere(feet, 0.15f, this, kAnythingUnderfoot) == nullptr;
}

void CPed::StartFalling() {
    if (pedFlags.Test(PedFlag::Falling)) {
        return;
    }
    airborne.fallDistance = 0.0f;
    pedFlags.Set(PedFlag::Falling);
    SetTemplateFlags(AnimId::FallGlide, {AssocFlag::Looping});
    BlendAnim(AnimId::FallGlide, 4.0f);
    if (state == ePedState::Fight) {
        EndFight(FightExit::RelaxQuickly);
    } else if (state == ePedState::Attack) {
        FinishAttack();
        ClearFightAndAim();
    }
}

void CPed::ProcessFalling() {
    if (moveSpeed.z >= 0.0f || pedFlags.Test(PedFlag::DeathAnimPlaying) || IsDyingOrDead()) {
        return;
    }
    airborne.fallDistance += distanceMoved;
    const float height = GetPosition().z;
    if (const auto groundZ = FindGround(GetPosition(), height - kPedFeetOffset - kGroundAhead)) {
        if (height - *groundZ < kLandingHeight || pedFlags.Test(PedFlag::OnGround)) {
            StartLanding();
        }
    } else if (state != ePedState::RopeDescent && airborne.fallDistance > kFlailingFall) {
        Flail(*this);
    }
}

void CPed::StartLanding() {
    if (IsDyingOrDead() || (pedFlags.Test(PedFlag::Drowning) && FindAnim(AnimId::FallFall) != nullptr)) {
        return;
    }
    SetAssocsBlendDelta(GetElementGroup(), {AssocFlag::Partial}, -kInstantBlend);
    CAnimAssoc* landing = PlayLanding(*this);
    pedFlags.Clear(PedFlag::Falling);
    pedFlags.Set(PedFlag::Landing);
    airborne.fallDistance = 0.0f;
    FinishAnimWith(landing, LandAnimDone);
}

void CPed::LandAnimDone(CAnimAssoc* assoc, void* data) {
    CPed& ped = *static_cast<CPed*>(data);
    if (assoc != nullptr) {
        assoc->blendDelta = -kInstantBlend;
    }
    ped.pedFlags.Clear(PedFlag::Landing);
    if (ped.state == ePedState::Jump) {
        ped.RevertState();
    }
}

void CPed::ProcessStuckInAir() {
    const bool falling = pedFlags.Test(PedFlag::Falling) && !IsDyingOrDead();
    const bool thrown = state == ePedState::KnockedDown && !pedFlags.TestAny({PedFlag::OnGround, PedFlag::WasOnGround});
    if (!falling && !thrown) {
        return;
    }
    // Any other value is a time, and the count starts afresh.
    if (reactionTime < 1 || reactionTime > kMaxAirborneStuckCount) {
        reactionTime = 0;
        airborne.stuckStart = GetPosition();
    }
    const auto frames = static_cast<float>(++reactionTime);
    const float steps = frames * std::max(CFrameTimer::timeStep, 0.5f);
    const CVector travel = GetPosition() - airborne.stuckStart;
    const bool held = steps > 12.5f && travel.LengthSquared() < frames * 0.01f;
    const bool notSinking = steps > 25.0f && std::abs(travel.z) < frames * 0.004f;

    if (held || (notSinking && numTouched >= 2)) {
        WorkFree(*this);
    } else if (notSinking && numTouched == 1 && touched[0] != nullptr && touched[0]->IsBuilding()) {
        TipOffEdge(*this, travel);
    } else if (damageNormal.z > 0.4f) {
        PushOffSlope(*this);
    }
}

void CPed::RescueFromBelowMap() {
    const int node = CRoadGraph::FindNearestNode(GetPosition(), RoadNetwork::Peds, CRoadGraph::kAnyDistance);
    const TrainTrackPoint* track = node >= 0 ? CTrain::FindNearestTrackPoint(GetPosition()) : nullptr;
    if (track == nullptr || DistanceSquared(track->position, GetPosition()) >
                                DistanceSquared(CRoadGraph::NodePosition(node), GetPosition())) {
        return;
    }
    CVector spot = track->position;
    SnapToGround(spot);
    matrix = CMatrix::Translation(spot);
    moveSpeed = {};
    collisionResponse = false;
    collisionOff = true;
    collisionOffEnd = CFrameTimer::gameTime + kRescueGhostMs;
}
