#include "tavira/screens/TaviraScreen.h"

#include "tavira/Tavira.h"
#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/Geometry.h"

#include <string>

namespace {

/// The account screens fill the flow's content view; before the flow exists they have no size.
hal::Size contentSize() {
    Tavira* flow = Tavira::instance();
    return flow != nullptr ? flow->getContentView()->getSize() : hal::Size{0.0f, 0.0f};
}

/// Design points by TaviraTextSize.
constexpr float kTextSizes[] = {10.0f, 18.0f, 36.0f};

} // namespace

TaviraScreen::TaviraScreen(bool alternativeBackground, int scrolls)
    : backgroundView(new hal::ImageView), scrollView(new hal::ScrollView), hasScroll(scrolls) {
    setSize(contentSize(), false);
    if (Tavira* flow = Tavira::instance()) {
        backgroundView->setImage(
            flow->getSharedImage(alternativeBackground ? TAVIRA_IMAGE_ALT_BACKGROUND : TAVIRA_IMAGE_BACKGROUND));
    }
    backgroundView->setSize(getSize(), false);
    backgroundView->applyFrame();
    addChild(backgroundView);
    if (hasScroll != 0) {
        scrollView->setSize(hal::screenSize, false);
        scrollView->setContentSize(getSize());
        scrollView->setPagingEnabled(2, false);
        addChild(scrollView);
    }
    layout(false);
    setBackgroundColour(hal::namedColour::black.word());
}

TaviraScreen::~TaviraScreen() = default;

void TaviraScreen::relayout() {
    setSize(contentSize(), false);
    backgroundView->setSize(getSize(), false);
    hal::View::relayout();
}

void TaviraScreen::addContentView(const hal::SmartPointer<hal::View>& view) {
    if (hasScroll != 0) {
        scrollView->addChild(view);
    } else {
        addChild(view);
    }
}

float TaviraScreen::textSizeOf(int sizeClass) {
    return sizeClass >= TAVIRA_TEXT_SMALL && sizeClass <= TAVIRA_TEXT_LARGE ? kTextSizes[sizeClass] : 0.0f;
}

void TaviraScreen::setupLabel(const hal::SmartPointer<hal::Label>& label, const std::string& text, int sizeClass,
                              const hal::Colour& colour) {
    if (!HAL_ASSERT(label)) {
        return;
    }
    label->setText(text);
    label->setTextColour(colour);
    label->setTextSize(textSizeOf(sizeClass));
    addContentView(label);
}

void TaviraScreen::setupButton(const hal::SmartPointer<hal::Button>& button, const std::string& text,
                               hal::Button::ButtonTappedDelegate* tapDelegate, const hal::SmartPointer<hal::Image>& up,
                               const hal::SmartPointer<hal::Image>& pressed, const hal::Colour& colour) {
    // A picture that the bundle's catalogue lacks is a fault of the bundle: it costs the button its picture, never
    // the run.
    HAL_REPORT(up);
    if (!HAL_ASSERT(button)) {
        return;
    }
    // Without its picture the button is still styled and added: the page's rules measure against it.
    button->setBackgroundImages(up, pressed);
    button->setText(text);
    button->setTextColour(colour);
    button->setTextSize(kButtonTextSize);
    button->tapDelegate = tapDelegate;
    addContentView(button);
}
