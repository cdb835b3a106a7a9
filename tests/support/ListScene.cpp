/*
 * Fills the global model and world draw lists with entries that share one quad shape, so that a
 * test has only to change the fields it is about. The constructor makes the quad once per vertex
 * layout and sets the lists' matrices to identity. AddModel and AddWorld then pick the buffer by
 * shader kind and hand back the entry that the list made.
 */
#include "support/ListScene.h"

#include "base/Convert.h"

#include <stdexcept>

namespace test {
namespace {

using namespace Display;

struct Corner {
    std::array<int16_t, 4> position{};
    std::array<uint8_t, 4> texCoord{};
};

struct PrelitVertex {
    Corner corner;
    RgbaColour colour{255, 128, 255};
};

struct WorldVertex {
    Corner corner;
    RgbaColour colour{255, 128, 255};
    std::array<float, 2> texCoordScale = {2.0f, 1.0f};
};

struct LitVertex {
    Corner corner;
    std::array<int16_t, 4> normal = {0, 0, 127, 0};
};

// Only slots 0 and 2 carry weight: bone 63 gets 16383 and bone 1 gets 49151, about one to three.
struct SkinnedVertex {
    Corner corner;
    std::array<int16_t, 4> normal = {0, 0, 127, 0};
    std::array<uint8_t, 4> bones = {63, 0, 1, 0};
    std::array<uint16_t, 4> weights = {16383, 0, 49151, 0};
};

// Gives just the corner of each vertex; the other fields keep their type's defaults. The order is
// anticlockwise from the bottom left, which the indices rely on.
template <class Vertex>
std::vector<Vertex> Quad() {
    return {{Corner{{-32768, -32768, 0, 0}, {0, 255}}},
            {Corner{{32767, -32768, 0, 0}, {255, 255}}},
            {Corner{{32767, 32767, 0, 0}, {255, 0}}},
            {Corner{{-32768, 32767, 0, 0}, {0, 0}}}};
}

template <class Entry>
Entry& Accepted(Entry* entry) {
    // A refused entry fails the test here, before the null is dereferenced.
    if (!entry) {
        throw std::runtime_error("the draw list refused the entry");
    }
    return *entry;
}

} // namespace

ListScene::ListScene(const DisplayOptions& options) : FlatScene(options) {
    white = MakeTexture({255, 255, 255});
    // The order must match the values of EShader, since AddModel and AddWorld use the kind as an
    // index.
    quads = {MakeVertices(EVertexFormat::ModelSkinned, Quad<SkinnedVertex>()),
             MakeVertices(EVertexFormat::ModelLit, Quad<LitVertex>()),
             MakeVertices(EVertexFormat::ModelColoured, Quad<PrelitVertex>()),
             MakeVertices(EVertexFormat::World, Quad<WorldVertex>())};
    // Two triangles that share the diagonal from corner 0 to corner 2, hence the triangleCount of
    // 2 in the entries.
    indices = MakeIndices({0, 1, 2, 0, 2, 3});

    SetDrawListView(kIdentityMatrix.data());
    SetDrawListProjection(kIdentityMatrix.data());
    SetWorldListAmbient({1, 1, 1, 1});
    SetWorldListParameters(0.5f, 0.5f);
}

DrawListEntry& ListScene::AddModel(EGameBlendMode pass, const ShaderVariantDesc& variant, Texture* texture) {
    VertexBuffer* vertices = quads.at(ToUnderlying(variant.kind));
    DrawListEntry& entry = Accepted(gModelDrawList.Add(pass, GetShaderVariant(variant), vertices, texture));
    entry.colour = {1, 1, 1, 1};
    entry.textureParams = {1, 1};
    entry.transform = kIdentityMatrix.data();
    entry.vertexBuffer = vertices;
    entry.indexBuffer = indices;
    entry.triangleCount = 2;
    entry.lighting.ambient = {1, 1, 1, 1};
    return entry;
}

WorldDrawListEntry& ListScene::AddWorld(EGameBlendMode pass, const ShaderVariantDesc& variant, Texture* texture) {
    VertexBuffer* vertices = quads[ToUnderlying(EShader::World)];
    WorldDrawListEntry& entry = Accepted(gWorldDrawList.Add(pass, GetShaderVariant(variant), vertices, texture));
    entry.view = entry.viewProjection = entry.shadowViewProjection = entry.transform = kIdentityMatrix.data();
    entry.vertexBuffer = vertices;
    entry.indexBuffer = indices;
    entry.triangleCount = 2;
    entry.alpha = 1.0f;
    entry.alphaReference = 0.65f;
    return entry;
}

} // namespace test
