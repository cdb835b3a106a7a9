/*
 * Builds small trees of views and layers in a ViewWindow, then checks which view gets a touch and
 * which colours end up in the picture. Touch tests give points in window coordinates with a finger
 * id, and views that record their calls show where each phase went. Paint tests call Paint before
 * reading PixelAt, since a change to a view shows only in the next painted picture. The image
 * tests try input that must be refused and follow one decoded pixel through to the window. Each
 * test has a window of its own, so no finger, responder or picture carries over.
 */
#include "desktop/views/NativeButton.h"
#include "desktop/views/NativeImage.h"
#include "desktop/views/NativeLabel.h"
#include "desktop/views/ViewWindow.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace Desktop {
namespace {

/// Remembers which touches reached it.
class TouchedView : public NativeView {
public:
    void TouchesBegan(const TouchSet& set, const ViewTouchEvent&) override { Note('b', set); }
    void TouchesMoved(const TouchSet& set, const ViewTouchEvent&) override { Note('m', set); }
    void TouchesEnded(const TouchSet& set, const ViewTouchEvent&) override { Note('e', set); }
    void TouchesCancelled(const TouchSet& set, const ViewTouchEvent&) override { Note('c', set); }

    // One letter per call in order of arrival: "bme" is a touch that began, moved and ended here,
    // and an empty string means that nothing reached this view.
    std::string phases;
    // Given in this view's own coordinates, so it may be negative or larger than the view when the
    // finger has left it.
    ViewPoint lastLocation;

private:
    // Needs a set that is not empty, as it reads the front touch. Only that one is kept, so the
    // tests put at most one finger on a view.
    void Note(char phase, const TouchSet& set) {
        phases += phase;
        lastLocation = set.front()->LocationIn(this);
    }
};

// Views added later lie above earlier ones, so the order of calls decides both who is hit first
// and who is painted last. The caller may drop the returned pointer, as the label test does, and
// then relies on the parent to keep the view alive.
template <typename T = NativeView>
std::shared_ptr<T> AddView(NativeView& parent, ViewRect frame) {
    auto view = std::make_shared<T>();
    view->SetFrame(frame);
    parent.AddSubview(view);
    return view;
}

TEST(NativeViewTest, ATouchGoesBeneathWhatCannotTakeIt) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*change)(NativeView&);
    };
    const Case cases[] = {
        {"hidden", [](NativeView& v) { v.SetHidden(true); }},
        {"alpha 0", [](NativeView& v) { v.SetAlpha(0.0); }},
        {"interaction off", [](NativeView& v) { v.SetUserInteractionEnabled(false); }},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so neither finger 1 nor the previous change is left over.
        ViewWindow window(100, 100);
        auto below = AddView<TouchedView>(*window.Root(), {0, 0, 100, 100});
        auto above = AddView<TouchedView>(*window.Root(), {10, 10, 50, 50});
        c.change(*above);
        // The point lies in both frames, as the upper one spans 10 to 60 each way. Only the change
        // made to the upper view can send the touch to the lower one.
        window.Touch(1, ViewTouchPhase::Down, {20, 20});
        EXPECT_EQ(below->phases, "b") << c.name;
        EXPECT_EQ(above->phases, "") << c.name;
    }
}

TEST(NativeViewTest, LabelsAndImageLayersLetTouchesThrough) {
    ViewWindow window(100, 100);
    auto below = AddView<TouchedView>(*window.Root(), {0, 0, 100, 100});
    // The label covers the whole window and is added last, so the lower view gets the touch only
    // if the label lets it through.
    AddView<NativeLabel>(*window.Root(), {0, 0, 100, 100})->SetText("Over everything");
    window.Touch(1, ViewTouchPhase::Down, {50, 50});
    EXPECT_EQ(below->phases, "b");
}

TEST(NativeViewTest, AFingerStaysWithTheViewItFirstHit) {
    ViewWindow window(100, 100);
    auto left = AddView<TouchedView>(*window.Root(), {0, 0, 50, 100});
    auto right = AddView<TouchedView>(*window.Root(), {50, 0, 50, 100});
    window.Touch(3, ViewTouchPhase::Down, {10, 10});
    // At x 70 the finger is over the right view, which starts at 50. The view chosen on Down must
    // still get the move.
    window.Touch(3, ViewTouchPhase::Moved, {70, 10});
    window.Touch(3, ViewTouchPhase::Up, {80, 20});
    EXPECT_EQ(left->phases, "bme");
    EXPECT_EQ(right->phases, "");
    // In the left view's own coordinates, outside its bounds.
    EXPECT_DOUBLE_EQ(left->lastLocation.x, 80);
    // This point is inside the left view again, so only the earlier Up can keep the move from
    // being reported.
    window.Touch(3, ViewTouchPhase::Moved, {10, 10});
    EXPECT_EQ(left->phases, "bme") << "a lifted finger reports nothing more";
}

