/*
 * Draws the menu artwork from layered shapes and puts it into the bundle as PNG files. Painters
 * know nothing of the bundle and return a finished canvas; the Add functions choose names and
 * colours and hand each canvas to Add, which encodes and files it. Within a canvas the order of
 * fills matters, because later ones cover earlier ones, while the pictures share nothing but the
 * palette and can be added in another order. Coordinates are laid out with 100 units across the
 * width whatever the pixel size, so 512 by 256 pixels is 50 units tall and 256 by 512 is 200.
 */
#include "sample/art/MenuPictures.h"

#include "sample/Bundle.h"
#include "sample/art/Symbols.h"
#include "sample/writers/PngWriter.h"

#include <array>
#include <cstdio>
#include <string>

// The pictures of the title and pause menus: backdrop, logo, title bar, side panels, the carousel's cards and icons,
// the slider, the radio stations' logos, the link tiles, the legal screens and the map's legend panel.

namespace sample {
namespace {

using namespace symbol;

// The palette gives no alpha; a fill that should be translucent passes its colour through Faded.
constexpr RgbaColour kWhite{255, 255, 255};
constexpr RgbaColour kNight{30, 24, 44};
constexpr RgbaColour kHarbour{22, 48, 74};
constexpr RgbaColour kSlate{38, 52, 66};
constexpr RgbaColour kGold{236, 186, 72};
constexpr RgbaColour kRust{170, 32, 24};
constexpr RgbaColour kFoam{214, 228, 236};

// The name is the file's stem, without the extension: folder "menu" and name "menu_bars" give
// "Textures_Shared/menu/menu_bars.png". The canvas is encoded during the call, so a shape drawn on
// it afterwards would not reach the bundle.
void Add(Bundle& bundle, const std::string& folder, const std::string& name, const Canvas& canvas) {
    bundle.AddFile("Textures_Shared/" + folder + "/" + name + ".png", WritePng(canvas.GetImage()));
}

// Replaces the alpha instead of multiplying it, so fading an already faded colour to 200 gives
// 200, whatever it had before.
RgbaColour Faded(RgbaColour colour, uint8_t alpha) {
    return {colour.red, colour.green, colour.blue, alpha};
}

/// Night over the harbour: a deep gradient with the lights of the quay along the bottom.
Canvas PaintBackground() {
    Canvas canvas(512, 358);
    // The box overshoots the picture by a unit or so on every side, which keeps the gradient's own
    // edges out of sight.
    canvas.FillGradient(Shape::Box(-1, -1, 101, 71), kNight, kHarbour);
    for (int i = 0; i < 14; ++i) {
        // The lamps stand 7 units apart, the first at 4 and the last at 4 + 7 * 13 = 95, which
        // keeps the row inside the 100 units of width.
        const float x = 4.0f + 7.0f * static_cast<float>(i);
        canvas.Fill(Shape::Box(x, 52, x + 0.6f, 70), Faded(kGold, 40));
        canvas.Fill(Shape::Circle({x + 0.3f, 52}, 0.9f), Faded(kGold, 120));
    }
    // Drawn after the lamps on purpose: the strip dims the lower part of their posts, from 62
    // down, and leaves the lamp heads at 52 bright.
    canvas.Fill(Shape::Box(-1, 62, 101, 71), Faded(kNight, 160));
    return canvas;
}

/// The bands behind the logo on the title screen.
Canvas PaintBars() {
    Canvas canvas(512, 256);
    canvas.Fill(Shape::Box(0, 14, 100, 36), Faded(kNight, 200));
    // The rules touch the translucent band at 14 and 36 without overlapping it, so it does not
    // show through as a seam.
    canvas.Fill(Shape::Box(0, 13, 100, 14), kGold);
    canvas.Fill(Shape::Box(0, 36, 100, 37), kGold);
    return canvas;
}

/// The game's name beside a lighthouse, over a wave.
Canvas PaintLogo() {
    Canvas canvas(512, 256);
    const Shape tower = Shape::Polygon({{7, 38}, {9.5f, 12}, {12.5f, 12}, {15, 38}});
    // The two beams spread from one point at {11, 10}. They go first, so that the tower's roof,
    // drawn later, covers the place where they meet.
    canvas.Fill(Shape::Polygon({{11, 10}, {0, 6}, {0, 14}}) | Shape::Polygon({{11, 10}, {22, 6}, {22, 14}}),
                Faded(kGold, 90));
    canvas.Fill(tower, kFoam);
    canvas.Fill(Shape::Box(8.5f, 20, 13.5f, 23), kRust);
    canvas.Fill(Shape::Box(8, 29, 14, 32), kRust);
    canvas.Fill(Shape::Polygon({{9, 12}, {11, 8}, {13, 12}}), kRust);
    canvas.Write("HALDEN", {58, 24}, 17, kGold);
    // The wave comes last and runs in front of the tower's foot.
    canvas.Fill(Shape::Stroke({{4, 40}, {16, 37}, {28, 40}, {40, 37}, {52, 40}, {64, 37}, {76, 40}, {88, 37}}, 1.4f),
                kFoam);
    return canvas;
}

/// The title bar. The last row of the longest lists stands on its upper edge, so that edge fades in and has no rule.
Canvas PaintOptionsBar() {
    Canvas canvas(512, 64);
    // Both ends are slate and only the alpha changes, so the fade brings in no other hue. It ends
    // at the colour and alpha with which the next gradient starts, which hides the join at 3.
    canvas.FillGradient(Shape::Box(-1, 0, 101, 3), Faded(kSlate, 0), Faded(kSlate, 230));
    canvas.FillGradient(Shape::Box(-1, 3, 101, 13), Faded(kSlate, 230), Faded(kNight, 230));
    // The canvas is 64 / 512 * 100 = 12.5 units tall, so this rule lies along its very bottom.
    canvas.Fill(Shape::Box(-1, 11.7f, 101, 12.5f), kGold);
    return canvas;
}

/// A tall panel at the left of a list page, with one large pictogram.
Canvas PaintSidePanel(const Shape& symbol, RgbaColour tint) {
    Canvas canvas(256, 512);
    canvas.FillGradient(Shape::Box(0, 0, 100, 200), Faded(tint, 210), Faded(kNight, 60));
    canvas.Fill(Shape::Box(96, 0, 98, 200), Faded(kGold, 180));
    // The symbol is made for a square of 100 units. It is enlarged about the middle of that square
    // and then moved down by 50, which puts it at the middle of a panel 200 units tall.
    canvas.Fill(symbol.Scaled(kMiddle, 1.3f).Moved({0, 50}), Faded(kFoam, 200));
    return canvas;
}

/// The frame of a carousel card.
Canvas PaintBorder(RgbaColour edge, RgbaColour fill) {
    Canvas canvas(128, 128);
    canvas.Fill(Shape::Box(3, 3, 97, 97, 10), fill);
    // The outline follows the same rounded box as the fill and is drawn after it, so the edge
    // colour is not tinted by the fill.
    canvas.Fill(Shape::Box(3, 3, 97, 97, 10).Outline(3.5f), edge);
    return canvas;
}

/// A pictogram for a card, drawn over its frame.
Canvas PaintIcon(const Shape& symbol) {
    Canvas canvas(128, 128);
    // A dark copy, grown by 2.5 units, goes under the white one and leaves a rim that sets the
    // pictogram off from a card of any colour. Both copies need the same scale, or the rim becomes
    // uneven.
    canvas.Fill(symbol.Scaled(kMiddle, 0.85f).Grown(2.5f), Faded(kNight, 160));
    canvas.Fill(symbol.Scaled(kMiddle, 0.85f), kWhite);
    return canvas;
}

// Both sound waves share the centre {56, 50} and differ only in radius, so they stay concentric.
Shape Speaker() {
    return Shape::Polygon({{26, 40}, {38, 40}, {54, 26}, {54, 74}, {38, 60}, {26, 60}}) |
           Shape::Arc({56, 50}, 12, -50, 50, 4) | Shape::Arc({56, 50}, 22, -50, 50, 4);
}

// The lines of text are cut out of the sheet, so what lies behind the icon shows through them.
// They start at 30, 40, 50, 60 and 70, and the last ends at 73.5, above the sheet's lower edge at
// 82.
Shape Page() {
    Shape paper = Shape::Box(28, 18, 72, 82, 4);
    for (int i = 0; i < 5; ++i) {
        const float y = 30.0f + 10.0f * static_cast<float>(i);
        paper = paper - Shape::Box(35, y, 65, y + 3.5f);
    }
    return paper;
}

Shape Cross() {
    return Shape::Stroke({{28, 28}, {72, 72}}, 10) | Shape::Stroke({{72, 28}, {28, 72}}, 10);
}

// The brackets confine the cut to the monitor's frame; the stand is joined on afterwards.
Shape Screen() {
    return (Shape::Box(18, 24, 82, 68, 4) - Shape::Box(24, 30, 76, 62)) | Shape::Box(42, 68, 58, 76) |
           Shape::Box(32, 76, 68, 81, 2);
}

Shape Disk() {
    return Shape::Box(22, 22, 78, 78, 6) - Shape::Box(34, 26, 66, 44) - Shape::Circle({50, 62}, 8);
}

Shape Gear() {
    return Shape::Star(kMiddle, 8, 34, 25) - Shape::Circle(kMiddle, 10);
}

Shape Bars() {
    return Shape::Box(22, 56, 34, 80) | Shape::Box(44, 40, 56, 80) | Shape::Box(66, 22, 78, 80);
}

Shape Question() {
    // Angles grow clockwise from the right, so the hook runs from the left (180) over the top
    // (270) and the right (360) to the bottom (450). It ends at {50, 52}, where the stem begins.
    return Shape::Arc({50, 38}, 14, 180, 450, 8) | Shape::Stroke({{50, 52}, {50, 62}}, 8) | Shape::Circle({50, 76}, 5);
}

Shape Grid() {
    Shape grid;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Tiles of 14 units with gaps of 5 give a step of 19. The last tile ends at 24 + 38 +
            // 14 = 76, which centres the grid on 50.
            const float x = 24.0f + 19.0f * static_cast<float>(i);
            const float y = 24.0f + 19.0f * static_cast<float>(j);
            grid = grid | Shape::Box(x, y, x + 14, y + 14, 2);
        }
    }
    return grid;
}

