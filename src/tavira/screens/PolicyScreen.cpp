/*
 * Fetches one legal document, shows it in a scroll view and reports to the policies page whether
 * it was read. loadDocument notes which document is wanted and sends the request; the answer
 * arrives in legalDocReceived or legalDocFailed, which set documentLoaded or loadFailed. A tap on
 * the close button acts on those two marks through closeDocument, which writes the acceptance into
 * the policies page and slides back to it. The views are chained by layout rules from logo to
 * title, heading, document and close button, so they have to be built in that order.
 */
#include "tavira/screens/PolicyScreen.h"

#include "tavira/Tavira.h"
#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/HalMain.h"
#include "tavira/hal/common/Label.h"
#include "tavira/hal/common/Localisation.h"
#include "tavira/hal/common/ScrollView.h"
#include "tavira/hal/common/Spinner.h"
#include "tavira/screens/OnlinePolicies.h"
#include "tavira/screens/ScreenLayout.h"
#include "tavira/tvbackend/SaveData.h"

using hal::SmartPointer;
using screens::addRules;

namespace {

// Design points.
constexpr float kTitleSize = 30.0f;
constexpr float kSubtitleSize = 48.0f;
constexpr float kDocumentSize = 20.0f;
constexpr float kCloseCaptionSize = 30.0f;

/// Room under the last line of the document, in points.
constexpr float kScrollMargin = 10.0f;
constexpr float kDimmed = 0.5f;
constexpr float kOpaque = 1.0f;
constexpr float kHidden = 0.0f;

enum ScrollPagingMode : int { SCROLL_VERTICAL = 2 };

/// The service writes this marker where the document shows the summation sign.
constexpr std::string_view kSumMarker = "~EX_VQ~";
constexpr std::string_view kSumSign = "\u2211";

const std::string& text(const char* key) {
    return hal::Localisation::getStringForKey(key);
}

/// Spanish for Mexico has documents of its own.
std::string documentLanguage() {
    // The locale is compared in two spellings only, all lower or all upper case. Either gives
    // "mx"; a locale such as "es" falls through to the general language.
    const std::string locale = hal::Main::getLocale();
    return locale == "mx" || locale == "MX" ? std::string("mx") : hal::Main::getLanguage();
}

// The parameter is a copy, so the caller's text stays as it was. Just the first marker is
// replaced, and a document without one comes back unchanged.
std::string withSumSign(std::string document) {
    if (const size_t at = document.find(kSumMarker); at != std::string::npos) {
        document.replace(at, kSumMarker.size(), kSumSign);
    }
    return document;
}

// Null when there is no flow, or when the screen is absent or of another type; callers have to
// check.
TaviraOnlinePolicies* policiesPage() {
    Tavira* flow = Tavira::instance();
    return flow != nullptr ? dynamic_cast<TaviraOnlinePolicies*>(flow->getScreen(TAVIRA_SCREEN_ONLINE_POLICIES))
                           : nullptr;
}

} // namespace

TaviraPolicyScreen::TaviraPolicyScreen() : TaviraScreen(true, 0) {
    logoView = screens::addLogo(*this);
    addTitle();
    addSubtitle(text("PoliciesSubTitleKey"));
    addDocumentText();
    addCloseButton();
    layout(true);
    // The document wraps at the width its scroll view has now that the page is laid out.
    policyLabel->setSize(documentScroll->getSize(), false);
}

TaviraPolicyScreen::~TaviraPolicyScreen() {
    withdraw(this);
}

void TaviraPolicyScreen::addTitle() {
    titleLabel = new hal::Label();
    setupLabel(titleLabel, text("PrivacyTitleKey"), TAVIRA_TEXT_MEDIUM, hal::namedColour::white);
    addRules(*titleLabel, {{hal::RULE_ALIGN_PARENT_LEFT, 5.0f}, {hal::RULE_BELOW, 0.0f, logoView.get()}});
    const float size = hal::getScaledFontSize(*this, kTitleSize);
    titleLabel->setTextSize(size);
    titleLabel->disallowWrapping();
    titleLabel->setAutoResize(true);
    screens::shrinkToFit(*titleLabel, size);
}

