// Helpers that the account screens share for building their views from rule tables.
#pragma once

#include "tavira/hal/common/AlertBox.h"
#include "tavira/hal/common/Colour.h"
#include "tavira/hal/common/View.h"

#include <initializer_list>

class TaviraScreen;

namespace hal {
class Image;
class ImageView;
class Label;
} // namespace hal

namespace screens {

/// One row of an element's rule table: kind, value (percent or points by kind) and the view it measures against.
struct RuleRow {
    int32_t kind = hal::RULE_LEFT_OF;
    float value = 0.0f;
    hal::View* reference = nullptr; ///< Not held; null for rules against the parent.
};

/// Adds the rows in order; the first rule of a kind wins, as with addRule.
void addRules(hal::View& view, std::initializer_list<RuleRow> rows);

/// The account screens' pictures in the service's catalogue.
inline constexpr int32_t kCatalogueResource = 35;
enum CatalogueImage : int32_t {
    CATALOGUE_TOGGLE_OFF = 10,
    CATALOGUE_TOGGLE_ON = 11,
    CATALOGUE_DATE_FIELD = 13,
    CATALOGUE_DOCUMENT_BUTTON = 17,
    CATALOGUE_LOGO = 19,
    CATALOGUE_TEXT_FIELD = 25,
    CATALOGUE_RESET_FIELD = 27,
    CATALOGUE_DOCUMENT_ACCEPTED = 31,
};

hal::SmartPointer<hal::Image> catalogueImage(CatalogueImage index);

/// The logo in the top-left corner that every account page shows: a fifth of the page high.
hal::SmartPointer<hal::ImageView> addLogo(TaviraScreen& screen);

/// An alert of one accept button, its texts named by key, as every account page shows them.
void showAlert(const std::string& titleKey, const std::string& messageKey, hal::AlertBox::AlertBoxDelegate* delegate);

/// The orange of the account screens' headings.
inline constexpr hal::Colour kOrange{255, 245, 180, 60};

/// Right edges at or beyond this share of the design width are too wide.
inline constexpr float kFitLimit = 0.95f;
/// Each step takes this share of the starting size off.
inline constexpr float kFitStep = 0.05f;
/// The smallest scale a heading is shrunk to; a text that still does not fit stays at it.
inline constexpr float kFitFloor = 0.05f;

/// Lays the label out and, while its right edge reaches kFitLimit of the design width, lowers its text size in steps
/// of kFitStep times fullSize (points already scaled for the screen), down to kFitFloor times fullSize. Answers the
/// scale it ends at.
float shrinkToFit(hal::Label& label, float fullSize);

} // namespace screens
