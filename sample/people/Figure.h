#pragma once

#include "sample/writers/ModelWriter.h"

#include <string>

namespace sample::people {

/// The texture that the colours of an outfit tint.
constexpr const char* kClothTexture = "cloth";

struct Outfit {
    RgbaColour top{200, 104, 72};
    RgbaColour trousers{70, 80, 100};
    RgbaColour skin{226, 178, 146};
    RgbaColour hair{84, 58, 40};
};

/// A plain person on the common skeleton.
Model MakeFigure(const std::string& name, const Outfit& outfit = {});

} // namespace sample::people
