#pragma once

#include "base/Singleton.h"

#include <array>
#include <cstdint>
#include <list>
#include <vector>

class CEntity;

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
    // Nothing fills these three yet; clearing the lists still lets their entities go.
    std::list<CEntity*> m_heldEntities;          ///< Each with its InDrawList flag set.
    std::vector<std::array<float, 4>> m_records; ///< 16 bytes each.
    std::list<CEntity*> m_secondList;
};
