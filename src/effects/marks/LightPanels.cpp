// Traffic-light lamp faces and walk signals, collected during the frame and drawn in a few batches.
#include "effects/marks/LightPanels.h"

#include "base/Random.h"
#include "control/camera/Camera.h"
#include "effects/EffectDrawing.h"
#include "effects/marks/EffectShader.h"
#include "effects/marks/GroundShadows.h"
#include "render/scene/SceneImmediate.h"
#include "render/scene/SceneRenderState.h"

#include <array>
#include <cmath>

namespace {

// Length of each of the two lists below. Once a list is full, further shapes of that frame are
// dropped.
constexpr int kMaxShapes = 32;
constexpr int kLastVehicleLampType = 11;
constexpr int kFirstVehicleLampType = 4;
constexpr float kPanelRange = 60.0f;
constexpr float kPanelFadeStart = 45.0f;
// Alpha lost per unit beyond 45, chosen so that it runs out at the range limit: 255 - 15 * 17 is 0
// at 60 units.
constexpr float kPanelFadePerUnit = 17.0f;
constexpr size_t kBatchVertices = 480;
constexpr size_t kBatchIndices = 1020;
// A panel adds 6 vertices and 12 indices after the check against these limits, so a batch ends at
// 478 and 996 at most, within the arrays. Change limits, shapes and array sizes together.
constexpr size_t kPanelVertexLimit = 472;
constexpr size_t kPanelIndexLimit = 984;
// A quad adds 4 vertices and 6 indices after its check, which gives 452 and 966 at most.
constexpr size_t kQuadVertexLimit = 448;
constexpr size_t kQuadIndexLimit = 960;
constexpr float kFlickerScale = 0.2f; ///< The other two channels of a lamp flicker between 0 and 51.

// A panel as it was handed in, with its camera distance measured at that moment. The fade uses
// this stored distance, not one taken at draw time.
struct CLightPanel {
    CVector position;
    CVector axis1;
    CVector axis2;
    CVector axis3;
    float distance = 0.0f;
    uint8_t type = 0;
    RgbaColour colour;
};

struct CWorldQuad {
    std::array<CWorldQuads::Corner, 4> corners{};
    float distance = 0.0f;
    uint8_t type = 0;
    RgbaColour colour;
};

// Factors for the two axes a panel is spread along. The corners go round the outline in order,
// which the triangle pattern relies on.
struct HexCorner {
    float a;
    float b;
};
constexpr std::array<HexCorner, 6> kLampHexagon = {
    {{0.162f, -0.09f}, {0.162f, 0.09f}, {0.0f, 0.162f}, {-0.162f, 0.09f}, {-0.162f, -0.09f}, {0.0f, -0.162f}}};
constexpr std::array<HexCorner, 6> kSmallHexagon = {
    {{0.06f, -0.04f}, {0.06f, 0.04f}, {0.0f, 0.06f}, {-0.06f, 0.04f}, {-0.06f, -0.04f}, {0.0f, -0.06f}}};
// Four triangles fill the hexagon without a centre vertex: one cuts off corner 0, the other three
// fan out from corner 1.
constexpr std::array<uint16_t, 12> kHexagonTriangles = {0, 1, 5, 1, 2, 3, 1, 3, 4, 1, 4, 5};
// The two triangles share the edge between corners 1 and 2, so a quad's corners must come row by
// row, with corner 3 opposite corner 0, and not round the outline.
constexpr std::array<uint16_t, 6> kQuadTriangles = {0, 1, 2, 2, 1, 3};

struct ShapeBatch {
    std::array<SceneVertex3D, kBatchVertices> vertices{};
    std::array<uint16_t, kBatchIndices> indices{};
    size_t vertexCount = 0;
    size_t indexCount = 0;
    const SceneTexture* texture = nullptr; ///< What the quads of the batch are drawn with.
};

std::array<CLightPanel, kMaxShapes> gPanels;
int gPanelCount = 0;
std::array<CWorldQuad, kMaxShapes> gQuads;
int gQuadCount = 0;
// Shared by the panel and the quad pass. Each pass ends with DrawBatch, so the next one finds it
// empty.
ShapeBatch gBatch;

bool IsVehicleLampType(int type) {
    return type >= kFirstVehicleLampType && type <= kLastVehicleLampType;
}

/// Each batch goes out with the shader that fits what is bound for it.
void DrawBatch() {
    if (gBatch.indexCount > 0) {
        UseWorldEffectShader(gBatch.texture != nullptr);
        if (SceneImmediate3D::Transform({gBatch.vertices.data(), gBatch.vertexCount})) {
            SceneImmediate3D::DrawIndexed(ScenePrimitive::TriangleList, {gBatch.indices.data(), gBatch.indexCount});
            SceneImmediate3D::End();
        }
    }
    // The counts go back to zero even when Transform fails, so those shapes are lost instead of
    // being drawn with the next batch. The texture stays, because a flush for lack of room carries
    // on with the same one.
    gBatch.vertexCount = 0;
    gBatch.indexCount = 0;
}

// Must run before the shape's vertices are added, because the current vertex count becomes the
// base. For a second hexagon the base is 6, and 0, 1, 5 become 6, 7, 11.
void AddIndices(std::span<const uint16_t> pattern) {
    const auto base = static_cast<uint16_t>(gBatch.vertexCount);
    for (uint16_t index : pattern) {
        gBatch.indices[gBatch.indexCount++] = static_cast<uint16_t>(base + index);
    }
}

// Picks the colour by type, fades it by distance and halves all four channels at the end. At 50
// units alpha is 255 - 5 * 17 = 170, stored as 85; a near panel gets 127. The flicker is drawn
// anew on each call, so a lamp shimmers from frame to frame.
RgbaColour PanelColour(const CLightPanel& panel) {
    const auto flicker = static_cast<uint8_t>(static_cast<float>(Random_Next() & 255) * kFlickerScale);
    RgbaColour colour;
    switch (panel.type) {
    case CLightPanels::Green:
        colour = {flicker, 255, flicker};
        break;
    case CLightPanels::Amber:
        colour = {255, 128, flicker};
        break;
    case CLightPanels::Red:
        colour = {255, flicker, flicker};
        break;
    default:
        colour = panel.colour;
        break;
    }
    const int alpha = panel.distance < kPanelFadeStart
                          ? 255
                          : static_cast<int>(255.0f + (kPanelFadeStart - panel.distance) * kPanelFadePerUnit);
    colour.alpha = static_cast<uint8_t>(std::clamp(alpha, 0, 255));
    return {static_cast<uint8_t>(colour.red >> 1), static_cast<uint8_t>(colour.green >> 1),
            static_cast<uint8_t>(colour.blue >> 1), static_cast<uint8_t>(colour.alpha >> 1)};
}

void AddPanel(const CLightPanel& panel) {
    // Room is made before anything is written, since the array writes below are not
    // bounds-checked.
    if (gBatch.indexCount > 0 && (gBatch.vertexCount > kPanelVertexLimit || gBatch.indexCount > kPanelIndexLimit)) {
        DrawBatch();
    }
    const RgbaColour colour = PanelColour(panel);
    const bool lamp = panel.type >= CLightPanels::Green && panel.type <= CLightPanels::Red;
    // Types without a shape add nothing to the batch, though Add accepted them and Count includes
    // them until Render.
    if (!lamp && panel.type != CLightPanels::OwnColour) {
        return;
    }
    // A lamp lies in its own face; a panel of its own colour turns to the camera.
    const CVector& first = lamp ? panel.axis1 : gCamera.m_matrix.up;
    const CVector& second = lamp ? panel.axis2 : gCamera.m_matrix.right;
    const auto& shape = lamp ? kLampHexagon : kSmallHexagon;
    AddIndices(kHexagonTriangles);
    for (const HexCorner& corner : shape) {
        const CVector point = panel.position + first * corner.a + second * corner.b;
        gBatch.vertices[gBatch.vertexCount++] = {0.0f, 0.0f, colour, point.x, point.y, point.z};
    }
}

/// Draws what is collected when the quad needs another texture than the batch holds.
bool BindForQuad(const CWorldQuad& quad) {
    // Null stands for a plain quad here, and DrawBatch chooses the untextured shader from it.
    const SceneTexture* wanted = nullptr;
    if (quad.type == CWorldQuads::Textured) {
        wanted = CGroundShadows::GetTexture(ShadowTexture::WalkSignal);
    } else if (quad.type != CWorldQuads::Plain) {
        return false;
    }
    // A batch has a single texture, so the quads held must go out before the new one is recorded
    // and bound. DrawBatch reads the recorded texture to choose its shader, and assigning first
    // would give the old quads the wrong one.
    if (wanted != gBatch.texture || gBatch.indexCount == 0) {
        if (wanted != gBatch.texture) {
            DrawBatch();
        }
        gBatch.texture = wanted;
        BindEffectTexture(wanted);
    }
    return true;
}

void AddQuad(const CWorldQuad& quad) {
    if (gBatch.indexCount > 0 && (gBatch.vertexCount > kQuadVertexLimit || gBatch.indexCount > kQuadIndexLimit)) {
        DrawBatch();
    }
    // Has to come before AddIndices: it may empty the batch, which changes the base index.
    if (!BindForQuad(quad)) {
        return;
    }
    // The colour's own alpha is ignored. Dimming by distance works through the darker colour
    // alone, because in additive blending a darker quad adds less light.
    const RgbaColour colour(quad.colour.red >> 1, quad.colour.green >> 1, quad.colour.blue >> 1, 127);
    AddIndices(kQuadTriangles);
    for (const CWorldQuads::Corner& corner : quad.corners) {
        const CVector& p = corner.position;
        gBatch.vertices[gBatch.vertexCount++] = {corner.u, corner.v, colour, p.x, p.y, p.z};
    }
}

} // namespace