TEST(NativeViewTest, HitTestFollowsCentreBoundsAndTransform) {
    ViewWindow window(200, 200);
    auto parent = AddView<TouchedView>(*window.Root(), {50, 50, 100, 100});
    // Twice as large about its centre (100, 100): it covers 0 to 200 on the window.
    parent->SetTransform(AffineTransform::Scale(2, 2));
    // The child's corner is the parent's corner, which the doubling moves to (0, 0) on the window,
    // so the child covers 0 to 20 there. A touch at 5 is then 5 / 2 = 2.5 in the child.
    auto child = AddView<TouchedView>(*parent, {0, 0, 10, 10});
    window.Touch(1, ViewTouchPhase::Down, {5, 5});
    EXPECT_EQ(child->phases, "b");
    EXPECT_NEAR(child->lastLocation.x, 2.5, 1e-9);
    EXPECT_NEAR(child->lastLocation.y, 2.5, 1e-9);
    // Outside the parent's plain frame, which ends at 150, but inside the doubled one. Undoing the
    // transform about the centre gives (190 - 100) / 2 + 50 = 95. A second finger id is used
    // because finger 1 still belongs to the child.
    window.Touch(2, ViewTouchPhase::Down, {190, 190});
    EXPECT_EQ(parent->phases, "b");
    EXPECT_NEAR(parent->lastLocation.x, 95, 1e-9);
}

TEST(NativeViewTest, TouchesAViewDoesNotTakeClimbToItsController) {
    struct Controller : ViewController {
        void TouchesBegan(const TouchSet&, const ViewTouchEvent&) override { ++began; }
        int began = 0;
    };
    ViewWindow window(100, 100);
    auto first = std::make_shared<Controller>();
    // A plain view handles no touches itself, which leaves them to its controller.
    first->SetView(std::make_shared<NativeView>());
    auto second = std::make_shared<Controller>();
    second->SetView(std::make_shared<NativeView>());
    window.PushController(first);
    window.PushController(second);
    EXPECT_EQ(first->View()->Window(), nullptr) << "only the top controller is shown";
    window.Touch(1, ViewTouchPhase::Down, {5, 5});
    EXPECT_EQ(second->began, 1);
    window.PopController();
    // Popping must also put the first controller's view back into the window, not just change
    // which controller is on top.
    EXPECT_EQ(window.TopController(), first.get());
    EXPECT_EQ(first->View()->Window(), &window);
}

TEST(NativeViewTest, TheFirstResponderGoesWhenItLeavesTheWindow) {
    struct Field : NativeView {
        bool CanBecomeFirstResponder() const override { return true; }
        void DidResignFirstResponder() override { ++resigned; }
        int resigned = 0;
    };
    ViewWindow window(100, 100);
    auto first = AddView<Field>(*window.Root(), {0, 0, 10, 10});
    auto second = AddView<Field>(*window.Root(), {0, 0, 10, 10});
    EXPECT_FALSE(std::make_shared<Field>()->BecomeFirstResponder()) << "not in a window";
    EXPECT_TRUE(first->BecomeFirstResponder());
    // A window has one first responder, so taking the role makes the earlier holder resign, and it
    // is told exactly once.
    EXPECT_TRUE(second->BecomeFirstResponder());
    EXPECT_EQ(first->resigned, 1);
    EXPECT_TRUE(second->IsFirstResponder());
    // The test's own pointer keeps the view alive, so it is leaving the window, not destruction,
    // that must clear the responder.
    second->RemoveFromSuperview();
    EXPECT_EQ(window.FirstResponder(), nullptr);
}

TEST(NativeViewTest, WindowMovesAreReportedToTheWholeSubtree) {
    struct Watcher : NativeView {
        // Notes 'i' when in a window and 'o' when out of one. Window() is read during the call, so
        // it must already hold the new value when the view is told.
        void DidMoveToWindow() override { moves += Window() != nullptr ? 'i' : 'o'; }
        std::string moves;
    };
    ViewWindow window(10, 10);
    auto holder = std::make_shared<NativeView>();
    auto leaf = std::make_shared<Watcher>();
    // The holder is in no window yet, so joining it changes nothing for the leaf and must not be
    // reported.
    holder->AddSubview(leaf);
    EXPECT_EQ(leaf->moves, "");
    window.Root()->AddSubview(holder);
    // Only the holder is removed. The leaf keeps its parent and still has to hear that the window
    // is gone.
    holder->RemoveFromSuperview();
    EXPECT_EQ(leaf->moves, "io");
}

