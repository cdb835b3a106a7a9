/*
 * Keeps a car's damage as an engine level and arrays of statuses, and turns collision impulses
 * into steps along them. A hit is scaled by the component's sensitivity and compared with one
 * threshold; if it passes, the matching wheel, door or panel moves one status onward. An index
 * outside an array changes nothing.
 */
#include "vehicles/VehicleDamageState.h"

#include "base/Convert.h"

#include <algorithm>

namespace {

constexpr float kDamageThreshold = 150.0f;

template <class Statuses>
bool Holds(const Statuses& statuses, int index) {
    return index >= 0 && index < std::ssize(statuses);
}

template <class Statuses>
typename Statuses::value_type Read(const Statuses& statuses, int index) {
    return Holds(statuses, index) ? statuses[index] : typename Statuses::value_type();
}

template <class Status>
Status OneWorse(Status status) {
    // `Missing` is the last status and stays put. The step relies on consecutive enumerators: a
    // wheel goes from `Burst` (1) to `Missing` (2).
    return status < Status::Missing ? static_cast<Status>(ToUnderlying(status) + 1) : status;
}

/// How much of an impulse a component feels.
float SensitivityOf(int component) {
    // The tests run from low ids to high and each relies on those before it. With the threshold of
    // 150, a wheel needs an impulse above 120 (150 / 1.25), a side door one above 46.875 (150 /
    // 3.2).
    if (component < DamageComponent::FirstWheel) {
        return 0.5f;
    }
    if (component < DamageComponent::Bonnet) {
        return 1.25f;
    }
    if (component == DamageComponent::Bonnet) {
        return 1.4f;
    }
    if (component == DamageComponent::Boot || component > DamageComponent::Windscreen) {
        return 2.5f;
    }
    if (component < DamageComponent::WingFrontLeft) {
        return 3.2f;
    }
    return component == DamageComponent::Windscreen ? 2.8f * 0.6f : 2.8f;
}

} // namespace

void CVehicleDamageState::Reset() {
    engineStatus = EngineStatus::Intact;
    wheelStatus = {};
    doorStatus = {};
    lightStatus = {};
    panelStatus = {};
}

// Takes off the front left wheel alone; the others keep their status, while lights and panels go
// back to undamaged.
void CVehicleDamageState::SetWrecked() {
    engineStatus = EngineStatus::Wrecked;
    doorStatus.fill(eDoorStatus::Missing);
    wheelStatus[CarWheel::FrontLeft] = eWheelStatus::Missing;
    lightStatus = {};
    panelStatus = {};
}

bool CVehicleDamageState::ApplyComponentDamage(int component, float impulse) {
    // Written as a negated `>` so that a NaN impulse is rejected too.
    if (!(impulse * SensitivityOf(component) > kDamageThreshold)) {
        return false;
    }
    // Highest range first, so each branch needs just a lower bound. Component 16 becomes panel 5.
    // An id below `FirstWheel` matches no branch, yet the hit still returns true.
    if (component >= DamageComponent::WingFrontLeft) {
        const int panel = component - DamageComponent::WingFrontLeft;
        if (Holds(lightStatus, panel)) {
            lightStatus[panel] = eLightStatus::Broken;
        }
        WorsenPanel(panel);
    } else if (component >= DamageComponent::Bonnet) {
        const int door = component - DamageComponent::Bonnet;
        SetDoorStatus(door, OneWorse(GetDoorStatus(door)));
    } else if (component >= DamageComponent::FirstWheel) {
        const int wheel = component - DamageComponent::FirstWheel;
        SetWheelStatus(wheel, OneWorse(GetWheelStatus(wheel)));
    }
    return true;
}

void CVehicleDamageState::SetEngineStatus(int status) {
    // Clamped as an int before the cast: 300 becomes 250, whereas a bare cast would wrap it to 44.
    engineStatus = static_cast<uint8_t>(std::clamp<int>(status, EngineStatus::Intact, EngineStatus::Wrecked));
}

eWheelStatus CVehicleDamageState::GetWheelStatus(int wheel) const {
    return Read(wheelStatus, wheel);
}

void CVehicleDamageState::SetWheelStatus(int wheel, eWheelStatus status) {
    if (Holds(wheelStatus, wheel)) {
        wheelStatus[wheel] = status;
    }
}

eDoorStatus CVehicleDamageState::GetDoorStatus(int door) const {
    return Read(doorStatus, door);
}

void CVehicleDamageState::SetDoorStatus(int door, eDoorStatus status) {
    if (Holds(doorStatus, door)) {
        // A fragile bonnet skips `Dented`, so the next hit that counts takes it from `Swinging` to
        // `Missing`.
        const bool springsOpen = door == CarDoor::Bonnet && bonnetFragile && status == eDoorStatus::Dented;
        doorStatus[door] = springsOpen ? eDoorStatus::Swinging : status;
    }
}

eLightStatus CVehicleDamageState::GetLightStatus(int light) const {
    return Read(lightStatus, light);
}

ePanelStatus CVehicleDamageState::GetPanelStatus(int panel) const {
    return Read(panelStatus, panel);
}

bool CVehicleDamageState::WorsenPanel(int panel) {
    if (!Holds(panelStatus, panel) || panelStatus[panel] == ePanelStatus::Missing) {
        return false;
    }
    panelStatus[panel] = OneWorse(panelStatus[panel]);
    return true;
}
