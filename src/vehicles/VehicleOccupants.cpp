/*
 * Seats a vehicle's driver and passengers, moves them between seats, and empties the seats again
 * when people leave, are thrown out or die. A passenger is a slot in `passengers`, while
 * `numPassengers` is kept by hand beside it, so code that fills or clears a slot has to think of
 * the count too. Taking the wheel may also pay the player a reward: `RewardPending` carries it
 * from `SetDriver` to, for a police car, `ClearDriver`. Seats 0, 1 and 2 map to the front right,
 * rear left and rear right doors.
 */
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "gameplay/Rampage.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "peds/population/PedPopulation.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"

#include <algorithm>

namespace {

constexpr float kAmbulanceHealthGift = 20.0f;
constexpr int32_t kTaxiMoneyGift = 12;
constexpr int32_t kPoliceCarShells = 5;

constexpr int kFrontSeat = 0;

/// Rocks the body as somebody gets in.
void PushByWeight(CVehicle& vehicle, const CPed& ped, bool asDriver) {
    // The push is straight down at the person's horizontal offset, so the body tips towards him. A
    // passenger counts ten times a driver: at mass 70 the forces are -14 and -1.4.
    if (!vehicle.IsBike()) {
        const CVector weight(0.0f, 0.0f, ped.mass * (asDriver ? -0.02f : -0.2f));
        vehicle.AddTurnForceAtPoint(weight, {(ped.GetPosition() - vehicle.GetPosition()).XY(), 0.0f});
        return;
    }
    // A bike is pushed along its own up axis, so the push still goes into the bike when it leans.
    // The pillion's weight acts a little behind the centre and only turns it.
    const CVector weight = vehicle.GetUp() * (ped.mass * -0.02f);
    if (asDriver) {
        vehicle.AddMoveForceClamped(weight);
    } else {
        vehicle.AddTurnForceAtPoint(weight, vehicle.GetForward() * -0.1f);
    }
}

bool TakeSeat(CVehicle& vehicle, CPed* ped, int seat) {
    // A refused seat leaves both the slot and the count untouched, so the caller can go on to the
    // next seat.
    if (seat < 0 || seat >= vehicle.maxPassengers || vehicle.passengers[seat]) {
        return false;
    }
    vehicle.passengers[seat] = ped;
    ++vehicle.numPassengers;
    return true;
}

void GrantFirstEntryReward(CVehicle& vehicle, CPed& player) {
    CPlayerInfo& info = GetCurrentPlayerInfo();
    // Cleared first, so that the reward is paid once; the police car sets it again below because
    // its reward is due on leaving.
    vehicle.vehicleFlags.Clear(VehicleFlag::RewardPending);
    if (vehicle.modelIndex == FixedModel::Ambulance) {
        // Capped at the player's own maximum: with a maximum of 100, health 70 becomes 90 and 95
        // becomes 100.
        player.health = std::min<float>(player.health + kAmbulanceHealthGift, info.maxHealth);
    } else if (IsTaxiModel(vehicle.modelIndex)) {
        info.money += kTaxiMoneyGift;
    } else if (vehicle.modelIndex == FixedModel::PoliceCar) {
        // He takes the shotgun with him when he gets out.
        CResourceStreamer::RequestResource(FixedModel::PumpShotgun, {ResourceFlag::KeptByGame});
        vehicle.vehicleFlags.Set(VehicleFlag::RewardPending);
    } else if (vehicle.modelIndex == FixedModel::TacticalVan) {
        player.armour = std::max<float>(player.armour, info.maxArmour);
    }
}

void HandOverShotgun(CVehicle& vehicle, CPlayerPed& player) {
    if (vehicle.vehicleFlags.Test(VehicleFlag::RewardPending)) {
        // Somebody who cannot take the weapon gets the shells alone.
        if (player.CanTakeWeapon(WeaponType::Shotgun, true)) {
            player.AddWeapon(WeaponType::Shotgun, kPoliceCarShells);
        } else {
            player.AddWeaponAmmo(WeaponType::Shotgun, kPoliceCarShells);
        }
        vehicle.vehicleFlags.Clear(VehicleFlag::RewardPending);
    }
    // Runs even when no reward was due, so the model is not held for a hand-over that has already
    // happened.
    CResourceStreamer::ClearKeepFlag1(FixedModel::PumpShotgun);
}

// Ties the new ped to the vehicle but does not store him in a seat; `CreateDriver` and
// `CreatePassenger` do that. Null when no ped could be spawned.
CPed* SpawnOccupant(CVehicle& vehicle, bool asDriver) {
    CPed* ped = CPedPopulation::SpawnPedInVehicle(vehicle, asDriver);
    if (ped != nullptr) {
        ped->vehicle = &vehicle;
        ped->inVehicle = true;
        ped->LeaveRoute();
        ped->state = ePedState::InVehicle;
        if (vehicle.vehicleFlags.Test(VehicleFlag::Bus)) {
            ped->pedFlags.Clear(PedFlag::DrawnInVehicle);
        }
    }
    return ped;
}

bool IsCivilian(const CPed* ped) {
    return ped != nullptr && IsAnyOf(ped->pedType, ePedType::CivMale, ePedType::CivFemale);
}

// Looks at the driver and at the seats before `seat`. The range stops short of `seat` itself,
// because `CreatePassenger` has already put the ped there and he would match himself.
bool HasTwinAhead(const CVehicle& vehicle, const CPed& ped, int seat) {
    const auto isTwin = [&ped](const CPed* other) { return IsCivilian(other) && other->modelIndex == ped.modelIndex; };
    return IsCivilian(&ped) && (vehicle.HasDriverOfModel(ped.modelIndex) ||
                                std::any_of(vehicle.passengers.begin(), vehicle.passengers.begin() + seat, isTwin));
}

bool CanVacate(CVehicle& vehicle, int seat) {
    const CPed* ped = vehicle.passengers[seat];
    const bool doorInUse = ((vehicle.doorsGettingIn | vehicle.doorsGettingOut) & DoorUseBitOf(DoorOfSeat(seat))) != 0;
    // From the front seat both possible moves lead to the back, so a ped who may not use a rear
    // door has to stay.
    return ped != nullptr && !(seat == kFrontSeat && ped->pedFlags.Test(PedFlag::NoRearDoor)) && !doorInUse &&
           vehicle.CanExitThroughDoor(DoorOfSeat(seat), nullptr);
}

bool MovePassenger(CVehicle& vehicle, int from, int to) {
    CPed* ped = vehicle.passengers[from];
    if (vehicle.passengers[to] || (vehicle.doorsGettingIn & DoorUseBitOf(DoorOfSeat(to))) != 0 ||
        (to == kFrontSeat && ped->pedFlags.Test(PedFlag::NoFrontDoor))) {
        return false;
    }
    // The count stays as it is, since nobody enters or leaves. `doorId` must follow the seat, or
    // he would still be tied to his old door.
    vehicle.passengers[to] = ped;
    vehicle.passengers[from] = nullptr;
    ped->doorId = DoorOfSeat(to);
    return true;
}

// True when the jacking is really an arrest: the victim is the current player, he is wanted, and
// the jacker is a cop whose objective is aimed at him.
bool IsCaughtBy(const CPed* ped, const CPed* jacker) {
    const CPlayerPed* player = GetCurrentPlayerPed();
    return ped != nullptr && ped == player && jacker != nullptr && jacker->IsCop() &&
           jacker->objective.ped.Get() == ped && player->wanted.level > 0;
}

/// A passenger who is too frightened to get out stays for a while, and may beg to be let go.
void MaybeFreezeInSeat(CPed& ped) {
    constexpr uint32_t kFrozenMs = 10'000;
    if (IsAnyOf(ped.pedType, ePedType::CivFemale, ePedType::Prostitute) || Random_Below(4) == 0) {
        // Replaces the shorter delay that `OnDriverJacked` has just given him, so this has to run
        // after that loop.
        ped.objective.delayEnd = CFrameTimer::gameTime + kFrozenMs;
        ped.pedFlags.Set(PedFlag::FleeAfterLeaving);
        if (ped.pedFlags.Test(PedFlag::PleadsWhenTrapped)) {
            ped.pedFlags.Set(PedFlag::TrappedInVehicle);
        }
    }
}

} // namespace

