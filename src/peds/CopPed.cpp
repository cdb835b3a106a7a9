/*
 * Equips an officer from a table of outfits and runs him on each update: the rope first, then the
 * general ped update, then one of spike strip, arrest or police work. Police measures
 * playerDistance before anything else, since the pursuit, the report of the player's car and the
 * arrest tests that follow all read it. An arrest has two stages: ArrestPed sets the states once
 * and leaves the suspect in seek.entity, and ProcessArrest holds him there on later updates until
 * he is gone or free. The functions in the unnamed namespace take the player by reference, so
 * UpdateControl calls Police only when there is one.
 */
#include "peds/CopPed.h"

#include <array>
#include <cmath>

#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/camera/Camera.h"
#include "gameplay/Ropes.h"
#include "host/LevelState.h"
#include "peds/PedBehaviour.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/anim/AnimAssoc.h"
#include "streaming/modelinfo/FixedModels.h"
#include "traffic/RoadGraph.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"
#include "world/objects/SpikeStrip.h"

namespace {

// One row of the table below, which the constructor indexes with the numeric value of CopKind; the
// rows must therefore keep the order of that enum.
struct CopOutfit {
    int model = FixedModel::StreetCop;
    WeaponType gun = WeaponType::Colt45;
    float armour = 0.0f;
    uint8_t grade = 0;
    uint8_t accuracy = 75;
};

/// By `CopKind`.
constexpr std::array<CopOutfit, 6> kOutfits = {{
    {FixedModel::StreetCop, WeaponType::Colt45, 0.0f, 208, 75},
    {FixedModel::FederalAgent, WeaponType::Mp5, 100.0f, 176, 95},
    {FixedModel::TacticalCop, WeaponType::Uzi, 50.0f, 32, 85},
    {FixedModel::TacticalCop, WeaponType::Uzi, 50.0f, 32, 85},
    {FixedModel::Soldier, WeaponType::Mp5, 100.0f, 32, 100},
    {FixedModel::FirstScriptCop, WeaponType::Uzi, 100.0f, 176, 95},
}};

constexpr int32_t kIssuedAmmo = 1000;
// Both end models belong to the range, hence the added one.
constexpr int kNumUndercoverModels = FixedModel::LastScriptCop - FixedModel::FirstScriptCop + 1;
constexpr int32_t kLevelWithoutSpikeStrips = 4;
constexpr float kArrestReach = 1.3f;
constexpr float kArrestedReach = 2.5f;
constexpr float kFallenArrestRange = 5.0f;
constexpr float kEarshot = 20.0f;
constexpr int kCrowdOfCops = 3;
constexpr int8_t kPatrolSpeed = 17;
constexpr uint32_t kPursuitBlockMs = 30000;
constexpr int kLastSidearmSlot = 6;
constexpr float kRopeJumpHeight = 2.0f;
constexpr float kSpikeStripRange = 30.0f;
/// How long the player and an officer eye each other at the least.
constexpr uint32_t kGlanceAtCopMs = 1000;

// Down or already held. Police, ArrestPed and ProcessArrest share this test, so they agree on when
// a suspect needs no further subduing.
bool IsBeaten(const CPed& ped) {
    return ped.IsDyingOrDead() || ped.state == ePedState::Arrested;
}

// Called while the officer is in pursuit and the player is still up.
void CallOut(CCopPed& cop, CPlayerPed& player) {
    if (player.wanted.copsInPursuit == 1) {
        cop.RequestSpeech(SpeechPhrase::LoneCopPursues);
        return;
    }
    const auto isLiveCop = [](const CPed* ped) { return ped != nullptr && ped->IsCop() && !ped->IsDyingOrDead(); };
    // The count must exceed 3, so it takes four live officers near the player. From then on about
    // one call in sixteen asks for a line, and the player is not made to answer.
    if (std::ranges::count_if(NearbyPedsOf(player), isLiveCop) > kCrowdOfCops) {
        if (Random_Below(16) == 0) {
            cop.RequestSpeech(SpeechPhrase::CopsSurround);
        }
        return;
    }
    cop.RequestSpeech(SpeechPhrase::CopPursues);
    if (!player.inVehicle && cop.playerDistance < kEarshot) {
        player.RequestSpeech(SpeechPhrase::PlayerTauntsCop);
        // A player who is attacking or aiming keeps his own look target.
        if (!IsAnyOf(player.state, ePedState::Attack, ePedState::AimGun)) {
            player.SetLookAtEntity(&cop, false);
            player.HoldLook(kGlanceAtCopMs);
        }
    }
}

void ResumePatrol(CCopPed& cop) {
    CVehicle* car = cop.vehicle;
    const auto isGettingIn = [](const CPed& ped) { return ped.objective.current == ePedObjective::EnterAsPassenger; };
    // The car sets off only when its driver has no driving task and is not holding a look, and it
    // is no mission car. It also waits for a colleague who still has the objective of getting in
    // as a passenger, who would otherwise be left behind.
    if (cop.state == ePedState::InVehicle && car != nullptr && car->IsDriver(&cop) &&
        car->drivingAI.mission == eDrivingMission::None && HasPassed(cop.look.holdEnd) &&
        car->creationType != eVehicleCreationType::Mission && !IsWaitingForColleague(cop, isGettingIn)) {
        StartCruising(*car, kPatrolSpeed);
    }
}

// Runs while the officer walks to a point, such as a car door, and decides what he does once
// ProcessSeek reports that he is there.
void SeekPosition(CCopPed& cop, CPlayerPed& player) {
    if (player.state == ePedState::Arrested) {
        cop.GoIdle();
        cop.SetLookAtEntity(&player, false);
        cop.HoldLook(kGlanceAtCopMs);
        cop.RevertObjective();
        return;
    }
    // While somebody is getting into the player's vehicle the officer has to come within 1.3 of
    // the point, the same reach that the other arrests at a car door use.
    if (player.vehicle != nullptr && player.vehicle->numGettingIn != 0) {
        cop.seek.radius = kArrestReach;
    }
    if (!cop.ProcessSeek() || cop.pedFlags.Test(PedFlag::MovingToCover)) {
        return;
    }
    CVehicle* car = GetCurrentPlayerVehicle();
    const float rise = cop.seek.point.z - cop.GetPosition().z;
    if (car == nullptr && player.IsEnteringVehicle()) {
        // A player caught halfway through a door has no current vehicle yet, so he is arrested
        // rather than dragged out.
        cop.ArrestPed(&player);
    } else if (rise >= 1.5f || rise <= -0.3f) {
        cop.SetGait(ePedGait::Still);
    } else if (car != nullptr && car->IsUprightAndNearlyStill() && car->numGettingIn == 0 && !car->IsTrain()) {
        cop.DragOutOccupant(car);
    }
}

void SeekEntity(CCopPed& cop, CPlayerPed& player) {
    if (cop.seek.entity == nullptr) {
        cop.RevertState();
        return;
    }
    // The entity may move, so the point is refreshed before each step of the seek.
    cop.seek.point = cop.seek.entity->GetPosition();
    if (!cop.ProcessSeek()) {
        return;
    }
    // A player who is already held can be taken from 2.5 units, one at a car door from 1.3. At a
    // distance of 2 the first is arrested, while in the second case the officer drops back to his
    // earlier state.
    const bool inReach = player.state == ePedState::Arrested
                             ? cop.playerDistance < kArrestedReach
                             : player.IsEnteringVehicle() && cop.playerDistance < kArrestReach;
    if (cop.objective.current == ePedObjective::AttackPedOnFoot && inReach) {
        cop.ArrestPed(&player);
    } else {
        cop.RevertState();
    }
}

void RunState(CCopPed& cop, CPlayerPed& player) {
    if (cop.state == ePedState::SeekPosition) {
        SeekPosition(cop, player);
    } else if (cop.state == ePedState::SeekEntity) {
        // An officer who is not seeking anything can still make the arrest if the player starts to
        // enter a vehicle right beside him.
        SeekEntity(cop, player);
    } else if (IsAnyOf(cop.state, ePedState::Idle, ePedState::Attack) && player.IsEnteringVehicle() &&
               cop.objective.current == ePedObjective::AttackPedOnFoot && cop.playerDistance < kArrestReach) {
        cop.ArrestPed(&player);
    }
}

// Called on each update for as long as giveUp is set. Off screen he is removed at once; on screen
// a building must hide his head from the camera, which is tested when FramePhase is a multiple of
// 32. Until then he stands and shoots at his objective's ped.
void VanishOrKeepFiring(CCopPed& cop) {
    const CVector head = cop.GetPosition() + CVector(0.0f, 0.0f, 0.7f);
    if (!cop.IsOnScreen() || (cop.FramePhase() % 32 == 0 &&
                              !CWorldGrid::TestLineOfSight(gCamera.GetPosition(), head, {.buildings = true}))) {
        cop.ScheduleRemoval();
    } else {
        cop.pedFlags.Set({PedFlag::GunRaised, PedFlag::FiresFromSpot, PedFlag::StaysPut});
        cop.StartAttack(cop.objective.ped);
    }
}

// Takes the first filled slot from the handgun upwards. If all are empty he keeps what he holds,
// but he still stops and is marked to fire from the spot.
void DrawGun(CCopPed& cop) {
    for (int slot = kHandgunSlot; slot <= kLastSidearmSlot; ++slot) {
        if (cop.weapons.slots[slot].type != WeaponType::Unarmed) {
            cop.SelectWeaponSlot(slot);
            break;
        }
    }
    cop.SetGait(ePedGait::Still);
    cop.pedFlags.Set(PedFlag::FiresFromSpot);
}

/// Walls keep it from its target: it shoots from there, or gives up if it is wedged in.
void DealWithWalls(CCopPed& cop) {
    if (cop.bumpCount <= 1 || cop.objective.current != ePedObjective::AttackPedOnFoot) {
        // The count is forgotten only once he makes headway, more than a hundredth of a unit per
        // time step, so bumps add up while he pushes against a wall. The second one makes him act.
        if (cop.distanceMoved >= 0.01f * CFrameTimer::timeStep) {
            cop.bumpCount = 0;
        }
        return;
    }
    cop.bumpCount = 0;
    if (CWorldGrid::FindEntityTouchingSphere(cop.GetPosition() + CVector(0.0f, 0.0f, 0.65f), 0.35f, nullptr,
                                             {.buildings = true}) != nullptr) {
        cop.giveUp = true;
        cop.LeavePursuit();
        cop.DropObjective();
        WanderAnywhere(cop);
        // For the next 30 s JoinPursuit turns him away; without this he could take a place again
        // on the next update and walk back into the same wall.
        cop.pursuitBlockTime = TimeFromNow(kPursuitBlockMs);
    } else if (cop.CurrentWeapon().IsMelee()) {
        DrawGun(cop);
    }
}

void Police(CCopPed& cop, CPlayerPed& player) {
    cop.playerDistance = Distance(cop.GetPosition(), GetCurrentPlayerPosition());
    if (IsBeaten(player)) {
        // A beaten player is arrested from up to 5 units away, and the rest of the update is
        // skipped. An officer farther off stops but goes on to the steps below.
        if (cop.playerDistance < kFallenArrestRange) {
            cop.ArrestPed(&player);
            return;
        }
        if (cop.IsAliveAndActive()) {
            cop.GoIdle();
        }
    } else if (cop.inPursuit) {
        CallOut(cop, player);
    }

    // Someone sitting in a car is not active in this sense, which is how a driver reaches
    // ResumePatrol.
    if (!cop.IsAliveAndActive()) {
        ResumePatrol(cop);
    } else if (cop.copKind != CopKind::TacticalOnRope) {
        cop.ProcessPursuit();
    }
    if (cop.IsAliveAndActive() || cop.state == ePedState::InVehicle) {
        cop.ReportPlayerCar();
    }
    RunState(cop, player);
    if (cop.attack.target != nullptr) {
        cop.RequestSpeech(SpeechPhrase::CopAims);
    }
    if (cop.giveUp) {
        VanishOrKeepFiring(cop);
    }
    DealWithWalls(cop);
}

// Changing the kind to Tactical is what ends the descent: UpdateControl then no longer calls
// DescendRope, and Police lets him join the pursuit. Collision is switched back on here, and the
// speeds from the rope are cleared before he falls.
void LetGoOfRope(CCopPed& cop) {
    cop.pedFlags.Clear(PedFlag::HangsFromRope);
    cop.flags.Set(EntityFlag::Collidable);
    cop.moveSpeed = {};
    cop.turnSpeed = {};
    cop.GoIdle();
    cop.copKind = CopKind::Tactical;
    cop.StartFalling();
    cop.pedFlags.Set(PedFlag::KnockedIntoAir);
}

} // namespace

