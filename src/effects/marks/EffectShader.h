// The shader pair of the effects whose vertices lie in the world.
#pragma once

/// Applies the effect shader, textured or plain, with the scene's camera. Built the first time it is asked for.
void UseWorldEffectShader(bool textured);
/// Builds both shaders when they are not built yet; level start calls it while the display is up.
void BuildWorldEffectShaders();
