/*
 * Draws a quad over the current target, either to copy a texture or for a shader the caller has
 * applied. The shared objects are built on first use and live until DestroyPassThrough, after
 * which the next use builds them again. The drawing functions put back the sampler, cull, depth
 * and blend modes they change, but the applied shader and texture stay set.
 */
#include "display/PassThrough.h"

#include "base/ScopedValue.h"
#include "display/DrawCalls.h"
#include "display/RenderState.h"
#include "display/Shader.h"
#include "display/VertexBuffer.h"
#include "display/gl/RenderStateManager.h"

#include <cstring>
#include <memory>

namespace Display {
namespace {

constexpr int32_t kQuadCorners = 4;

/// Position and texture coordinates.
constexpr float kQuadVertices[kQuadCorners][4] = {{-1, -1, 0, 0}, {1, -1, 1, 0}, {1, 1, 1, 1}, {-1, 1, 0, 1}};

// The shaders go with the struct, but `quad` is a plain pointer and has to be destroyed separately
// first.
struct PassThroughObjects {
    Shader textured;
    Shader untextured;
    VertexBuffer* quad = nullptr;
};

std::unique_ptr<PassThroughObjects> objects;

} // namespace

void InitPassThrough() {
    if (objects) {
        return;
    }
    objects = std::make_unique<PassThroughObjects>();
    objects->textured.Build("PassThrough", "PostProcessVs", "PassThroughPs");
    // Both shaders share their sources, so the define has to be in place before Build.
    objects->untextured.fragmentPreamble += "#define _NOTEX\n";
    objects->untextured.Build("PassThroughNoTex", "PostProcessVs", "PassThroughPs");

    objects->quad = CreateVertexBuffer(sizeof(kQuadVertices), EVertexFormat::PostProcess, kUsageStatic);
    if (void* vertices = objects->quad->Lock(0, sizeof(kQuadVertices))) {
        std::memcpy(vertices, kQuadVertices, sizeof(kQuadVertices));
        objects->quad->Unlock(kWholeLock);
    }
}

void DestroyPassThrough() {
    if (objects) {
        DestroyVertexBuffer(objects->quad);
        objects.reset();
    }
}

Shader& GetPassThroughNoTexShader() {
    InitPassThrough();
    return objects->untextured;
}

void DrawPostProcessQuad(bool nearest) {
    InitPassThrough();
    // Outlives the restoring calls below, so the old sampler mode is set under the same flag.
    const ScopedValue sendSamplerModes(RenderStateManager::Get().samplerModesApplied, true);
    const ESamplerMode samplerMode = GetShaderSamplerMode(0);
    const ECullMode cullMode = GetCullMode();
    const EDepthMode depthMode = GetCurrentDepthMode();

    SetSamplerMode(0, nearest ? ESamplerMode::ClampNearest : ESamplerMode::ClampLinear);
    SetCullMode(ECullMode::Back);
    SetDepthMode(EDepthMode::Off);
    DrawQuads(objects->quad, kQuadCorners, 0);

    SetSamplerMode(0, samplerMode);
    SetCullMode(cullMode);
    SetDepthMode(depthMode);
}

void DrawPassThrough(Texture* texture, bool nearest) {
    // Needed here as well, because `objects` is used before DrawPostProcessQuad runs.
    InitPassThrough();
    const EBlendMode blendMode = GetBlendMode(0);
    SetBlendMode(0, EBlendMode::None);

    objects->textured.Apply();
    SetTexture(0, texture);
    DrawPostProcessQuad(nearest);

    SetBlendMode(0, blendMode);
}

} // namespace Display
