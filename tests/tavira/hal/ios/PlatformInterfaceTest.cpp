// The platform interfaces' own bodies, which only a missing override reaches.
#include "tavira/hal/ios/iosColourPicker.h"
#include "tavira/hal/ios/iosDebug.h"
#include "tavira/hal/ios/iosDropDownList.h"
#include "tavira/hal/ios/iosLinkAccounts.h"
#include "tavira/hal/ios/iosResourceManager.h"
#include "tavira/hal/ios/iosScrollView.h"
#include "tavira/hal/ios/iosTableView.h"
#include "tavira/hal/ios/iosToggleButton.h"
#include "tavira/hal/ios/iosViewFactory.h"
#include "tavira/hal/ios/iosWebView.h"

#include "support/FakeHalPlatform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Overrides setAddress alone, so canNavigateBack on this class still runs the body written in
// iosWebView.
class BareWebView final : public iosWebView {
public:
    void setAddress(const char*) override {}
};

TEST(PlatformInterface, EachBodyReportsTheMissingOverrideStopsAndAnswersItsFallback) {
    struct Case {
        const char* what;
        // Calls with no return value end in a plain true. For those rows only the report and the
        // stop are really tested.
        std::function<bool()> call; ///< True when the fallback is the one answered.
        // This has to match exactly, spelling and punctuation included, because the texts differ
        // from one interface to the next.
        const char* report;         ///< The first line.
    };
    const Case cases[] = {
        {"debug memory", [] { return iosDebug().getTotalMemory() == 0; },
         R"(Assert false && "error : should be overridden" failed)"},
        {"account link",
         [] {
             iosLinkAccounts().linkAccount("https://example.org/link", false);
             return true;
         },
         R"(Assert false && "error : should be overidden" failed)"},
        {"picture of a view",
         [] {
             int width = 7;
             int height = 7;
             return iosResourceManager().addRawImageFromView(nullptr, width, height) == 0;
         },
         R"(Assert false && "error : function should be overridden" failed)"},
        {"drop-down selection", [] { return iosDropDownList().getSelectedItemData() == nullptr; },
         R"(Assert false && "error : function should be overidden in a derived class" failed)"},
        {"scroll view touches", [] { return !iosScrollView().isUserInteractionEnabled(); },
         R"(Assert false && "error : function should be overridden" failed)"},
        {"scroll view frame",
         [] {
             iosScrollView().setFrame({});
             return true;
         },
         "Assert false failed"},
        {"toggle touches", [] { return !iosToggleButton().isUserInteractionEnabled(); },
         R"(Assert false && "error : function should be overridden" failed)"},
        {"colour picker item", [] { return !iosColourPicker().findItem("red"); },
         R"(Assert false && "error : function should be overridden!" failed)"},
        {"spinner alpha",
         [] {
             iosSpinner().setAlpha(0.0f);
             return true;
         },
         R"(Assert false && "error : interface function : should be overridden" failed)"},
        {"table cells",
         [] {
             iosTableView().setCellCount(3);
             return true;
         },
         R"(Assert false && "error : should be overridden" failed)"},
        {"web view history", [] { return !BareWebView().canNavigateBack(); },
         R"(Assert false && "function should be overridden" failed)"},
    };
    // Has to exist before the first call: its debug object counts the stops, so the test can run
    // on to the next row.
    FakeHalPlatform platform;
    int stops = 0;
    for (const Case& row : cases) {
        // A new capture for each row keeps the log to the output of that one call.
        testing::internal::CaptureStderr();
        EXPECT_TRUE(row.call()) << row.what;
        const std::string log = testing::internal::GetCapturedStderr();
        // Whatever follows the first newline, such as the source position, is left out of the
        // comparison. With no newline, find gives npos and the whole log is compared.
        EXPECT_EQ(log.substr(0, log.find('\n')), row.report) << row.what;
        // The count runs on across rows, so each row must add exactly one stop. A row that stops
        // twice or not at all also makes the rows after it fail.
        EXPECT_EQ(platform.debug->aborts, ++stops) << row.what;
    }
}

TEST(PlatformInterface, EachMethodOfTheBaseViewFactoryReportsItsOwnLine) {
    FakeHalPlatform platform;
    iosViewFactory base;
    // Runs one call under its own capture and hands back the whole log, since this test also needs
    // the text after the first line.
    const auto report = [](const std::function<bool()>& call) {
        testing::internal::CaptureStderr();
        EXPECT_TRUE(call());
        return testing::internal::GetCapturedStderr();
    };
    // The fallback handle is -1 turned into an unsigned number, 0xFFFFFFFF, while the lookup below
    // falls back to a null pointer.
    const std::string creating = report([&] { return base.createView(1) == static_cast<uint32_t>(-1); });
    const std::string finding = report([&] { return base.getView(1) == nullptr; });
    const std::string first = R"(Assert false && "error : function should be overridden" failed)";
    EXPECT_EQ(creating.substr(0, creating.find('\n')), first);
    EXPECT_EQ(finding.substr(0, finding.find('\n')), first);
    // Cuts from " on line " up to the end of that line of the log. A log without those words gives
    // an empty string.
    const auto lineOf = [](const std::string& log) {
        const size_t at = log.find(" on line ");
        return at == std::string::npos ? std::string() : log.substr(at, log.find('\n', at) - at);
    };
    EXPECT_FALSE(lineOf(creating).empty());
    // Both methods report the same text, so the differing line number is what shows that each has
    // an assertion of its own.
    EXPECT_NE(lineOf(creating), lineOf(finding));
    EXPECT_EQ(platform.debug->aborts, 2);
}

} // namespace
