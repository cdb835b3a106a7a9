#pragma once

#include "base/Vector.h"
#include "render/scene/SceneImmediate.h"

#include <array>
#include <cstddef>
#include <cstdint>

/// The corners of a quad on the virtual screen, in the order of a fan.
using ScreenQuad = std::array<SceneVertex2D, 4>;

/// Position and texture coordinates are cut to whole steps, and held within what a vertex can store.
SceneVertex2D MakeScreenVertex(CVector2D position, CVector2D uv, RgbaColour colour, uint16_t depth);

/// Flat quads that are drawn together.
class QuadBatch {
public:
    static constexpr size_t kCapacity = 96;

    bool IsEmpty() const { return count == 0; }
    bool IsFull() const { return count == kCapacity; }

    /// A full batch must be drawn first.
    void Add(const ScreenQuad& quad);
    /// With the shader and states in force. Leaves the batch empty.
    void Draw();
    void Clear() { count = 0; }

private:
    std::array<SceneVertex2D, kCapacity * 4> vertices{};
    size_t count = 0;
};
