/*
 * Draws short vertex lists by converting them to the display library's layouts, writing them to
 * pooled buffers and issuing the draw call. A 3D draw needs an open batch: Transform copies the
 * vertices into the arena and sets the matrix, and Draw, DrawIndexed and DrawLineStrip then read
 * that copy until End, the next Transform or a rewind of the batches' half closes it. The 2D draws
 * convert straight from the caller's span and keep no batch. Init has to run before Transform or
 * DrawLine can store anything. The arena, the batch and the pools are shared by the whole file
 * without a lock.
 */
#include "render/scene/SceneImmediate.h"

#include "display/Display.h"
#include "display/DrawCalls.h"
#include "display/IndexBuffer.h"
#include "display/RenderState.h"
#include "display/SceneConstants.h"
#include "render/scene/ImmediateBufferPool.h"
#include "render/scene/SceneMatrix.h"

#include <array>
#include <cstring>
#include <memory>

namespace {

constexpr size_t kArenaSize = 20 * 1024 * 1024;
constexpr size_t kArenaHalfSize = kArenaSize / 2;
constexpr size_t kArenaAlignment = 16;
constexpr size_t kIndexBufferCount = 100;

/// The layout of EVertexFormat::Sprite.
struct DisplayVertex2D {
    std::array<int16_t, 4> position{};
    std::array<uint16_t, 2> texCoord{};
    RgbaColour colour;
};
// 8 bytes of position, 4 of texture coordinates and 4 of colour. Vertices are copied out as raw
// bytes, so padding would shift all that follow the first.
static_assert(sizeof(DisplayVertex2D) == 16);

/// The layout of EVertexFormat::Immediate3D.
struct DisplayVertex3D {
    std::array<float, 3> position{};
    std::array<float, 2> texCoord{};
    RgbaColour colour;
};
// 12 bytes of position, 8 of texture coordinates and 4 of colour, again without padding.
static_assert(sizeof(DisplayVertex3D) == 24);

std::unique_ptr<std::byte[]> gArena;
/// Byte offsets into the arena, one for each half.
std::array<size_t, 2> gWritePositions{0, kArenaHalfSize};
std::span<const SceneVertex3D> gBatch; ///< The open 3D batch, in the arena.

ImmediateBufferPool gPool2D(Display::EVertexFormat::Sprite);
ImmediateBufferPool gPool3D(Display::EVertexFormat::Immediate3D);
std::array<Display::IndexBuffer*, kIndexBufferCount> gIndexBuffers{}; ///< Used in turn.
size_t gNextIndexBuffer = 0;

/// Null when the arena is full.
template <typename Vertex>
Vertex* CopyToArena(std::span<const Vertex> vertices) {
    size_t& position = gWritePositions[static_cast<size_t>(SceneArenaHalf::Batches)];
    // Rounds up to the next multiple of 16: a position of 20 gives (20 + 15) / 16 * 16 = 32, and
    // 32 stays 32.
    const size_t start = (position + kArenaAlignment - 1) / kArenaAlignment * kArenaAlignment;
    // The room is counted to the end of the whole arena, so batches may run on past the middle
    // into the spare half. The subtraction cannot wrap, because the arena's size is itself a
    // multiple of 16 and rounding never goes beyond it.
    if (!gArena || vertices.size_bytes() > kArenaSize - start) {
        return nullptr;
    }
    position = start + vertices.size_bytes();
    auto* copy = reinterpret_cast<Vertex*>(&gArena[start]);
    std::uninitialized_copy(vertices.begin(), vertices.end(), copy);
    return copy;
}

DisplayVertex2D ToDisplayVertex(const SceneVertex2D& vertex) {
    // The cast keeps the 16 bits of z as they are, so 65,530 is stored as -6 while values below
    // 32,768 look the same.
    return {{vertex.x, vertex.y, static_cast<int16_t>(vertex.z), 0}, {vertex.u, vertex.v}, vertex.colour};
}

DisplayVertex3D ToDisplayVertex(const SceneVertex3D& vertex) {
    return {{vertex.x, vertex.y, vertex.z}, {vertex.u, vertex.v}, vertex.colour};
}

/// All of them at once, so that no later draw makes a GL buffer of its own.
void CreateIndexBuffers() {
    // The buffers are made together, so the first one stands for them all.
    if (gIndexBuffers.front() != nullptr) {
        return;
    }
    for (Display::IndexBuffer*& buffer : gIndexBuffers) {
        // The size is in bytes: 5,120 indices of two bytes make 10,240.
        buffer = Display::CreateIndexBuffer(kMaxImmediateIndices * sizeof(uint16_t), Display::kUsageDynamic);
    }
}

/// Null when the pool has no buffer for them. Every draw comes through here, so the index buffers are made too.
template <typename Vertex>
Display::VertexBuffer* UploadVertices(ImmediateBufferPool& pool, std::span<const Vertex> vertices) {
    using DisplayVertex = decltype(ToDisplayVertex(Vertex()));
    auto* out = static_cast<std::byte*>(pool.Lock(vertices.size() * sizeof(DisplayVertex)));
    Display::VertexBuffer* buffer = nullptr;
    if (out != nullptr) {
        for (const Vertex& vertex : vertices) {
            const DisplayVertex converted = ToDisplayVertex(vertex);
            // The locked memory is plain bytes, so each vertex is built on the stack and copied
            // over whole.
            std::memcpy(out, &converted, sizeof(converted));
            out += sizeof(converted);
        }
        buffer = pool.Unlock();
    }
    CreateIndexBuffers();
    return buffer;
}

/// Null when there are none or too many.
Display::IndexBuffer* UploadIndices(std::span<const uint16_t> indices) {
    if (indices.empty() || indices.size() > kMaxImmediateIndices) {
        return nullptr;
    }
    Display::IndexBuffer* buffer = gIndexBuffers[gNextIndexBuffer];
    if (buffer == nullptr) {
        return nullptr;
    }
    void* out = buffer->Lock(0, static_cast<int32_t>(indices.size_bytes()));
    if (out == nullptr) {
        return nullptr;
    }
    std::memcpy(out, indices.data(), indices.size_bytes());
    buffer->Unlock(Display::kWholeLock);
    // The turn moves on only after a successful upload, so a buffer is written again only after
    // the other 99 have had theirs. A failed lock leaves the turn where it was.
    gNextIndexBuffer = (gNextIndexBuffer + 1) % kIndexBufferCount;
    return buffer;
}

bool DrawUnindexed(ScenePrimitive type, Display::VertexBuffer* buffer, size_t vertexCount) {
    if (buffer == nullptr) {
        return false;
    }
    // Set before the type is looked at, so the mode changes even when the type turns out not to be
    // drawable here.
    Display::SetCullMode(Display::ECullMode::None);
    const auto count = static_cast<int32_t>(vertexCount);
    switch (type) {
    case ScenePrimitive::TriangleList:
        // Without indices a list holds quads: 8 vertices draw two of them.
        Display::DrawQuads(buffer, count, 0);
        return true;
    case ScenePrimitive::TriangleStrip:
        // Each vertex after the first two adds a triangle, so 6 vertices give 4. The fan counts
        // the same way and differs only in the shared indices.
        Display::DrawIndexedTriangles(buffer, GetSharedIndexBuffer(Display::ESharedIndices::Strip), count, count - 2,
                                      0);
        return true;
    case ScenePrimitive::TriangleFan:
        Display::DrawIndexedTriangles(buffer, GetSharedIndexBuffer(Display::ESharedIndices::Fan), count, count - 2, 0);
        return true;
    default:
        return false;
    }
}

bool DrawWithIndices(ScenePrimitive type, Display::VertexBuffer* buffer, size_t vertexCount,
                     std::span<const uint16_t> indices) {
    // The indices go up whether or not the vertices found a buffer.
    Display::IndexBuffer* indexBuffer = UploadIndices(indices);
    if (buffer == nullptr || indexBuffer == nullptr) {
        return false;
    }
    const auto indexCount = static_cast<int32_t>(indices.size());
    switch (type) {
    case ScenePrimitive::LineList:
        Display::DrawIndexedLines(buffer, indexBuffer, indexCount);
        return true;
    case ScenePrimitive::TriangleList:
        // Three indices make a triangle: 12 give 4, and one or two left over are dropped by the
        // division.
        Display::DrawIndexedTriangles(buffer, indexBuffer, static_cast<int32_t>(vertexCount), indexCount / 3, 0);
        return true;
    default:
        return false;
    }
}

} // namespace