// `ped` must not be null, as the push reads his mass; `ClearDriver` is the way to empty the seat.
void CVehicle::SetDriver(CPed* ped) {
    vehicleFlags.Clear({VehicleFlag::CraneRefusalShown, VehicleFlag::PlayerAboutToDrive});
    driver = ped;
    if (vehicleFlags.Test(VehicleFlag::RewardPending) && ped == GetCurrentPlayerPed()) {
        GrantFirstEntryReward(*this, *ped);
    }
    PushByWeight(*this, *ped, true);
}

void CVehicle::ClearDriver() {
    status = EntityStatus::Abandoned;
    leaveMarker = -1;
    CPlayerPed* player = GetCurrentPlayerPed();
    // Must come before `driver` is reset, because `IsDriver` would no longer recognise the player.
    // If the shotgun is not loaded yet, the reward stays pending and the player's next entry
    // requests the model again.
    if (modelIndex == FixedModel::PoliceCar && IsDriver(player) &&
        CResourceStreamer::IsLoaded(FixedModel::PumpShotgun)) {
        HandOverShotgun(*this, *player);
    }
    driver = nullptr;
}

bool CVehicle::SeatPassenger(CPed* ped, int seat) {
    if (vehicleFlags.Test(VehicleFlag::Bus)) {
        // A bus ignores the seat asked for. Returning before the push matters, since
        // `SeatPassengerAnywhere` pushes by itself and the body would be rocked twice.
        return SeatPassengerAnywhere(ped);
    }
    PushByWeight(*this, *ped, false);
    return TakeSeat(*this, ped, seat);
}

