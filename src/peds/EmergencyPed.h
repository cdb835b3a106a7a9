#pragma once

#include <cstdint>

#include "peds/Ped.h"

enum class EmergencyDuty : int32_t {
    Ready = 0,
    Approaching = 1, ///< On the way to the patient or the fire.
    Arrived = 2,     ///< At the patient.
    Kneeling = 16,   ///< Turns to the patient as the first aid begins.
    Treating = 32,   ///< Revives the patient when the time is up.
    Treated = 64,
    StandingBy = 128, ///< Watches a colleague at work, or the fire.
    Finished = 256,
};

/// A medic or a fireman.
class CEmergencyPed : public CPed {
public:
    explicit CEmergencyPed(ePedType type);

    void UpdateControl() override;

    EmergencyDuty duty = EmergencyDuty::Ready;
    WatchedPtr<CPed> patient;
    CAccident* accident = nullptr; ///< The entry of the accident list that a medic attends.
    CFire* attendedFire = nullptr; ///< The fire that a fireman attends.
    bool treating = false;         ///< Counted in the accident's treatments.
};
