// What the breaking and the drawing of glass share.
#pragma once

#include "base/Matrix.h"
#include "effects/EffectDrawing.h"
#include "effects/scenery/GlassShards.h"

#include <array>

class CObject;

namespace glass {

constexpr int kTriangles = 5;

struct PatternCorner {
    float u = 0.0f; ///< Along the second edge.
    float v = 0.0f; ///< Along the first edge.
};

/// Five triangles over the unit square.
constexpr std::array<std::array<PatternCorner, 3>, kTriangles> kPattern = {{
    {{{0.0f, 0.0f}, {0.0f, 1.0f}, {0.4f, 0.5f}}},
    {{{0.0f, 1.0f}, {1.0f, 1.0f}, {0.4f, 0.5f}}},
    {{{0.0f, 0.0f}, {0.4f, 0.5f}, {0.7f, 0.0f}}},
    {{{0.7f, 0.0f}, {0.4f, 0.5f}, {1.0f, 1.0f}}},
    {{{0.7f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}}},
}};

struct CGlassPiece {
    CMatrix placement;      ///< Right and up scaled to the cell, forward the pane's normal; position the centroid.
    CVector velocity;       ///< World units per time step.
    CVector spin;           ///< Each row r changes by spin x r in every update.
    uint32_t startTime = 0; ///< Game ms at which it begins to move.
    float groundLevel = 0.0f;
    float textureScale = 1.0f; ///< Cell size along the first edge.
    uint8_t triangle = 0;      ///< 0 to 4.
    bool inUse = false;
    bool layer = false; ///< Also drawn in the crack layer.
    bool slow = false;  ///< A windscreen's: slower, lighter gravity, no fragments.
};

struct GlassState {
    std::array<CGlassPiece, CGlassShards::kMaxPieces> pieces{};
    std::array<CObject*, CGlassShards::kMaxWindows> windows{}; ///< For this frame only.
    int windowCount = 0;
    std::array<PatternCorner, kTriangles> centroids{};
    EffectTexture envMap;
    uint32_t lastHitTime = 0; ///< Game ms of the last blow that touched glass.
    uint32_t fragmentCounter = 0;
};

extern GlassState gGlass;

} // namespace glass
