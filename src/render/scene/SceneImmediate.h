#pragma once

#include "base/RgbaColour.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Drawing of small vertex lists that own no buffers. The caller applies the shader and sets the render states first.

struct SceneMatrix;

namespace Display {
enum class ECullMode : int32_t;
}

struct SceneVertex2D {
    uint16_t u = 0; ///< 0 to 65,535 across the texture.
    uint16_t v = 0;
    RgbaColour colour{255, 255, 255, 255};
    int16_t x = 0; ///< In the screen units of the shader in use.
    int16_t y = 0;
    uint16_t z = 0; ///< 65,530 at the near clip, 0 at the far.
};

struct SceneVertex3D {
    float u = 0.0f;
    float v = 0.0f;
    RgbaColour colour{255, 255, 255, 255};
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

enum class ScenePrimitive : int32_t {
    LineList = 3,      ///< Indexed 3D draws only.
    TriangleList = 4,  ///< With indices, triangles; without, every four vertices are a quad.
    TriangleStrip = 5, ///< Not indexed.
    TriangleFan = 6,   ///< Not indexed.
};

/// Most indices that one draw can take.
constexpr size_t kMaxImmediateIndices = 5120;

/// The arena of the 3D batches has two halves with a write position each. Batches and stored lines go to the first;
/// the second is kept but nothing writes there.
enum class SceneArenaHalf : uint8_t { Batches = 0, Spare = 1 };

/// Allocates the arena of the 3D batches and puts both write positions at the start of their halves.
void SceneImmediate_Init();
/// Frees the arena and every buffer. The display library must still be running.
void SceneImmediate_Shutdown();
/// Puts the half's write position back to its start. Rewinding the batches' half also closes the open batch.
void SceneImmediate_ResetHalf(SceneArenaHalf half);
/// Once a frame: the buffers used three frames ago become free.
void SceneImmediate_NextFrame();

/// Each draw returns whether it was issued.
namespace SceneImmediate2D {
bool DrawPrimitive(ScenePrimitive type, std::span<const SceneVertex2D> vertices);
bool DrawIndexed(ScenePrimitive type, std::span<const SceneVertex2D> vertices, std::span<const uint16_t> indices);
/// Stores the two ends in the arena. No 2D line is ever drawn.
bool DrawLine(std::span<const SceneVertex2D> vertices, size_t first, size_t second);
} // namespace SceneImmediate2D

namespace SceneImmediate3D {
/// Opens a batch with a copy of the vertices, placed by `matrix` when there is one. Returns the copy; null, with no
/// batch open, when there are no vertices or the arena is full.
SceneVertex3D* Transform(std::span<const SceneVertex3D> vertices, const SceneMatrix* matrix = nullptr);
bool Draw(ScenePrimitive type);
/// Unlike the other draws, this one leaves the cull mode as it is.
bool DrawIndexed(ScenePrimitive type, std::span<const uint16_t> indices);
bool DrawLineStrip();
void End();
} // namespace SceneImmediate3D

/// While it lives, triangles that face away from the camera are not drawn, and the cull mode it found comes back
/// after. For index lists that hold every triangle in both windings: the sheet is then laid on once from either side
/// instead of twice.
class SceneFacingCull {
public:
    SceneFacingCull();
    ~SceneFacingCull();
    SceneFacingCull(const SceneFacingCull&) = delete;
    SceneFacingCull& operator=(const SceneFacingCull&) = delete;

private:
    Display::ECullMode saved{}; ///< Put back when it goes.
};
