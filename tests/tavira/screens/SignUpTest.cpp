// The date-of-birth and country page, as the flow builds it, against the loopback service where it asks the service.

#include "tavira/screens/SignUp.h"

#include "AccountScreens.h"
#include "PageHelpers.h"
#include "support/AccountServiceFixture.h"
#include "tavira/Tavira.h"
#include "tavira/hal/common/DropDownList.h"
#include "tavira/hal/common/TextInput.h"
#include "tavira/hal/ios/iosDropDownListImpl.h"
#include "tavira/hal/ios/iosViewFactory.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;

// Two names alike, one name with a sign that the service escapes, and an order that is not the service's.
constexpr const char* kCountries = R"(<Countries><Status>1</Status>
    <Country Code="NO" Name="Norway"/><Country Code="ZB" Name="Andorra"/><Country Code="GB" Name="United Kingdom"/>
    <Country Code="AD" Name="Andorra"/><Country Code="TT" Name="Trinidad &amp; Tobago"/></Countries>)";

// Reaches the entries through the platform view that the factory holds under the list's handle,
// because the data source belongs to the iOS list and not to the common one.
const iosDropDownListDataSource& Entries(hal::DropDownList& list) {
    auto* platform =
        dynamic_cast<iosDropDownListImpl*>(ViewFactoryHolder::GetFactory()->getView(list.getPlatformHandle()));
    EXPECT_NE(platform, nullptr);
    return platform->getDataSource();
}

/// Requests the service has been sent of one method.
size_t Count(const std::string& log, const std::string& method) {
    size_t count = 0;
    // The search resumes one character past the start of the last match. It counts occurrences in
    // the log's text, so the name passed in should appear once per request.
    for (size_t at = log.find(method); at != std::string::npos; at = log.find(method, at + 1)) {
        ++count;
    }
    return count;
}

// Gives the codes in the order the list holds them, which lets a test compare the sorting in one
// expectation.
std::vector<std::string> Codes(hal::DropDownList& list) {
    std::vector<std::string> codes;
    const iosDropDownListDataSource& entries = Entries(list);
    for (int i = 0; i < entries.count(); ++i) {
        codes.push_back(entries.getDataEntry(i)->code);
    }
    return codes;
}

// Needs no service: only the positions of the three fields are read, and they are there as soon as
// the pages are built.
TEST(TaviraSignUp, TheDateFieldsFollowTheLanguageAndTheCountry) {
    struct Case {
        const char* language;
        const char* locale;
        const char* order; ///< Left to right: Day, Month, Year.
    };
    // In these rows the country alone decides: en gives MDY with US but DMY with GB, and fr with
    // us gives MDY as well. Lower-case countries count the same as upper-case ones.
    const Case cases[] = {{"en", "US", "MDY"}, {"fr", "us", "MDY"}, {"ja", "JP", "YMD"}, {"en", "cn", "YMD"},
                          {"ko", "KR", "YMD"}, {"de", "DE", "DMY"}, {"en", "GB", "DMY"}};
    for (const Case& c : cases) {
        // Language and locale are given at construction, so each row builds its own set of pages.
        test::AccountScreens screens(c.language, c.locale);
        TaviraSignUp& page = screens.SignUp();
        struct Placed {
            float x;
            char name;
        };
        std::vector<Placed> fields = {{page.getDayInput()->getPosition().x, 'D'},
                                      {page.getMonthInput()->getPosition().x, 'M'},
                                      {page.getYearInput()->getPosition().x, 'Y'}};
        // Sorting by x turns the layout into a word. For the US the month stands leftmost, then
        // the day, then the year, so the names read "MDY".
        std::sort(fields.begin(), fields.end(), [](const Placed& a, const Placed& b) { return a.x < b.x; });
        const std::string order = {fields[0].name, fields[1].name, fields[2].name};
        EXPECT_EQ(order, c.order) << c.language << "-" << c.locale;
    }
}

