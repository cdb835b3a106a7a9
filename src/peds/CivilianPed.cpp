/*
 * Runs a civilian ped for one frame: the common ped update, its weapon, a step of its current
 * state, its reaction to threats and, outside missions, car theft and the search for attractors.
 * State steps may change the state or objective, and later parts test these afresh, so their order
 * matters. The searches walk the world's sectors and are spread out by frame counters kept in each
 * ped. The paid service keeps its progress in the current player's info instead, so only the ped
 * named there advances it.
 */
#include "peds/CivilianPed.h"

#include <algorithm>

#include "audio/SoundFrontEnd.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "effects/sky/WeatherCycle.h"
#include "gameplay/Payphones.h"
#include "peds/PedBehaviour.h"
#include "peds/attractors/PedAttractorRegistry.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelEffect.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"
#include "world/objects/Object.h"

namespace {

constexpr int kFallbackStealModel = 146;
constexpr int kCarSearchFrames = 8;
constexpr float kCarSearchRange = 10.0f;
constexpr float kMinStealHealth = 800.0f;
constexpr int8_t kGetawaySpeed = 10;
constexpr int kAttractorScanFrames = 11;
constexpr float kAttractorSearchRange = 50.0f;
constexpr float kAttractorRange = 10.0f;
constexpr float kShelterRain = 0.2f;
constexpr int kMaxGroupSize = 4;

// The paid service, whose steps come faster and faster.
constexpr uint32_t kSlowestServiceMs = 1200;
constexpr uint32_t kFastestServiceMs = 250;
constexpr uint32_t kServicePauseMs = 3000;
constexpr int32_t kMinServiceMoney = 10;
constexpr float kServiceHealthLimit = 125.0f;

// The area is a square, and whole sectors are visited, so things farther off than the range turn
// up as well. Callers must measure the distance themselves.
CSectorRange SectorsAround(const CVector& point, float range) {
    return CSectorRange::Within(point.x - range, point.y - range, point.x + range, point.y + range);
}

// ---- The paid service ----

bool IsParkedOffRoad(const CVehicle& vehicle) {
    CCollisionContact contact;
    CEntity* ground = nullptr;
    const CVector& position = vehicle.GetPosition();
    // The squared speed is compared, so the limit is a speed of 0.01. If no building surface is
    // found within 100 units below, the vehicle does not count as parked.
    return vehicle.moveSpeed.LengthSquared() < 1e-4f &&
           CWorldGrid::ProbeVertical(position, position.z - 100.0f, contact, ground, {.buildings = true}) &&
           !IsAnyOf(contact.surfaceB, SurfaceKind::Default, SurfaceKind::Road, SurfaceKind::Pavement);
}

/// False when the service is over.
bool StepService(CPed& ped, CVehicle& vehicle, CPlayerInfo& player) {
    PlayerPaidService& service = player.service;
    // While the car moves or stands on a road, the service waits three seconds at a time instead
    // of ending.
    if (!IsParkedOffRoad(vehicle)) {
        service.nextStepTime = TimeFromNow(kServicePauseMs);
        // An interval from 251 to 999 drops to 250, so the next parked step is the last one.
        // Anything else goes to 1200: a service that has hardly begun starts over, and so does one
        // already at 250 that is interrupted again.
        service.interval =
            service.interval > kFastestServiceMs && service.interval < 1000 ? kFastestServiceMs : kSlowestServiceMs;
        return true;
    }
    // Without a closed roof the service ends at once, with the player's health set to the limit.
    if (!vehicle.HasClosedRoof()) {
        player.ped->health = kServiceHealthLimit;
        return false;
    }
    // A downward push of random strength at the ped's place in the car, scaled by the ped's mass,
    // makes the car rock.
    vehicle.AddTurnForceAtPoint({0.0f, 0.0f, Random_Between(-1.2f, -0.8f) * ped.mass},
                                ped.GetPosition() - vehicle.GetPosition());
    CSoundFrontEnd::AddEntityEvent(vehicle.audioHandle, eSoundEvent::SuspensionCreak);
    player.ped->RequestSpeech(SpeechPhrase::ServiceInProgress);
    ped.RequestSpeech(SpeechPhrase::ServiceInProgress);
    // Tested after the push and the speech, so the last step is still seen and heard. It earns no
    // health.
    if (player.money < kMinServiceMoney || service.interval <= kFastestServiceMs) {
        return false;
    }
    service.nextStepTime = TimeFromNow(service.interval);
    // From 1200 the interval falls by 30 a step down to 330, since 360 is still at least 350, and
    // then by 10 until it stops at 250. That takes 29 and 8 steps.
    service.interval = std::max(service.interval - (service.interval >= 350 ? 30 : 10), kFastestServiceMs);
    player.ped->health = std::min(player.ped->health + 1.0f, kServiceHealthLimit);
    // On reaching the fastest pace the next step comes after three seconds instead, and if the car
    // is still parked that step ends the service.
    if (service.interval == kFastestServiceMs) {
        service.nextStepTime = TimeFromNow(kServicePauseMs);
    }
    return true;
}

// Called for every civilian in a vehicle, so the first test has to turn away all but the ped that
// the player's service belongs to.
void RunPaidService(CPed& ped) {
    CPlayerInfo& player = GetCurrentPlayerInfo();
    PlayerPaidService& service = player.service;
    CVehicle* vehicle = ped.vehicle;
    if (ped.pedType != ePedType::Prostitute || service.ped != &ped || vehicle == nullptr) {
        return;
    }
    const bool withPlayer = vehicle->IsDriver(player.ped) && player.ped->state == ePedState::InVehicle;
    // The step runs only when it is due and the player is driving. If the player is not at the
    // wheel when it falls due, the service ends without a step.
    if (HasPassed(service.nextStepTime) && (!withPlayer || !StepService(ped, *vehicle, player))) {
        ped.pedFlags.Set(PedFlag::WanderAfterLeaving);
        // With this cleared, the test at the top stops further calls for this ped, so the ending
        // runs once.
        service.ped = nullptr;
        ped.LeaveLeader();
        ped.SetObjectiveWithTarget(ePedObjective::LeaveVehicle, vehicle);
        if (withPlayer) {
            player.ped->RequestSpeech(SpeechPhrase::ServiceOver);
        }
    }
    if (HasPassed(service.nextChargeTime)) {
        // The last unit of money is not taken. Setting the fastest interval instead makes the next
        // parked step end the service.
        if (player.money < 2) {
            service.interval = kFastestServiceMs;
        } else {
            --player.money;
            ++ped.cash;
        }
        service.nextChargeTime = TimeFromNow(1000);
    }
}

// ---- The states ----

void ArriveAtPayphone(CPed& ped) {
    ped.payphone.walkingTo = false;
    // The phone may have been taken during the walk. Reserving it here keeps other peds from
    // arriving at it as free; if it is not free, the ped forgets it and returns to its earlier
    // state.
    if (CPayphone* phone = CPayphones::Get(ped.payphone.index);
        phone != nullptr && phone->state == ePayphoneState::Free) {
        phone->state = ePayphoneState::Reserved;
        ped.SetState(ePedState::GoToPhone);
    } else {
        ped.RevertState();
        ped.payphone.index = -1;
    }
}

// The order of the tests matters. A point objective with a route node left only drops the node and
// stays in its state; once there is none, the same objective reaches the idle branch further down.
// An attack objective matches no branch and is left alone.
void FinishSeek(CPed& ped) {
    const CPed* target = ped.objective.ped;
    if (HasPointObjective(ped) && ped.wander.nextNode != nullptr) {
        ped.wander.nextNode = nullptr;
    } else if (ped.payphone.walkingTo) {
        ArriveAtPayphone(ped);
    } else if (ped.objective.current == ePedObjective::FollowInFormation && target != nullptr) {
        // The leader's heading is copied only when both stand still, so a walking ped is not
        // turned away from its path.
        if (ped.animMoveSpeed == CVector2D() && target->gait == ePedGait::Still) {
            ped.SetTargetHeading(target->heading);
        }
    } else if (ped.objective.current == ePedObjective::GoToPed && target != nullptr &&
               target->gait != ePedGait::Still) {
        ped.SetGait(target->gait);
    } else if (HasPointObjective(ped) ||
               IsAnyOf(ped.objective.current, ePedObjective::FollowInFormation, ePedObjective::GoToPed)) {
        ped.GoIdle();
    } else if (!HasAttackObjective(ped)) {
        ped.RevertState();
    }
}

void Seek(CPed& ped) {
    // The point is refreshed on every call so that a moving entity is followed, while a sought
    // position stays fixed. If the entity is gone, there is nothing to seek and the earlier state
    // returns.
    if (ped.state == ePedState::SeekEntity) {
        if (ped.seek.entity == nullptr) {
            ped.RevertState();
            return;
        }
        ped.seek.point = ped.seek.entity->GetPosition();
    }
    if (ped.ProcessSeek()) {
        FinishSeek(ped);
    }
}

void StandInGroup(CPed& ped) {
    ped.ProcessIdle();
    const auto isFellow = [&](const CPed* other, ePedState state) {
        return other != nullptr && other->pedType == ped.pedType && other->state == state;
    };
    // Counted before anyone is added. With up to four fellows of the same type standing nearby,
    // wandering ones are drawn in; with five, none are.
    const auto size = std::ranges::count_if(
        NearbyPedsOf(ped), [&](const CPed* other) { return isFellow(other, ePedState::StandInGroup); });
    for (CPed* other : NearbyPedsOf(ped)) {
        if (size <= kMaxGroupSize && isFellow(other, ePedState::Wander)) {
            other->SetState(ePedState::StandInGroup);
        }
    }
}

void RunState(CPed& ped) {
    switch (ped.state) {
    case ePedState::Roam:
    case ePedState::Wander:
        // Idle behaviours are skipped for peds that nobody can see.
        if (ped.IsVisibleAndOnScreen()) {
            ped.DoIdleBehaviours();
        }
        break;
    case ePedState::GoToPhone:
        if (ped.FacePayphone()) {
            ped.SetState(ePedState::UsePhone);
        }
        break;
    case ePedState::UsePhone:
        if (ped.ProcessPayphoneCall()) {
            WanderAnywhere(ped);
        }
        break;
    // clang-format off
    case ePedState::SeekPosition:
    case ePedState::SeekEntity: Seek(ped); break;
    case ePedState::Harass: ped.ProcessHarass(); break;
    case ePedState::Solicit: ped.ProcessSolicit(); break;
    case ePedState::StandInGroup: StandInGroup(ped); break;
    case ePedState::InVehicle: RunPaidService(ped); break;
    default: break;
        // clang-format on
    }
}

// ---- Cars and attractors ----

bool IsWorthStealing(const CCivilianPed& thief, CVehicle& car) {
    // The driver's seat must be empty for every thief; stealsOccupiedCars only allows passengers.
    // Anyone getting in or out also rules the car out.
    return car.IsCar() && IsAnyOf(car.creationType, eVehicleCreationType::Random, eVehicleCreationType::Parked) &&
           std::ranges::count(thief.stealModels, car.modelIndex) > 0 && !car.IsPoliceModel() && car.driver == nullptr &&
           (thief.stealsOccupiedCars || car.numPassengers == 0) && car.numGettingIn == 0 && car.doorsGettingIn == 0 &&
           car.doorsGettingOut == 0 && car.fire == nullptr && car.health > kMinStealHealth && !car.IsOverturned() &&
           !car.IsLyingOnSide() && car.IsUprightAndNearlyStill() && car.IsSpaceAheadClear();
}

CVehicle* FindCarToSteal(const CCivilianPed& thief) {
    CVehicle* nearest = nullptr;
    float nearestDistance = kCarSearchRange;
    CWorldGrid::ForEachSector(SectorsAround(thief.GetPosition(), kCarSearchRange), [&](CSector& sector) {
        for (CEntity* entity : sector[SectorList::Vehicles]) {
            const float distance = DistanceBetween(thief, *entity);
            // The limit starts at 10 and shrinks with each find, so the nearest car wins. The
            // distance is tested first, which spares the longer list of checks for cars too far
            // away.
            if (distance < nearestDistance && IsWorthStealing(thief, *entity->AsVehicle())) {
                nearest = entity->AsVehicle();
                nearestDistance = distance;
            }
        }
    });
    return nearest;
}

// Holds the best attractor so far while entities are passed in one by one. The owner and the
// effect are set together, so a found effect always has an entity whose matrix places it.
struct AttractorSearch {
    const CPed& ped;
    const CEntity* owner = nullptr;
    const CModelEffect* effect = nullptr;
    float distance = kAttractorRange;

