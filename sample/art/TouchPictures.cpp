/*
 * Draws the touch controls and help icons from vector shapes and stores them as PNG files in the
 * bundle. AddTouchPictures runs its steps one after another; they share nothing but the bundle.
 * Each step makes its canvases, paints them from back to front and passes them to Add, which
 * encodes them. Coordinates are in units of which a canvas is 100 wide, whatever its pixel size,
 * so one shape serves a 128-pixel control and a 64-pixel icon alike. The order of fills matters
 * throughout, since a later fill covers an earlier one.
 */
#include "sample/art/TouchPictures.h"

#include "sample/Bundle.h"
#include "sample/art/Symbols.h"
#include "sample/writers/PngWriter.h"

#include <string>

namespace sample {
namespace {

using namespace symbol;

// Other canvas heights are divided from this one, 64 for the arc and 16 for the bars, so keep it a
// multiple of 8.
constexpr int kButtonPixels = 128;
constexpr int kIconPixels = 64;

constexpr RgbaColour kWhite{255, 255, 255};
// The fourth number is alpha, so what lies behind the disc of a control shows through.
constexpr RgbaColour kGlass{14, 24, 34, 150};
constexpr RgbaColour kSlate{38, 52, 66};
constexpr RgbaColour kGold{245, 200, 80};

/// One symbol, as a control, as an icon in texts, or as both.
struct Picture {
    // Null when the shape has no control of its own, and then no file is written for it. A shape
    // with both names is drawn twice, once at each size.
    const char* button = nullptr;
    const char* icon = nullptr; ///< After "hud_tut_".
    Shape shape;
};

void Add(Bundle& bundle, const std::string& name, const Canvas& canvas) {
    bundle.AddFile("Textures_Shared/touch_fe/" + name + ".png", WritePng(canvas.GetImage()));
}

/// The game tints a pressed control, so everything that matters is white.
Canvas OnDisc(int pixels, const Shape& shape, RgbaColour disc) {
    // Disc first, then the ring on its edge, then the symbol. An empty shape leaves a bare disc,
    // which the face buttons and stick pictures use.
    Canvas canvas(pixels, pixels);
    canvas.Fill(Shape::Circle(kMiddle, 47), disc);
    canvas.Fill(Shape::Ring(kMiddle, 47, 3.5f), kWhite);
    canvas.Fill(shape, kWhite);
    return canvas;
}

// Shrinks the vehicle towards the top and puts a small left-pointing arrow beneath it. The
// vehicle's middle moves from 50 down to 12 + 0.8 x 38 = 42.4, and the arrow's middle lands at 97
// - 0.45 x 47 = 75.9, so the two stay apart.
Shape Leaving(const Shape& vehicle) {
    return vehicle.Scaled({50, 12}, 0.8f) | ArrowRight().Mirrored(50).Scaled({50, 97}, 0.45f);
}

// Scaling about x = 82 moves the crosshair to the right. A left edge at 15 ends up at 82 - 0.68 x
// 67 = 36.4, clear of the triangle, which ends at 31.
Shape AimingLeft() {
    return Crosshair().Scaled({82, 50}, 0.68f) | Shape::Polygon({{14, 50}, {31, 35}, {31, 65}});
}

// Rows may share a shape, as the two car rows do, but their file names must differ. The mirrored
// rows reflect about x = 50, the middle of the square, so the symbol stays centred.
std::vector<Picture> ListPictures() {
    return {
        {"hud_run", "run", Runner()},
        {"hud_jump", "jump", Jumper()},
        {"hud_punch", "punch", Fist()},
        {"hud_shoot", "shoot", Pistol()},
        {"hud_throw", "throw", Grenade()},
        {"hud_explosion", "explosion", Blast()},
        {"hud_rockets", "rockets", Rocket()},
        {"hud_hose", "hose", Hose()},
        {"hud_camerashoot", "shootcam", PhotoCamera()},
        {"hud_lockon", "lockoncentre", Crosshair()},
        {"hud_driveby_target_left", "lockonleft", AimingLeft()},
        {nullptr, "lockonright", AimingLeft().Mirrored(50)},
        {"hud_tank_left", "tankleft", Turret().Mirrored(50)},
        {"hud_tank_right", "tankright", Turret()},
        {"hud_swapgun", "swapgun", Pistol().Scaled({50, 8}, 0.7f) | Exchange().Scaled({50, 92}, 0.5f)},
        {"hud_zoom+", "zoomin", ZoomIn()},
        {"hud_zoom-", "zoomout", ZoomOut()},
        {"hud_car", "car", Car()},
        {nullptr, "enter", Car()},
        {"hud_bike", nullptr, Bike()},
        {"hud_chopper", nullptr, Helicopter()},
        {"hud_boat", "boatIn", Boat()},
        {"hud_plane", nullptr, Plane()},
        {"hud_exitcar", nullptr, Leaving(Car())},
        {"hud_exitbike", nullptr, Leaving(Bike())},
        {"hud_exithelicopter", nullptr, Leaving(Helicopter())},
        {"hud_exitplane", nullptr, Leaving(Plane().Scaled(kMiddle, 0.85f))},
        {"hud_exit", "exit", Exit()},
        {"hud_accelerate", "accelerate", Throttle()},
        {"hud_break", "brake", BrakePedal()},
        {"hud_handbrake", "handbrake", Handbrake()},
        {"hud_horn", "horn", Horn()},
        {"hud_left", "left", ArrowRight().Mirrored(50)},
        {"hud_right", "right", ArrowRight()},
        {"hud_flick_right", nullptr, Chevrons()},
        {"hud_drive-toggle", "activate", Action()},
        {"hud_cam-toggle", "camera", FilmCamera()},
        {"hud_pause", nullptr, Pause()},
        {"hud_key", nullptr, Legend()},
        {"hud_Cellphone", "cellphone", Phone()},
        {"hud_buy", "buy", Basket()},
        {"hud_tick", "tick", Tick()},
        {"hud_pill", "pill", Pill()},
        {"hud_radar_save", "save", House()},
        {nullptr, "radarFlag", Flag()},
        {nullptr, "radarClothes", Shirt()},
        {nullptr, "radarSpray", SprayCan()},
        {nullptr, "radarGun", Pistol()},
        {nullptr, "radarBomb", Bomb()},
        {nullptr, "contact", Bust()},
    };
}

// Controls get the translucent disc at the large size, icons the slate one at the small size. The
// row with "hud_run" and "run" gives hud_run.png and hud_tut_run.png.
void AddSymbols(Bundle& bundle) {
    for (const Picture& picture : ListPictures()) {
        if (picture.button != nullptr) {
            Add(bundle, picture.button, OnDisc(kButtonPixels, picture.shape, kGlass));
        }
        if (picture.icon != nullptr) {
            Add(bundle, std::string("hud_tut_") + picture.icon, OnDisc(kIconPixels, picture.shape, kSlate));
        }
    }
}

void AddMissionIcons(Bundle& bundle) {
    const std::pair<const char*, Shape> icons[] = {
        {"bullion", Bullion()}, {"clock", Clock()}, {"kill", Skull()}, {"lady", Lady()}, {"money", Banknote()}};
    for (const auto& [name, shape] : icons) {
        Canvas canvas(kIconPixels, kIconPixels);
        // These icons have no disc, so a slate copy grown by 4 units goes down first and shows as
        // a rim around the gold. A symbol that reaches 35 from the middle reaches 45.5 after
        // scaling and 49.5 with the rim, just inside the square's 50.
        canvas.Fill(shape.Scaled(kMiddle, 1.3f).Grown(4), kSlate);
        canvas.Fill(shape.Scaled(kMiddle, 1.3f), kGold);
        Add(bundle, std::string("hud_mission_") + name, canvas);
    }
}

void AddControllerIcons(Bundle& bundle) {
    const std::string prefix = "hud_tut_controller_";
    const std::pair<const char*, RgbaColour> faceButtons[] = {
        {"A", {52, 132, 120}}, {"B", {190, 96, 48}}, {"X", {104, 88, 168}}, {"Y", {168, 64, 112}}};
    for (const auto& [letter, colour] : faceButtons) {
        // Each letter is drawn afresh at both sizes rather than resized. The names come out as
        // hud_tut_controller_AButton and hud_tut_controller_AButtonLarge.
        for (const int pixels : {kIconPixels, kButtonPixels}) {
            Canvas canvas = OnDisc(pixels, {}, colour);
            canvas.Write(letter, kMiddle, 62, kWhite);
            Add(bundle, prefix + letter + (pixels == kIconPixels ? "Button" : "ButtonLarge"), canvas);
        }
    }
    for (const char* label : {"L1", "L2", "R1", "R2"}) {
        Canvas canvas(kIconPixels, kIconPixels);
        const Shape key = Shape::Box(3, 18, 97, 82, 16);
        canvas.Fill(key, kSlate);
        canvas.Fill(key.Outline(3.5f), kWhite);
        canvas.Write(label, kMiddle, 48, kWhite);
        Add(bundle, prefix + label, canvas);
    }
    for (const std::string side : {"Left", "Right"}) {
        // The inner ring marks the stick's cap, and the first letter of the side is written over
        // it.
        Canvas canvas = OnDisc(kIconPixels, Shape::Ring(kMiddle, 32, 3), kSlate);
        canvas.Write(side.substr(0, 1), kMiddle, 46, kWhite);
        Add(bundle, prefix + side + "Stick", canvas);
    }

    // Two crossed bars that reach from 4 to 96. Grown by 3 they still end at 1 and 99, so the
    // white rim is not cut off at the canvas edge.
    const Shape cross = Shape::Box(4, 33, 96, 67, 6) | Shape::Box(33, 4, 67, 96, 6);
    const std::pair<const char*, float> directions[] = {{"DRight", 0}, {"DDown", 90}, {"DLeft", 180}, {"DUp", 270}};
    for (const auto& [name, degrees] : directions) {
        Canvas canvas(kIconPixels, kIconPixels);
        canvas.Fill(cross.Grown(3), kWhite);
        canvas.Fill(cross, kSlate);
        // The gold patch is defined once, on the right arm and 2 units inside its edges, then
        // turned about the middle. Since y grows downwards, 90 degrees brings it to the lower arm.
        canvas.Fill(Shape::Box(62, 35, 94, 65, 5).Rotated(kMiddle, degrees), kGold);
        Add(bundle, prefix + name, canvas);
    }
    Add(bundle, prefix + "Start", OnDisc(kIconPixels, Pause(), kSlate));
    // Mirrored so that the chevrons point the other way from the control that flicks right.
    Add(bundle, prefix + "Back", OnDisc(kIconPixels, Chevrons().Mirrored(50), kSlate));
}

void AddSticksAndBars(Bundle& bundle) {
    Add(bundle, "hud_circle", OnDisc(kButtonPixels, {}, kWhite.WithAlpha(56)));
    Add(bundle, "hud_analognub", OnDisc(kIconPixels, {}, kWhite.WithAlpha(210)));

    Canvas arc(kButtonPixels, kButtonPixels / 2);
    // A canvas half as high as wide has only 50 units downwards. The arc's centre lies below that
    // edge at 69, but its top is at 69 - 50 = 19 and its ends near 40, so the visible part fits.
    arc.Fill(Shape::Arc({50, 69}, 50, 215, 325, 8), kWhite.WithAlpha(160));
    Add(bundle, "hud_Nipple", arc);

    // The canvas is an eighth as high as wide, which makes 12.5 units, so the bar keeps a margin
    // of 1 on all sides. Both bars use this one shape, so the progress bar covers the empty one
    // exactly.
    const Shape bar = Shape::Box(1, 1, 99, 11.5f, 3);
    for (const auto& [name, colour] : {std::pair("hud_loadbar", kSlate), std::pair("hud_loadprogress", kGold)}) {
        Canvas canvas(kButtonPixels, kButtonPixels / 8);
        canvas.Fill(bar, colour);
        Add(bundle, name, canvas);
    }
}

/// Stand-ins for the parts of the HUD. They have no words, so one picture serves every language.
void AddAreaPreviews(Bundle& bundle) {
    // The outline and the symbol are joined into one shape and filled together, over a translucent
    // panel.
    const auto panel = [](const Shape& shape) {
        Canvas canvas(kIconPixels, kIconPixels);
        canvas.Fill(Shape::Box(2, 2, 98, 98, 6), kGlass);
        canvas.Fill(Shape::Box(2, 2, 98, 98, 6).Outline(2) | shape, kWhite);
        return canvas;
    };
    Add(bundle, "hud_radar_preview",
        OnDisc(kButtonPixels, Shape::Polygon({{50, 34}, {61, 64}, {50, 57}, {39, 64}}), kGlass));
    Add(bundle, "hud_summary_preview", panel(Banknote()));
    // Both canvases are drawn once, before the loop, and only encoded again for each language, as
    // in hud_timer_french.
    const Canvas help = panel(Legend());
    const Canvas timer = panel(Clock());
    for (const std::string language :
         {"", "_french", "_german", "_italian", "_spanish", "_russian", "_japanese", "_korean"}) {
        Add(bundle, "hud_tut_preview" + language, help);
        Add(bundle, "hud_timer" + language, timer);
    }
}

} // namespace

void AddTouchPictures(Bundle& bundle) {
    AddSymbols(bundle);
    AddMissionIcons(bundle);
    AddControllerIcons(bundle);
    AddSticksAndBars(bundle);
    AddAreaPreviews(bundle);
}

} // namespace sample
