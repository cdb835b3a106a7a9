#pragma once

#include "base/Singleton.h"
#include "base/Vector.h"

#include <cstdint>

struct WorldDynamicModel;

/// Keeps the geometry of the camera's cell in memory, and draws it.
class cWorldStream final : public base::cSingleton<cWorldStream> {
public:
    void SelectLevel(int32_t newLevel);
    /// 0 for none.
    int32_t GetLevel() const { return level; }

    void Update();
    /// Brings the cell of a point in at once.
    void UpdateForPosition(const CVector& position);
    bool IsIdle() const;

    /// Null for every model: each entity draws its own.
    const WorldDynamicModel* FindStreamedModel(int32_t /*modelIndex*/) const { return nullptr; }

private:
    int32_t level = 0;
};