    void Consider(const CEntity& entity) {
        const CBaseModelInfo* model = entity.GetModelInfo();
        const CObject* object = entity.AsObject();
        // Objects that can move or have been hit are left out, as their effects may no longer be
        // where a ped could use them.
        if (model == nullptr ||
            (object != nullptr && (!object->IsStatic() || object->objectFlags.Test(ObjectFlag::Hit)))) {
            return;
        }
        const CPedAttractorRegistry& registry = CPedAttractorRegistry::Instance();
        for (const CModelEffect& candidate : model->GetEffects()) {
            const bool shelter = static_cast<eAttractorType>(candidate.attractor.kind) == eAttractorType::Shelter;
            // Shelters count only when rain is at least 0.2; other attractors do not depend on the
            // weather.
            if (candidate.type != ModelEffectType::PedAttractor || (shelter && CWeatherCycle::rain < kShelterRain)) {
                continue;
            }
            // The effect's position is relative to its model, so the entity's matrix has to bring
            // it into the world before it can be measured.
            const float away = Distance(entity.matrix.TransformPoint(candidate.position), ped.GetPosition());
            if (away < distance && registry.HasFreeSlot(candidate) &&
                registry.IsEffectUsable(candidate, entity.matrix, &ped)) {
                owner = &entity;
                effect = &candidate;
                distance = away;
            }
        }
    }
};

} // namespace

