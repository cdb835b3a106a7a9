#pragma once

#include "base/Matrix.h"
#include "base/RgbaColour.h"
#include "display/VertexBuffer.h"

#include <cstdint>
#include <vector>

namespace Display {
struct IndexBuffer;
}

/// A grid of vertices that the water edits and then places many times a frame. All copies go out in one draw.
class cDynamicGridMesh {
public:
    /// The copies together must stay within 65,536 vertices.
    cDynamicGridMesh(int32_t rows, int32_t columns, uint32_t capacity, bool hasNormals);
    cDynamicGridMesh(const cDynamicGridMesh&) = delete;
    cDynamicGridMesh& operator=(const cDynamicGridMesh&) = delete;
    ~cDynamicGridMesh();

    /// The setters below may be called at any time; these two only mark where a caller edits.
    void BeginEdit() {}
    void EndEdit() {}
    /// Chooses vertex column + row x columns for the next four setters. Outside the vertices they write nothing.
    void SetCursor(int32_t row, int32_t column);
    void SetPosition(const CVector& position);
    /// Component 0 to 3: x, y, z or w. Only x, y and z are drawn.
    void SetPositionComponent(int32_t component, float value);
    void SetTexCoord(CVector2D uv);
    void SetNormal(const CVector& normal);

    /// The box of one copy, for culling.
    void SetBounds(const CVector& min, const CVector& max);
    /// 127 is full.
    void SetColour(RgbaColour newColour) { colour = newColour; }
    /// Kept for callers; the shaders take their transparency from the colour.
    void SetAlpha(uint8_t newAlpha) { alpha = newAlpha; }
    // The vertices are written out at each draw, and the shaders light them: nothing to do for these.
    void Refresh() {}
    void SetVertexColours(RgbaColour /*colour*/) {}
    void SetLightVectors(const CVector& /*first*/, const CVector& /*second*/, const CVector& /*third*/) {}
    void ToggleFrameBit() { frameBit = !frameBit; }

    /// Whether the copy is in view. One beyond the capacity is dropped all the same.
    bool QueueInstance(const CMatrix& transform);
    uint32_t GetQueuedTriangleCount() const { return static_cast<uint32_t>(instances.size()) * trianglesPerCopy; }
    /// With the bound textures. Empties the queue.
    void Draw();

    float distanceParam = 0.0f; ///< About where the waves have faded out, in units from the camera.

private:
    struct Vertex {
        CVector position{0.0f, 0.0f, 0.0f, 1.0f};
        CVector2D uv;
        CVector normal;
    };

    void FillIndices();
    void WriteVertices(uint8_t* out) const;
    bool Upload();
    void SetWaterConstants() const;

    int32_t rows = 0;
    int32_t columns = 0;
    uint32_t capacity = 0;
    bool hasNormals = false;
    uint32_t trianglesPerCopy = 0;
    uint32_t stride = 0;          ///< Bytes.
    std::vector<Vertex> vertices; ///< Row by row.
    Vertex* cursor = nullptr;
    CVector boundsMin;
    CVector boundsMax;
    RgbaColour colour{255, 255, 255, 255};
    uint8_t alpha = 255;   ///< Nothing reads it.
    bool frameBit = false; ///< Flipped by the caller after each draw; nothing reads it.

    std::vector<CMatrix> instances;
    std::vector<uint8_t> cpuVertices; ///< What a recorded upload reads.
    Display::VertexBufferRing vertexRing;
    Display::IndexBuffer* indexBuffer = nullptr;
};

/// The lights of a grid mesh. The water shaders light the surface themselves, so every light is plain white.
class cGridMeshLight {
public:
    explicit cGridMeshLight(int32_t /*count*/) {}

    void SetValue(float /*value*/) {}
    const CVector& SetVector(const CVector& vector) { return vector; }
    CVector GetColour() const { return {1.0f, 1.0f, 1.0f, 1.0f}; } ///< Red, green, blue and alpha.
};
