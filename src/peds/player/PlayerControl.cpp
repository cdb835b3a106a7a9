// The player's step of each frame: what the pad does to him in each state.

#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/player/PlayerPed.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "vehicles/automobile/Automobile.h"
#include "world/WorldGrid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace {

// In units of timeStep, the barrel needs about 35 to reach this at 0.013 each, and 150 to come to
// rest at 0.003.
constexpr float kFullBarrelSpin = 0.45f;
constexpr uint32_t kDyingMs = 4000;
constexpr uint32_t kStillAfterMs = 500;

bool IsStickPushed(const CPad& pad) {
    return pad.WalkX() != 0 || pad.WalkY() != 0;
}

void NoteBoatContact(CPlayerPed& ped) {
    const auto isBoat = [](const CEntity* entity) {
        return entity != nullptr && entity->IsVehicle() && entity->AsVehicle()->IsBoat();
    };
    // Standing on a boat settles it at once. Otherwise the search runs on one frame in 16, shifted
    // by randomSeed, and the flag keeps its last value in between.
    if (isBoat(ped.ground.entity)) {
        ped.pedFlags.Set(PedFlag::MayClimbAshore);
    } else if ((CFrameTimer::frameCounter + ped.randomSeed) % 16 == 0) {
        // Any boat will do: a car moored alongside must not hide the one beyond it.
        constexpr float kBoatReach = 7.0f;
        std::array<CEntity*, 16> near{};
        const int count =
            CWorldGrid::CollectEntitiesTouchingSphere(ped.GetPosition(), kBoatReach, {.vehicles = true}, near);
        // Only the first count entries were filled; the rest of the array is null.
        const auto found = std::span(near).first(static_cast<size_t>(count));
        ped.pedFlags.Set(PedFlag::MayClimbAshore, std::ranges::any_of(found, isBoat));
    }
}

// screenEffectFrames is both the frames left and the strength of the effect. It counts down only
// while screenEffectFading is set; until then the effect holds.
void UpdateEffects(CPlayerPed& ped) {
    if (ped.slowMotionOn && CFrameTimer::gameTime > ped.slowMotionEnd) {
        ped.EndSlowMotion();
    }
    if (ped.screenEffectFading && ped.screenEffectFrames > 1) {
        --ped.screenEffectFrames;
    } else if (ped.screenEffectFading) {
        // The last frame clears the filter, and the zero keeps the test below from switching it on
        // again.
        ped.screenEffectFrames = 0;
        ped.screenEffectFading = false;
        gCamera.m_screenFilter.ClearEffectAmount();
    }
    if (ped.screenEffectFrames != 0) {
        // 255 is full strength, so 51 gives 0.2.
        gCamera.m_screenFilter.SetEffectAmount(ped.screenEffectFrames / 255.0f);
    }
}

void SpinMinigun(CPlayerPed& ped) {
    const CWeaponDataEntry& data = CWeaponData::Get(WeaponType::Minigun);
    const CAnimAssoc* fire = FindAssocById(ped.GetElementGroup(), AnimId::WeaponFire);
    float& spin = ped.barrel.spinSpeed;
    // Subtracting timeStep gives the animation's time before this frame's advance, so the frame
    // that crosses animLoopEnd still counts as firing.
    if (ped.state == ePedState::Attack && fire != nullptr && fire->currentTime - fire->timeStep < data.animLoopEnd) {
        spin = std::min(spin + 0.013f * CFrameTimer::timeStep, kFullBarrelSpin);
        // The shots are heard only with the button held, ammunition left and the loop reached;
        // before that, or with no rounds, the bare spin is heard, louder or softer by its share of
        // full speed.
        if (CPad::Player().AttackValue() != 0 && ped.CurrentWeapon().ammoTotal > 0 &&
            fire->currentTime >= data.animLoopStart) {
            CSoundFrontEnd::AddEntityEvent(ped.audioHandle, eSoundEvent::MinigunFire);
        } else {
            CSoundFrontEnd::AddEntityEvent(ped.audioHandle, eSoundEvent::MinigunSpin, spin / kFullBarrelSpin);
        }
        return;
    }
    // Heard once, as he stops from full spin: the line below takes the speed under the limit, so
    // the next frame does not pass the test.
    if (spin >= kFullBarrelSpin) {
        CSoundFrontEnd::AddEntityEvent(ped.audioHandle, eSoundEvent::MinigunWindDown);
    }
    spin = std::max(spin - 0.003f * CFrameTimer::timeStep, 0.0f);
}

