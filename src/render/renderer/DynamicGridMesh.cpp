/*
 * Holds one editable grid of vertices and draws many transformed copies of it in a single call.
 * The caller shapes the grid through a cursor and sets its bounds, then queues a transform for
 * each copy; Draw writes all copies into a vertex buffer in world space, draws them and empties
 * the queue. The index buffer is built once for the full capacity, copy after copy, so a smaller
 * queue simply uses its first part.
 */
#include "render/renderer/DynamicGridMesh.h"

#include "base/ScopedValue.h"
#include "display/Culling.h"
#include "display/Display.h"
#include "display/DrawCalls.h"
#include "display/IndexBuffer.h"
#include "display/RenderState.h"
#include "display/Shader.h"
#include "display/ShaderVariants.h"
#include "display/pgl/BufferObject.h"
#include "display/pgl/CommandBuffer.h"
#include "effects/GameClock.h"
#include "effects/sky/SkyBackground.h"
#include "render/scene/SceneCamera.h"
#include "render/world/WorldRender.h"

#include <algorithm>
#include <cstring>

namespace {

// The divisor sets which byte counts as 1: with 127, a channel of 254 gives 2.
Display::Float4 ToShaderColour(RgbaColour colour, float full) {
    return {colour.red / full, colour.green / full, colour.blue / full, colour.alpha / full};
}

/// 1 by day, rising to 9 at midnight.
float GlintNarrowness() {
    constexpr float kNightMinutes = 300.0f;
    // Taking the nearer midnight makes the evening mirror the morning. At 150 minutes on either
    // side the result is 1 + 8 * 0.5 = 5, and from 300 minutes on it stays 1.
    const auto fromMidnight =
        static_cast<float>(std::min(CGameClock::MinutesUntil(0, 0), CGameClock::MinutesSince(0, 0)));
    return 1.0f + 8.0f * std::max((kNightMinutes - fromMidnight) / kNightMinutes, 0.0f);
}

} // namespace

// A grid of 3 rows and 4 columns has 2 * 3 = 6 cells and so 12 triangles. The vertex array keeps
// its size from here on, which the cursor relies on, as it points into it.
cDynamicGridMesh::cDynamicGridMesh(int32_t rows, int32_t columns, uint32_t capacity, bool hasNormals)
    : rows(rows), columns(columns), capacity(capacity), hasNormals(hasNormals),
      trianglesPerCopy(2 * (rows - 1) * (columns - 1)), vertices(static_cast<size_t>(rows) * columns) {
    const Display::EVertexFormat format = hasNormals ? Display::EVertexFormat::WaterLit : Display::EVertexFormat::Water;
    stride = Display::GetVertexStride(format);
    cursor = vertices.data();
    instances.reserve(capacity);
    vertexRing.Init(static_cast<int32_t>(capacity * vertices.size() * stride), format, Display::kUsageDynamic);
    FillIndices();
}

cDynamicGridMesh::~cDynamicGridMesh() {
    Display::DestroyIndexBuffer(indexBuffer);
}

void cDynamicGridMesh::FillIndices() {
    std::vector<uint16_t> indices;
    for (int32_t row = 0; row < rows * static_cast<int32_t>(capacity); ++row) {
        // The last row of each copy starts no cells, or triangles would join it to the next copy.
        // With 3 rows, rows 2 and 5 are passed over.
        for (int32_t column = 0; column + 1 < columns && (row + 1) % rows != 0; ++column) {
            for (const int32_t corner : {1, 0, columns, 1, columns, columns + 1}) {
                // With 4 columns, the cell at row 1, column 2 starts at vertex 6 and gives the
                // triangles 7, 6, 10 and 7, 10, 11. Indices have 16 bits, so rows * columns *
                // capacity must not exceed 65536.
                indices.push_back(static_cast<uint16_t>(row * columns + column + corner));
            }
        }
    }
    const auto byteCount = static_cast<int32_t>(indices.size() * sizeof(uint16_t));
    indexBuffer = Display::CreateIndexBuffer(byteCount, Display::kUsageStatic);
    if (void* out = indexBuffer->Lock(0, byteCount)) {
        std::memcpy(out, indices.data(), byteCount);
        indexBuffer->Unlock(Display::kWholeLock);
    }
}

void cDynamicGridMesh::SetCursor(int32_t row, int32_t column) {
    // Vertices are numbered row by row, so a column past the row's end names a vertex of a later row.
    const int64_t index = column + static_cast<int64_t>(row) * columns;
    // A null cursor turns the setters below into no-ops, so a caller may step off the grid without
    // checking.
    cursor = index >= 0 && index < std::ssize(vertices) ? &vertices[static_cast<size_t>(index)] : nullptr;
}

void cDynamicGridMesh::SetPosition(const CVector& position) {
    if (cursor) {
        // Keeps w, which is set separately through component 3.
        cursor->position = {position.x, position.y, position.z, cursor->position.w};
    }
}

void cDynamicGridMesh::SetPositionComponent(int32_t component, float value) {
    if (cursor == nullptr) {
        return;
    }
    if (component == 3) {
        cursor->position.w = value;
    } else if (component >= 0 && component < 3) {
        cursor->position[component] = value;
    }
}

void cDynamicGridMesh::SetTexCoord(CVector2D uv) {
    if (cursor) {
        cursor->uv = uv;
    }
}

