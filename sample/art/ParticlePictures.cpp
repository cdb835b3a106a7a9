// Each picture is a function of a point that runs from -1 to 1 across it, and of its frame in an animation.
#include "sample/art/ParticlePictures.h"

#include "base/Convert.h"
#include "base/MathUtil.h"
#include "base/Vector.h"
#include "sample/Bundle.h"
#include "sample/writers/PngWriter.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace sample {
namespace {

// The painters work in the range -1 to 1 and do not know this size, so changing it resamples the
// pictures without moving their shapes.
constexpr int kPictureSize = 64; ///< Pixels.

// The painters let their sums run past 0 and 1 and cut them back here, which is how soft ramps get
// flat, fully covered middles.
float Saturate(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

// A repeatable pseudo-random value from 0 to 1, both included, for a grid point. It keeps no
// state, so the pictures come out the same on every run. The arithmetic is unsigned and wraps, and
// negative coordinates are fine.
float Hash(int x, int y, uint32_t seed) {
    uint32_t bits =
        static_cast<uint32_t>(x) * 2654435761u ^ static_cast<uint32_t>(y) * 2246822519u ^ seed * 3266489917u;
    bits = (bits ^ bits >> 15) * 2246822519u;
    return static_cast<float>((bits ^ bits >> 13) & 0xFFFF) / 65535.0f;
}

// Smooth value noise from 0 to 1 with the given number of cells across the picture. With 3 cells,
// p.x = 0 falls at 1.5, halfway between the values of columns 1 and 2. Points beyond -1 and 1
// simply fall in further cells, which Rubber relies on.
float Noise(CVector2D p, int cells, uint32_t seed) {
    const CVector2D at = (p + CVector2D(1.0f, 1.0f)) * (static_cast<float>(cells) / 2.0f);
    const int x = SaturatingCast<int>(std::floor(at.x));
    const int y = SaturatingCast<int>(std::floor(at.y));
    // The curve is flat at 0 and 1, so neighbouring cells meet without a crease.
    const auto ease = [](float t) { return t * t * (3.0f - 2.0f * t); };
    const float fx = ease(at.x - std::floor(at.x));
    const auto row = [&](int line) { return Lerp(Hash(x, line, seed), Hash(x + 1, line, seed), fx); };
    return Lerp(row(y), row(y + 1), ease(at.y - std::floor(at.y)));
}

// Three layers of noise, each twice as fine and half as strong as the one before. Dividing by 4 +
// 2 + 1 = 7 keeps the sum within 0 to 1.
float Puffy(CVector2D p, uint32_t seed) {
    return (4.0f * Noise(p, 3, seed) + 2.0f * Noise(p, 6, seed) + Noise(p, 12, seed)) / 7.0f;
}

// A cone: 1 at the centre, falling evenly to 0 at the radius and staying 0 beyond it. The radius
// must not be zero.
float Round(CVector2D p, float radius = 1.0f) {
    return Saturate(1.0f - p.Length() / radius);
}

/// What a picture paints at a point: brightness and cover, and the tint of what is covered.
struct Ink {
    // Becomes the alpha. A painter that returns this value alone leaves the tint white.
    float cover = 0.0f;
    CVector tint{1.0f, 1.0f, 1.0f};
};

using Painter = Ink (*)(CVector2D p, int frame);

// The puff widens from a radius of 0.75 in frame 0 to 0.99 in frame 4, and each frame has its own
// noise seed. Subtracting 0.15 at the end removes the faintest haze around it.
Ink Smoke(CVector2D p, int frame) {
    const float grown = 0.75f + 0.06f * static_cast<float>(frame);
    return {Saturate(Round(p, grown) * (0.3f + 1.4f * Puffy(p, 11 + frame)) * 1.4f - 0.15f)};
}

Ink Flame(CVector2D p, int frame) {
    // The noise is never negative, so it can only push the flame upwards, by up to 0.25; y grows
    // downwards.
    const CVector2D flicker{p.x, p.y + 0.25f * Noise(p, 5, 30 + frame)};
    const float heat = Saturate(Round({flicker.x * 1.4f, flicker.y}, 0.95f) * (0.6f + Puffy(p, 31 + frame)));
    // One heat value drives both cover and colour: the rim is orange, and at full heat green
    // reaches 1 and blue 0.5, a pale yellow.
    return {Saturate(heat * 1.6f), {1.0f, 0.35f + 0.65f * heat, 0.1f + 0.4f * heat * heat}};
}

Ink Explosion(CVector2D p, int frame) {
    // Runs from 0 to 1 over the six frames listed in the table, so a different frame count there
    // needs a different divisor here.
    const float age = static_cast<float>(frame) / 5.0f;
    const float body = Saturate(Round(p, 0.7f + 0.3f * age) * (0.4f + 1.2f * Puffy(p, 40 + frame)) * 1.5f);
    // Where the body is solid, heat falls from 1 in frame 0 to 0.3 in frame 5, so the ball darkens
    // towards red as it grows.
    const float heat = Saturate(body * (1.3f - age));
    return {body, {1.0f, 0.3f + 0.6f * heat, 0.05f + 0.5f * heat * heat}};
}

Ink Spark(CVector2D p, int) {
    const float core = std::pow(Round(p), 3.0f);
    // The smaller of the two distances is near zero along either axis, which makes a cross of four
    // rays.
    const float rays = Saturate(1.0f - 10.0f * std::min(std::abs(p.x), std::abs(p.y))) * Round(p);
    return {Saturate(core * 2.0f + 0.5f * rays)};
}

Ink Dot(CVector2D p, int) {
    // Multiplying the cone by 4 gives a disc that is solid up to 0.6 and fades out at 0.8.
    return {Saturate(Round(p, 0.8f) * 4.0f)};
}

Ink Drop(CVector2D p, int) {
    return {Saturate(Round({p.x * 2.5f, p.y}, 0.9f) * 2.5f)};
}

Ink Splat(CVector2D p, int frame) {
    // The noise moves the rim between 0.45 and 0.8 from point to point, which makes the blot
    // ragged yet keeps it inside the picture.
    const float edge = 0.45f + 0.35f * Noise(p, 6, 50 + frame);
    return {Saturate((edge - p.Length()) * 8.0f)};
}

Ink Splash(CVector2D p, int frame) {
    const float radius = 0.35f + 0.12f * static_cast<float>(frame);
    // The ring's radius grows by 0.12 a frame, from 0.35 to 0.83 in the fifth, and it fades out a
    // sixth of a unit to each side.
    const float ring = Saturate(1.0f - 6.0f * std::abs(p.Length() - radius));
    // Soft-edged, so that the drops do not show as the squares of the noise's grid.
    const float droplets = 0.8f * Saturate((Noise(p, 10, 60 + frame) - 0.65f) * 5.0f);
    return {Saturate(ring * (0.5f + Noise(p, 8, 61)) + droplets * Round(p, radius + 0.3f)), {0.9f, 0.95f, 1.0f}};
}

Ink SplashUp(CVector2D p, int frame) {
    const float height = 0.6f + 0.3f * static_cast<float>(frame);
    const float column = Saturate(1.0f - std::abs(p.x) * 3.0f) * Saturate((height - std::abs(p.y + 0.3f)) * 4.0f);
    return {Saturate(column * (0.4f + Noise(p, 8, 70 + frame))), {0.9f, 0.95f, 1.0f}};
}

Ink Spray(CVector2D p, int frame) {
    return {Saturate(Round(p) * (Noise(p, 10, 80 + frame) * 2.0f - 0.4f)), {0.9f, 0.95f, 1.0f}};
}

Ink Flash(CVector2D p, int frame) {
    // The divisor stays above 0.1 because x lies strictly between -1 and 1. The frame number makes
    // the streak thinner: at the centre its half-height is 1.1 / 4 = 0.275 in frame 0 and 1.1 / 7,
    // about 0.157, in frame 3.
    const float star = Saturate(1.0f - (4.0f + static_cast<float>(frame)) * std::abs(p.y) / (1.1f - std::abs(p.x)));
    return {Saturate(std::pow(Round(p), 2.0f) * 2.5f + star * Round(p)), {1.0f, 0.9f, 0.6f}};
}

Ink Shell(CVector2D p, int) {
    const float body = std::abs(p.x) < 0.25f && std::abs(p.y) < 0.7f ? 1.0f : 0.0f;
    return {body, {1.0f, 0.8f, 0.35f}};
}

Ink Debris(CVector2D p, int frame) {
    // Gives -0.3, 0, 0.3 and again -0.3, so the fourth shard repeats the first one's outline and
    // differs only in its shading.
    const float skew = 0.3f * static_cast<float>(frame % 3) - 0.3f;
    const float shard = (std::abs(p.x + skew * p.y) + std::abs(p.y * 1.3f)) < 0.8f ? 1.0f : 0.0f;
    return {shard, CVector(0.75f, 0.75f, 0.75f) * (0.7f + 0.3f * Noise(p, 4, 90 + frame))};
}

Ink Leaf(CVector2D p, int) {
    const float blade = Saturate((0.55f - std::abs(p.x) - 0.4f * p.y * p.y) * 8.0f);
    const float vein = Saturate(1.0f - 30.0f * std::abs(p.x)) * 0.3f;
    return {blade, {0.45f - vein, 0.65f - vein, 0.2f}};
}

/// A brown autumn leaf, the second kind of litter.
Ink DryLeaf(CVector2D p, int frame) {
    // Swapping x and y lays the leaf on its side. Only the cover is taken over, so the green and
    // the vein are dropped.
    const Ink leaf = Leaf({p.y, p.x}, frame);
    return {leaf.cover, {0.62f, 0.42f, 0.18f}};
}

/// Sky over a street, as a pane of glass mirrors it: pale blue above, the grey of facades below.
Ink GlassSky(CVector2D p, int) {
    const float up = Saturate(0.5f - 0.5f * p.y);
    return {1.0f, {0.55f + 0.3f * up, 0.6f + 0.3f * up, 0.65f + 0.3f * up}};
}

Ink Paper(CVector2D p, int) {
    const bool sheet = std::abs(p.x) < 0.7f && std::abs(p.y) < 0.85f;
    // One rule every quarter unit. Adding 1 keeps the argument of fmod positive.
    const bool line = std::fmod(p.y + 1.0f, 0.25f) < 0.05f && std::abs(p.x) < 0.55f;
    return {sheet ? 1.0f : 0.0f, line ? CVector(0.55f, 0.55f, 0.6f) : CVector(1.0f, 1.0f, 0.97f)};
}

Ink Bird(CVector2D p, int frame) {
    // Gives 0.5, 0.15, -0.2 and 0.15: frame 3 reuses the middle position, so the run of four loops
    // as a full wingbeat.
    const float beat = 0.5f - 0.35f * static_cast<float>(frame % 4 == 3 ? 1 : frame);
    const float wingY = beat * std::abs(p.x);
    const float wing = Saturate((0.14f - std::abs(p.y - wingY)) * 12.0f) * Saturate((0.95f - std::abs(p.x)) * 8.0f);
    return {Saturate(wing + Saturate((0.18f - p.Length()) * 10.0f))};
}

Ink Boat(CVector2D p, int frame) {
    const float hull = (p.y > 0.1f && p.y < 0.35f && std::abs(p.x) < 0.8f - (p.y - 0.1f)) ? 1.0f : 0.0f;
    // The left wall moves by 0.05 a frame, narrowing the cabin from 0.55 in frame 0 to 0.2 in
    // frame 7.
    const float cabin = (p.y > -0.15f && p.y <= 0.1f && p.x > -0.3f + 0.05f * frame && p.x < 0.25f) ? 1.0f : 0.0f;
    return {std::max(hull, cabin), {0.85f, 0.85f, 0.9f}};
}

Ink Wake(CVector2D p, int) {
    return {Saturate(Round(p) * (Noise(p, 8, 95) * 1.6f - 0.2f))};
}

Ink Haze(CVector2D p, int) {
    return {0.25f * Round(p)};
}

Ink Rubber(CVector2D p, int frame) {
    return Smoke(p * 1.1f, frame);
}

Ink Skid(CVector2D p, int) {
    // Four whole waves fit the height, so the tread's pattern ends in the phase in which it
    // starts.
    const float tread = 0.75f + 0.25f * std::sin((p.y + 1.0f) * kPi * 4.0f);
    const float edge = Saturate((0.95f - std::abs(p.x)) * 10.0f);
    return {edge * tread * (0.6f + 0.4f * Noise(p, 16, 99))};
}

Ink HitMark(CVector2D p, int) {
    const float ring = Saturate(1.0f - 5.0f * std::abs(p.Length() - 0.6f));
    return {Saturate(ring + Saturate(1.0f - 8.0f * std::min(std::abs(p.x), std::abs(p.y))) * Round(p, 0.5f))};
}

// One row of the table below: a painter and how its frames are named. The table fills it by
// position, so the order of the fields matters.
struct Picture {
    const char* name = nullptr;
    int frames = 1; ///< A numbered run of pictures when above 1.
    int firstNumber = 1;
    int digits = 1; ///< Of the frame number that follows the name, padded with zeros.
    Painter paint = nullptr;
    bool light = false; ///< Colour scaled by cover, black where bare, for pictures that one/one blending also draws.
};

// Several names may share a painter. Rows with one frame get no number, so their firstNumber and
// digits have no effect.
constexpr Picture kPictures[] = {
    {"smokeII_3", 1, 0, 1, Smoke},      {"boatwake2", 1, 0, 1, Wake},        {"flame1", 1, 0, 1, Flame},
    {"flame5", 1, 0, 1, Flame},         {"rainsmall", 1, 0, 1, Dot},         {"blood", 1, 0, 1, Dot},
    {"bloodsplat2", 1, 0, 1, Splat},    {"gunge", 1, 0, 1, Splat},           {"collisionsmoke", 1, 0, 1, Smoke},
    {"bullethitsmoke", 1, 0, 1, Smoke}, {"gunshell", 1, 0, 1, Shell},        {"spark", 1, 0, 1, Spark},
    {"ballot_paper", 1, 0, 1, Paper},   {"gunsmoke3", 1, 0, 1, Smoke},       {"heathaze", 1, 0, 1, Haze},
    {"beastie", 1, 0, 1, Bird},         {"mphit", 1, 0, 1, HitMark},         {"gameleaf01_64", 1, 0, 1, Leaf},
    {"letter", 1, 0, 1, Paper},         {"raindrip64", 1, 0, 1, Drop},       {"raindripb64", 1, 0, 1, Drop},
    {"raindrip64_d", 1, 0, 1, Drop},    {"particleskid", 1, 0, 1, Skid},     {"splash_up", 2, 1, 1, SplashUp},
    {"waterspray", 3, 1, 1, Spray},     {"gunflash", 4, 1, 1, Flash},        {"birdf_", 4, 1, 2, Bird},
    {"cardebris_", 4, 1, 2, Debris},    {"carsplash_", 4, 1, 2, Splash},     {"smoke", 5, 1, 1, Smoke, true},
    {"rubber", 5, 1, 1, Rubber},        {"splash", 5, 1, 1, Splash},         {"explo", 6, 1, 2, Explosion},
    {"boats_", 8, 1, 2, Boat},          {"gameleaf02_64", 1, 0, 1, DryLeaf}, {"newspaper01_64", 1, 0, 1, Paper},
    {"newspaper02_64", 1, 0, 1, Paper}, {"glass_envmap", 1, 0, 1, GlassSky},
};

/// Every particle system blends by source alpha, so a picture keeps its own colour and the cover goes in alpha alone:
/// colour scaled by cover as well would weigh the fringes by the square of their cover and darken what they cross.
/// The light glows add the last smoke frame one to one, so its run is black where it is bare.
Image Paint(const Picture& picture, int frame) {
    const auto coordinate = [](int pixel) {
        // Samples at pixel centres: pixel 0 gives -0.984375 and pixel 63 gives 0.984375, so the
        // picture is symmetrical and no point lies exactly on -1, 0 or 1.
        return static_cast<float>(2 * pixel + 1) / static_cast<float>(kPictureSize) - 1.0f;
    };
    return Image::Generate(kPictureSize, kPictureSize, [&](int x, int y) {
        const Ink ink = picture.paint({coordinate(x), coordinate(y)}, frame);
        const float scale = picture.light ? ink.cover : 1.0f;
        const auto channel = [scale](float tint) { return SaturatingCast<uint8_t>(tint * scale * 255.0f); };
        return RgbaColour(channel(ink.tint.x), channel(ink.tint.y), channel(ink.tint.z),
                          SaturatingCast<uint8_t>(ink.cover * 255.0f));
    });
}

// "explo" with two digits gives "explo03" for frame 2, while "smoke" with one digit gives
// "smoke3".
std::string FrameName(const Picture& picture, int frame) {
    if (picture.frames == 1) {
        return picture.name;
    }
    std::string number = std::to_string(picture.firstNumber + frame);
    // The length is cast to int so that a number longer than its digits gives a negative count,
    // which max turns into no padding, rather than a huge unsigned one.
    number.insert(0, static_cast<size_t>(std::max(picture.digits - static_cast<int>(number.size()), 0)), '0');
    return picture.name + number;
}

} // namespace

void AddParticlePictures(Bundle& bundle, std::vector<TextureName>& names) {
    for (const Picture& picture : kPictures) {
        for (int frame = 0; frame < picture.frames; ++frame) {
            names.push_back({FrameName(picture, frame)});
            // The path is built from the entry just appended, so the name in the list and the
            // file's stem cannot differ. Entries already in the list are kept.
            bundle.AddFile("Textures_Shared/particle/" + names.back().name + ".png", WritePng(Paint(picture, frame)));
        }
    }
    bundle.AddFile("Data/PARTICLE.CFG", bundle.ReadSource("sample/data/particle.cfg"));
}

} // namespace sample
