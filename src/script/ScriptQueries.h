// Questions about the world that several of the script's commands ask.
#pragma once

#include "base/Vector.h"
#include "gameplay/weapons/WeaponType.h"

#include <array>
#include <cstdint>

class CPed;
class CPhysical;
class CPlayerInfo;
class CVehicle;

/// What stands for the ped in the script's eyes: the vehicle it sits in, or else itself.
CPhysical& VehicleOrPed(CPed& ped);

bool IsVehicleStill(const CVehicle& vehicle);
bool IsPedStill(const CPed& ped);
/// Also false while he slides to a halt or takes off for a jump, and while he has no ped.
bool IsPlayerStill(const CPlayerInfo& player);

/// Of one of the 20 controls that the script knows by number; 0 for any other, and while the screen fades.
int16_t GetPadControlValue(int32_t padIndex, int32_t control);

/// The group is `WeaponType::AnyMelee` or `WeaponType::AnyWeapon`; no other holds anything.
bool IsWeaponTypeInGroup(WeaponType type, WeaponType group);

// The pulsing marker of an area, for this frame. Calls with the same key renew the same marker. A z of -100 or lower
// stands for the ground.
void DrawScriptAreaMarker(uint32_t key, const CVector2D& corner1, const CVector2D& corner2, float z);
void DrawScriptAngledAreaMarker(uint32_t key, const std::array<CVector2D, 4>& corners, float z);