// Each test starts with the country list loaded and its first entry picked. The tests drive the
// page through Submit and then wait for themselves, either for an alert or for the busy flag to
// drop.
class TaviraSignUpService : public testing::Test {
protected:
    // The list is published before the screens are built, because the pages ask for it on their
    // own. Waiting for it here means that no test meets a page without countries.
    void SetUp() override {
        ASSERT_TRUE(service.Ready()) << "the loopback account service did not start";
        service.WritePublicFile("global/tv/countries/en.xml", kCountries);
        screens = std::make_unique<test::AccountScreens>();
        ASSERT_TRUE(screens->TickUntil([this] { return screens->SignUp().countriesLoaded; }));
    }
    // The screens go first, while the service they send requests to still exists.
    void TearDown() override { screens.reset(); }

    /// Types the date and submits it from the page, shown.
    void Submit(const char* day, const char* month, const char* year) {
        TaviraSignUp& page = screens->SignUp();
        page.getDayInput()->setText(day);
        page.getMonthInput()->setText(month);
        page.getYearInput()->setText(year);
        // An accepted date moves the flow on to the policies page, so the sign-up page is brought
        // back before each tap. The tap does not wait for the outcome; that is left to the caller.
        test::ShowPage(*screens, TAVIRA_SCREEN_SIGN_UP);
        screens->Tap(*page.getSubmitButton());
    }

    test::AccountServiceFixture service;
    std::unique_ptr<test::AccountScreens> screens;
};

TEST_F(TaviraSignUpService, CountriesComeSortedByNameThenCodeAndTheFirstIsPicked) {
    TaviraSignUp& page = screens->SignUp();
    // The two Andorras tie on name, so their codes decide and AD precedes ZB. The others follow by
    // name, not code: Norway, Trinidad & Tobago, United Kingdom, which puts GB last although its
    // code sorts before NO.
    EXPECT_THAT(Codes(*page.getCountryList()), testing::ElementsAre("AD", "ZB", "NO", "TT", "GB"));
    // Index 3 is TT in the sorted order. The name was published with an escaped ampersand and must
    // be held with a plain one.
    EXPECT_EQ(Entries(*page.getCountryList()).getDataEntry(3)->country, "Trinidad & Tobago");
    EXPECT_EQ(page.getCountryCode(), "AD");
}

TEST_F(TaviraSignUpService, TheDateGoesOutAsTypedOnlyWhenItIsPlausible) {
    struct Case {
        const char* day;
        const char* month;
        const char* year;
        const char* sent; ///< Null: refused on the page.
    };
    // No month has its own length here, and the year has no upper bound; "0990" reads as 990.
    const Case cases[] = {{"31", "2", "1990", "1990/2/31"},
                          {"1", "07", "1900", "1900/07/1"},
                          {"5", "5", "0990", nullptr},
                          {"0", "5", "1990", nullptr},
                          {"32", "5", "1990", nullptr},
                          {"5", "13", "1990", nullptr},
                          {"+5", "5", "1990", nullptr}, // a sign ends the number before it starts
                          {"", "", "", nullptr}};
    for (const Case& c : cases) {
        // The log keeps growing from case to case, so a refusal is shown by an unchanged count and
        // not by an absent name.
        const size_t checksBefore = Count(service.RequestLog(), "ValidateAge");
        Submit(c.day, c.month, c.year);
        if (c.sent == nullptr) {
            ASSERT_TRUE(screens->WaitForAlert()) << c.day << "/" << c.month << "/" << c.year;
            EXPECT_EQ(screens->AlertTitle(), test::AccountScreens::Text("IncorrectDate"));
            EXPECT_EQ(screens->AlertMessage(), test::AccountScreens::Text("IncorrectDateEnterValid"));
            EXPECT_FALSE(screens->SignUp().busy);
            screens->DismissAlerts();
            // These extra ticks give a request sent by mistake time to reach the log before the
            // count is compared.
            screens->Tick(30);
            EXPECT_EQ(Count(service.RequestLog(), "ValidateAge"), checksBefore) << "nothing is sent";
            continue;
        }
        // While the check is under way the fields take no input and the submit button is drawn at
        // half strength; both are restored once the verdict is in.
        EXPECT_TRUE(screens->SignUp().busy);
        EXPECT_FALSE(screens->SignUp().getDayInput()->isUserInteractionEnabled());
        EXPECT_EQ(screens->SignUp().getSubmitButton()->getAlpha(), 0.5f);
        ASSERT_TRUE(screens->TickUntil([this] { return !screens->SignUp().busy; }));
        // The parts go out as text in year, month, day order and are not rebuilt from numbers:
        // month "07" keeps its zero while day "1" gains none.
        EXPECT_THAT(service.RequestLog(), HasSubstr(std::string("\"dob\": \"") + c.sent + "\""));
        EXPECT_THAT(service.RequestLog(), HasSubstr("\"countryCode\": \"AD\""));
        EXPECT_EQ(screens->SignUp().getSubmitButton()->getAlpha(), 1.0f);
        EXPECT_TRUE(screens->SignUp().getDayInput()->isUserInteractionEnabled());
        // Old enough: the policies page comes next.
        EXPECT_TRUE(screens->TickUntil([this] { return screens->Showing(TAVIRA_SCREEN_ONLINE_POLICIES); }, 20));
    }
}

