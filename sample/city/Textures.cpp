#include "sample/city/Textures.h"

#include "base/Convert.h"
#include "base/StringUtil.h"
#include "sample/Bundle.h"
#include "sample/Level.h"
#include "sample/city/Palette.h"
#include "sample/text/Typeface.h"
#include "sample/writers/PvrWriter.h"
#include "sample/writers/TexDictionaryWriter.h"

#include <algorithm>
#include <cmath>

namespace sample::city {
namespace {

constexpr RgbaColour kTarmac{98, 99, 104};
constexpr RgbaColour kRoadPaint{226, 224, 212};
constexpr RgbaColour kPale{238, 238, 238};
constexpr RgbaColour kGlassTop{112, 146, 172};
constexpr RgbaColour kGlassBottom{40, 56, 76};

constexpr int kStripWidth = 256;
constexpr int kFrontHeight = 64;
// Must match the number of entries in `Front`: six shops, the lobby and the house. The picture is
// then 8 * 64 = 512 rows high.
constexpr int kNumFronts = 8;
constexpr int kSignHeight = 32;

// For a sign `board` is the background of the lettering; for a shop it is also the paint of the
// whole front.
struct Lettering {
    const char* text = nullptr;
    RgbaColour board;
};

/// In the order of `Front`.
constexpr Lettering kShops[kNumShops] = {
    {"LINDQVIST BAKERY", {150, 92, 48}}, {"ROPE & ANCHOR", kNavy},       {"CAFE TERN", {150, 52, 48}},
    {"TIDEWATER BOOKS", {46, 98, 78}},   {"FRESH FISH", {58, 128, 150}}, {"CORNER GROCER", {96, 72, 104}},
};
/// In the order of `Sign`.
constexpr Lettering kSigns[] = {
    {"+ HOSPITAL +", {196, 48, 44}}, {"POLICE", kNavy}, {"MOTOR WORKS", {196, 120, 36}}, {"PORT OF HALDEN", kIron}};

/// From -1 to 1, the same for the same pair.
float Noise(int x, int y) {
    // A new `Dice` is seeded for each pair, so the result does not depend on the order in which
    // pixels are painted. The products are formed as `int` before the cast, which limits y to
    // about 20,000.
    return Dice(static_cast<uint32_t>(x * 7919 + y * 104729)).Between(-1.0f, 1.0f);
}

/// Blotches of that size, which repeat with the picture.
float Blotches(int x, int y, int size, int period) {
    // Random values sit on a grid of corners `size` pixels apart and are blended between them. The
    // wrap by `cells` makes the edges meet: with size 16 and period 64, x = 60 lies three quarters
    // of the way from corner 3 to corner 4, which is corner 0 again. `period` must be a multiple
    // of `size` and not less than it, or the division leaves no cells.
    const int cells = period / size;
    const auto corner = [&](int right, int down) {
        return Noise((x / size + right) % cells, (y / size + down) % cells);
    };
    const float across = static_cast<float>(x % size) / static_cast<float>(size);
    const float down = static_cast<float>(y % size) / static_cast<float>(size);
    return std::lerp(std::lerp(corner(0, 0), corner(1, 0), across), std::lerp(corner(0, 1), corner(1, 1), across),
                     down);
}

Image Mottled(int size, RgbaColour colour, float grain, float blotches, int blotchSize = 16) {
    return Image::Generate(size, size, [&](int x, int y) {
        // Grain changes from pixel to pixel and blotches change slowly. Both swing around 1, so
        // 0.06 and 0.035 keep the factor between 0.905 and 1.095.
        return Scaled(colour, 1.0f + grain * Noise(x, y) + blotches * Blotches(x, y, blotchSize, size));
    });
}

/// Courses of blocks, every other one shifted by half a block.
Image Coursed(RgbaColour colour, RgbaColour joint, int blockWidth, int blockHeight, float variety) {
    constexpr int kSize = 64;
    return Image::Generate(kSize, kSize, [&](int x, int y) {
        const int course = y / blockHeight;
        // With blocks 16 wide, odd courses move by 8. The wrap keeps a block that crosses the
        // picture's edge whole: x = 56 to 63 gives 0 to 7 and x = 0 to 7 gives 8 to 15, all in
        // block 0 and thus of one shade. Block sizes must divide 64 for the pattern to repeat.
        const int shifted = (x + course % 2 * blockWidth / 2) % kSize;
        // The joint is the last row of a course and the first column of a block. Blocks as wide as
        // the picture, such as planks, get no upright joint.
        const bool inJoint = y % blockHeight == blockHeight - 1 || (blockWidth < kSize && shifted % blockWidth == 0);
        return Scaled(inJoint ? joint : colour,
                      1.0f + variety * Noise(shifted / blockWidth, course) + 0.025f * Noise(x, y));
    });
}

Image PaintAsphalt() {
    return Mottled(128, kTarmac, 0.06f, 0.035f);
}

Image PaintCarriageway() {
    // Painted on first use and kept, since three road pictures start from it. It repeats without a
    // seam, so two copies side by side fill the width.
    static const Image asphalt = PaintAsphalt();
    Image road(256, 128);
    road.Draw(asphalt, 0, 0);
    road.Draw(asphalt, 128, 0);
    for (const int gutter : {0, 250}) {
        road.FillRect(gutter, 0, 6, 128, {118, 116, 112});
    }
    return road;
}

Image PaintTwoWayRoad() {
    Image road = PaintCarriageway();
    // The dash covers 56 of the 128 rows, which leaves a gap of 72 when the picture repeats along
    // the road. The edge lines below run the full height and so join up.
    road.FillRect(126, 32, 4, 56, kOchre);
    for (const int edge : {42, 212}) {
        road.FillRect(edge, 0, 2, 128, Scaled(kRoadPaint, 0.8f));
    }
    return road;
}

Image PaintOneWayRoad() {
    Image road = PaintCarriageway();
    road.FillRect(126, 0, 4, 40, kRoadPaint);
    for (const int lane : {85, 171}) {
        road.FillRect(lane - 2, 74, 4, 24, kRoadPaint);
        for (int y = 0; y < 16; ++y) {
            // The arrowhead grows from 2 pixels at the tip to 16 at y = 15. Halving y before
            // doubling it keeps the width even, so each row stays centred on the lane. The tip is
            // at the top because roads run up the picture.
            road.FillRect(lane - 1 - y / 2, 58 + y, 2 + y / 2 * 2, 1, kRoadPaint);
        }
    }
    return road;
}

Image PaintCrossing() {
    Image road = PaintCarriageway();
    // Ten bars from 14 to 241 leave 14 pixels free on either side.
    for (int x = 14; x < 240; x += 24) {
        road.FillRect(x, 16, 12, 96, kRoadPaint);
    }
    return road;
}

Image PaintSheeting() {
    return Image::Generate(64, 64, [](int x, int y) {
        constexpr float kRib[] = {1.0f, 1.04f, 1.0f, 0.96f, 0.8f, 0.74f, 0.82f, 0.94f};
        return Scaled(kPale, kRib[x % 8] + 0.04f * Blotches(x, y, 16, 64));
    });
}

Image PaintRoofTiles() {
    return Image::Generate(64, 64, [](int x, int y) {
        const int shifted = (x + y / 8 % 2 * 4) % 64;
        // Each tile goes from 0.74 in its top row to 1.02 in its bottom row, as if the course
        // above cast a shadow on it.
        const float lap = 0.74f + 0.04f * static_cast<float>(y % 8);
        return Scaled(kPale, (shifted % 8 == 0 ? 0.85f : 1.0f) * lap + 0.06f * Noise(shifted / 8, y / 8));
    });
}

/// In pixels.
struct Area {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The window areas are written as whole pixels over 64 or 256, so the products come out exact:
// `kHouseWindow` in a 64 by 64 wall gives left 20, top 14, width 24 and height 34. Other picture
// sizes may lose a fraction in the cast.
Area PixelsOf(const UvRect& part, int width, int height) {
    const auto across = [width](float u) { return SaturatingCast<int>(u * static_cast<float>(width)); };
    const auto down = [height](float v) { return SaturatingCast<int>(v * static_cast<float>(height)); };
    const CVector2D size = part.bottomRight - part.topLeft;
    return {across(part.topLeft.x), down(part.topLeft.y), across(size.x), down(size.y)};
}

void Glaze(Image& wall, Area glass, RgbaColour frame) {
    // The frame is filled as one block and the glass painted over it, so the wall needs 2 pixels
    // to spare on every side. The first two rows of glass are dark, like the shadow of the frame.
    wall.FillRect(glass.left - 2, glass.top - 2, glass.width + 4, glass.height + 4, frame);
    for (int y = 0; y < glass.height; ++y) {
        const RgbaColour sky =
            MixColours(kGlassTop, kGlassBottom, static_cast<float>(y) / static_cast<float>(glass.height));
        wall.FillRect(glass.left, glass.top + y, glass.width, 1, y < 2 ? kGlassBottom : sky);
    }
}

void PaintSashWindow(Image& wall, Area glass) {
    // Glazing comes first, as it would cover the bars. The sill and its shadow reach 4 pixels past
    // the glass at each side and 5 below it.
    Glaze(wall, glass, kWhite);
    wall.FillRect(glass.left + glass.width / 2 - 1, glass.top, 2, glass.height, kWhite);
    wall.FillRect(glass.left, glass.top + glass.height / 3, glass.width, 2, kWhite);
    wall.FillRect(glass.left - 4, glass.top + glass.height + 2, glass.width + 8, 2, kPale);
    wall.FillRect(glass.left - 4, glass.top + glass.height + 4, glass.width + 8, 1, {130, 126, 122});
}

Image WithWindow(Image wall) {
    PaintSashWindow(wall, PixelsOf(kHouseWindow, wall.Width(), wall.Height()));
    return wall;
}

Image PaintPlasterBay() {
    Image wall = Mottled(64, {226, 226, 226}, 0.015f, 0.015f);
    wall.FillRect(0, 60, 64, 3, {246, 246, 246});
    wall.FillRect(0, 63, 64, 1, {180, 180, 180});
    // The lintel and its shadow take rows 8 to 11, right above the window frame, which starts at
    // 14 - 2 = 12. Moving `kHouseWindow` means moving these too.
    wall.FillRect(15, 8, 34, 3, kWhite);
    wall.FillRect(15, 11, 34, 1, {170, 170, 170});
    return WithWindow(wall);
}

Image PaintOfficeBay() {
    Image wall = Mottled(64, kPale, 0.015f, 0.015f);
    const Area glass = PixelsOf(kOfficeWindow, 64, 64);
    Glaze(wall, glass, kSlate);
    wall.FillRect(31, glass.top, 2, glass.height, kSlate);
    wall.FillRect(0, 62, 64, 1, {186, 186, 186});
    return wall;
}

// `baseline` counts from the top of the whole picture, so callers with stacked strips add the
// strip's own top. Text must measure less than the strip's width, or it starts left of the edge.
void Letter(Image& strip, const char* text, float baseline, float size) {
    const Typeface face(Typeface::Family::SansBold);
    face.DrawText(strip, text, {(kStripWidth - face.Measure(text, size)) / 2.0f, baseline}, size, kChalk);
}

Image PaintGlazedFront(RgbaColour paint) {
    Image front(kStripWidth, kFrontHeight, paint);
    front.FillRect(0, 17, kStripWidth, 2, Scaled(paint, 0.6f));
    front.FillRect(0, 59, kStripWidth, 5, Scaled(paint, 0.7f));
    for (const UvRect& window : kShopWindows) {
        const Area glass = PixelsOf(window, kStripWidth, kFrontHeight);
        Glaze(front, glass, kChalk);
        front.FillRect(glass.left + glass.width / 2 - 1, glass.top, 2, glass.height, kChalk);
    }
    // The door is painted after the plinth because it reaches the ground through it. It fits
    // between the window frames, which end at 106 and begin again at 150.
    front.FillRect(115, 23, 26, 41, kChalk);
    front.FillRect(117, 25, 22, 39, Scaled(paint, 0.75f));
    Glaze(front, {121, 29, 14, 19}, Scaled(paint, 0.6f));
    return front;
}

Image PaintShop(const Lettering& shop, Dice& dice) {
    constexpr RgbaColour kWares[] = {kOchre, kSalmon, kSage, kChalk, kTerracotta};
    Image front = PaintGlazedFront(shop.board);
    Letter(front, shop.text, 14.0f, 14.0f);
    for (const UvRect& window : kShopWindows) {
        const Area glass = PixelsOf(window, kStripWidth, kFrontHeight);
        // The limit keeps the last item, 7 pixels wide, inside the glass. In a window 92 wide,
        // items start at 4, 15 and so on up to 81, and those at 37 and 48 leave the glazing bar at
        // 45 and 46 uncovered.
        for (int x = 4; x < glass.width - 6; x += 11) {
            const int height = 3 + dice.Below(6);
            front.FillRect(glass.left + x, glass.top + glass.height - height, 7, height,
                           Scaled(dice.Pick(kWares), 0.75f));
        }
    }
    return front;
}

Image PaintHouseFront() {
    Image front = Image::Generate(kStripWidth, kFrontHeight, [](int x, int y) {
        return Scaled(kPale, (y > 55 ? 0.66f : (y % 8 == 7 ? 0.8f : 0.93f)) + 0.015f * Noise(x, y));
    });
    for (const int left : {18, 68, 164, 214}) {
        PaintSashWindow(front, {left, 16, 24, 28});
    }
    // The fanlight's frame ends at row 24, and the door's frame carries on from row 25.
    Glaze(front, {117, 16, 22, 7}, kWhite);
    front.FillRect(115, 25, 26, 39, kWhite);
    front.FillRect(117, 25, 22, 39, {84, 66, 58});
    for (const int top : {29, 46}) {
        front.FillRect(121, top, 14, 13, {66, 50, 44});
    }
    return front;
}

Image PaintFronts() {
    Image fronts(kStripWidth, kFrontHeight * kNumFronts);
    Dice dice(1);
    // The loop index doubles as the strip number, so the shops must stay the first entries of
    // `Front`. They share one `Dice`, so a change to one shop's draws alters the wares of those
    // after it.
    for (int shop = 0; shop < kNumShops; ++shop) {
        fronts.Draw(PaintShop(kShops[shop], dice), 0, shop * kFrontHeight);
    }
    fronts.Draw(PaintGlazedFront({124, 126, 130}), 0, ToUnderlying(Front::Lobby) * kFrontHeight);
    fronts.Draw(PaintHouseFront(), 0, ToUnderlying(Front::House) * kFrontHeight);
    return fronts;
}

Image PaintSigns() {
    Image signs(kStripWidth, kSignHeight * std::size(kSigns));
    int top = 0;
    for (const Lettering& sign : kSigns) {
        signs.FillRect(0, top, kStripWidth, kSignHeight, sign.board);
        Letter(signs, sign.text, static_cast<float>(top + 25), 24.0f);
        top += kSignHeight;
    }
    return signs;
}

/// Added to the picture, so black leaves the glazing bars as they are.
Image PaintWindowGlow() {
    return Image::Generate(32, 32, [](int x, int y) {
        const bool bar = x == 15 || x == 16 || y == 11 || y == 12;
        // The glass fades from full white at the top to about 0.75 at the bottom. The bars sit in
        // the middle and about a third of the way down, as in `PaintSashWindow`.
        return Scaled(kWhite, bar ? 0.1f : 1.0f - 0.008f * static_cast<float>(y));
    });
}

struct Picture {
    const char* name = nullptr;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    Image (*paint)() = nullptr;
    StandIn standIn = {};
};

constexpr Picture kPictures[] = {
    {texture::kAsphalt, PaintAsphalt, {.tint = kTarmac}},
    {texture::kTwoWayRoad, PaintTwoWayRoad, {.tint = {106, 107, 110}}},
    {texture::kOneWayRoad, PaintOneWayRoad, {.tint = {106, 107, 110}}},
    {texture::kCrossing, PaintCrossing, {.tint = {136, 136, 136}}},
    {texture::kPaving,
     [] {
         return Coursed({196, 190, 178}, {160, 154, 144}, 16, 16, 0.04f);
     },
     {.tint = {198, 192, 180}}},
    {texture::kGrass,
     [] {
         return Mottled(64, {108, 148, 74}, 0.08f, 0.06f);
     },
     {.tint = {112, 152, 76}}},
    {texture::kMasonry,
     [] {
         return Coursed({226, 224, 220}, {150, 148, 144}, 32, 16, 0.08f);
     },
     {.tint = {226, 224, 220}}},
    {texture::kPlain,
     [] {
         return Mottled(32, {246, 246, 246}, 0.012f, 0.015f);
     }},
    {texture::kPlanks,
     [] {
         return Coursed(kPale, {140, 140, 140}, 64, 8, 0.07f);
     },
     {.tint = {232, 232, 232}}},
    {texture::kLeaves,
     [] {
         return Mottled(64, {206, 206, 206}, 0.08f, 0.2f, 2);
     },
     {.tint = {212, 212, 212}}},
    {texture::kSheeting, PaintSheeting, {.tint = {224, 224, 224}}},
    {texture::kRoofTiles, PaintRoofTiles, {.tint = {212, 212, 212}}},
    {texture::kPlasterBay, PaintPlasterBay, {texture::kPlasterBay}},
    {texture::kBoardedBay,
     [] {
         return WithWindow(Coursed({226, 226, 226}, {176, 176, 176}, 64, 4, 0.02f));
     },
     {texture::kPlasterBay, {244, 244, 244}}},
    {texture::kBrickBay,
     [] {
         return WithWindow(Coursed({172, 92, 70}, {176, 146, 126}, 8, 4, 0.1f));
     },
     {texture::kPlasterBay, {198, 128, 106}}},
    {texture::kOfficeBay, PaintOfficeBay, {texture::kOfficeBay}},
    {texture::kFronts, PaintFronts, {.tint = {164, 160, 158}}},
    {texture::kSigns, PaintSigns},
    {texture::kWindowGlow, PaintWindowGlow},
};

/// Leaves out a sliver at top and bottom, into which the neighbouring strips bleed.
UvRect Strip(int index, int count) {
    // A share of the strip's height, not of the picture's: strip 1 of 8 runs from 1.03 / 8 =
    // 0.12875 to 1.97 / 8 = 0.24625. That trims about 2 rows at each end of a front and 1 of a
    // sign.
    constexpr float kMargin = 0.03f;
    const float height = 1.0f / static_cast<float>(count);
    return {{0.0f, (static_cast<float>(index) + kMargin) * height},
            {1.0f, (static_cast<float>(index + 1) - kMargin) * height}};
}

} // namespace

UvRect AreaOf(Front front) {
    return Strip(ToUnderlying(front), kNumFronts);
}

UvRect AreaOf(Sign sign) {
    return Strip(ToUnderlying(sign), std::size(kSigns));
}

StandIn GetStandIn(std::string_view name) {
    const Picture* picture = std::ranges::find(kPictures, name, &Picture::name);
    return picture != std::end(kPictures) ? picture->standIn : StandIn();
}

void AddTextures(Bundle& bundle, Level& level) {
    std::vector<TextureName> names;
    for (const Picture& picture : kPictures) {
        // Names and files are added in the same pass, so the dictionary lists exactly the pictures
        // that were written.
        names.push_back({picture.name});
        bundle.AddFile(FormatString("Textures_PVR/%s/%s.pvr", kDictionary, picture.name), WritePvr(picture.paint()));
    }
    level.AddStreamedDictionary(kDictionary, WriteTexDictionary(names));
}

} // namespace sample::city
