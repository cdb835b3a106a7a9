#pragma once

#include "base/Singleton.h"

#include <cstdint>

/// Draws the water, the city and the props of each picture. Vehicles, people and effects follow it.
class CBromRenderer final : public base::cSingleton<CBromRenderer> {
public:
    static void RenderFrame() { Instance().Render(); }
    /// Lets go of every entity that the last picture listed.
    void ClearLists();

private:
    void Render();
    static void RenderWaterPass();

    int32_t m_frameCount = 0; ///< Pictures since the lists were last cleared.
};