// The name is both the texture's name and the stem of its file. The pointer is not owned and must
// outlive the row, as the string literals in ListIcons do.
struct IconRow {
    const char* name;
    Shape shape;
};

// Mixes pictograms defined above with shared ones from the symbol namespace. A new card icon needs
// just a row here, since AddCards walks the whole list.
std::vector<IconRow> ListIcons() {
    return {
        {"menu_Audio", Speaker()},
        {"menu_Brief", Page()},
        {"menu_Controls", Action()},
        {"menu_Delete", Cross()},
        {"menu_Display2", Screen()},
        {"menu_Language", Flag()},
        {"menu_Save", Disk()},
        {"menu_Cheats", Skull()},
        {"menu_Settings", Gear()},
        {"menu_ResumeGame", ArrowRight()},
        {"menu_StartGame", Car()},
        {"menu_Stats", Bars()},
        {"menu_Help", Question()},
        {"menu_Quit", Exit()},
        {"menu_Menu", Grid()},
        {"menu_Shopping", Basket()},
        {"menu_vorlan", Shape::Star(kMiddle, 5, 34, 15)},
    };
}

// The three frames have one geometry and differ in colours alone, and the icons have the same
// pixel size, so an icon fits whichever frame is under it.
void AddCards(Bundle& bundle) {
    Add(bundle, "menu", "menu_Border_white", PaintBorder(Faded(kFoam, 200), Faded(kHarbour, 170)));
    Add(bundle, "menu", "menu_Border", PaintBorder(kGold, Faded(kHarbour, 220)));
    Add(bundle, "menu", "menu_Border_selected", PaintBorder(kGold, Faded(kRust, 220)));
    for (const IconRow& row : ListIcons()) {
        Add(bundle, "menu", row.name, PaintIcon(row.shape));
    }
}