void SoundWeapon(CPlayerPed& ped) {
    const WeaponType weapon = ped.CurrentWeapon().type;
    if (weapon == WeaponType::Minigun) {
        SpinMinigun(ped);
    } else if (weapon == WeaponType::Chainsaw && ped.state != ePedState::Attack && !ped.inVehicle) {
        CSoundFrontEnd::AddEntityEvent(ped.audioHandle, eSoundEvent::ChainsawIdle);
    }
}

// Stamina comes back at 0.15 per unit of timeStep while running and at 0.5 otherwise. From -150 to
// 0 that is 1000 units at a run and 300 at rest.
void RecoverStamina(CPlayerPed& ped) {
    if (ped.gait != ePedGait::Sprint) {
        const float rate = ped.gait == ePedGait::Run ? 0.15f : 0.5f;
        ped.stamina.current = std::min(ped.stamina.current + rate * CFrameTimer::timeStep, ped.stamina.maximum);
    }
}

/// He pulls a swinging door shut as soon as he has a hand free.
void ShutDriversDoor(CPlayerPed& ped, CAutomobile& car) {
    if (car.damageState.GetDoorStatus(CarDoor::FrontLeft) != eDoorStatus::Swinging) {
        return;
    }
    SceneElementGroup* body = ped.GetElementGroup();
    if (const CAnimAssoc* pull = FindAssocById(body, AnimId::CarRollDoor)) {
        // While the pull plays, the door takes its angle from the animation's time, so hand and
        // door move together.
        car.OpenDoorFromAnimation(CarPart::DoorFrontLeft, AnimId::CarRollDoor, pull->currentTime);
        return;
    }
    CPad& pad = CPad::Player();
    // Not begun when a low pull is playing or the door is already in use, nor while he
    // accelerates, steers or brakes.
    if (ElementGroupHasAnim(body, AnimId::CarRollDoorLow) || (car.doorsGettingOut & DoorUse::FrontLeft) != 0 ||
        pad.AccelerateValue() != 0 || pad.SteerX() != 0 || pad.BrakeValue() != 0) {
        return;
    }
    const AnimId anim = car.vehicleFlags.Test(VehicleFlag::LowCar) ? AnimId::CarRollDoorLow : AnimId::CarRollDoor;
    if (CAnimAssoc* pull = CAnimStore::AddAssoc(body, AnimGroupId::Man, anim)) {
        // Marks the door as taken, which keeps the next frames from adding a second pull.
        car.doorsGettingOut |= DoorUse::FrontLeft;
        pull->SetFinishCallback(CPed::OnRollDoorAnimDone, &ped);
    }
}

/// True in the states in which the pad has no say over him.
bool HandlePassiveState(CPlayerPed& ped) {
    // A player who has been told to leave the vehicle is not passive, and goes on to ControlState.
    if (ped.state == ePedState::InVehicle && ped.objective.current != ePedObjective::LeaveVehicle) {
        if (ped.vehicle && ped.vehicle->IsCar()) {
            ShutDriversDoor(ped, *ped.vehicle->AsCar());
        }
        return true;
    }
    if (!ped.IsDyingOrDead()) {
        return false;
    }
    // Repeated on each step of dying and death, so no target survives him. After 4 seconds of
    // dying he is set dead.
    ped.StopTargeting();
    if (ped.state == ePedState::Dying && CFrameTimer::gameTime - ped.injuries.deathTime > kDyingMs) {
        ped.SetStateDead();
    }
    return true;
}

/// A runner does not stop to land.
void RunOutOfLanding(CPlayerPed& ped, const CPad& pad) {
    SceneElementGroup* body = ped.GetElementGroup();
    CAnimAssoc* landing = FindAssocById(body, AnimId::FallLand);
    // Only the very first moment of the landing can be exchanged, and only at a good pace with the
    // stick still pushed; once it has begun to play it runs its course.
    if (landing == nullptr || landing->currentTime != 0.0f || ped.moveBlend <= 1.5f || !IsStickPushed(pad)) {
        return;
    }
    landing->FadeOut(-1000.0f);
    if (CAnimAssoc* roll = CAnimStore::AddAssoc(body, AnimGroupId::Man, AnimId::JumpLand)) {
        roll->SetFinishCallback(CPed::PlayerLandAnimDone, &ped);
    }
    if (ped.state == ePedState::Jump) {
        ped.RevertState();
    }
}

