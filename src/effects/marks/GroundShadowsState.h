// What the ground shadows' own files share.
#pragma once

#include "effects/marks/GroundShadows.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace shadows {

constexpr size_t kFrameSlots = 48;
constexpr size_t kCacheSlots = 48;
constexpr size_t kTimedSlots = 48;
constexpr uint32_t kLingerMs = 5000;       ///< How long a lingering cached shadow outlives its last store.
constexpr size_t kMaxDrawnVertices = 1023; ///< A bigger set is not drawn.
constexpr float kRightHalfOnlyFade = 9.9f; ///< Second shader parameter that draws one half of a pool.

/// A shadow of this frame only.
struct FrameShadow {
    ShadowShape shape;
    bool done = false; ///< Drawn in this frame's batches already.
};

/// A projected shadow that is kept while its owner renews it.
struct CachedShadow {
    OwnerKey owner = 0;                          ///< 0 for a free slot.
    ShadowVertex* polygons = nullptr;            ///< Heap array; null for none.
    int32_t vertexCount = 0;                     ///< Of `polygons`.
    uint32_t storeTime = 0;                      ///< Game milliseconds of the last store.
    CVector boundCentre{0.0f, 0.0f, 0.0f, 1.0f}; ///< Of the polygons.
    float boundRadius = 0.0f;                    ///< World units.
    CVector drawOrigin{0.0f, 0.0f, 0.0f, 1.0f};  ///< Its negation places the polygons; it stays at the origin.
    ShadowShape shape;                           ///< As projected; colour and parameters as last stored.
    bool storedThisFrame = false;                ///< Cleared by the cache's update.
    bool drawn = false;                          ///< Taken by a batch of this draw.
    bool linger = false;                         ///< Kept 5,000 ms after the last store.
};

/// A mark that stays for its lifetime.
struct TimedShadow {
    ShadowShape shape;      ///< The type is unused while the slot is free.
    uint32_t startTime = 0; ///< Game milliseconds.
    uint32_t lifetimeMs = 0;
    bool used = false;
};

struct ShadowState {
    std::array<FrameShadow, kFrameSlots> frame{};
    uint16_t frameCount = 0;
    std::array<CachedShadow, kCacheSlots> cache{};
    std::array<TimedShadow, kTimedSlots> timed{};
    std::array<ShadowVertex, kShadowVertexArea> scratch{}; ///< Output of one projection.
};

extern ShadowState gShadows;

/// Frees the polygons and empties the slot.
void FreeCached(CachedShadow& slot);

/// Draws one set of projected vertices in the colour and parameters of the shape; the blending and texture are set.
void DrawPolygons(std::span<const ShadowVertex> vertices, const ShadowShape& shape);

} // namespace shadows
