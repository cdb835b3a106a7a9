// Each picture is a function of a point that runs from -1 to 1 across it.
#include "base/Convert.h"
#include "base/MathUtil.h"
#include "base/Vector.h"
#include "sample/Bundle.h"
#include "sample/art/ParticlePictures.h"
#include "sample/sky/GroundMarks.h"
#include "sample/sky/Sky.h"
#include "sample/writers/PngWriter.h"
#include "sample/writers/TexDictionaryWriter.h"

#include <algorithm>
#include <cmath>

namespace sample {
namespace {

float Saturate(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

// Gives the same value from 0 to 1 for the same cell and seed. The unsigned arithmetic is meant to
// wrap around, and the low 16 bits of the mixed result are used.
float Hash(int x, int y, uint32_t seed) {
    uint32_t bits = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    bits = (bits ^ bits >> 13) * 1274126177u;
    return static_cast<float>((bits ^ bits >> 16) & 0xFFFF) / 65535.0f;
}

/// Smooth noise from 0 to 1 that tiles, with `cells` bumps across the picture.
float Noise(CVector2D p, int cells, uint32_t seed) {
    // Maps -1 to 1 onto 0 to `cells`. Points below -1 would break the cell numbers, so callers
    // pass points inside the picture.
    const CVector2D at = (p + CVector2D(1.0f, 1.0f)) * (static_cast<float>(cells) / 2.0f);
    const auto x = SaturatingCast<int>(at.x);
    const auto y = SaturatingCast<int>(at.y);
    const auto ease = [](float t) { return t * t * (3.0f - 2.0f * t); };
    const auto row = [&](int line) {
        // The remainder joins the last cell to the first: with 4 cells, cell 3 blends into cell 0.
        // That is what makes the noise tile.
        return Lerp(Hash(x % cells, line % cells, seed), Hash((x + 1) % cells, line % cells, seed),
                    ease(at.x - std::floor(at.x)));
    };
    return Lerp(row(y), row(y + 1), ease(at.y - std::floor(at.y)));
}

float Billows(CVector2D p, int cells, uint32_t seed) {
    // The weights 4, 2 and 1 add up to 7, so the sum stays from 0 to 1. Doubling the cells keeps
    // the tiling.
    return (4.0f * Noise(p, cells, seed) + 2.0f * Noise(p, 2 * cells, seed) + Noise(p, 4 * cells, seed)) / 7.0f;
}

// 1 in the middle and 0 from a distance of 1 on, so the corners of a picture stay empty.
float Falloff(CVector2D p) {
    return Saturate(1.0f - p.Length());
}

float Glow(CVector2D p) {
    return Square(Falloff(p));
}

float Star(CVector2D p) {
    // A ray follows each axis and is gone 1/14 away from it. Glow then fades it towards the edge.
    const float rays = Saturate(1.0f - 14.0f * std::min(std::abs(p.x), std::abs(p.y)));
    return std::pow(Falloff(p), 4.0f) * 1.8f + 0.3f * rays * Glow(p);
}

float Disc(CVector2D p) {
    // Full up to a radius of 0.9, then a soft rim down to 0 at 1.
    return Saturate(Falloff(p) * 10.0f);
}

float Moon(CVector2D p) {
    // Scaling the point by 1.8 shrinks the disc to a radius of about 0.56, which leaves room for
    // the faint glow around it.
    return std::max(Disc(p * 1.8f) * (0.7f + 0.45f * Billows(p, 6, 3)), 0.3f * Glow(p));
}

float Ring(CVector2D p) {
    // Brightest at a radius of 0.8 and gone 1/7 to either side.
    return Saturate(1.0f - 7.0f * std::abs(p.Length() - 0.8f));
}

float Hexagon(CVector2D p) {
    // The larger of the two distances gives the nearest side, so the shape is flat at top and
    // bottom and has its points at left and right.
    return Saturate((0.85f - std::max(std::abs(p.y), 0.866f * std::abs(p.x) + 0.5f * std::abs(p.y))) * 10.0f);
}

float Line(CVector2D p) {
    return Glow({p.x, p.y * 3.0f});
}

float WetGlow(CVector2D p) {
    // The noise takes only the height, so it cuts the glow into level bands.
    return Glow(p) * (0.5f + Noise({0.0f, p.y}, 24, 5));
}

// The seed is a template argument so that each cloud is a plain function, which the table's
// `paint` pointer can hold.
template <uint32_t Seed>
float Cloud(CVector2D p) {
    return Saturate(2.2f * Falloff(p) * (0.25f + Billows(p, 4, Seed)) - 0.2f);
}

float Ripples(CVector2D p) {
    // Peaks where the noise crosses one half, and the sixth power thins that to fine lines: noise
    // of 0.6 is already down to 0.26.
    return std::pow(1.0f - std::abs(2.0f * Billows(p, 8, 21) - 1.0f), 6.0f);
}

float Water(CVector2D p) {
    return 0.76f + 0.18f * Billows(p, 6, 20) + 0.08f * Ripples(p);
}

float Foam(CVector2D p) {
    return Saturate(2.0f * Billows(p, 4, 22) - 0.3f);
}

float Rain(CVector2D p) {
    // Splits the width into 32 lanes with one drop each. A random start for each lane and the wrap
    // at 2, the full height, let the rain tile from top to bottom.
    const float lane = (p.x + 1.0f) * 16.0f;
    const float drop = std::fmod(p.y + 1.0f + 2.0f * Hash(SaturatingCast<int>(lane), 0, 23), 2.0f);
    return Saturate(1.0f - 4.0f * std::abs(lane - std::floor(lane) - 0.5f)) *
           Saturate(1.0f - 5.0f * std::abs(drop - 0.2f));
}

enum class Ink {
    Light, ///< The value is the brightness, for adding.
    Cover, ///< White; the value is the opacity.
};

struct EffectPicture {
    const char* name = nullptr;
    int size = 0; ///< Pixels.
    Ink ink = Ink::Light;
    float (*paint)(CVector2D) = nullptr;
};

constexpr EffectPicture kPictures[] = {
    {"coronastar", 128, Ink::Light, Star},
    {"corona", 64, Ink::Light, Glow},
    {"coronamoon", 128, Ink::Light, Moon},
    {"coronareflect", 64, Ink::Light, WetGlow},
    {"coronaheadlightline", 64, Ink::Light, Line},
    {"coronahex", 64, Ink::Light, Hexagon},
    {"coronacircle", 64, Ink::Light, Disc},
    {"coronaringa", 64, Ink::Light, Ring},
    {"streek", 64, Ink::Light, Line},
    {"cloud1", 128, Ink::Light, Cloud<1>},
    {"cloud2", 128, Ink::Light, Cloud<2>},
    {"cloud3", 128, Ink::Light, Cloud<3>},
    {"cloudhilit", 64, Ink::Light, Cloud<4>},
    {"cloudmasked", 128, Ink::Cover, Cloud<4>},
    {"waterclear256", 256, Ink::Light, Water},
    {"waterreflection2", 128, Ink::Light, Ripples},
    {"waterwake", 64, Ink::Cover, Foam},
    {"raindrop4", 128, Ink::Light, Rain},
    {"firehose", 64, Ink::Cover, Foam},
    {"shad_exp", 64, Ink::Light, Glow},
};

Image Paint(const EffectPicture& picture) {
    const auto coordinate = [&picture](int pixel) {
        // Takes the middle of the pixel: with 64 pixels the first is at -0.984 and the last at
        // 0.984, so pictures are symmetrical.
        return static_cast<float>(2 * pixel + 1) / static_cast<float>(picture.size) - 1.0f;
    };
    return Image::Generate(picture.size, picture.size, [&](int x, int y) {
        // Some painters go above 1, such as Star in its middle; the cast holds them at 255.
        const auto value = SaturatingCast<uint8_t>(picture.paint({coordinate(x), coordinate(y)}) * 255.0f);
        return picture.ink == Ink::Light ? RgbaColour(value, value, value) : RgbaColour(255, 255, 255, value);
    });
}

} // namespace

void AddEffectTextures(Bundle& bundle) {
    std::vector<TextureName> names;
    for (const EffectPicture& picture : kPictures) {
        names.push_back({picture.name});
        bundle.AddFile("Textures_Shared/particle/" + names.back().name + ".png", WritePng(Paint(picture)));
    }
    AddParticlePictures(bundle, names);
    AddGroundMarkPictures(bundle, names);
    // Written last, after both calls above have been given the list of names.
    bundle.AddFile("Models/particle.txd", WriteTexDictionary(names));
}

} // namespace sample
