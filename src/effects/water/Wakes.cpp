/*
 * Draws foam trails behind boats and ferries as strips of quads laid on the water surface. The two
 * render functions turn stored wake points into cuts with a centre, width and opacity, and AddWake
 * passes neighbouring cuts to a shared batch. The batch collects vertices and indices, draws them
 * when it is full, and needs a last flush before the effect states end.
 */
#include "effects/water/Wakes.h"

#include "base/Convert.h"
#include "display/Shader.h"
#include "effects/EffectDrawing.h"
#include "effects/water/WaterSurface.h"
#include "render/scene/SceneCamera.h"
#include "render/scene/SceneImmediate.h"
#include "vehicles/Boat.h"
#include "vehicles/Ferry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace {

/// The foam lies in two ridges, with calmer water between them.
constexpr float kOpacityAcross[] = {0.0f, 0.8f, 0.2f, 0.8f, 0.0f};
constexpr size_t kPointsAcross = std::size(kOpacityAcross);

/// A cut across the wake.
struct WakeEdge {
    CVector2D centre;
    float halfWidth = 0.0f;
    float alpha = 0.0f;
};

class StripBatch {
public:
    explicit StripBatch(CVector2D scroll) : scroll(scroll) {}

    void AddWakeQuad(const WakeEdge& newer, const WakeEdge& older) {
        constexpr float kLongestSegment = 13.0f;
        constexpr float kShortSegment = 3.0f; // Up to this a segment's own length scales its width.
        CVector2D along = newer.centre - older.centre;
        const float length = along.Length();
        // Cuts too far apart are not joined, which leaves a gap in the foam. The negation also
        // rejects a NaN length.
        if (!(length <= kLongestSegment)) {
            return;
        }
        // At 3 units or less the direction keeps its length, so the width scales with it: a
        // half-width of 2 over a segment of 1.5 reaches 3 units out. Two cuts at one place
        // collapse to no width without a division by zero.
        along /= length > kShortSegment ? length : 1.0f;
        // A segment adds 10 vertices and 24 indices, so 51 segments fill the vertex array while
        // using 1224 of the 1536 indices. Checking the vertices alone is enough.
        if (vertexCount + 2 * kPointsAcross > vertices.size()) {
            FlushStripBatch();
        }

        for (size_t i = 0; i < kPointsAcross; ++i) {
            if (i > 0) {
                // Offsets from the vertex about to be added: -2 and -1 are the previous newer and
                // older points, 0 and 1 the pair added just below.
                for (const int corner : {-2, -1, 0, -1, 1, 0}) {
                    indices[indexCount++] = static_cast<uint16_t>(static_cast<int>(vertexCount) + corner);
                }
            }
            // Perpendicular to the segment, running from -1 through 0 to 1 over the five points.
            const CVector2D across =
                CVector2D(along.y, -along.x) * (2.0f * static_cast<float>(i) / (kPointsAcross - 1) - 1.0f);
            AddVertex(newer, across, kOpacityAcross[i]);
            AddVertex(older, across, kOpacityAcross[i]);
        }
    }

    void FlushStripBatch() {
        if (SceneImmediate3D::Transform(std::span(vertices).first(vertexCount))) {
            SceneImmediate3D::DrawIndexed(ScenePrimitive::TriangleList, std::span(indices).first(indexCount));
            SceneImmediate3D::End();
        }
        // The counts are reset even when the transform fails, so that batch is dropped and the
        // next one starts empty.
        vertexCount = indexCount = 0;
    }

private:
    void AddVertex(const WakeEdge& edge, CVector2D across, float opacity) {
        // A negative half-width stands for 1.
        CVector point(edge.centre + across * (edge.halfWidth < 0.0f ? 1.0f : edge.halfWidth), 0.0f);
        CWaterSurface::GetWaterLevel(point.z, true, point);
        // Taken before the render offset is added, so the texture stays fixed to world positions.
        const CVector2D uv = point.XY() / 4.0f + scroll;
        point += gRenderOffset;
        vertices[vertexCount++] = {
            uv.x,    uv.y,    {127, 127, 127, SaturatingCast<uint8_t>(edge.alpha * opacity / 2.0f)},
            point.x, point.y, point.z};
    }

    CVector2D scroll;
    std::array<SceneVertex3D, 512> vertices{};
    std::array<uint16_t, 512 * 3> indices{};
    size_t vertexCount = 0;
    size_t indexCount = 0;
};

template <typename EdgeAt>
void AddWake(StripBatch& batch, size_t pointCount, EdgeAt edgeAt) {
    // Starting at 1 means that a wake of no points or one point draws nothing. Lower indices are
    // the newer end.
    for (size_t point = 1; point < pointCount; ++point) {
        batch.AddWakeQuad(edgeAt(point - 1), edgeAt(point));
    }
}

void RenderBoatWakes(StripBatch& batch) {
    constexpr float kLifetime = 150.0f; // Time steps.
    for (const CBoat* boat : CBoat::FindWakeBoats()) {
        const size_t count = boat ? boat->wakeCount : 0;
        AddWake(batch, count, [boat, count](size_t point) {
            const float age = kLifetime - boat->wakeTimers[point];
            const float width = 0.19f * static_cast<float>(point) + 0.65f * boat->GetBoundRadius() -
                                0.01f / kLifetime * std::max(age, 0.0f);
            // Between the solid first point and the clear last one, foam is opaque up to an age of
            // about 61 and gone at 125.
            const float alpha = point == 0           ? 255.0f
                                : point + 1 == count ? 0.0f
                                                     : std::clamp(500.0f - 4.0f * age, 0.0f, 255.0f);
            return WakeEdge{boat->wakePoints[point], width / 2.0f, alpha};
        });
    }
}

void RenderFerryWakes(StripBatch& batch) {
    constexpr float kLifetime = 900.0f;
    for (const FerryWake& wake : CFerry::wakes) {
        AddWake(batch, wake.count, [&wake](size_t point) {
            const auto place = static_cast<float>(point);
            const float width = 35.0f + 1.19f * place - std::abs(kLifetime - wake.timers[point]) / 90000.0f;
            // Full strength holds for about the first half of the trail. With 100 points, point 60
            // gets 512 - 307.2 = 204.8.
            return WakeEdge{wake.points[point], width / 2.0f, std::min(512.0f - 512.0f * place / wake.count, 255.0f)};
        });
    }
}

} // namespace

void RenderWakes(Display::Shader& shader, const SceneTexture* texture, CVector2D scroll) {
    BeginEffectStates({.depthWrite = true}); // The foam writes its depth, as the water under it does.
    BindEffectTexture(texture);
    shader.Apply();

    StripBatch batch(scroll);
    RenderBoatWakes(batch);
    RenderFerryWakes(batch);
    batch.FlushStripBatch();
    EndEffectStates();
}