void CLightPanels::Clear() {
    gPanelCount = 0;
}

void CLightPanels::Add(const CVector& position, const CVector& axis1, const CVector& axis2, const CVector& axis3,
                       int type, RgbaColour colour) {
    if (IsVehicleLampType(type) || gPanelCount >= kMaxShapes) {
        return;
    }
    // Measured from the camera as it stands when the panel is handed in, not when it is drawn.
    const float distance = Distance(gCamera.GetPosition(), position);
    if (distance > kPanelRange) {
        return;
    }
    gPanels[gPanelCount++] = {position, axis1, axis2, axis3, distance, static_cast<uint8_t>(type), colour};
}

void CLightPanels::Render() {
    if (gPanelCount == 0) {
        return;
    }
    BeginEffectStates({.blend = EffectBlend::Alpha, .depthWrite = true});
    // The quad pass may have left its texture in the shared batch, and DrawBatch would then choose
    // the textured shader for the lamps.
    gBatch.texture = nullptr;
    BindEffectTexture(nullptr);
    for (int index = 0; index < gPanelCount; ++index) {
        AddPanel(gPanels[index]);
    }
    DrawBatch();
    SceneRenderState::Set(SceneState::BlendEnable, false);
    gPanelCount = 0;
}

int CLightPanels::Count() {
    return gPanelCount;
}

