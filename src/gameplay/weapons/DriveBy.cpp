/*
 * Lets a driver lean out and shoot with the weapon of the drive-by slot. The entry points for
 * cars, boats and bikes choose poses and a firing pace and hand them to RunDriveBy, which reads
 * the look, raises the arm and, with the gun button held, calls FireFromVehicle. That method
 * checks state and clip, has FireInstantHitFromVehicle trace the line and deal the damage, then
 * counts the ammunition. Frames are linked by the animation on the driver, which tells whether the
 * arm is up, and by the slot's timer, which holds the next shot back.
 */
#include <algorithm>

#include "audio/SoundEvent.h"
#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "base/Random.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "effects/marks/SwingTrails.h"
#include "effects/particles/ParticlePool.h"
#include "effects/scenery/GlassShards.h"
#include "frontend/Stats.h"
#include "gameplay/weapons/WeaponData.h"
#include "gameplay/weapons/WeaponShots.h"
#include "gameplay/weapons/WeaponSlot.h"
#include "peds/Ped.h"
#include "peds/PedBones.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/scene/SceneMatrix.h"
#include "streaming/anim/AnimAssoc.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/Boat.h"
#include "vehicles/Vehicle.h"
#include "vehicles/automobile/Automobile.h"
#include "vehicles/bike/Bike.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionModel.h"

using namespace WeaponShots;

