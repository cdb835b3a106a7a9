/*
 * Turns requests for lines, quads and triangles into indexed GL draws. The public calls work out a
 * range of indices, limited by what the vertex buffer holds where the shared lists are used; Draw
 * then applies the render state and binds the buffers, and DrawBoundElements cuts the range to the
 * index buffer, issues it and counts it. The draw lists bind for themselves and enter at
 * DrawBoundElements.
 */
#include "display/DrawCalls.h"

#include "display/Display.h"
#include "display/IndexBuffer.h"
#include "display/RenderState.h"
#include "display/Shader.h"
#include "display/VertexBuffer.h"
#include "display/gl/DisplayGL.h"
#include "display/pgl/CommandBuffer.h"

#include <algorithm>

namespace Display {

int32_t gDrawCounter = 0;
DrawTotals gDrawTotals;

namespace {

/// Bounds the work that is queued before the driver starts on it.
constexpr int32_t kDrawsBetweenFlushes = 500;

constexpr int64_t kIndexSize = sizeof(uint16_t);

/// How many of `wanted` vertices, from the first on, the buffer holds and an index can reach.
int64_t ClampVertexCount(const VertexBuffer* vertices, int64_t wanted) {
    const int32_t stride = vertices ? GetVertexStride(vertices->format) : 0;
    // Only whole vertices count: 1000 bytes at a stride of 24 hold 41. No buffer, or a format
    // without a stride, gives 0.
    return stride > 0 ? std::min<int64_t>({wanted, vertices->size / stride, kMaxIndexedVertices}) : 0;
}

void Draw(GLenum primitive, VertexBuffer* vertices, IndexBuffer* indices, int64_t firstIndex, int64_t indexCount) {
    if (!vertices || !indices || !indices->glBuffer) {
        return;
    }

    // The state is flushed before the shader is fetched, so that the shader asked for is the one
    // in effect.
    FlushRenderState();
    Shader* shader = GetCurrentShader();
    if (!shader || !shader->HasProgram() || !vertices->Bind(*shader)) {
        return;
    }
    // Bound after the vertices, because GL stores the element buffer binding in the vertex array
    // object that is bound at the time.
    DisplayGL_BindElementBufferTracked(indices->glBuffer);
    DrawBoundElements(primitive, *indices, firstIndex, indexCount);

    // Later buffer binds must not change the vertex array object.
    if (UsingVertexArrayObjects()) {
        UnbindVertexArray();
    }
}

} // namespace

void DrawBoundElements(uint32_t primitive, const IndexBuffer& indices, int64_t firstIndex, int64_t indexCount) {
    // A buffer of 12 bytes holds 6 indices, so asking for 6 from index 3 draws 3. A start beyond
    // the end makes the count negative, and nothing is drawn.
    const int64_t count = std::min(indexCount, indices.size / kIndexSize - firstIndex);
    if (firstIndex < 0 || count <= 0) {
        return;
    }
    // With an element buffer bound, GL takes this pointer as an offset in bytes: index 3 is byte
    // 6.
    DisplayGL_DrawElements(primitive, static_cast<GLsizei>(count), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(firstIndex * kIndexSize));
    ++gDrawTotals.draws;
    if (primitive == GL_TRIANGLES) {
        gDrawTotals.triangles += static_cast<uint64_t>(count / 3);
    }

    if (++gDrawCounter >= kDrawsBetweenFlushes) {
        pglFlush();
        gDrawCounter = 0;
    }
}

void DrawLineStrip(VertexBuffer* vertices, int32_t vertexCount) {
    const int64_t count = ClampVertexCount(vertices, vertexCount);
    if (count >= 2) {
        Draw(GL_LINE_STRIP, vertices, GetSharedIndexBuffer(ESharedIndices::Sequential), 0, count);
    }
}

void DrawIndexedLines(VertexBuffer* vertices, IndexBuffer* indices, int32_t indexCount) {
    if (indexCount >= 2) {
        Draw(GL_LINES, vertices, indices, 0, indexCount);
    }
}

void DrawQuads(VertexBuffer* vertices, int32_t vertexCount, int32_t firstVertex) {
    const int64_t first = firstVertex;
    // For 10 vertices from vertex 4 in a large buffer, the clamp gives 14, which leaves 10 and so
    // 2 whole quads: 12 indices from index 4 + 4 / 2 = 6. The sum is made in 64 bits, so it cannot
    // overflow.
    const int64_t quads = (ClampVertexCount(vertices, first + vertexCount) - first) / 4;
    if (first >= 0 && quads > 0) {
        Draw(GL_TRIANGLES, vertices, GetSharedIndexBuffer(ESharedIndices::Quads), first + first / 2, quads * 6);
    }
}

void DrawIndexedTriangles(VertexBuffer* vertices, IndexBuffer* indices, int32_t vertexCount, int32_t triangleCount,
                          int32_t firstIndex) {
    if (vertexCount < 3) {
        return;
    }

    int64_t indexCount = 3 * static_cast<int64_t>(triangleCount);
    if (indices == GetSharedIndexBuffer(ESharedIndices::Fan) ||
        indices == GetSharedIndexBuffer(ESharedIndices::Strip)) {
        // Triangle k of these lists reads vertex k + 2.
        indexCount = std::min(indexCount, 3 * (ClampVertexCount(vertices, kMaxIndexedVertices) - 2) - firstIndex);
    }
    Draw(GL_TRIANGLES, vertices, indices, firstIndex, indexCount);
}

} // namespace Display
