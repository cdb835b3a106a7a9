#pragma once

#include <cstdint>

/// The vehicle that the player steers by remote control.
class CRemoteVehicle {
public:
    /// Points in the world update at which it has nothing to do.
    static void FrameHook() {}
    static void ProcessHook() {}

    /// Hands the vehicle back to the world, and starts the return of control to the player.
    static void End(bool blownUp);

    static inline uint8_t fixedStepMode = 0; ///< While it is 1, the player cannot shoot from his vehicle.
};

void GameTiming_ClearMode();
void GameTiming_ClearFixedStep();
