/*
 * Holds the building blocks the screens share: adding layout rules from a table, showing an alert,
 * fetching catalogue pictures, placing the logo and fitting a label to the screen. addLogo is
 * itself built on catalogueImage and addRules. Nothing is kept between calls; the views passed in
 * carry the results.
 */
#include "tavira/screens/ScreenLayout.h"

#include "tavira/hal/common/Image.h"
#include "tavira/hal/common/Label.h"
#include "tavira/hal/common/ResourceManager.h"
#include "tavira/screens/TaviraScreen.h"

namespace screens {

void addRules(hal::View& view, std::initializer_list<RuleRow> rows) {
    for (const RuleRow& row : rows) {
        view.addRule(row.kind, hal::holdWhileShared(row.reference), row.value);
    }
}

void showAlert(const std::string& titleKey, const std::string& messageKey, hal::AlertBox::AlertBoxDelegate* delegate) {
    hal::AlertBox::showAlert(titleKey, messageKey, delegate, 0, 0.0f);
}

hal::SmartPointer<hal::Image> catalogueImage(CatalogueImage index) {
    return hal::ResourceManager::instance().getImage(kCatalogueResource, index, 0, 0);
}

hal::SmartPointer<hal::ImageView> addLogo(TaviraScreen& screen) {
    hal::SmartPointer<hal::ImageView> logo(new hal::ImageView());
    const hal::SmartPointer<hal::Image> picture = catalogueImage(CATALOGUE_LOGO);
    logo->setImage(picture);
    // A missing picture leaves the logo without a size of its own, but the view is still added, so
    // others can be placed below it.
    if (picture) {
        logo->setSize(hal::scaleSize(picture->getSize(), hal::SCALE_SCREEN_HEIGHT_OVER_CANVAS), false);
    }
    addRules(*logo, {{hal::RULE_HEIGHT_OF_PARENT_KEEP_ASPECT, 20.0f},
                     {hal::RULE_ALIGN_PARENT_LEFT, 0.0f},
                     {hal::RULE_SHIFT_RIGHT_PERCENT, 5.0f},
                     {hal::RULE_SHIFT_DOWN_PERCENT, 5.0f}});
    screen.addContentView(logo);
    return logo;
}

namespace {

bool reachesLimit(hal::Label& label) {
    const hal::Frame frame = label.getFrame();
    return frame.position.x + frame.size.width >= kFitLimit * hal::screenSize.width;
}

} // namespace

// Lowers the text size step by step until the right edge is left of the limit or the floor is
// reached, and returns the final scale. Each round lays the label out again, because reachesLimit
// reads its frame. With a step of 0.1 and a floor of 0.5, for example, 0.6 may still go to 0.5, as
// 0.5 is above 0.45, but 0.4 is refused.
float shrinkToFit(hal::Label& label, float fullSize) {
    float scale = 1.0f;
    label.layout(true);
    // The half step keeps float drift from taking one step too many or too few.
    while (reachesLimit(label) && scale - kFitStep >= kFitFloor - kFitStep * 0.5f) {
        scale -= kFitStep;
        label.setTextSize(scale * fullSize);
        label.setAutoResize(true);
        label.layout(true);
    }
    return scale;
}

} // namespace screens
