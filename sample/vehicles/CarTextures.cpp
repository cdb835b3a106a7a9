/*
 * Paints the textures that the vehicle models share and gives meshes their damaged look.
 * AddCarTextures generates the pictures pixel by pixel, adds them to the bundle and lists their
 * names in a dictionary for the level. The trims sit in one sheet: PaintTrim fills a square
 * according to its enum value and GetTrimArea finds it by the same arithmetic, so the two must
 * change together.
 */
#include "sample/vehicles/CarTextures.h"

#include "base/Convert.h"
#include "base/StringUtil.h"
#include "sample/Bundle.h"
#include "sample/Level.h"
#include "sample/writers/PvrWriter.h"
#include "sample/writers/TexDictionaryWriter.h"

#include <algorithm>
#include <cmath>

namespace sample::vehicles {
namespace {

constexpr int kSquare = 32;
constexpr int kSquaresAcross = 4;
constexpr int kTrimSize = kSquare * kSquaresAcross;
/// Its picture comes with the shell's.
constexpr const char* kEnvironmentTexture = "xv_vehicleenv128";

constexpr RgbaColour kRubber{34, 34, 38};
constexpr RgbaColour kSteel{176, 180, 186};
constexpr RgbaColour kRed{200, 30, 28};

/// `x` and `y` are from the middle of the square.
RgbaColour PaintTrim(Trim trim, int x, int y) {
    const float radius = std::hypot(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    const auto lamp = [&](RgbaColour glass) { return MixColours(glass, kRubber, radius / 70.0f); };
    switch (trim) {
    case Trim::Steel:
        return kSteel;
    case Trim::Seat:
        return {92, 76, 66};
    case Trim::Headlamp:
        return lamp({255, 252, 228});
    case Trim::RedLamp:
        return lamp(kRed);
    case Trim::BlueLamp:
        return lamp({40, 90, 240});
    case Trim::AmberLamp:
        return lamp({255, 196, 70});
    case Trim::Grille:
        // The mask keeps the bars regular across zero, where % would turn negative: rows -16 and
        // -15 are steel, then -8 and -7.
        return (y & 7) < 2 ? kSteel : kRubber;
    case Trim::Shutter:
        return (y & 3) == 0 ? MixColours(kSteel, kRubber, 0.4f) : kSteel;
    case Trim::Plate:
        return std::abs(y) < 7 && std::abs(x) < 12 && (x & 3) != 0 ? kRubber : kWhite;
    case Trim::Cross:
        return std::min(std::abs(x), std::abs(y)) < 4 && radius < 13.0f ? RgbaColour(30, 140, 80) : kWhite;
    case Trim::Hub: {
        const bool slot = radius > 4.0f && radius < 8.0f &&
                          std::sin(5.0f * std::atan2(static_cast<float>(y), static_cast<float>(x))) > 0.3f;
        return radius > 10.0f || slot ? kRubber : kSteel;
    }
    case Trim::Rubber:
        break;
    }
    // Rubber ends up here, and so do the sheet's last four squares, whose values have no name in
    // Trim.
    return kRubber;
}

/// Across the sweep from the tips (v = 0) to the hub (v = 1): a faint haze, thickest where the blade tips run.
RgbaColour PaintRotorSweep(int /*x*/, int y) {
    constexpr int kHeight = 64;
    const float fromRim = (static_cast<float>(y) + 0.5f) / kHeight;
    const float tips = std::exp(-std::pow((fromRim - 0.06f) / 0.04f, 2.0f));
    const float rings = 0.5f + 0.5f * std::cos(fromRim * 40.0f);
    const float haze = 0.16f + 0.08f * rings;
    // The outermost row is fully clear, as its fromRim is 0.008. At row 3, or 0.055, the tips'
    // track wins with about 0.54 over a haze of 0.16 to 0.24.
    const float alpha = std::min(std::max(haze, 0.55f * tips), 1.0f) * (fromRim > 0.01f ? 1.0f : 0.0f);
    return {236, 238, 242, SaturatingCast<uint8_t>(alpha * 255.0f)};
}

} // namespace

UvRect GetTrimArea(Trim trim) {
    const int left = static_cast<int>(trim) % kSquaresAcross * kSquare;
    const int top = static_cast<int>(trim) / kSquaresAcross * kSquare;
    const auto at = [](int x, int y) { return CVector2D(static_cast<float>(x), static_cast<float>(y)) / kTrimSize; };
    // Two pixels are left out along each edge, so that filtering does not pull in a neighbouring
    // square. RedLamp, value 4, gets (2, 34) to (30, 62), divided by 128.
    return {at(left + 2, top + 2), at(left + kSquare - 2, top + kSquare - 2)};
}

Mesh Dented(Mesh mesh) {
    for (Material& material : mesh.materials) {
        // Trim keeps its texture, for its mapping points at a square of that sheet. Other
        // materials change texture but keep their colour, by which the game finds the paint.
        if (material.texture != kTrimTexture) {
            material = {kDentedTexture, material.colour};
        }
    }
    for (MeshStrip& strip : mesh.strips) {
        for (MeshVertex& vertex : strip.vertices) {
            const CVector at = vertex.position;
            const CVector buckle(std::sin(at.y * 5.0f + at.z * 7.0f), std::sin(at.x * 4.0f),
                                 1.0f + std::sin(at.x * 3.0f + at.y));
            // The shift depends on position alone, so vertices at the same place move together and
            // no seam opens. It is zero at the origin, where the hinge is, and z moves only
            // upward, by 0.09 at most.
            vertex.position += buckle * (0.045f * std::min(at.Length(), 1.0f));
        }
    }
    return mesh;
}

void AddCarTextures(Bundle& bundle, Level& level) {
    const auto trim = [](int x, int y) {
        // Pixel (100, 40) is in column 3 of row 1, so it belongs to value 7, Grille, at (-12, -8)
        // from the square's middle.
        return PaintTrim(static_cast<Trim>(y / kSquare * kSquaresAcross + x / kSquare), x % kSquare - kSquare / 2,
                         y % kSquare - kSquare / 2);
    };
    const auto dents = [](int x, int y) {
        const float crease =
            std::sin(static_cast<float>(x + 2 * y) * 0.3f + 2.0f * std::sin(static_cast<float>(x - y) * 0.25f));
        return MixColours(kWhite, kRubber, 0.15f + 0.45f * std::pow(crease, 4.0f));
    };
    const std::pair<const char*, Image> pictures[] = {{kPaintTexture, Image(8, 8, kWhite)},
                                                      {kDentedTexture, Image::Generate(kSquare, kSquare, dents)},
                                                      {kTrimTexture, Image::Generate(kTrimSize, kTrimSize, trim)},
                                                      {kRotorSweepTexture, Image::Generate(4, 64, PaintRotorSweep)}};
    std::vector<TextureName> names{{kEnvironmentTexture}};
    for (const auto& [name, picture] : pictures) {
        names.push_back({name});
        bundle.AddFile(FormatString("Textures_PVR/generic/%s.pvr", name), WritePvr(picture));
    }
    level.AddGenericTextures("vehicles", WriteTexDictionary(names));
}

} // namespace sample::vehicles
