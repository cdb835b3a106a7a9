#pragma once

#include "display/DrawCalls.h"
#include "display/RenderState.h"
#include "display/Shader.h"
#include "support/DisplayFixture.h"

#include <vector>

namespace test {

/// A vertex of EVertexFormat::Immediate3D.
struct EffectVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    RgbaColour colour; ///< 127 is full.
};

inline constexpr RgbaColour kFullWhite(127, 127, 127, 127);
inline constexpr RgbaColour kFullRed(127, 0, 0, 127);
inline constexpr RgbaColour kFullGreen(0, 127, 0, 127);

/// A rectangle in clip space, anticlockwise, with the texture upright on it.
struct FlatQuad {
    RgbaColour colour = kFullWhite;
    float depth = 0.0f;
    float left = -1.0f;
    float right = 1.0f;
    float bottom = -1.0f;
    float top = 1.0f;

    std::vector<EffectVertex> Vertices() const {
        return {{left, bottom, depth, 0, 1, colour},
                {right, bottom, depth, 1, 1, colour},
                {right, top, depth, 1, 0, colour},
                {left, top, depth, 0, 0, colour}};
    }
};

/// A display with identity matrices and the effect shaders, for tests that only need to put colour on the screen.
class FlatScene : public DisplayFixture {
public:
    explicit FlatScene(const DisplayOptions& options = {}) : DisplayFixture(options) {
        using Display::EVertexConstant;
        textured.AddDefines("#define _TEX\n");
        textured.Build("Effect3DTex", "Effect3DVs", "Effect3DPs");
        plain.Build("Effect3D", "Effect3DVs", "Effect3DPs");
        for (const auto matrix : {EVertexConstant::View, EVertexConstant::Projection, EVertexConstant::Transform}) {
            Display::SetSceneConstant(matrix, Display::kIdentityMatrix.data(), 16);
        }
        Display::SetCullMode(Display::ECullMode::None);
        plain.Apply();
    }

    /// Draws with the shader and the states that are requested; `plain` to begin with.
    void Draw(const FlatQuad& quad) {
        Display::DrawQuads(MakeVertices(Display::EVertexFormat::Immediate3D, quad.Vertices()), 4, 0);
    }

    Display::Shader plain;
    Display::Shader textured;
};

} // namespace test
