/*
 * Checks the text service and the language tables that are loaded into it: activating a language
 * makes its table the active one, and lookups by key or by row then read from that table. The
 * active table is shared by the whole process, so each test activates what it needs before it
 * reads, and none may count on the language left by another. Two helpers turn the lookups into
 * checks on whole tables, one by walking the rows to their end and one by comparing where a key
 * and a row lead. Misses are seen in two ways, as the key handed back and as a line on stderr,
 * which some tests capture.
 */
#include "tavira/text/TextTable.h"
#include "tavira/hal/common/Localisation.h"
#include "tavira/text/TvText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using hal::Localisation;

// English has to stay first: the test of the shared key order leaves out the first entry, since
// the English table has rows of its own.
constexpr const char* kLanguages[] = {"en", "de", "es", "fr", "it", "ja", "ko", "ru"};

/// Every key that a screen, an alert or the error table asks for.
constexpr const char* kLookedUpKeys[] = {"SignInSubTitle1Key",
                                         "SignInDescription2Key",
                                         "SignInDescriptionKey",
                                         "SignInEmailNicknameKey",
                                         "EnterEmailNicknameKey",
                                         "SignInPasswordKey",
                                         "EnterPasswordKey",
                                         "AutoSignInKey",
                                         "SignInForgotPasswordKey",
                                         "SignInSignInButtonKey",
                                         "SignInSignOutButtonKey",
                                         "SkipThisKey",
                                         "ForgotPasswordKey",
                                         "SignInEmailKey",
                                         "EnterEmailKey",
                                         "ResetKey",
                                         "DOBTitleKey",
                                         "DOBSubTitleKey",
                                         "DOBMonthKey",
                                         "DOBDayKey",
                                         "DOBYearKey",
                                         "DOBCountriesKey",
                                         "DOBSubmitButtonKey",
                                         "SignUpTitleKey",
                                         "SignUpSubTitleKey",
                                         "SignUpNicknameKey",
                                         "EnterChoseNicknameKey",
                                         "SignUpEmailKey",
                                         "EnterChosenEmailKey",
                                         "EnterChosenPasswordKey",
                                         "SignUpConfirmPasswordKey",
                                         "NewLetterDescriptionKey",
                                         "SignSubmitKey",
                                         "PoliciesSubTitleKey",
                                         "PrivacySubTitleKey",
                                         "PoliciesTOSKey",
                                         "PoliciesConfirmKey",
                                         "PoliciesAgreeKey",
                                         "PrivacyTitleKey",
                                         "TOSSubTitleKey",
                                         "PrivacyCloseKey",
                                         "AlertAcceptKey",
                                         "YesKey",
                                         "NoKey",
                                         "SignInFailed",
                                         "NoEmailOrPasswordEnteredKey",
                                         "NoEmailEnteredKey",
                                         "NoPasswordEnteredKey",
                                         "WIFIDown",
                                         "PresenceFailure",
                                         "AccountInUseKey",
                                         "AccountInUseDescriptionKey",
                                         "PasswordRequestSentKey",
                                         "PasswordRequestSentDesKey",
                                         "PasswordRequestFailedKey",
                                         "FailedToRetrieveLegalDocKey",
                                         "FailedToGetCountriesTitle",
                                         "FailedToGetCountriesDescription",
                                         "FailedCreatingAccountKey",
                                         "SignUpSuccessful",
                                         "SignInToUseApp",
                                         "SignUpFailed",
                                         "InvalidEmailAddressEntered",
                                         "PasswordsDoNotMatch",
                                         "IncorrectDate",
                                         "IncorrectDateEnterValid",
                                         "TooYoung",
                                         "ErrorKey",
                                         "TooManyLoginAttemptsFailed",
                                         "InvalidArgPassword",
                                         "TooManyRequests",
                                         "FailedLinkAccountInfo",
                                         "InvalidArgNickname",
                                         "InvalidArgumentDOB",
                                         "FailedProfaneWord",
                                         "PlatInUse",
                                         "InvalidArgEmail",
                                         "TooManyEmailsInPeriod",
                                         "IncorrectLoginDetails",
                                         "NicknameProfanity",
                                         "PasswordIncorrectLength",
                                         "NickNameTooShort",
                                         "TooYoungForCountry",
                                         "DateUnacceptable",
                                         "IncorrectEmail",
                                         "AccountEmailExists",
                                         "AccountNicknameExists",
                                         "FailedLegalDocs",
                                         "InvalidLoginDetails",
                                         "ConnectionFailure",
                                         "UnexpectedHTMLPageReturned",
                                         "UnknownError"};

