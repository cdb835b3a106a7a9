/*
 * Holds the controllers behind the account screens: a base that lifts its view clear of the
 * keyboard and answers rotation questions, and a splash that lays a picture and a spinner over
 * black. Controllers join a shared list of keyboard observers when they appear and leave it when
 * they disappear or are destroyed; the static post methods pass each notification to that list. A
 * splash is built by construct, either with fixed boot settings or with those of a table row found
 * by screen name. Its layout is measured from hal::screenSize, which must be recorded beforehand.
 */
#include "tavira/hal/ios/ViewController.h"

#include "desktop/views/NativeImage.h"
#include "desktop/views/NativeLayer.h"
#include "desktop/views/ViewGraphics.h"
#include "platform/Paths.h"
#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

enum Orientation : int32_t {
    ORIENTATION_PORTRAIT = 1,
    ORIENTATION_PORTRAIT_UPSIDE_DOWN = 2,
    ORIENTATION_LANDSCAPE_RIGHT = 3,
    ORIENTATION_LANDSCAPE_LEFT = 4,
};
// Bits 3 and 4, one for each landscape value above: 8 + 16 = 24.
constexpr uint32_t kLandscapeMask = 24;

constexpr const char* kBootImage = "VorlanIntro.png";
constexpr const char* kTabletLogo = "companion_logo_768x1024.png";
constexpr const char* kPhoneLogo = "companion_logo_640x1136.png";
// The companion application's vehicle page; the account service never shows it.
constexpr const char* kCustomisationPage = "CustomisationPage";
constexpr const char* kCustomisationImage = "companion_customisation_splash.png";
constexpr size_t kMaxImagePath = 1023;
// Shares of the screen's width, used only for a picture that is scaled and does not fill.
constexpr double kBootImageWidthShare = 0.4;
constexpr double kOtherImageWidthShare = 0.3;
constexpr double kSpinnerHeightShare = 0.8;
constexpr double kSpinnerSide = 37.0; // Points: the large spinner's size.
// A desktop window is treated as a tablet's screen.
constexpr bool kIsPhone = false;

const Desktop::ViewColour kBlack{0.0, 0.0, 0.0, 1.0};
const Desktop::ViewColour kWhite{1.0, 1.0, 1.0, 1.0};

/// The loading spinner: three quarters of a white ring, turned a step each time it is drawn while it spins.
class SplashSpinner final : public Desktop::NativeView {
public:
    // Straight segments that make up the arc: 270 degrees in 24 pieces is 11.25 degrees each.
    static constexpr int kArcPoints = 24;
    static constexpr double kArcTurns = 0.75;
    // About 29 degrees for each draw, so the speed of turning follows the frame rate.
    static constexpr double kStepRadians = 0.5;
    static constexpr double kRingInset = 0.15; // Of the side, so the stroke stays inside the bounds.

    bool spinning = false;

protected:
    void Draw(Desktop::Graphics& g) const override {
        const Desktop::ViewRect& area = Bounds();
        // For the 37-point spinner this is 37 * 0.35 = 12.95 points.
        const double radius = std::min(area.width, area.height) * (0.5 - kRingInset);
        const Desktop::ViewPoint middle{area.x + area.width * 0.5, area.y + area.height * 0.5};
        Desktop::NativePath arc;
        // The end is included: 25 points bound 24 segments.
        for (int i = 0; i <= kArcPoints; ++i) {
            const double angle = phase + 2.0 * M_PI * kArcTurns * i / kArcPoints;
            const Desktop::ViewPoint point{middle.x + radius * std::cos(angle), middle.y + radius * std::sin(angle)};
            if (i == 0) {
                arc.MoveTo(point);
            } else {
                arc.LineTo(point);
            }
        }
        g.StrokePath(arc, kWhite);
        // Each draw while spinning notes a further change, so the animation carries itself on from
        // draw to draw. When the flag is cleared, the ring stays at its last angle.
        if (spinning) {
            phase += kStepRadians;
            NoteChange();
        }
    }

private:
    // Mutable because Draw is const but has to advance the angle.
    mutable double phase = 0.0; ///< Radians where the ring starts.
};

// The pointers are not owned, so a controller must leave the list before it dies; the destructor
// sees to that.
std::vector<iosViewController*>& keyboardObservers() {
    static std::vector<iosViewController*> observers;
    return observers;
}

// How one named screen's splash looks.
struct SplashRow {
    const char* name;
    const char* image; ///< Null for the logo, which depends on the device.
    bool spinner;
    // Covers the whole screen, cropping the picture where the shapes differ; it takes precedence
    // over scaled.
    bool fill;
    // Sizes the picture by the screen's width. With neither flag set, one picture pixel takes one
    // point.
    bool scaled;
};