void RefuseUnscopedShot(const CPlayerPed& ped) {
    const WeaponType weapon = ped.CurrentWeapon().type;
    if (IsAnyOf(weapon, WeaponType::SniperRifle, WeaponType::LaserScope)) {
        CSoundFrontEnd::PlayFrontEndSound(eSoundEvent::SniperRefused);
    } else if (weapon == WeaponType::RocketLauncher) {
        CSoundFrontEnd::PlayFrontEndSound(eSoundEvent::LauncherRefused);
    }
}

// Movement comes first, then targeting, then free aim, and each looks at the state that the step
// before it left behind.
void ControlOnFoot(CPlayerPed& ped, CPad& pad) {
    // An animation that blocks movement or an attachment takes away his steps, but he can still
    // target.
    if (FindAssocByFlags(ped.GetElementGroup(), {AssocFlag::BlocksMovement}) == nullptr && !ped.attachment.entity) {
        if (gCamera.IsAimingModeRequested()) {
            ped.FireAimed(pad);
        } else if (gCamera.ActiveView().IsFollowingPlayer()) {
            ped.MoveFacingCamera(pad);
        } else if (ped.state == ePedState::Fight) {
            ped.MoveInFightStance(pad);
        } else {
            ped.MoveByStick(pad);
        }
    }
    if (ped.IsAliveAndActive() && ped.state != ePedState::PhoneCall) {
        ped.UpdateTargeting(pad);
    }
    // Placed after UpdateTargeting, which may have started or ended free aim in this very step.
    if (ped.targeting.freeAim && IsAnyOf(ped.state, ePedState::AimGun, ePedState::Attack)) {
        ped.UpdateFreeAim();
    }
}

// Here the gait leads and moveBlend follows, the reverse of walking by stick. MixWalkAndRun turns
// 1.0 into a pure walk and 1.8 into four fifths run.
void WalkToSeekPoint(CPlayerPed& ped) {
    if (ped.state == ePedState::SeekEntity && ped.seek.entity) {
        // The entity may move, so its position is fetched anew on each step.
        ped.seek.point = ped.seek.entity->GetPosition();
    }
    switch (ped.gait) {
    case ePedGait::Walk:
        ped.moveBlend = 1.0f;
        break;
    case ePedGait::Run:
        ped.moveBlend = 1.8f;
        break;
    case ePedGait::Sprint:
        ped.moveBlend = 2.5f;
        break;
    default:
        ped.moveBlend = 0.0f;
    }
    ped.UpdateMoveAnims();
    // A true result ends the seek: he goes back to his earlier state and stands.
    if (ped.ProcessSeek()) {
        ped.RevertState();
        ped.SetGait(ePedGait::Still);
    }
}

/// The d-pad, read as the layout has it: with the stick and d-pad exchanged, the stick's own directions.
bool IsMoveButtonPressed(const CPad& pad) {
    return pad.DPadUpPressed() || pad.DPadDownPressed() || pad.DPadLeftPressed() || pad.DPadRightPressed();
}

/// The stick, a fresh press of target or of a move button calls the walk off.
void WalkToVehicle(CPlayerPed& ped, const CPad& pad) {
    const bool waits = ped.pedFlags.TestAny({PedFlag::DoorBlocked, PedFlag::StaysPut});
    // He slows as he gets near: from a distance of 1 on he has the full 2.0, at 0.4 he has 0.8,
    // which is a walk. A blocked door keeps him standing where he is.
    ped.moveBlend = waits ? 0.0f : std::min(2.0f * Distance2D(ped.seek.point, ped.GetPosition()), 2.0f);
    if (pad.ControlsEnabled() && (IsStickPushed(pad) || pad.TargetPressed() || IsMoveButtonPressed(pad))) {
        ped.RevertState();
        // The wish to get in goes with the walk; any other objective is left alone.
        if (IsAnyOf(ped.objective.current, ePedObjective::EnterAsPassenger, ePedObjective::EnterAsDriver)) {
            ped.RevertObjective();
        }
    }
    // Sprint has no effect at the very end: within 0.2 of the point moveBlend is under 0.4, and
    // UpdateMoveAnims mixes walk and run instead.
    if (pad.SprintHeld()) {
        ped.SetGait(ePedGait::Sprint);
    }
    ped.UpdateMoveAnims();
}

