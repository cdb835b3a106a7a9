#pragma once

namespace Display {

class Shader;
struct Texture;

/// Builds the two pass-through shaders and the full-screen quad, unless they exist.
void InitPassThrough();

/// Frees them; part of the display's shut-down.
void DestroyPassThrough();

/// "PassThroughNoTex", which fills a post-process quad with the colour in EFragmentConstant::Custom1.
Shader& GetPassThroughNoTexShader();

/// Covers the current target using the requested shader, texture and blend mode, without depth.
void DrawPostProcessQuad(bool nearest);

/// Copies a texture over the whole of the current target.
void DrawPassThrough(Texture* texture, bool nearest);

} // namespace Display