void SceneImmediate_Init() {
    if (!gArena) {
        // The bytes are left uninitialised, as nothing reads them before CopyToArena has written
        // there. A second Init keeps the arena and merely rewinds it.
        gArena = std::make_unique_for_overwrite<std::byte[]>(kArenaSize);
    }
    SceneImmediate_ResetHalf(SceneArenaHalf::Batches);
    SceneImmediate_ResetHalf(SceneArenaHalf::Spare);
}

void SceneImmediate_Shutdown() {
    // Rewinding comes before the arena is freed, so the open batch does not go on pointing into
    // it.
    SceneImmediate_ResetHalf(SceneArenaHalf::Batches);
    SceneImmediate_ResetHalf(SceneArenaHalf::Spare);
    gArena.reset();
    gPool2D.Release();
    gPool3D.Release();
    for (Display::IndexBuffer*& buffer : gIndexBuffers) {
        Display::DestroyIndexBuffer(buffer);
    }
}

void SceneImmediate_ResetHalf(SceneArenaHalf half) {
    const auto index = static_cast<size_t>(half);
    // Batches start at 0 and the spare half at 10,485,760.
    gWritePositions[index] = index * kArenaHalfSize;
    if (half == SceneArenaHalf::Batches) {
        // The open batch lies in the space that the next writes take.
        gBatch = {};
    }
}

