/*
 * Resolves sizes given relative to a base value, and creates and destroys the renderbuffers of
 * depth surfaces. A back-buffer surface holds only its description and a zero GL name, which tells
 * DestroySurface that GL has nothing to delete.
 */
#include "display/Surface.h"

#include "base/Convert.h"
#include "display/gl/DisplayGL.h"

#include <algorithm>
#include <memory>

namespace Display {

// A base of 1280 with a scale of 0.5 gives 640; without a base, a scale of 256 gives 256.
int32_t ResolveSize(const int32_t* reference, float scale) {
    const float size = reference ? static_cast<float>(*reference) * scale : scale;
    return std::max(SaturatingCast<int32_t>(size), 1);
}

Surface* CreateSurface(SurfaceDesc desc) {
    auto surface = std::make_unique<Surface>(Surface{.desc = desc});
    if (desc.isBackBuffer) {
        return surface.release();
    }

    DisplayGL_GenRenderbuffers(1, &surface->renderbuffer);
    // No name was made; the unique_ptr frees the surface on return.
    if (surface->renderbuffer == 0) {
        return nullptr;
    }
    DisplayGL_BindRenderbuffer(GL_RENDERBUFFER, surface->renderbuffer);
    DisplayGL_RenderbufferStorage(GL_RENDERBUFFER, EFormatToGLESFormat(desc.format, true), desc.GetWidth(),
                                  desc.GetHeight());
    DisplayGL_BindRenderbuffer(GL_RENDERBUFFER, 0);
    return surface.release();
}

void DestroySurface(Surface*& surface) {
    if (surface && surface->renderbuffer != 0) {
        DisplayGL_DeleteRenderbuffers(1, &surface->renderbuffer);
    }
    delete surface;
    surface = nullptr;
}

} // namespace Display
