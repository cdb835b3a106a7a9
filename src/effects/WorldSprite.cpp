/*
 * Turns sprites given in screen units and a distance into textured quads with a 16-bit depth.
 * ProjectToScreen supplies position and scale; corner helpers then place, turn, clip or cull the
 * quad, and Shade and DepthFromDistance finish its vertices. The quad then waits in one shared
 * batch until FlushBatch, or is drawn at once past it. The shader follows the blend mode in force
 * at the moment of drawing. Depth testing is switched off for screen quads by one flag for the
 * whole batch, so world and screen quads need a flush between them.
 */
#include "effects/WorldSprite.h"

#include "base/Convert.h"
#include "control/camera/Camera.h"
#include "display/Display.h"
#include "display/RenderState.h"
#include "display/Shader.h"
#include "effects/particles/ParticlePool.h"
#include "effects/sky/WeatherCycle.h"
#include "frontend/text/DrawSettings.h"
#include "frontend/text/QuadBatch.h"
#include "frontend/text/ScreenSprite.h"
#include "render/scene/SceneCamera.h"
#include "render/scene/SceneRenderState.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Depth runs backwards: the larger value is the nearer, and 0 is the far clip.
constexpr float kNearestDepth = 65530.0f;
constexpr float kReferenceFieldOfView = 70.0f;

/// Anticlockwise from the top left.
using Corners = std::array<CVector2D, 4>;
// Also the source of the corner offsets in CornerDirection, so the order here sets both the
// texture mapping and the outline of the fan.
constexpr Corners kCornerUvs = {{{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}}};

struct SpriteShaders {
    Display::Shader alpha;
    Display::Shader additive;
    Display::Shader projectedAlpha;
    Display::Shader projectedAdditive;
};

QuadBatch gBatch;
// Belongs to the batch, not to a quad: the last quad added decides for all that wait.
bool gBatchInFront = false;
float gFrontDepth = kNearestDepth;

SpriteShaders& Shaders() {
    static SpriteShaders shaders;
    return shaders;
}

bool IsAdditive() {
    return Display::GetStateKey().blendMode == Display::EBlendMode::Additive;
}

float NearClip() {
    return gCamera.m_renderCamera ? gCamera.m_renderCamera->GetNearClip() : 0.0f;
}

float FarClip() {
    return gCamera.m_renderCamera ? gCamera.m_renderCamera->GetFarClip() : 0.0f;
}

/// Screen units, upwards, that one world unit covers at this distance.
float ScreenScale(float distance) {
    // The view angle counts in plain proportion, without a tangent: 35 degrees doubles the size
    // that 70 gives. The distance must not be 0.
    return kVirtualScreenHeight / distance * (kReferenceFieldOfView / CDrawSettings::fieldOfView);
}

void UseShader() {
    Display::SetSceneConstant(Display::EVertexConstant::Custom1, {NearClip(), FarClip(), 0.0f, 0.0f});
    (IsAdditive() ? Shaders().additive : Shaders().alpha).Apply();
}

// The shift divides by 256, so the default intensity of 255 takes a channel of 200 to 199. Alpha
// passes through untouched, so intensity dims a sprite but does not make it more transparent.
RgbaColour Shade(const SpriteQuad& quad) {
    const auto scale = [&quad](uint8_t channel) {
        return SaturatingCast<uint8_t>(int64_t{channel} * quad.intensity >> 8);
    };
    return {scale(quad.colour.red), scale(quad.colour.green), scale(quad.colour.blue), quad.colour.alpha};
}

// All four vertices get the same depth, so the quad stands flat towards the camera in the depth
// test.
ScreenQuad MakeQuad(const Corners& corners, const Corners& uvs, RgbaColour colour, float depth) {
    ScreenQuad vertices;
    for (size_t i = 0; i < vertices.size(); ++i) {
        vertices[i] = MakeScreenVertex(corners[i], uvs[i], colour, SaturatingCast<uint16_t>(depth));
    }
    return vertices;
}

/// The offset of an upright quad's corner, in half-sizes.
CVector2D CornerDirection(size_t corner) {
    // Corner 0 gives (-1, -1), the top left, and corner 2 gives (1, 1), the bottom right.
    return kCornerUvs[corner] * 2.0f - CVector2D(1.0f, 1.0f);
}

