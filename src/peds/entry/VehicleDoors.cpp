/*
 * Helpers shared by the ways in and out of vehicles: they relate doors to seats and use masks,
 * measure how far entry and exit animations carry a ped, and start or cut those animations. The
 * measurements sit in one table, which InitVehicleAnimOffsets must fill before
 * GetVehicleAnimOffset is of use. PlayDoorAnim chooses the form that suits the vehicle and passes
 * it to PlayVehicleAnim, which keeps the animation in the ped's specialAnim and sees to the done
 * callback. CutAnim is the opposite way out, ending an animation without that callback.
 */
#include "peds/entry/VehicleDoors.h"

#include "base/Convert.h"
#include "base/MathUtil.h"
#include "peds/Ped.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/anim/Animation.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/automobile/Automobile.h"
#include "vehicles/bike/Bike.h"

namespace {

VehicleAnimOffsetTable animOffsets;

/// Zero for an animation that is missing, or whose root does not move.
CVector MeasureRoot(AnimGroupId group, AnimId anim, bool fromFirstKey) {
    const CAnimAssoc* assoc = CAnimStore::GetGroupAssoc(group, anim);
    if (assoc == nullptr || !assoc->HasTracks()) {
        return {};
    }
    const CAnimTrack& root = assoc->animation->Tracks().front();
    if (root.numKeys == 0) {
        return {};
    }
    // If the root runs from 0.2 to 1.0 along an axis, the result is 0.8 when measured from the
    // first key and 1.0 when not. A single key measured from itself gives zero.
    return root.KeyTranslation(root.numKeys - 1) - (fromFirstKey ? root.KeyTranslation(0) : CVector());
}

void MeasureOffsets() {
    using Group = AnimGroupId;
    // The rows must stand in the order of VehicleAnimOffset, because the loop below pairs them
    // with the table by index alone.
    constexpr std::pair<Group, AnimId> kMeasured[] = {
        {Group::Man, AnimId::CarGetInLeft},
        {Group::Man, AnimId::CarGetInLowLeft},
        {Group::Van, AnimId::VanGetInLeft},
        {Group::Man, AnimId::TrainGetOut},
        {Group::Man, AnimId::CarJackedLeft},
        {Group::Man, AnimId::CarQuickJacked},
        {Group::Man, AnimId::CarJackedLowLeft},
        {Group::BikeStandard, AnimId::BikeJumpOnRight},
        {Group::BikeScooter, AnimId::BikeJumpOnRight},
        {Group::BikeCruiser, AnimId::BikeJumpOnRight},
        {Group::BikeCruiser, AnimId::BikeGetOffLeft},
        {Group::BikeDirt, AnimId::BikeJumpOnRight},
        {Group::BikeCruiser, AnimId::BikeKick},
        {Group::Man, AnimId::BikeFallOff},
    };
    for (size_t i = 0; i < animOffsets.size(); ++i) {
        // Entries from BikeMount onward are measured from their first key, the earlier ones from
        // the origin. Moving an entry across that border changes how it is measured.
        animOffsets[i] =
            MeasureRoot(kMeasured[i].first, kMeasured[i].second, i >= ToUnderlying(VehicleAnimOffset::BikeMount));
    }
    // Applied to measured values only; a table handed to InitVehicleAnimOffsets is copied as it
    // is.
    animOffsets[ToUnderlying(VehicleAnimOffset::CruiserDismount)].x -= 0.05f;
}

} // namespace

void InitVehicleAnimOffsets(CVector* table) {
    // A ready table replaces the loading and measuring. It must hold as many entries as
    // animOffsets.
    if (table != nullptr) {
        std::copy_n(table, animOffsets.size(), animOffsets.begin());
        return;
    }
    std::vector<int> files;
    for (const char* name : {"van", "bikes", "bikev", "bikeh", "biked"}) {
        if (const int file = CAnimStore::GetFileIndex(name); file >= 0) {
            files.push_back(file);
            CResourceStreamer::RequestResource(kFirstAnimResource + file, {ResourceFlag::Wanted});
        }
    }
    // The files have to be in memory before their tracks can be read. References are held just
    // while measuring and released afterwards.
    CResourceStreamer::LoadAllRequested(false);
    std::ranges::for_each(files, CAnimStore::AddRef);
    MeasureOffsets();
    std::ranges::for_each(files, CAnimStore::Release);
}

const CVector& GetVehicleAnimOffset(VehicleAnimOffset entry) {
    return animOffsets[ToUnderlying(entry)];
}

bool IsVanDoor(const CVehicle& vehicle, eVehicleDoorId door) {
    return IsRearDoor(door) && vehicle.vehicleFlags.Test(VehicleFlag::TwinRearDoors);
}

// On a bike both sides lead to the same place, so the rider's mask covers both front bits and the
// passenger's both rear bits. Elsewhere a door stands for its own bit.
uint8_t ExitMaskOf(const CVehicle& vehicle, eVehicleDoorId door) {
    if (!vehicle.IsBike() || door == eVehicleDoorId::None) {
        return DoorUseBitOf(door);
    }
    const bool pillion = IsRearDoor(door) || door == eVehicleDoorId::BikeBailOutPillion;
    return pillion ? DoorUse::RearLeft | DoorUse::RearRight : DoorUse::FrontLeft | DoorUse::FrontRight;
}

