#pragma once

#include "display/FloatTypes.h"
#include "display/RenderModes.h"

#include <cstdint>

struct pglTextureRecord;

// What each render mode means in GL. A value outside its table sends nothing.
namespace Display {

void SendCullMode(ECullMode mode);
void SendColourWriteMode(EColourWriteMode mode);
void SendDepthMode(EDepthMode mode);
void SendBlendMode(EBlendMode mode, const Float4& colour);

/// Changes the 2D texture that is bound to the stage.
void SendSamplerMode(int32_t stage, ESamplerMode mode);

/// Sends a whole stencil configuration.
void ToGLStencilFunc(const StencilDesc& stencil);

/// The mode that a file texture was created with, or None when no mode describes it.
ESamplerMode GetCreationSamplerMode(const pglTextureRecord& record);

/// The mipmapped or the plain form of a mode, whichever suits a texture of so many levels.
ESamplerMode FitSamplerModeToLevels(ESamplerMode mode, int32_t levels);

} // namespace Display
