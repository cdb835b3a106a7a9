// Drawing of glass: glints on the falling pieces, the milky crack layer and the reflections of whole panes.
#include "effects/scenery/GlassShards.h"

#include "base/FrameTimer.h"
#include "control/camera/Camera.h"
#include "effects/TimeCycle.h"
#include "effects/marks/EffectShader.h"
#include "effects/marks/GroundShadows.h"
#include "effects/scenery/GlassState.h"
#include "render/scene/SceneImmediate.h"
#include "render/scene/SceneRenderState.h"
#include "world/collision/CollisionModel.h"
#include "world/objects/Object.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

namespace {

using glass::CGlassPiece;
using glass::gGlass;

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// Panes farther away are not drawn at all; the fade formulas in RenderWindow reach zero at this
// same distance.
constexpr float kWindowRange = 40.0f;
constexpr float kNearRange = 30.0f;
// Goes with the factor 0.002 in GlintIntensity: 500 * 0.002 is 1, the full glint. Change both
// together.
constexpr uint32_t kGlintRampMs = 500;
constexpr uint32_t kLeastSlowGlint = 64;
constexpr float kReflectionSpan = 0.2f;
constexpr float kReflectionTilt = 0.4f;

/// One draw region of the shared effect buffer.
struct Batch {
    // The limits say when the region is flushed. They may be lower than the array sizes but must
    // not exceed them.
    size_t vertexLimit;
    size_t indexLimit;
    std::array<SceneVertex3D, 256> vertices{};
    std::array<uint16_t, 512> indices{};
    size_t vertexCount = 0;
    size_t indexCount = 0;
};

// The values are indexes into the array of batches, so the order here must match the order there.
enum class BatchId : uint8_t { Glints = 0, Layer = 1, Reflections = 2 };

struct Batches {
    // Vertices and indices run out together: 85 pieces of 3 vertices and 6 indices fit the first
    // region, and 21 panes of 6 and 12 fit either of the others.
    std::array<Batch, 3> batches = {Batch{256, 512}, Batch{128, 256}, Batch{128, 256}};
};

Batches gBatches;

Batch& Get(BatchId id) {
    return gBatches.batches[static_cast<size_t>(id)];
}

/// Each region goes out in its own blending and texture.
void Flush(BatchId id) {
    Batch& batch = Get(id);
    // With nothing to draw, the render states and the bound texture stay untouched.
    if (batch.indexCount == 0) {
        batch.vertexCount = 0;
        return;
    }
    UseWorldEffectShader(true);
    switch (id) {
    case BatchId::Glints:
        // Both factors are one, so the glint is added to what lies behind it and a black glint
        // changes nothing.
        SceneRenderState::SetBlendFactors(SceneBlend::One, SceneBlend::One);
        BindEffectTexture(CGroundShadows::GetTexture(ShadowTexture::Explosion));
        break;
    case BatchId::Layer:
        SceneRenderState::SetBlendFactors(SceneBlend::SrcAlpha, SceneBlend::InvSrcAlpha);
        BindEffectTexture(nullptr);
        break;
    case BatchId::Reflections:
        SceneRenderState::SetBlendFactors(SceneBlend::SrcAlpha, SceneBlend::InvSrcAlpha);
        BindEffectTexture(gGlass.envMap.Get());
        break;
    }
    // If the transform fails, nothing is drawn and the shapes are dropped, since the counts are
    // reset below either way.
    if (SceneImmediate3D::Transform({batch.vertices.data(), batch.vertexCount})) {
        SceneImmediate3D::DrawIndexed(ScenePrimitive::TriangleList, {batch.indices.data(), batch.indexCount});
        SceneImmediate3D::End();
    }
    batch.vertexCount = 0;
    batch.indexCount = 0;
}

// Appends a shape, first flushing the region if either limit would be passed. A single shape has
// to fit an empty region; the callers add at most 6 vertices and 12 indices.
void AddShape(BatchId id, std::span<const SceneVertex3D> vertices, std::span<const uint16_t> indices) {
    Batch& batch = Get(id);
    if (batch.vertexCount + vertices.size() > batch.vertexLimit ||
        batch.indexCount + indices.size() > batch.indexLimit) {
        Flush(id);
    }
    // Taken after the possible flush, which sets the count back to zero. Shape indices count from
    // zero and are moved by this base: index 2 of a shape added behind 6 vertices becomes 8.
    const auto base = static_cast<uint16_t>(batch.vertexCount);
    std::copy(vertices.begin(), vertices.end(),
              batch.vertices.begin() + static_cast<std::ptrdiff_t>(batch.vertexCount));
    for (uint16_t index : indices) {
        batch.indices[batch.indexCount++] = static_cast<uint16_t>(base + index);
    }
    batch.vertexCount += vertices.size();
}

uint8_t ClampAlpha(int alpha) {
    return static_cast<uint8_t>(std::clamp(alpha, 0, 255));
}

// Brightness from how well the view direction, mirrored in the piece, lines up with one fixed
// direction. The even sixth power treats both sides of the piece alike and keeps the highlight
// narrow.
int GlintIntensity(const CGlassPiece& piece) {
    const CVector n = piece.placement.forward.NormalisedOr({1.0f, 0.0f, 0.0f});
    const CVector& f = gCamera.m_matrix.forward;
    const CVector r = f - n * (2.0f * DotProduct(f, n));
    const float s = (r.x + r.y - r.z) * 0.57f;
    // Pieces of a spreading break have a start time in the future. The signed test gives them age
    // 0, where the plain unsigned difference would wrap to a huge age and light them fully at
    // once.
    const uint32_t age =
        static_cast<int32_t>(CFrameTimer::gameTime - piece.startTime) > 0 ? CFrameTimer::gameTime - piece.startTime : 0;
    const float shine = static_cast<float>(static_cast<int>(235.0f * std::pow(s, 6.0f) + 20.0f));
    // At 250 ms a piece has half of its shine, at 500 ms and later all of it: a shine of 120 gives
    // 60, then 120.
    int intensity = static_cast<int>(static_cast<float>(std::min(age, kGlintRampMs)) * 0.002f * shine);
    if (piece.slow) {
        intensity = std::max(intensity, static_cast<int>(kLeastSlowGlint));
    }
    return std::clamp(intensity, 0, 255);
}

void RenderPiece(const CGlassPiece& piece) {
    const auto& corners = glass::kPattern[piece.triangle];
    const glass::PatternCorner& centre = gGlass.centroids[piece.triangle];
    std::array<CVector, 3> points{};
    // Corners are taken relative to the centroid, because the placement holds the centre of the
    // piece and the piece tumbles about it.
    for (size_t k = 0; k < 3; ++k) {
        points[k] = piece.placement.TransformPoint({corners[k].u - centre.u, 0.0f, corners[k].v - centre.v});
    }
    // Halved, so the brightest glint is 127; an intensity of 200 gives a grey of 100.
    const auto grey = static_cast<uint8_t>(GlintIntensity(piece) >> 1);
    const RgbaColour glint(grey, grey, grey, grey);
    constexpr std::array<CVector2D, 3> kGlintUvs = {{{0.5f, 0.5f}, {0.5f, 0.6f}, {0.6f, 0.6f}}};
    // Back faces are culled here: a tumbling piece shows whichever side it turns to the camera.
    constexpr std::array<uint16_t, 6> kPieceBothSides = {0, 1, 2, 0, 2, 1};
    std::array<SceneVertex3D, 3> vertices{};
    for (size_t k = 0; k < 3; ++k) {
        vertices[k] = {kGlintUvs[k].x, kGlintUvs[k].y, glint, points[k].x, points[k].y, points[k].z};
    }
    AddShape(BatchId::Glints, vertices, kPieceBothSides);
    if (!piece.layer) {
        return;
    }
    // Nearer than 30 units alpha is 57, and the formula starts from the same value, so there is no
    // jump. At 35 units it gives (230 - 115) * 0.5 = 57, halved to 28.
    const float d = Distance(gCamera.GetPosition(), piece.placement.position);
    // Beyond 40 units the formula goes below zero: the layer is clear there.
    const uint8_t alpha =
        d < kNearRange ? 57 : ClampAlpha(static_cast<int>((230.0f + (kNearRange - d) * 23.0f) * 0.5f) >> 1);
    const RgbaColour layer(125, 125, 125, alpha);
    for (size_t k = 0; k < 3; ++k) {
        const float scale = 4.0f * piece.textureScale;
        vertices[k] = {corners[k].u * scale, corners[k].v * scale, layer, points[k].x, points[k].y, points[k].z};
    }
    AddShape(BatchId::Layer, vertices, kPieceBothSides);
}

// Draws an unbroken pane from the first two triangles of its collision model, with the milky layer
// under the reflection if it is cracked.
void RenderWindow(const CObject& window) {
    const CCollisionModel& model = window.GetColModel();
    const float d = Distance(gCamera.GetPosition(), window.GetPosition());
    if (window.objectFlags.Test(ObjectFlag::GlassSmashed) || d > kWindowRange || model.triangles.size() < 2) {
        return;
    }
    std::array<CVector, 6> corners{};
    for (size_t t = 0; t < 2; ++t) {
        const CCollisionTriangle& triangle = model.triangles[t];
        const std::array<uint16_t, 3> indices = {triangle.a, triangle.b, triangle.c};
        for (size_t c = 0; c < 3; ++c) {
            // One vertex index out of range drops the whole pane before anything has been added to
            // a batch.
            if (indices[c] >= model.vertices.size()) {
                return;
            }
            corners[3 * t + c] = window.matrix.TransformPoint(model.vertices[indices[c]].Get());
        }
    }
    // The two triangles, then the same two with their last corners swapped, which turns them to
    // face the other way.
    constexpr std::array<uint16_t, 12> kBothSides = {0, 1, 2, 3, 4, 5, 0, 2, 1, 3, 5, 4};
    std::array<SceneVertex3D, 6> vertices{};
    if (window.objectFlags.Test(ObjectFlag::GlassCracked)) {
        const uint8_t alpha = d < kNearRange ? 30 : ClampAlpha(static_cast<int>(60.0f + (kNearRange - d) * 6.0f) >> 1);
        for (size_t k = 0; k < 6; ++k) {
            vertices[k] = {0.0f, 0.0f, {120, 120, 120, alpha}, corners[k].x, corners[k].y, corners[k].z};
        }
        AddShape(BatchId::Layer, vertices, kBothSides);
    }
    // Continues from 50 at 30 units: at 35 it is 10 * 5 / 2 = 25, and at 40 it is 0. The early
    // return for distant panes keeps the value from going negative, which the mask would turn into
    // a visible alpha.
    const uint8_t alpha =
        d < kNearRange ? 50
                       : static_cast<uint8_t>(((static_cast<int>(20.0f + (kNearRange - d) * 2.0f) * 5) >> 1) & 127);
    const CVector& forward = gCamera.m_matrix.forward;
    float heading = std::atan2(forward.y, forward.x);
    // The arc tangent gives minus pi to pi; negative headings move up a full turn so that h runs
    // from 0 to 1. Looking along +x gives 0, along +y 0.25 and along -y 0.75.
    if (heading < 0.0f) {
        heading += kTwoPi;
    }
    const float h = heading / kTwoPi;
    const float w = forward.z * kReflectionTilt;
    // The texture slides as the camera turns, not as it moves. Corners 4 and 5 repeat the
    // coordinates of 2 and 1, so the picture joins up when the two triangles share that edge.
    const std::array<CVector2D, 6> uvs = {{{h, w},
                                           {h + kReflectionSpan, w},
                                           {h, w + kReflectionSpan},
                                           {h + kReflectionSpan, w + kReflectionSpan},
                                           {h, w + kReflectionSpan},
                                           {h + kReflectionSpan, w}}};
    for (size_t k = 0; k < 6; ++k) {
        vertices[k] = {uvs[k].x, uvs[k].y, {120, 120, 120, alpha}, corners[k].x, corners[k].y, corners[k].z};
    }
    AddShape(BatchId::Reflections, vertices, kBothSides);
}

} // namespace

