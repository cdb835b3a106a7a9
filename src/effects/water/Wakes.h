#pragma once

#include "base/Vector.h"

namespace Display {
class Shader;
}
class SceneTexture;

/// Draws the foam behind the nearest boats and both ferries. `scroll` is added to the texture coordinates.
void RenderWakes(Display::Shader& shader, const SceneTexture* texture, CVector2D scroll);
