// The first page of making an account: the date of birth in three fields and the country, checked by the service.
#pragma once

#include "tavira/TaviraServices.h"
#include "tavira/hal/common/Button.h"
#include "tavira/hal/common/DropDownList.h"
#include "tavira/hal/common/Image.h"
#include "tavira/hal/common/Label.h"
#include "tavira/hal/common/TextInput.h"
#include "tavira/hal/common/Transition.h"
#include "tavira/screens/TaviraScreen.h"

#include <string>
#include <vector>

class TaviraSignUp : public TaviraScreen,
                     public hal::Button::ButtonTappedDelegate,
                     public hal::TransitionDelegate,
                     public TvGetCountriesDelegate,
                     public TvValidateAgeDelegate {
public:
    /// Asks for the country list at once, so that it is usually in before the player gets here.
    TaviraSignUp();
    ~TaviraSignUp() override;

    /// Empties the three date fields; the country stays picked.
    void reset() override;

    void buttonTapped(hal::Button* button) override;
    void buttonMoved(hal::Button*) override {}
    void transitionFinished(hal::ITransition* transition) override;
    /// One retry, in English; a second failure is left to the sign-in screen.
    void countriesFailed(int32_t code) override;
    /// The pairs are sorted by name, then code, and added to the list, whose first entry becomes the one picked.
    void countriesReceived(const std::vector<std::string>& codes, const std::vector<std::string>& names) override;
    /// The language the country names are asked for in.
    std::string getLanguage() override;
    void validateAgeSucceeded() override;
    void validateAgeFailed(int32_t code) override;

    // What the account-details page reads, as typed.
    const std::string& getDayText() { return dayInput->getEnteredText(); }
    const std::string& getMonthText() { return monthInput->getEnteredText(); }
    const std::string& getYearText() { return yearInput->getEnteredText(); }
    /// The picked country's code.
    std::string getCountryCode() { return countryList->getSelectedItemData(); }

    const hal::SmartPointer<hal::TextInput>& getDayInput() const { return dayInput; }
    const hal::SmartPointer<hal::TextInput>& getMonthInput() const { return monthInput; }
    const hal::SmartPointer<hal::TextInput>& getYearInput() const { return yearInput; }
    const hal::SmartPointer<hal::DropDownList>& getCountryList() const { return countryList; }
    const hal::SmartPointer<hal::Button>& getSubmitButton() const { return submitButton; }
    const hal::SmartPointer<hal::Button>& getBackButton() const { return backButton; }

    bool countriesLoaded = false;  ///< The list has arrived and fills countryList.
    bool countriesRetried = false; ///< The one retry, in English, has been asked for.
    bool busy = false;             ///< An age check runs; the fields and the list are locked.

private:
    void buildHeadings();
    void buildCountryList();
    void buildDateFields();
    void buildButtons();
    void submit();
    void goBack();
    void unlockInputs(bool unlocked);
    void restoreButtons();

    hal::SmartPointer<hal::ImageView> logoView;
    hal::SmartPointer<hal::Image> dateFieldImage;
    hal::SmartPointer<hal::Image> listImage;
    hal::SmartPointer<hal::Button> backButton;
    hal::SmartPointer<hal::Button> submitButton;
    hal::SmartPointer<hal::TextInput> monthInput;
    hal::SmartPointer<hal::TextInput> dayInput;
    hal::SmartPointer<hal::TextInput> yearInput;
    hal::SmartPointer<hal::DropDownList> countryList;
    hal::SmartPointer<hal::Label> titleLabel;
    hal::SmartPointer<hal::Label> subtitleLabel;
    hal::SmartPointer<hal::Label> countriesLabel;
};
