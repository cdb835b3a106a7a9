// Boarding and leaving a train carriage through its sliding door, on the carriage's left side.

#include "base/MathUtil.h"
#include "peds/entry/VehicleDoors.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/Train.h"
#include "world/WorldGrid.h"

#include <array>

namespace {

/// How far out from the carriage's side a ped stands to board.
constexpr float kEntryStandOff = 1.5f;
constexpr float kRaisedAboveEntry = 0.2f;
/// The distance given to an entry whose seat is taken.
constexpr float kTakenEntryDistance = 999.0f;
constexpr std::array kEntries = {eVehicleDoorId::TrainLeft, eVehicleDoorId::TrainMiddle, eVehicleDoorId::TrainRight};

/// Each entry leads to the passenger seat of its own number.
int SeatOfEntry(eVehicleDoorId entry) {
    return static_cast<int>(entry);
}

// Works only while the three train entries have consecutive values. A seat of -1, meaning none, is
// not an entry.
bool IsEntry(int door) {
    return door >= static_cast<int>(eVehicleDoorId::TrainLeft) && door <= static_cast<int>(eVehicleDoorId::TrainRight);
}

/// A door that is no entry of a carriage counts as the first.
CVector EntryPoint(const CVehicle& carriage, eVehicleDoorId entry) {
    if (!IsEntry(static_cast<int>(entry))) {
        entry = eVehicleDoorId::TrainLeft;
    }
    const CVehicleModelInfo* info = CModelInfoStore::GetVehicle(carriage.modelIndex);
    const CVector local = info != nullptr ? info->positions[static_cast<int>(entry)] : CVector();
    // The shift is made in the carriage's own space, so it points away from its left side however
    // the track turns: a local x of -1.0 becomes -2.5. Without model info the carriage's origin
    // stands in for the door.
    return carriage.matrix.TransformPoint(local - CVector(kEntryStandOff, 0.0f, 0.0f));
}

/// The heading of somebody who faces the carriage's left side.
float FacingCarriage(const CVehicle& carriage) {
    // With the carriage heading 0, this gives minus a quarter circle, so the ped looks across the
    // carriage from its left.
    return WrapRadiansClamped(carriage.GetForward().Heading() - kHalfPi);
}

// A vehicle that is not a train counts as closed, which also keeps it out of BeginBoardTrain and
// BeginLeaveTrain.
bool IsDoorOpen(const CVehicle& carriage) {
    const CTrain* train = carriage.AsTrain();
    return train != nullptr && train->doors[0].IsFullyOpen();
}

bool HasFreeSeat(const CVehicle& carriage) {
    for (int seat = 0; seat < CTrain::kNumSeats; ++seat) {
        if (carriage.passengers[seat] == nullptr) {
            return true;
        }
    }
    return false;
}

// Gives back the collision that boarding and leaving switch off for the length of the animation.
void StandUp(CPed& ped) {
    ped.collisionResponse = true;
    ped.flags.Set(EntityFlag::Collidable);
}

/// The carriage went, or filled up, while the ped was on its way in: it stays where it is.
void StayOnPlatform(CPed& ped) {
    // Cutting the animation also drops its callback, so SitInTrain or the get-out handler cannot
    // run later for an attempt already given up. The objective is left to the caller.
    CutAnim(std::exchange(ped.specialAnim, nullptr));
    StandUp(ped);
    ped.inVehicle = false;
    ped.moveSpeed = {};
    ped.GoIdle();
}

void SetTrainFlag(const CPed& ped, bool riding) {
    if (CPlayerInfo* info = GetPlayerInfoOfPed(&ped)) {
        info->ridingTrain = riding;
    }
}

} // namespace

