#pragma once

/// What follows the player's death, arrest or failure.
class CPlayerRespawnLogic {
public:
    static void Update();
    /// Moves the game clock on, counting the days and ageing the pickups.
    static void AdvanceGameClock(int minutes);
};
