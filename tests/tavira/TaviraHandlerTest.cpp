// The flow's handler: alert texts of the back end's codes, and what follows the save-data store's cloud check.

#include "tavira/TaviraHandler.h"

#include "support/FakeHalPlatform.h"
#include "tavira/Tavira.h"
#include "tavira/TaviraServices.h"
#include "tavira/hal/common/AlertBox.h"
#include "tavira/hal/common/Localisation.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(TaviraHandler, EveryCodeHasTheKeyOfItsAlertText) {
    const std::pair<int, const char*> cases[] = {
        {0, "TV_ERROR_OK"},
        {-2, "ConnectionFailure"},
        {-14, "IncorrectLoginDetails"},
        {-22, "IncorrectLoginDetails"},
        {-34, "TooManyRequests"},
        {-36, "TooManyLoginAttemptsFailed"},
        {-200, "UnexpectedHTMLPageReturned"},
        {-21, "UnknownError"},
        {-1, "UnknownError"},
        {1, "UnknownError"},
    };
    for (const auto& [code, key] : cases) {
        std::string found = "left over";
        TaviraHandler::errorCodeToKey(code, found);
        EXPECT_EQ(found, key) << code;
    }
}

/// Answers whether a legal document is pending: a second request is refused at once.
bool LegalDocPending() {
    struct Probe final : TvLegalDocDelegate {
        void legalDocFailed(int32_t code) override { refused = code == TaviraServices::kLegalDocFailedCode; }
        void legalDocReceived(const std::string&, const std::string&, int32_t) override {}
        bool refused = false;
    } probe;
    TaviraServices& services = TaviraServices::instance();
    services.requestLegalDoc("pp", "en", &probe);
    services.withdraw(&probe);
    return probe.refused;
}

TEST(TaviraHandler, WithoutAFlowTheCloudCheckEndsInNothingOrInASignOut) {
    FakeHalPlatform platform;
    TaviraServices& services = TaviraServices::instance();
    TaviraHandler& handler = TaviraHandler::instance();
    ASSERT_EQ(Tavira::instance(), nullptr);

    // Signed in, the check's end asks for nothing.
    services.reset();
    services.signedIn = true;
    handler.saveDataLookupDone(0);
    EXPECT_FALSE(LegalDocPending());

    // Not signed in and no cloud file, the privacy policy would come next, but only a flow screen could hear it.
    services.reset();
    handler.saveDataLookupDone(0);
    EXPECT_FALSE(LegalDocPending());

    // A failed check shows its alert, without a flow to hear it closed, and signs the player out.
    services.reset();
    hal::AlertBox& alerts = *hal::AlertBox::instance();
    const uint32_t queued = alerts.getNumAlertsQueued();
    handler.saveDataLookupDone(-2);
    EXPECT_EQ(alerts.getNumAlertsQueued(), queued + 1);
    EXPECT_FALSE(services.signedIn);
    EXPECT_FALSE(LegalDocPending());
    services.reset();
}

} // namespace