constexpr SplashRow kSplashRows[] = {
    {"MainPage", kBootImage, true, false, true},
    {"TaviraPage", kBootImage, true, false, true},
    {"DownloadPage", kBootImage, false, false, false},
    {"", kBootImage, true, false, true},
    {"SecondScreenWebView", kBootImage, true, false, false},
    {"MainPage_Landscape", nullptr, true, true, false},
    {kCustomisationPage, kCustomisationImage, true, true, false},
    {"SettingsPage", kBootImage, false, false, true},
    {"PortraitPage", kBootImage, false, false, true},
};

Desktop::ViewRect screenBounds() {
    return {0.0, 0.0, hal::screenSize.width, hal::screenSize.height};
}

void centre(Desktop::NativeView& view, const Desktop::ViewRect& bounds) {
    // The bounds start at the origin whatever the area's own origin is; the centre then places the
    // view in the middle of its parent.
    view.SetBounds({0.0, 0.0, bounds.width, bounds.height});
    view.SetCentre({bounds.width * 0.5, bounds.height * 0.5});
}

std::shared_ptr<Desktop::NativeImage> loadSplashImage(const char* imageName) {
    std::string bundle = Platform::GetBundlePath();
    while (bundle.size() > 1 && bundle.back() == '/') {
        bundle.pop_back();
    }
    std::string path = bundle + "/Tavira/" + (imageName != nullptr ? imageName : "");
    // A longer path is cut at this many bytes and not rejected.
    path.resize(std::min(path.size(), kMaxImagePath));
    return Desktop::NativeImage::LoadPng(path);
}

/// The part of the picture that fills the bounds at its own aspect, as fractions of the picture.
Desktop::ViewRect aspectFillRect(const Desktop::NativeImage& image, const Desktop::ViewRect& bounds) {
    const double imageAspect = double(image.Width()) / image.Height();
    // Bounds without height have no aspect; the picture's own stands in, which selects the whole
    // picture.
    const double boundsAspect = bounds.height > 0.0 ? bounds.width / bounds.height : imageAspect;
    if (imageAspect > boundsAspect) {
        // A wider picture loses its sides. 1600 by 900 on 1024 by 768 gives a share of 1.333 /
        // 1.778 = 0.75, so 0.125 is cut from the left and from the right.
        const double share = boundsAspect / imageAspect;
        return {(1.0 - share) * 0.5, 0.0, share, 1.0};
    }
    // A taller picture loses its top and bottom. 768 by 1024 on 1024 by 768 keeps 0.5625 of the
    // height, starting at 0.21875.
    const double share = imageAspect / boundsAspect;
    return {0.0, (1.0 - share) * 0.5, 1.0, share};
}

/// The part of the picture stretched over the view's bounds, on a layer of its own: a view paints only the layers
/// beneath its own.
void showPicture(Desktop::NativeView& view, std::shared_ptr<Desktop::NativeImage> image,
                 const Desktop::ViewRect& contentsRect) {
    // The layer copies the view's bounds as they are now, so the view must have its size before
    // this call.
    const Desktop::ViewRect& area = view.Bounds();
    auto picture = std::make_shared<Desktop::NativeLayer>();
    picture->SetContents(std::move(image));
    picture->SetContentsRect(contentsRect);
    picture->SetBounds({0.0, 0.0, area.width, area.height});
    picture->SetPosition({area.x + area.width * 0.5, area.y + area.height * 0.5});
    view.Layer().AddSublayer(picture);
}

} // namespace

iosViewController::iosViewController() = default;

iosViewController::~iosViewController() {
    // Does nothing if the controller has already left the list. Without it, one destroyed while
    // still shown would leave a dangling pointer for the next keyboard notification.
    std::erase(keyboardObservers(), this);
}

void iosViewController::viewWillAppear(bool) {
    // Appearing twice without disappearing must not add a second entry, or each notification would
    // arrive twice.
    if (std::find(keyboardObservers().begin(), keyboardObservers().end(), this) == keyboardObservers().end()) {
        keyboardObservers().push_back(this);
    }
}

void iosViewController::viewDidDisappear(bool) {
    std::erase(keyboardObservers(), this);
}

void iosViewController::postKeyboardWillShow(const KeyboardNotification& notification) {
    // Walks a copy, since a handler may make controllers appear or disappear, and changing the
    // list would invalidate the loop's iterators.
    for (iosViewController* observer : std::vector(keyboardObservers())) {
        observer->keyboardWillShow(notification);
    }
}

