#pragma once

#include <cstdint>

/// The moon, the stars, the low clouds on the horizon and a ring of clouds that drifts with the wind.
class CCloudLayer {
public:
    static void Init();
    /// Gives the textures back, while the display library is still running.
    static void Shutdown();
    static void Update();
    static void Render();

    /// Shooting the moon makes it grow, until it starts again from the smallest.
    static void GrowMoon() { moonSize = (moonSize + 1) % 8; }

    static inline bool enabled = true;
    static inline int32_t moonSize = 3;
    static inline bool sunNearCloud = false; ///< A cloud of the ring covered the sun in the last frame drawn.
};