// Picks the nearest entry with a free seat and stores it in doorId, which the placement code reads
// later. The result is true in every case, even when all three seats are taken.
bool CPed::FindTrainEntryPoint(CVehicle* carriage, CVector& point) {
    std::array<CVector, kEntries.size()> points;
    std::array<float, kEntries.size()> distances{};
    for (size_t i = 0; i < kEntries.size(); ++i) {
        points[i] = EntryPoint(*carriage, kEntries[i]);
        distances[i] = carriage->passengers[SeatOfEntry(kEntries[i])] == nullptr ? Distance(points[i], GetPosition())
                                                                                 : kTakenEntryDistance;
    }
    // Both comparisons are strict, so a tie goes to the later entry: distances 4, 4 and 6 choose
    // the middle one. With all seats taken, the three equal distances choose the last.
    size_t winner = 2;
    if (distances[0] < distances[1] && distances[0] < distances[2]) {
        winner = 0;
    } else if (distances[1] < distances[2]) {
        winner = 1;
    }
    doorId = kEntries[winner];
    point = points[winner];
    return true;
}

void CPed::BeginBoardTrain(CVehicle* carriage) {
    // The state test makes repeated calls harmless to a boarding under way; without it the
    // animation would start again.
    if (state == ePedState::BoardTrain || carriage == nullptr || !IsDoorOpen(*carriage)) {
        return;
    }
    if (!HasFreeSeat(*carriage)) {
        RevertObjective();
        RevertState();
        return;
    }
    CVector entry;
    // Called for the doorId it sets; the point itself is not needed here.
    FindTrainEntryPoint(carriage, entry);
    heading = targetHeading = FacingCarriage(*carriage);
    // The vehicle and the state must be set before the animation starts, because SitInTrain may
    // run inside PlayVehicleAnim and reads the vehicle.
    vehicle = carriage;
    LeaveRoute();
    state = ePedState::BoardTrain;
    PlayVehicleAnim(*this, AnimGroupId::Man, AnimId::TrainGetIn, SitInTrain, 4.0f);
    // If there was no animation, SitInTrain has already finished the boarding or put the ped back.
    // Going on would switch its collision off again and move it to the door.
    if (state != ePedState::BoardTrain) {
        return;
    }
    flags.Clear(EntityFlag::Collidable);
    PlaceAtTrainDoor();
    if (CPlayerPed* player = AsPlayer()) {
        player->EndSlowMotion();
    }
}

void CPed::SitInTrain(CAnimAssoc* /*assoc*/, void* data) {
    CPed& ped = *static_cast<CPed*>(data);
    ped.specialAnim = nullptr;
    CVehicle* carriage = ped.vehicle;
    // The carriage is checked again because others may have filled it while the animation played.
    if (carriage == nullptr || !HasFreeSeat(*carriage)) {
        StayOnPlatform(ped);
        ped.RevertObjective();
        return;
    }
    ped.inVehicle = true;
    ped.LeaveRoute();
    ped.state = ePedState::InVehicle;
    ped.RevertObjective();
    ped.pedFlags.Clear(PedFlag::ObjectiveDone);
    ped.SetGait(ePedGait::Still);
    // The conversion relies on BeginBoardTrain, which admits nothing but a train through
    // IsDoorOpen.
    carriage->AsTrain()->AddPassenger(&ped);
}

void CPed::BeginLeaveTrain(CVehicle* carriage) {
    // Leaving needs a stopped carriage as well as an open door; until then the call does nothing
    // and can be repeated.
    if (state == ePedState::LeaveTrain || carriage == nullptr || carriage->status != EntityStatus::TrainStopped ||
        !IsDoorOpen(*carriage)) {
        return;
    }
    flags.Clear(EntityFlag::OffScreen);
    CVector entry;
    // Sets doorId as a fallback. While the ped still counts as seated, PlaceAtTrainDoor prefers
    // the entry that matches its own seat.
    FindTrainEntryPoint(carriage, entry);
    LeaveRoute();
    state = ePedState::LeaveTrain;
    PlayVehicleAnim(*this, AnimGroupId::Man, AnimId::TrainGetOut, OnTrainGetOutAnimDone, 4.0f);
    // Without an animation the exit is already complete, and the ped must not lose its collision
    // again.
    if (state != ePedState::LeaveTrain) {
        return;
    }
    flags.Clear(EntityFlag::Collidable);
    PlaceAtTrainDoor();
}

