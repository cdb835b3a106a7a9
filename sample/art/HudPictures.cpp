/*
 * Draws the pictures of the HUD in canvas units, 100 to the width, and puts each into the bundle
 * as a PNG file. Weapon icons and radar sprites come from lists that pair a name with a drawing,
 * while the number atlas, bars, sights and radar frame are drawn one by one. Some radar sprites
 * and the laser dot also add their names to one shared list. The texture dictionary is written
 * from that list, so it has to come last.
 */
#include "sample/art/HudPictures.h"

#include "sample/Bundle.h"
#include "sample/art/Symbols.h"
#include "sample/writers/PngWriter.h"
#include "sample/writers/TexDictionaryWriter.h"

#include <cstdio>
#include <string>
#include <vector>

namespace sample {
namespace {

using namespace symbol;

constexpr int kIconPixels = 64;
constexpr int kSpritePixels = 32;
constexpr RgbaColour kWhite{255, 255, 255};
constexpr RgbaColour kInk{16, 20, 26};
constexpr RgbaColour kSteel{196, 206, 214};
constexpr RgbaColour kGold{245, 200, 80};
constexpr RgbaColour kRust{204, 92, 56};
constexpr RgbaColour kSea{64, 140, 196};
constexpr RgbaColour kMoss{96, 176, 104};
/// The texts' digits; the money's are green.
constexpr RgbaColour kClockDigits{236, 236, 228};
constexpr RgbaColour kMoneyDigits{112, 200, 120};

// `name` goes without folder or extension, as both are added here. Two pictures of the same name
// would claim the same path.
void Add(Bundle& bundle, const std::string& name, const Canvas& canvas) {
    bundle.AddFile("Textures_Shared/hud/" + name + ".png", WritePng(canvas.GetImage()));
}

/// A light shape with a dark rim, readable over any street.
Canvas Outlined(int pixels, const Shape& shape, RgbaColour colour) {
    Canvas canvas(pixels, pixels);
    // The rim is the same shape grown, and must be painted first or it would cover the shape. Its
    // 5 units are 3.2 pixels on a 64 pixel icon.
    canvas.Fill(shape.Grown(5), kInk.WithAlpha(200));
    canvas.Fill(shape, colour);
    return canvas;
}

// `length` moves only the tip to the right, so a longer blade also lies flatter: 20 puts the tip
// at x = 50, 50 puts it at x = 80, both at the same height. The stroke is the handle.
Shape Blade(float length) {
    return Shape::Polygon({{30, 62}, {30 + length, 30}, {36 + length, 34}, {38, 66}}) |
           Shape::Stroke({{18, 74}, {32, 64}}, 7);
}

// Runs from the lower left to the upper right, with a grip 3 units thicker than the shaft. The
// upper end stays at (76, 24) for any width, and the heads of the hockey stick and the axe are
// placed around it.
Shape Club(float width) {
    return Shape::Stroke({{22, 78}, {76, 24}}, width) | Shape::Stroke({{18, 82}, {28, 72}}, width + 3);
}

/// A long gun: `stock` 0 for none, `barrel` its reach to the right, `magazine` below.
Shape LongGun(float barrel, float stock, float magazine) {
    // The body starts at x = 26, so a `barrel` of 58 ends at 84. Grip and trigger part keep their
    // place whatever the lengths.
    Shape gun = Shape::Box(26, 40, 26 + barrel, 48, 1.5f) | Shape::Box(30, 46, 44, 54, 1) |
                Shape::Polygon({{32, 52}, {40, 52}, {36, 66}, {28, 66}});
    // Without this test a stock of 0 would be a polygon squeezed to a line, which still has
    // distance 0 along itself; the dark rim would grow it into a visible lump.
    if (stock > 0) {
        gun = gun | Shape::Polygon({{26, 42}, {26, 52}, {26 - stock, 58}, {26 - stock, 46}});
    }
    if (magazine > 0) {
        // Hangs from the underside of the barrel at y = 48, so a `magazine` of 14 reaches down to
        // 62.
        gun = gun | Shape::Box(46, 48, 52, 48 + magazine, 1);
    }
    return gun;
}

struct WeaponIcon {
    const char* name;
    Shape shape;
    RgbaColour colour;
};

std::vector<WeaponIcon> ListWeaponIcons() {
    // Floats 2 units above the barrel's top at y = 40. The rim of 5 units fills that gap with ink,
    // so scope and gun read as one piece.
    const Shape scope = Shape::Box(40, 32, 60, 38, 2);
    return {
        {"hud_fist", Fist(), kSteel},
        {"hud_Brass-Knuckles", Fist() | Shape::Box(28, 26, 72, 32, 2), kGold},
        {"hud_chisel", Blade(20), kSteel},
        {"hud_hockey", Club(6) | Shape::Box(66, 18, 84, 28, 3), kSteel},
        {"hud_baton", Club(7), kSteel},
        {"hud_knife", Blade(32), kSteel},
        {"hud_bat", Club(9), kGold},
        {"hud_axe", Club(6) | Shape::Polygon({{62, 18}, {84, 30}, {74, 42}, {60, 32}}), kSteel},
        {"hud_cleaver", Blade(16) | Shape::Box(44, 30, 66, 50, 2), kSteel},
        {"hud_machete", Blade(42), kSteel},
        {"hud_katana", Blade(50), kWhite},
        {"hud_chainsaw", Shape::Box(20, 44, 48, 66, 4) | Shape::Box(46, 48, 86, 58, 5), kRust},
        {"hud_grenade", Grenade(), kMoss},
        {"hud_rem_gren", Grenade() | Shape::Ring({70, 30}, 8, 3), kRust},
        {"hud_teargas", Grenade(), kSteel},
        {"hud_molotov", Shape::Box(40, 40, 60, 82, 6) | Shape::Box(45, 24, 55, 42, 2) | Shape::Star({50, 18}, 5, 9, 4),
         kRust},
        {"hud_pistol", Pistol(), kSteel},
        {"hud_python", Pistol() | Shape::Circle({46, 40}, 7), kSteel},
        {"hud_shotgun", LongGun(58, 14, 0), kGold},
        {"hud_spaz", LongGun(54, 10, 6) | Shape::Box(60, 48, 76, 52), kSteel},
        {"hud_stubbs", LongGun(38, 14, 0), kGold},
        {"hud_tec9", LongGun(30, 0, 14), kSteel},
        {"hud_uzi2", LongGun(26, 0, 18), kSteel},
        {"hud_mac_10", LongGun(22, 0, 16), kSteel},
        {"hud_mp5", LongGun(40, 8, 14), kSteel},
        {"hud_m4", LongGun(52, 14, 14) | Shape::Box(40, 34, 52, 40), kSteel},
        {"hud_ak47", LongGun(52, 14, 16), kGold},
        {"hud_sniper", LongGun(64, 16, 0) | scope, kGold},
        {"hud_sniper2", LongGun(64, 16, 6) | scope, kSteel},
        {"hud_rpg",
         Shape::Box(12, 38, 88, 50, 5) | Shape::Box(36, 48, 44, 64, 2) | Shape::Polygon({{88, 34}, {98, 44}, {88, 54}}),
         kMoss},
        {"hud_flame", Hose(), kRust},
        {"hud_m60", LongGun(60, 14, 10) | Shape::Stroke({{50, 52}, {56, 66}, {66, 70}}, 3), kSteel},
        {"hud_minigun", Shape::Box(20, 38, 86, 44, 2) | Shape::Box(20, 46, 86, 52, 2) | Shape::Box(14, 34, 32, 58, 4),
         kSteel},
        {"hud_detonator",
         Shape::Box(32, 40, 68, 80, 5) | Shape::Stroke({{60, 40}, {68, 18}}, 4) | Shape::Circle({50, 58}, 8), kRust},
        {"hud_camera", PhotoCamera(), kSteel},
        {"hud_spare", Exchange(), kSteel},
    };
}

void AddWeaponIcons(Bundle& bundle) {
    for (const WeaponIcon& icon : ListWeaponIcons()) {
        Add(bundle, icon.name, Outlined(kIconPixels, icon.shape, icon.colour));
    }
}

/// The atlas of the money, the clock and the stars: eight columns of cells 0.1245 wide and 0.26333 high.
void AddNumberAtlas(Bundle& bundle) {
    constexpr int kPixels = 256;
    constexpr float kCellWidth = 12.45f; // Units of the canvas, 100 across.
    constexpr float kCellHeight = 26.333f;
    // The HUD draws the glyph after the colon 4 screen units nearer than the others, so the colon stands about 2
    // screen units left of its cell's middle, which is 1.9 units of the canvas at the 12 to 15 screen units of a cell.
    constexpr float kColonShift = -1.9f;
    Canvas canvas(kPixels, kPixels);
    // Glyphs count along the rows, eight to a row. Glyph 10 is in column 2 of row 1, both from 0,
    // so its centre is (2.5 * 12.45, 1.5 * 26.333), about (31.1, 39.5).
    const auto centreOf = [&](int glyph) {
        return CVector2D{(static_cast<float>(glyph % 8) + 0.5f) * kCellWidth,
                         (static_cast<float>(glyph / 8) + 0.5f) * kCellHeight};
    };
    const auto write = [&](int glyph, const std::string& text, RgbaColour colour, float shift = 0.0f) {
        const CVector2D centre = centreOf(glyph) + CVector2D{shift, 0.0f};
        // A dark copy, 0.6 units or about 1.5 pixels to the right and down, goes under the text as
        // its shadow, so it has to be written first.
        canvas.Write(text, centre + CVector2D{0.6f, 0.6f}, 17.0f, kInk);
        canvas.Write(text, centre, 17.0f, colour);
    };
    // Cells 0 to 9 hold the clock's digits, 10 the colon, 11 to 20 the money's digits, 21 the
    // dollar sign and 22 the star. The digit 3 is thus drawn in cells 3 and 14.
    for (int digit = 0; digit < 10; ++digit) {
        write(digit, std::to_string(digit), kClockDigits);
        write(11 + digit, std::to_string(digit), kMoneyDigits);
    }
    write(10, ":", kClockDigits, kColonShift);
    write(21, "$", kMoneyDigits);
    const Shape star = Shape::Star(centreOf(22), 5, 5.8f, 2.5f);
    canvas.Fill(star.Grown(0.8f), kInk);
    canvas.Fill(star, kWhite);
    Add(bundle, "hud_numbers", canvas);
}

void AddBars(Bundle& bundle) {
    constexpr int kWidth = 128;
    constexpr int kHeight = 16;
    // Covers the whole picture, which is 12.5 units high at 128 by 16 pixels; the fill has no edge
    // of its own.
    const Shape inside = Shape::Box(0, 0, 100, 12.5f);
    const std::pair<const char*, RgbaColour> fills[] = {{"hud_bar_inside1", kSea},
                                                        {"hud_bar_inside2", RgbaColour{214, 58, 52}},
                                                        {"hud_bar_inside1dark", RgbaColour{24, 50, 74}},
                                                        {"hud_bar_inside2dark", RgbaColour{78, 24, 22}}};
    for (const auto& [name, colour] : fills) {
        Canvas canvas(kWidth, kHeight);
        // Darkens downwards to three fifths of the colour. The product is worked out as an int, so
        // it can't overflow a byte, and multiplying first keeps the precision: 214 becomes 642 / 5
        // = 128.
        canvas.FillGradient(inside, colour,
                            RgbaColour{static_cast<uint8_t>(colour.red * 3 / 5),
                                       static_cast<uint8_t>(colour.green * 3 / 5),
                                       static_cast<uint8_t>(colour.blue * 3 / 5)});
        Add(bundle, name, canvas);
    }
    Canvas outline(kWidth, kHeight);
    // The line is centred 0.5 units inside the border and 1.6 wide, so its outer 0.3 units fall
    // off the picture and 1.3 remain, about 1.7 pixels. The middle stays clear.
    outline.Fill(Shape::Box(0.5f, 0.5f, 99.5f, 12.0f, 1.5f).Outline(1.6f), kInk);
    Add(bundle, "hud_bar_outline", outline);
}

/// Sights are a quarter each: the centre of the view is the picture's bottom right corner.
void AddSights(Bundle& bundle) {
    constexpr int kPixels = 128;
    const CVector2D centre{100, 100};
    // `ring` is the radius of the visible circle and `gap` the space left free between the cross
    // lines and the centre of the view.
    const auto quarter = [&](float ring, float gap, RgbaColour colour) {
        Canvas canvas(kPixels, kPixels);
        // Blacks out everything beyond the ring. The ring is drawn afterwards, over the edge of
        // the black.
        canvas.Fill(Shape::Box(0, 0, 100, 100) - Shape::Circle(centre, ring), kInk);
        canvas.Fill(Shape::Ring(centre, ring, 2.0f), colour);
        // The two lines lie flush with the bottom and right borders, 0.8 units or about one pixel
        // thick, because the centre of the view is in that corner.
        canvas.Fill(Shape::Box(0, 99.2f, 100 - gap, 100) | Shape::Box(99.2f, 0, 100, 100 - gap), colour);
        return canvas;
    };
    Add(bundle, "hud_sitesniper", quarter(96, 8, kInk));
    Add(bundle, "hud_sitelaser", quarter(96, 6, RgbaColour{160, 30, 30}));
    Canvas viewfinder(kPixels, kPixels);
    // Only the bracket of the upper left corner is drawn.
    viewfinder.Fill(Shape::Stroke({{8, 40}, {8, 8}, {40, 8}}, 3), kWhite);
    Add(bundle, "hud_viewfinder_128", viewfinder);

    // A quarter as high as it is wide, so 25 units, with its middle at y = 12.5. The bars end 1.3
    // units short of the ring, which reaches from x = 41.3 to 58.7.
    Canvas rifle(kPixels, kPixels / 4);
    rifle.Fill(Shape::Ring({50, 12.5f}, 8, 1.4f) | Shape::Box(10, 12, 40, 13) | Shape::Box(60, 12, 90, 13), kWhite);
    Add(bundle, "hud_siteM16", rifle);
    Canvas rocket(kPixels, kPixels);
    rocket.Fill(Shape::Box(6, 6, 94, 94, 8).Outline(2.5f) | Crosshair().Scaled(kMiddle, 0.5f), kWhite);
    Add(bundle, "hud_siterocket", rocket);
    Canvas dot(kSpritePixels, kSpritePixels);
    // The wide, slightly clear disc goes first and shows as a halo around the solid core.
    dot.Fill(Shape::Circle(kMiddle, 40), RgbaColour{255, 255, 255, 200});
    dot.Fill(Shape::Circle(kMiddle, 18), kWhite);
    Add(bundle, "hud_laserdot", dot);
}

void AddRadarFrame(Bundle& bundle) {
    constexpr int kPixels = 256;
    Canvas disc(kPixels, kPixels);
    // Both rings share one radius, so the wider dark one shows 0.9 units on either side of the
    // steel one. It reaches 49.8 units from the centre, just within the picture.
    disc.Fill(Shape::Ring(kMiddle, 48.2f, 3.2f), kInk.WithAlpha(230));
    disc.Fill(Shape::Ring(kMiddle, 48.2f, 1.4f), kSteel);
    Add(bundle, "hud_radardisc", disc);
    Canvas back(kPixels, kPixels);
    // The radius of 48 ends beneath the frame's ring, which spans 46.6 to 49.8, so no gap shows
    // between the two.
    back.Fill(Shape::Circle(kMiddle, 48), RgbaColour{30, 44, 52, 200});
    Add(bundle, "hud_radardiscback", back);
}

/// A radar sprite: a small light symbol on a dark disc.
Canvas Marker(const Shape& shape, RgbaColour disc) {
    Canvas canvas(kSpritePixels, kSpritePixels);
    // The dark disc is 6 units larger than the coloured one, which leaves a rim of about 2 pixels
    // at this size.
    canvas.Fill(Shape::Circle(kMiddle, 46), kInk);
    canvas.Fill(Shape::Circle(kMiddle, 40), disc);
    // Symbols are drawn for the full canvas. At three quarters, a point 50 units from the middle
    // comes to 37.5 and stays on the disc of 40.
    canvas.Fill(shape.Scaled(kMiddle, 0.75f), kWhite);
    return canvas;
}

Canvas Letter(const char* text, RgbaColour disc) {
    // The empty shape paints nothing, so this gives a bare disc for the letter.
    Canvas canvas = Marker({}, disc);
    canvas.Write(text, kMiddle, 56, kWhite);
    return canvas;
}

Shape UpArrow() {
    // The point at (50, 68) cuts a notch into the tail, so that the direction is plain even at 32
    // pixels.
    return Shape::Polygon({{50, 10}, {82, 86}, {50, 68}, {18, 86}});
}

// `name` serves both as the file's name and, if `inDictionary` is set, as the entry in the texture
// dictionary.
struct RadarIcon {
    std::string name;
    Canvas picture;
    bool inDictionary; ///< Else a picture of its own.
};

// The order of this list is also the order in which names enter the dictionary.
std::vector<RadarIcon> ListRadarIcons() {
    std::vector<RadarIcon> icons;
    const auto add = [&](std::string name, Canvas picture, bool inDictionary) {
        icons.push_back({std::move(name), std::move(picture), inDictionary});
    };
    Canvas player(kSpritePixels, kSpritePixels);
    // The player's arrow has no disc behind it, so it gets a rim of its own.
    player.Fill(UpArrow().Grown(5), kInk);
    player.Fill(UpArrow(), kWhite);
    add("radar_player_centre", player, false);
    add("arrow", Marker(UpArrow(), kSea), true);
    Canvas north(kSpritePixels, kSpritePixels);
    north.Fill(Shape::Circle(kMiddle, 46), kInk);
    north.Write("N", kMiddle, 62, kWhite);
    add("radar_north", north, false);
    // The story's contacts, each a letter of a colour; and the places, each a symbol.
    const char* const contacts = "ABCDEFGHIJKLMNOPQRST";
    int next = 0;
    // Each number takes the next letter, whatever the gaps between them: 4 is A, 10 is G, 29 is H
    // and 40 is R. The 18 numbers use 18 of the 20 letters, so a longer list needs more letters
    // too.
    for (const int number : {4, 5, 6, 7, 8, 9, 10, 29, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40}) {
        char name[24];
        std::snprintf(name, sizeof(name), "radar_contact%02d", number);
        const char letter[2] = {contacts[next++], '\0'};
        // Numbers 4 to 9, 29 and 32 go into the dictionary; the others are left out of it.
        const bool png = number == 10 || number == 31 || number >= 33;
        add(name, Letter(letter, kRust), !png);
    }
    const std::pair<int, Shape> places[] = {{11, Boat()},    {12, Bust()},     {13, Lady()},  {14, Skull()},
                                            {15, Car()},     {17, Plane()},    {18, Bike()},  {21, Helicopter()},
                                            {22, Bullion()}, {23, Banknote()}, {24, Clock()}, {26, Basket()},
                                            {28, Flag()}};
    for (const auto& [number, shape] : places) {
        char name[24];
        std::snprintf(name, sizeof(name), "radar_place%02d", number);
        add(name, Marker(shape, kMoss), true);
    }
    add("radar_gun", Marker(Pistol(), kSea), false);
    add("radar_save", Marker(House(), kMoss), false);
    add("radar_strip", Marker(Lady(), kRust), true);
    add("radar_property", Marker(House(), kGold), false);
    add("radar_spray", Marker(SprayCan(), kSea), false);
    add("phone", Marker(Phone(), kMoss), true);
    add("radar_Bomb", Marker(Bomb(), kRust), true);
    add("radar_cShop", Marker(Shirt(), kSea), true);
    add("radar_propertyR", Marker(House(), kRust), true);
    add("radar_flag", Marker(Flag(), kGold), false);
    add("radar_powerup", Marker(Shape::Star(kMiddle, 5, 36, 16), kGold), true);
    add("mp_base", Marker(House(), kSteel), true);
    add("radar_mp_checkpoint", Marker(Flag(), kSteel), false);
    add("mp_player", Marker(Bust(), kSteel), true);
    Canvas waypoint(kSpritePixels, kSpritePixels);
    // An arrowhead pointing down, with its tip near the lower border.
    waypoint.Fill(Shape::Polygon({{50, 92}, {14, 30}, {86, 30}}).Grown(4), kInk);
    waypoint.Fill(Shape::Polygon({{50, 92}, {14, 30}, {86, 30}}), kWhite);
    add("mp_objective", waypoint, true);
    add("mp_car", Marker(Car(), kSteel), true);
    add("mp_tank", Marker(Turret(), kSteel), true);
    add("mp_carlockup", Marker(Car(), kRust), true);
    add("mp_targetplayer", Marker(Crosshair(), kRust), true);
    for (int direction = 0; direction < 8; ++direction) {
        Canvas arrow(kSpritePixels, kSpritePixels);
        // Turned before it is grown, so rim and arrow share one outline. Direction 3 is 135
        // degrees clockwise and points to the lower right.
        const Shape turned = UpArrow().Rotated(kMiddle, static_cast<float>(direction) * 45.0f);
        arrow.Fill(turned.Grown(5), kInk);
        arrow.Fill(turned, kGold);
        char name[24];
        // Direction 0 has no number in its name and 3 gives "radar_arrow_03". The first format
        // doesn't use the argument, which printf functions allow.
        std::snprintf(name, sizeof(name), direction == 0 ? "radar_arrow" : "radar_arrow_%02d", direction);
        add(name, arrow, false);
    }
    Canvas target(kSpritePixels, kSpritePixels);
    target.Fill(Crosshair().Grown(4), kInk);
    target.Fill(Crosshair(), RgbaColour{255, 80, 80});
    add("radar_player_target", target, false);
    return icons;
}

void AddRadarSprites(Bundle& bundle, std::vector<TextureName>& dictionary) {
    for (const RadarIcon& icon : ListRadarIcons()) {
        // Every icon becomes a PNG file, those in the dictionary as well.
        Add(bundle, icon.name, icon.picture);
        if (icon.inDictionary) {
            dictionary.push_back({icon.name});
        }
    }
}

/// The dot that the laser sight throws into the world.
void AddLaserDot(Bundle& bundle, std::vector<TextureName>& dictionary) {
    Canvas dot(kSpritePixels, kSpritePixels);
    dot.Fill(Shape::Circle(kMiddle, 46), RgbaColour{255, 255, 255, 90});
    dot.Fill(Shape::Circle(kMiddle, 22), kWhite);
    Add(bundle, "laserdotm", dot);
    // Here the entry has two names, the second being that of the picture added just above.
    dictionary.push_back({"laserdot", "laserdotm"});
}

} // namespace

void AddHudPictures(Bundle& bundle) {
    AddWeaponIcons(bundle);
    AddNumberAtlas(bundle);
    AddBars(bundle);
    AddSights(bundle);
    AddRadarFrame(bundle);
    // Filled by the next two calls, and complete only after both.
    std::vector<TextureName> dictionary;
    AddRadarSprites(bundle, dictionary);
    AddLaserDot(bundle, dictionary);
    bundle.AddFile("Models/HUD.TXD", WriteTexDictionary(dictionary));
}

} // namespace sample
