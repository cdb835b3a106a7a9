#include "tavira/screens/SignUp.h"

#include "tavira/Tavira.h"
#include "tavira/TaviraHandler.h"
#include "tavira/hal/common/AlertBox.h"
#include "tavira/hal/common/Audio.h"
#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/HalMain.h"
#include "tavira/hal/common/Localisation.h"
#include "tavira/screens/ScreenLayout.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdint>
#include <strings.h>
#include <utility>

using hal::SmartPointer;
using screens::addRules;

namespace {

// Design points.
constexpr float kTitleSize = 48.0f;
constexpr float kBodySize = 30.0f;
// The list box is this much taller than its picture, in points, unscaled.
constexpr float kListExtraHeight = 10.0f;
constexpr float kDimmedAlpha = 0.5f;
constexpr int32_t kDayMonthLength = 2;
constexpr int32_t kYearLength = 4;
constexpr int32_t kFirstAcceptedYear = 1900;
constexpr int32_t kLastDay = 31;
constexpr int32_t kLastMonth = 12;
constexpr int32_t kCentredText = 0;

// The age check's verdicts (see the facade).
enum AgeCheckFailure : int32_t {
    AGE_CHECK_OUT_OF_RANGE = 1,
    AGE_CHECK_SERVICE_ERROR = 2,
    AGE_CHECK_NO_ANSWER = 4,
};

const std::string& text(const char* key) {
    return hal::Localisation::getStringForKey(key);
}

void playNavigationSound() {
    hal::Audio::playSound("FRONT_END", "NAV_UP", 1.0f);
}

SmartPointer<hal::Image> sharedImage(TaviraSharedImage position) {
    Tavira* flow = Tavira::instance();
    return flow != nullptr ? flow->getSharedImage(position) : SmartPointer<hal::Image>();
}

enum DateField : int { FIELD_DAY = 0, FIELD_MONTH = 1, FIELD_YEAR = 2 };
using FieldOrder = std::array<DateField, 3>;

bool sameText(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

/// The order in which people of the language and country write a date.
FieldOrder fieldOrder(const std::string& language, const std::string& locale) {
    if (sameText(locale, "us")) {
        return {FIELD_MONTH, FIELD_DAY, FIELD_YEAR};
    }
    for (const char* code : {"ja", "ko", "zh"}) {
        if (sameText(language, code)) {
            return {FIELD_YEAR, FIELD_MONTH, FIELD_DAY};
        }
    }
    for (const char* code : {"jp", "kr", "cn"}) {
        if (sameText(locale, code)) {
            return {FIELD_YEAR, FIELD_MONTH, FIELD_DAY};
        }
    }
    return {FIELD_DAY, FIELD_MONTH, FIELD_YEAR};
}

/// Leading blanks skipped, then digits up to the first other character (a sign is one); 0 with none. Saturates.
int32_t readNumber(const std::string& typed) {
    const char* at = typed.c_str();
    while (std::isspace(static_cast<unsigned char>(*at))) {
        ++at;
    }
    int64_t value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*at)); ++at) {
        value = std::min<int64_t>(value * 10 + (*at - '0'), INT32_MAX);
    }
    return static_cast<int32_t>(value);
}

bool isPlausibleDate(int32_t day, int32_t month, int32_t year) {
    return year >= kFirstAcceptedYear && day >= 1 && day <= kLastDay && month >= 1 && month <= kLastMonth;
}

} // namespace

TaviraSignUp::TaviraSignUp() : TaviraScreen(true, 0) {
    TaviraServices::instance().getCountries(this);
    logoView = screens::addLogo(*this);
    buildHeadings();
    buildCountryList();
    buildDateFields();
    buildButtons();
    layout(true);
    // The box is as high as the date fields, and comes last so that the open list lies over everything.
    countryList->setSize({countryList->getSize().width, monthInput->getSize().height}, false);
    addSubview(countryList);
}

TaviraSignUp::~TaviraSignUp() {
    TaviraServices::instance().cancelGetCountries(this);
    withdraw(this);
}

void TaviraSignUp::buildHeadings() {
    titleLabel = new hal::Label();
    setupLabel(titleLabel, text("DOBTitleKey"), TAVIRA_TEXT_MEDIUM, screens::kOrange);
    titleLabel->setTextSize(hal::getScaledFontSize(*this, kTitleSize));
    addRules(*titleLabel, {{hal::RULE_ALIGN_PARENT_LEFT, 0.0f},
                           {hal::RULE_SHIFT_RIGHT_PERCENT, 5.0f},
                           {hal::RULE_SHIFT_DOWN_PERCENT, 30.0f}});
    titleLabel->setAutoResize(true);
    titleLabel->disallowWrapping();

    subtitleLabel = new hal::Label();
    setupLabel(subtitleLabel, text("DOBSubTitleKey"), TAVIRA_TEXT_LARGE, hal::namedColour::white);
    subtitleLabel->setTextSize(hal::getScaledFontSize(*this, kBodySize));
    addRules(*subtitleLabel, {{hal::RULE_ALIGN_PARENT_LEFT, 0.0f},
                              {hal::RULE_SHIFT_RIGHT_PERCENT, 5.0f},
                              {hal::RULE_BELOW, 3.0f, titleLabel.get()},
                              {hal::RULE_SHIFT_DOWN_PERCENT, 0.0f}});
    subtitleLabel->setAutoResize(true);
    subtitleLabel->disallowWrapping();

    countriesLabel = new hal::Label();
    setupLabel(countriesLabel, text("DOBCountriesKey"), TAVIRA_TEXT_LARGE, hal::namedColour::white);
    countriesLabel->setTextSize(hal::getScaledFontSize(*this, kBodySize));
    addRules(*countriesLabel, {{hal::RULE_CENTRE_IN_PARENT, 0.0f},
                               {hal::RULE_BELOW, 3.0f, titleLabel.get()},
                               {hal::RULE_SHIFT_RIGHT_PERCENT, 6.0f}});
    countriesLabel->setAutoResize(true);
}