bool CVehicle::SeatPassengerAnywhere(CPed* ped) {
    PushByWeight(*this, *ped, false);
    for (int seat = 0; seat < maxPassengers; ++seat) {
        if (TakeSeat(*this, ped, seat)) {
            return true;
        }
    }
    return false;
}

void CVehicle::UnseatPassenger(CPed* ped) {
    const int numSeats = IsTrain() ? kMaxPassengers : maxPassengers;
    // A null `ped` has to be turned away, as it would match the first empty seat and lower the
    // count. On a train the whole array is searched, whatever `maxPassengers` says.
    for (int seat = 0; ped != nullptr && seat < numSeats; ++seat) {
        if (passengers[seat].Get() == ped) {
            passengers[seat] = nullptr;
            --numPassengers;
            return;
        }
    }
}

CPed* CVehicle::CreateDriver() {
    if (!driver && creationType == eVehicleCreationType::Random) {
        driver = SpawnOccupant(*this, true);
    }
    return driver;
}

CPed* CVehicle::CreatePassenger(int seat) {
    if (seat < 0 || seat >= kMaxPassengers) {
        return nullptr;
    }
    // The front seat of these cars is not filled here, so the answer for it is whoever already
    // sits there, or null.
    const bool keptFree = seat == kFrontSeat && (IsTaxiModel(modelIndex) || modelIndex == FixedModel::ChauffeuredCar);
    if (passengers[seat] || keptFree) {
        return passengers[seat];
    }
    // The count rises even when nobody takes the seat; `RecountPassengers` puts it right once every seat is empty.
    ++numPassengers;
    CPed* ped = SpawnOccupant(*this, false);
    if (ped == nullptr) {
        return nullptr;
    }
    passengers[seat] = ped;
    // The ped can be judged only once he exists, so a double of somebody already aboard is made
    // first and then destroyed, which leaves the seat empty.
    if (HasTwinAhead(*this, *ped, seat)) {
        passengers[seat] = nullptr;
        CPedPopulation::DestroyPed(ped);
    }
    return passengers[seat];
}

// Moves one passenger to another seat, which frees his door. Rear passengers are tried first and
// prefer the other rear seat: with seats 0 and 1 taken and seat 1 able to move, he goes to seat 2.
// Only the first who can vacate is tried; if both his targets are closed, the answer is false.
bool CVehicle::ShufflePassengers() {
    struct Move {
        int from, first, second;
    };
    constexpr Move kMoves[] = {{1, 2, kFrontSeat}, {2, 1, kFrontSeat}, {kFrontSeat, 1, 2}};
    if (numPassengers >= maxPassengers) {
        return false;
    }
    for (const Move& move : kMoves) {
        if (CanVacate(*this, move.from)) {
            return MovePassenger(*this, move.from, move.first) || MovePassenger(*this, move.from, move.second);
        }
    }
    return false;
}

