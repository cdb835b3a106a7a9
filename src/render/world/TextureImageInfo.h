#pragma once

#include <cstdint>
#include <optional>
#include <span>

/// What the world-geometry builder needs to know of a texture's image.
struct TextureImageInfo {
    /// From a PVR file; nothing for one that the game could not load.
    static std::optional<TextureImageInfo> Read(std::span<const uint8_t> file);

    uint32_t width = 0;    ///< Pixels.
    uint64_t size = 0;     ///< Bytes of all levels.
    bool hasAlpha = false; ///< Some pixel is more than half transparent.
};