CCopPed::CCopPed(CopKind kind, int variant) : CPed(ePedType::Cop), spikeStrip(std::make_unique<CSpikeStrip>()) {
    // A kind outside the table becomes a street cop; a negative one turns into a huge size_t and
    // is caught by the same test.
    copKind = static_cast<size_t>(kind) < kOutfits.size() ? kind : CopKind::Street;
    const CopOutfit& outfit = kOutfits[static_cast<size_t>(copKind)];
    // The variant counts for undercover officers alone. One out of range gives the first model of
    // the series.
    const bool varies = copKind == CopKind::Undercover && variant >= 0 && variant < kNumUndercoverModels;
    CPed::SetModelIndex(outfit.model + (varies ? variant : 0));
    // A street cop starts with empty hands, a baton at once and his pistol as a delayed weapon;
    // Pursue later chooses between them by wanted level. Every other kind starts with its gun in
    // hand.
    if (copKind == CopKind::Street) {
        AddWeapon(WeaponType::NightStick, kIssuedAmmo);
        GiveDelayedWeapon(outfit.gun, kIssuedAmmo);
        SelectWeaponSlot(kUnarmedSlot);
    } else {
        GiveDelayedWeapon(outfit.gun, kIssuedAmmo);
        SelectWeapon(outfit.gun);
    }
    armour = outfit.armour;
    attack.grade = outfit.grade;
    attack.accuracy = outfit.accuracy;
    SetTargetEntity(nullptr);
}