// Premultiplied 0xAARRGGBB words of the window's picture.
constexpr uint32_t kClear = 0x00000000;

TEST(NativeViewPaintTest, PaintsBackgroundsWithAlphaClipAndTransform) {
    ViewWindow window(40, 40);
    auto red = AddView(*window.Root(), {0, 0, 20, 20});
    red->SetBackgroundColour({1, 0, 0, 1});
    red->SetClipsToBounds(true);
    auto spill = AddView(*red, {10, 10, 30, 30}); // clipped to the red square
    spill->SetBackgroundColour({0, 0, 1, 1});
    auto faint = AddView(*window.Root(), {20, 20, 20, 20});
    faint->SetBackgroundColour({0, 1, 0, 1});
    faint->SetAlpha(0.5);
    auto turned = AddView(*window.Root(), {0, 30, 10, 4});
    turned->SetBackgroundColour({1, 1, 1, 1});
    // The plain frame spans x 0 to 10 and y 30 to 34; turned, it spans x 3 to 7 and y 27 to 37. So
    // (5, 28) is white only with the turn, and (1, 32) is white only without it.
    turned->SetTransform({0, 1, -1, 0, 0, 0}); // a quarter turn: 4 wide, 10 high about (5, 32)

    EXPECT_TRUE(window.Paint());
    EXPECT_EQ(window.PixelAt(5, 5), 0xFFFF0000u);
    EXPECT_EQ(window.PixelAt(15, 15), 0xFF0000FFu);
    EXPECT_EQ(window.PixelAt(25, 5), kClear) << "the blue square is clipped by its parent";
    // Half of 255 rounds to 128, or 0x80, and appears in both alpha and green because the colour
    // is premultiplied.
    EXPECT_EQ(window.PixelAt(30, 30), 0x80008000u);
    EXPECT_EQ(window.PixelAt(5, 28), 0xFFFFFFFFu);
    EXPECT_EQ(window.PixelAt(1, 32), kClear);
    EXPECT_FALSE(window.Paint()) << "nothing changed";
    // Hiding a view counts as a change, so the next Paint works again and must also remove the old
    // green.
    faint->SetHidden(true);
    EXPECT_TRUE(window.Paint());
    EXPECT_EQ(window.PixelAt(30, 30), kClear);
}

TEST(NativeViewPaintTest, WhatIsSqueezedFlatShowsNothingAndTheRestIsStillPainted) {
    ViewWindow window(20, 20);
    auto flat = AddView(*window.Root(), {0, 0, 10, 10});
    flat->SetBackgroundColour({1, 0, 0, 1});
    // A scale of 0 has no inverse, so code that needs to map back from the window to the view
    // cannot do so here.
    flat->SetTransform(AffineTransform::Scale(0, 1));
    auto nowhere = AddView(*window.Root(), {0, 0, 10, 10});
    nowhere->SetBackgroundColour({1, 0, 0, 1});
    // Here the sideways shift is not a number, so the view has no position at all.
    nowhere->SetTransform({1, 0, 0, 1, std::nan(""), 0});
    // A picture stretched onto a view of no size: its layer scales by 0.
    auto holder = AddView(*window.Root(), {0, 0, 20, 20});
    auto layer = std::make_shared<NativeLayer>();
    layer->SetContents(NativeImage::FromRgba(1, 1, std::vector<uint8_t>{255, 0, 0, 255}));
    layer->SetBounds({0, 0, 1, 1});
    layer->SetTransform(AffineTransform::Scale(0, 0));
    holder->Layer().AddSublayer(layer);
    // Added last, so it is painted after each of the broken ones. If one of them stopped the
    // painting, this square would be missing.
    auto after = AddView(*window.Root(), {10, 10, 10, 10});
    after->SetBackgroundColour({0, 0, 1, 1});

    window.Paint();
    EXPECT_EQ(window.PixelAt(5, 5), kClear);
    EXPECT_EQ(window.PixelAt(15, 15), 0xFF0000FFu) << "views painted after the flat ones still appear";
}

