#pragma once

#include <vector>

#include "base/RgbaColour.h"

namespace sample {

/// An RGBA picture, row by row from the top, which is texture coordinate v = 0.
class Image {
public:
    /// Throws unless both sizes are positive.
    Image(int imageWidth, int imageHeight, RgbaColour fill = {});

    /// A picture whose pixel (x, y) is `paint(x, y)`.
    template <typename Paint>
    static Image Generate(int imageWidth, int imageHeight, Paint paint) {
        Image image(imageWidth, imageHeight);
        for (int y = 0; y < imageHeight; ++y) {
            for (int x = 0; x < imageWidth; ++x) {
                image.Set(x, y, paint(x, y));
            }
        }
        return image;
    }

    int Width() const { return width; }
    int Height() const { return height; }
    const std::vector<RgbaColour>& Pixels() const { return pixels; }

    /// Outside the picture, the nearest pixel of its edge.
    RgbaColour At(int x, int y) const;

    // Whatever these draw outside the picture is dropped.
    void Set(int x, int y, RgbaColour colour);
    /// Lays the colour over the pixel by its alpha.
    void Blend(int x, int y, RgbaColour colour);
    void FillRect(int left, int top, int rectWidth, int rectHeight, RgbaColour colour);
    /// Lays another picture over this one by its alpha.
    void Draw(const Image& source, int left, int top);

    /// The next mip level. Colours count by their alpha, so that cut-outs get no dark fringe.
    Image Halved() const;

    bool IsOpaque() const;

private:
    bool Contains(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }

    int width = 0;
    int height = 0;
    std::vector<RgbaColour> pixels;
};

} // namespace sample