void CGlassShards::Render() {
    for (Batch& batch : gBatches.batches) {
        batch.vertexCount = 0;
        batch.indexCount = 0;
    }
    // Every shape holds both windings, so that only the side facing the camera is laid on.
    const SceneFacingCull facingOnly;
    // The glass is see-through, so it writes no depth that would hide what is drawn behind it
    // later. Flush sets the blend factors of each region itself.
    BeginEffectStates({.blend = EffectBlend::Additive, .depthWrite = false});
    SceneRenderState::Set(SceneState::FogEnable, true);
    // Without a time cycle the fog colour stays as it was set before.
    if (gTimeCycle != nullptr) {
        RgbaColour fog = gTimeCycle->GetFogColour();
        fog.alpha = 255;
        SceneRenderState::Set(SceneState::FogColour, fog);
    }
    for (const CGlassPiece& piece : gGlass.pieces) {
        if (piece.inUse) {
            RenderPiece(piece);
        }
    }
    for (int index = 0; index < gGlass.windowCount; ++index) {
        RenderWindow(*gGlass.windows[static_cast<size_t>(index)]);
    }
    // The list holds for one drawing only: a window has to be registered again before the next
    // call to be drawn.
    gGlass.windowCount = 0;
    // A region that filled up has already gone out earlier. What remains is drawn glints first,
    // then the layer, then the reflections on top.
    Flush(BatchId::Glints);
    Flush(BatchId::Layer);
    Flush(BatchId::Reflections);
    SceneRenderState::Set(SceneState::DepthWrite, true);
    SceneRenderState::Set(SceneState::DepthTest, true);
    SceneRenderState::Set(SceneState::FogEnable, false);
}
