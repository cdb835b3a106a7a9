// Drawing the shadows of the frame and the cached ones.
#include "display/RenderState.h"
#include "display/SceneConstants.h"
#include "display/Shader.h"
#include "display/ShaderVariants.h"
#include "effects/EffectDrawing.h"
#include "effects/marks/GroundShadowsState.h"
#include "render/scene/SceneCamera.h"
#include "render/scene/SceneImmediate.h"
#include "render/scene/SceneRenderState.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace shadows {

namespace {

/// 0, 1, 2 and on: the vertices are already laid out as triangles.
const std::array<uint16_t, kMaxDrawnVertices>& SequentialIndices() {
    // Built on the first call and shared afterwards. The highest index is 1022, well within 16
    // bits.
    static const std::array<uint16_t, kMaxDrawnVertices> indices = [] {
        std::array<uint16_t, kMaxDrawnVertices> built{};
        std::iota(built.begin(), built.end(), uint16_t{0});
        return built;
    }();
    return indices;
}

void SetTextureParams(float a, float b, float c, float d) {
    Display::SetSceneConstant(Display::EVertexConstant::TextureParams, Display::Float4{a, b, c, d});
}

// End is called only after a successful Transform; a failed one returns with nothing drawn.
bool Draw(std::span<const SceneVertex3D> vertices) {
    if (SceneImmediate3D::Transform(vertices) == nullptr) {
        return false;
    }
    const bool drawn = SceneImmediate3D::DrawIndexed(ScenePrimitive::TriangleList,
                                                     std::span(SequentialIndices()).first(vertices.size()));
    SceneImmediate3D::End();
    return drawn;
}

// Depth testing lets nearer geometry hide a shadow, while depth writes stay off so that shadows
// leave the depth buffer as they found it.
void ApplyStates() {
    SceneRenderState::Set(SceneState::DepthWrite, false);
    SceneRenderState::Set(SceneState::DepthTest, true);
    SceneRenderState::Set(SceneState::BlendEnable, true);
}

// Light pools are added to what is on screen and can only brighten it. Dark shadows are mixed over
// it in proportion to their alpha.
void SetTypeBlending(ShadowType type) {
    if (type == ShadowType::LightPool) {
        SceneRenderState::SetBlendFactors(SceneBlend::One, SceneBlend::One);
    } else {
        SceneRenderState::SetBlendFactors(SceneBlend::SrcAlpha, SceneBlend::InvSrcAlpha);
    }
}

void RestoreStates() {
    EndEffectStates();
}

} // namespace

void DrawPolygons(std::span<const ShadowVertex> polygons, const ShadowShape& shape) {
    // The limit matches the vertex array and the index table; a larger set is skipped whole
    // instead of being cut short.
    if (polygons.empty() || polygons.size() > kMaxDrawnVertices) {
        return;
    }
    // The shader doubles what it is given: 127 is full.
    const RgbaColour colour{static_cast<uint8_t>(shape.colour.red / 2), static_cast<uint8_t>(shape.colour.green / 2),
                            static_cast<uint8_t>(shape.colour.blue / 2), static_cast<uint8_t>(shape.colour.alpha / 2)};
    std::array<SceneVertex3D, kMaxDrawnVertices> vertices{};
    for (size_t i = 0; i < polygons.size(); ++i) {
        const ShadowVertex& from = polygons[i];
        vertices[i] = {from.u, from.v, colour, from.x, from.y, from.z};
    }
    const auto drawn = std::span<const SceneVertex3D>(vertices).first(polygons.size());
    // Clamping stops the opposite edge of the texture from bleeding in at the shadow's border.
    // Repeat is set again at the end.
    Display::SetSamplerMode(0, Display::ESamplerMode::ClampLinear);
    if (shape.fade == 0.0f) {
        SetTextureParams(shape.scale, 0.0f, shape.scale, 0.0f);
    } else {
        // The value 9.9 acts as a marker: it is never passed on, but turns into a second parameter
        // of 0.
        SetTextureParams(shape.scale, shape.fade == kRightHalfOnlyFade ? 0.0f : shape.fade, 1.0f, 0.0f);
    }
    Draw(drawn);
    // The second pass draws the same vertices over the first with the fade parameter at 0, for
    // shapes that ask for both.
    if (shape.fade != 0.0f && shape.secondPass) {
        SetTextureParams(shape.scale, 0.0f, 1.0f, 0.0f);
        Draw(drawn);
    }
    // The texture parameters are scene constants that outlive this call, so they go back to scale
    // 1 and offset 0.
    SetTextureParams(1.0f, 0.0f, 1.0f, 0.0f);
    Display::SetSamplerMode(0, Display::ESamplerMode::RepeatLinear);
}

} // namespace shadows