namespace {

constexpr int kNoDriveByModelA = 138;
constexpr int kNoDriveByModelB = 162;
constexpr float kNewDriveBySpeed = 0.8f;
constexpr float kDriveByBlendIn = 4.0f;
constexpr float kDriveByBlendOut = -1000.0f;
// Share of the door's opening per time step: a door at 1.0 is shut after ten steps.
constexpr float kDoorLowerPerStep = 0.1f;
constexpr uint32_t kBoatAndBikePaceMs = 70;
constexpr float kRightSideMuzzleScale = 1.8f;
constexpr float kRightSideMuzzleDrop = 0.1f;
// Shortens just the drawn trace of a miss; the hit test has already run over the weapon's full
// range.
constexpr float kMissTraceLength = 30.0f;
constexpr int kDriveByDamageFactor = 3;
constexpr int kBlood = 4;
constexpr float kBloodHeight = 0.8f;

/// Which way the player leans out.
struct DriveByLook {
    // Both flags can be set at once in the top-down view, where they come straight from two
    // buttons. ReadAim then picks left, and CloseDriveByDoors leaves both doors alone.
    bool left = false;
    bool right = false;
};

/// Where the drive-by gun points this frame.
enum class DriveByAim : uint8_t { None = 0, Left = 1, Right = 2, Ahead = 3 };

struct DriveByAnims {
    AnimId left;
    AnimId right;
    AnimId ahead = AnimId::None;          ///< Only a bike's rider fires ahead, with the gun button alone.
    AnimGroupId group = AnimGroupId::Man; ///< A bike's rider takes them from the bike's own group.
};

DriveByLook ReadLook() {
    if (gCamera.ActiveMode() == eCamMode::TopDown) {
        const CPad& pad = CPad::Player();
        return {pad.LookLeftHeld(), pad.LookRightHeld()};
    }
    const eLookDirection look = gCamera.GetLookDirection();
    return {look == eLookDirection::Left, look == eLookDirection::Right};
}

// Left is tested before right, so it wins when both are set. Aiming ahead needs a pose for it and
// the gun button, so the arm comes down again when a rider looking straight on lets go of the
// button.
DriveByAim ReadAim(const DriveByAnims& anims) {
    const DriveByLook look = ReadLook();
    if (look.left) {
        return DriveByAim::Left;
    }
    if (look.right) {
        return DriveByAim::Right;
    }
    const bool ahead = anims.ahead != AnimId::None && CPad::Player().VehicleGunHeld();
    return ahead ? DriveByAim::Ahead : DriveByAim::None;
}

AnimId AnimFor(const DriveByAnims& anims, DriveByAim aim) {
    switch (aim) {
    case DriveByAim::Left:
        return anims.left;
    case DriveByAim::Right:
        return anims.right;
    case DriveByAim::Ahead:
        return anims.ahead;
    case DriveByAim::None:
        break;
    }
    return AnimId::None;
}

/// The weapon of slot 5 in the driver's hand, when he may shoot from this vehicle; null otherwise.
CWeaponSlot* DriveByWeapon(CVehicle& vehicle) {
    CPed* driver = vehicle.driver.Get();
    if (driver == nullptr) {
        return nullptr;
    }
    if (driver->IsPlayer() && !GetCurrentPlayerInfo().canUseVehicleWeapons) {
        return nullptr;
    }
    if (vehicle.modelIndex == kNoDriveByModelA || vehicle.modelIndex == kNoDriveByModelB) {
        return nullptr;
    }
    CWeaponSlot& weapon = driver->CurrentWeapon();
    return weapon.Data().slot == kDriveBySlot ? &weapon : nullptr;
}

/// Fades out every drive-by pose but `kept`.
void LowerArms(CPed& driver, const DriveByAnims& anims, AnimId kept = AnimId::None) {
    for (const AnimId anim : {anims.left, anims.right, anims.ahead}) {
        if (anim == AnimId::None || anim == kept) {
            continue;
        }
        if (CAnimAssoc* assoc = driver.FindAnim(anim)) {
            assoc->blendDelta = kDriveByBlendOut;
        }
    }
}

/// Blends in the pose of the aim and takes out the others. True once the arm is up.
bool RaiseArm(CPed& driver, const DriveByAnims& anims, AnimId shown) {
    LowerArms(driver, anims, shown);
    CAnimAssoc* assoc = driver.FindAnim(shown);
    // The first call starts the pose and reports the arm as not up; later calls find it and wait
    // for it to stop playing. If the blend yields nothing, the next frame tries again.
    if (assoc == nullptr) {
        assoc = driver.BlendAnim(shown, kDriveByBlendIn, anims.group);
        if (assoc != nullptr) {
            assoc->speed = kNewDriveBySpeed;
        }
        return false;
    }
    return !assoc->IsPlaying();
}

// The unsigned difference is read as signed, so it survives the wrap of the clock: timer
// 4294967290 and game time 10 differ by 16, which has passed. Equal times give 0 and have not.
bool PaceHasPassed(const CWeaponSlot& weapon) {
    return static_cast<int32_t>(CFrameTimer::gameTime - weapon.timer) > 0;
}

/// With someone else aboard and the view from the seat, the right side fires before the arm is up.
bool FiresRightWithoutWaiting(const CVehicle& vehicle) {
    return vehicle.numPassengers > 0 && gCamera.ActiveMode() == eCamMode::CloseVehicle;
}

/// The steps that cars, boats and bikes share; `paceMs` of 0 takes the weapon's firing interval.
void RunDriveBy(CVehicle& vehicle, const DriveByAnims& anims, uint32_t paceMs) {
    CWeaponSlot* weapon = DriveByWeapon(vehicle);
    if (weapon == nullptr) {
        return;
    }
    CPed& driver = *vehicle.driver;
    weapon->Update(driver.audioHandle, nullptr);
    const DriveByAim aim = ReadAim(anims);
    if (aim == DriveByAim::None) {
        // Without an aim the clip is topped up with no reload: 20 rounds in total and a clip of 30
        // give 20, while 100 in total give 30.
        weapon->ammoInClip = std::min(weapon->ammoTotal, weapon->Data().clipSize);
        LowerArms(driver, anims);
        return;
    }
    const bool armUp = RaiseArm(driver, anims, AnimFor(anims, aim));
    if (!armUp && !(aim == DriveByAim::Right && FiresRightWithoutWaiting(vehicle))) {
        return;
    }
    if (CPad::Player().VehicleGunHeld() && PaceHasPassed(*weapon)) {
        // An aim to the left passes true for both sides. FireInstantHitFromVehicle tests left
        // first, so the second flag matters just when left is false, where it tells right from
        // ahead.
        weapon->FireFromVehicle(&vehicle, aim == DriveByAim::Left, aim != DriveByAim::Ahead);
        const uint32_t pace = paceMs != 0 ? paceMs : static_cast<uint32_t>(std::max(weapon->Data().firingInterval, 0));
        // Set after the shot, so it replaces the time that FireFromVehicle wrote; it is written
        // when that call refused to fire too.
        weapon->timer = CFrameTimer::gameTime + pace;
    }
}

/// A front door that is not leaned out of closes again by a step.
void CloseDriveByDoors(CAutomobile& car, const DriveByLook& look) {
    // Index 0 is the left side and 1 the right, here and in driveByDoorRatio; the three arrays
    // have to keep the same order.
    const std::array<bool, 2> lookedAt = {look.left, look.right};
    const std::array<eVehicleDoorId, 2> doors = {eVehicleDoorId::FrontLeft, eVehicleDoorId::FrontRight};
    for (size_t side = 0; side < doors.size(); ++side) {
        if (lookedAt[side]) {
            continue;
        }
        float& ratio = car.driveByDoorRatio[side];
        // With a time step of 1, a ratio of 0.25 goes to 0.15, 0.05 and then 0, where the clamp
        // holds it.
        ratio = std::max(ratio - kDoorLowerPerStep * CFrameTimer::timeStep, 0.0f);
        car.OpenDoorFromAnimation(static_cast<int>(doors[side]), AnimId::None, ratio);
    }
}

// Draws of 0 to 255 map to -1.28 to 1.27 on each axis. The braces fix the order of the draws as x,
// y, z, which plain call arguments would not.
CVector RandomJitter() {
    return {static_cast<float>(Random_Below(256)) * 0.01f - 1.28f,
            static_cast<float>(Random_Below(256)) * 0.01f - 1.28f,
            static_cast<float>(Random_Below(256)) * 0.01f - 1.28f};
}

/// Where a shot from a bike without a rider leaves, and where it aims, in the bike's frame.
void RiderlessBikeLine(const CVehicle& bike, bool left, bool right, float range, CVector& muzzle, CVector& aim) {
    const CVehicleModelInfo* model = CModelInfoStore::GetVehicle(bike.modelIndex);
    const CVector seat = model != nullptr ? model->positions[CarPosition::FrontSeat] : CVector{};
    const CVector& box = bike.GetColModel().boundingBox.max;
    const float jitter = static_cast<float>(Random_Below(256)) * 0.001f;
    if (left) {
        // In the bike's frame x points right, y forward and z up. The muzzle lies 0.25 outside the
        // collision box, so a box reaching 0.4 sideways gives x = -0.65, and the jitter shifts it
        // by up to 0.255 along the bike.
        muzzle = {-0.25f - box.x, seat.y - 0.05f + jitter, seat.z + 0.63f};
        aim = {-range, seat.y, seat.z + 0.6f};
    } else if (right) {
        muzzle = {box.x + 0.25f, seat.y - 0.18f + jitter, seat.z + 0.52f};
        aim = {range, seat.y, seat.z + 0.5f};
    } else {
        muzzle = {-0.4f + jitter, seat.y + 0.2f + box.y, seat.z + 0.55f};
        aim = {0.0f, range, seat.z + 0.5f};
    }
    muzzle = bike.matrix.TransformPoint(muzzle);
    // `aim` is turned as a point, not a direction, so the range counts from the bike's origin and
    // not from the muzzle.
    aim = bike.matrix.TransformPoint(aim);
}

CVector HandPoint(const CPed& ped, const CVector& offset) {
    if (SceneMatrix* hand = ped.GetBoneMatrix(PedBodyPart::RightHand)) {
        return hand->ToMatrix().TransformPoint(offset);
    }
    return ped.GetPosition();
}

// The player is named as attacker whoever drives, while the damage is passed on with the vehicle
// as its source. A weapon damage of 20 arrives as 60 through kDriveByDamageFactor. Someone already
// dying is skipped, so he gets no second reaction or event.
void HitPedFromVehicle(CVehicle& vehicle, CPed& victim, const CVector& muzzle, const CCollisionContact& contact,
                       int32_t damage) {
    if (victim.IsDyingOrDead()) {
        return;
    }
    CPlayerPed* player = GetCurrentPlayerPed();
    const HitQuadrant quadrant = HitQuadrantFrom(victim, muzzle);
    victim.RespondToAttacker(player);
    Flinch(victim, quadrant);
    victim.ApplyWeaponDamage(&vehicle, WeaponType::DriveBy, static_cast<HitPart>(contact.pieceB), quadrant,
                             static_cast<float>(kDriveByDamageFactor * damage));
    if (victim.IsOnScreen()) {
        for (int drop = 0; drop < kBlood; ++drop) {
            CParticlePool::AddParticle(eParticleType::Blood, victim.GetPosition() + CVector{0.0f, 0.0f, kBloodHeight},
                                       {});
        }
    }
    AddPedShotEvent(victim, player);
}

} // namespace

