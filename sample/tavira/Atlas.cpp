#include "sample/tavira/Atlas.h"

#include "base/StringUtil.h"

#include <algorithm>
#include <stdexcept>

namespace sample::tavira {
namespace {

// Pixels around each picture that repeat its edge, so that filtering at the edge never reads a neighbour. They are
// a gutter of the atlas only: a border in the catalogue would count them into the picture's full size and so shift
// its visible part inwards.
constexpr int kGutter = 2;

/// The picture with its edge pixels repeated `kGutter` times all round.
void CopyWithGutter(Image& atlas, const Image& picture, int frameX, int frameY) {
    for (int y = -kGutter; y < picture.Height() + kGutter; ++y) {
        for (int x = -kGutter; x < picture.Width() + kGutter; ++x) {
            atlas.Set(frameX + kGutter + x, frameY + kGutter + y, picture.At(x, y));
        }
    }
}

} // namespace

Atlas::Atlas(std::string atlasName, int width, int height) : name(std::move(atlasName)), atlas(width, height) {}

void Atlas::Add(int index, const Image& picture) {
    if (std::any_of(placements.begin(), placements.end(), [&](const Placement& p) { return p.index == index; })) {
        throw std::invalid_argument(FormatString("%s: picture %d added twice", name.c_str(), index));
    }
    const int frameWidth = picture.Width() + 2 * kGutter;
    const int frameHeight = picture.Height() + 2 * kGutter;
    if (shelfX + frameWidth > atlas.Width()) {
        shelfY += shelfHeight;
        shelfX = 0;
        shelfHeight = 0;
    }
    if (frameWidth > atlas.Width() || shelfY + frameHeight > atlas.Height()) {
        throw std::length_error(FormatString("%s: picture %d does not fit", name.c_str(), index));
    }
    CopyWithGutter(atlas, picture, shelfX, shelfY);
    placements.push_back({index, shelfX, shelfY, picture.Width(), picture.Height()});
    shelfX += frameWidth;
    shelfHeight = std::max(shelfHeight, frameHeight);
}

Bytes Atlas::WriteCatalogue(int count) const {
    std::vector<std::string> entries(count, "[]");
    for (const Placement& p : placements) {
        if (p.index < 0 || p.index >= count) {
            throw std::out_of_range(FormatString("%s: picture %d outside the catalogue", name.c_str(), p.index));
        }
        // Atlas, frame x and y, trim offset x and y, full width and height, frame width and height, border.
        entries[p.index] = FormatString("[[\"%s\", %d, %d, 0, 0, %d, %d, %d, %d, 0]]", name.c_str(), p.x + kGutter,
                                        p.y + kGutter, p.width, p.height, p.width, p.height);
    }
    std::string text = "[\n";
    for (size_t i = 0; i < entries.size(); ++i) {
        text += "    " + entries[i] + (i + 1 < entries.size() ? ",\n" : "\n");
    }
    return ToBytes(text + "]\n");
}

} // namespace sample::tavira