// Copies the active table's values in row order, which also gives its row count. The walk ends at
// the text returned for a row past the end, so a table must be active: without one, each index
// gives "<STRINGTABLE NULL>" and the end is never met.
std::vector<std::string> ActiveValues() {
    std::vector<std::string> values;
    while (Localisation::getStringByIndex(static_cast<int32_t>(values.size())) != "<STRINGTABLE RANGE ERROR>") {
        values.push_back(Localisation::getStringByIndex(static_cast<int32_t>(values.size())));
    }
    return values;
}

// Compares the addresses of the two results and not their texts, so rows that hold the same words
// are still told apart. The key is copied into a string because a string_view need not end in a
// zero byte; the copy lasts until the comparison is done.
bool KeyStandsAt(std::string_view key, int32_t row) {
    return &Localisation::getStringForKey(std::string(key).c_str()) == &Localisation::getStringByIndex(row);
}

TEST(Localisation, ConvertsEveryMarkerAndLetsTheLaterRowWin) {
    // Three rows, 0 to 2: one key stands twice with different values, and the other value has
    // markers at its start, side by side, and at its end.
    Localisation::Entry table[] = {{"Twice", "first"}, {"Spaces", "µ5µµmµ"}, {"Twice", "second"}};
    Localisation::setTable(table, std::size(table));

    EXPECT_EQ(Localisation::getString("Twice"), "second");
    // Each "µ" becomes one no-break space, with neighbours not merged: "µ5µµmµ" has four markers
    // and gives four spaces around the "5" and the "m".
    EXPECT_EQ(Localisation::getStringForKey("Spaces"), "\u00A05\u00A0\u00A0m\u00A0");
    // Keys are compared with their case, and a key that is not found is handed back as its own
    // text.
    EXPECT_EQ(Localisation::getStringForKey("twice"), "twice");
    // The rows next to either end, -1 and 3 for a table of three, give the range text instead of
    // being read.
    EXPECT_EQ(Localisation::getStringByIndex(-1), "<STRINGTABLE RANGE ERROR>");
    EXPECT_EQ(Localisation::getStringByIndex(3), "<STRINGTABLE RANGE ERROR>");

    // The table is a local array, so it must not stay active after the test. From here on, a key
    // gives itself and a row gives the null text.
    Localisation::setTable(nullptr, 0);
    EXPECT_EQ(Localisation::getString("Twice"), "Twice");
    EXPECT_EQ(Localisation::getStringByIndex(0), "<STRINGTABLE NULL>");
}

/// A static object that, once armed, uses the text service while the process exits, after main has returned.
struct LookupAtExit {
    // Stays false in the ordinary run, where the destructor then does nothing; only the child
    // process of the exit test sets it.
    bool armed = false;
    ~LookupAtExit() {
        if (!armed) {
            return;
        }
        // Activates a fresh table during exit, so that both building the key index and looking a
        // key up are tried at that late point.
        Localisation::Entry table[] = {{"ExitKey", "still here"}};
        Localisation::setTable(table, std::size(table));
        // Written to stderr because the exit test matches its pattern against the child's stderr;
        // the brackets mark the value's exact ends.
        std::fprintf(stderr, "[%s]\n", Localisation::getStringForKey("ExitKey").c_str());
        // Takes the local table out of use before it goes out of scope.
        Localisation::setTable(nullptr, 0);
    }
};
// Made before main runs, and static objects are destroyed in reverse order. An ordinary static
// index first made by a later activation would be gone by the time this destructor uses it.
LookupAtExit lookupAtExit;

