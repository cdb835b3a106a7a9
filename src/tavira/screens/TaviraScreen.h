#pragma once

#include "tavira/TaviraServices.h"
#include "tavira/hal/common/AlertBox.h"
#include "tavira/hal/common/Button.h"
#include "tavira/hal/common/Colour.h"
#include "tavira/hal/common/Image.h"
#include "tavira/hal/common/Label.h"
#include "tavira/hal/common/ScrollView.h"
#include "tavira/hal/common/Transition.h"
#include "tavira/hal/common/View.h"

#include <string>
#include <type_traits>

/// Text sizes of account-screen labels.
enum TaviraTextSize : int {
    TAVIRA_TEXT_SMALL = 0,  ///< 10 design points.
    TAVIRA_TEXT_MEDIUM = 1, ///< 18 design points.
    TAVIRA_TEXT_LARGE = 2,  ///< 36 design points.
};

/// The base of the account screens that the flow screen shows one at a time: the size of the flow's content view, a
/// full-size background, an optional scroll view for the content, and the look shared by their labels and buttons.
class TaviraScreen : public hal::View {
public:
    /// Design points of a button's caption.
    static constexpr float kButtonTextSize = 16.0f;

    TaviraScreen(bool alternativeBackground, int hasScroll);
    ~TaviraScreen() override;

    /// The flow content view's size (0 x 0 without a flow screen), then the plain relayout.
    void relayout() override;

    /// Into the scroll view when the screen scrolls, else onto the screen.
    virtual void addContentView(const hal::SmartPointer<hal::View>& view);
    /// Whether the back key may leave the screen.
    virtual bool canGoBack() { return true; }
    virtual void onGoBack() {}
    virtual void reset() {}
    /// Every tick while the screen is current; seconds.
    virtual void update(float) {}

    /// A TaviraTextSize; other values give the size 0.
    void setupLabel(const hal::SmartPointer<hal::Label>& label, const std::string& text, int sizeClass,
                    const hal::Colour& colour);
    void setupButton(const hal::SmartPointer<hal::Button>& button, const std::string& text,
                     hal::Button::ButtonTappedDelegate* tapDelegate, const hal::SmartPointer<hal::Image>& normal,
                     const hal::SmartPointer<hal::Image>& pressed, const hal::Colour& colour);

    /// Design points of a size class.
    static float textSizeOf(int sizeClass);

    /// The facade, the alert box and the running transitions forget every receiver that the screen is. Each screen
    /// calls it first in its own destructor, while it is still whole: results that arrive later are dropped.
    template <typename Screen>
    static void withdraw(Screen* screen);

    const hal::SmartPointer<hal::ImageView>& getBackgroundView() const { return backgroundView; }
    const hal::SmartPointer<hal::ScrollView>& getScrollView() const { return scrollView; }
    bool scrolls() const { return hasScroll != 0; }

protected:
    hal::SmartPointer<hal::ImageView> backgroundView; ///< Full size; the screen's first child.
    hal::SmartPointer<hal::ScrollView> scrollView;    ///< Shown only when the screen scrolls.
    int hasScroll = 0;                                ///< 1: content goes into scrollView.
};

template <typename Screen>
void TaviraScreen::withdraw(Screen* screen) {
    TaviraServices::instance().withdraw(screen);
    if constexpr (std::is_base_of_v<hal::AlertBox::AlertBoxDelegate, Screen>) {
        hal::AlertBox::forgetDelegate(static_cast<hal::AlertBox::AlertBoxDelegate*>(screen));
    }
    if constexpr (std::is_base_of_v<hal::TransitionDelegate, Screen>) {
        hal::TransitionManager::instance().forgetDelegate(static_cast<hal::TransitionDelegate*>(screen));
    }
}
