#include "sample/tavira/AccountPictures.h"

#include "sample/Bundle.h"
#include "sample/art/Symbols.h"
#include "sample/tavira/Atlas.h"
#include "sample/writers/PngWriter.h"

// The account screens' look: dark harbour-night pages and buttons that carry white and orange captions, light fields
// for black typing, and a mid-tone message panel framed in gold. Sizes are points of the screens' 1024 x 768 design
// canvas; the screens scale them to the window.

namespace sample {
namespace {

using namespace symbol;

/// Positions in the account screens' catalogue, fixed by the screens that ask for them.
enum class AccountPicture : int {
    FlowHeldFirst = 6, ///< The flow screen holds it but shows it nowhere.
    ToggleOff = 10,
    ToggleOn = 11,
    BackArrow = 12, ///< Carries no caption.
    DateField = 13,
    SkipButton = 14,
    DocumentButton = 17,
    FlowHeldSecond = 18, ///< Held like the first, and likewise never shown.
    Logo = 19,
    MainButton = 23,
    PageBackground = 24, ///< Also behind the open country list.
    TextField = 25,
    AlternativeBackground = 26,
    ResetField = 27,
    WideButton = 30, ///< Sign-up, and closing a document.
    AcceptedDocumentButton = 31,
    AlertButton = 34,
    FrameBottomLeft = 35,
    FrameBottomRight = 36,
    FrameTopLeft = 37,
    FrameTopRight = 38,
    FrameBottom = 39,
    FrameLeft = 40,
    FrameRight = 41,
    FrameTop = 42,
    FrameCentre = 43,
};
constexpr int kCatalogueSize = 44;

constexpr const char* kAtlasName = "taviraAtlas";
constexpr int kAtlasSide = 1024;

constexpr RgbaColour kNight{30, 24, 44};
constexpr RgbaColour kHarbour{22, 48, 74};
constexpr RgbaColour kDeepHarbour{14, 30, 48};
constexpr RgbaColour kSlate{38, 52, 66};
constexpr RgbaColour kDeepSlate{24, 32, 42};
constexpr RgbaColour kGold{236, 186, 72};
constexpr RgbaColour kRust{130, 40, 30};
constexpr RgbaColour kDeepRust{80, 22, 18};
constexpr RgbaColour kKelp{28, 84, 72};
constexpr RgbaColour kDeepKelp{16, 50, 44};
constexpr RgbaColour kFoam{214, 228, 236};
constexpr RgbaColour kPaper{238, 241, 243};
constexpr RgbaColour kMist{112, 128, 144}; ///< Mid-tone: black and white text both read on it.

// Sizes in design points.
constexpr int kPageWidth = 480; // Stretched over the whole screen.
constexpr int kPageHeight = 360;
constexpr int kButtonWidth = 320; // Flat, so that a row of them at a fifth of the width fits any window.
constexpr int kButtonHeight = 64;
constexpr int kBackWidth = 240;
constexpr int kBackHeight = 72;
constexpr int kDocumentWidth = 920; // The document buttons keep this height at 90% of the width.
constexpr int kDocumentHeight = 72;
constexpr int kFieldWidth = 400;
constexpr int kFieldHeight = 56;
constexpr int kDateFieldWidth = 120;
constexpr int kToggleSide = 64;
constexpr int kFrameThickness = 24; // Corners and edges alike, so that the panel's rim meets itself.
constexpr int kFrameSpan = 64;      // Edges and centre are stretched along their length.
constexpr int kSpareSide = 8;

Image Crop(const Image& source, int left, int top, int width, int height) {
    return Image::Generate(width, height, [&](int x, int y) { return source.At(left + x, top + y); });
}

/// Night over the water with the quay's lights along the foot.
Image PaintPageBackground() {
    Canvas canvas(kPageWidth, kPageHeight, kPageWidth);
    canvas.FillGradient(Shape::Box(-1, -1, kPageWidth + 1, kPageHeight + 1), kNight, kHarbour);
    for (int i = 0; i < 16; ++i) {
        const float x = 12.0f + 30.0f * static_cast<float>(i);
        canvas.Fill(Shape::Box(x - 0.8f, 300, x + 0.8f, 336), kGold.WithAlpha(36));
        canvas.Fill(Shape::Circle({x, 298}, 2.4f), kGold.WithAlpha(110));
    }
    canvas.Fill(Shape::Box(-1, 330, kPageWidth + 1, kPageHeight + 1), kNight.WithAlpha(170));
    return canvas.GetImage();
}

/// Open water under a low swell, for the pages that read as a second step.
Image PaintAlternativeBackground() {
    Canvas canvas(kPageWidth, kPageHeight, kPageWidth);
    canvas.FillGradient(Shape::Box(-1, -1, kPageWidth + 1, kPageHeight + 1), kDeepHarbour, kSlate);
    for (int row = 0; row < 6; ++row) {
        const float y = 150.0f + 36.0f * static_cast<float>(row);
        Shape::Points swell;
        for (int step = 0; step <= 12; ++step) {
            swell.push_back({40.0f * static_cast<float>(step) - 10.0f, y + (step % 2 == 0 ? 0.0f : 7.0f)});
        }
        canvas.Fill(Shape::Stroke(swell, 1.6f), kFoam.WithAlpha(24));
    }
    return canvas.GetImage();
}

/// A lighthouse beside the service's name, over a wave.
Image PaintLogo() {
    Canvas canvas(320, 128, 320);
    const Shape beam = Shape::Polygon({{38, 32}, {0, 18}, {0, 46}}) | Shape::Polygon({{38, 32}, {76, 18}, {76, 46}});
    canvas.Fill(beam, kGold.WithAlpha(80));
    canvas.Fill(Shape::Polygon({{26, 110}, {33, 36}, {43, 36}, {50, 110}}), kFoam);
    canvas.Fill(Shape::Box(30, 58, 46, 66), kRust);
    canvas.Fill(Shape::Box(28, 84, 48, 92), kRust);
    canvas.Fill(Shape::Polygon({{31, 36}, {38, 24}, {45, 36}}), kRust);
    canvas.Write("TAVIRA", {190, 64}, 52, kGold);
    Shape::Points wave;
    for (int step = 0; step <= 12; ++step) {
        wave.push_back({8.0f + 26.0f * static_cast<float>(step), step % 2 == 0 ? 116.0f : 108.0f});
    }
    canvas.Fill(Shape::Stroke(wave, 4.0f), kFoam);
    return canvas.GetImage();
}

/// A rounded slab with a rim; the caption is the button's own text.
Canvas PaintButton(int width, int height, RgbaColour top, RgbaColour bottom, RgbaColour rim) {
    Canvas canvas(width, height, static_cast<float>(width));
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    const Shape slab = Shape::Box(2, 2, w - 2, h - 2, h * 0.22f);
    canvas.FillGradient(slab, top, bottom);
    canvas.Fill(Shape::Box(6, 5, w - 6, h * 0.45f, h * 0.15f), kFoam.WithAlpha(18));
    canvas.Fill(slab.Outline(2.5f), rim);
    return canvas;
}

/// A symbol of the 100-unit square, `height` points tall, centred on the point.
Shape Placed(const Shape& symbol, CVector2D centre, float height) {
    return symbol.Scaled(kMiddle, height / 70.0f).Moved(centre - kMiddle);
}

Image PaintBackArrow() {
    Canvas canvas = PaintButton(kBackWidth, kBackHeight, kSlate, kDeepSlate, kFoam);
    canvas.Fill(Placed(ArrowRight().Mirrored(kMiddle.x), {kBackWidth / 2.0f, kBackHeight / 2.0f}, 56), kFoam);
    return canvas.GetImage();
}

/// A document's wide button; once it is accepted it turns green and carries a tick.
Image PaintDocumentButton(bool accepted) {
    Canvas canvas = accepted ? PaintButton(kDocumentWidth, kDocumentHeight, kKelp, kDeepKelp, kGold)
                             : PaintButton(kDocumentWidth, kDocumentHeight, kSlate, kDeepSlate, kGold);
    const CVector2D mark{kDocumentWidth - 40.0f, kDocumentHeight / 2.0f};
    canvas.Fill(Placed(accepted ? Tick() : ArrowRight(), mark, accepted ? 44.0f : 34.0f), accepted ? kGold : kFoam);
    return canvas.GetImage();
}

/// A light well with a thin dark rim, for black typing.
Image PaintField(int width) {
    Canvas canvas(width, kFieldHeight, static_cast<float>(width));
    const auto w = static_cast<float>(width);
    const Shape well = Shape::Box(2, 2, w - 2, kFieldHeight - 2, 8);
    canvas.FillGradient(well, RgbaColour(214, 220, 226), kPaper);
    canvas.Fill(Shape::Box(4, 7, w - 4, kFieldHeight - 4, 6), kPaper);
    canvas.Fill(well.Outline(2.0f), kSlate);
    return canvas.GetImage();
}

Image PaintToggle(bool on) {
    Canvas canvas(kToggleSide, kToggleSide, kToggleSide);
    const Shape box = Shape::Box(6, 6, 58, 58, 10);
    canvas.Fill(box, kPaper);
    canvas.Fill(box.Outline(3.0f), kGold);
    if (on) {
        canvas.Fill(Shape::Box(14, 14, 50, 50, 6), kGold);
        canvas.Fill(Placed(Tick(), {32, 33}, 30), kNight);
    }
    return canvas.GetImage();
}

/// The message panel whole: mid-tone, with a dark line and a gold one round its rounded edge. The alert box builds
/// it again from nine cut-outs, the edges and the centre stretched.
Image PaintPanel() {
    constexpr float kSide = 2 * kFrameThickness + kFrameSpan;
    constexpr float kRadius = kFrameThickness;
    Canvas canvas(static_cast<int>(kSide), static_cast<int>(kSide), kSide);
    canvas.Fill(Shape::Box(0, 0, kSide, kSide, kRadius), kNight);
    canvas.Fill(Shape::Box(2, 2, kSide - 2, kSide - 2, kRadius - 2), kGold);
    canvas.Fill(Shape::Box(5, 5, kSide - 5, kSide - 5, kRadius - 5), kMist);
    return canvas.GetImage();
}

void AddFrame(tavira::Atlas& atlas) {
    struct Piece {
        AccountPicture picture;
        int column; ///< 0 the left edge, 1 the middle, 2 the right edge.
        int row;
    };
    constexpr Piece kPieces[] = {
        {AccountPicture::FrameTopLeft, 0, 0},    {AccountPicture::FrameTopRight, 2, 0},
        {AccountPicture::FrameBottomLeft, 0, 2}, {AccountPicture::FrameBottomRight, 2, 2},
        {AccountPicture::FrameTop, 1, 0},        {AccountPicture::FrameBottom, 1, 2},
        {AccountPicture::FrameLeft, 0, 1},       {AccountPicture::FrameRight, 2, 1},
        {AccountPicture::FrameCentre, 1, 1},
    };
    const Image panel = PaintPanel();
    const int starts[] = {0, kFrameThickness, kFrameThickness + kFrameSpan};
    const int spans[] = {kFrameThickness, kFrameSpan, kFrameThickness};
    for (const Piece& piece : kPieces) {
        atlas.Add(static_cast<int>(piece.picture),
                  Crop(panel, starts[piece.column], starts[piece.row], spans[piece.column], spans[piece.row]));
    }
}

void Add(tavira::Atlas& atlas, AccountPicture picture, const Image& image) {
    atlas.Add(static_cast<int>(picture), image);
}

// The order packs the atlas's shelves: the pages, the wide document buttons, the fields, the logo beside two
// buttons, the rest of the buttons, and the small pieces.
void AddPictures(tavira::Atlas& atlas) {
    Add(atlas, AccountPicture::PageBackground, PaintPageBackground());
    Add(atlas, AccountPicture::AlternativeBackground, PaintAlternativeBackground());
    Add(atlas, AccountPicture::DocumentButton, PaintDocumentButton(false));
    Add(atlas, AccountPicture::AcceptedDocumentButton, PaintDocumentButton(true));
    Add(atlas, AccountPicture::TextField, PaintField(kFieldWidth));
    Add(atlas, AccountPicture::ResetField, PaintField(kFieldWidth));
    Add(atlas, AccountPicture::DateField, PaintField(kDateFieldWidth));
    Add(atlas, AccountPicture::Logo, PaintLogo());
    Add(atlas, AccountPicture::MainButton,
        PaintButton(kButtonWidth, kButtonHeight, kHarbour, kDeepHarbour, kGold).GetImage());
    Add(atlas, AccountPicture::WideButton,
        PaintButton(kButtonWidth, kButtonHeight, kRust, kDeepRust, kGold).GetImage());
    Add(atlas, AccountPicture::SkipButton,
        PaintButton(kButtonWidth, kButtonHeight, kSlate, kDeepSlate, kFoam).GetImage());
    Add(atlas, AccountPicture::AlertButton,
        PaintButton(kButtonWidth, kButtonHeight, kHarbour, kDeepHarbour, kFoam).GetImage());
    Add(atlas, AccountPicture::BackArrow, PaintBackArrow());
    Add(atlas, AccountPicture::ToggleOff, PaintToggle(false));
    Add(atlas, AccountPicture::ToggleOn, PaintToggle(true));
    AddFrame(atlas);
    Add(atlas, AccountPicture::FlowHeldFirst, Image(kSpareSide, kSpareSide, kSlate));
    Add(atlas, AccountPicture::FlowHeldSecond, Image(kSpareSide, kSpareSide, kSlate));
}

/// The studio's mark, shown on black at 0.4 of the screen's width while the service starts.
Image PaintIntro() {
    Canvas canvas(512, 256, 512);
    canvas.Fill(Shape::Ring({128, 128}, 92, 8), kGold);
    canvas.Fill(Shape::Polygon({{124, 52}, {124, 150}, {66, 150}}), kFoam);
    canvas.Fill(Shape::Polygon({{134, 66}, {134, 150}, {182, 150}}), kFoam);
    canvas.Fill(Shape::Polygon({{64, 158}, {192, 158}, {176, 180}, {80, 180}}), kRust);
    canvas.Fill(Shape::Stroke({{60, 196}, {88, 188}, {116, 196}, {144, 188}, {172, 196}, {198, 188}}, 4), kFoam);
    canvas.Write("VORLAN", {374, 128}, 50, kFoam);
    return canvas.GetImage();
}

} // namespace

void AddAccountPictures(Bundle& bundle) {
    tavira::Atlas atlas(kAtlasName, kAtlasSide, kAtlasSide);
    AddPictures(atlas);
    bundle.AddLooseFile(std::string("Tavira/") + kAtlasName + ".png", WritePng(atlas.GetImage()));
    bundle.AddLooseFile("Tavira/json/taviraAssets.json", atlas.WriteCatalogue(kCatalogueSize));
    bundle.AddLooseFile("Tavira/VorlanIntro.png", WritePng(PaintIntro()));
}

} // namespace sample
