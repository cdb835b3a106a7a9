#pragma once

/// The sight drawn over the player's target.
class CTargetMarker {
public:
    static void Init();
    static void Render();
};
