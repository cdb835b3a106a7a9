#pragma once

#include "base/Vector.h"

#include <array>
#include <cstdint>

class CAutomobile;
class CVehicle;

/// The water of one cannon: a chain of points that fly under gravity.
struct WaterJet {
    static constexpr int kNumPoints = 16;

    struct Point {
        CVector position;
        CVector velocity; ///< Units per time step.
        bool valid = false;
    };

    const CVehicle* owner = nullptr; ///< Only compared, since the water outlives it; null marks a free jet.
    int head = 0;                    ///< The newest point.
    uint32_t lastStepTime = 0;       ///< Game milliseconds at which the head last moved on.
    std::array<Point, kNumPoints> points{};
};

/// The jets of the fire engines, which put out fires and knock people down.
class CWaterJets {
public:
    static void Init();
    /// Aims a fire engine's cannon, and feeds its jet while the player holds the button.
    static void SprayFromVehicle(CAutomobile& vehicle);
    static void AddPoint(const CVehicle* vehicle, const CVector& position, const CVector& velocity);
    static void UpdateAll();
    static void RenderAll();

    static inline std::array<WaterJet, 3> jets{};
};
