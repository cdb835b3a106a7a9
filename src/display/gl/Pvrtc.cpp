// PVRTC keeps two low-resolution images, A and B, with one colour of each in every block. Both are scaled up
// bilinearly, wrapping at the edges, and a few modulation bits for each pixel blend between them.

#include "display/gl/Pvrtc.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

constexpr uint32_t kBlockHeight = 4;
constexpr uint32_t kMinBlocks = 2; ///< Along each axis.
constexpr uint32_t kFullWeight = 8;
constexpr std::array<uint32_t, 4> kWeights = {0, 3, 5, 8};
constexpr std::array<uint32_t, 4> kPunchThroughWeights = {0, 4, 4, 8};
constexpr uint32_t kPunchThroughCode = 2;
constexpr size_t kAlpha = 3;

using Colour = std::array<uint32_t, 4>;

struct Block {
    uint32_t modulation = 0;
    uint32_t colours = 0; ///< Bit 0 the mode, bits 1 to 15 colour A, bits 16 to 31 colour B.

    bool HasAlternateMode() const { return (colours & 1) != 0; }
};

struct Modulation {
    uint32_t weight = 0; ///< Of image B, in eighths.
    bool transparent = false;
};

constexpr uint32_t Bits(uint32_t word, uint32_t first, uint32_t count) {
    return (word >> first) & ((1u << count) - 1);
}

/// A field widened to five bits by repeating its top bits.
constexpr uint32_t Channel(uint32_t word, uint32_t first, uint32_t count) {
    const uint32_t value = Bits(word, first, count) << (5 - count);
    return value | (value >> count);
}

/// Five bits of red, green and blue and four of alpha. Colour A gives its lowest bit of blue to the mode.
Colour Unpack(uint32_t half, uint32_t lostBlueBits) {
    if (Bits(half, 15, 1) != 0) {
        return {Channel(half, 10, 5), Channel(half, 5, 5), Channel(half, lostBlueBits, 5 - lostBlueBits), 15};
    }
    return {Channel(half, 8, 4), Channel(half, 4, 4), Channel(half, lostBlueBits, 4 - lostBlueBits),
            Bits(half, 12, 3) << 1};
}

Colour ColourA(const Block& block) {
    return Unpack(block.colours & 0xFFFF, 1);
}

Colour ColourB(const Block& block) {
    return Unpack(block.colours >> 16, 0);
}

/// Pixel coordinates wrap; the sizes being powers of two, so may the unsigned arithmetic on them.
class Level {
public:
    Level(std::span<const uint8_t> bytes, bool isTwoBit, uint32_t width, uint32_t height)
        : data(bytes), twoBit(isTwoBit), blockWidth(isTwoBit ? 8 : 4),
          columns(std::max(width / blockWidth, kMinBlocks)), rows(std::max(height / kBlockHeight, kMinBlocks)) {}

    bool IsComplete() const { return data.size() / sizeof(Block) >= size_t{columns} * rows; }

    void Decode(uint32_t x, uint32_t y, uint8_t* rgba) const {
        const Colour a = Upscale(x, y, ColourA);
        const Colour b = Upscale(x, y, ColourB);
        const Modulation modulation = twoBit ? Modulation{TwoBitWeight(x, y)} : FourBitModulation(x, y);
        for (size_t i = 0; i < a.size(); ++i) {
            rgba[i] = static_cast<uint8_t>((a[i] * (kFullWeight - modulation.weight) + b[i] * modulation.weight) /
                                           kFullWeight);
        }
        if (modulation.transparent) {
            rgba[kAlpha] = 0;
        }
    }

private:
    /// Blocks lie in Morton order, the row in the lowest bit; the spare bits of the longer side come on top.
    Block BlockAt(uint32_t x, uint32_t y) const {
        const uint32_t column = x / blockWidth % columns;
        const uint32_t row = y / kBlockHeight % rows;
        const auto sharedBits = static_cast<uint32_t>(std::countr_zero(std::min(columns, rows)));
        size_t index = size_t{(column | row) >> sharedBits} << (2 * sharedBits);
        for (uint32_t bit = 0; bit < sharedBits; ++bit) {
            index |= size_t{Bits(row, bit, 1) | Bits(column, bit, 1) << 1} << (2 * bit);
        }
        Block block;
        std::memcpy(&block, data.data() + index * sizeof(Block), sizeof(Block));
        return block;
    }

