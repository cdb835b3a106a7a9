#pragma once

#include "sample/Bytes.h"
#include "sample/writers/Image.h"

#include <string>
#include <vector>

namespace sample::tavira {

/// Packs the account screens' pictures into one atlas and describes where each one lies, as the screens' resource
/// manager reads it: one array per picture, holding one array per resolution tier.
class Atlas {
public:
    /// `name` is the atlas file's name without folder or extension.
    Atlas(std::string name, int width, int height);

    /// Puts the picture at catalogue position `index`, which must still be free. Throws when it does not fit.
    void Add(int index, const Image& picture);
    /// The catalogue with `count` positions; those given no picture are empty.
    Bytes WriteCatalogue(int count) const;
    const Image& GetImage() const { return atlas; }

private:
    struct Placement {
        int index = -1;
        int x = 0; ///< The corner of the picture's place, gutter included. Pixels.
        int y = 0;
        int width = 0; ///< The picture itself, gutter not included.
        int height = 0;
    };

    std::string name;
    Image atlas;
    std::vector<Placement> placements;
    int shelfX = 0;      ///< Where the next frame goes on the current shelf.
    int shelfY = 0;      ///< The current shelf's top.
    int shelfHeight = 0; ///< The tallest frame on it so far.
};

} // namespace sample::tavira