void iosViewController::postKeyboardDidHide() {
    for (iosViewController* observer : std::vector(keyboardObservers())) {
        observer->keyboardDidHide();
    }
}

void iosViewController::keyboardWillShow(const KeyboardNotification& notification) {
    // The flag and the size have to be set before moveViewForKeyboard, which reads both.
    keyboardOnScreen = true;
    // The size as the keyboard starts to show: a later change of height is not followed.
    keyboardSize = {notification.frameBegin.width, notification.frameBegin.height};
    moveViewForKeyboard(View() ? getTextFieldSubViewFirstResponder(View().get()) : nullptr);
}

void iosViewController::keyboardDidHide() {
    keyboardOnScreen = false;
    keyboardSize = {};
    moveViewTo(0.0);
}

void iosViewController::moveViewForKeyboard(Desktop::NativeView* field) {
    if (field == nullptr || !keyboardOnScreen || !View()) {
        return;
    }
    // A field centred at 600 and 40 high ends at 620. In a view 768 high with a keyboard of 300,
    // only 468 is visible, so the top moves to -152 less the margin. A field that ends at or above
    // 468 puts the view back at 0.
    const double bottom = field->Centre().y + field->Bounds().height * 0.5;
    const double visible = View()->Frame().height - keyboardSize.height;
    moveViewTo(bottom > visible ? visible - bottom - kFieldMarginAboveKeyboard : 0.0);
}

void iosViewController::moveViewTo(double top) {
    if (!View()) {
        return;
    }
    // The top is absolute and the height is untouched, so repeated calls for the same field give
    // the same place and do not add up.
    Desktop::ViewRect frame = View()->Frame();
    frame.y = top;
    View()->SetFrame(frame);
}

// Searches depth first and returns the first match, or null. The view passed in is not tested
// itself, only what lies beneath it. The pointer still belongs to the view tree.
Desktop::NativeView* iosViewController::getTextFieldSubViewFirstResponder(const Desktop::NativeView* view) {
    if (view == nullptr) {
        return nullptr;
    }
    for (const auto& subview : view->Subviews()) {
        if (subview->IsTextField() && subview->IsFirstResponder()) {
            return subview.get();
        }
        if (Desktop::NativeView* found = getTextFieldSubViewFirstResponder(subview.get())) {
            return found;
        }
    }
    return nullptr;
}

int32_t iosViewController::preferredInterfaceOrientationForPresentation() const {
    return ORIENTATION_LANDSCAPE_LEFT;
}

uint32_t iosViewController::supportedInterfaceOrientations() const {
    return kLandscapeMask;
}

bool iosViewController::shouldAutorotateToInterfaceOrientation(int32_t orientation) const {
    return orientation == ORIENTATION_LANDSCAPE_RIGHT || orientation == ORIENTATION_LANDSCAPE_LEFT;
}

void iosViewController::getShouldAutoRotateToInterfaceOrientations(int32_t&, int32_t&) {
    // The base has no answer to give: it asserts and leaves both arguments as they were, so a
    // subclass that is asked must override this.
    HAL_ASSERT(false && "base class function");
}

bool iosPortraitViewController::shouldAutorotateToInterfaceOrientation(int32_t orientation) const {
    return orientation == ORIENTATION_PORTRAIT || orientation == ORIENTATION_PORTRAIT_UPSIDE_DOWN;
}

void iosPortraitViewController::getShouldAutoRotateToInterfaceOrientations(int32_t& left, int32_t& right) {
    left = ORIENTATION_LANDSCAPE_LEFT;
    right = ORIENTATION_LANDSCAPE_RIGHT;
}

bool iosLandscapeViewController::shouldAutorotateToInterfaceOrientation(int32_t orientation) const {
    return orientation == ORIENTATION_LANDSCAPE_RIGHT || orientation == ORIENTATION_LANDSCAPE_LEFT;
}

void iosLandscapeViewController::getShouldAutoRotateToInterfaceOrientations(int32_t& left, int32_t& right) {
    left = ORIENTATION_LANDSCAPE_LEFT;
    right = ORIENTATION_LANDSCAPE_RIGHT;
}