    /// Eight bits a channel. A block's colour lies at its centre.
    Colour Upscale(uint32_t x, uint32_t y, Colour (*colourOf)(const Block&)) const {
        const uint32_t left = x - blockWidth / 2;
        const uint32_t top = y - kBlockHeight / 2;
        const std::array<uint32_t, 2> across = {blockWidth - left % blockWidth, left % blockWidth};
        const std::array<uint32_t, 2> down = {kBlockHeight - top % kBlockHeight, top % kBlockHeight};
        Colour sum{};
        for (uint32_t corner = 0; corner < 4; ++corner) {
            const Colour colour = colourOf(BlockAt(left + corner % 2 * blockWidth, top + corner / 2 * kBlockHeight));
            for (size_t i = 0; i < sum.size(); ++i) {
                sum[i] += colour[i] * across[corner % 2] * down[corner / 2];
            }
        }
        for (size_t i = 0; i < sum.size(); ++i) {
            const uint32_t sixteenths = twoBit ? sum[i] / 2 : sum[i];
            sum[i] = i == kAlpha ? sixteenths + (sixteenths >> 4) : (sixteenths >> 1) + (sixteenths >> 6);
        }
        return sum;
    }

    Modulation FourBitModulation(uint32_t x, uint32_t y) const {
        const Block block = BlockAt(x, y);
        const uint32_t code = Bits(block.modulation, 2 * PixelIndex(x, y), 2);
        if (block.HasAlternateMode()) {
            return {kPunchThroughWeights[code], code == kPunchThroughCode};
        }
        return {kWeights[code]};
    }

    /// A block holds one bit for each pixel, or two for every other pixel, like the squares of a chessboard.
    uint32_t StoredTwoBitWeight(uint32_t x, uint32_t y) const {
        const Block block = BlockAt(x, y);
        const uint32_t bit = PixelIndex(x, y);
        if (!block.HasAlternateMode()) {
            return Bits(block.modulation, bit, 1) * kFullWeight;
        }
        const uint32_t first = bit & ~1u;
        const bool lowBitIsFlag = first == kOneAxisBit || (first == kVerticalBit && UsesOneAxis(block));
        return lowBitIsFlag ? Bits(block.modulation, first + 1, 1) * kFullWeight
                            : kWeights[Bits(block.modulation, first, 2)];
    }

    uint32_t TwoBitWeight(uint32_t x, uint32_t y) const {
        const Block block = BlockAt(x, y);
        if (!block.HasAlternateMode() || (x + y) % 2 == 0) {
            return StoredTwoBitWeight(x, y);
        }
        const uint32_t horizontal = StoredTwoBitWeight(x - 1, y) + StoredTwoBitWeight(x + 1, y);
        const uint32_t vertical = StoredTwoBitWeight(x, y - 1) + StoredTwoBitWeight(x, y + 1);
        if (!UsesOneAxis(block)) {
            return (horizontal + vertical + 2) / 4;
        }
        return ((Bits(block.modulation, kVerticalBit, 1) != 0 ? vertical : horizontal) + 1) / 2;
    }

    uint32_t PixelIndex(uint32_t x, uint32_t y) const { return y % kBlockHeight * blockWidth + x % blockWidth; }
    static bool UsesOneAxis(const Block& block) { return Bits(block.modulation, kOneAxisBit, 1) != 0; }

    // Modulation bits of a chessboard block that say how the pixels in between are filled.
    static constexpr uint32_t kOneAxisBit = 0;
    static constexpr uint32_t kVerticalBit = 20;

    std::span<const uint8_t> data;
    bool twoBit = false;
    uint32_t blockWidth = 0;
    uint32_t columns = 0;
    uint32_t rows = 0;
};

} // namespace

bool DecompressPvrtc(std::span<const uint8_t> data, bool twoBitsPerPixel, uint32_t width, uint32_t height,
                     std::span<uint8_t> rgba) {
    const Level level(data, twoBitsPerPixel, width, height);
    if (!std::has_single_bit(width) || !std::has_single_bit(height) || !level.IsComplete() ||
        rgba.size() / 4 < size_t{width} * height) {
        return false;
    }
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            level.Decode(x, y, &rgba[(size_t{y} * width + x) * 4]);
        }
    }
    return true;
}
