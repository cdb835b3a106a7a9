#pragma once

/// The vehicle that the player steers by remote control.
class CRemoteVehicle {
public:
    /// Points in the world update at which it has nothing to do.
    static void FrameHook() {}
    static void ProcessHook() {}

    /// Hands the vehicle back to the world, and starts the return of control to the player.
    static void End(bool blownUp);
};

void GameTiming_ClearMode();
void GameTiming_ClearFixedStep();
