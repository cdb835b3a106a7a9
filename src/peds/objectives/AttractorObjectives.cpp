// The orders of a pedestrian bound to an attractor: walking to its place in the queue, waiting its turn, using it.

#include <cmath>

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "effects/sky/WeatherCycle.h"
#include "peds/Ped.h"
#include "peds/attractors/PedAttractorRegistry.h"
#include "peds/objectives/ObjectiveSteps.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"

using enum ePedObjective;

namespace {

constexpr float kDryBelow = 0.2f;            ///< Both kinds of precipitation below this: shelters empty.
constexpr float kVanWalkDistance = 4.0f;     ///< Runners slow to a walk this near to a van.
constexpr float kShelterWalkDistance = 2.0f; ///< And this near to a shelter place.
constexpr float kVanStillFactor = 0.05f;     ///< A van that moved more than this times the time step is leaving.
constexpr float kFacingTurnRate = 3.5f;
constexpr float kBusSearchRange = 10.0f;
constexpr float kBusStillSpeedSquared = 2.5e-05f;
constexpr uint32_t kVanChatMs = 5000;

// An endTime of 0 counts as already run out, so an approach order needs a real deadline or its
// first step abandons it. A deadline equal to the present game time still holds.
bool HasTimerRunOut(const CPed& ped) {
    return ped.objective.endTime == 0 || ped.objective.endTime < CFrameTimer::gameTime;
}

// Rain and wet fog must both be under 0.2: rain at 0.1 with fog at 0.3 still counts as wet.
bool IsDry() {
    return CWeatherCycle::rain < kDryBelow && CWeatherCycle::wetFogAmount < kDryBelow;
}

void LeaveAttractor(CPed& ped) {
    if (ped.HasAttractor()) {
        CPedAttractorRegistry::Instance().DeregisterPed(&ped, ped.attractor);
    }
}

// Null has two sources, a ped without an attractor and an effect for which the registry gives no
// van, so callers test the result before using it.
CVehicle* VanOf(const CPed& ped) {
    return ped.HasAttractor() ? CPedAttractorRegistry::Instance().GetVanForEffect(ped.attractor->effect) : nullptr;
}

/// True when the van is no place to buy an ice cream; a van that is gone sends its customers away too.
bool IsVanClosed(const CPed& ped) {
    // This has to come before the null test below, which reads a missing van as not closed; an
    // orphaned effect would otherwise keep its customers.
    if (ped.HasAttractor() && CPedAttractorRegistry::Instance().IsVanEffectOrphaned(ped.attractor->effect)) {
        return true;
    }
    const CVehicle* van = VanOf(ped);
    if (van == nullptr) {
        return false;
    }
    const CPed* driver = van->driver;
    // The distance limit grows with the frame: at a time step of 2 the van may have moved 0.1 and
    // still count as standing. The null test on the driver must stay ahead of the calls made
    // through it.
    return van->distanceMoved > kVanStillFactor * CFrameTimer::timeStep || driver == nullptr || !driver->IsPlayer() ||
           IsAnyOf(driver->state, ePedState::Arrested, ePedState::Dead) || !van->sirenOn || van->IsWrecked();
}

// Slows only a ped at Run; one that sprints keeps its gait. Height is ignored in the distance.
void WalkWhenNear(CPed& ped, float distance) {
    if (ped.gait == ePedGait::Run && Distance2D(ped.GetPosition(), ped.objective.point) <= distance) {
        ped.SetGait(ePedGait::Walk);
        ped.pedFlags.Clear(PedFlag::Hurrying);
    }
}

/// The objective heading within half a turn of the present one, so that the ped turns the short way.
float NearestEquivalent(float target, float current) {
    // With a target of 3.0 and a present heading of -3.0 the gap is 6.0, so one full turn comes
    // off and the target becomes about -3.28, a turn of 0.28 instead of 6.0.
    while (target - current > kPi) {
        target -= kTwoPi;
    }
    while (current - target > kPi) {
        target += kTwoPi;
    }
    return target;
}

bool IsFacingObjective(const CPed& ped) {
    const float difference = std::fabs(ped.heading - ped.objective.heading);
    const float tolerance = ped.objective.headingTolerance;
    // The second test catches nearly equal directions written a full turn apart: 3.1 against -3.1
    // differs by 6.2, which is only 0.08 short of a whole turn.
    return difference < tolerance || std::fabs(difference - kTwoPi) < tolerance;
}

/// True once the ped faces the objective's heading.
bool TurnToObjectiveHeading(CPed& ped) {
    // The flag lets this set-up run once per approach, so the target is not worked out again while
    // the ped swings round; Arrive clears it for the next approach.
    if (!ped.pedFlags.Test(PedFlag::TurningToObjective)) {
        ped.objective.heading = NearestEquivalent(ped.objective.heading, ped.heading);
        ped.targetHeading = ped.objective.heading;
        ped.headingRate = kFacingTurnRate;
        ped.pedFlags.Set(PedFlag::TurningToObjective);
    }
    if (!IsFacingObjective(ped)) {
        ped.SetGait(ePedGait::Still);
        return false;
    }
    return true;
}

void WaitInLine(CPed& ped) {
    ped.objective.previous = None;
    ped.SetObjective(StandStill);
    // Written after SetObjective, so that the zero stands whatever that call does to the timer.
    ped.objective.endTime = 0;
}

// The kind comes in as an argument because each case replaces or drops the order that held it.
// Seats and cash machines become timed waits; bus stop, shelter and van hand over to a waiting
// order that RunAttractorObjective serves on later steps.
void UseAtHeadOfQueue(CPed& ped, ePedObjective kind) {
    switch (kind) {
    case UseSeat:
        ped.DropObjective();
        ped.StartTimedWait(ped.pedFlags.Test(PedFlag::DoesNotSit) ? ePedTimedWait::SkipSeat : ePedTimedWait::SitDown);
        break;
    case UseCashMachine:
        ped.DropObjective();
        ped.StartTimedWait(ePedTimedWait::UseCashMachine);
        break;
    case GoToBusStop:
        ped.DropObjective();
        ped.SetObjective(WaitForBus);
        break;
    case BuyPizza:
        ped.DropObjective();
        ped.objective.previous = None;
        ped.SetObjective(StandStill);
        // The use time is clamped into the unsigned range before it is added; without an attractor
        // the deadline is simply the present moment.
        ped.objective.endTime = CFrameTimer::gameTime +
                                SaturatingCast<uint32_t>(ped.attractor != nullptr ? ped.attractor->GetUseTime() : 0.0f);
        break;
    case GoToShelter:
        ped.objective.previous = None;
        ped.SetObjective(WaitInShelter);
        break;
    case GoToIceCreamVan:
        ped.objective.previous = None;
        ped.SetObjective(WaitAtIceCreamVan);
        break;
    default:
        break;
    }
}

void Arrive(CPed& ped) {
    const ePedObjective kind = ped.objective.current;
    ped.targetHeading = ped.heading;
    ped.pedFlags.Set({PedFlag::ObjectiveDone, PedFlag::ObjectivePassed});
    ped.pedFlags.Clear(PedFlag::TurningToObjective);
    ped.ResetTurnRate();
    CPedAttractorRegistry& registry = CPedAttractorRegistry::Instance();
    // The arrival is registered before the queue is asked about, so that the answer takes this ped
    // into account.
    registry.RegisterPedArrival(&ped, ped.attractor);
    if (!registry.IsPedAtQueueHead(&ped, ped.attractor)) {
        WaitInLine(ped);
        return;
    }
    UseAtHeadOfQueue(ped, kind);
}

void RunWaitInShelter(CPed& ped) {
    ped.GoIdle();
    if (ped.HasAttractor() && IsDry()) {
        LeaveAttractor(ped);
    }
}

CVehicle* FindStandingBus(const CPed& ped) {
    const CVector position = ped.GetPosition();
    CVehicle* nearest = nullptr;
    float nearestDistance = 0.0f;
    const CSectorRange range = CSectorRange::Within(position.x - kBusSearchRange, position.y - kBusSearchRange,
                                                    position.x + kBusSearchRange, position.y + kBusSearchRange);
    CWorldGrid::ForEachSector(range, [&](CSector& sector) {
        for (const SectorList list : {SectorList::Vehicles, SectorList::VehiclesOverlap}) {
            // A bus that lies across sectors can turn up more than once; that does no harm, since
            // only the nearest is kept. The distance test below also cuts off the corners of the
            // square search area, which reach about 14 units out.
            for (CEntity* entity : sector[list]) {
                CVehicle* bus = entity->AsVehicle();
                // The speed limit is squared: 2.5e-05 stands for a speed of 0.005.
                if (bus == nullptr || !bus->vehicleFlags.Test(VehicleFlag::Bus) ||
                    bus->moveSpeed.LengthSquared() >= kBusStillSpeedSquared) {
                    continue;
                }
                const float distance = Distance(bus->GetPosition(), position);
                if (distance <= kBusSearchRange && (nearest == nullptr || distance < nearestDistance)) {
                    nearest = bus;
                    nearestDistance = distance;
                }
            }
        }
    });
    return nearest;
}

void RunWaitForBus(CPed& ped) {
    ped.GoIdle();
    if (!ped.HasAttractor()) {
        return;
    }
    CVehicle* bus = FindStandingBus(ped);
    if (bus == nullptr) {
        return;
    }
    // One seat is kept free: with room for 8 passengers the ped still boards when 6 are aboard,
    // but not when 7 are.
    if (bus->numPassengers + 1 < bus->maxPassengers) {
        LeaveAttractor(ped);
        ped.SetObjectiveWithTarget(EnterAsPassenger, bus);
        ped.pedFlags.Set({PedFlag::BoardingBus, PedFlag::RemoveOnceSeated});
        const CPed* player = GetCurrentPlayerPed();
        if (bus->IsDriver(player) || bus->IsPassenger(player)) {
            ped.pedFlags.Set(PedFlag::ScoresOnBoarding);
        }
    } else {
        // This replaces WaitForBus, so the search for a bus ends here as well.
        ped.SetObjective(StandStill);
    }
}

void WaitAtVan(CPed& ped) {
    ped.GoIdle();
    if (!ped.HasAttractor()) {
        return;
    }
    const CVehicle* van = VanOf(ped);
    // The chat is tried first, so a van with a player at the wheel gets it even before the closing
    // test. On the following steps waitKind is Talk and control falls to that test, which can send
    // the ped away in mid-chat.
    if (van != nullptr && ped.waitKind != ePedTimedWait::Talk && van->driver != nullptr && van->driver->IsPlayer()) {
        ped.StartTimedWait(ePedTimedWait::Talk, kVanChatMs);
    } else if (IsVanClosed(ped)) {
        LeaveAttractor(ped);
    }
}

} // namespace

