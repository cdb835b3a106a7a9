#pragma once

#include <cstdint>
class CVehicle;
struct CVector;

/// The vehicle that the player steers by remote control.
class CRemoteVehicle {
public:
    /// Makes the vehicle and hands the player its controls; null when the pool is full. The heading is in radians.
    static CVehicle* GivePlayer(int model, const CVector& position, float heading);

    /// Points in the world update at which it has nothing to do.
    static void FrameHook() {}
    static void ProcessHook() {}

    /// Hands the vehicle back to the world, and starts the return of control to the player.
    static void End(bool blownUp);

    static inline uint8_t gameTimingMode = 0; ///< 0 normal; the frame timer and streaming treat 1 and 2 apart.
    static inline uint8_t fixedStepMode = 0;  ///< While it is 1, the player cannot shoot from his vehicle.
};

/// Both timing modes go back to normal at level start.
void GameTiming_ClearMode();
void GameTiming_ClearFixedStep();
