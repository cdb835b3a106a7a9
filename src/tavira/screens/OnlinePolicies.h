// The page on which the player reads and accepts the privacy policy and the terms of service.
#pragma once

#include "tavira/hal/common/Button.h"
#include "tavira/hal/common/Transition.h"
#include "tavira/hal/common/UpdateCallback.h"
#include "tavira/screens/TaviraScreen.h"

namespace hal {
class Image;
class ImageView;
class Label;
class ToggleButton;
} // namespace hal

/// Each document has a wide button that opens it and a tick on that button once it has been read to its close.
/// With both read, an agree button leads on: to the account details when signing up, or, when a signed-in player
/// must accept changed documents, back into the sign-in.
class TaviraOnlinePolicies : public TaviraScreen,
                             public hal::Button::ButtonTappedDelegate,
                             public hal::UpdateCallback,
                             public hal::TransitionDelegate {
public:
    TaviraOnlinePolicies();
    ~TaviraOnlinePolicies() override;

    /// Forgets both acceptances; the update mode stays.
    void reset() override;
    /// Brings the buttons, ticks and agree elements in line with the two acceptances.
    void refresh();

    void buttonTapped(hal::Button* button) override;
    void buttonMoved(hal::Button*) override {}
    void updateRequested() override;
    void transitionFinished(hal::ITransition* transition) override;

    const hal::SmartPointer<hal::Button>& getPrivacyButton() const { return privacyButton; }
    const hal::SmartPointer<hal::Button>& getTosButton() const { return tosButton; }
    const hal::SmartPointer<hal::Button>& getAgreeButton() const { return agreeButton; }
    const hal::SmartPointer<hal::Button>& getBackButton() const { return backButton; }
    const hal::SmartPointer<hal::Label>& getAgreeLabel() const { return agreeLabel; }
    const hal::SmartPointer<hal::ToggleButton>& getPrivacyToggle() const { return privacyToggle; }
    const hal::SmartPointer<hal::ToggleButton>& getTosToggle() const { return tosToggle; }

    bool privacyAccepted = false; ///< The privacy policy was read to its close.
    bool tosAccepted = false;     ///< The terms of service were read to their close.
    bool updateMode = false;      ///< A signed-in player must accept changed documents.

private:
    void addSubtitle();
    hal::SmartPointer<hal::Button> addDocumentButton(const char* captionKey, hal::View* below, float gap);
    hal::SmartPointer<hal::ToggleButton> addTick(hal::Button& documentButton);
    void addBackButton();
    void showAcceptance(hal::Button& button, hal::ToggleButton& tick, bool accepted);
    void addAgreeElements();
    void removeAgreeElements();
    void goBack();
    void openDocument(int kind);
    void agree();

    hal::SmartPointer<hal::Button> backButton;
    hal::SmartPointer<hal::Button> privacyButton;
    hal::SmartPointer<hal::Button> tosButton;
    hal::SmartPointer<hal::Button> agreeButton; ///< Only while both documents are accepted.
    hal::SmartPointer<hal::ToggleButton> privacyToggle;
    hal::SmartPointer<hal::ToggleButton> tosToggle;
    hal::SmartPointer<hal::Label> subtitleLabel;
    hal::SmartPointer<hal::Label> agreeLabel; ///< Exists together with agreeButton.
    hal::SmartPointer<hal::Image> toggleOnImage;
    hal::SmartPointer<hal::Image> toggleOffImage;
    hal::SmartPointer<hal::ImageView> logoView;
};
