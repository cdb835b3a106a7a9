#pragma once

#include <cstdint>

// Draws with the requested render state and shader. A range that runs past the end of a buffer is cut short, and
// nothing is drawn without a working shader.
namespace Display {

struct IndexBuffer;
struct VertexBuffer;

void DrawLineStrip(VertexBuffer* vertices, int32_t vertexCount);
void DrawIndexedLines(VertexBuffer* vertices, IndexBuffer* indices, int32_t indexCount);

/// Every four vertices make a quad; `firstVertex` is a multiple of 4.
void DrawQuads(VertexBuffer* vertices, int32_t vertexCount, int32_t firstVertex);

void DrawIndexedTriangles(VertexBuffer* vertices, IndexBuffer* indices, int32_t vertexCount, int32_t triangleCount,
                          int32_t firstIndex);

/// Draws a range of `indices` from the buffers that are bound already, and counts the draw.
void DrawBoundElements(uint32_t primitive, const IndexBuffer& indices, int64_t firstIndex, int64_t indexCount);

/// What has been drawn since the library started; a frame's share is the difference across it.
struct DrawTotals {
    uint64_t draws = 0;     ///< Element draws of any primitive.
    uint64_t triangles = 0; ///< Of the draws of triangle lists.
};
extern DrawTotals gDrawTotals;

/// Draws since GL was last flushed. The host sets it to 0 at the start of each frame.
extern int32_t gDrawCounter;

} // namespace Display
