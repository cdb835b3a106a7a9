#pragma once

#include <array>
#include <cstdint>

#include "vehicles/VehicleTypes.h"

enum class eWheelStatus : uint8_t { Intact = 0, Burst = 1, Missing = 2 };
enum class eDoorStatus : uint8_t { Intact = 0, Dented = 1, Swinging = 2, Missing = 3 };
enum class eLightStatus : uint8_t { Working = 0, Broken = 1 };
enum class ePanelStatus : uint8_t { Intact = 0, Dented = 1, Loose = 2, Missing = 3 };

/// Marks on the scale of an engine's damage, which runs from 0 to 250.
namespace EngineStatus {
enum Level : uint8_t { Intact = 0, Steaming = 100, Smoking = 200, PatchedUp = 215, Burning = 225, Wrecked = 250 };
}

/// What a collision can damage. Wheels, doors and panels each follow their own index order.
namespace DamageComponent {
enum Id : int {
    FirstWheel = 1,
    Bonnet = 5,
    Boot = 6,
    DoorFrontLeft = 7,
    DoorFrontRight = 8,
    DoorRearLeft = 9,
    DoorRearRight = 10,
    WingFrontLeft = 11,
    WingFrontRight = 12,
    WingRearLeft = 13,
    WingRearRight = 14,
    Windscreen = 15,
    FrontBumper = 16,
    RearBumper = 17,
};
}

/// The mechanical and visible damage of a car. An index that is out of range reads as intact and is not written.
class CVehicleDamageState {
public:
    /// Mends everything.
    void Reset();
    void SetWrecked();
    /// True when the impulse was strong enough to count, even if the component could get no worse.
    bool ApplyComponentDamage(int component, float impulse);

    uint8_t GetEngineStatus() const { return engineStatus; }
    /// Stores at most `EngineStatus::Wrecked`.
    void SetEngineStatus(int status);

    eWheelStatus GetWheelStatus(int wheel) const;
    void SetWheelStatus(int wheel, eWheelStatus status);

    eDoorStatus GetDoorStatus(int door) const;
    void SetDoorStatus(int door, eDoorStatus status);

    eLightStatus GetLightStatus(int light) const;

    ePanelStatus GetPanelStatus(int panel) const;
    /// False when the panel is already missing.
    bool WorsenPanel(int panel);

    float burstTyreGrip = 0.65f; ///< Share of the grip that a burst tyre keeps.
    bool bonnetFragile = false;  ///< The bonnet springs open at its first dent.

private:
    uint8_t engineStatus = EngineStatus::Intact; ///< An `EngineStatus` level: it steams, smokes and burns as it grows.
    std::array<eWheelStatus, CarWheel::Count> wheelStatus{};     ///< By wheel; all intact on a new car.
    std::array<eDoorStatus, CarDoor::Count> doorStatus{};        ///< By door, bonnet and boot included.
    std::array<eLightStatus, CarLight::Count + 1> lightStatus{}; ///< A hit on the windscreen breaks the spare one.
    std::array<ePanelStatus, CarPanel::Count> panelStatus{};     ///< By panel, wings, bumpers and windscreen.
};
