/*
 * Answers questions about the player's ped, weapon, vehicle and camera, and builds on them the
 * decisions about which touch controls are offered. The small queries look up the current player
 * afresh at each call and keep no state, so their answers can change within a frame. The class
 * methods combine them in a fixed order of tests, where an earlier special case overrides the
 * general rule after it. currentVehicleKind is the one field written here, by UpdateVehicleKind
 * and RecomputeVehicleKind.
 */
#include "control/touch/TouchSituation.h"

#include "base/StringUtil.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "control/touch/TouchscreenControls.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/menus/Options.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "script/ScriptEngine.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/Vehicle.h"

#include <algorithm>

namespace TouchSituation {

// Compares with the first script thread alone, ignoring case.
bool IsMission(std::string_view threadName) {
    return EqualsIgnoreCase(CScriptEngine::GetFirstThreadName(), threadName);
}

bool PedIsIn(std::initializer_list<ePedState> states) {
    const CPlayerPed* ped = GetCurrentPlayerPed();
    return ped != nullptr && std::find(states.begin(), states.end(), ped->state) != states.end();
}

bool IsGettingIn() {
    return PedIsIn({ePedState::OpenDoor, ePedState::GetIn});
}

bool IsGettingInOrOut() {
    return IsGettingIn() || PedIsIn({ePedState::PulledOut, ePedState::Held, ePedState::GetOut});
}

WeaponType Weapon() {
    const CPlayerPed* ped = GetCurrentPlayerPed();
    return ped != nullptr ? ped->CurrentWeapon().type : WeaponType::None;
}

int WeaponSlot() {
    return IsRealWeapon(Weapon()) ? CPed::GetWeaponSlot(Weapon()) : kNoWeaponSlot;
}

// The test for a real weapon comes first so that None is not looked up in the weapon data.
bool WeaponHas(WeaponFlag flag) {
    return IsRealWeapon(Weapon()) && CWeaponData::Get(Weapon()).flags.Test(flag);
}

bool HasScopedWeapon() {
    const WeaponType weapon = Weapon();
    return weapon == WeaponType::SniperRifle || weapon == WeaponType::LaserScope ||
           weapon == WeaponType::RocketLauncher || weapon == WeaponType::Camera;
}

// This reports free aiming, not whether there is a target; HasTarget answers that separately.
bool IsLockedOn() {
    const CPlayerPed* ped = GetCurrentPlayerPed();
    return ped != nullptr && ped->targeting.freeAim;
}

bool HasTarget() {
    const CPlayerPed* ped = GetCurrentPlayerPed();
    return ped != nullptr && ped->attack.target.Get() != nullptr;
}

bool IsFirstPersonAiming() {
    const eCamMode mode = gCamera.ActiveMode();
    return IsFirstPersonAimMode(mode) || mode == eCamMode::MovingSniper || mode == eCamMode::MovingRocketLauncher ||
           mode == eCamMode::MovingRifle;
}

bool DragsAim() {
    return IsFirstPersonAiming() || IsLockedOn();
}

bool VehicleIs(eHandlingClass kind) {
    const CVehicle* vehicle = GetCurrentPlayerVehicle();
    return vehicle != nullptr && vehicle->GetHandlingClass() == kind;
}

bool VehicleModelIs(int model) {
    const CVehicle* vehicle = GetCurrentPlayerVehicle();
    return vehicle != nullptr && vehicle->modelIndex == model;
}

bool HasRemoteVehicle() {
    return GetCurrentPlayerInfo().remoteVehicle.Get() != nullptr;
}

// HasRemoteVehicle has to be asked first, since the reference is dereferenced right after it.
bool RemoteVehicleIs(eHandlingClass kind) {
    return HasRemoteVehicle() && GetCurrentPlayerInfo().remoteVehicle->GetHandlingClass() == kind;
}

bool FliesHeli() {
    return RemoteVehicleIs(eHandlingClass::Heli) || VehicleIs(eHandlingClass::Heli);
}

bool FliesPlane() {
    return RemoteVehicleIs(eHandlingClass::Plane) || VehicleIs(eHandlingClass::Plane);
}

bool FliesAircraft() {
    return FliesHeli() || FliesPlane();
}

// In a mirrored layout x is measured from the right edge: on a screen 1000 pixels wide, a point at
// 900 gives 0.1.
CVector2D FromStickSide(CVector2D point) {
    const CVector2D screen = GetTouchScreenSize();
    return {(gOptions.mirroredLayout ? screen.x - point.x : point.x) / screen.x, point.y / screen.y};
}

bool IsInMiddleThird(CVector2D point) {
    const float x = point.x / GetTouchScreenSize().x;
    return x > 0.33f && x < 0.66f;
}

// On a 1280 by 720 screen this is x from 960 and y from 432 in the plain layout, and x up to 320
// in the mirrored one.
bool IsInAccelerateZone(CVector2D point) {
    const CVector2D place = FromStickSide(point);
    return gOptions.accelerateZone && place.x >= 0.75f && place.y >= 0.6f && place.y <= 1.0f;
}

} // namespace TouchSituation

using namespace TouchSituation;