void CWeaponSlot::DriveByFromCar(CAutomobile& car) {
    const bool low = car.vehicleFlags.Test(VehicleFlag::LowCar);
    // `ahead` keeps its default of None in both sets, so a car's driver shoots to the sides alone.
    const DriveByAnims anims = low ? DriveByAnims{AnimId::DriveByLowLeft, AnimId::DriveByLowRight}
                                   : DriveByAnims{AnimId::DriveByLeft, AnimId::DriveByRight};
    RunDriveBy(car, anims, 0);
    // Without a drive-by the doors are left alone: a door that swings open after a crash keeps swinging.
    if (DriveByWeapon(car) != nullptr) {
        CloseDriveByDoors(car, ReadLook());
    }
}

void CWeaponSlot::DriveByFromBoat(CBoat& boat) {
    RunDriveBy(boat, {AnimId::DriveByLeft, AnimId::DriveByRight}, kBoatAndBikePaceMs);
}

void CWeaponSlot::DriveByFromBike(CBike& bike) {
    const DriveByAnims anims{AnimId::BikeDriveByLeft, AnimId::BikeDriveByRight, AnimId::BikeDriveByFront,
                             bike.riderAnimGroup};
    RunDriveBy(bike, anims, kBoatAndBikePaceMs);
}

bool CWeaponSlot::FireFromVehicle(CVehicle* vehicle, bool left, bool right) {
    if (state == WeaponState::Reloading || state == WeaponState::OutOfAmmo || state == WeaponState::BlowLanded ||
        ammoInClip <= 0) {
        return false;
    }
    FireInstantHitFromVehicle(vehicle, left, right);
    CPed* driver = vehicle->driver.Get();
    CSoundFrontEnd::AddEntityEvent(driver != nullptr ? driver->audioHandle : vehicle->audioHandle,
                                   eSoundEvent::WeaponFired, 0.0f);
    const bool byPlayer = driver != nullptr && driver == GetCurrentPlayerPed();
    if (byPlayer) {
        CStats::AddTo(gStats.bulletsFired, 1);
    }
    --ammoInClip;
    // Free shots spare the total, not the clip, so the gun still has to reload. A total of
    // kEndlessAmmo or more is left alone in the same way.
    const bool freeShots = vehicle->status == EntityStatus::Player && gStats.GetPercentageProgress() >= 100.0f;
    if (ammoTotal > 0 && ammoTotal < kEndlessAmmo && !freeShots) {
        --ammoTotal;
    }
    state = WeaponState::Firing;
    const CWeaponDataEntry& data = Data();
    // From clip 1 and total 10 a counted shot leaves 0 and 9, and a reload begins. From 1 and 1 it
    // leaves 0 and 0: the state stays Firing, the timer is untouched, and the empty clip turns the
    // next call away.
    if (ammoInClip > 0) {
        timer = CFrameTimer::gameTime + static_cast<uint32_t>(std::max(data.firingInterval, 0));
    } else if (ammoTotal > 0) {
        state = WeaponState::Reloading;
        timer = CFrameTimer::gameTime + static_cast<uint32_t>(std::max(data.reloadTime, 0));
    }
    return true;
}