/// The heading sits under the title; the document's scroll view hangs under the heading.
void TaviraPolicyScreen::addSubtitle(const std::string& heading) {
    // Makes a new label on each call. Assigning it does not take an older label off the page,
    // which is why setHeading removes that one beforehand.
    subtitleLabel = new hal::Label();
    setupLabel(subtitleLabel, text("PoliciesSubTitleKey"), TAVIRA_TEXT_LARGE, hal::namedColour::white);
    addRules(*subtitleLabel, {{hal::RULE_ALIGN_PARENT_LEFT, 5.0f},
                              {hal::RULE_BELOW, 1.0f, titleLabel.get()},
                              {hal::RULE_SHIFT_DOWN_PERCENT, 0.0f}});
    const float size = hal::getScaledFontSize(*this, kSubtitleSize);
    subtitleLabel->setTextSize(size);
    // Replaces the placeholder caption before shrinkToFit measures, so that the size is fitted to
    // the heading really shown.
    subtitleLabel->setText(heading);
    subtitleLabel->setTextColour(screens::kOrange);
    subtitleLabel->disallowWrapping();
    subtitleLabel->setAutoResize(true);
    screens::shrinkToFit(*subtitleLabel, size);
}

void TaviraPolicyScreen::addDocumentText() {
    documentScroll = new hal::ScrollView();
    documentScroll->setPagingEnabled(SCROLL_VERTICAL, false);
    documentScroll->setClipsSubviews(true);
    addRules(*documentScroll, {{hal::RULE_ALIGN_PARENT_LEFT, 5.0f},
                               {hal::RULE_ALIGN_PARENT_RIGHT, 5.0f},
                               {hal::RULE_BELOW, 1.0f, subtitleLabel.get()}});
    addContentView(documentScroll);
    // Laid out right away, because the text label below takes its size from the scroll view.
    documentScroll->layout(true);

    policyLabel = new hal::Label();
    const float size = hal::getScaledFontSize(*this, kDocumentSize);
    policyLabel->setTextSize(size);
    policyLabel->setTextColour(hal::namedColour::white);
    policyLabel->setSize(documentScroll->getSize(), false);
    policyLabel->setFontStyle(hal::FONT_STYLE_BODY, size);
    documentScroll->addSubview(policyLabel);

    spinner = new hal::Spinner();
    addRules(*spinner, {{hal::RULE_WIDTH_OF_PARENT, 70.0f},
                        {hal::RULE_HEIGHT_OF_PARENT, 5.0f},
                        {hal::RULE_CENTRE_X_AT_PERCENT, 50.0f},
                        {hal::RULE_CENTRE_Y_AT_PERCENT, 50.0f}});
    addContentView(spinner);
}

/// The close button sits in the bottom-left corner, and the document ends above it.
void TaviraPolicyScreen::addCloseButton() {
    Tavira* flow = Tavira::instance();
    closeButton = new hal::Button();
    setupButton(closeButton, text("PrivacyCloseKey"), this,
                flow != nullptr ? flow->getSharedImage(TAVIRA_IMAGE_SIGN_UP_BUTTON) : SmartPointer<hal::Image>(),
                nullptr, hal::namedColour::white);
    // The scroll view got its other rules in addDocumentText; its lower edge has to wait until
    // now, since the button it rests on did not exist then.
    addRules(*documentScroll, {{hal::RULE_ABOVE, 0.0f, closeButton.get()}});
    addRules(*closeButton, {{hal::RULE_SHIFT_UP_PERCENT, 5.0f},
                            {hal::RULE_ALIGN_PARENT_BOTTOM, 0.0f},
                            {hal::RULE_SHIFT_RIGHT_PERCENT, 5.0f},
                            {hal::RULE_WIDTH_OF_PARENT_KEEP_ASPECT, 43.0f}});
    closeButton->setTextSize(hal::getScaledFontSize(*this, kCloseCaptionSize));
    // Dimming is only the look of a page that is still loading. What a tap does is decided in
    // buttonTapped by documentLoaded and loadFailed.
    closeButton->setAlpha(kDimmed);
}

// Leaving this way tells the policies page nothing, so the acceptance stays as it was; only
// closeDocument changes it. The page returns to its dimmed state for the next document.
void TaviraPolicyScreen::onGoBack() {
    documentLoaded = false;
    closeButton->setAlpha(kDimmed);
}

void TaviraPolicyScreen::setHeading(const std::string& heading, const std::string& body) {
    // Evaluated on its own line so that the title is checked even when policyLabel is missing;
    // inside the condition, the || would skip it.
    const bool hasTitle = HAL_ASSERT(titleLabel);
    if (!HAL_ASSERT(policyLabel) || !hasTitle) {
        return;
    }
    if (subtitleLabel) {
        subtitleLabel->removeFromSuperview();
        subtitleLabel.reset();
    }
    addSubtitle(heading);
    // The scroll view hung under the label just removed, so it has to be tied to the new one
    // before the layout runs.
    documentScroll->setRule(hal::RULE_BELOW, subtitleLabel, 1.0f);
    policyLabel->setText(body);
    screens::shrinkToFit(*policyLabel, hal::getScaledFontSize(*this, kDocumentSize));
    layout(true);
}