void AddSlider(Bundle& bundle) {
    Canvas empty(128, 32);
    empty.Fill(Shape::Box(1, 2, 99, 23, 10), Faded(kNight, 200));
    empty.Fill(Shape::Box(1, 2, 99, 23, 10).Outline(1.5f), Faded(kFoam, 220));
    Add(bundle, "menu", "menu_EmptyBar", empty);
    Canvas full(128, 32);
    // Uses exactly the box of the empty bar, so that the full one covers it without a shift.
    // Change both together.
    full.FillGradient(Shape::Box(1, 2, 99, 23, 10), kGold, kRust);
    Add(bundle, "menu", "menu_FullBar", full);
    Canvas nub(32, 32);
    nub.Fill(Shape::Circle(kMiddle, 46), kFoam);
    nub.Fill(Shape::Ring(kMiddle, 46, 6), kGold);
    Add(bundle, "menu", "menu_Nub", nub);
}

/// Eleven stations: ten on the air, and the player's own music.
void AddRadioLogos(Bundle& bundle) {
    // The loop below indexes this array by station, so its length and the loop's bound of 11 have
    // to change together.
    constexpr std::array<RgbaColour, 11> kColours = {{{200, 60, 50},
                                                      {230, 140, 40},
                                                      {220, 200, 60},
                                                      {90, 170, 80},
                                                      {40, 160, 150},
                                                      {50, 120, 200},
                                                      {110, 80, 190},
                                                      {190, 70, 150},
                                                      {150, 110, 70},
                                                      {120, 130, 140},
                                                      {236, 186, 72}}};
    for (int station = 0; station < 11; ++station) {
        Canvas logo(64, 64);
        logo.Fill(Shape::Circle(kMiddle, 46), kColours[static_cast<size_t>(station)]);
        logo.Fill(Shape::Ring(kMiddle, 46, 4), kWhite);
        // Stations 0 to 9 are labelled 88, 90 and so on up to 106. Station 10 has letters for a
        // label and a slightly smaller size.
        const std::string label = station == 10 ? "MP3" : std::to_string(88 + 2 * station);
        logo.Write(label, kMiddle, station == 10 ? 30.0f : 34.0f, kWhite);
        char name[16];
        // The number is padded to two digits: "radio_00" to "radio_10". That takes 8 characters
        // and the terminator, well within the buffer.
        std::snprintf(name, sizeof(name), "radio_%02d", station);
        Add(bundle, "menu", name, logo);
    }
}

