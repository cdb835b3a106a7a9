#pragma once

#include "sample/writers/Image.h"
#include "sample/writers/ModelWriter.h"

#include <string>

namespace sample::people {

enum class Build { Man, HeavyMan, Woman };
enum class Top { TShirt, Jumper, Striped, Jacket, Suit, Uniform, Workwear };
enum class Bottom { Trousers, Shorts, Skirt };
enum class Headwear { ShortHair, LongHair, Bald, WoollyHat, PeakedCap, Helmet };

struct Look {
    Build build = Build::Man;
    RgbaColour skin{226, 178, 146};
    RgbaColour hair{84, 58, 40};
    Top top = Top::Jumper;
    RgbaColour topColour{200, 104, 72};
    RgbaColour trim{232, 226, 208}; ///< The shirt under a jacket, stripes, a badge.
    Bottom bottom = Bottom::Trousers;
    RgbaColour bottomColour{70, 80, 100};
    Headwear headwear = Headwear::ShortHair;
    RgbaColour hat = {};
    bool beard = false;
};

/// A person on the common skeleton. Their one texture, which `PaintFigure` gives, has the same name.
Model MakeFigure(const std::string& name, const Look& look = {});
Image PaintFigure(const Look& look);

} // namespace sample::people