// The checks run in a fixed order: deadline, closed van or dry weather, distance, heading,
// arrival. Every path returns false, arrival included, whereas the waiting orders make
// RunAttractorObjective return true.
bool ApproachObjectivePoint(CPed& ped) {
    const ePedObjective kind = ped.objective.current;
    if (HasTimerRunOut(ped)) {
        ped.objective.endTime = 0;
        LeaveAttractor(ped);
        return false;
    }
    if (kind == GoToIceCreamVan) {
        WalkWhenNear(ped, kVanWalkDistance);
        if (IsVanClosed(ped)) {
            LeaveAttractor(ped);
            return false;
        }
    }
    if (kind == GoToShelter) {
        WalkWhenNear(ped, kShelterWalkDistance);
        if (IsDry() && ped.HasAttractor()) {
            LeaveAttractor(ped);
            return false;
        }
    }
    if (Distance2D(ped.GetPosition(), ped.objective.point) > ped.objective.radius) {
        // A ped already seeking is left alone while its avoidance time runs, so that the step
        // round an obstacle is not overwritten by the straight course.
        if (ped.state != ePedState::SeekPosition || ped.avoid.endTime < CFrameTimer::gameTime) {
            ped.SetSeekPosition(ped.objective.point, ped.objective.radius);
        }
        return false;
    }
    if (!TurnToObjectiveHeading(ped)) {
        return false;
    }
    Arrive(ped);
    return false;
}

bool CPed::RunAttractorObjective() {
    switch (objective.current) {
    case WaitInShelter:
        RunWaitInShelter(*this);
        return true;
    case WaitForBus:
        RunWaitForBus(*this);
        return true;
    case WaitAtIceCreamVan:
        WaitAtVan(*this);
        return true;
    // Any order other than the three waits is treated as an approach to objective.point.
    default:
        return ApproachObjectivePoint(*this);
    }
}
