#pragma once

#include "display/DrawList.h"
#include "display/ShaderVariants.h"
#include "support/FlatScene.h"

#include <array>
#include <cstdint>
#include <vector>

namespace test {

/// A FlatScene whose draw lists have identity matrices and full light, with a packed quad for each kind of mesh. The
/// quad fills the screen at depth 0, faces +z, and has the texture upright on it.
class ListScene : public FlatScene {
public:
    explicit ListScene(const DisplayOptions& options = {});

    /// An entry that draws the quad in white ambient light. The variant is a lit, pre-lit or skinned one; a skin
    /// hangs on bone 63 by a quarter and on bone 1 by three quarters.
    Display::DrawListEntry& AddModel(EGameBlendMode pass, const Display::ShaderVariantDesc& variant,
                                     Display::Texture* texture);

    /// An entry that draws the quad with vertex colour (255, 128, 255); u runs from 0 to 2.
    Display::WorldDrawListEntry& AddWorld(EGameBlendMode pass, const Display::ShaderVariantDesc& variant,
                                          Display::Texture* texture);

    Display::Texture* white = nullptr;

private:
    std::array<Display::VertexBuffer*, 4> quads{}; ///< By Display::EShader.
    Display::IndexBuffer* indices = nullptr;
};

} // namespace test
