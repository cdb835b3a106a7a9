// The page that asks for an account's e-mail address and has the service send a password-reset mail.
#pragma once

#include "tavira/TaviraServices.h"
#include "tavira/hal/common/AlertBox.h"
#include "tavira/hal/common/Button.h"
#include "tavira/screens/TaviraScreen.h"

namespace hal {
class Image;
class ImageView;
class Label;
class TextInput;
} // namespace hal

class TaviraForgottenPassword : public TaviraScreen,
                                public hal::Button::ButtonTappedDelegate,
                                public TvResetPasswordDelegate,
                                public hal::AlertBox::AlertBoxDelegate {
public:
    TaviraForgottenPassword();
    ~TaviraForgottenPassword() override;

    void buttonTapped(hal::Button* button) override;
    void buttonMoved(hal::Button*) override {}
    /// Any way of closing the success alert leads back to the sign-in page.
    void alertBoxClosed(int32_t result) override;
    /// The flow screen words the answer, so that most failures read like a success.
    void resetPasswordFailed(int32_t code) override;
    void resetPasswordSucceeded() override;

    const hal::SmartPointer<hal::Button>& getResetButton() const { return resetButton; }
    const hal::SmartPointer<hal::Button>& getBackButton() const { return backButton; }
    const hal::SmartPointer<hal::TextInput>& getEmailInput() const { return emailInput; }
    const hal::SmartPointer<hal::Label>& getTitleLabel() const { return titleLabel; }

private:
    void addLogo();
    void addTitle();
    void addEmailField();
    void addButtons();
    void requestReset();

    hal::SmartPointer<hal::ImageView> logoView;
    hal::SmartPointer<hal::Image> fieldImage; ///< Size and background of the e-mail field.
    hal::SmartPointer<hal::Button> backButton;
    hal::SmartPointer<hal::Button> resetButton;
    hal::SmartPointer<hal::TextInput> emailInput;
    hal::SmartPointer<hal::Label> titleLabel;
    hal::SmartPointer<hal::Label> emailLabel;
};