CCopPed::~CCopPed() {
    // Takes him off the list and nothing more, because LeavePursuit would hand new objectives to a
    // ped that is being destroyed. Without it the wanted record would go on counting him.
    LeavePursuerList();
    spikeStrip->RemoveSegments();
}

void CCopPed::UpdateControl() {
    if (copKind == CopKind::TacticalOnRope) {
        DescendRope();
    }
    CPed::UpdateControl();
    // An officer with this flag gets no further than here, so he neither pursues nor arrests while
    // it is set.
    if (throwsSpikeStrip) {
        if (gCurrentLevel != kLevelWithoutSpikeStrips) {
            DeploySpikeStrip();
        }
        return;
    }
    // A strip that is already lying still needs its update after the officer has gone back to
    // other work.
    if (spikeStrip->active && spikeStrip->state == SpikeStripState::Laid && gCurrentLevel != kLevelWithoutSpikeStrips) {
        spikeStrip->Update();
    }
    if (flags.Test(EntityFlag::ControlPostponed) || state == ePedState::Dying) {
        return;
    }
    // An arrest takes the place of police work altogether, so playerDistance is not refreshed
    // while it lasts.
    if (state == ePedState::Arresting) {
        ProcessArrest();
        return;
    }
    // Leaving the pursuit frees his place in the list for a living officer.
    if (state == ePedState::Dead) {
        LeavePursuit();
        objective.current = ePedObjective::None;
        return;
    }
    CurrentWeapon().Update(audioHandle, this);
    if (animMoveSpeed != CVector2D()) {
        AvoidPedAhead();
    }
    if (CPlayerPed* player = GetCurrentPlayerPed()) {
        Police(*this, *player);
    }
}