uint8_t EntryMaskOf(const CVehicle& vehicle, eVehicleDoorId door) {
    // In a vehicle without passenger seats the two left doors give the same mask, so a ped at one
    // also claims the other. All other cases follow ExitMaskOf.
    const bool shared = !vehicle.IsBike() && vehicle.maxPassengers == 0 &&
                        IsAnyOf(door, eVehicleDoorId::FrontLeft, eVehicleDoorId::RearLeft);
    return shared ? DoorUse::FrontLeft | DoorUse::RearLeft : ExitMaskOf(vehicle, door);
}

// A door without a passenger seat gives a negative number and is taken as the driver's. The result
// is null when the place is empty.
CPed* OccupantBehind(const CVehicle& vehicle, eVehicleDoorId door) {
    const int seat = SeatOfDoor(door);
    return seat >= 0 ? vehicle.passengers[seat].Get() : vehicle.driver.Get();
}

void SetDoorSwinging(CVehicle& vehicle, eVehicleDoorId door, bool swinging) {
    CAutomobile* car = vehicle.AsCar();
    if (car == nullptr) {
        return;
    }
    const eDoorStatus status = car->damageState.GetDoorStatus(DoorIndexOf(door));
    // A missing door is not brought back by swinging it, and stopping the swing affects only a
    // door that is swinging, so other damage stays as it was.
    if (swinging ? status != eDoorStatus::Missing : status == eDoorStatus::Swinging) {
        car->damageState.SetDoorStatus(DoorIndexOf(door), swinging ? eDoorStatus::Swinging : eDoorStatus::Intact);
    }
}

CVector SeatPositionOf(const CVehicle& vehicle, bool rear) {
    const CVehicleModelInfo* info = CModelInfoStore::GetVehicle(vehicle.modelIndex);
    const int front = vehicle.IsBoat() ? int{BoatPosition::FrontSeat} : int{CarPosition::FrontSeat};
    // Boats and cars keep the front seat at different indices but share the one for the back seat.
    // Without model info the result is a zero vector.
    return info != nullptr ? info->positions[rear ? CarPosition::BackSeat : front] : CVector();
}

float BikeBailOutTime(const CVehicle& bike) {
    return IsCruiserBikeModel(bike.modelIndex) || bike.modelIndex == FixedModel::ScooterC ? 0.55f : 0.35f;
}

void PlayVehicleAnim(CPed& ped, AnimGroupId group, AnimId anim, AssocCallback done, float blendDelta) {
    SceneElementGroup* body = ped.GetElementGroup();
    // A positive delta blends the animation in, while zero or less adds it directly.
    ped.specialAnim = blendDelta > 0.0f ? CAnimStore::BlendAssoc(body, group, anim, blendDelta)
                                        : CAnimStore::AddAssoc(body, group, anim);
    if (ped.specialAnim != nullptr) {
        ped.specialAnim->SetFinishCallback(done, &ped);
    } else {
        // The callback runs before this function returns, so callers must have the ped's state
        // ready beforehand and check it again afterwards.
        done(nullptr, &ped);
    }
}

void PlayDoorAnim(CPed& ped, const DoorAnims& anims, AssocCallback done, float blendDelta) {
    const CVehicle& vehicle = *ped.vehicle;
    // Tried from top to bottom, and the first form that applies and has an animation wins. A bus
    // without a coach animation falls through to the car one. All rows are built before any is
    // tested, hence the bike check inside the first.
    const struct {
        bool applies;
        AnimGroupId group;
        DoorAnims::Sides sides;
    } forms[] = {
        {vehicle.IsBike(), vehicle.IsBike() ? vehicle.AsBike()->riderAnimGroup : AnimGroupId::Man, anims.bike},
        {IsVanDoor(vehicle, ped.doorId), AnimGroupId::Van, anims.van},
        {vehicle.vehicleFlags.Test(VehicleFlag::Bus), AnimGroupId::Coach, anims.coach},
        {vehicle.vehicleFlags.Test(VehicleFlag::LowCar), AnimGroupId::Man, anims.lowCar},
        {true, AnimGroupId::Man, anims.car},
    };
    for (const auto& form : forms) {
        // The left animation alone decides whether a form exists, so a form must be given with
        // both sides.
        if (form.applies && form.sides.left != CAnimAssoc::kNoAnimId) {
            PlayVehicleAnim(ped, form.group, IsLeftDoor(ped.doorId) ? form.sides.left : form.sides.right, done,
                            blendDelta);
            return;
        }
    }
}

// Accepts null, so callers can pass a ped's specialAnim without looking. The callback is cleared
// before the fade so that cutting does not count as finishing.
void CutAnim(CAnimAssoc* anim) {
    if (anim != nullptr) {
        anim->ClearCallback();
        anim->FadeOut(-1000.0f);
    }
}
