/*
 * Stores a picture as one row-major pixel array and paints on it. Reads clamp to the edge and
 * writes outside are dropped, so a shape may hang over the border. Blend and Halved both leave the
 * averaging of colours to Mix, with weights made from alpha.
 */
#include "sample/writers/Image.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

namespace sample {
namespace {

constexpr int kOpaque = 255;

struct Weighted {
    RgbaColour colour;
    int weight = 0;
};

/// The rounded weighted mean of red, green and blue; the plain mean when nothing has weight.
RgbaColour Mix(std::initializer_list<Weighted> parts, int alpha) {
    // If all weights are 0, total would be 0 and the division would fail, so every part then
    // counts once.
    const bool weightless =
        std::all_of(parts.begin(), parts.end(), [](const Weighted& part) { return part.weight == 0; });
    const auto mean = [&](uint8_t RgbaColour::*channel) {
        int sum = 0;
        int total = 0;
        for (const Weighted& part : parts) {
            const int weight = weightless ? 1 : part.weight;
            sum += part.colour.*channel * weight;
            total += weight;
        }
        // Adding half the divisor rounds to nearest: sum 5 over total 2 gives (5 + 1) / 2 = 3.
        return static_cast<uint8_t>((sum + total / 2) / total);
    };
    return {mean(&RgbaColour::red), mean(&RgbaColour::green), mean(&RgbaColour::blue), static_cast<uint8_t>(alpha)};
}

} // namespace

Image::Image(int imageWidth, int imageHeight, RgbaColour fill) : width(imageWidth), height(imageHeight) {
    // At needs this too, because std::clamp must not get an upper bound below 0.
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("an image needs at least one pixel");
    }
    pixels.assign(static_cast<size_t>(width) * height, fill);
}

RgbaColour Image::At(int x, int y) const {
    return pixels[static_cast<size_t>(std::clamp(y, 0, height - 1)) * width + std::clamp(x, 0, width - 1)];
}

void Image::Set(int x, int y, RgbaColour colour) {
    if (Contains(x, y)) {
        pixels[static_cast<size_t>(y) * width + x] = colour;
    }
}

void Image::Blend(int x, int y, RgbaColour colour) {
    // Over a fully transparent pixel both weights would be 0, and Mix would change its hidden
    // colour.
    if (colour.alpha == 0) {
        return;
    }
    const RgbaColour under = At(x, y);
    // Both weights are alphas times 255. Alpha 128 over an opaque pixel gives 32640 and 32385,
    // which add up to 65025, so the result stays at alpha 255.
    const int overWeight = colour.alpha * kOpaque;
    const int underWeight = under.alpha * (kOpaque - colour.alpha);
    Set(x, y, Mix({{colour, overWeight}, {under, underWeight}}, (overWeight + underWeight + kOpaque / 2) / kOpaque));
}

void Image::FillRect(int left, int top, int rectWidth, int rectHeight, RgbaColour colour) {
    for (int y = top; y < top + rectHeight; ++y) {
        for (int x = left; x < left + rectWidth; ++x) {
            Set(x, y, colour);
        }
    }
}

void Image::Draw(const Image& source, int left, int top) {
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x) {
            Blend(left + x, top + y, source.At(x, y));
        }
    }
}

Image Image::Halved() const {
    return Generate(std::max(width / 2, 1), std::max(height / 2, 1), [this](int x, int y) {
        // In a picture one pixel wide or high, the odd coordinates clamp back to 0.
        const RgbaColour a = At(2 * x, 2 * y);
        const RgbaColour b = At(2 * x + 1, 2 * y);
        const RgbaColour c = At(2 * x, 2 * y + 1);
        const RgbaColour d = At(2 * x + 1, 2 * y + 1);
        return Mix({{a, a.alpha}, {b, b.alpha}, {c, c.alpha}, {d, d.alpha}},
                   (a.alpha + b.alpha + c.alpha + d.alpha + 2) / 4);
    });
}

bool Image::IsOpaque() const {
    return std::all_of(pixels.begin(), pixels.end(), [](RgbaColour pixel) { return pixel.alpha == kOpaque; });
}

} // namespace sample