void CCopPed::ArrestPed(CPed* target) {
    // The officer himself must be active, so one who is seated, down or already busy with an
    // arrest cannot start another.
    if (target == nullptr || !IsAliveAndActive()) {
        return;
    }
    target->RequestSpeech(SpeechPhrase::BeingArrested);
    RequestSpeech(SpeechPhrase::Arresting);
    // A suspect who is down or already held only sees the officer take up his stance.
    const bool beaten = IsBeaten(*target);
    if (target->IsEnteringVehicle()) {
        // At a car door the officer only gets hold of him while still reacting.
        if (CFrameTimer::gameTime >= reactionTime) {
            return;
        }
        // His state is left as it is; ProcessArrest accepts a suspect at a car door as well as a
        // beaten one.
        target->pedFlags.Set(PedFlag::AttackAfterLeaving);
    } else if (!beaten) {
        // The old state is stored before it is overwritten, so that there is something to go back
        // to.
        target->StorePreviousState();
        target->SetState(ePedState::Arrested);
    }
    // Skipped for a player who was already beaten, so the officer who took him first remains the
    // one on record.
    if (CPlayerPed* player = target->AsPlayer(); player != nullptr && !beaten) {
        player->arrestNoted = true;
        player->arrestingCop = this;
    }

    SetState(ePedState::Arresting);
    // Both objectives are cleared, as a remaining one could pull the officer back into the attack.
    objective.current = ePedObjective::None;
    objective.previous = ePedObjective::None;
    pedFlags.Clear(PedFlag::GunRaised);
    seek.entity = target;
    SelectWeapon(WeaponType::Colt45);
    if (CVehicle* car = target->OccupiedVehicle()) {
        car->doorLock = eDoorLock::Unlocked;
        car->status = EntityStatus::PlayerDisabled;
    }
}