TEST(NativeViewPaintTest, ALayerShowsPartOfAPictureWhereItsGeometryPutsIt) {
    // Four by four pixels: the left half red, the right half green over white.
    std::vector<uint8_t> rgba;
    // Pixels go in row by row from the top, four bytes each in the order red, green, blue, alpha.
    // For example (3, 0) is green and (3, 3) is white.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const std::array<uint8_t, 4> red = {255, 0, 0, 255}, green = {0, 255, 0, 255}, white = {255, 255, 255, 255};
            const auto& p = x < 2 ? red : (y < 2 ? green : white);
            rgba.insert(rgba.end(), p.begin(), p.end());
        }
    }
    const auto picture = NativeImage::FromRgba(4, 4, rgba);
    ASSERT_TRUE(picture);
    ViewWindow window(40, 40);
    auto holder = AddView(*window.Root(), {0, 0, 40, 40});
    auto layer = std::make_shared<NativeLayer>();
    layer->SetContents(picture);
    // Given as fractions of the picture, not pixels: x from 0.5 to 1 is columns 2 and 3.
    layer->SetContentsRect({0.5, 0.0, 0.5, 1.0}); // the right half
    layer->SetBounds({2, 0, 2, 4});               // atlas pixels, as a cut-out gives them
    layer->SetAnchorPoint({0, 0});
    // The bounds' origin of 2 must not shift the layer. It covers x 20 to 30 and y 0 to 20,
    // whereas scaling the origin as well would start it at 2 * 5 + 20 = 30.
    layer->SetTransform({5, 0, 0, 5, 20, 0}); // five times, then 20 to the right: 10 x 20 points
    holder->Layer().AddSublayer(layer);

    window.Paint();
    // Window row 5 shows picture row 5 / 5 = 1, which is green, and row 15 shows row 3, which is
    // white. The clear points that follow lie just beyond the left, right and lower edges.
    EXPECT_EQ(window.PixelAt(25, 5), 0xFF00FF00u);
    EXPECT_EQ(window.PixelAt(25, 15), 0xFFFFFFFFu);
    EXPECT_EQ(window.PixelAt(15, 5), kClear);
    EXPECT_EQ(window.PixelAt(31, 5), kClear);
    EXPECT_EQ(window.PixelAt(25, 21), kClear);
    layer->RemoveFromSuperlayer();
    window.Paint();
    EXPECT_EQ(window.PixelAt(25, 5), kClear);
}

TEST(NativeImageTest, RefusesWhatIsNoPicture) {
    const std::array<uint8_t, 8> notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0};
    EXPECT_EQ(NativeImage::DecodePng(notPng, "bytes"), nullptr);
    EXPECT_EQ(NativeImage::LoadPng("/nonexistent/picture.png"), nullptr);
    // Two by two pixels need 2 * 2 * 4 = 16 bytes and only 8 are given, so the size must be
    // checked before any pixel is read.
    EXPECT_EQ(NativeImage::FromRgba(2, 2, std::span<const uint8_t>(notPng)), nullptr);
}

TEST(NativeImageTest, DecodesAHandMadePng) {
    // One pixel, 8-bit RGBA, colour (255, 0, 0, 128); IDAT is a stored (uncompressed) deflate block.
    const std::vector<uint8_t> png = {0x89, 'P',  'N',  'G',  0x0D, 0x0A, 0x1A, 0x0A, // signature
                                      0,    0,    0,    13,   'I',  'H',  'D',  'R',  0,    0,    0,    1,
                                      0,    0,    0,    1,    8,    6,    0,    0,    0, // 1x1, RGBA
                                      0x1F, 0x15, 0xC4, 0x89,                            // IHDR crc
                                      0,    0,    0,    16,   'I',  'D',  'A',  'T',  0x78, 0x01, 0x01, 0x05,
                                      0x00, 0xFA, 0xFF,             // zlib, stored block of 5
                                      0x00, 0xFF, 0x00, 0x00, 0x80, // filter 0, the pixel
                                      0x04, 0x81, 0x01, 0x80,       // adler-32
                                      0x19, 0x2F, 0x85, 0xB0,       // IDAT crc
                                      0,    0,    0,    0,    'I',  'E',  'N',  'D',  0xAE, 0x42, 0x60, 0x82};
    const auto picture = NativeImage::DecodePng(png, "hand-made");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 1);
    // The window is as large as the picture, so its one pixel shows the decoded colour without any
    // scaling.
    ViewWindow window(1, 1);
    auto layer = std::make_shared<NativeLayer>();
    layer->SetContents(picture);
    layer->SetBounds({0, 0, 1, 1});
    layer->SetAnchorPoint({0, 0});
    window.Root()->Layer().AddSublayer(layer);
    window.Paint();
    EXPECT_EQ(window.PixelAt(0, 0), 0x80800000u) << "premultiplied: red 255 at alpha 128 is 128";
}

} // namespace
} // namespace Desktop
