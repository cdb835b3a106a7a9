// What every pedestrian does in every frame, before the behaviour of its kind.

#include <algorithm>
#include <cmath>

#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/Cheats.h"
#include "gameplay/Fires.h"
#include "peds/Ped.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/renderer/RenderVisibility.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"

namespace {

// Alpha per frame.
constexpr int kFadeOutRate = 8;
// Twice the fade-out rate: a rise of 160 takes 10 frames, the same fall 20. Neither rate is scaled
// by the time step.
constexpr int kFadeInRate = 16;

// Distance per unit of time step; at a step of 2 a walking ped has to cover 0.02 or the frame
// counts as stuck.
constexpr float kStuckSpeed = 0.01f;
// Dying starts at this much health, not at zero, so a ped left with a fraction of a point does not
// walk on.
constexpr float kFatalHealth = 1.0f;
// Upward speed beyond which a ped off the ground is braked; falling and slower rising are left to
// the physics.
constexpr float kDragRiseSpeed = 0.25f;
constexpr float kRiseDrag = 0.95f;
/// Somebody who faces a raised gun within this angle notices it.
constexpr float kGunNoticeAngle = DegToRad(120.0f);

// ---- Bookkeeping ----

void RestoreCollisions(CPed& ped) {
    // The end time alone is not enough. A ped that is in another state when it passes keeps its
    // collisions off until it is idle again.
    if (ped.collisionOff && ped.state == ePedState::Idle && CFrameTimer::gameTime > ped.collisionOffEnd) {
        ped.collisionOff = false;
        ped.collisionResponse = true;
    }
}

/// The group's fade alpha: the one that the ped's draw uses and the population watches.
void Fade(CPed& ped) {
    // The alpha is read back from the render object and kept nowhere else, so whoever sets it
    // elsewhere also moves the point from which the fade goes on.
    const int alpha = CRenderVisibility::GetGroupAlpha(ped.renderObject);
    // The clamp below catches the uneven last step: 5 less 8 gives 0, not -3.
    const int step = ped.pedFlags.Test(PedFlag::FadingOut) ? -kFadeOutRate : kFadeInRate;
    CRenderVisibility::SetGroupAlpha(ped.renderObject, std::clamp(alpha + step, 0, SceneElement::kOpaque));
}

// Runs for the dead and the arrested too, since UpdateControl calls it before it looks at the
// state.
void BeginFrame(CPed& ped) {
    ped.pedFlags.Clear({PedFlag::FiredThisFrame, PedFlag::PlacedBesideVehicle});
    ped.UpdateNearbyPeds();
    // Both water flags are dropped before ProcessWater, so that what DieOnceStill reads later is
    // no leftover of the last frame.
    ped.physicsFlags.Clear(PhysicsFlag::InWater);
    ped.pedFlags.Clear(PedFlag::Drowning);
    ped.ProcessWater();
}

/// What it stands on must have had its control step first, or the ped would trail behind it.
bool MustWaitForCarrier(const CPed& ped) {
    // The second control pass makes this false whatever the carrier does. Without that a ped put
    // off in the first pass could be put off again and miss its frame.
    return ped.pedFlags.Test(PedFlag::OnGround) && !CWorldGrid::secondControlPass && ped.ground.entity != nullptr &&
           ped.ground.entity->flags.Test(EntityFlag::Moved);
}

// Counts frames in a row in which the ped means to walk and hardly moves. A single frame that
// fails the test, be it through a timed wait or a standing gait, starts the count again from 0.
void CountStuckFrames(CPed& ped) {
    const bool stuck = ped.IsAliveAndActive() && ped.waitKind == ePedTimedWait::None && IsMovingGait(ped.animGait) &&
                       ped.distanceMoved < kStuckSpeed * CFrameTimer::timeStep;
    // The count stays at its maximum instead of running on, so a ped stuck for long cannot wrap
    // round to a small number.
    ped.stuckFrames = stuck ? std::min<uint8_t>(ped.stuckFrames + 1, kMaxPedStuckFrames) : 0;
}

// Turns a pending wish to wander into action as soon as the state allows it. The request is a
// flag, so it outlives frames in which it cannot be served.
void ServeWanderRequest(CPed& ped) {
    if (!ped.pedFlags.Test(PedFlag::WanderPending)) {
        return;
    }
    if (ped.IsAliveAndActive()) {
        ped.ResetToNoState();
        ped.StartWandering(ped.wander.direction);
    } else if (ped.state == ePedState::InVehicle) {
        // Nobody can wander from a seat. The wish is passed on under another flag and the ped is
        // told to get out first.
        ped.pedFlags.Set(PedFlag::WanderAfterLeaving);
        ped.SetObjectiveWithTarget(ePedObjective::LeaveVehicle, ped.vehicle);
    } else {
        // Leaves before the flag is cleared: the request stays pending and is tried again in the
        // next frame.
        return;
    }
    ped.pedFlags.Clear(PedFlag::WanderPending);
}

// ---- The body ----

bool IsResting(const CPed& ped) {
    // The speed has to be exactly zero, and no animation may be shifting the ped. Whoever stands
    // on an entity does not rest either, because that entity may move under it.
    return !ped.IsPlayer() && ped.pedFlags.Test(PedFlag::OnGround) && ped.moveSpeed.IsZero() &&
           ped.gait < ePedGait::Walk && ped.rootMotion.XY() == CVector2D() && ped.state != ePedState::Jump &&
           !ped.pedFlags.Test(PedFlag::Falling) && ped.ground.entity == nullptr;
}

// Brakes a fast rise, then runs the full physics or, for a ped that rests, the short form.
void ControlPhysics(CPed& ped) {
    if (!ped.pedFlags.Test(PedFlag::OnGround) && ped.moveSpeed.z > kDragRiseSpeed) {
        // The power makes the braking independent of the frame rate: one step of 2 gives 0.95 *
        // 0.95 = 0.9025, the same as two steps of 1. It scales the sideways speed as well as the
        // rise.
        ped.moveSpeed *= std::pow(kRiseDrag, CFrameTimer::timeStep);
    }
    if (IsResting(ped)) {
        ped.SkipControl();
    } else {
        // The base class has to be named. A plain UpdateControl would call CPed's own, which leads
        // back here without end.
        ped.CPhysical::UpdateControl();
    }
}

// Turns a dying ped into a dead one once it has come to rest. Until then it stays in the dying
// state and UpdateBody comes back here frame after frame.
void DieOnceStill(CPed& ped) {
    const CPhysical* carrier = ped.ground.entity;
    // A ped other than the player does not count as lying still on a carrier that can move. The
    // player does, whatever he lies on.
    const bool liesStill = ped.pedFlags.Test(PedFlag::OnGround) &&
                           (carrier == nullptr || ped.IsPlayer() || carrier->physicsFlags.Test(PhysicsFlag::Immovable));
    // In water, or with its collisions off, a ped may never get firm ground under it, so these two
    // end the dying without it.
    if (liesStill || ped.physicsFlags.Test(PhysicsFlag::InWater) || !ped.IsCollidable()) {
        ped.SetStateDead();
    }
    // Forgotten after the test, so the next frame judges by a contact made since then and not by
    // this one.
    ped.ground.entity = nullptr;
}

void Walk(CPed& ped) {
    // UpdateControl has already sent off those who were dead at the start of the frame. This
    // catches a ped whose state became Dead in the steps between.
    if (ped.state != ePedState::Dead) {
        // The turn comes before the matrix, so that the matrix is set with this frame's heading.
        ped.UpdateHeading();
        ped.SetHeadingMatrix();
        ped.ApplyAnimMoveSpeed();
    }
}

// Decides whether a ped in the air is falling. One that stands, or is touching something, leaves
// at the first test with its flags as they were.
void CheckFooting(CPed& ped) {
    if (!ped.IsAliveAndActive() || ped.pedFlags.Test(PedFlag::OnGround) || ped.damageEntity != nullptr) {
        return;
    }
    // Whatever it is attached to holds it up.
    if (ped.attachment.entity != nullptr) {
        ped.pedFlags.Clear(PedFlag::Falling);
    } else if (ped.IsGroundMissing()) {
        // Being off the ground is not yet falling: a ped on a step or a bump is left alone as long
        // as there is ground below.
        ped.StartFalling();
    }
    ped.pedFlags.Clear(PedFlag::HeadAgainstCeiling);
}

// Called frame after frame while AimEnding is set, until one of the first two branches clears it.
void ReleaseAim(CPed& ped) {
    if (ped.pedFlags.Test(PedFlag::Looking)) {
        // A look that is going on takes over from the aim at once, so the torso is not turned back
        // first.
        ped.pedFlags.Clear(PedFlag::AimEnding);
        ped.ik.flags.Clear({PedIKFlag::HeadOnly, PedIKFlag::AimWithArm});
    } else if (ped.ik.RestoreTorso()) {
        ped.pedFlags.Clear(PedFlag::AimEnding);
    } else if (CPlayerPed* player = ped.AsPlayer()) {
        // Reached while the torso is still on its way back: the flag stays for the next frame and
        // the player's aim is levelled meanwhile.
        player->targeting.aimPitch = 0.0f;
    }
}

void LookAndAim(CPed& ped) {
    // Cleared before aim and look are worked out, so that these marks tell what was turned in this
    // frame.
    ped.ik.flags.Clear({PedIKFlag::ForearmTurned, PedIKFlag::ArmTurned, PedIKFlag::HeadTurned,
                        PedIKFlag::TorsoTurnedByLook, PedIKFlag::TorsoTurnedByAim});
    if (ped.pedFlags.Test(PedFlag::Aiming)) {
        ped.UpdateAim();
    } else if (ped.pedFlags.Test(PedFlag::AimEnding)) {
        ReleaseAim(ped);
    }
    if (ped.pedFlags.Test(PedFlag::Looking)) {
        ped.UpdateLook();
    } else if (ped.pedFlags.Test(PedFlag::LookEnding) && ped.ik.RestoreLookAt()) {
        // Reached only when RestoreLookAt reports that it is done; until then the flag stays and
        // the head goes on turning back in later frames.
        ped.pedFlags.Clear(PedFlag::LookEnding);
    }
}

// Settles a turn that was left open. While the ped is knocked down or getting up it stays pending,
// and is made afterwards.
void MakeQuarterTurn(CPed& ped) {
    if (ped.pedFlags.Test(PedFlag::QuarterTurnPending) && ped.state != ePedState::KnockedDown &&
        ped.state != ePedState::GettingUp) {
        ped.heading -= kHalfPi;
        // Both headings move by the same amount, or the ped would turn straight back. With 2.0 and
        // 2.2 they become about 0.43 and 0.63, and the gap of 0.2 remains.
        ped.targetHeading -= kHalfPi;
        ped.pedFlags.Clear(PedFlag::QuarterTurnPending);
    }
}

// ---- The states ----

void TurnToLook(CPed& ped) {
    const CEntity* target = ped.look.entity;
    // Without an entity the stored heading is used. The last line refreshes it, so a ped whose
    // target disappears goes on facing the place where it last was.
    ped.SetTargetHeading(target != nullptr ? (target->GetPosition() - ped.GetPosition()).Heading() : ped.look.heading);
    if (const float gap = ped.targetHeading - ped.heading; std::abs(gap) > 0.05f) {
        // A fifth of the gap per frame: 1.0 shrinks to 0.8, then 0.64, and the turning ends once
        // no more than 0.05 is left.
        ped.heading += gap * 0.2f;
    }
    ped.look.heading = ped.targetHeading;
}

void FleeFromEntity(CPed& ped) {
    if (ped.flee.entity != nullptr) {
        // Until its reaction time is over the ped has not yet taken in the danger, and does not
        // steer.
        if (CFrameTimer::gameTime > ped.reactionTime) {
            ped.ProcessFlee(ped.flee.entity->GetPosition().XY());
        }
        return;
    }
    // With what it ran from gone it stops screaming and steering, and runs on until something else takes over.
    ped.pedFlags.Clear(PedFlag::ScreamDue);
    ped.RestartIdleTimer();
}

void AimGun(CPed& ped) {
    // What is aimed at may be no ped, or nothing. The aim animation below is updated all the same.
    CPed* target = ped.attack.target != nullptr ? ped.attack.target->AsPed() : nullptr;
    if (target != nullptr && target->IsHeadingAlignedWith(&ped, kGunNoticeAngle)) {
        target->ReactToShooter(&ped);
    }
    ped.UpdateAimAnim();
}

// Runs a burning ped through three cases: its time is up, it still burns, or the fire went out
// early. The player is left out because he steers himself.
void Burn(CPed& ped) {
    if (ped.IsPlayer()) {
        return;
    }
    // The end of the flight serves as the end of the burning too. Once it has passed with the fire
    // gone, nothing happens here.
    if (CFrameTimer::gameTime > ped.flee.endTime) {
        // Putting the fire out calms the ped down.
        if (ped.fire != nullptr) {
            ped.fire->PutOut();
        }
    } else if (ped.fire != nullptr) {
        // The flight is from whoever is to blame, or from the stored point if there is nobody.
        ped.ProcessFlee(ped.flee.entity != nullptr ? ped.flee.entity->GetPosition().XY() : ped.flee.point);
    } else {
        // Cleared so that nothing from before the fire is left to go back to.
        ped.storedState = ePedState::None;
        ped.StartWandering(Random_Scaled(kNumWanderDirections));
        // Started after the wander, because the wait sets the gait to Still and has to have the
        // last word. The ped stands for 2.5 seconds before it walks off.
        ped.StartTimedWait(ePedTimedWait::CatchBreath);
    }
}

/// False when its vehicle is gone, and it is to follow.
bool Ride(CPed& ped) {
    CVehicle* vehicle = ped.vehicle;
    if (vehicle == nullptr) {
        // The ped was inside something that no longer exists, so it has no sensible place to stand
        // and is removed. False keeps the rest of UpdateBehaviour off it.
        ped.inVehicle = false;
        ped.ScheduleRemoval();
        return false;
    }
    if (vehicle->IsDriver(&ped)) {
        ped.UpdateInVehicleAnims();
    } else {
        ped.GlanceAtWomen();
        ped.LookAtExpensiveCar();
    }
    CPlayerPed* player = GetCurrentPlayerPed();
    // The player standing on a boat, not sitting in it, makes the people aboard flee from him.
    // Exempt are mission peds that are also told to ignore his attacks.
    if (!ped.IsPlayer() && vehicle->IsBoat() && player != nullptr && player->ground.entity == vehicle &&
        !(!ped.IsNotMissionPed() && ped.pedFlags.Test(PedFlag::IgnoresPlayerAttacks))) {
        ped.SetObjectiveWithTarget(ePedObjective::EscapeBoarder, player);
    }
    return true;
}

/// The other states are run by the ped's kind or by animation callbacks. False when the update is to end.
bool RunState(CPed& ped) {
    // clang-format off
    switch (ped.state) {
    case ePedState::Idle:              ped.ProcessIdle(); break;
    case ePedState::LookAtEntity:
    case ePedState::LookAtHeading:     TurnToLook(ped); break;
    case ePedState::Wander:            ped.ProcessWander(); break;
    case ePedState::FleeFromPoint:     ped.ProcessFlee(ped.flee.point); break;
    case ePedState::FleeFromEntity:    FleeFromEntity(ped); break;
    case ePedState::FollowRoute:       ped.ProcessFollowRoute(); break;
    case ePedState::Attack:            ped.ProcessAttack(); break;
    case ePedState::Fight:             ped.ProcessFight(); break;
    case ePedState::Chat:              ped.ProcessChat(); break;
    case ePedState::AimGun:            AimGun(ped); break;
    case ePedState::GoToVehicle:       ped.ProcessGoToVehicle(); break;
    case ePedState::GoToEmptyVehicle:  ped.UpdateSeekVehicleObjective(); break;
    case ePedState::WaitAtVehicleDoor: ped.ProcessWaitAtVehicleDoor(); break;
    case ePedState::WaitAtSpot:        ped.ProcessWaitAtSpot(); break;
    case ePedState::OnFire:            Burn(ped); break;
    case ePedState::PhoneCall:         ped.ProcessPhoneCall(); break;
    case ePedState::KnockedDown:       ped.ProcessKnockedDown(); break;
    case ePedState::GettingUp:         ped.StartGettingUp(); break;
    case ePedState::BoardTrain:        ped.UpdateTrainBoarding(); break;
    case ePedState::LeaveTrain:        ped.UpdateTrainLeaving(); break;
    // The one state that can end the update; the others go on to the steps after the switch.
    case ePedState::InVehicle:         return Ride(ped);
    // A state without a case, such as Jump, does nothing here but still gets its move animation,
    // speech and the rest.
    default:                           break;
    }
    // clang-format on
    return true;
}

// ---- Sounds and the rest ----

void PleadIfTrapped(CPed& ped) {
    // One plea per ped: the flag set below bars a second one, and nothing here clears it. It takes
    // the player at the wheel.
    const CVehicle* vehicle = ped.vehicle;
    if (ped.pedFlags.Test(PedFlag::TrappedInVehicle) && !ped.pedFlags.Test(PedFlag::HasPleaded) && vehicle != nullptr &&
        vehicle->IsDriver(GetCurrentPlayerPed()) && vehicle->CanPassengersPanic()) {
        ped.RequestSpeech(SpeechPhrase::Scream);
        ped.pedFlags.Set(PedFlag::HasPleaded);
    }
}

void SayDelayedPhrase(CPed& ped) {
    if (ped.speech.delayedPhrase != SpeechPhrase::None && CFrameTimer::gameTime > ped.speech.delayedTime) {
        ped.RequestSpeech(ped.speech.delayedPhrase);
        // Reset at once, or the phrase would be asked for again in the next frame.
        ped.speech.delayedPhrase = SpeechPhrase::None;
    }
}

void ApplyFollowersCheat(CPed& ped) {
    CPlayerPed* player = GetCurrentPlayerPed();
    // Those who already have a leader keep him. Switching the cheat off stops the recruiting, but
    // nothing here dismisses the followers it has gained.
    if (CCheats::civiliansFollow && ped.pedType == ePedType::CivMale && ped.leader == nullptr && player != nullptr) {
        player->pedFlags.Set(PedFlag::IsLeader);
        ped.leader = player;
    }
}

// Adds the event anew in each frame that the saw is idle. UpdateBehaviour has put inVehicle right
// just before, so a ped whose vehicle is gone is heard again.
void IdleChainsaw(const CPed& ped) {
    if (!ped.IsPlayer() && ped.CurrentWeapon().type == WeaponType::Chainsaw && ped.state != ePedState::Attack &&
        !ped.inVehicle) {
        CSoundFrontEnd::AddEntityEvent(ped.audioHandle, eSoundEvent::ChainsawIdle);
    }
}

/// False when nothing more is to be done in this frame.
bool UpdateBody(CPed& ped) {
    ped.pedFlags.Clear(PedFlag::WasOnGround);
    if (MustWaitForCarrier(ped)) {
        // Tells the world that this ped is still owed its step. Nothing of body or behaviour has
        // run yet.
        ped.flags.Set(EntityFlag::ControlPostponed);
        return false;
    }
    CountStuckFrames(ped);
    if (ped.IsAliveAndActive() && ped.health <= kFatalHealth) {
        ped.StartDying();
    }
    // Cleared ahead of the collisions, so that a touch found from here on is what
    // ProcessGoToVehicle sees when RunState reaches it later in the frame.
    ped.pedFlags.Clear({PedFlag::TouchedOwnVehicle, PedFlag::StruckByVehicle});
    ped.ReactToCollision();
    if (ped.pedFlags.Test(PedFlag::Ducking)) {
        ped.UpdateCrouchAnim();
    }
    ServeWanderRequest(ped);
    ControlPhysics(ped);
    // While the death animation plays, the ped goes on through the steps below. After that it has
    // just to come to rest, and neither walks nor thinks.
    if (ped.state == ePedState::Dying && !ped.pedFlags.Test(PedFlag::DeathAnimPlaying)) {
        DieOnceStill(ped);
        return false;
    }
    ped.GiveStreamedWeapon();
    ped.ProcessFootsteps();
    Walk(ped);
    CheckFooting(ped);
    return true;
}

// The objective comes first because it may change the state, and RunState should act on the new
// one in the same frame.
void UpdateBehaviour(CPed& ped) {
    ped.RunObjective();
    LookAndAim(ped);
    if (ped.pedFlags.Test(PedFlag::Falling)) {
        ped.ProcessFalling();
    }
    MakeQuarterTurn(ped);
    if (ped.waitKind != ePedTimedWait::None) {
        ped.UpdateTimedWait();
    }
    // The ped's vehicle is gone and its removal is scheduled, so it gets no more animation or
    // speech.
    if (!RunState(ped)) {
        return;
    }
    ped.SelectMoveAnim();
    ped.DripBlood();
    ped.ServiceSpeech();
    if (ped.vehicle == nullptr) {
        ped.inVehicle = false;
    }
    PleadIfTrapped(ped);
    SayDelayedPhrase(ped);
    ApplyFollowersCheat(ped);
    IdleChainsaw(ped);
}

} // namespace

// Bookkeeping comes first and is done for whatever state the ped is in. Then the dead and the
// arrested branch off with their own short update. For the others the body goes before the
// behaviour, and the behaviour is left out when UpdateBody returns false: the ped waits for its
// carrier or is dying.
void CPed::UpdateControl() {
    // A player whose carrier has gone is let go at once: his collisions were switched off for the ride. Anybody
    // else simply goes on without it, with the weapon it was given.
    if (IsPlayer() && attachment.attached && attachment.entity == nullptr) {
        DetachFromEntity();
    }
    RestoreCollisions(*this);
    Fade(*this);
    BeginFrame(*this);
    if (state == ePedState::Dead) {
        ProcessDeadBody();
    } else if (state == ePedState::Arrested) {
        ServiceSpeech();
    } else if (UpdateBody(*this)) {
        UpdateBehaviour(*this);
    }
}