void CCopPed::ProcessArrest() {
    specialAnim = nullptr;
    CPed* target = AsPedOrNull(seek.entity);
    // A suspect who has slipped out of the held state is put back before the test below, so the
    // arrest does not end over a passing change of state.
    if (target != nullptr && target->IsNotDeadOrHeld()) {
        target->SetState(ePedState::Arrested);
    }
    if (target == nullptr || (!IsBeaten(*target) && !target->IsEnteringVehicle())) {
        LeavePursuit();
        GoIdle();
        return;
    }
    // Applies when the suspect sits in the officer's own vehicle: he is kept at the door position
    // instead of standing free.
    if (vehicle != nullptr && target->OccupiedVehicle() == vehicle) {
        PositionInVehicleDoor(PedDoorPlacement::Entering);
    }
    // The pose is started again if it is missing or fading out, which a negative blendDelta shows;
    // one that is playing is left alone, or it would restart on each update.
    if (const CAnimAssoc* pose = FindAnim(AnimId::ArrestGun); pose == nullptr || pose->blendDelta < 0.0f) {
        BlendAnim(AnimId::ArrestGun, 4.0f);
    }
    // Current and target heading get the same value, so he faces the suspect at once and does not
    // turn away again.
    heading = BearingTo(*this, target->GetBonePosition(PedBodyPart::Torso));
    targetHeading = heading;
    SetHeading(heading);
}