void GlideAfterLaunch(CPlayerPed& ped) {
    const CAnimAssoc* launch = FindAssocById(ped.GetElementGroup(), AnimId::JumpLaunch);
    // The glide waits until the launch has played to its end; without a launch on the body nothing
    // is blended in.
    if (launch != nullptr && launch->currentTime >= launch->GetDuration()) {
        CAnimStore::BlendAssoc(ped.GetElementGroup(), AnimGroupId::Man, AnimId::FallGlide, 8.0f);
    }
}

/// False while he is in the air, when the rest of the step is left out.
bool ControlState(CPlayerPed& ped, CPad& pad) {
    using enum ePedState;
    // The branch is chosen by the state at entry, so a handler that changes it does not set off a
    // second one in the same step.
    const ePedState state = ped.state;
    if (IsAnyOf(state, None, Idle, FleeFromPoint, FleeFromEntity, Attack, Fight, AimGun, PhoneCall)) {
        ControlOnFoot(ped, pad);
    } else if (IsAnyOf(state, SeekEntity, SeekPosition, FollowRoute)) {
        WalkToSeekPoint(ped);
    } else if (state == ScopeAim &&
               IsAnyOf(ped.CurrentWeapon().type, WeaponType::SniperRifle, WeaponType::LaserScope)) {
        // Sniper weapons fire through the same path as aiming on foot; what else can be in
        // ScopeAim takes FireScoped below.
        ped.FireAimed(pad);
    } else if (state == ScopeAim) {
        ped.FireScoped(pad);
    } else if (IsAnyOf(state, GoToVehicle, GoToEmptyVehicle)) {
        WalkToVehicle(ped, pad);
    } else if (state == Jump) {
        ped.MoveByStick(pad);
        if (ped.pedFlags.Test(PedFlag::Falling)) {
            GlideAfterLaunch(ped);
        }
        // In the jump state only a landing lets FinishStep run.
        return ped.pedFlags.Test(PedFlag::Landing);
    } else if (IsAnyOf(state, KnockedDown, GettingUp, BoardTrain, LeaveTrain) ||
               (state >= OpenDoor && state <= GetOut)) {
        // The range test rests on the order of ePedState: each state placed between OpenDoor and
        // GetOut loses its target here.
        ped.StopTargeting();
    } else if (state == Arrested && ped.storedState == PulledOut && ped.specialAnim != nullptr) {
        ped.UpdateBeingPulledOut();
    }
    return true;
}

// Turns his head to where the camera looks, within 150 degrees of his heading, and only in the
// plain follow view once the camera has settled.
void LookWithCamera(CPlayerPed& ped) {
    constexpr float kLeastTurn = DegToRad(30.0f);
    constexpr float kMostTurn = DegToRad(150.0f);
    if (gCamera.ActiveMode() != eCamMode::FollowPed || gCamera.m_interpolating) {
        return;
    }
    const float turn = WrapRadiansClamped(gCamera.m_matrix.forward.Heading() - ped.heading);
    // Within 30 degrees the camera looks about where he does, so the head is let go, as it is in a
    // fight or at a vehicle's door.
    if (std::abs(turn) <= kLeastTurn ||
        IsAnyOf(ped.state, ePedState::Attack, ePedState::Fight, ePedState::GetIn, ePedState::GetOut)) {
        ped.ClearLookAt();
        return;
    }
    // Behind him, the head stays on the side that it is on rather than swing across.
    const float lastTurn = WrapRadiansClamped(ped.look.heading - ped.heading);
    // With the camera at -170 and the head at +120, he looks to +150 and not across to -150. At
    // 100 the head simply goes to 100.
    const float look = std::abs(turn) > kMostTurn ? std::copysign(kMostTurn, lastTurn) : turn;
    ped.SetLookAtHeading(WrapRadiansClamped(ped.heading + look), true);
    // Held for five frames' time and renewed on each call, so the look runs out soon after the
    // calls cease.
    ped.HoldLook(CFrameTimer::TimeStepMs() * 5);
}

