#pragma once

// The frames and elements of a car's model, for the files that make up CAutomobile. A null frame is skipped.

#include "vehicles/VehicleTypes.h"

#include <array>
#include <cstdint>

class CMatrix;
class SceneElement;
class SceneFrame;
struct CVehicleDoor;

/// The frame of each wheel and of each door.
inline constexpr std::array<int, CarWheel::Count> kWheelParts = {CarPart::WheelFrontLeft, CarPart::WheelRearLeft,
                                                                 CarPart::WheelFrontRight, CarPart::WheelRearRight};
inline constexpr std::array<int, CarDoor::Count> kDoorParts = {CarPart::Bonnet,        CarPart::Boot,
                                                               CarPart::DoorFrontLeft, CarPart::DoorFrontRight,
                                                               CarPart::DoorRearLeft,  CarPart::DoorRearRight};

/// The two low bits of an element's visibility flags.
enum class PartVariant : uint8_t { None = 0, Intact = 1, Damaged = 2 };

/// Shows the frame's elements of that variant and hides the others; `None` hides them all.
void ShowPartVariant(SceneFrame* frame, PartVariant variant);
SceneElement* FindVisiblePartObject(const SceneFrame* frame);
void HideFirstElement(SceneFrame* frame);
/// An open part can be seen from every side, so it must not be culled by the side that it is on.
void SetPartNeverCulled(SceneFrame* frame, bool neverCulled);
/// Replaces the frame's rotation and scale, and keeps its position.
void PoseFrame(SceneFrame* frame, const CMatrix& rotation);
void PoseDoorFrame(SceneFrame* frame, const CVehicleDoor& door);
