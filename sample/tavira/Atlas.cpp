#include "sample/tavira/Atlas.h"

#include "base/StringUtil.h"

#include <algorithm>
#include <stdexcept>

namespace sample::tavira {
namespace {

// Pixels around each picture that repeat its edge, so that filtering at the edge never reads a neighbour.
constexpr int kBorder = 2;

/// The picture with its edge pixels repeated `kBorder` times all round.
void CopyWithBorder(Image& atlas, const Image& picture, int frameX, int frameY) {
    for (int y = -kBorder; y < picture.Height() + kBorder; ++y) {
        for (int x = -kBorder; x < picture.Width() + kBorder; ++x) {
            atlas.Set(frameX + kBorder + x, frameY + kBorder + y, picture.At(x, y));
        }
    }
}

} // namespace

Atlas::Atlas(std::string atlasName, int width, int height) : name(std::move(atlasName)), atlas(width, height) {}

void Atlas::Add(int index, const Image& picture) {
    if (std::any_of(placements.begin(), placements.end(), [&](const Placement& p) { return p.index == index; })) {
        throw std::invalid_argument(FormatString("%s: picture %d added twice", name.c_str(), index));
    }
    const int frameWidth = picture.Width() + 2 * kBorder;
    const int frameHeight = picture.Height() + 2 * kBorder;
    if (shelfX + frameWidth > atlas.Width()) {
        shelfY += shelfHeight;
        shelfX = 0;
        shelfHeight = 0;
    }
    if (frameWidth > atlas.Width() || shelfY + frameHeight > atlas.Height()) {
        throw std::length_error(FormatString("%s: picture %d does not fit", name.c_str(), index));
    }
    CopyWithBorder(atlas, picture, shelfX, shelfY);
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
        entries[p.index] = FormatString("[[\"%s\", %d, %d, 0, 0, %d, %d, %d, %d, %d]]", name.c_str(), p.x, p.y, p.width,
                                        p.height, p.width + 2 * kBorder, p.height + 2 * kBorder, kBorder);
    }
    std::string text = "[\n";
    for (size_t i = 0; i < entries.size(); ++i) {
        text += "    " + entries[i] + (i + 1 < entries.size() ? ",\n" : "\n");
    }
    return ToBytes(text + "]\n");
}

} // namespace sample::tavira
