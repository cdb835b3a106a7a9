// The last page of signing up: nickname, e-mail address, password twice and the newsletter choice.
#pragma once

#include "tavira/TaviraServices.h"
#include "tavira/hal/common/AlertBox.h"
#include "tavira/hal/common/Button.h"
#include "tavira/hal/common/ToggleButton.h"
#include "tavira/hal/common/Transition.h"
#include "tavira/screens/TaviraScreen.h"

#include <string>

namespace hal {
class Image;
class ImageView;
class Label;
class PasswordInput;
class TextInput;
} // namespace hal

/// Checks the entries, asks the service for the account and, once it exists, hands the new login to the sign-in
/// page and goes back there.
class TaviraAccountDetails : public TaviraScreen,
                             public hal::Button::ButtonTappedDelegate,
                             public TvCreateAccountDelegate,
                             public hal::TransitionDelegate,
                             public hal::AlertBox::AlertBoxDelegate,
                             public hal::ToggleButton::ToggledDelegate {
public:
    TaviraAccountDetails();
    ~TaviraAccountDetails() override;

    /// The sign-in page drives the submit button through these during the shared sign-up cool-down; only the look
    /// changes. Nothing happens while no account-details page exists.
    static void setSubmitEnabled(bool enabled);
    static void setSubmitCaption(const std::string& text);

    /// False while the service is creating the account.
    bool canGoBack() override { return canGoBackFlag; }
    /// Empties the fields and turns the newsletter off.
    void reset() override;

    void buttonTapped(hal::Button* button) override;
    void buttonMoved(hal::Button*) override {}
    void transitionFinished(hal::ITransition* transition) override;
    void createAccountFailed(int32_t code) override;
    void createAccountSucceeded() override;
    /// Only the success alert names this page.
    void alertBoxClosed(int32_t result) override;
    void toggled(const hal::SmartPointer<hal::ToggleButton>& button) override;

    const hal::SmartPointer<hal::Button>& getSubmitButton() const { return submitButton; }
    const hal::SmartPointer<hal::Button>& getBackButton() const { return backButton; }
    const hal::SmartPointer<hal::TextInput>& getNicknameInput() const { return nicknameInput; }
    const hal::SmartPointer<hal::TextInput>& getEmailInput() const { return emailInput; }
    const hal::SmartPointer<hal::PasswordInput>& getPasswordInput() const { return passwordInput; }
    const hal::SmartPointer<hal::PasswordInput>& getConfirmInput() const { return confirmInput; }
    const hal::SmartPointer<hal::ToggleButton>& getNewsletterToggle() const { return newsletterToggle; }
    const hal::SmartPointer<hal::Label>& getSubtitleLabel() const { return subtitleLabel; }

private:
    void addHeadings();
    hal::SmartPointer<hal::Label> addCaption(const char* key, bool rightColumn, hal::View* below, float gap);
    void addFieldRules(hal::Label& field, bool rightColumn, hal::View* caption);
    /// An entry field on the background of the text fields, under its caption.
    template <typename Field>
    hal::SmartPointer<Field> addField(const char* placeholderKey, bool rightColumn, hal::View* caption);
    void addFields();
    void addNewsletter();
    void addButtons();
    void submit();
    bool entriesPass();

    bool canGoBackFlag = true; ///< False while an account-creation request is outstanding.
    hal::SmartPointer<hal::PasswordInput> passwordInput;
    hal::SmartPointer<hal::PasswordInput> confirmInput;
    hal::SmartPointer<hal::TextInput> nicknameInput;
    hal::SmartPointer<hal::TextInput> emailInput;
    hal::SmartPointer<hal::ToggleButton> newsletterToggle;
    hal::SmartPointer<hal::Button> backButton;
    hal::SmartPointer<hal::Button> submitButton;
    hal::SmartPointer<hal::Label> titleLabel;
    hal::SmartPointer<hal::Label> subtitleLabel;
    hal::SmartPointer<hal::Label> nicknameLabel;
    hal::SmartPointer<hal::Label> emailLabel;
    hal::SmartPointer<hal::Label> passwordLabel;
    hal::SmartPointer<hal::Label> confirmLabel;
    hal::SmartPointer<hal::Label> newsletterLabel;
    hal::SmartPointer<hal::Image> fieldImage; ///< Background of the four fields.
    hal::SmartPointer<hal::Image> toggleOnImage;
    hal::SmartPointer<hal::Image> toggleOffImage;
    hal::SmartPointer<hal::ImageView> logoView;
};
