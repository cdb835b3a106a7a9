#pragma once

#include "control/camera/CameraTypes.h"

#include <cstddef>
#include <cstdint>

class CCamera;
class CPed;
class CVehicle;

// Which mode the player's situation calls for. Both also act on the zoom controls and set `m_chosenMode`.
void ChooseModeOnFoot(CCamera& camera, const CPed& target);
void ChooseModeInVehicle(CCamera& camera, const CVehicle& target);

/// Starts, keeps or ends the fixed camera of a zone or a garage. True while it is on.
bool UpdateZoneCamera(CCamera& camera);
/// Whether the player stands in an attribute zone that has a fixed camera.
bool IsPlayerInCameraZone();

/// The vehicle's column in the tuning tables: car, bike, helicopter, plane or boat.
inline constexpr size_t kNumCameraColumns = 5;
size_t CameraColumnOf(const CVehicle& vehicle);

// Units added to a follow view's own distance, for the settings from near to far.
float OnFootZoomDistance(int32_t setting);
float VehicleZoomDistance(int32_t setting, const CVehicle& vehicle);