void TaviraSignUp::buildCountryList() {
    listImage = screens::catalogueImage(screens::CATALOGUE_TEXT_FIELD);
    countryList = new hal::DropDownList();
    countryList->setTextSize(hal::getScaledFontSize(*this, kBodySize));
    if (listImage) {
        const hal::Size picture = listImage->getSize();
        countryList->setSize({picture.width, picture.height + kListExtraHeight}, false);
    }
    addRules(*countryList, {{hal::RULE_ALIGN_PARENT_RIGHT, 5.0f},
                            {hal::RULE_BELOW, -3.0f, countriesLabel.get()},
                            {hal::RULE_SHIFT_DOWN_PERCENT, 5.0f},
                            {hal::RULE_WIDTH_OF_PARENT_KEEP_ASPECT, 45.0f}});
    addContentView(countryList);
    countryList->layout(true);
    if (listImage) {
        countryList->setBackgroundImage(listImage);
    }
}

void TaviraSignUp::buildDateFields() {
    const std::string language = hal::Main::getLanguage();
    const std::string locale = hal::Main::getLocale();
    hal::debugPrint("language:%s locale:%s", language.c_str(), locale.c_str());
    dateFieldImage = screens::catalogueImage(screens::CATALOGUE_DATE_FIELD);

    struct FieldKind {
        SmartPointer<hal::TextInput>* member;
        int32_t maxLength;
        const char* placeholderKey;
    };
    const std::array<FieldKind, 3> kinds = {{{&dayInput, kDayMonthLength, "DOBDayKey"},
                                             {&monthInput, kDayMonthLength, "DOBMonthKey"},
                                             {&yearInput, kYearLength, "DOBYearKey"}}};
    hal::TextInput* previous = nullptr;
    for (const DateField field : fieldOrder(language, locale)) {
        const FieldKind& kind = kinds[field];
        SmartPointer<hal::TextInput> input(new hal::TextInput());
        input->setMaxLength(kind.maxLength);
        input->setWatermarkText(text(kind.placeholderKey));
        if (dateFieldImage) {
            input->setSize(hal::scaleSize(dateFieldImage->getSize(), hal::SCALE_SCREEN_HEIGHT_OVER_CANVAS), false);
        }
        input->setTextSize(hal::getScaledFontSize(*this, kBodySize));
        addRules(*input, {{hal::RULE_WIDTH_OF_PARENT_KEEP_ASPECT, 14.0f}});
        if (dateFieldImage) {
            input->setBackgroundImage(dateFieldImage);
        }
        input->setTextAlignment(kCentredText);
        input->setNumberInput();
        addContentView(input);
        if (previous == nullptr) {
            addRules(*input, {{hal::RULE_ALIGN_PARENT_LEFT, 5.0f}, {hal::RULE_BELOW, 2.0f, subtitleLabel.get()}});
        } else {
            addRules(*input, {{hal::RULE_RIGHT_OF, 0.0f, previous}, {hal::RULE_BELOW, 2.0f, subtitleLabel.get()}});
            previous->setNextFocusView(input);
        }
        previous = input.get();
        *kind.member = std::move(input);
    }
    previous->setNextFocusView(countryList);
}

void TaviraSignUp::buildButtons() {
    submitButton = new hal::Button();
    setupButton(submitButton, text("DOBSubmitButtonKey"), this, sharedImage(TAVIRA_IMAGE_MAIN_BUTTON), nullptr,
                hal::namedColour::white);
    submitButton->setTextSize(hal::getScaledFontSize(*this, kBodySize));
    addRules(*submitButton, {{hal::RULE_ALIGN_PARENT_LEFT, 0.0f},
                             {hal::RULE_SHIFT_RIGHT_PERCENT, 5.0f},
                             {hal::RULE_ALIGN_PARENT_BOTTOM, 2.5f},
                             {hal::RULE_WIDTH_OF_PARENT_KEEP_ASPECT, 20.0f}});

    backButton = new hal::Button();
    setupButton(backButton, "", this, sharedImage(TAVIRA_IMAGE_BACK_ARROW), nullptr, hal::namedColour::white);
    addRules(*backButton, {{hal::RULE_SHIFT_DOWN_PERCENT, 2.5f},
                           {hal::RULE_ALIGN_PARENT_RIGHT, 2.5f},
                           {hal::RULE_WIDTH_OF_PARENT_KEEP_ASPECT, 15.0f}});
}