// Screen y grows downwards, so a positive angle turns anticlockwise to the eye: a quarter turn
// takes (1, 0) to (0, -1).
CVector2D Turned(CVector2D v, float sine, float cosine) {
    return {v.x * cosine + v.y * sine, v.y * cosine - v.x * sine};
}

CVector2D Stretched(CVector2D v, CVector2D scale) {
    return {v.x * scale.x, v.y * scale.y};
}

template <typename Offset>
Corners PlaceCorners(const SpriteQuad& quad, Offset offsetOf) {
    Corners corners;
    for (size_t i = 0; i < corners.size(); ++i) {
        corners[i] = quad.position.XY() + offsetOf(CornerDirection(i));
    }
    return corners;
}

Corners UprightCorners(const SpriteQuad& quad) {
    return PlaceCorners(quad, [&](CVector2D direction) { return Stretched(direction, quad.halfSize); });
}

// The stretch comes last and so stays along the screen's axes. With half-sizes 2 and 1 at 45
// degrees, corner (1, 1) turns to (1.41, 0) and lands at (2.83, 0); TableRotatedCorners puts it at
// (2.12, -0.71).
Corners RotatedCorners(const SpriteQuad& quad) {
    const float sine = std::sin(quad.angle);
    const float cosine = std::cos(quad.angle);
    return PlaceCorners(quad,
                        [&](CVector2D direction) { return Stretched(Turned(direction, sine, cosine), quad.halfSize); });
}

Corners TableRotatedCorners(const SpriteQuad& quad) {
    const size_t step = CParticlePool::TableIndexOf(quad.angle);
    return PlaceCorners(quad, [&](CVector2D direction) {
        return Turned(Stretched(direction, quad.halfSize), CParticlePool::SinTable[step],
                      CParticlePool::CosTable[step]);
    });
}

// Tests the bounding box, so a turned quad may pass although only an empty corner of its box meets
// the screen. Touching an edge counts as visible.
bool IsOffScreen(const Corners& corners) {
    CRect2D bounds;
    bounds.SetEmpty();
    for (const CVector2D& corner : corners) {
        bounds.Include(corner.x, corner.y);
    }
    return bounds.right < 0.0f || bounds.bottom < 0.0f || bounds.left > kVirtualScreenWidth ||
           bounds.top > kVirtualScreenHeight;
}

// Moves the texture coordinate along with the corner, so the picture is cut and not squeezed. With
// a half-size of 10 and a centre at 4, the left corner at -6 moves to 0 and its u becomes 6 / 20 =
// 0.3. This holds only for upright quads.
void ClipToScreen(float& coordinate, float& uv, float screenSize, float halfSize) {
    if (coordinate < 0.0f) {
        uv = -coordinate / (2.0f * halfSize);
        coordinate = 0.0f;
    } else if (coordinate > screenSize) {
        uv = (screenSize - coordinate) / (2.0f * halfSize) + 1.0f;
        coordinate = screenSize;
    }
}

// There is no off-screen test: a quad wholly outside has both corners of an axis clipped to the
// same edge and so covers no area.
ScreenQuad MakeClippedQuad(const SpriteQuad& quad) {
    Corners corners = UprightCorners(quad);
    Corners uvs = kCornerUvs;
    for (size_t i = 0; i < corners.size(); ++i) {
        ClipToScreen(corners[i].x, uvs[i].x, kVirtualScreenWidth, quad.halfSize.x);
        ClipToScreen(corners[i].y, uvs[i].y, kVirtualScreenHeight, quad.halfSize.y);
    }
    return MakeQuad(corners, uvs, Shade(quad), CWorldSprite::DepthFromDistance(quad.position.z));
}

ScreenQuad MakeWorldQuad(const Corners& corners, const SpriteQuad& quad) {
    return MakeQuad(corners, kCornerUvs, Shade(quad), CWorldSprite::DepthFromDistance(quad.position.z));
}

void AddToBatch(const ScreenQuad& vertices, bool inFront) {
    // Set before the add, because a full batch is flushed right here and reads the flag.
    gBatchInFront = inFront;
    gBatch.Add(vertices);
    if (gBatch.IsFull()) {
        CWorldSprite::FlushBatch();
    }
}