void cDynamicGridMesh::SetNormal(const CVector& normal) {
    if (cursor) {
        cursor->normal = normal;
    }
}

// The bounds are in the grid's own space and are not derived from the vertices, so they must be
// set to cover the shape before copies are queued.
void cDynamicGridMesh::SetBounds(const CVector& min, const CVector& max) {
    boundsMin = min;
    boundsMax = max;
}

bool cDynamicGridMesh::QueueInstance(const CMatrix& transform) {
    // The cull check works in object space and needs this matrix first.
    Display::SetCullObjectMatrix(transform);
    if (PerformAABoundingBoxCullCheck(boundsMin, boundsMax, ECullSpace::Object) == ECullResult::Outside) {
        return false;
    }
    // The result says whether the copy is in view, not whether it was queued: once the queue is
    // full, further copies are left out and still return true.
    if (instances.size() < capacity) {
        instances.push_back(transform);
    }
    return true;
}

void cDynamicGridMesh::WriteVertices(uint8_t* out) const {
    for (const CMatrix& transform : instances) {
        for (const Vertex& vertex : vertices) {
            const CVector position = transform.TransformPoint(vertex.position);
            const CVector normal =
                hasNormals ? RotateVectorByTranspose(vertex.normal, transform).Normalised() : CVector();
            const float packed[] = {position.x,  position.y, position.z, vertex.uv.x,
                                    vertex.uv.y, normal.x,   normal.y,   normal.z};
            // The packed vertex is 32 bytes with the normal last, so a format with a shorter
            // stride loses data from that end. The stride must not exceed 32.
            std::memcpy(out, packed, stride);
            out += stride;
        }
    }
}

/// False when there is nothing to draw from.
bool cDynamicGridMesh::Upload() {
    const auto byteCount = static_cast<uint32_t>(instances.size() * vertices.size() * stride);
    if (byteCount == 0) {
        return false;
    }
    if (pglIsRecording()) {
        // While recording, the buffer is given a pointer into this array rather than a copy.
        // Sizing it for the full capacity each time keeps the storage from moving after the first
        // call.
        cpuVertices.resize(capacity * vertices.size() * stride);
        WriteVertices(cpuVertices.data());
        pglBufferObject* buffer = vertexRing.GetCurrent()->glBuffer;
        buffer->data = cpuVertices.data();
        pglCommandBuffer::Get().RecordBufferUpload(buffer, byteCount);
        return true;
    }
    // Only the part used by the queued copies is locked, not the whole buffer.
    void* out = vertexRing.Lock(0, static_cast<int32_t>(byteCount));
    if (out) {
        WriteVertices(static_cast<uint8_t*>(out));
        vertexRing.Unlock(Display::kWholeLock);
    }
    return out != nullptr;
}

void cDynamicGridMesh::SetWaterConstants() const {
    using Display::EVertexConstant;
    Display::SetSceneConstant(EVertexConstant::View, gWorldViewMatrix.Data(), 16);
    Display::SetSceneConstant(EVertexConstant::Projection, gSceneProjectionMatrix.Data(), 16);
    Display::SetSceneConstant(EVertexConstant::Custom0, ToShaderColour(colour, 127.0f));
    Display::SetSceneConstant(EVertexConstant::Custom1,
                              ToShaderColour(CSkyBackground::upperColour.WithAlpha(255), 255.0f));
    Display::SetSceneConstant(EVertexConstant::AmbientColour,
                              ToShaderColour(CSkyBackground::lowerColour.WithAlpha(255), 255.0f));
    // The shader sources say what these three mean.
    Display::SetSceneConstant(EVertexConstant::Custom2, {-165.0f, 435.0f, 0.0f, GlintNarrowness()});
    // The two distances move together, always 50 apart; a distanceParam of 100 gives 55 and 105.
    Display::SetSceneConstant(EVertexConstant::Custom3, {distanceParam - 45.0f, distanceParam + 5.0f, 0.0f, 0.0f});
    Display::SetSceneConstant(EVertexConstant::Custom4, {8.0f, 1.5f, 600.0f, 200.0f});

    Display::SetBlendMode(0, Display::EBlendMode::None);
    Display::SetSamplerMode(0, Display::ESamplerMode::RepeatLinear);
    Display::SetCullMode(Display::ECullMode::None);
}

void cDynamicGridMesh::Draw() {
    const bool uploaded = Upload();
    Display::Shader* shader = Display::GetShaderVariant(
        {.kind = hasNormals ? Display::EShader::WaveyWater : Display::EShader::WaveyWaterSimple,
         .textured = true,
         .environmentMap = hasNormals});
    if (shader) {
        shader->Apply();
    }
    SetWaterConstants();
    // The constants and render states above are set even when nothing can be drawn.
    if (shader && uploaded) {
        // Marks only this draw call as streamed; the former value returns at the end of the block.
        const ScopedValue streamed(Display::gStreamedDraw, true);
        Display::DrawIndexedTriangles(vertexRing.GetCurrent(), indexBuffer,
                                      static_cast<int32_t>(instances.size() * vertices.size()),
                                      static_cast<int32_t>(GetQueuedTriangleCount()), 0);
    }
    // The queue is emptied even if nothing was drawn, so copies must be queued anew before each
    // Draw. The shape of the grid is kept.
    instances.clear();
}