void CPed::OnTrainGetOutAnimDone(CAnimAssoc* assoc, void* data) {
    CPed& ped = *static_cast<CPed*>(data);
    if (assoc != nullptr) {
        assoc->FadeOut(-kInstantBlend);
        // The turn waits until the faded animation is deleted, by which time the ped has been set
        // down facing the carriage.
        assoc->SetDeleteCallback(TurnAboutAnimCB, &ped);
    }
    ped.specialAnim = nullptr;
    ped.pedFlags.Set(PedFlag::SkipMoveFrame);
    StandUp(ped);
    ped.AddAnim(AnimId::Idle, ped.animGroup);
    ped.inVehicle = false;
    ped.LeaveRoute();
    ped.state = ePedState::Idle;
    ped.RevertObjective();
    ped.pedFlags.Clear(PedFlag::ObjectiveDone);
    ped.SetGait(ePedGait::Still);
    ped.moveSpeed = {};
    CVehicle* carriage = ped.vehicle;
    if (carriage == nullptr) {
        return;
    }
    ped.heading = ped.targetHeading = FacingCarriage(*carriage);
    ped.SetHeading(ped.heading);
    // The offset is the measured movement of the get-out animation, turned to the ped's heading.
    // The heading is therefore set first, and the result is then brought down to the ground.
    CVector point = ped.GetPosition() + ped.matrix.RotateVector(GetVehicleAnimOffset(VehicleAnimOffset::TrainGetOut));
    SnapToGround(point);
    ped.SetPosition(point);
    ped.matrix.WriteAttached();
    carriage->UnseatPassenger(&ped);
}

void CPed::TurnAboutAnimCB(CAnimAssoc* /*assoc*/, void* data) {
    CPed& ped = *static_cast<CPed*>(data);
    // Half a turn leaves the ped facing away from the carriage: minus a quarter circle becomes
    // plus a quarter.
    ped.heading = ped.targetHeading = WrapRadiansClamped(ped.heading + kPi);
    ped.SetHeading(ped.heading);
}

void CPed::PlaceAtTrainDoor() {
    const CVehicle* carriage = vehicle;
    if (carriage == nullptr) {
        StayOnPlatform(*this);
        return;
    }
    moveSpeed = {};
    heading = targetHeading = FacingCarriage(*carriage);
    const int seat = inVehicle ? carriage->SeatOf(this) : -1;
    // A seated ped uses the door of its own seat if that seat has one; otherwise the door chosen
    // by FindTrainEntryPoint serves.
    CVector point = EntryPoint(*carriage, IsEntry(seat) ? static_cast<eVehicleDoorId>(seat) : doorId);
    point.z += kRaisedAboveEntry;
    if (specialAnim != nullptr && specialAnim->GetDuration() > 0.0f) {
        // Keeps a share of the gap equal to the time left. With a duration of 2.0 at time 1.5 the
        // share is 0.25, so a ped 1.0 away is set 0.25 from the point. At the end the share is 0
        // and the ped stands exactly there.
        const float left = std::max(specialAnim->GetDuration() - specialAnim->currentTime, 0.0f);
        point += (GetPosition() - point) * (left / specialAnim->GetDuration());
    }
    SetHeading(heading);
    SetPosition(point);
    matrix.WriteAttached();
}

void CPed::UpdateTrainBoarding() {
    PlaceAtTrainDoor();
}

void CPed::UpdatePlayerTrainPhase() {
    PlaceAtTrainDoor();
    // Placement comes first and may have found the carriage gone; the vehicle is therefore tested
    // before a player is marked as riding.
    if (IsPlayer() && vehicle) {
        SetTrainFlag(*this, true);
        CWorldGrid::StopMarkedVehicles();
    }
}

// The riding mark goes with the first update of the exit, not when the animation ends.
void CPed::UpdateTrainLeaving() {
    SetTrainFlag(*this, false);
    PlaceAtTrainDoor();
}