using namespace shadows;

void CGroundShadows::RenderFrameShadows() {
    if (Display::Shader* shader = Display::GetShaderVariant({.kind = Display::EShader::BlobShadow})) {
        shader->Apply();
    }
    SceneRenderState::Set(SceneState::BlendEnable, false);
    Display::SetSceneConstant(Display::EVertexConstant::View, gSceneViewMatrix.Data(), 16);
    Display::SetSceneConstant(Display::EVertexConstant::Projection, gSceneProjectionMatrix.Data(), 16);
    ApplyStates();
    const std::span<FrameShadow> list = std::span(gShadows.frame).first(gShadows.frameCount);
    // Each shadow not yet drawn leads a batch of the later ones with its type and texture, which
    // saves blend and texture changes. With kinds A, B, A the drawing order is first, third,
    // second.
    for (size_t first = 0; first < list.size(); ++first) {
        if (list[first].done) {
            continue;
        }
        const ShadowShape& lead = list[first].shape;
        SetTypeBlending(lead.type);
        BindEffectTexture(lead.texture);
        for (size_t i = first; i < list.size(); ++i) {
            FrameShadow& shadow = list[i];
            if (!shadow.done && shadow.shape.type == lead.type && shadow.shape.texture == lead.texture) {
                // The flag stays set after the loop, so a slot must be refilled with it cleared.
                shadow.done = true;
                // The scratch array holds one projection at a time, so its vertices have to be
                // drawn before the next call to Project.
                const size_t count = Project(shadow.shape, gShadows.scratch);
                DrawPolygons(std::span<const ShadowVertex>(gShadows.scratch).first(count), shadow.shape);
            }
        }
    }
    RestoreStates();
    // Resetting the count empties the list; the entries themselves are left in place.
    gShadows.frameCount = 0;
}

// No projection happens here, as the slots keep their polygons. Unlike RenderFrameShadows, this
// binds no shader and sends no matrices, so it draws with whatever is set at that point.
void CGroundShadows::RenderCachedShadows() {
    ApplyStates();
    // Slots live on from frame to frame, so the marks of the previous draw must be cleared or
    // nothing would be drawn again.
    for (CachedShadow& slot : gShadows.cache) {
        slot.drawn = false;
    }
    for (size_t first = 0; first < kCacheSlots; ++first) {
        const CachedShadow& lead = gShadows.cache[first];
        if (lead.polygons == nullptr || lead.drawn) {
            continue;
        }
        SetTypeBlending(lead.shape.type);
        BindEffectTexture(lead.shape.texture);
        const ShadowType type = lead.shape.type;
        const SceneTexture* texture = lead.shape.texture;
        for (size_t i = first; i < kCacheSlots; ++i) {
            CachedShadow& slot = gShadows.cache[i];
            if (slot.polygons != nullptr && !slot.drawn && slot.shape.type == type && slot.shape.texture == texture) {
                slot.drawn = true;
                DrawPolygons({slot.polygons, static_cast<size_t>(slot.vertexCount)}, slot.shape);
            }
        }
    }
    RestoreStates();
}