void CWeaponSlot::FireInstantHitFromVehicle(CVehicle* vehicle, bool left, bool right) {
    const CWeaponDataEntry& data = Data();
    CPed* driver = vehicle->driver.Get();
    CVector muzzle;
    CVector end;
    if (vehicle->IsBike() && driver != nullptr) {
        muzzle = HandPoint(*driver, data.fireOffset);
        const CVector aim = left ? vehicle->GetRight() * -1.0f : (right ? vehicle->GetRight() : vehicle->GetForward());
        end = muzzle + aim * data.range;
    } else if (vehicle->IsBike()) {
        RiderlessBikeLine(*vehicle, left, right, data.range, muzzle, end);
    } else {
        CVector offset = data.fireOffset;
        // Whatever is not left goes to the right in this branch. A z of 0.5 in the offset becomes
        // 0.5 × 1.8 − 0.1 = 0.8.
        if (!left) {
            offset = offset * kRightSideMuzzleScale;
            offset.z -= kRightSideMuzzleDrop;
        }
        muzzle = driver != nullptr ? HandPoint(*driver, offset) : vehicle->GetPosition();
        end = muzzle + vehicle->GetRight() * (left ? -data.range : data.range);
    }
    muzzle += vehicle->moveSpeed * CFrameTimer::timeStep;
    end += RandomJitter();
    CPlayerPed* player = GetCurrentPlayerPed();
    AutoAimLine(player, vehicle, muzzle, end);
    CGameEventList::AddEntityEvent(GameEventKind::ShotsFired, EventEntityKind::Ped, player, player, kShotEventMs);
    CGameEventList::AddEntityEvent(GameEventKind::ShotsFired, EventEntityKind::Vehicle, vehicle, player, kShotEventMs);
    if (gCamera.IsLookingAsideInCloseView()) {
        CParticlePool::AddParticle(eParticleType::MuzzleFlashStill, muzzle, vehicle->moveSpeed * 1.6f, {.size = 0.18f});
    } else if (vehicle->IsBike()) {
        CParticlePool::AddParticle(eParticleType::MuzzleFlashStill, muzzle, vehicle->moveSpeed * 1.4f);
    } else {
        CParticlePool::AddParticle(eParticleType::MuzzleFlash, muzzle, vehicle->moveSpeed);
    }
    AddMuzzleLight(muzzle);
    CCollisionContact contact;
    CEntity* hit = nullptr;
    {
        // Without ignoreEntity the line, which starts at the vehicle, could end on the shooter's
        // own bodywork. The braces end the scope object's life right after the search.
        const CLineOptionsScope scope({.ignoreEntity = vehicle, .hitExposedRiders = true});
        const CWorldFilter filter{.buildings = true, .vehicles = true, .peds = true, .objects = true};
        if (!CWorldGrid::FindFirstHitOnLine(muzzle, end, contact, hit, filter)) {
            // The code below tells a hit from a miss by this pointer alone, so it has to be null
            // after a failed search.
            hit = nullptr;
        }
    }
    if (CFrameTimer::frameCounter % 4 == 0) {
        ScatterNearbyPeds(vehicle, muzzle, end);
    }
    const int32_t damage = BoostedDamage(data.damage, ShooterBoosted(driver));
    if (hit != nullptr) {
        if (CVehicle* target = AsVehicle(hit)) {
            target->TakeWeaponDamage(player, WeaponType::DriveBy, contact.point, static_cast<float>(damage));
        } else if (hit->IsBuilding() || hit->IsObject()) {
            CGlassShards::ShatterWindowByShot(hit, contact.point);
        } else if (CPed* victim = AsPed(hit)) {
            HitPedFromVehicle(*vehicle, *victim, muzzle, contact, damage);
        }
        PlayHitSound(driver, hit, contact.point, true);
        end = contact.point;
    } else {
        const CVector line = end - muzzle;
        const float length = line.Length();
        if (length > kMissTraceLength) {
            // A miss over 90 units is scaled by 30 / 90, so the trace keeps its direction and ends
            // 30 units out. Shorter lines stay as they are.
            end = muzzle + line * (kMissTraceLength / length);
        }
    }
    CShotTraces::AddForWeapon(muzzle, end, type, vehicle);
    if (vehicle == GetCurrentPlayerVehicle()) {
        VibratePad();
    }
}

bool CWeaponSlot::IsPlayerAimingUziFromVehicle(const CPed* ped) {
    if (ped == nullptr || ped != GetCurrentPlayerPed() || ped->CurrentWeapon().type != WeaponType::Uzi) {
        return false;
    }
    // Reads the camera alone, unlike ReadLook, which goes to the pad in the top-down view. That
    // the ped sits in a vehicle is for the caller to know; it is not tested here.
    const eLookDirection look = gCamera.GetLookDirection();
    return look == eLookDirection::Left || look == eLookDirection::Right;
}