// The statement runs in a child process, so its exit and the armed flag do not touch the test
// program itself. The child has to leave with code 0 and print the value, which a failing lookup
// during exit would prevent.
TEST(Localisation, TheKeyIndexOutlivesTheStaticObjectsMadeBeforeTheFirstActivation) {
    // The text tables are such objects: the index is made before them and goes after them.
    EXPECT_EXIT(
        {
            TvText_en_Activate();
            lookupAtExit.armed = true;
            std::exit(0);
        },
        testing::ExitedWithCode(0), "\\[still here\\]");
}

TEST(TextTable, OnlyAnExactCodeSelectsALanguage) {
    // TvTextRow serves here as a plain pair of language code and expected sign-in caption. Codes
    // in another case, with a region, or without a table expect the English caption.
    const TvTextRow cases[] = {{"en", "SIGN IN"},    {"de", "ANMELDEN"},  {"DE", "SIGN IN"}, {"es", "INICIAR SESIÓN"},
                               {"pt", "SIGN IN"},    {"fr", "CONNEXION"}, {"it", "ACCEDI"},  {"it-IT", "SIGN IN"},
                               {"ja", "サインイン"}, {"ko", "로그인"},    {"ru", "ВОЙТИ"}};
    for (const auto& [code, caption] : cases) {
        // The order of the cases matters: "pt" comes right after "es", so an unknown code that
        // merely left the active table alone would still show the Spanish caption and fail.
        TvText_ActivateLanguage(code);
        EXPECT_EQ(Localisation::getStringForKey("SignInSignInButtonKey"), caption) << code;
    }
}

