#pragma once

#include "display/Format.h"

#include <cstdint>

namespace Display {

struct Texture;

/// A size in pixels: `*reference` times `scale`, or `scale` itself without a reference. Truncated, and at least 1.
int32_t ResolveSize(const int32_t* reference, float scale);

/// Describes a depth surface or a render target.
struct SurfaceDesc {
    const int32_t* widthRef = nullptr; ///< A base width that the size follows, or null.
    float widthScale = -1.0f;          ///< Factor on the base width; pixels when there is none.
    const int32_t* heightRef = nullptr;
    float heightScale = -1.0f;
    EFormat format = EFormat::None;
    Texture* colourTexture = nullptr; ///< Render targets only; not owned.
    bool isBackBuffer = false;        ///< Stands for the view's own buffer, so no GL object is made.

    int32_t GetWidth() const { return ResolveSize(widthRef, widthScale); }
    int32_t GetHeight() const { return ResolveSize(heightRef, heightScale); }
};

/// A depth or depth-stencil buffer.
struct Surface {
    SurfaceDesc desc;
    uint32_t renderbuffer = 0; ///< GL name; 0 for the back buffer's.

    SurfaceDesc GetDesc() const { return desc; }
};

/// A new surface, which the caller owns; null when GL cannot make it.
Surface* CreateSurface(SurfaceDesc desc);

/// Destroys the surface, if any, and clears the handle.
void DestroySurface(Surface*& surface);

} // namespace Display
