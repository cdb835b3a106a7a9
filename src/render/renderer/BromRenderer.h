#pragma once

#include "base/Singleton.h"

/// Draws the world in each frame.
class CBromRenderer final : public base::cSingleton<CBromRenderer> {
public:
    static void RenderFrame();

    /// Lets go of every entity that it holds.
    void ClearLists();
};