void CCopPed::ReportPlayerCar() {
    const CVehicle* car = GetCurrentPlayerVehicle();
    if (car == nullptr) {
        return;
    }
    // The pointer is used unchecked; Police has already established that there is a player.
    CPlayerPed& player = *GetCurrentPlayerPed();
    const bool hearsAlarm = car->IsCar() && car->IsAlarmSounding() && playerDistance < kEarshot;
    // Applies to an officer on his way into a car while the player is still unwanted and sits in a
    // vehicle flagged as a pursuer.
    const bool seesPoliceCarTaken =
        !inPursuit && IsAnyOf(objective.current, ePedObjective::EnterAsPassenger, ePedObjective::EnterAsDriver) &&
        player.wanted.level == 0 && car->vehicleFlags.Test(VehicleFlag::Pursuer);
    if (hearsAlarm || seesPoliceCarTaken) {
        player.RaiseWantedLevel(1);
    }
}

void CCopPed::DescendRope() {
    SetState(ePedState::RopeDescent);
    CVector point = GetPosition();
    // He lets go if he no longer hangs, or if the ground is less than 2 units below. From 1.5 up
    // he drops the rest; from 3 up he slides on.
    if (!pedFlags.Test(PedFlag::HangsFromRope) ||
        (SnapToGround(point) && GetPosition().z - point.z < kRopeJumpHeight)) {
        LetGoOfRope(*this);
        return;
    }
    // The full length from 0 to 1 takes about 333 time units.
    ropeProgress += 0.003f * CFrameTimer::timeStep;
    // The spin depends on randomSeed: a remainder of 0 gives -0.05 and 31 gives 0.043, so officers
    // on neighbouring ropes need not turn alike.
    turnSpeed = {0.0f, 0.0f, -0.05f + 0.003f * static_cast<float>(randomSeed % 32)};
    moveSpeed = {0.0f, 0.0f, -0.03f};
    AdvanceRotation();
    matrix.Orthonormalise();
    // The rope overwrites the point that the ground test used. If it has none to give, or the
    // officer has lost all health, he falls from where he is.
    if (CRopes::GetPointAlongRope(ropeId, ropeProgress, point) && health > 0.0f) {
        SetPosition(point);
    } else {
        LetGoOfRope(*this);
    }
    RequestSpeech(SpeechPhrase::RopeDescent);
}

void CCopPed::DeploySpikeStrip() {
    if (spikeStrip->active) {
        spikeStrip->Update();
        return;
    }
    const CVehicle* car = GetCurrentPlayerVehicle();
    // The strip is meant for cars and bikes; against anything else he gives up the pursuit.
    if (car == nullptr || (!car->IsCar() && !car->IsBike())) {
        LeavePursuit();
        return;
    }
    const CVector2D toCop = (GetPosition() - car->GetPosition()).XY();
    // The player must be wanted, within 30 units and driving towards the officer: 0.8 allows about
    // 37 degrees to either side. A car at rest gives a zero direction and a product of 0, so
    // nothing is thrown.
    if (GetCurrentPlayerPed()->wanted.level == 0 || toCop.Length() >= kSpikeStripRange ||
        DotProduct(toCop.Normalised(), car->moveSpeed.XY().NormalisedOr({})) <= 0.8f) {
        return;
    }
    const int index = CRoadGraph::FindNearestNode(GetPosition(), RoadNetwork::Cars, 5.0f);
    const CRoadGraphNode* next = index >= 0 ? CRoadGraph::FirstNeighbour(index) : nullptr;
    const CVector2D lane = next != nullptr ? (next->GetPosition() - CRoadGraph::NodePosition(index)).XY() : CVector2D();
    // Without a road node within 5 units, or without a neighbour for it, the lane is a zero vector
    // and he waits. A very short lane gives no reliable direction either.
    if (lane.Length() <= 1.0f) {
        return;
    }
    // Turns him square to the lane. The sign of the cross product tells on which side of the car's
    // line he stands, so officers on opposite sides get opposite headings. This has to come before
    // TryDeploy, which is handed the officer as he then stands.
    heading = WrapRadiansClamped(lane.Heading() + (CrossProduct2D(lane, toCop) < 0.0f ? kHalfPi : -kHalfPi));
    targetHeading = heading;
    SetHeading(heading);
    spikeStrip->TryDeploy(*this);
}