void NoteStandingStill(CPlayerPed& ped) {
    if (ped.moveSpeed.LengthSquared2D() >= Square(0.1f)) {
        ped.stillSince = 0;
        ped.standingStill = false;
    } else if (ped.stillSince == 0) {
        // stillSince holds the time at which he will count as still, half a second ahead, and not
        // the moment he stopped. Zero means that no wait is running.
        ped.stillSince = CFrameTimer::gameTime + kStillAfterMs;
    } else if (CFrameTimer::gameTime > ped.stillSince) {
        ped.standingStill = true;
    }
}

void FinishStep(CPlayerPed& ped, CPad& pad) {
    if (ped.IsAtLarge() && ped.state != ePedState::PhoneCall) {
        ped.UpdateWeaponChoice(pad);
        ped.CurrentWeapon().Update(ped.audioHandle, &ped);
    }
    // Comes after the weapon choice, so the animations fit the weapon taken up in this step.
    ped.MatchAnimGroupToWeapon();
    LookWithCamera(ped);
    // Undoes what LookWithCamera may have just set, so it has to follow it: a sprinter keeps his
    // head forward.
    if (ped.gait == ePedGait::Sprint && ped.pedFlags.Test(PedFlag::Looking)) {
        ped.ClearLookAt();
        ped.HoldLook(250);
    }
    NoteStandingStill(ped);
    // Can only clear the flag: once the target button is let go the wait is over, and pressing it
    // again does not bring it back.
    ped.targeting.waitForTargetButton &= pad.TargetHeld();
    if (ped.state != ePedState::ScopeAim &&
        (ped.state == ePedState::Attack || ped.CurrentWeapon().state == WeaponState::Firing)) {
        // Time spent in ScopeAim does not count as attacking, even while the weapon fires.
        ped.lastAttackTime = CFrameTimer::gameTime;
    }
    if (!ped.flags.Test(EntityFlag::Visible)) {
        ped.UpdateBoneMatrices();
    }
}

} // namespace

// Runs the player's whole step: what goes on whatever his state, then the ped's own update, then
// the pad. The early returns leave him without pad control for that frame.
void CPlayerPed::UpdateControl() {
    // The first test keeps a count of 0 from wrapping or going negative; when it runs out,
    // evadeFrom is forgotten with it.
    if (evadeFrames != 0 && --evadeFrames == 0) {
        evadeFrom = nullptr;
    }
    if (wanted.level > 0) {
        UpdateCoverPoints();
    }
    UpdateAttackerPlaces();
    NoteBoatContact(*this);
    UpdateEffects(*this);
    CPed::UpdateControl();
    DrawAttention();
    // Read after the ped's own update; when it is set, weapon, stamina and pad are all left for a
    // later frame.
    if (flags.Test(EntityFlag::ControlPostponed)) {
        return;
    }

    wanted.Update();
    SoundWeapon(*this);
    // Must come before the gait is set to Still below, or a sprint would look like standing and
    // win stamina back.
    RecoverStamina(*this);
    if (pedFlags.Test(PedFlag::Drowning)) {
        StopTargeting();
    }
    if (HandlePassiveState(*this)) {
        return;
    }
    if (objective.current == ePedObjective::None) {
        // Without an objective the gait does not carry over, so the handlers in ControlState have
        // to set it again in each step.
        SetGait(ePedGait::Still);
    }
    CPad& pad = CPad::Player();
    // Handled before ControlState, since it may end the jump state and so give him his on-foot
    // control in this same frame.
    if (pedFlags.Test(PedFlag::Landing)) {
        RunOutOfLanding(*this, pad);
    }
    if (pad.AttackPressed() && !gCamera.IsAimingModeRequested()) {
        RefuseUnscopedShot(*this);
    }
    // False in mid-air, and then weapon choice, look and the other closing work are skipped.
    if (ControlState(*this, pad)) {
        FinishStep(*this, pad);
    }
}
