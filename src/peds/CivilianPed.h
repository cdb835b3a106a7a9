#pragma once

#include <array>
#include <cstdint>

#include "peds/Ped.h"

/// Anybody who is neither the player, a police officer, a medic nor a fireman.
class CCivilianPed : public CPed {
public:
    static constexpr int kNumStealModels = 16;

    CCivilianPed(ePedType type, int model);

    void UpdateControl() override;
    void ReactToThreat();
    void TryStealCar();
    void LookForAttractor();

    bool criminal = false;           ///< Only criminals steal cars.
    int32_t carSearchFrames = 0;     ///< Since it last looked for one.
    bool stealsOccupiedCars = false; ///< A car with passengers will do, though never one with a driver.
    bool takingCar = false;          ///< It has chosen one, and drives off once inside.
    std::array<int32_t, kNumStealModels> stealModels = {}; ///< The models it likes; drawn at construction.
    bool usesAttractors = true;                            ///< It looks for seats, cash machines and the like.
    int32_t attractorScanFrames = 0;                       ///< Since it last did.
};
