// Short encounters in the street: dodging a vehicle, pestering, soliciting, and being sent to an attractor.

#include <array>
#include <cmath>
#include <optional>

#include "base/Convert.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "peds/PedBehaviour.h"
#include "peds/PedStats.h"
#include "peds/attractors/PedAttractorRegistry.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/anim/AnimAssoc.h"
#include "vehicles/Vehicle.h"

namespace {

constexpr uint8_t kPlayerEvadeFrames = 5;
constexpr uint32_t kHarassLeadMs = 2000;
constexpr int32_t kMinMoneyForCompany = 101;
constexpr float kWindowReach = 1.0f;
/// How long a pest runs from its victim once it has had enough.
constexpr int32_t kHarassFleeMs = 20'000;
/// Before a solicitor that gave up tries another car.
constexpr uint32_t kSolicitRetryMs = 10'000;

struct Dodge {
    float heading = 0.0f;
    bool steps = false; ///< A step will do, in place of a dive.
};

/// Nothing when it does not notice.
std::optional<Dodge> ChooseDodge(CPed& ped, const CEntity& entity, bool forced) {
    const CVehicle* vehicle = entity.AsVehicle();
    if (forced || (vehicle != nullptr && vehicle->IsCar() && vehicle->hornState != 0)) {
        const CVector way = entity.IsPhysical() ? entity.AsPhysical()->moveSpeed : CVector();
        // A quarter turn to the right of its path, or half a turn on from there.
        return Dodge{way.Heading() - kHalfPi + (Random_Below(2) != 0 ? kPi : 0.0f)};
    }
    const float bearing = BearingTo(ped, entity.GetPosition());
    const bool facesIt = std::abs(WrapRadiansClamped(bearing - ped.heading)) <= kHalfPi;
    if (!facesIt && Random_Below(8) != 0) {
        return {};
    }
    const bool steps = facesIt && Random_Below(2) != 0;
    const Dodge dodge{bearing + (Random_Below(2) != 0 ? kHalfPi : -kHalfPi), steps};
    ped.RequestSpeech(SpeechPhrase::Evade);
    return dodge;
}

/// False when its hands are already up: then it only turns and looks, and the evasion goes no further.
bool StepBack(CPed& ped, CEntity& entity) {
    // An ordinary look: it ends once the head cannot follow the vehicle any further.
    ped.SetLookAtEntity(&entity, false);
    if (ped.FindAnim(AnimId::HandsUp) != nullptr) {
        return false;
    }
    CAnimAssoc* assoc = ped.BlendAnim(AnimId::HandsUp, 8.0f);
    if (assoc != nullptr) {
        assoc->flags.Clear(AssocFlag::FreeWhenFaded);
    }
    ped.ReplaceStoredState();
    ped.SetState(ePedState::EvasiveStep);
    ped.FinishAnimWith(assoc, CPed::EvasiveAnimDone);
    return true;
}

void Dive(CPed& ped) {
    ped.StorePreviousState();
    ped.SetState(ePedState::EvasiveDive);
    ped.FinishAnimWith(ped.BlendAnim(AnimId::EvadeDive, 8.0f), CPed::EvasiveAnimDone);
}

void ChargeDriver(const CPed& cop, const CEntity& entity) {
    CPed* driver = entity.IsVehicle() ? entity.AsVehicle()->driver.Get() : nullptr;
    if (CPlayerPed* player = driver != nullptr ? driver->AsPlayer() : nullptr) {
        player->wanted.AddCrime(CrimeType::RecklessDriving, cop.GetPosition(), &cop);
        player->wanted.AddCrime(CrimeType::EndangerCop, cop.GetPosition(), &cop);
    }
}

/// False once the window is out of reach.
bool TalkAtWindow(CPed& ped, CVehicle& vehicle) {
    const CVector window = CPed::GetVehicleDoorPosition(&vehicle, ped.doorId, &ped);
    ped.RequestSpeech(SpeechPhrase::Solicit);
    if (&vehicle == GetCurrentPlayerVehicle()) {
        GetCurrentPlayerPed()->RequestSpeech(SpeechPhrase::Solicit);
    }
    ped.SetGait(ePedGait::Still);
    ped.SetTargetHeading(BearingTo(ped, window));
    return Distance(window, ped.GetPosition()) <= kWindowReach;
}

void CloseDeal(CPed& ped, const CVehicle& vehicle) {
    if (GetCurrentPlayerInfo().money < kMinMoneyForCompany || vehicle.driver == nullptr) {
        ped.objective.vehicle = nullptr;
        return;
    }
    ped.specialAnim = nullptr;
    ped.AssignLeader(vehicle.driver);
    ped.RequestSpeech(SpeechPhrase::Solicit);
}

} // namespace