CCivilianPed::CCivilianPed(ePedType kind, int model) : CPed(kind), criminal(kind == ePedType::Criminal) {
    CPed::SetModelIndex(model);
    // Each wish is drawn at random from the vehicle models, and the same one may come up twice. A
    // draw that is neither a car nor a bike is replaced by the fallback.
    for (int32_t& liked : stealModels) {
        const int drawn = FixedModel::FirstVehicle + Random_Scaled(kNumVehicleModels);
        liked = CModelInfoStore::IsCarModel(drawn) || CModelInfoStore::IsBikeModel(drawn) ? drawn : kFallbackStealModel;
    }
}

void CCivilianPed::UpdateControl() {
    CPed::UpdateControl();
    if (flags.Test(EntityFlag::ControlPostponed) || IsDyingOrDead()) {
        return;
    }
    CurrentWeapon().Update(audioHandle, this);
    RunState(*this);
    // Asked after the state has run, since that step may have changed the answer.
    if (IsAliveAndActive()) {
        ReactToThreat();
    }
    if (IsNotMissionPed()) {
        TryStealCar();
        LookForAttractor();
    }
    if (HasPassed(briefMarkEnd)) {
        briefMark = false;
        briefMarkEnd = 0;
    }
    if (animMoveSpeed != CVector2D()) {
        AvoidPedAhead();
    }
}

