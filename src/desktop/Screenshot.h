#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Desktop {

/// Red, green, blue, alpha.
using Pixel = std::array<uint8_t, 4>;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels; ///< Row by row from the top.

    Pixel At(int x, int y) const { return pixels.at(static_cast<size_t>(y) * width + x); }
};

/// Reads the window's own framebuffer. The GL state is left as it was.
Picture CaptureFramebuffer(int width, int height);

/// Saves the picture as the screen shows it, without alpha. Logs a failure.
bool SavePng(const Picture& picture, const std::string& path);
/// Logs a failure.
std::optional<Picture> LoadPng(const std::string& path);

} // namespace Desktop