void AddUnlessOffScreen(const Corners& corners, const SpriteQuad& quad) {
    if (!IsOffScreen(corners)) {
        AddToBatch(MakeWorldQuad(corners, quad), false);
    }
}

// Leaves the batch alone, so this quad is drawn ahead of those still waiting there.
void DrawNow(const ScreenQuad& vertices) {
    UseShader();
    SceneImmediate2D::DrawPrimitive(ScenePrimitive::TriangleFan, vertices);
}

void DrawUnlessOffScreen(const Corners& corners, const SpriteQuad& quad) {
    if (!IsOffScreen(corners)) {
        DrawNow(MakeWorldQuad(corners, quad));
    }
}

} // namespace

void CWorldSprite::InitShaders() {
    Shaders().alpha.BuildOnce("SpriteAlpha", "SpriteVs", "SpritePs", "#define _ALPHA\n");
    Shaders().additive.BuildOnce("SpriteAdditive", "SpriteVs", "SpritePs", "#define _ADDITIVE\n");
    Shaders().projectedAlpha.BuildOnce("ProjectedSpriteAlpha", "ProjectedSpriteVs", "SpritePs", "#define _ALPHA\n");
    Shaders().projectedAdditive.BuildOnce("ProjectedSpriteAdditive", "ProjectedSpriteVs", "SpritePs",
                                          "#define _ADDITIVE\n");
}

// The blend mode is read here, so it has to be set before this call.
void CWorldSprite::UseProjectedShader() {
    Display::SetSceneConstant(Display::EVertexConstant::View, gSceneViewMatrix.Data(), 16);
    Display::SetSceneConstant(Display::EVertexConstant::Projection, gSceneProjectionMatrix.Data(), 16);
    (IsAdditive() ? Shaders().projectedAdditive : Shaders().projectedAlpha).Apply();
}

std::optional<ScreenProjection> CWorldSprite::ProjectToScreen(const CVector& point, bool farTest) {
    const float distance = gCamera.m_viewMatrix.TransformPoint(point).y;
    // Written as a negated comparison so that a distance that is not a number is turned away too.
    // The camera test stands apart because NearClip falls back to 0 without one.
    if (!gCamera.m_renderCamera || !(distance > NearClip() + 1.0f) || (farTest && distance >= FarClip())) {
        return std::nullopt;
    }
    const CVector clip = TransformVector4(gSceneViewMatrix.TransformPoint(point), gSceneProjectionMatrix);
    // Clip coordinates from -1 to 1 become 0 to the full width; for y the result is flipped, since
    // clip space points up and the screen down.
    const float x = kVirtualScreenWidth / 2.0f * (1.0f + clip.x / clip.w);
    const float y = kVirtualScreenHeight - kVirtualScreenHeight / 2.0f * (1.0f + clip.y / clip.w);

    const float scale = ScreenScale(distance);
    // The virtual screen's aspect over the real one, which keeps round sprites round. If the
    // virtual screen is 4:3, a 16:9 display gives 0.75.
    const float stretch = kVirtualScreenWidth / kVirtualScreenHeight * static_cast<float>(GetScreenHeight()) /
                          static_cast<float>(GetScreenWidth());
    return ScreenProjection{{x, y, distance, 1.0f}, {scale * stretch, scale}};
}

// Follows the curve of a perspective depth buffer, which spends most of its range close by: with
// clips at 1 and 101, a distance of 2 already gives about 32,437. The early return keeps 0 out of
// the divisor.
float CWorldSprite::DepthFromDistance(float distance) {
    if (distance == 0.0f) {
        return kNearestDepth;
    }
    const float near = NearClip();
    const float far = FarClip();
    // Held to the 16-bit range: nearer than the near clip stays in front, beyond the far clip stays at the back.
    return std::clamp(kNearestDepth - kNearestDepth * far * (distance - near) / ((far - near) * distance), 0.0f,
                      kNearestDepth);
}

