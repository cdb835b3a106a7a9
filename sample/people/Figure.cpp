/*
 * Builds a person's skinned mesh and the texture that fits it, both from the same Look. The
 * patches link the two: MakeFigure maps each body part to a patch through ToUv, and PaintFigure
 * fills the same patches pixel by pixel, so a part and its paint must be changed together. A mesh
 * goes on using the patch and bone it was last given by MapTo and Bind, which makes the order of
 * calls in the Add functions matter. In the mesh x is sideways, y points forwards and z up, with
 * the arms hanging down.
 */
#include "sample/people/Figure.h"

#include "base/MathUtil.h"
#include "sample/people/Skeleton.h"

#include <algorithm>

namespace sample::people {
namespace {

// The patches below fill this square exactly: rows of 48, 48 and 32 pixels, with the last row
// split into widths of 32, 32 and four times 16.
constexpr int kTextureSize = 128;

/// A part of the texture, in pixels. It wraps round its limb with the middle to the front.
struct Patch {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

constexpr Patch kHeadPatch{0, 0, 128, 48};
constexpr Patch kTorsoPatch{0, 48, 128, 48};
constexpr Patch kArmPatch{0, 96, 32, 32};
constexpr Patch kLegPatch{32, 96, 32, 32};
constexpr Patch kShoePatch{64, 96, 16, 32};
// Shared by the neck, the nose and the hands.
constexpr Patch kSkinPatch{80, 96, 16, 32};
// Holds long hair as well as hats, since a figure has one or the other.
constexpr Patch kHatPatch{96, 96, 16, 32};
constexpr Patch kSkirtPatch{112, 96, 16, 32};

constexpr RgbaColour kBlack{22, 20, 22};
constexpr RgbaColour kLeather{52, 40, 34};
constexpr RgbaColour kBrass{214, 184, 96};
constexpr RgbaColour kLips{150, 70, 66};
// Counted from the top of the torso patch: the rows above are the top's, two are the belt, and the
// rest take the colour of the legs.
constexpr int kBeltRow = 35;

/// Half widths and half depths.
struct Girth {
    float shoulders;
    float chestDepth;
    float waist;
    float waistDepth;
    float hips;
    float limbs; ///< A factor.
};

// The heavy man's waist is wider than his hips, which gives him a belly. The limb factor scales
// the arms, the legs and the width of the shoes, but not the hands.
Girth GetGirth(Build build) {
    switch (build) {
    case Build::HeavyMan:
        return {0.225f, 0.145f, 0.205f, 0.175f, 0.2f, 1.15f};
    case Build::Woman:
        return {0.2f, 0.125f, 0.125f, 0.09f, 0.18f, 0.86f};
    case Build::Man:
        break;
    }
    return {0.215f, 0.125f, 0.16f, 0.11f, 0.175f, 1.0f};
}

/// Keeps a pixel away from the edge, so that the neighbours do not bleed in.
UvRect ToUv(const Patch& patch) {
    // The shoe patch, 16 by 32 pixels at 64, 96, becomes 65/128 to 79/128 across and 97/128 to
    // 127/128 down.
    const auto at = [](int x, int y) { return CVector2D(static_cast<float>(x), static_cast<float>(y)) / kTextureSize; };
    return {at(patch.left + 1, patch.top + 1), at(patch.left + patch.width - 1, patch.top + patch.height - 1)};
}

void AddTorso(Mesh& mesh, const Look& look, const Girth& girth) {
    // The rings go from the neck down. Each hangs on one bone, so the body bends in the stretches
    // between a chest, a spine and a pelvis ring.
    mesh.MapTo(ToUv(kTorsoPatch))
        .AddTube({{{0, -0.005f, 0.535f}, 0.065f, 0.06f, OnBone(kChest)},
                  {{0, -0.005f, 0.475f}, girth.shoulders, 0.088f, OnBone(kChest)},
                  {{0, 0.008f, 0.33f}, girth.shoulders - 0.022f, girth.chestDepth, OnBone(kChest)},
                  {{0, 0.008f, 0.13f}, girth.waist, girth.waistDepth, OnBone(kSpine)},
                  {{0, -0.005f, -0.05f}, girth.hips, girth.waistDepth / 2.0f + 0.068f, OnBone(kPelvis)},
                  {{0, 0, -0.17f}, girth.hips - 0.04f, 0.07f, OnBone(kPelvis)}});
    if (look.bottom != Bottom::Skirt) {
        return;
    }
    // Each side of the hem goes with its own leg.
    Mesh skirt(PackedMeshKind::Skinned);
    // A mesh of its own, so that the loop below can change bones without touching the torso. It
    // borrows the torso's material, so that must have been set before.
    skirt.Use(mesh.materials.front()).MapTo(ToUv(kSkirtPatch)).Bind(OnBone(kPelvis));
    skirt.AddTube(
        {{{0, 0, 0.03f}, girth.hips - 0.015f, 0.112f}, {{0, 0, -0.14f}, 0.2f, 0.135f}, {{0, 0, -0.48f}, 0.21f, 0.14f}});
    for (MeshStrip& strip : skirt.strips) {
        for (MeshVertex& vertex : strip.vertices) {
            // Picks out the hem at -0.48; the two rings above it stay with the pelvis.
            if (vertex.position.z < -0.3f) {
                // The share grows from 0 at x -0.125 to 1 at x 0.125, so a vertex in the middle is
                // pulled by both legs equally and the sides by one alone.
                vertex.bones =
                    BetweenBones(kLeftThigh, kRightThigh, std::clamp(0.5f + vertex.position.x * 4.0f, 0.0f, 1.0f));
            }
        }
    }
    mesh.Add(skirt);
}

void AddHead(Mesh& mesh, const Look& look) {
    // The top ring follows the head and the bottom one the chest, so the neck gives when the head
    // turns.
    mesh.MapTo(ToUv(kSkinPatch))
        .AddTube(
            {{{0, 0.005f, 0.62f}, 0.048f, 0.05f, OnBone(kHead)}, {{0, -0.005f, 0.51f}, 0.053f, 0.053f, OnBone(kChest)}},
            6);
    // This binding also holds for the head and headwear below, whose rings name no bone. The nose
    // is still on the skin patch, as the head's patch is set after it.
    mesh.Bind(OnBone(kHead)).AddTube({{{0, 0.1f, 0.675f}, 0.017f, 0.024f}, {{0, 0.135f, 0.66f}, 0.0f, 0.0f}}, 3);
    mesh.MapTo(ToUv(kHeadPatch))
        .AddTube({{{0, 0.005f, 0.815f}, 0.04f, 0.05f},
                  {{0, 0.005f, 0.775f}, 0.083f, 0.098f},
                  {{0, 0.008f, 0.7f}, 0.09f, 0.106f},
                  {{0, 0.015f, 0.62f}, 0.076f, 0.093f},
                  {{0, 0.035f, 0.572f}, 0.042f, 0.056f}});

    mesh.MapTo(ToUv(kHatPatch));
    switch (look.headwear) {
    case Headwear::LongHair:
        mesh.AddTube({{{0, -0.02f, 0.8f}, 0.06f, 0.06f},
                      {{0, -0.035f, 0.72f}, 0.108f, 0.095f},
                      {{0, -0.055f, 0.54f}, 0.1f, 0.055f}},
                     6);
        break;
    case Headwear::WoollyHat:
        mesh.AddTube(
            {{{0, 0, 0.85f}, 0.04f, 0.045f}, {{0, 0, 0.81f}, 0.088f, 0.1f}, {{0, 0.005f, 0.74f}, 0.098f, 0.114f}});
        break;
    case Headwear::PeakedCap:
        mesh.AddTube({{{0, 0.01f, 0.825f}, 0.1f, 0.118f}, {{0, 0.005f, 0.745f}, 0.094f, 0.11f}});
        // The peak borrows the leather of the shoes.
        mesh.MapTo(ToUv(kShoePatch)).AddBox({-0.065f, 0.08f, 0.742f}, {0.065f, 0.175f, 0.754f});
        break;
    case Headwear::Helmet:
        // The last two rings are close in height but not in width, which makes a brim.
        mesh.AddTube({{{0, 0, 0.86f}, 0.045f, 0.055f},
                      {{0, 0, 0.82f}, 0.098f, 0.115f},
                      {{0, 0, 0.75f}, 0.11f, 0.128f},
                      {{0, 0, 0.73f}, 0.13f, 0.16f}});
        break;
    // These add no shape; PaintHead draws the difference on the head itself.
    case Headwear::ShortHair:
    case Headwear::Bald:
        break;
    }
}

// Reaches the other joints by counting from the upper arm, so clavicle, upper arm, forearm, hand
// and fingers must be numbered in that order on both sides.
void AddArm(Mesh& mesh, int upperArm, float thickness) {
    const int forearm = upperArm + 1;
    const int hand = upperArm + 2;
    const CVector shoulder = GetBindPosition(upperArm);
    // Measures down from the shoulder, so a negative distance lies above it.
    const auto ring = [&](float below, float radius, const BoneWeights& bones) {
        return TubeRing{shoulder - CVector(0.0f, 0.0f, below), radius * thickness, radius * thickness * 1.1f, bones};
    };
    // The top ring is shared with the clavicle, which keeps the shoulder closed when the arm
    // lifts. The elbow bends between the rings at 0.25 and 0.33.
    mesh.MapTo(ToUv(kArmPatch))
        .AddTube({ring(-0.018f, 0.034f, BetweenBones(upperArm - 1, upperArm)), ring(0.035f, 0.058f, OnBone(upperArm)),
                  ring(0.25f, 0.046f, OnBone(upperArm)), ring(0.33f, 0.045f, OnBone(forearm)),
                  ring(0.56f, 0.032f, OnBone(forearm))},
                 6);
    mesh.MapTo(ToUv(kSkinPatch))
        .AddTube({{GetBindPosition(hand) + CVector(0.0f, 0.0f, 0.015f), 0.022f, 0.028f, OnBone(hand)},
                  {GetBindPosition(hand + 1), 0.027f, 0.052f, OnBone(hand)},
                  {GetBindPosition(hand + 1) - CVector(0.0f, 0.0f, 0.07f), 0.016f, 0.036f, OnBone(hand + 1)}},
                 4);
}

// Counts from the thigh to the calf and the foot, so these must be numbered in a row.
void AddLeg(Mesh& mesh, int thigh, float thickness) {
    const float x = GetBindPosition(thigh).x;
    const auto ring = [&](float height, float radius, const BoneWeights& bones) {
        return TubeRing{{x, 0.0f, height}, radius * thickness, radius * thickness * 1.05f, bones};
    };
    // The top ring is shared with the pelvis so that the hip stays closed, and the knee bends
    // between -0.47 and -0.58.
    mesh.MapTo(ToUv(kLegPatch))
        .AddTube({ring(-0.04f, 0.088f, BetweenBones(kPelvis, thigh)), ring(-0.2f, 0.096f, OnBone(thigh)),
                  ring(-0.47f, 0.07f, OnBone(thigh)), ring(-0.58f, 0.068f, OnBone(thigh + 1)),
                  ring(-0.97f, 0.05f, OnBone(thigh + 1))},
                 6);
    const float half = 0.052f * thickness;
    // A side view of the shoe, drawn from heel to toe and back, then pushed across by its full
    // width. It reaches 0.19 forwards and 0.07 back, whatever the build.
    mesh.MapTo(ToUv(kShoePatch))
        .Bind(OnBone(thigh + 2))
        .AddPrism({{x - half, -0.07f, kSoleHeight},
                   {x - half, 0.19f, kSoleHeight},
                   {x - half, 0.18f, kSoleHeight + 0.045f},
                   {x - half, 0.04f, kSoleHeight + 0.095f},
                   {x - half, -0.065f, kSoleHeight + 0.095f}},
                  {2.0f * half, 0.0f, 0.0f});
}

// A share of 0 gives the colour back as it is, which lets callers choose between shaded and plain
// in one call.
RgbaColour Darker(RgbaColour colour, float share = 0.25f) {
    return MixColours(colour, kBlack, share);
}

/// `paint` is given the distance from the patch's middle column, and the row.
template <typename Paint>
void PaintPatch(Image& image, const Patch& patch, Paint paint) {
    // Both sides of the middle count from 0, so what is painted is symmetrical. In a patch 128
    // wide, columns 63 and 64 are 0 aside and columns 0 and 127 are 63.
    const int middle = patch.width / 2;
    image.Draw(Image::Generate(patch.width, patch.height,
                               [&](int x, int y) { return paint(x < middle ? middle - 1 - x : x - middle, y); }),
               patch.left, patch.top);
}

// The first test that fits wins, so hair covers the ears and the mouth shows through a beard.
RgbaColour PaintHead(const Look& look, int aside, int row) {
    constexpr int kEyeRow = 22;
    constexpr int kMouthRow = 35;
    // The hair reaches row 12 over the face, row 20 at the sides and row 36 at the back.
    const int hairline = aside < 19 ? 12 : aside < 34 ? 20 : 36;
    // Clears the hair above row 17. The front is then bare, as its hair would stop at row 12,
    // while the sides keep rows 17 to 19 and the back keeps 17 to 35.
    const bool shaved = look.headwear == Headwear::Bald && row < 17;
    if (row < hairline && !shaved) {
        return aside % 5 == 0 ? Darker(look.hair, 0.15f) : look.hair;
    }
    if (IsAnyOf(row, kEyeRow, kEyeRow + 1) && aside >= 4 && aside <= 11) {
        // The middle four of the eight columns are the dark of the eye, and the two on each side
        // are the white.
        return aside >= 6 && aside <= 9 ? Darker(look.hair, 0.7f) : RgbaColour(232, 228, 220);
    }
    if (row == kEyeRow - 3 && aside >= 3 && aside <= 12) {
        return Darker(look.hair);
    }
    // Seven columns each way make a mouth 14 pixels wide, and a woman's lips are two rows high
    // instead of one.
    if (aside < 7 && (row == kMouthRow || (row == kMouthRow + 1 && look.build == Build::Woman))) {
        return MixColours(look.skin, kLips, 0.75f);
    }
    // Starts at row 32 in the middle, above the mouth, and rises by a row for every five columns:
    // at 25 aside it starts at row 27.
    if (look.beard && row > kMouthRow - 4 - aside / 5 && aside < 30) {
        return MixColours(look.skin, look.hair, 0.8f);
    }
    const bool ear = aside >= 29 && aside < 33 && row < 30;
    return ear ? Darker(look.skin, 0.15f) : look.skin;
}

// Gets rows above the belt, so row runs from 0 to 34.
RgbaColour PaintTop(const Look& look, int aside, int row) {
    const bool pocket = aside >= 8 && aside < 17;
    switch (look.top) {
    case Top::Striped:
        return row / 3 % 2 == 0 ? look.topColour : look.trim;
    case Top::Jumper:
        // A collar of two rows, and a slanting pattern across rows 12 to 16: two pixels of trim in
        // every four, shifted by one from row to row.
        return row < 2 || (row > 11 && row < 17 && (aside + row) % 4 < 2) ? look.trim : look.topColour;
    case Top::Jacket:
        if (aside < 6) {
            return look.trim;
        }
        return aside < 8 || (pocket && row == 27) || row < 3 ? Darker(look.topColour) : look.topColour;
    case Top::Suit:
        // The opening narrows by a column every two rows, from 10 at the top to nothing at row 20,
        // with the tie in its middle. The lapel below is three columns wider and so shows as a
        // dark edge.
        if (aside < 10 - row / 2) {
            return aside < 2 && row > 1 ? kLips : look.trim;
        }
        return aside < 13 - row / 2 || aside == 0 ? Darker(look.topColour) : look.topColour;
    case Top::Uniform:
        // The flap of the pocket, and a button every fifth row from row 2.
        if ((pocket && row == 10) || (aside == 0 && row % 5 == 2)) {
            return look.trim;
        }
        return (pocket && row > 11 && row < 18) || aside == 0 ? Darker(look.topColour) : look.topColour;
    case Top::Workwear:
        // A band round rows 23 to 26. Above it run braces, at 12 to 15 columns aside on the front
        // and 48 to 51 on the back.
        return (row > 22 && row < 27) || (row < 23 && IsAnyOf(aside / 4, 3, 12)) ? look.trim : look.topColour;
    case Top::TShirt:
        break;
    }
    // The neckline is 12 columns each way in row 0, then 9, 6 and 3, and is closed from row 4.
    if (aside < 12 - row * 3) {
        return look.skin;
    }
    return aside < 9 && row > 12 && row < 18 ? look.trim : look.topColour;
}

RgbaColour PaintTorso(const Look& look, int aside, int row) {
    if (row < kBeltRow) {
        return PaintTop(look, aside, row);
    }
    if (row < kBeltRow + 2) {
        // The buckle is six pixels wide, as three columns lie on each side of the middle.
        return aside < 3 ? kBrass : kLeather;
    }
    return look.bottomColour;
}

RgbaColour PaintArm(const Look& look, int row) {
    // The last row of a sleeve. Short sleeves leave the skin from row 13, and long ones leave row
    // 31 alone.
    const int cuff = look.top == Top::TShirt ? 12 : 30;
    if (row > cuff) {
        return look.skin;
    }
    const bool band = (look.top == Top::Striped && row / 2 % 2 == 1) || (look.top == Top::Workwear && row / 2 == 11);
    // The last two rows of the sleeve are darker and look like a cuff. The rest is a little darker
    // than the torso, so that the arm stands out from it.
    return band ? look.trim : Darker(look.topColour, row >= cuff - 1 ? 0.3f : 0.06f);
}

RgbaColour PaintLeg(const Look& look, int aside, int row) {
    constexpr int kHemRow = 14;
    // Whatever is not trousers ends at row 14, with bare skin below it.
    if (look.bottom != Bottom::Trousers && row > kHemRow) {
        return look.skin;
    }
    // A seam halfway round to each side, as a leg is 16 columns each way.
    return aside == 8 ? Darker(look.bottomColour, 0.15f) : look.bottomColour;
}

} // namespace

Model MakeFigure(const std::string& name, const Look& look) {
    const Girth girth = GetGirth(look.build);
    Mesh mesh(PackedMeshKind::Skinned);
    // Must come first, as the skirt takes its material from the mesh. The material bears the
    // figure's name.
    mesh.Use({name});
    AddTorso(mesh, look, girth);
    AddHead(mesh, look);
    AddArm(mesh, kLeftUpperArm, girth.limbs);
    AddArm(mesh, kRightUpperArm, girth.limbs);
    AddLeg(mesh, kLeftThigh, girth.limbs);
    AddLeg(mesh, kRightThigh, girth.limbs);
    return Model::Skinned(name, GetSkeleton(), std::move(mesh));
}

Image PaintFigure(const Look& look) {
    Image image(kTextureSize, kTextureSize);
    // Long hair is a shape on the hat patch, so it must take the colour of the hair to match what
    // PaintHead draws.
    const RgbaColour hat = look.headwear == Headwear::LongHair ? look.hair : look.hat;
    PaintPatch(image, kHeadPatch, [&](int aside, int row) { return PaintHead(look, aside, row); });
    PaintPatch(image, kTorsoPatch, [&](int aside, int row) { return PaintTorso(look, aside, row); });
    PaintPatch(image, kArmPatch, [&](int, int row) { return PaintArm(look, row); });
    PaintPatch(image, kLegPatch, [&](int aside, int row) { return PaintLeg(look, aside, row); });
    PaintPatch(image, kShoePatch, [](int, int) { return kLeather; });
    PaintPatch(image, kSkinPatch, [&](int, int) { return look.skin; });
    // Made opaque whatever alpha the colour of the Look has. The rows from 23 down are darker, as
    // a rim.
    PaintPatch(image, kHatPatch, [&](int, int row) { return Darker(hat.WithAlpha(255), row > 22 ? 0.25f : 0.0f); });
    // Every other column is darker, which gives the skirt its pleats.
    PaintPatch(image, kSkirtPatch,
               [&](int aside, int) { return Darker(look.bottomColour, aside % 2 == 0 ? 0.12f : 0.0f); });
    return image;
}

} // namespace sample::people