void CCivilianPed::TryStealCar() {
    if (!criminal) {
        return;
    }
    // Runs once, when the thief sits in the car it set out for. It has to come before the test of
    // HasStolenCar, which is already set when the theft begins and would return first.
    if (CVehicle* car = OccupiedVehicle(); takingCar && car != nullptr && car == objective.vehicle) {
        takingCar = false;
        car->status = EntityStatus::Physics;
        car->drivingAI.mission = eDrivingMission::Cruise;
        car->drivingAI.cruiseSpeed = kGetawaySpeed;
        car->vehicleFlags.Set(VehicleFlag::EngineOn);
    }
    // Only every eighth call gets past this, and none while the flag is set.
    if (pedFlags.Test(PedFlag::HasStolenCar) || ++carSearchFrames < kCarSearchFrames) {
        return;
    }
    carSearchFrames = 0;
    if (!IsAliveAndActive() || objective.current != ePedObjective::None) {
        return;
    }
    if (CVehicle* car = FindCarToSteal(*this)) {
        takingCar = true;
        // Set on choosing the car, not on getting in, so that the ped does not pick another on the
        // way.
        pedFlags.Set(PedFlag::HasStolenCar);
        CDrivingAI::StartRouteFromNearestNode(*car);
        SetObjectiveWithTarget(ePedObjective::EnterAsDriver, car);
        StartObjectiveTimer(10000);
    }
}

void CCivilianPed::LookForAttractor() {
    if (!usesAttractors || HasAttractor() || ++attractorScanFrames < kAttractorScanFrames) {
        return;
    }
    // Reset before the tests below, so a ped that is busy now waits another 11 frames before it is
    // considered again.
    attractorScanFrames = 0;
    if (!IsAliveAndActive() || objective.current != ePedObjective::None || leader != nullptr ||
        pedFlags.TestAny({PedFlag::IsLeader, PedFlag::LeftAttractor}) || state == ePedState::FleeFromEntity) {
        return;
    }
    AttractorSearch search = {*this};
    // Entities are gathered within 50 units though an effect must lie within 10, because an effect
    // can be far from the position of the building it belongs to.
    CWorldGrid::ForEachSector(SectorsAround(GetPosition(), kAttractorSearchRange), [&](CSector& sector) {
        for (const SectorList list : {SectorList::Buildings, SectorList::Objects}) {
            for (const CEntity* entity : sector[list]) {
                search.Consider(*entity);
            }
        }
    });
    if (search.effect != nullptr) {
        CPedAttractorRegistry::Instance().AddPedToAttractor(this, *search.effect, search.owner->matrix);
    }
}
