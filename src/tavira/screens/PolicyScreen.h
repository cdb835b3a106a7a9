// The page that shows one legal document, the privacy policy or the terms of service, in a scrolling text.
#pragma once

#include "tavira/TaviraServices.h"
#include "tavira/hal/common/Button.h"
#include "tavira/screens/TaviraScreen.h"

#include <cstdint>
#include <string>

namespace hal {
class ImageView;
class Label;
class ScrollView;
class Spinner;
} // namespace hal

/// Closing a document that arrived counts as reading it: the policies page marks it accepted. Every version that
/// arrives is kept in the player's save data under the document type followed by "_version".
class TaviraPolicyScreen : public TaviraScreen, public hal::Button::ButtonTappedDelegate, public TvLegalDocDelegate {
public:
    TaviraPolicyScreen();
    ~TaviraPolicyScreen() override;

    void relayout() override;
    /// Only a document on show may be left by the back key.
    bool canGoBack() override { return documentLoaded; }
    void onGoBack() override;

    /// A new heading above the document, and the document's text.
    void setHeading(const std::string& heading, const std::string& body);
    /// Asks for "pp" or "tos" in the player's language; the page shows it loading until the answer.
    void loadDocument(const char* type);

    void buttonTapped(hal::Button* button) override;
    void buttonMoved(hal::Button*) override {}
    void legalDocFailed(int32_t code) override;
    void legalDocReceived(const std::string& type, const std::string& text, int32_t version) override;

    const hal::SmartPointer<hal::Button>& getCloseButton() const { return closeButton; }
    const hal::SmartPointer<hal::Label>& getSubtitleLabel() const { return subtitleLabel; }
    const hal::SmartPointer<hal::Label>& getPolicyLabel() const { return policyLabel; }
    const hal::SmartPointer<hal::ScrollView>& getDocumentScroll() const { return documentScroll; }
    const hal::SmartPointer<hal::Spinner>& getSpinner() const { return spinner; }
    bool isDocumentLoaded() const { return documentLoaded; }
    bool hasLoadFailed() const { return loadFailed; }

private:
    void addTitle();
    void addSubtitle(const std::string& text);
    void addDocumentText();
    void addCloseButton();
    void showIdle();
    void closeDocument(bool accepted);

    hal::SmartPointer<hal::Button> closeButton;
    hal::SmartPointer<hal::Label> subtitleLabel; ///< The document's heading.
    hal::SmartPointer<hal::Label> policyLabel;   ///< The document text, documentScroll's only child.
    hal::SmartPointer<hal::Label> titleLabel;
    hal::SmartPointer<hal::ScrollView> documentScroll; ///< Scrolls the document text; the page itself does not scroll.
    hal::SmartPointer<hal::ImageView> logoView;
    hal::SmartPointer<hal::Spinner> spinner; ///< Shown (alpha 1) while a document loads.
    bool documentLoaded = false;             ///< A document has arrived and is shown.
    bool loadFailed = false;                 ///< The last request failed.
    bool privacyShown = false;               ///< The document asked for is the privacy policy.
    bool tosShown = false;                   ///< The document asked for is the terms of service.
};