TEST_F(TaviraSignUpService, TheAgeCheckVerdictsHaveTheirOwnAlerts) {
    struct Case {
        int32_t code;
        const char* title;
        const char* message;
    };
    // Codes 1, 2 and 4 have alerts of their own. The last two rows share the general error title
    // and differ only in the message, so both strings are compared.
    const Case cases[] = {{1, "IncorrectDate", "TooYoung"},
                          {2, "IncorrectDate", "IncorrectDateEnterValid"},
                          {4, "ConnectionFailure", "WIFIDown"},
                          {3, "ErrorKey", "UnknownError"},
                          {-14, "ErrorKey", "IncorrectLoginDetails"}};
    for (const Case& c : cases) {
        // The handler is called directly, which reaches every code in the table without having to
        // make the service produce it.
        screens->SignUp().validateAgeFailed(c.code);
        ASSERT_TRUE(screens->WaitForAlert()) << c.code;
        EXPECT_EQ(screens->AlertTitle(), test::AccountScreens::Text(c.title)) << c.code;
        EXPECT_EQ(screens->AlertMessage(), test::AccountScreens::Text(c.message)) << c.code;
        screens->DismissAlerts();
    }
    // Too young, from the service itself.
    Submit("1", "1", "2030");
    ASSERT_TRUE(screens->WaitForAlert());
    EXPECT_EQ(screens->AlertMessage(), test::AccountScreens::Text("TooYoung"));
    EXPECT_TRUE(screens->Showing(TAVIRA_SCREEN_SIGN_UP));
    EXPECT_FALSE(screens->SignUp().busy);
}

TEST_F(TaviraSignUpService, GoingBackEmptiesTheDateAndKeepsTheCountry) {
    // An empty date is refused on the page, so this brings the page up without sending anything or
    // leaving it. The alert has to go before the back button is tapped.
    Submit("", "", "");
    screens->DismissAlerts();
    TaviraSignUp& page = screens->SignUp();
    page.getDayInput()->setText("12");
    page.getYearInput()->setText("1980");
    screens->Tap(*page.getBackButton());
    ASSERT_TRUE(screens->TickUntil([this] { return screens->Showing(TAVIRA_SCREEN_SIGN_IN); }, 20));
    // The fields are read a few ticks after the sign-in page shows, so the clearing need not fall
    // on the same tick as the page change.
    screens->Tick(5);
    EXPECT_EQ(page.getDayText(), "");
    EXPECT_EQ(page.getYearText(), "");
    EXPECT_EQ(page.getCountryCode(), "AD");
}

// Only the English list is published, so the request for es-mx finds nothing and the page has to
// fall back.
TEST(TaviraSignUpLanguage, NamesAreAskedForInMexicanSpanishThenInEnglish) {
    test::AccountServiceFixture service;
    ASSERT_TRUE(service.Ready()) << "the loopback account service did not start";
    service.WritePublicFile("global/tv/countries/en.xml", kCountries);
    test::AccountScreens screens("es", "MX");
    ASSERT_TRUE(screens.TickUntil([&] { return screens.SignUp().countriesLoaded; }));
    const std::string log = service.RequestLog();
    const size_t mexican = log.find("countries/es-mx.xml");
    ASSERT_NE(mexican, std::string::npos);
    // The search starts at the Mexican request, so it also proves the order: an English request
    // made earlier would not count.
    EXPECT_NE(log.find("countries/en.xml", mexican), std::string::npos) << "the retry asks for English";
    EXPECT_TRUE(screens.SignUp().countriesRetried);
}

} // namespace
