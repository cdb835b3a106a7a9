#pragma once

// What the touch controls ask about the player and the screen. Each has an answer while there is no player.

#include "base/Vector.h"
#include "gameplay/weapons/WeaponType.h"
#include "peds/PedState.h"
#include "vehicles/VehicleTypes.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>

enum class WeaponFlag : uint8_t;

namespace TouchSituation {

// Missions that bend the controls, by the names of their script threads.
inline constexpr std::string_view kLockOnTutorials[] = {"tp1", "tp2", "ts1"};
inline constexpr std::string_view kScopeMission = "scope1";
inline constexpr std::string_view kFixedCameraMission = "fixcam1";
inline constexpr std::string_view kDrivingMission = "drive1";
inline constexpr std::string_view kShootingRangeMission = "range1";
inline constexpr std::string_view kRemoteBombMission = "rcbomb1";

bool IsMission(std::string_view threadName);

bool PedIsIn(std::initializer_list<ePedState> states);
/// Opening a vehicle's door, or climbing in.
bool IsGettingIn();
bool IsGettingInOrOut();

WeaponType Weapon();
int WeaponSlot();
bool WeaponHas(WeaponFlag flag);
/// One that is used through its sights.
bool HasScopedWeapon();
/// He aims by hand.
bool IsLockedOn();
bool HasTarget();
bool IsFirstPersonAiming();
/// A drag aims instead of turning the camera.
bool DragsAim();

/// Of the vehicle he sits in.
bool VehicleIs(eHandlingClass kind);
bool VehicleModelIs(int model);
bool HasRemoteVehicle();
bool RemoteVehicleIs(eHandlingClass kind);
/// Sitting in one, or by remote control.
bool FliesHeli();
bool FliesPlane();
bool FliesAircraft();

/// A point in pixels as fractions of the screen, x counting from the side of the move stick.
CVector2D FromStickSide(CVector2D point);
bool IsInMiddleThird(CVector2D point);
bool IsInAccelerateZone(CVector2D point);

/// Of the screen's height. The strip below belongs to the swipes.
inline constexpr float kGestureLimitY = 0.9f;
/// Of the screen's width.
inline constexpr float kMoveZoneWidth = 0.25f;

} // namespace TouchSituation
