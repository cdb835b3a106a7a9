/*
 * Steps medics and firemen through their work as a state machine, one step per control update.
 * UpdateControl picks DoMedicDuty or DoFireDuty by ped type, and `duty` carries the progress from
 * frame to frame. A medic takes an accident from the list, walks to the body, gives first aid and
 * lets go of it; a fireman runs to the nearest fire and waits by it. Medics at one accident
 * coordinate through its `medics` and `treatments` counts. Both kinds end in GoOffDuty, which
 * makes them Ready for the next call.
 */
#include "peds/EmergencyPed.h"

#include <cmath>

#include "base/MathUtil.h"
#include "base/Random.h"
#include "gameplay/Fires.h"
#include "peds/PedBehaviour.h"
#include "streaming/modelinfo/FixedModels.h"
#include "traffic/AccidentList.h"
#include "traffic/TrafficManager.h"
#include "vehicles/Vehicle.h"

namespace {

using enum EmergencyDuty;

constexpr float kAmbulanceStopRange = 25.0f;
constexpr float kAmbulanceLeash = 30.0f;
constexpr int8_t kAmbulanceSpeed = 12;
constexpr float kFireSafetyRange = 5.0f;
constexpr float kSlowingRange = 4.5f;
constexpr float kTreatingRange = 1.0f;
/// How long a medic keeps his eyes on the patient before the first aid can end.
constexpr uint32_t kFirstAidMs = 2000;
constexpr float kFireSearchRange = 30.0f;
/// A medic runs from an armed player for this long.
constexpr int32_t kFleePlayerMs = 6000;

void GoOffDuty(CEmergencyPed& ped) {
    ped.SetState(ePedState::None);
    WanderAnywhere(ped);
    ped.duty = Ready;
    ped.SetGait(ePedGait::Walk);
}

// ---- The medic ----

void AnswerPlayer(CEmergencyPed& medic) {
    // A nonzero result from FindThreat does not promise a ped, so `threat.ped` is tested for null
    // as well.
    CPed* player = medic.FindThreat() != 0 ? medic.threat.ped.Get() : nullptr;
    if (player == nullptr || !player->IsPlayer()) {
        return;
    }
    // Anything that is not a melee weapon makes him run. His duty is untouched either way, and
    // DoMedicDuty still runs its step in the same frame.
    if (player->CurrentWeapon().IsMelee()) {
        medic.SetObjectiveWithTarget(ePedObjective::AttackPedOnFoot, player);
    } else {
        medic.SetFleeFromEntity(player, kFleePlayerMs);
        medic.RequestSpeech(SpeechPhrase::Scream);
    }
}

void RideAmbulance(CEmergencyPed& medic, CVehicle& ambulance) {
    const auto isGettingIn = [](const CPed& ped) {
        return IsAnyOf(ped.state, ePedState::GoToVehicle, ePedState::GetIn);
    };
    float distance = 0.0f;
    // Any medic on board can take this branch; only the next one asks for the driver. The null
    // test comes first because `distance` has a meaning only when an accident was found.
    if (CAccidentList::ClosestUnattended(ambulance.GetPosition(), distance) != nullptr &&
        distance < kAmbulanceStopRange && ambulance.moveSpeed.Length() < 0.01f) {
        // Clearing the mission also lets the driver set off again later, since the branch below
        // requires it to be None.
        ambulance.drivingAI.mission = eDrivingMission::None;
        medic.SetObjectiveWithTarget(ePedObjective::LeaveVehicle, &ambulance);
        medic.RequestSpeech(SpeechPhrase::MedicArrives);
    } else if (ambulance.IsDriver(&medic) && ambulance.drivingAI.mission == eDrivingMission::None &&
               Random_Below(32) == 0 && !IsWaitingForColleague(medic, isGettingIn)) {
        StartCruising(ambulance, kAmbulanceSpeed);
        // The flag and the counter change together, so an ambulance is taken off the count once,
        // however often it starts cruising.
        if (ambulance.vehicleFlags.Test(VehicleFlag::AmbulanceOnDuty)) {
            ambulance.vehicleFlags.Clear(VehicleFlag::AmbulanceOnDuty);
            --CTrafficManager::numAmbulancesOnDuty;
        }
    }
}

CVector GetChestOf(const CPed& patient) {
    return (patient.GetBonePosition(PedBodyPart::Torso) + patient.GetBonePosition(PedBodyPart::Head)) * 0.5f;
}

// Moves the medic from the accident he had, if any, to this one, and keeps both `medics` counts in
// step. Attending the same accident again takes one off and adds one, so its count stays put. The
// accident must hold a ped, as its chest is the walking target.
void Attend(CEmergencyPed& medic, CAccident& accident) {
    if (medic.accident != nullptr && medic.accident->medics > 0) {
        --medic.accident->medics;
    }
    medic.accident = &accident;
    medic.patient = accident.ped;
    ++accident.medics;
    medic.SetObjectiveWithPoint(ePedObjective::WalkToPoint, GetChestOf(*accident.ped));
    medic.pedFlags.Set(PedFlag::Hurrying);
    medic.duty = Approaching;
}

void AwaitCall(CEmergencyPed& medic) {
    float distance = 0.0f;
    CVehicle* ambulance = medic.vehicle;
    // An accident goes before everything else; only without one does he think of his ambulance,
    // and without an ambulance he wanders.
    if (CAccident* accident = CAccidentList::ClosestUnattended(medic.GetPosition(), distance)) {
        Attend(medic, *accident);
    } else if (ambulance == nullptr) {
        if (medic.state == ePedState::Idle || medic.state == ePedState::None) {
            WanderAnywhere(medic);
        }
    } else if (ambulance->driver != nullptr && ambulance->driver->pedType != ePedType::Emergency) {
        medic.SetObjectiveWithTarget(ePedObjective::AttackPedOnFoot, ambulance->driver);
    } else if (!IsAnyOf(medic.objective.current, ePedObjective::EnterAsDriver, ePedObjective::EnterAsPassenger)) {
        // He drives only if the seat is free and the ambulance unlocked, and is a passenger
        // otherwise. The test above keeps an entry already ordered from being ordered again.
        const bool drives = ambulance->driver == nullptr && ambulance->IsUnlocked();
        medic.SetObjectiveWithTarget(drives ? ePedObjective::EnterAsDriver : ePedObjective::EnterAsPassenger,
                                     ambulance);
    }
}

// Fails once the patient is deleted or has health again, which is how a medic learns that his work
// here is void or done.
bool HasPatient(const CEmergencyPed& medic) {
    return medic.accident != nullptr && medic.patient != nullptr && medic.patient->health <= 0.0f;
}

void Approach(CEmergencyPed& medic) {
    float otherDistance = 0.0f;
    CAccident* other = CAccidentList::ClosestUnattended(medic.GetPosition(), otherDistance);
    if (!HasPatient(medic)) {
        medic.duty = Finished;
        return;
    }
    // He switches to a nearer body unless it lies too far from his ambulance. With his patient 20
    // units off and another 12 off but 35 from the ambulance, he gives up both and finishes.
    if (other != nullptr && otherDistance < DistanceBetween(medic, *medic.patient)) {
        if (medic.vehicle != nullptr && DistanceBetween(*medic.vehicle, *other->ped) > kAmbulanceLeash) {
            medic.duty = Finished;
            return;
        }
        Attend(medic, *other);
    }
    const float distance = Distance2D(medic.GetPosition(), GetChestOf(*medic.patient));
    // The fire test must come before the slowing test: at 4 units both ranges match, and he has to
    // stand still until the patient stops burning.
    if (distance < kFireSafetyRange && medic.patient->fire != nullptr) {
        medic.pedFlags.Clear(PedFlag::Hurrying);
        medic.SetGait(ePedGait::Still);
    } else if (distance < kSlowingRange) {
        medic.pedFlags.Clear(PedFlag::Hurrying);
        medic.SetGait(ePedGait::Walk);
        // The first medic must come within 1 unit, but once a treatment has begun the others have
        // arrived at anything under 4.5.
        if (distance < kTreatingRange || medic.accident->treatments > 0) {
            medic.duty = Arrived;
        }
    }
}

void BeginTreatment(CEmergencyPed& medic) {
    medic.patient->injuries.deathTime = CFrameTimer::gameTime;
    medic.DropObjective();
    medic.SetGait(ePedGait::Still);
    medic.SetState(ePedState::TreatBody);
    medic.storedState = ePedState::TreatBody;
    medic.SetLookAtEntity(medic.patient, false, true);
    medic.RequestSpeech(SpeechPhrase::MedicTreats);
    // The count is read here and raised below. The first medic finds 0 and kneels; a second finds
    // 1 and stands by.
    if (medic.accident->treatments > 0) {
        medic.GoIdle();
        medic.duty = StandingBy;
    } else {
        medic.duty = Kneeling;
        medic.BlendAnim(AnimId::FirstAid, 4.0f, AnimGroupId::Medic);
        medic.pedFlags.Set(PedFlag::Ducking);
    }
    // Treat reads the end of this hold as the end of the first aid, so the time spent turning
    // counts towards the 2000 ms.
    medic.HoldLook(kFirstAidMs);
    ++medic.accident->treatments;
    medic.treating = true;
}

void Revive(CPed& patient) {
    // Health and state are restored before the getting up, because a ped with no health, or still
    // in a dying state, does not count as active.
    patient.health = 100.0f;
    patient.SetState(ePedState::None);
    patient.storedState = ePedState::Wander;
    patient.StartGettingUp();
    patient.flags.Set(EntityFlag::Collidable);
    patient.ResumeAnims();
    patient.pedFlags.Clear({PedFlag::DeathAnimPlaying, PedFlag::KnockedIntoAir, PedFlag::KnockedOffBike});
    patient.RequestSpeech(SpeechPhrase::Revived);
}

void Treat(CEmergencyPed& medic) {
    medic.SetTargetHeading(BearingTo(medic, GetChestOf(*medic.patient)));
    // SetTargetHeading keeps the target within half a turn of the heading, so the gap is the short
    // way round. Each frame halves it until it is at most a quarter of pi: 2.0 becomes 1.0, then
    // 0.5, and on that third frame he faces the patient.
    const float gap = medic.targetHeading - medic.heading;
    const bool facesPatient = std::abs(gap) <= kQuarterPi;
    if (!facesPatient) {
        medic.heading += gap / 2.0f;
    }
    // The treatment proper starts once he faces the patient; it ends with the look, whichever way he turns.
    if (medic.duty == Kneeling) {
        if (facesPatient) {
            medic.duty = Treating;
        }
    } else if (HasPassed(medic.look.holdEnd)) {
        // The duty moves on even when the patient has lost his head and cannot be revived.
        medic.duty = Treated;
        medic.SetState(ePedState::None);
        medic.SetGait(ePedGait::Walk);
        if (!medic.patient->pedFlags.Test(PedFlag::HeadRemoved)) {
            Revive(*medic.patient);
        }
    }
}

void ReleasePatient(CEmergencyPed& medic) {
    if (CAccident* accident = std::exchange(medic.accident, nullptr); accident != nullptr) {
        // The count is held at 0 or above, in case it has already been cleared.
        accident->medics = std::max(accident->medics - 1, 0);
        // By now the slot may hold somebody else.
        if (accident->ped.Get() == medic.patient.Get()) {
            accident->ped = nullptr;
        }
    }
    medic.treating = false;
    medic.patient = nullptr;
    medic.storedState = ePedState::None;
    GoOffDuty(medic);
}

void DoMedicDuty(CEmergencyPed& medic) {
    if (CVehicle* ambulance = medic.OccupiedVehicle()) {
        // Once told to get out he is left alone, or RideAmbulance would give the order again on
        // every frame.
        if (ambulance->IsCar() && medic.objective.current != ePedObjective::LeaveVehicle) {
            RideAmbulance(medic, *ambulance);
        }
        return;
    }
    AnswerPlayer(medic);
    // Treated is left out on purpose: a revived patient has health 100, so HasPatient fails there
    // as a matter of course. Approaching then finds the patient gone and finishes.
    if (IsAnyOf(medic.duty, Arrived, Kneeling, Treating, StandingBy) && !HasPatient(medic)) {
        medic.duty = Approaching;
    }
    // clang-format off
    switch (medic.duty) {
    case Ready: AwaitCall(medic); break;
    case Approaching: Approach(medic); break;
    case Arrived: BeginTreatment(medic); break;
    case Kneeling:
    case Treating: Treat(medic); break;
    case Treated:
        medic.pedFlags.Set(PedFlag::Ducking);
        medic.duty = Finished;
        break;
    case Finished: ReleasePatient(medic); break;
    // clang-format on
    case StandingBy:
        // `accident` can be read without a null test because the check above has already moved a
        // medic without one out of StandingBy.
        if (medic.accident->ped == nullptr || medic.accident->treatments == 0 || CAccidentList::AnyUnattended()) {
            medic.duty = Approaching;
        }
        break;
    }
}

// ---- The fireman ----

void RunToFire(CEmergencyPed& fireman, CFire& fire) {
    fireman.SetState(ePedState::None);
    fireman.SetSeekPosition(fire.position, 1.0f);
    fireman.SetGait(ePedGait::Run);
    fireman.pedFlags.Set(PedFlag::Hurrying);
    fireman.attendedFire = &fire;
    fireman.duty = Approaching;
}

void DoFireDuty(CEmergencyPed& fireman) {
    float distance = 0.0f;
    // Looked up on every frame, so he notices when another fire becomes the nearest.
    CFire* nearest = CFires::ClosestFire(fireman.GetPosition(), distance);
    if (fireman.duty == Ready) {
        if (nearest != nullptr) {
            RunToFire(fireman, *nearest);
        }
    } else if (fireman.duty == Approaching) {
        if (nearest == nullptr) {
            // With nothing left burning he stands by where he is, as if at the fire.
            fireman.duty = Finished;
            // Zero passes the range test below, so StandingBy replaces Finished within this frame.
            // The next frame finds the attended fire out and finishes.
            distance = 0.0f;
        } else if (nearest != fireman.attendedFire) {
            // `distance` already belongs to the new fire, so the test below may stop him at once
            // if it is close.
            RunToFire(fireman, *nearest);
        }
        if (distance < kFireSafetyRange) {
            fireman.GoIdle();
            fireman.duty = StandingBy;
        }
    } else if (fireman.duty == StandingBy) {
        fireman.RequestSpeech(SpeechPhrase::FiremanAtFire);
        // Beside a fire 3 units away this sends him to Approaching, and the next frame brings him
        // back, so the two duties alternate while it burns.
        if (nearest != nullptr && distance < kFireSearchRange) {
            fireman.duty = Approaching;
        } else if (fireman.attendedFire == nullptr || !fireman.attendedFire->active) {
            fireman.duty = Finished;
        }
    } else {
        fireman.attendedFire = nullptr;
        GoOffDuty(fireman);
    }
}

} // namespace