void AddLinkTiles(Bundle& bundle) {
    // Unlike a card, a tile carries its own opaque background, so the symbol needs no dark rim.
    const auto tile = [](RgbaColour colour, const Shape& symbol) {
        Canvas canvas(128, 128);
        canvas.Fill(Shape::Box(2, 2, 98, 98, 14), colour);
        canvas.Fill(symbol.Scaled(kMiddle, 0.8f), kWhite);
        return canvas;
    };
    Add(bundle, "menu", "appstore_icon", tile({40, 120, 210}, Grid()));
    Add(bundle, "menu", "vorlan_icon", tile({170, 32, 24}, Basket()));
    Add(bundle, "menu", "tavira_icon", tile({30, 140, 110}, Bust()));
}

// Rows are filled by position, so the order of the fields matters. The typeface comes last because
// it has a default that most languages keep; Japanese and Korean name their own.
struct LegalText {
    // Becomes part of the file name, as in "LegalText_French".
    const char* language;
    const char* fiction; ///< The first screen's two lines.
    const char* invented;
    const char* software; ///< The second screen's first line; the address is the same in every language.
    Typeface::Family family = Typeface::Family::SansBold;
};

void AddLegalScreens(Bundle& bundle) {
    constexpr LegalText kTexts[] = {
        {"English", "Halden is a work of fiction.", "All names and places are invented.", "Made with free software."},
        {"French", "Halden est une oeuvre de fiction.", "Tous les noms et les lieux sont inventés.",
         "Fait avec des logiciels libres."},
        {"German", "Halden ist frei erfunden.", "Alle Namen und Orte sind erfunden.", "Mit freier Software gemacht."},
        {"Italian", "Halden è un'opera di fantasia.", "Tutti i nomi e i luoghi sono inventati.",
         "Fatto con software libero."},
        {"Spanish", "Halden es una obra de ficción.", "Todos los nombres y lugares son inventados.",
         "Hecho con software libre."},
        {"Russian", "Halden — вымысел.", "Все имена и места выдуманы.", "Сделано на свободном ПО."},
        {"Japanese", "Haldenはフィクションです。", "名前と場所はすべて架空のものです。", "フリーソフトウェアで制作。",
         Typeface::Family::Japanese},
        {"Korean", "Halden은 허구의 작품입니다.", "모든 이름과 장소는 지어낸 것입니다.",
         "자유 소프트웨어로 만들었습니다.", Typeface::Family::Korean},
    };
    for (const LegalText& text : kTexts) {
        // Each language yields two pictures with the same frame; the second adds "_2" to the name.
        for (const bool second : {false, true}) {
            Canvas canvas(512, 180);
            canvas.Fill(Shape::Box(2, 4, 98, 31, 3), Faded(kNight, 210));
            canvas.Fill(Shape::Box(2, 4, 98, 31, 3).Outline(0.6f), kGold);
            canvas.Write(second ? text.software : text.fiction, {50, 14}, 5.0f, kFoam, text.family);
            canvas.Write(second ? "halden-game.example" : text.invented, {50, 23}, 3.4f, Faded(kFoam, 200),
                         text.family);
            // The explicit std::string is needed, because two character pointers cannot be joined
            // with a plus sign.
            Add(bundle, "menu", std::string("LegalText_") + text.language + (second ? "_2" : ""), canvas);
        }
    }
}