void CPed::EvadeVehicle(CEntity* entity, bool forced) {
    if (entity == nullptr || !IsAliveAndActive() || !pedFlags.Test(PedFlag::ReactsToThreats)) {
        return;
    }
    if (CPlayerPed* player = AsPlayer(); player != nullptr && !forced) {
        player->evadeFrames = kPlayerEvadeFrames;
        player->evadeFrom = entity;
        return;
    }
    const std::optional<Dodge> dodge = ChooseDodge(*this, *entity, forced);
    if (!dodge) {
        return;
    }
    // Only the body is swung round: where the ped means to go stays as it was.
    heading = WrapRadiansClamped(dodge->heading);
    ClearLookAt();
    StopAiming();
    if (CPlayerPed* player = AsPlayer()) {
        player->targeting.aimPitch = 0.0f;
    }
    if (dodge->steps || (!IsPlayer() && pedStats->flags.Test(PedStatFlag::NeverDives))) {
        if (!StepBack(*this, *entity)) {
            return;
        }
    } else {
        Dive(*this);
    }
    if (IsCop()) {
        ChargeDriver(*this, *entity);
    }
}

void CPed::EvasiveAnimDone(CAnimAssoc* assoc, void* data) {
    CPed& ped = *static_cast<CPed*>(data);
    if (assoc != nullptr && assoc->animId == AnimId::EvadeDive) {
        ped.pedFlags.Set(PedFlag::QuarterTurnPending);
        ped.ClearLookAt();
        if (ped.state == ePedState::EvasiveDive) {
            ped.knockedDownEnd = TimeFromNow(1);
            ped.SetState(ePedState::KnockedDown);
        }
        assoc->flags.Set(AssocFlag::FreeWhenFaded);
        assoc->flags.Clear(AssocFlag::FadeOutAtEnd);
        return;
    }
    if (assoc != nullptr && !assoc->flags.Test(AssocFlag::FadeOutAtEnd)) {
        if (ped.state == ePedState::Arrested) {
            return;
        }
        assoc->FadeOut(assoc->blendDelta < 0.0f ? assoc->blendDelta : -4.0f);
    }
    ped.ClearLookAt();
    if (ped.state == ePedState::EvasiveDive || ped.state == ePedState::EvasiveStep) {
        ped.RevertState();
    }
}

void CPed::ProcessHarass() {
    CPed* victim = AsPedOrNull(seek.entity);
    if (victim == nullptr) {
        // Going idle leaves this state as it is, and only renews the idle timer.
        GoIdle();
    } else if (TimeFromNow(kHarassLeadMs) > attack.nextAttackTime) {
        StartWandering(Random_Scaled(kNumWanderDirections));
        SetFleeFromEntity(victim, kHarassFleeMs);
    } else {
        RequestSpeech(SpeechPhrase::Harass);
        victim->RequestSpeech(SpeechPhrase::Harassed);
    }
}

void CPed::StartSolicit(uint32_t durationMs) {
    const CVehicle* target = objective.vehicle;
    if (!IsAliveAndActive() || state == ePedState::Solicit || !IsNotMissionPed() || target == nullptr ||
        target->numGettingIn != 0 || CFrameTimer::gameTime >= objective.endTime) {
        return;
    }
    // Compared as they stand, without bringing the two headings within a turn of each other.
    targetHeading = target->GetHeading() + (doorId == eVehicleDoorId::FrontLeft ? -kHalfPi : kHalfPi);
    if (std::abs(targetHeading - heading) >= kHalfPi) {
        return;
    }
    glanceTime = TimeFromNow(durationMs);
    // Nobody leans in at the window of a bus or of a van whose rear seats face sideways.
    if (!target->vehicleFlags.TestAny({VehicleFlag::Bus, VehicleFlag::TwinRearDoors})) {
        specialAnim = BlendAnim(AnimId::CarWindowTalk, 4.0f);
    }
    SetState(ePedState::Solicit);
}

void CPed::ProcessSolicit() {
    if (CVehicle* target = objective.vehicle) {
        if (HasPassed(glanceTime)) {
            CloseDeal(*this, *target);
            return;
        }
        if (TalkAtWindow(*this, *target)) {
            return;
        }
        FadeOutAnim(*this, AnimId::CarWindowTalk, kInstantBlend);
    }
    specialAnim = nullptr;
    RevertState();
    RevertObjective();
    StartObjectiveTimer(kSolicitRetryMs);
}

void CPed::SetAttractorObjective(CPedAttractor* target, const CVector& point, int place, float pointHeading,
                                 float durationMs) {
    using enum ePedObjective;
    // By `eAttractorType`.
    constexpr std::array kObjectives = {UseCashMachine, UseSeat, GoToBusStop, BuyPizza, GoToShelter, GoToIceCreamVan};
    if (attractor == nullptr) {
        attractor = target;
    }
    if (target == nullptr || attractor != target || static_cast<size_t>(target->GetType()) >= kObjectives.size()) {
        return;
    }
    SetObjectiveWithPointAndHeading(kObjectives[static_cast<size_t>(target->GetType())], point, pointHeading);
    StartObjectiveTimer(SaturatingCast<uint32_t>(durationMs));
    queueIndex = place;
}