CEmergencyPed::CEmergencyPed(ePedType kind) : CPed(kind) {
    // Runs after the base constructor, so the stats of the model replace the default ones set
    // there.
    CPed::SetModelIndex(kind == ePedType::Fireman ? FixedModel::Fireman : FixedModel::Medic);
}

void CEmergencyPed::UpdateControl() {
    CPed::UpdateControl();
    if (flags.Test(EntityFlag::ControlPostponed) || IsDyingOrDead()) {
        return;
    }
    CurrentWeapon().Update(audioHandle, this);
    if (IsAliveAndActive() && animMoveSpeed != CVector2D()) {
        AvoidPedAhead();
    }
    if (state == ePedState::SeekEntity && seek.entity != nullptr) {
        // The point is refreshed before ProcessSeek, or he would make for where a moving target
        // used to be.
        seek.point = seek.entity->GetPosition();
    }
    if (state == ePedState::SeekPosition || state == ePedState::SeekEntity) {
        ProcessSeek();
    }
    // A medic also works while seated, since RideAmbulance is what drives him about and lets him
    // out; a fireman works only on foot.
    if (pedType == ePedType::Fireman && IsAliveAndActive()) {
        DoFireDuty(*this);
    } else if (pedType == ePedType::Emergency && (IsAliveAndActive() || state == ePedState::InVehicle)) {
        DoMedicDuty(*this);
    }
}