void TaviraSignUp::reset() {
    for (const SmartPointer<hal::TextInput>* input : {&dayInput, &monthInput, &yearInput}) {
        (*input)->setText("");
    }
}

void TaviraSignUp::buttonTapped(hal::Button* button) {
    HAL_ASSERT(button);
    const Tavira* flow = Tavira::instance();
    const bool current = flow != nullptr && flow->getCurrentScreenId() == TAVIRA_SCREEN_SIGN_UP;
    if (button != nullptr && button == submitButton.get() && !busy && current) {
        submit();
    } else if (button != nullptr && button == backButton.get() && !busy) {
        goBack();
    } else {
        hal::debugPrint("Unknown button pressed!");
    }
}

void TaviraSignUp::submit() {
    playNavigationSound();
    const int32_t day = readNumber(dayInput->getEnteredText());
    const int32_t month = readNumber(monthInput->getEnteredText());
    const int32_t year = readNumber(yearInput->getEnteredText());
    if (!isPlausibleDate(day, month, year)) {
        screens::showAlert("IncorrectDate", "IncorrectDateEnterValid", nullptr);
        return;
    }
    // The date goes out as typed: "07" stays "07".
    const std::string date =
        yearInput->getEnteredText() + "/" + monthInput->getEnteredText() + "/" + dayInput->getEnteredText();
    TaviraServices::instance().validateAge(countryList->getSelectedItemData(), date, this);
    submitButton->setAlpha(kDimmedAlpha);
    backButton->setAlpha(kDimmedAlpha);
    busy = true;
    unlockInputs(false);
}

void TaviraSignUp::goBack() {
    if (Tavira* flow = Tavira::instance()) {
        flow->showScreen(TAVIRA_SCREEN_SIGN_IN, false, this);
    }
    busy = false;
    submitButton->setAlpha(1.0f);
}

void TaviraSignUp::unlockInputs(bool unlocked) {
    countryList->setUserInteractionEnabled(unlocked);
    for (const SmartPointer<hal::TextInput>* input : {&dayInput, &monthInput, &yearInput}) {
        (*input)->setUserInteractionEnabled(unlocked);
    }
}

void TaviraSignUp::restoreButtons() {
    busy = false;
    submitButton->setAlpha(1.0f);
    backButton->setAlpha(1.0f);
}

void TaviraSignUp::validateAgeSucceeded() {
    unlockInputs(true);
    restoreButtons();
    if (Tavira* flow = Tavira::instance()) {
        flow->setCurrentScreen(flow->getScreen(TAVIRA_SCREEN_ONLINE_POLICIES), true, flow);
    }
}

void TaviraSignUp::validateAgeFailed(int32_t code) {
    unlockInputs(true);
    switch (code) {
    case AGE_CHECK_OUT_OF_RANGE:
        screens::showAlert("IncorrectDate", "TooYoung", nullptr);
        break;
    case AGE_CHECK_SERVICE_ERROR:
        screens::showAlert("IncorrectDate", "IncorrectDateEnterValid", nullptr);
        break;
    case AGE_CHECK_NO_ANSWER:
        screens::showAlert("ConnectionFailure", "WIFIDown", nullptr);
        break;
    default: {
        std::string key;
        TaviraHandler::errorCodeToKey(code, key);
        screens::showAlert("ErrorKey", key, nullptr);
        break;
    }
    }
    restoreButtons();
}

void TaviraSignUp::countriesReceived(const std::vector<std::string>& codes, const std::vector<std::string>& names) {
    if (codes.size() != names.size()) {
        hal::reportAssertion("Codes.size() == Names.size()", __LINE__, __FILE__);
    }
    std::vector<std::pair<std::string, std::string>> countries; // Name, code.
    for (size_t i = 0; i < std::min(codes.size(), names.size()); ++i) {
        countries.emplace_back(names[i], codes[i]);
    }
    // Byte-wise, by name and then by code.
    std::sort(countries.begin(), countries.end());
    for (const auto& [name, code] : countries) {
        countryList->addListItem(name, code);
    }
    countryList->buildList();
    if (const SmartPointer<hal::Image> open = sharedImage(TAVIRA_IMAGE_BACKGROUND)) {
        countryList->setBackgroundImage(open);
    }
    countriesLoaded = true;
}

void TaviraSignUp::countriesFailed(int32_t) {
    if (!countriesRetried) {
        countriesRetried = true;
        TaviraServices::instance().getCountries(this);
    }
}

std::string TaviraSignUp::getLanguage() {
    if (countriesRetried) {
        return "en";
    }
    const std::string language = hal::Main::getLanguage();
    if (language == "es" && hal::Main::getLocale() == "MX") {
        return "es-mx";
    }
    return language;
}

void TaviraSignUp::transitionFinished(hal::ITransition*) {
    reset();
    if (Tavira* flow = Tavira::instance()) {
        flow->setTransitionBusy(false);
    }
}