// Gives back the arrested ped and the cop when the jacking is an arrest, and an empty outcome
// otherwise, after ordering the passengers out.
JackOutcome CVehicle::OnDriverJacked(CPed* victim, CPed* jacker) {
    if (IsCaughtBy(victim, jacker)) {
        return {victim, jacker};
    }
    if (maxPassengers == 0) {
        return {};
    }
    // Collected first and ordered out later, so that an arrest found at a later seat returns
    // before anybody has been given an objective.
    std::array<CPed*, kMaxPassengers> leaving{};
    for (int seat = 0; seat < maxPassengers; ++seat) {
        CPed* ped = passengers[seat];
        if (ped != nullptr && ped != victim && !ped->pedFlags.Test(PedFlag::StaysWhenJacked)) {
            if (IsCaughtBy(ped, jacker)) {
                return {ped, jacker};
            }
            leaving[seat] = ped;
        }
    }
    // The first goes after 1.8 s, and each of the others a little after the one before.
    uint32_t delayMs = 0;
    for (CPed* ped : leaving) {
        if (ped != nullptr) {
            // Zero marks the first to leave. If the next draw is 120, the second goes after 1800 +
            // 300 + 120 = 2220 ms.
            delayMs = delayMs == 0 ? 1800 : delayMs + 300 + Random_Below(300);
            ped->objective.delayEnd = CFrameTimer::gameTime + delayMs;
            ped->SetObjectiveWithTarget(ePedObjective::LeaveVehicle, this);
        }
    }
    if (IsCar() && Random_Below(4) == 0) {
        // When the victim was not the driver, the front passenger is left out of the freezing.
        for (CPed* ped : std::span(leaving).subspan(IsDriver(victim) ? 0 : 1)) {
            if (ped != nullptr) {
                MaybeFreezeInSeat(*ped);
            }
        }
    }
    return {};
}

void CVehicle::KillOccupants() {
    ForEachOccupant([](CPed& ped) {
        CRampage::RegisterPedKill(ped, WeaponType::Explosion);
        // Somebody still getting in or out goes through an ordinary death; only those properly
        // seated are set dead on the spot.
        if (ped.state != ePedState::InVehicle) {
            ped.StartDying();
            return;
        }
        ped.SetStateDead();
        if (!ped.IsPlayer()) {
            ped.ScheduleRemoval();
        }
    });
}

void CVehicle::DestroyWithOccupants() {
    // The occupants are reached through the vehicle's seats, so they must be dealt with before the
    // vehicle itself is destroyed.
    ForEachOccupant([](CPed& ped) {
        CRampage::RegisterPedKill(ped, WeaponType::None);
        ped.ScheduleRemoval();
    });
    CWorldGrid::DestroyEntity(this);
}

int CVehicle::SeatOf(const CPed* ped) const {
    const auto seat = std::ranges::find_if(passengers, [ped](const CPed* seated) { return seated == ped; });
    // Null is answered with -1, though it would match an empty seat. The search covers the whole
    // array, not just the first `maxPassengers` slots.
    return ped != nullptr && seat != passengers.end() ? static_cast<int>(seat - passengers.begin()) : -1;
}

bool CVehicle::IsPassenger(const CPed* ped) const {
    return SeatOf(ped) >= 0;
}

bool CVehicle::HasPassengers() const {
    return std::ranges::any_of(Seats(), [](const CPed* ped) { return ped != nullptr; });
}

bool CVehicle::HasDriverOfModel(int model) const {
    return driver && driver->modelIndex == model;
}

bool CVehicle::HasPassengerOfModel(int model) const {
    return std::ranges::any_of(passengers,
                               [model](const CPed* ped) { return ped != nullptr && ped->modelIndex == model; });
}

// Resets the count only when every seat is empty; with anybody seated it is left as it stands.
void CVehicle::RecountPassengers() {
    if (std::ranges::all_of(passengers, [](const CPed* ped) { return ped == nullptr; })) {
        numPassengers = 0;
    }
}
