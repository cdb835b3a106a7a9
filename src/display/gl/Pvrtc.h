#pragma once

#include <cstdint>
#include <span>

/// Decodes one PVRTC level into width x height RGBA pixels. False, with nothing written, unless both sizes are
/// powers of two and both spans are large enough. The data of a small level still holds 2 x 2 blocks.
bool DecompressPvrtc(std::span<const uint8_t> data, bool twoBitsPerPixel, uint32_t width, uint32_t height,
                     std::span<uint8_t> rgba);
