/*
 * Keeps a plain and a textured variant of one shader, and applies either with the scene camera's
 * matrices loaded.
 */
#include "effects/marks/EffectShader.h"

#include "display/Display.h"
#include "display/Shader.h"
#include "render/scene/SceneCamera.h"

namespace {

struct EffectShaders {
    Display::Shader plain;
    Display::Shader textured;
};

// Asks for both builds on every call, so a draw that comes before the build at level start still
// finds its shader.
EffectShaders& Shaders() {
    static EffectShaders shaders;
    shaders.plain.BuildOnce("Effect3D", "Effect3DVs", "Effect3DPs", "");
    shaders.textured.BuildOnce("Effect3DTex", "Effect3DVs", "Effect3DPs", "#define _TEX\n");
    return shaders;
}

} // namespace

void BuildWorldEffectShaders() {
    Shaders();
}

void UseWorldEffectShader(bool textured) {
    Display::SetSceneConstant(Display::EVertexConstant::View, gSceneViewMatrix.Data(), 16);
    Display::SetSceneConstant(Display::EVertexConstant::Projection, gSceneProjectionMatrix.Data(), 16);
    (textured ? Shaders().textured : Shaders().plain).Apply();
}
