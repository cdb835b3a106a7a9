/*
 * Collects draws by blend pass, shader and bucket, then issues them grouped so that programs,
 * constants and textures change less often. Add files an entry, which the caller fills in. Drawing
 * walks the passes, sets blending and depth for each, sends the list-wide constants once per
 * shader bucket and then each entry's own, all through ConstantCache. Flushing empties the passes
 * and makes the render-state manager send its state afresh. Both lists read one set of constants
 * at draw time, so a setter called after Add still affects entries already waiting.
 */
#include "display/DrawList.h"

#include "base/Convert.h"
#include "display/ConstantCache.h"
#include "display/Display.h"
#include "display/DrawCalls.h"
#include "display/IndexBuffer.h"
#include "display/RenderState.h"
#include "display/Shader.h"
#include "display/Texture.h"
#include "display/VertexBuffer.h"
#include "display/gl/DisplayGL.h"
#include "display/gl/RenderStateManager.h"
#include "display/gl/StateTables.h"
#include "display/pgl/BufferObject.h"
#include "display/pgl/TextureRecord.h"

#include <algorithm>
#include <type_traits>

namespace Display {

ModelDrawList gModelDrawList;
WorldDrawList gWorldDrawList;

namespace {

constexpr float kPurgeSeconds = 600.0f;
constexpr int32_t kSecondaryUnit = 1;

/// Power and intensity of the sun's glint on models.
constexpr Float4 kModelGlint = {8.0f, 1.5f, 0.0f, 0.0f};

constexpr float kLightInShadow = 0.6f;
constexpr float kShadowFadeStart = 0.75f; ///< Of the way from the shadow map's centre to its edge.

struct ListConstants {
    Float4x4 view{};
    Float4x4 projection{};
    Float4 fogColour{};
    Float4 fogParameters{};
    Float4 modelEmissive{};
    Float4 skyBottom{};
    Float4 skyTop{};
    Float4 worldAmbient{};
    Float4 worldEmissive{};
    Float4 shadowParameters{};
};

ListConstants constants;
float secondsSincePurge = 0.0f;

// The defaults are plain alpha blending that writes depth, so a table row names only what differs.
// Alpha has its own factors: the source's is taken whole, and `destinationAlpha` decides whether
// the target's is replaced (GL_ZERO) or added to (GL_ONE).
struct PassState {
    EGameBlendMode pass = EGameBlendMode::None;
    EDepthMode depthMode = EDepthMode::TestAndWrite;
    bool blend = false;
    GLenum source = GL_SRC_ALPHA;
    GLenum destination = GL_ONE_MINUS_SRC_ALPHA;
    GLenum destinationAlpha = GL_ZERO;
};

constexpr PassState kPassStates[] = {
    {EGameBlendMode::Opaque, EDepthMode::TestAndWrite, false},
    {EGameBlendMode::OpaqueLate, EDepthMode::TestAndWrite, false},
    {EGameBlendMode::Fading, EDepthMode::TestAndWrite, true},
    {EGameBlendMode::Alpha, EDepthMode::TestAndWrite, true},
    {EGameBlendMode::Additive, EDepthMode::TestOnly, true, GL_ONE, GL_ONE, GL_ONE},
    {EGameBlendMode::AlphaNoWrite, EDepthMode::TestOnly, true},
    {EGameBlendMode::AdditiveAlpha, EDepthMode::TestOnly, true, GL_SRC_ALPHA, GL_ONE},
};

void SetPassState(EGameBlendMode pass) {
    // Set even for a pass without a row in the table; such a pass then draws with the blending and
    // depth that GL already has.
    gGameBlendMode = pass;
    const PassState* state = std::find_if(std::begin(kPassStates), std::end(kPassStates),
                                          [pass](const PassState& row) { return row.pass == pass; });
    if (state == std::end(kPassStates)) {
        return;
    }

    if (state->blend) {
        DisplayGL_EnableBlend();
        DisplayGL_BlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
        // For AdditiveAlpha, a source of 0.8 with alpha 0.5 over 0.2 gives 0.8 * 0.5 + 0.2 = 0.6.
        DisplayGL_BlendFuncSeparate(state->source, state->destination, GL_ONE, state->destinationAlpha);
    } else {
        DisplayGL_DisableBlend();
    }
    SendDepthMode(state->depthMode);
}

bool IsSelected(EGameBlendMode pass, uint32_t passMask) {
    constexpr int32_t kMaskBits = 32;
    const int32_t id = ToUnderlying(pass);
    // Pass n owns bit n - 1, so pass 3 is chosen by the mask 0x4. The range is tested before the
    // shift, which is undefined for a negative count or one of 32 and more. Passes outside 1 to 32
    // are drawn only with kAllPasses.
    return passMask == kAllPasses || (id >= 1 && id <= kMaskBits && (passMask >> (id - 1) & 1) != 0);
}

void SendFog(ConstantCache& cache) {
    cache.Send(EVertexConstant::FogParameters, constants.fogParameters);
    cache.Send(EVertexConstant::FogColour, constants.fogColour);
}

void SendModelListConstants(ConstantCache& cache) {
    cache.SendMatrix(EVertexConstant::View, constants.view.data());
    cache.SendMatrix(EVertexConstant::Projection, constants.projection.data());
    cache.Send(EVertexConstant::Custom2, kModelGlint);
    SendFog(cache);
    cache.Send(EVertexConstant::EmissiveColour, constants.modelEmissive);
    cache.Send(EFragmentConstant::Custom6, constants.skyBottom);
    cache.Send(EFragmentConstant::Custom7, constants.skyTop);
}

// No view or projection here, unlike for models: each world entry brings its own matrices.
void SendWorldListConstants(ConstantCache& cache) {
    cache.Send(EFragmentConstant::Custom5, constants.shadowParameters);
    cache.Send(EFragmentConstant::AmbientColour, constants.worldAmbient);
    cache.Send(EFragmentConstant::EmissiveColour, constants.worldEmissive);
    SendFog(cache);
}

void SendLighting(ConstantCache& cache, const ModelLighting& lighting) {
    for (uint32_t light = 0; light < kNumModelLights; ++light) {
        // Counts up from light 0, so the direction constants must follow one another in the
        // enumeration, and likewise the colours.
        cache.Send(EVertexConstant{ToUnderlying(EVertexConstant::Light0Direction) + light}, lighting.directions[light]);
        cache.Send(EVertexConstant{ToUnderlying(EVertexConstant::Light0Colour) + light}, lighting.colours[light]);
    }
    cache.Send(EVertexConstant::AmbientColour, lighting.ambient);
}

/// Without a texture the placeholder is bound.
void BindTexture(int32_t unit, const Texture* texture) {
    // With neither a texture nor a placeholder, the unit keeps what was bound to it.
    if (texture) {
        DisplayGL_BindTexture(unit, GL_TEXTURE_2D, texture->GetBinding().name);
    } else if (const pglTextureRecord* placeholder = pglGetPlaceholderTexture()) {
        DisplayGL_BindTexture(unit, GL_TEXTURE_2D, placeholder->name);
    }
}

template <class Entry>
void DrawTriangles(Shader& shader, const Entry& entry, uint32_t firstIndex) {
    // Set for every entry, so one entry's depth bias does not reach the next. The last one stays
    // in force until the list's Draw or Flush resets it.
    SetPolygonOffset(entry.polygonOffset);

    VertexBuffer* vertices = entry.vertexBuffer;
    const IndexBuffer* indices = entry.indexBuffer;
    // Both buffers must have their GL objects by now; an entry whose buffers have none is passed
    // over, and the rest of the list still draws.
    const bool uploaded =
        vertices && vertices->GetGLName() != 0 && indices && indices->glBuffer && indices->glBuffer->name != 0;
    if (uploaded && vertices->Bind(shader)) {
        // After the vertices' bind, since a vertex array object would otherwise not take up this
        // element buffer.
        DisplayGL_BindElementBufferTracked(indices->glBuffer);
        DrawBoundElements(GL_TRIANGLES, *indices, firstIndex, 3 * static_cast<int64_t>(entry.triangleCount));
    }
}

void DrawEntry(Shader& shader, ConstantCache& cache, const DrawListEntry& entry) {
    // The cache compares each value with the one last sent, so entries that share lighting or
    // colours cost only the comparison. An entry without a transform draws with the previous one.
    cache.SendMatrix(EVertexConstant::Transform, entry.transform);
    cache.Send(EVertexConstant::Custom1, entry.reflection);
    cache.SendBones(entry.bones.data(), entry.boneCount);
    cache.Send(EVertexConstant::TextureParams, {entry.textureParams[0], entry.textureParams[1], 0.0f, 0.0f});
    SendLighting(cache, entry.lighting);
    cache.Send(EFragmentConstant::Custom1, entry.colour);
    cache.Send(EFragmentConstant::Custom2, entry.environment);
    DrawTriangles(shader, entry, 0);
}

void DrawEntry(Shader& shader, ConstantCache& cache, const WorldDrawListEntry& entry) {
    cache.SendMatrix(EVertexConstant::ShadowViewProjection, entry.shadowViewProjection);
    cache.SendMatrix(EVertexConstant::Transform, entry.transform);
    cache.SendMatrix(EVertexConstant::View, entry.view);
    cache.SendMatrix(EVertexConstant::ViewProjection, entry.viewProjection);
    cache.Send(EFragmentConstant::Custom3, {entry.alpha, entry.alphaReference, 0.0f, 0.0f});
    // World entries may draw a part of a larger index buffer; model entries start at its first
    // index.
    DrawTriangles(shader, entry, entry.firstIndex);
}

/// The lists set GL state behind the render-state manager's back, so the next ordinary draw sends all of it again.
void HandStateBack() {
    RenderStateManager::Get().RequestFullApply();
    if (UsingVertexArrayObjects()) {
        UnbindVertexArray();
    }
}

int32_t GetBucketKey(EBucketing bucketing, const Shader& shader, VertexBuffer& vertexBuffer, const Texture& texture) {
    // The key only decides which entries lie together. Add refuses a loader id of 0, so 0 is not a
    // key for textures.
    if (bucketing == EBucketing::ByTexture) {
        return static_cast<int32_t>(texture.GetLoaderId());
    }
    // A vertex array has no name until the pair's first draw makes it.
    const uint32_t name =
        bucketing == EBucketing::ByVertexArray ? vertexBuffer.vaos[shader.nameHash].vao : vertexBuffer.GetGLName();
    return static_cast<int32_t>(name);
}

} // namespace

template <class Entry>
void DrawList<Entry>::SettleBucketing() {
    // Vertex arrays can become unavailable while the program runs, so this is asked before adding,
    // drawing and emptying. The change goes one way: nothing here returns to ByVertexArray.
    // Entries already filed keep their buckets, which is harmless, as drawing treats both kinds
    // alike.
    if (bucketing == EBucketing::ByVertexArray && !UsingVertexArrayObjects()) {
        bucketing = EBucketing::ByVertexBuffer;
    }
}

template <class Entry>
Entry* DrawList<Entry>::Add(EGameBlendMode pass, Shader* shader, VertexBuffer* vertexBuffer, Texture* texture) {
    // Checked before anything is counted or created, so a refused draw leaves no trace. Callers
    // must be ready for null.
    if (!shader || !shader->HasProgram() || !vertexBuffer || !texture || texture->GetLoaderId() == 0) {
        return nullptr;
    }
    SettleBucketing();

    DrawListPass<Entry>& listPass = passes[pass];
    ++listPass.addCount;
    DrawListShaderBucket<Entry>& shaderBucket = listPass.shaders[shader->id];
    shaderBucket.shader = shader;
    ++shaderBucket.addCount;
    DrawListBucket<Entry>& bucket = shaderBucket.buckets[GetBucketKey(bucketing, *shader, *vertexBuffer, *texture)];
    // In a bucket by texture this is the texture that all its entries draw with. In other buckets
    // it only has to be non-null, or drawing skips the bucket.
    bucket.texture = texture;

    Entry& entry = bucket.entries.emplace_back();
    // Only the texture is filled in: the caller sets the rest, including the buffers to draw from.
    // The pointer leads into the bucket, so it must not be kept past the next flush.
    entry.texture = texture;
    return &entry;
}

template <class Entry>
int32_t DrawList<Entry>::GetAddCount(EGameBlendMode pass) const {
    // Looks the pass up without creating it, as the index operator would.
    const auto found = passes.find(pass);
    return found == passes.end() ? 0 : found->second.addCount;
}

template <class Entry>
void DrawList<Entry>::DrawPasses(uint32_t passMask) {
    SettleBucketing();
    // Otherwise the stencil test of the last ordinary draw, the water's, would cut holes into what follows.
    RenderStateManager::Get().FlushMasks();

    for (const auto& [id, pass] : passes) {
        // A count of 0 marks a pass that an earlier flush emptied but kept, so no state is set for
        // it. Drawing changes no counts; emptying is left to the caller.
        if (pass.addCount == 0 || !IsSelected(id, passMask)) {
            continue;
        }
        SetPassState(id);
        for (const auto& [shaderId, shaderBucket] : pass.shaders) {
            if (shaderBucket.addCount > 0) {
                DrawShaderBucket(shaderBucket);
            }
        }
    }
}

template <class Entry>
void DrawList<Entry>::DrawShaderBucket(const DrawListShaderBucket<Entry>& shaderBucket) const {
    Shader& shader = *shaderBucket.shader;
    // Before all other steps, because GL sets uniforms on the program in use.
    ConstantCache& cache = ConstantCache::Use(shader);
    if constexpr (std::is_same_v<Entry, DrawListEntry>) {
        SendModelListConstants(cache);
    } else {
        SendWorldListConstants(cache);
    }
    BindTexture(kSecondaryUnit, secondaryTexture);

    // Buckets by texture share one bind; otherwise each entry brings its own texture.
    const bool byTexture = bucketing == EBucketing::ByTexture;
    for (const auto& [key, bucket] : shaderBucket.buckets) {
        if (bucket.entries.empty() || bucket.texture == nullptr) {
            continue;
        }
        if (byTexture) {
            BindTexture(0, bucket.texture);
        }
        for (const Entry& entry : bucket.entries) {
            if (!byTexture) {
                BindTexture(0, entry.texture);
            }
            DrawEntry(shader, cache, entry);
        }
    }
}

template <class Entry>
void DrawList<Entry>::EmptyPasses(uint32_t passMask, bool release) {
    SettleBucketing();
    // Releasing drops every pass, whatever the mask says, and leaves the loop below nothing to do.
    if (release) {
        passes.clear();
    }
    for (auto& [id, pass] : passes) {
        if (pass.addCount == 0 || !IsSelected(id, passMask)) {
            continue;
        }
        // The maps and buckets stay, so the next frame files its entries without building them
        // again. Zero counts and empty buckets make DrawPasses skip them.
        pass.addCount = 0;
        for (auto& [shaderId, shaderBucket] : pass.shaders) {
            shaderBucket.addCount = 0;
            for (auto& [key, bucket] : shaderBucket.buckets) {
                // A texture may be destroyed before the bucket is used again, so its pointer is
                // not kept.
                bucket.texture = nullptr;
                bucket.entries.clear();
            }
        }
    }
}

// The members are defined in this file, so a list of another entry type needs its own line here to
// link.
template class DrawList<DrawListEntry>;
template class DrawList<WorldDrawListEntry>;

void ModelDrawList::Draw() {
    // Models show both sides of their triangles. The full apply that Flush requests lets the next
    // ordinary draw choose its own culling again.
    DisplayGL_DisableCullFace();
    DrawPasses(kAllPasses);
    // The last entry's depth bias must not carry over to the ordinary draws that follow.
    SetPolygonOffset(0.0f);
    Flush(false);
}

void ModelDrawList::Flush(bool release) {
    EmptyPasses(kAllPasses, release);
    HandStateBack();
}

void WorldDrawList::Draw(uint32_t passMask) {
    SetPolygonOffset(0.0f);
    // Passes outside the mask are neither drawn nor emptied, so a frame can draw the list in
    // several calls with different masks, with other drawing in between.
    DrawPasses(passMask);
    Flush(passMask, false);
}

void WorldDrawList::Flush(uint32_t passMask, bool release) {
    EmptyPasses(passMask, release);
    SetPolygonOffset(0.0f);
    HandStateBack();
}

void SetDrawListView(const float* matrix) {
    // The matrix is copied, so the caller's memory is free again on return. It must hold a full
    // Float4x4.
    std::copy_n(matrix, constants.view.size(), constants.view.begin());
}

void SetDrawListProjection(const float* matrix) {
    std::copy_n(matrix, constants.projection.size(), constants.projection.begin());
}

void SetDrawListEmissive(const Float4& colour) {
    constants.modelEmissive = colour;
}

void SetDrawListFragmentCustom6(const Float4& skyBottom) {
    constants.skyBottom = skyBottom;
}

void SetDrawListFragmentCustom7(const Float4& skyTop) {
    constants.skyTop = skyTop;
}

void SetDrawListFogColour(const Float4& colour) {
    constants.fogColour = colour;
}

void SetDrawListFogParameters(const Float4& parameters) {
    constants.fogParameters = parameters;
}

void SetWorldListAmbient(const Float4& colour) {
    constants.worldAmbient = colour;
}

void SetWorldListEmissive(const Float4& colour) {
    constants.worldEmissive = colour;
}

void SetWorldListParameters(float x, float y) {
    // The caller supplies the first two components; the others are fixed, so the shader receives
    // (x, y, 0.6, 0.75).
    constants.shadowParameters = {x, y, kLightInShadow, kShadowFadeStart};
}

float PurgeDrawListsPeriodically(float seconds) {
    // Takes the time since the last call, not a clock reading. At 599.5 seconds, a call with 1
    // passes 600, frees the lists and returns 0. Buckets for shaders and textures no longer drawn
    // would otherwise pile up, as an ordinary flush keeps them.
    secondsSincePurge += seconds;
    if (secondsSincePurge >= kPurgeSeconds) {
        ReleaseDrawLists();
    }
    return secondsSincePurge;
}

void ReleaseDrawLists() {
    // Entries still waiting are dropped undrawn, so this belongs after the lists have been drawn.
    // The flushes also touch GL state and need the context.
    gWorldDrawList.Flush(kAllPasses, true);
    gModelDrawList.Flush(true);
    secondsSincePurge = 0.0f;
}

void ShutdownDrawLists() {
    // Replaced by new lists rather than flushed: during shutdown there is no later draw to hand
    // the state back to.
    gModelDrawList = {};
    gWorldDrawList = {};
    constants = {};
    secondsSincePurge = 0.0f;
    gGameBlendMode = EGameBlendMode::None;
    // The caches describe uniforms of programs that Display::Shutdown deletes soon after, and they
    // point to the shaders. Kept, they could hold back values that a new program has never
    // received.
    ConstantCache::ForgetAll();
}

} // namespace Display
