/*
 * Gathers quads of four vertices and draws them in one indexed call, two triangles to a quad.
 */
#include "frontend/text/QuadBatch.h"

#include "base/Convert.h"

#include <algorithm>

namespace {

constexpr size_t kQuadCorners[] = {0, 1, 2, 3, 0, 2};
constexpr size_t kIndicesPerQuad = std::size(kQuadCorners);

// Covers a full batch, so Draw takes a prefix. Entry 7 belongs to quad 1, corner 1, and is 1 * 4 +
// 1 = 5; the highest vertex, 383, fits 16 bits.
constexpr auto kIndices = [] {
    std::array<uint16_t, QuadBatch::kCapacity * kIndicesPerQuad> indices{};
    for (size_t i = 0; i < indices.size(); ++i) {
        indices[i] = static_cast<uint16_t>(i / kIndicesPerQuad * 4 + kQuadCorners[i % kIndicesPerQuad]);
    }
    return indices;
}();

} // namespace

SceneVertex2D MakeScreenVertex(CVector2D position, CVector2D uv, RgbaColour colour, uint16_t depth) {
    constexpr float kUvRange = 65535.0f;
    return {SaturatingCast<uint16_t>(uv.x * kUvRange), SaturatingCast<uint16_t>(uv.y * kUvRange), colour,
            SaturatingCast<int16_t>(position.x),       SaturatingCast<int16_t>(position.y),       depth};
}

void QuadBatch::Add(const ScreenQuad& quad) {
    // With two quads held, the next starts at vertex 8.
    std::copy(quad.begin(), quad.end(), &vertices[count++ * quad.size()]);
}

void QuadBatch::Draw() {
    SceneImmediate2D::DrawIndexed(ScenePrimitive::TriangleList, std::span(vertices).first(count * 4),
                                  std::span(kIndices).first(count * kIndicesPerQuad));
    Clear();
}