/// The loaded and failed marks stay as the last result left them: after a failed load the close button stays
/// active, and closes as a failure, until the next result comes in.
void TaviraPolicyScreen::loadDocument(const char* type) {
    // A std::string must not be built from a null pointer, so null becomes an empty kind. Anything
    // other than "pp" counts as the terms of service, which leaves exactly one of the two marks
    // set for closeDocument to read.
    const std::string kind = type != nullptr ? type : "";
    privacyShown = kind == "pp";
    tosShown = !privacyShown;
    TaviraServices::instance().requestLegalDoc(kind, documentLanguage(), this);
}

// Ends the loading look after a success and after a failure alike, so the page can be closed in
// both cases.
void TaviraPolicyScreen::showIdle() {
    spinner->setAlpha(kHidden);
    closeButton->setAlpha(kOpaque);
}

void TaviraPolicyScreen::legalDocReceived(const std::string& type, const std::string& document, int32_t version) {
    const std::string shown = withSumSign(document);
    if (shown.empty()) {
        return;
    }
    const float size = hal::getScaledFontSize(*this, kDocumentSize);
    policyLabel->setText(shown);
    policyLabel->setFontStyle(hal::FONT_STYLE_BODY, size);
    // Sized twice: first to the scroll view, so that the text wraps at its width, then to what the
    // wrapped text takes up. If the view is 300 wide and the text comes out 1200 high, the content
    // becomes 300 by 1210 with the margin, and the last line can be scrolled clear of the edge.
    policyLabel->setSize(documentScroll->getSize(), false);
    policyLabel->setSize(policyLabel->getActualSize(), false);
    documentScroll->setContentSize({documentScroll->getSize().width, policyLabel->getSize().height + kScrollMargin});
    policyLabel->applyFrame();
    documentScroll->applyFrame();
    // For type "pp" the key is "pp_version". It is stored on arrival, before the player has closed
    // the document; the upload is scheduled later, by the agree step of the policies page in
    // update mode.
    TvSaveData::instance().setInt(type + "_version", version);
    documentLoaded = true;
    showIdle();
}

void TaviraPolicyScreen::legalDocFailed(int32_t) {
    showIdle();
    // With this mark off, canGoBack refuses the back key, and the close button is the way out.
    documentLoaded = false;
    loadFailed = true;
    screens::showAlert("FailedToRetrieveLegalDocKey", "FailedLegalDocs", nullptr);
}

// The button is not looked at, since the close button is the only one that reports here.
void TaviraPolicyScreen::buttonTapped(hal::Button*) {
    Tavira* flow = Tavira::instance();
    if (flow != nullptr && flow->isTransitionBusy()) {
        return;
    }
    // Tested first because loadFailed may still be set from an earlier request when a later one
    // has succeeded. With neither mark set the document is still on its way, and the tap does
    // nothing.
    if (documentLoaded) {
        closeDocument(true);
    } else if (loadFailed) {
        closeDocument(false);
    }
}

/// Back to the policies page, which learns whether the document now counts as read.
void TaviraPolicyScreen::closeDocument(bool accepted) {
    // A failed load also takes back an earlier acceptance. If the privacy policy was accepted,
    // then reopened and could not be fetched, privacyAccepted turns false and refresh removes the
    // agree button. refresh is called here because the slide below reports to the flow and not to
    // the policies page.
    if (TaviraOnlinePolicies* policies = policiesPage()) {
        if (privacyShown) {
            policies->privacyAccepted = accepted;
        } else if (tosShown) {
            policies->tosAccepted = accepted;
        }
        policies->refresh();
    }
    if (accepted) {
        // Puts the page back into its loading look, ready for the next document.
        spinner->setAlpha(kOpaque);
        closeButton->setAlpha(kDimmed);
        documentLoaded = false;
        loadFailed = false;
    }
    // Cleared only after the acceptance above has been written, since these marks choose the flag
    // it goes to.
    privacyShown = false;
    tosShown = false;
    policyLabel->setText("");
    if (Tavira* flow = Tavira::instance()) {
        flow->showScreen(TAVIRA_SCREEN_ONLINE_POLICIES, false, flow);
    }
}

void TaviraPolicyScreen::relayout() {
    const bool hasTitle = HAL_ASSERT(titleLabel);
    if (!HAL_ASSERT(policyLabel) || !hasTitle) {
        return;
    }
    hal::debugPrint("Updating Layout!");
    // The label's parent is the scroll view, so the text is pinned to the sides of that view and
    // not of the page.
    addRules(*policyLabel, {{hal::RULE_ALIGN_PARENT_LEFT, 5.0f}, {hal::RULE_ALIGN_PARENT_RIGHT, 5.0f}});
    policyLabel->setAutoResize(true);
    layout(true);
}