TEST(TextTable, EveryLanguageHasEveryTextThatIsShown) {
    // A miss writes a line to stderr, so an empty capture at the end confirms that no lookup
    // failed in any of the languages.
    testing::internal::CaptureStderr();
    for (const char* language : kLanguages) {
        TvText_ActivateLanguage(language);
        for (const char* key : kLookedUpKeys) {
            const std::string& text = Localisation::getStringForKey(key);
            // A missing key comes back as itself, so a text equal to its key counts as missing,
            // just like an empty one.
            EXPECT_TRUE(!text.empty() && text != key) << language << ' ' << key;
        }
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(TextTable, TranslationsShareOneKeyOrder) {
    // German is the pattern: its rows are mapped to keys first, and each translation, German
    // included, is then held against that map.
    TvText_de_Activate();
    std::vector<std::string_view> keys(std::begin(kLookedUpKeys), std::end(kLookedUpKeys));
    for (const TvTextRow& row : TvText_CompanionRows()) {
        keys.push_back(row.key);
    }
    // One slot for each row, empty while no key is known for it. The views point at the keys' own
    // characters, which must outlive this vector.
    std::vector<std::string_view> germanOrder(kTvTextRowCount);
    for (std::string_view key : keys) {
        for (size_t i = 0; i < germanOrder.size(); ++i) {
            // Finds the row by trying each free slot. A key that was listed twice finds its slot
            // filled the second time and changes nothing.
            if (germanOrder[i].empty() && KeyStandsAt(key, static_cast<int32_t>(i))) {
                germanOrder[i] = key;
                break;
            }
        }
    }
    // These five are fixed by number and not taken from the search, so a shift made alike in all
    // translations would still be noticed. Row 1025 is the last of the 1026.
    germanOrder[76] = "SkipThisKey";
    germanOrder[793] = "ErrorKey";
    germanOrder[807] = "ResetKey";
    germanOrder[890] = "YesKey";
    germanOrder[1025] = "AutoSignInKey";

    // Leaves out "en", the first entry, and starts with German.
    for (const char* language : std::span(kLanguages).subspan(1)) {
        TvText_ActivateLanguage(language);
        // An ASSERT, because the row checks that follow make sense only for a table of the
        // expected length.
        ASSERT_EQ(ActiveValues().size(), 1026u) << language;
        for (size_t i = 0; i < germanOrder.size(); ++i) {
            // Rows for which no key is known pass unchecked; the others must be the very row that
            // the key leads to.
            EXPECT_TRUE(germanOrder[i].empty() || KeyStandsAt(germanOrder[i], static_cast<int32_t>(i)))
                << language << ' ' << germanOrder[i];
        }
    }
}

TEST(TextTable, EnglishHasRowsOfItsOwn) {
    TvText_en_Activate();
    // 72 more rows than the 1026 of each translation, so row numbers do not carry over between
    // English and the others.
    EXPECT_EQ(ActiveValues().size(), 1098u);
    EXPECT_EQ(Localisation::getStringForKey("AutoSignInKey"), "Auto sign in");
    EXPECT_EQ(Localisation::getStringForKey("PlateCounterAndMaximumKey"), "%d/%d plates");

    // Two keys stand twice; the later row answers and the earlier one stays in place.
    EXPECT_TRUE(KeyStandsAt("AutoSignInKey", 118));
    EXPECT_EQ(Localisation::getStringByIndex(78), "Sign in automatically");
    EXPECT_TRUE(KeyStandsAt("UnexpectedHTMLPageReturned", 119));
    // Both rows hold the same words, so comparing texts could not tell which one answered; the
    // address check above can.
    EXPECT_EQ(Localisation::getStringByIndex(44), Localisation::getStringByIndex(119));

    // The translations' wheel rows that English lacks.
    testing::internal::CaptureStderr();
    // Collects the companion keys that English hands back unchanged. Each such miss writes an
    // error line, so stderr is captured for the loop and the output dropped.
    std::vector<std::string_view> absent;
    for (const TvTextRow& row : TvText_CompanionRows()) {
        if (Localisation::getStringForKey(std::string(row.key).c_str()) == row.key) {
            absent.push_back(row.key);
        }
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(absent.size(), 20u);
    for (std::string_view key : absent) {
        EXPECT_TRUE(key.starts_with("Rims")) << key;
    }

    TvText_de_Activate();
    testing::internal::CaptureStderr();
    // The reverse case: a key that English has and German lacks comes back as itself, and exactly
    // one line names it on stderr.
    EXPECT_EQ(Localisation::getStringForKey("PlateCounterAndMaximumKey"), "PlateCounterAndMaximumKey");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR: Can't find localisation key \"PlateCounterAndMaximumKey\"!\n");
}

TEST(TextTable, SignInParagraphSpeaksOfCloudSavingButInKoreanOfSharingTheGame) {
    struct Case {
        const char* code = nullptr;
        std::string_view said;   ///< Words the paragraph holds.
        std::string_view unsaid; ///< Words it must not hold; empty for none.
    };
    // The search is by exact letters, so each word stands in the case its language uses, "Cloud"
    // in German but "cloud" in Italian. Korean alone has a word that must be absent.
    const Case cases[] = {{"en", "Cloud", ""},
                          {"de", "Cloud", ""},
                          {"es", "nube", ""},
                          {"fr", "Cloud", ""},
                          {"it", "cloud", ""},
                          {"ja", "クラウド", ""},
                          {"ko", "Quillmere Roads", "클라우드"},
                          {"ru", "облак", ""}};
    for (const auto& [code, said, unsaid] : cases) {
        TvText_ActivateLanguage(code);
        const std::string& paragraph = Localisation::getStringForKey("SignInDescription2Key");
        EXPECT_NE(paragraph.find(said), std::string::npos) << code;
        // The first half is needed where no word is barred, because searching for an empty text
        // succeeds at position 0 and would fail the check.
        EXPECT_TRUE(unsaid.empty() || paragraph.find(unsaid) == std::string::npos) << code;
    }
}

TEST(TextTable, PlatformNoticeNamesTheSettingsMenuAndKeepsItsParagraphs) {
    struct Case {
        const char* code = nullptr;
        std::string_view menu; ///< The word for the settings menu.
        long lineFeeds = 0;    ///< Two for a notice of two paragraphs, none for one.
    };
    // The menu's name is looked for in its inflected form, as it stands in the sentence.
    const Case cases[] = {{"it", "menu impostazioni", 2}, {"ko", "설정 메뉴", 2}, {"ru", "меню настроек", 0}};
    for (const auto& [code, menu, lineFeeds] : cases) {
        TvText_ActivateLanguage(code);
        const std::string& notice = Localisation::getStringForKey("PlatformSelectDescriptionKey");
        EXPECT_NE(notice.find(menu), std::string::npos) << code;
        // Together with the search for "\n\n" below, a count of two means that both line feeds
        // stand side by side: one empty line between two paragraphs and no other break.
        EXPECT_EQ(std::count(notice.begin(), notice.end(), '\n'), lineFeeds) << code;
        EXPECT_EQ(notice.find('\r'), std::string::npos) << code;
        EXPECT_TRUE(lineFeeds == 0 || notice.find("\n\n") != std::string::npos) << code;
    }
}

// Pins the lengths so that an accidental change to a notice is noticed. Whoever edits one of these
// texts has to update its number as well.
TEST(TextTable, LegalNoticesHaveTheirFixedLengthsAndCloseWithAnEmptyLine) {
    struct Case {
        const char* code = nullptr;
        size_t bytes[5] = {}; ///< Legal1Key to Legal5Key, UTF-8, the closing line feeds counted.
    };
    const Case cases[] = {{"en", {717, 390, 493, 323, 254}},
                          {"de", {840, 427, 706, 364, 298}},
                          {"es", {875, 415, 577, 356, 291}},
                          {"fr", {913, 410, 626, 388, 308}}};
    for (const auto& [code, bytes] : cases) {
        TvText_ActivateLanguage(code);
        for (int notice = 0; notice < 5; ++notice) {
            // The index runs from 0 and the keys from 1, so notice 0 is "Legal1Key" and notice 4
            // is "Legal5Key".
            const std::string key = "Legal" + std::to_string(notice + 1) + "Key";
            const std::string& text = Localisation::getStringForKey(key.c_str());
            // size() counts bytes, so an accented letter such as "é" counts as two. Rewriting the
            // markers does not alter the length, as "µ" and the no-break space both take two bytes
            // in UTF-8.
            EXPECT_EQ(text.size(), bytes[notice]) << code << ' ' << key;
            EXPECT_TRUE(text.ends_with("\n\n")) << code << ' ' << key;
            // With both line feeds at the end, a total of two means that there is none within the
            // notice.
            EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << code << ' ' << key;
        }
    }
}

TEST(TextTable, ActivationRewritesOnlyTheMarkersAndOnlyOnce) {
    for (const char* language : kLanguages) {
        TvText_ActivateLanguage(language);
        // A copy of the values, so the comparison after the second activation is with the earlier
        // state and not with the table itself.
        const std::vector<std::string> values = ActiveValues();
        for (const std::string& value : values) {
            EXPECT_EQ(value.find("µ"), std::string::npos) << value;
        }
        // Activating the same language again must change nothing, even though its markers have
        // already been replaced.
        TvText_ActivateLanguage(language);
        EXPECT_EQ(ActiveValues(), values) << language;
    }

    TvText_fr_Activate();
    // The marker before the question mark has become a no-break space, which keeps the mark on the
    // same line as the word.
    EXPECT_EQ(Localisation::getStringForKey("SignInForgotPasswordKey"), "Mot de passe oublié\u00A0?");
    TvText_ru_Activate();
    // In UTF-8 the letter "е" is D0 B5 and the marker C2 B5. A replacement that looked at B5 alone
    // would damage the letter, so both bytes have to match.
    EXPECT_EQ(Localisation::getStringForKey("DOBDayKey"),
              "День"); // Its second letter ends in the marker's second byte.
}

} // namespace