// Builds the tree from the back: the black root view, splashScreen over it, then the picture and
// the spinner inside that. It always adds a new splashScreen, so a former one must be taken out
// first, as constructForScreen does.
void iosSplashViewController::construct(bool withSpinner, const char* imageName, bool fill, bool scaled) {
    const Desktop::ViewRect bounds = screenBounds();
    // An existing root view is kept, so a splash already on show changes its contents in place.
    if (!View()) {
        SetView(std::make_shared<Desktop::NativeView>());
    }
    View()->SetBounds(bounds);
    View()->SetBackgroundColour(kBlack);
    splashScreen = std::make_shared<Desktop::NativeView>();
    centre(*splashScreen, bounds);

    // Cleared first, so that a picture that fails to load does not leave the previous one's view
    // behind.
    splashImage = nullptr;
    // A missing picture shows nothing, and nothing is measured from it.
    if (const std::shared_ptr<Desktop::NativeImage> image = loadSplashImage(imageName)) {
        splashImage = std::make_shared<Desktop::NativeView>();
        Desktop::ViewRect imageBounds{0.0, 0.0, double(image->Width()), double(image->Height())};
        Desktop::ViewRect contentsRect{0.0, 0.0, 1.0, 1.0};
        if (fill) {
            imageBounds = bounds;
            contentsRect = aspectFillRect(*image, bounds);
        } else if (scaled) {
            const bool boot = imageName != nullptr && std::strcmp(imageName, kBootImage) == 0;
            imageBounds.width = bounds.width * (boot ? kBootImageWidthShare : kOtherImageWidthShare);
            // Keeps the picture's aspect. On a screen 1024 wide, the boot picture becomes 409.6
            // wide; if it were 512 by 256, its height would be 204.8.
            imageBounds.height = imageBounds.width * image->Height() / image->Width();
        }
        splashImage->SetBounds(imageBounds);
        splashImage->SetCentre({bounds.width * 0.5, bounds.height * 0.5});
        splashImage->SetTransform(Desktop::AffineTransform{});
        // Comes after SetBounds, because showPicture sizes its layer from the view.
        showPicture(*splashImage, image, contentsRect);
        splashScreen->AddSubview(splashImage);
    }
    // Stays null without a spinner, and starting or stopping the animation then has no effect.
    splashProgressIndicator = nullptr;
    if (withSpinner) {
        splashProgressIndicator = std::make_shared<SplashSpinner>();
        splashProgressIndicator->SetBounds({0.0, 0.0, kSpinnerSide, kSpinnerSide});
        // On a screen 768 high the spinner's middle is at 614.4, below the picture's centre.
        splashProgressIndicator->SetCentre({bounds.width * 0.5, bounds.height * kSpinnerHeightShare});
        splashScreen->AddSubview(splashProgressIndicator);
        // Needs the indicator in place, as setSpinning acts on that member.
        startAnimating();
    }
    View()->AddSubview(splashScreen);
}

void iosSplashViewController::constructForBootScreen() {
    // The same settings as the MainPage row, but with no name to look up.
    construct(true, kBootImage, false, true);
}

void iosSplashViewController::constructForScreen(const char* screenName) {
    if (screenName == nullptr) {
        HAL_ASSERT(false && "error : invalid screen passed into splash screen!");
        return;
    }
    const SplashRow* row = nullptr;
    for (const SplashRow& candidate : kSplashRows) {
        if (std::strcmp(candidate.name, screenName) == 0) {
            row = &candidate;
        }
    }
    // A null or unknown name returns before anything is removed, so the splash on show stays as it
    // was.
    if (!HAL_ASSERT(row &&
                    "error : unknown screen kind: MainPage, MainPage_Landscape, TaviraPage, "
                    "CustomisationPage, SettingsPage, PortraitPage, DownloadPage, SecondScreenWebView or none")) {
        return;
    }
    // The old views leave the tree before construct replaces the members that refer to them;
    // otherwise they would stay beneath the new splash with no member left to remove them by.
    if (splashProgressIndicator) {
        splashProgressIndicator->RemoveFromSuperview();
    }
    if (splashScreen) {
        splashScreen->RemoveFromSuperview();
    }
    // Only a row without a picture of its own gets the logo, and with kIsPhone false that is the
    // tablet one.
    const char* image = row->image != nullptr ? row->image : kIsPhone ? kPhoneLogo : kTabletLogo;
    construct(row->spinner, image, row->fill, row->scaled);
}

void iosSplashViewController::startAnimating() {
    setSpinning(true);
}

void iosSplashViewController::stopAnimating() {
    setSpinning(false);
}

void iosSplashViewController::setSpinning(bool spinning) {
    // The cast reaches the spinner's flag, and gives null when there is no indicator; animating
    // then keeps its value.
    if (auto* spinner = dynamic_cast<SplashSpinner*>(splashProgressIndicator.get())) {
        spinner->spinning = spinning;
        animating = spinning;
        // Draw notes changes only while it is already spinning, so the first turn has to be
        // prompted from here.
        Desktop::NativeView::NoteChange();
    }
}