namespace {

constexpr int kFirstLockOnSlot = 3;
constexpr int kLastLockOnSlot = 8;

/// Deliveries are thrown from these as in a drive-by, with or without a gun.
bool RidesMissionScooter() {
    return CScriptEngine::IsOnMission() &&
           (VehicleModelIs(FixedModel::ScooterA) || VehicleModelIs(FixedModel::ScooterB));
}

// No vehicle is treated as Mixed, which falls through to the default and gives None.
TouchVehicleKind KindOf(const CVehicle* vehicle) {
    switch (vehicle != nullptr ? vehicle->GetHandlingClass() : eHandlingClass::Mixed) {
    case eHandlingClass::Car:
        return TouchVehicleKind::Car;
    case eHandlingClass::Bike:
        return TouchVehicleKind::Bike;
    case eHandlingClass::Heli:
        return TouchVehicleKind::Heli;
    case eHandlingClass::Boat:
        return TouchVehicleKind::Boat;
    case eHandlingClass::Plane:
        return TouchVehicleKind::Plane;
    default:
        return TouchVehicleKind::None;
    }
}

} // namespace

// While he is getting in, a scoped weapon does not rule out the lock-on, but the slot must still
// be high enough.
bool TouchscreenControls::WeaponAllowsLockOn() {
    return (IsGettingIn() || !HasScopedWeapon()) && WeaponSlot() >= kFirstLockOnSlot;
}

bool TouchscreenControls::IsTurretVehicle() {
    return FliesHeli() || VehicleModelIs(FixedModel::Tank);
}

bool TouchscreenControls::IsDriveByAvailable() {
    if (GetCurrentPlayerVehicle() == nullptr) {
        return false;
    }
    // Asked before the exclusions and the weapon test, so that a delivery needs no gun.
    if (RidesMissionScooter()) {
        return true;
    }
    if (IsTurretVehicle() || HasRemoteVehicle() || VehicleModelIs(FixedModel::Train) ||
        VehicleModelIs(FixedModel::FireEngine)) {
        return false;
    }
    // The range test relies on the order of WeaponType: whatever is declared from Tec9 to Mp5
    // counts as a drive-by weapon.
    return Weapon() >= WeaponType::Tec9 && Weapon() <= WeaponType::Mp5;
}

bool TouchscreenControls::IsLockOnTutorialMission() {
    return std::any_of(std::begin(kLockOnTutorials), std::end(kLockOnTutorials), IsMission);
}

// The order of the tests matters. A remote vehicle is accepted before planes are refused, so a
// remote plane can fire while one he sits in cannot, and the train is refused before the remote
// vehicle is considered.
bool TouchscreenControls::ShowVehicleFireButton() {
    if (VehicleModelIs(FixedModel::Gunship) && FliesHeli()) {
        return true;
    }
    if (VehicleModelIs(FixedModel::Train)) {
        return false;
    }
    if (HasRemoteVehicle()) {
        return true;
    }
    if (FliesPlane()) {
        return false;
    }
    if (VehicleModelIs(FixedModel::FireEngine)) {
        return true;
    }
    // Without a drive-by, what remains is a vehicle with its own gun: a helicopter or the tank.
    if (!IsDriveByAvailable()) {
        return IsTurretVehicle();
    }
    // An ordinary bike shows the button at once; a car or a mission scooter shows it while he
    // looks left or right.
    const bool firesForwards = VehicleIs(eHandlingClass::Bike) && !RidesMissionScooter();
    return firesForwards || CPad::Player().LookLeftHeld() || CPad::Player().LookRightHeld();
}

bool TouchscreenControls::ShowLockOnButton() {
    const eCamMode mode = gCamera.ActiveMode();
    if (gFrontEnd.buySelection.raised || gFrontEnd.firstConfirmSelection.raised || mode == eCamMode::FixedPoint) {
        return false;
    }
    // At a mounted gun only the lock-on lessons offer the button, and then by the usual rules.
    if (mode == eCamMode::MountedGun && !IsLockOnTutorialMission()) {
        return false;
    }
    const bool hasGun = WeaponSlot() >= kFirstLockOnSlot && WeaponSlot() <= kLastLockOnSlot;
    // With a gun in slots 3 to 8, a target he is not locked on to hides the button. A scoped
    // weapon shows it whatever the target, except while he is getting in.
    return (hasGun && (!HasTarget() || IsLockedOn())) || (HasScopedWeapon() && !IsGettingIn());
}

// The vehicle he sits in wins over the one in reach. On false, currentVehicleKind keeps its old
// value.
bool TouchscreenControls::UpdateVehicleKind() {
    CPlayerInfo& player = GetCurrentPlayerInfo();
    if (player.ped == nullptr || !player.FindVehicleInReach()) {
        return false;
    }
    const CVehicle* own = GetCurrentPlayerVehicle();
    currentVehicleKind = KindOf(own != nullptr ? own : player.vehicleInReach.Get());
    return true;
}

void TouchscreenControls::RecomputeVehicleKind() {
    const CVehicle* own = GetCurrentPlayerVehicle();
    // Without a vehicle this sets None first, because UpdateVehicleKind would leave a stale kind
    // behind when nothing is in reach.
    currentVehicleKind = KindOf(own);
    if (own == nullptr) {
        UpdateVehicleKind();
    }
}

// Aiming is tested first because it takes the stick away in every group. In a car the stick
// belongs to the analogue scheme, while aircraft use it under any scheme.
bool TouchscreenControls::SticksInUse() const {
    if (DragsAim()) {
        return false;
    }
    if (group == eTouchGroup::Driving) {
        return gOptions.steeringScheme == SteeringScheme::Analogue || FliesAircraft();
    }
    return group == eTouchGroup::OnFoot || group == eTouchGroup::Flying || group == eTouchGroup::ScriptChoice;
}
