#pragma once

#include <cstdint>

namespace Desktop {

struct Picture;

enum class PictureFit : uint8_t {
    Stretch = 0,
    Contain = 1, ///< Keeps its shape and shows all of it.
    Cover = 2,   ///< Keeps its shape and fills the window.
};

/// An opaque picture over the finished frame. It leaves the GL state as it finds it, so whoever caches that state need
/// not know of it; only no vertex array object may be bound. The GL context must outlive it.
class PictureLayer {
public:
    PictureLayer() = default;
    PictureLayer(const PictureLayer&) = delete;
    PictureLayer& operator=(const PictureLayer&) = delete;
    ~PictureLayer();

    void SetPicture(const Picture& picture);
    /// Takes the bottom left corner of the bound framebuffer as the picture.
    void CopyFramebuffer(int cornerWidth, int cornerHeight);

    /// Into the bound framebuffer, whose viewport has this size. Does nothing without a picture.
    void Draw(int windowWidth, int windowHeight, PictureFit fit);

private:
    void BindTexture();

    uint32_t texture = 0; ///< GL name; 0 until there is a picture.
    uint32_t program = 0; ///< GL name; 0 until the first draw.
    int width = 0;        ///< Pixels.
    int height = 0;
    bool topRowFirst = true;
};

} // namespace Desktop