float CWorldSprite::HorizonScreenY() {
    constexpr float kHorizonDistance = 2000.0f;
    // A point far ahead at world height 0, so the result shifts with the camera's height and
    // pitch.
    const CVector horizon(gCamera.m_matrix.position.XY() + gCamera.m_forward2D * kHorizonDistance, 0.0f);
    const CVector seen = gCamera.m_viewMatrix.TransformPoint(horizon);
    // The screen height of a point level with the camera's axis; fog sets it 18 units lower.
    const float level = CWeatherCycle::newType == WeatherType::Foggy ? 256.0f : 238.0f;
    return level - ScreenScale(seen.y) * seen.z;
}

void CWorldSprite::ResetFrontDepth() {
    gFrontDepth = kNearestDepth;
}

void CWorldSprite::FlushBatch() {
    if (gBatch.IsEmpty()) {
        return;
    }
    UseShader();
    // Depth testing is switched back on afterwards whatever it was before, so callers cannot rely
    // on having it off across a flush.
    if (gBatchInFront) {
        SceneRenderState::Set(SceneState::DepthTest, false);
    }
    gBatch.Draw();
    if (gBatchInFront) {
        SceneRenderState::Set(SceneState::DepthTest, true);
    }
}

void CWorldSprite::AddQuad(const SpriteQuad& quad) {
    AddToBatch(MakeClippedQuad(quad), false);
}

void CWorldSprite::AddRotatedQuad(const SpriteQuad& quad) {
    AddUnlessOffScreen(RotatedCorners(quad), quad);
}

void CWorldSprite::AddRotatedQuadTable(const SpriteQuad& quad) {
    AddUnlessOffScreen(TableRotatedCorners(quad), quad);
}

// Each corner mixes by how far it faces `direction`. For a unit vector, a dot product of 1 or more
// gives the quad's own colour, 0 an even mix, and -1 or less the other colour. The mix replaces
// the shaded colour, so the quad's intensity plays no part.
void CWorldSprite::AddRotatedQuadGradient(const SpriteQuad& quad, RgbaColour otherColour, CVector2D direction) {
    const Corners corners = RotatedCorners(quad);
    if (IsOffScreen(corners)) {
        return;
    }
    ScreenQuad vertices = MakeWorldQuad(corners, quad);
    for (size_t i = 0; i < vertices.size(); ++i) {
        const CVector2D outwards = Turned(CornerDirection(i), std::sin(quad.angle), std::cos(quad.angle));
        vertices[i].colour =
            MixColours(otherColour, quad.colour, std::clamp(0.5f + 0.5f * DotProduct(outwards, direction), 0.0f, 1.0f));
    }
    AddToBatch(vertices, false);
}

// Neither culled nor clipped, unlike the world forms.
void CWorldSprite::AddScreenQuad(const SpriteQuad& quad) {
    AddToBatch(MakeQuad(UprightCorners(quad), kCornerUvs, Shade(quad), gFrontDepth), true);
}

void CWorldSprite::AddRotatedScreenQuad(const SpriteQuad& quad) {
    AddToBatch(MakeQuad(TableRotatedCorners(quad), kCornerUvs, Shade(quad), gFrontDepth), true);
}

void CWorldSprite::DrawQuadNow(const SpriteQuad& quad) {
    DrawNow(MakeClippedQuad(quad));
}

void CWorldSprite::DrawRotatedQuadNow(const SpriteQuad& quad) {
    DrawUnlessOffScreen(TableRotatedCorners(quad), quad);
}

void CWorldSprite::DrawRotatedQuadNearFade(SpriteQuad quad) {
    constexpr float kFadeStart = 1.3f;
    const float beyond = quad.position.z - kFadeStart;
    if (beyond < 0.0f) {
        return;
    }
    if (beyond < 1.0f) {
        // The fade goes into both the colour and the intensity, so brightness falls with its
        // square. At a distance of 1.5 the fade is 51: a red of 200 drops to 39, the intensity to
        // 50, and the final red to 7.
        const int fade = SaturatingCast<int>(beyond * 255.0f);
        quad.colour = Shade({.colour = quad.colour, .intensity = fade});
        quad.intensity = quad.intensity * fade >> 8;
    }
    DrawUnlessOffScreen(RotatedCorners(quad), quad);
}
