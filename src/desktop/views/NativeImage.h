#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace Desktop {

/// A decoded picture in premultiplied ARGB, ready for the view layer to paint. Sizes are pixels.
class NativeImage {
public:
    /// Null, with one line on stderr, when the file is missing or is no PNG.
    static std::shared_ptr<NativeImage> LoadPng(const std::string& path);
    static std::shared_ptr<NativeImage> DecodePng(std::span<const uint8_t> bytes, const char* name);
    /// From straight RGBA rows, top row first.
    static std::shared_ptr<NativeImage> FromRgba(int width, int height, std::span<const uint8_t> rgba);

    /// A copy of the whole pixels of the rectangle that lie inside the picture; null when none do.
    std::shared_ptr<NativeImage> Cut(int x, int y, int cutWidth, int cutHeight) const;

    NativeImage(const NativeImage&) = delete;
    NativeImage& operator=(const NativeImage&) = delete;
    ~NativeImage();

    int Width() const { return width; }
    int Height() const { return height; }
    cairo_surface_t* Surface() const { return surface; }

private:
    NativeImage() = default;

    cairo_surface_t* surface = nullptr;
    int width = 0;
    int height = 0;
};

} // namespace Desktop