void CWorldQuads::Clear() {
    gQuadCount = 0;
}

void CWorldQuads::Add(const Corner& c0, const Corner& c1, const Corner& c2, const Corner& c3, int type,
                      RgbaColour colour, float drawDistance) {
    if (IsVehicleLampType(type) || gQuadCount >= kMaxShapes) {
        return;
    }
    // The first corner alone decides the distance, so a large quad is kept or refused by that
    // corner.
    const float distance = Distance(gCamera.GetPosition(), c0.position);
    if (distance > drawDistance) {
        return;
    }
    const float half = drawDistance * 0.5f;
    if (distance > half) {
        // Falls from 1 at half the draw distance to 0 at the full one. With a draw distance of 40
        // and a quad 30 away, dim is 2 - 30 / 20 = 0.5, and a red of 200 is stored as 100.
        const float dim = 2.0f - distance / half;
        colour = {static_cast<uint8_t>(static_cast<float>(colour.red) * dim),
                  static_cast<uint8_t>(static_cast<float>(colour.green) * dim),
                  static_cast<uint8_t>(static_cast<float>(colour.blue) * dim)};
    }
    gQuads[gQuadCount++] = {{c0, c1, c2, c3}, distance, static_cast<uint8_t>(type), colour};
}

void CWorldQuads::Render() {
    if (gQuadCount == 0) {
        return;
    }
    BeginEffectStates({.blend = EffectBlend::Additive, .depthWrite = false});
    gBatch.texture = nullptr;
    BindEffectTexture(nullptr);
    for (int index = 0; index < gQuadCount; ++index) {
        AddQuad(gQuads[index]);
    }
    // Sends out the last, partly filled batch, which nothing else would draw.
    DrawBatch();
    gQuadCount = 0;
    EndEffectStates();
}

int CWorldQuads::Count() {
    return gQuadCount;
}

RgbaColour CWorldQuads::ColourOf(int index) {
    // Render empties the list, so after it every index gives the default colour.
    return index >= 0 && index < gQuadCount ? gQuads[index].colour : RgbaColour{};
}
