#pragma once

/// The vehicle that the player steers by remote control.
class CRemoteVehicle {
public:
    /// Points in the world update at which it has nothing to do.
    static void FrameHook() {}
    static void ProcessHook() {}
};

void GameTiming_ClearMode();
void GameTiming_ClearFixedStep();