/// The side panels stand beside pages of every kind, so they show the harbour rather than what a page is for.
Shape Lighthouse() {
    const Shape tower = Shape::Polygon({{40, 84}, {45, 26}, {55, 26}, {60, 84}});
    // The stripes are wider than the tower, so subtracting them cuts it right through from side to
    // side.
    const Shape stripes = Shape::Box(30, 40, 70, 48) | Shape::Box(30, 60, 70, 68);
    return (tower - stripes) | Shape::Box(43, 16, 57, 24, 1) | Shape::Polygon({{41, 15}, {50, 7}, {59, 15}}) |
           Shape::Box(36, 84, 64, 89, 1);
}

// The arc's lowest point is 56 + 24 = 80, just where the shank ends. The flukes mirror each other
// about 50: 69, 80 and 72 on the right against 31, 20 and 28 on the left.
Shape Anchor() {
    return Shape::Ring({50, 20}, 6, 3) | Shape::Stroke({{50, 27}, {50, 80}}, 6) |
           Shape::Stroke({{36, 35}, {64, 35}}, 5) | Shape::Arc({50, 56}, 24, 15, 165, 6) |
           Shape::Polygon({{69, 56}, {80, 62}, {72, 72}}) | Shape::Polygon({{31, 56}, {20, 62}, {28, 72}});
}

// The tint's own alpha does not matter, since PaintSidePanel sets it when it builds the gradient.
void AddSidePanels(Bundle& bundle) {
    Add(bundle, "menu", "menu_sub_1", PaintSidePanel(Lighthouse(), kHarbour));
    Add(bundle, "menu", "menu_sub_2", PaintSidePanel(Boat(), {60, 36, 70}));
    Add(bundle, "menu", "menu_sub_3", PaintSidePanel(Anchor(), {26, 70, 60}));
    Add(bundle, "menu", "menu_sub_4", PaintSidePanel(House(), {74, 44, 30}));
}

} // namespace

// The entry point. Every picture goes to the "menu" folder except the legend panel, which goes to
// "touch_fe".
void AddMenuPictures(Bundle& bundle) {
    Add(bundle, "menu", "Sub_menu_background", PaintBackground());
    Add(bundle, "menu", "menu_bars", PaintBars());
    Add(bundle, "menu", "menu_NTRLogo", PaintLogo());
    Add(bundle, "menu", "menu_OptionsBar", PaintOptionsBar());
    AddSidePanels(bundle);
    AddCards(bundle);
    AddSlider(bundle);
    AddRadioLogos(bundle);
    AddLinkTiles(bundle);
    AddLegalScreens(bundle);
    Canvas key(256, 256);
    key.Fill(Shape::Box(1, 1, 99, 99, 4), Faded(kNight, 215));
    key.Fill(Shape::Box(1, 1, 99, 99, 4).Outline(0.8f), kGold);
    Add(bundle, "touch_fe", "hud_RadarKeyBG", key);
}

} // namespace sample
