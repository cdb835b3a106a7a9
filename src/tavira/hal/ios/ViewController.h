// The controllers that carry the account screens: keyboard avoidance, fixed orientation answers, and the splash.
#pragma once

#include "desktop/views/NativeView.h"

#include <cstdint>
#include <memory>
#include <string>

/// What the platform says about the on-screen keyboard. This desktop has none, so only tests post it.
struct KeyboardNotification {
    Desktop::ViewRect frameBegin; ///< The keyboard's frame as it starts to show.
};

/// Moves its view up so that the text field being edited stays above the keyboard.
class iosViewController : public Desktop::ViewController {
public:
    static constexpr double kFieldMarginAboveKeyboard = 5.0; ///< Points.

    iosViewController();
    ~iosViewController() override;

    /// Starts and stops listening to the keyboard's notifications.
    virtual void viewWillAppear(bool animated);
    virtual void viewDidDisappear(bool animated);

    void keyboardWillShow(const KeyboardNotification& notification);
    void keyboardDidHide();
    void moveViewForKeyboard(Desktop::NativeView* field);

    /// Depth first, the first text field that holds the keyboard; null when there is none.
    static Desktop::NativeView* getTextFieldSubViewFirstResponder(const Desktop::NativeView* view);

    // Orientation answers; the values are the platform's (1 portrait ... 4 landscape left, mask 24 landscape).
    virtual bool prefersStatusBarHidden() const { return true; }
    virtual bool shouldAutorotate() const { return true; }
    virtual int32_t preferredInterfaceOrientationForPresentation() const;
    virtual uint32_t supportedInterfaceOrientations() const;
    virtual bool shouldAutorotateToInterfaceOrientation(int32_t orientation) const;
    /// Not available here: reported, and both stay as they were.
    virtual void getShouldAutoRotateToInterfaceOrientations(int32_t& left, int32_t& right);

    /// Sends the notification to every controller whose view is showing.
    static void postKeyboardWillShow(const KeyboardNotification& notification);
    static void postKeyboardDidHide();

    bool keyboardOnScreen = false;
    Desktop::ViewSize keyboardSize; ///< Points; zero while hidden.

private:
    /// The view's frame at this top, at once: the desktop's views are not animated.
    void moveViewTo(double top);
};

class iosPortraitViewController : public iosViewController {
public:
    bool shouldAutorotateToInterfaceOrientation(int32_t orientation) const override;
    void getShouldAutoRotateToInterfaceOrientations(int32_t& left, int32_t& right) override;
};

class iosLandscapeViewController : public iosViewController {
public:
    bool shouldAutorotateToInterfaceOrientation(int32_t orientation) const override;
    void getShouldAutoRotateToInterfaceOrientations(int32_t& left, int32_t& right) override;
};

/// The boot and loading screen: black, with a centred picture and an optional spinner.
class iosSplashViewController : public iosLandscapeViewController {
public:
    /// The picture comes from the bundle's "Tavira" folder; a missing one shows nothing.
    void construct(bool withSpinner, const char* imageName, bool fill, bool scaled);
    void constructForBootScreen();
    /// The splash that stands for the named screen while it loads. An unknown or missing name is reported.
    void constructForScreen(const char* screenName);
    void startAnimating();
    void stopAnimating();

    std::shared_ptr<Desktop::NativeView> splashScreen;
    std::shared_ptr<Desktop::NativeView> splashProgressIndicator; ///< Null without a spinner.
    std::shared_ptr<Desktop::NativeView> splashImage;             ///< Null when the picture is missing.
    bool animating = false;

private:
    void setSpinning(bool spinning);
};