void SceneImmediate_NextFrame() {
    gPool2D.NextFrame();
    gPool3D.NextFrame();
}

namespace SceneImmediate2D {

bool DrawPrimitive(ScenePrimitive type, std::span<const SceneVertex2D> vertices) {
    return DrawUnindexed(type, UploadVertices(gPool2D, vertices), vertices.size());
}

bool DrawIndexed(ScenePrimitive type, std::span<const SceneVertex2D> vertices, std::span<const uint16_t> indices) {
    Display::VertexBuffer* buffer = UploadVertices(gPool2D, vertices);
    if (type != ScenePrimitive::TriangleList) {
        // Converted and uploaded all the same, but only triangles are drawn from screen vertices.
        UploadIndices(indices);
        return false;
    }
    // DrawWithIndices leaves the cull mode alone, so the 2D path sets it here.
    Display::SetCullMode(Display::ECullMode::None);
    return DrawWithIndices(type, buffer, vertices.size(), indices);
}

bool DrawLine(std::span<const SceneVertex2D> vertices, size_t first, size_t second) {
    if (first >= vertices.size() || second >= vertices.size()) {
        return false;
    }
    const std::array ends = {vertices[first], vertices[second]};
    // True means that the pair was stored in the arena.
    return CopyToArena<SceneVertex2D>(ends) != nullptr;
}

} // namespace SceneImmediate2D

namespace SceneImmediate3D {

SceneVertex3D* Transform(std::span<const SceneVertex3D> vertices, const SceneMatrix* matrix) {
    // Closing first means that a failed call leaves no older batch for the next draw to pick up.
    End();
    SceneVertex3D* copy = vertices.empty() ? nullptr : CopyToArena(vertices);
    if (copy == nullptr) {
        return nullptr;
    }
    // The batch views the returned copy, so changes that the caller makes through the pointer
    // before a draw are drawn.
    gBatch = {copy, vertices.size()};
    // Identity is written out when there is no matrix, since the constant would otherwise keep the
    // one of an earlier batch.
    const Display::Float4x4 transform = matrix != nullptr ? matrix->ToShaderMatrix() : Display::kIdentityMatrix;
    Display::SetSceneConstant(Display::EVertexConstant::Transform, transform.data(),
                              static_cast<int32_t>(transform.size()));
    return copy;
}

bool Draw(ScenePrimitive type) {
    // The batch stays open, so it can be drawn again; each draw converts and uploads it anew.
    return DrawUnindexed(type, UploadVertices(gPool3D, gBatch), gBatch.size());
}

bool DrawIndexed(ScenePrimitive type, std::span<const uint16_t> indices) {
    return DrawWithIndices(type, UploadVertices(gPool3D, gBatch), gBatch.size(), indices);
}

bool DrawLineStrip() {
    Display::VertexBuffer* buffer = UploadVertices(gPool3D, gBatch);
    if (buffer == nullptr) {
        return false;
    }
    Display::SetCullMode(Display::ECullMode::None);
    Display::DrawLineStrip(buffer, static_cast<int32_t>(gBatch.size()));
    return true;
}

void End() {
    // Drops the view only. The arena space comes back when SceneImmediate_ResetHalf rewinds the
    // batches' half.
    gBatch = {};
}

} // namespace SceneImmediate3D

// The old mode is read in the initialiser, before the body replaces it. Of the draws in this file
// that issue anything, only SceneImmediate3D::DrawIndexed keeps the mode set here; the others
// switch culling off first.
SceneFacingCull::SceneFacingCull() : saved(Display::GetStateKey().cullMode) {
    Display::SetCullMode(Display::ECullMode::Back);
}

SceneFacingCull::~SceneFacingCull() {
    Display::SetCullMode(saved);
}
