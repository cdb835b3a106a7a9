// The flow screen over the real account pages, started the way the host starts the service: rebuilding, the back key,
// the alerts of the sign-in chain, screens that go while they wait, and the loading overlay over a running game.

#include "tavira/Tavira.h"

#include "desktop/Http.h"
#include "desktop/Keychain.h"
#include "desktop/views/NativeView.h"
#include "desktop/views/ViewWindow.h"
#include "support/AccountServiceFixture.h"
#include "support/FakeHalPlatform.h"
#include "support/Paths.h"
#include "tavira/TaviraDelegate.h"
#include "tavira/TaviraHandler.h"
#include "tavira/TaviraServices.h"
#include "tavira/hal/common/AlertBox.h"
#include "tavira/hal/common/Geometry.h"
#include "tavira/hal/common/HalMain.h"
#include "tavira/hal/common/Localisation.h"
#include "tavira/hal/common/SecureData.h"
#include "tavira/hal/ios/iosResourceManager.h"
#include "tavira/hal/ios/iosSecureData.h"
#include "tavira/hal/ios/iosViewFactoryImpl.h"
#include "tavira/hal/ios/iosViewImpl.h"
#include "tavira/screens/TaviraScreen.h"
#include "tavira/tvbackend/SaveData.h"
#include "tavira/tvbackend/Settings.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <gmock/gmock.h>

namespace {

constexpr hal::Size kWindow = {1280.0f, 720.0f};
constexpr float kTick = 0.1f;

class Host final : public TaviraDelegate {
public:
    void signedIn() override { ++signedInCalls; }
    void signInFailed() override { ++signInFailedCalls; }
    void startMainGame() override { ++startMainGameCalls; }
    void startGui(std::string_view language) override { guiLanguages.emplace_back(language); }
    bool isGuiActive() const override { return guiActive; }

    int signedInCalls = 0;
    int signInFailedCalls = 0;
    int startMainGameCalls = 0;
    bool guiActive = true;
    std::vector<std::string> guiLanguages;
};

/// The service started once for the process, as the host starts it; each test runs in a process of its own.
class FlowRun {
public:
    FlowRun() {
        auto factory = std::make_shared<iosViewFactoryImpl>();
        factory->setScreenSize(kWindow);
        ViewFactoryHolder::SetFactory(factory);
        ResourceManagerHolder::SetResourceManager(std::make_shared<iosResourceManagerImpl>());
        DebugHolder::Set(debug);
        iosTimeHolder::Set(clock);
        SecureDataHolder::Set(std::make_shared<iosSecureDataImpl>(keyring));
        hal::screenSize = kWindow;
        hal::Main::setResourcePath((test::SampleBundleDir() / "Tavira").string());
        hal::Main::setLanguage("en", "GB");
        hal::Main::main(&host);
    }
    ~FlowRun() {
        ClearAlerts();
        SecureDataHolder::Set(nullptr);
        iosTimeHolder::Set(nullptr);
        DebugHolder::Set(nullptr);
    }

    Tavira& flow() const { return *Tavira::instance(); }

    void Tick(int count = 1) {
        for (int i = 0; i < count; ++i) {
            Desktop::HttpClient::Get().Pump();
            clock->now += 100;
            hal::Main::update(kTick);
        }
    }
    /// Ticks until `done`, giving a loopback service in another process time to answer.
    bool TickUntil(const std::function<bool()>& done) {
        return test::AccountServiceFixture::PumpUntil(done, [this] {
            clock->now += 100;
            hal::Main::update(kTick);
        });
    }
    /// Until every slide has ended.
    void Settle() {
        Tick(3);
        for (int i = 0; i < 50 && (flow().isTransitionBusy() || hal::TransitionManager::instance().runningCount());
             ++i) {
            Tick();
        }
    }
    /// The title and message of the alert that shows next; empty when none comes.
    std::pair<std::string, std::string> NextAlert() {
        hal::AlertBox& box = *hal::AlertBox::instance();
        for (int i = 0; i < 20 && !(box.isShowing() && box.getMessageLabel()); ++i) {
            Tick();
        }
        if (!box.isShowing() || !box.getMessageLabel()) {
            return {};
        }
        std::pair<std::string, std::string> texts = {box.getTitleLabel() ? box.getTitleLabel()->getKeptText() : "",
                                                     box.getMessageLabel()->getKeptText()};
        box.dismiss();
        box.update(kTick);
        return texts;
    }
    void ClearAlerts() {
        hal::AlertBox& box = *hal::AlertBox::instance();
        for (int i = 0; i < 32 && (box.isShowing() || box.getNumAlertsQueued() > 0); ++i) {
            box.dismiss();
            box.update(kTick);
        }
    }

    Host host;
    std::shared_ptr<FakeDebug> debug = std::make_shared<FakeDebug>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<Desktop::MemoryCredentialStore> keyring = std::make_shared<Desktop::MemoryCredentialStore>();
};

std::pair<std::string, std::string> Texts(const char* title, const char* message) {
    return {hal::Localisation::getString(title), hal::Localisation::getString(message)};
}

TEST(TaviraFlow, AStartRegistersTheTitleDataAndASecondOneRebuildsEveryScreen) {
    FlowRun run;
    EXPECT_EQ(TaviraServices::getTitleSecretProvider(), &tvSettingsTitleSecretProvider());
    run.Settle();
    Tavira* const flow = Tavira::instance();
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->getCurrentScreenId(), TAVIRA_SCREEN_SIGN_IN);

    std::vector<hal::SmartPointer<TaviraScreen>> before;
    for (int id = 0; id < TAVIRA_SCREEN_COUNT; ++id) {
        before.emplace_back(flow->getScreen(static_cast<TaviraScreenId>(id)));
    }
    EXPECT_EQ(before[TAVIRA_SCREEN_EMPTY], nullptr);

    // A later start only shows the screens again: a player who comes back signed in stays signed in.
    TaviraServices::instance().signedIn = true;
    hal::Main::main(&run.host);
    EXPECT_TRUE(TaviraServices::instance().signedIn);
    TaviraServices::instance().signedIn = false;
    run.Settle();
    EXPECT_EQ(Tavira::instance(), flow);
    for (int id = 0; id < TAVIRA_SCREEN_EMPTY; ++id) {
        EXPECT_NE(flow->getScreen(static_cast<TaviraScreenId>(id)), before[id].get()) << id;
        // Only this test still holds the old screens.
        EXPECT_EQ(before[id]->getRefCount(), 1) << id;
    }
    EXPECT_EQ(flow->getCurrentScreenId(), TAVIRA_SCREEN_SIGN_IN);

    // Rebuilt during a slide that reports to a page, the flow still shows the new sign-in page.
    auto* signIn = dynamic_cast<hal::TransitionDelegate*>(flow->getScreen(TAVIRA_SCREEN_SIGN_IN));
    ASSERT_NE(signIn, nullptr);
    flow->showScreen(TAVIRA_SCREEN_SIGN_UP, true, signIn);
    hal::Main::main(&run.host);
    run.Settle();
    EXPECT_EQ(flow->getCurrentScreenId(), TAVIRA_SCREEN_SIGN_IN);
    flow->showScreen(TAVIRA_SCREEN_FORGOTTEN_PASSWORD, true, flow);
    run.Settle();
    EXPECT_EQ(flow->getCurrentScreenId(), TAVIRA_SCREEN_FORGOTTEN_PASSWORD);
}

TEST(TaviraFlow, TheBackKeyStepsBackAndSwitchesDuringASlideOrToTheEmptyIdChangeNothing) {
    FlowRun run;
    run.Settle();
    Tavira& flow = run.flow();
    const std::pair<TaviraScreenId, int> steps[] = {
        {TAVIRA_SCREEN_ACCOUNT_DETAILS, TAVIRA_SCREEN_ONLINE_POLICIES},
        {TAVIRA_SCREEN_FORGOTTEN_PASSWORD, TAVIRA_SCREEN_SIGN_IN},
        {TAVIRA_SCREEN_ONLINE_POLICIES, TAVIRA_SCREEN_SIGN_UP},
        {TAVIRA_SCREEN_SIGN_UP, TAVIRA_SCREEN_SIGN_IN},
    };
    for (const auto& [from, to] : steps) {
        flow.showScreen(from, true, &flow);
        run.Settle();
        ASSERT_EQ(flow.getCurrentScreenId(), from);
        flow.backPressed();
        run.Settle();
        EXPECT_EQ(flow.getCurrentScreenId(), to) << from;
    }

    flow.showScreen(TAVIRA_SCREEN_FORGOTTEN_PASSWORD, true, &flow);
    flow.showScreen(TAVIRA_SCREEN_ACCOUNT_DETAILS, true, &flow); // a slide runs: ignored, not queued
    run.Settle();
    EXPECT_EQ(flow.getCurrentScreenId(), TAVIRA_SCREEN_FORGOTTEN_PASSWORD);
    flow.showScreen(TAVIRA_SCREEN_EMPTY, true, &flow);
    EXPECT_FALSE(flow.isTransitionBusy());
    EXPECT_EQ(flow.getCurrentScreenId(), TAVIRA_SCREEN_FORGOTTEN_PASSWORD);
}

TEST(TaviraFlow, EachFailureOfTheChainShowsItsOwnAlert) {
    FlowRun run;
    run.Settle();
    Tavira& flow = run.flow();
    struct Case {
        std::function<void()> fail;
        std::pair<std::string, std::string> expected;
    };
    const Case cases[] = {
        {[&] { flow.onSignInFailed(-2); }, Texts("SignInFailed", "WIFIDown")},
        {[&] { flow.onSignInFailed(-5); }, Texts("SignInFailed", "InvalidLoginDetails")},
        {[&] { flow.onPasswordRequestFailed(-2); }, Texts("ConnectionFailure", "PresenceFailure")},
        // Any other refusal reads as sent, so that the alert does not tell which addresses have accounts.
        {[&] { flow.onPasswordRequestFailed(-34); }, Texts("PasswordRequestSentKey", "PasswordRequestSentDesKey")},
        {[&] { flow.onPasswordRequestFailed(-15); }, Texts("PasswordRequestSentKey", "PasswordRequestSentDesKey")},
        {[&] { flow.onLegalDocFailed(-6); }, Texts("FailedToRetrieveLegalDocKey", "FailedLegalDocs")},
        {[&] { flow.onLinkedStatusFailed(-200); }, Texts("ConnectionFailure", "UnexpectedHTMLPageReturned")},
        {[&] { flow.onLinkedStatusFailed(-2); }, Texts("ConnectionFailure", "WIFIDown")},
        {[&] { flow.onLinkedStatusFailed(-9); }, Texts("ConnectionFailure", "UnknownError")},
    };
    for (const Case& c : cases) {
        c.fail();
        EXPECT_EQ(run.NextAlert(), c.expected);
    }
    // A code of 0 is no failure to show.
    flow.onSignInFailed(0);
    EXPECT_EQ(run.NextAlert(), std::make_pair(std::string(), std::string()));
    EXPECT_EQ(run.host.signInFailedCalls, 6);
}

TEST(TaviraFlow, TheDocumentVersionsDecideBetweenTheNextDocumentAndThePoliciesPage) {
    FlowRun run;
    run.Settle();
    Tavira& flow = run.flow();
    TvSaveData::instance().setInt("pp_version", 3);
    flow.legalDocReceived("pp", "text", 3); // the version already accepted: the terms come next
    // The terms request is pending for the flow: another receiver's is refused at once.
    struct Refused final : TvLegalDocDelegate {
        void legalDocFailed(int32_t code) override { refusal = code; }
        void legalDocReceived(const std::string&, const std::string&, int32_t) override {}
        int32_t refusal = 0;
    } other;
    TaviraServices::instance().requestLegalDoc("tos", "en", &other);
    EXPECT_EQ(other.refusal, -6);
    EXPECT_EQ(flow.getCurrentScreenId(), TAVIRA_SCREEN_SIGN_IN);

    flow.legalDocReceived("pp", "text", 4); // a newer one must be accepted first
    run.Settle();
    EXPECT_EQ(flow.getCurrentScreenId(), TAVIRA_SCREEN_ONLINE_POLICIES);
}

TEST(TaviraFlow, ALinkedStatusWithoutALinkLeavesThePageAndNoSignIn) {
    // The flow asks for the empty id, which shows nothing: the page stays as it is.
    FlowRun run;
    run.Settle();
    Tavira& flow = run.flow();
    flow.showScreen(TAVIRA_SCREEN_ACCOUNT_DETAILS, true, &flow);
    run.Settle();
    flow.linkedStatusReceived();
    run.Settle();
    EXPECT_EQ(flow.getCurrentScreenId(), TAVIRA_SCREEN_ACCOUNT_DETAILS);
    EXPECT_EQ(run.host.signedInCalls, 0);
    EXPECT_FALSE(TaviraServices::instance().signedIn);

    // A cloud check that finds no file, while signed out, asks for the privacy policy for the flow.
    TaviraHandler::instance().saveDataLookupDone(0);
    struct Probe final : TvLegalDocDelegate {
        void legalDocFailed(int32_t code) override { refusal = code; }
        void legalDocReceived(const std::string&, const std::string&, int32_t) override {}
        int32_t refusal = 0;
    } other;
    TaviraServices::instance().requestLegalDoc("pp", "en", &other);
    EXPECT_EQ(other.refusal, TaviraServices::kLegalDocFailedCode);
}

TEST(TaviraFlow, PagesThatGoWhileTheyWaitAreForgottenByTheFacadeAndTheAlerts) {
    // A call to a page that has gone would be a use after free, which the address sanitiser reports.
    FlowRun run;
    TaviraServices& services = TaviraServices::instance();
    for (int i = 0; i < 100 && services.isGetCountriesPending(); ++i) {
        run.Tick();
    }
    Tavira& flow = run.flow();
    auto* signUp = dynamic_cast<TvGetCountriesDelegate*>(flow.getScreen(TAVIRA_SCREEN_SIGN_UP));
    ASSERT_NE(signUp, nullptr);
    services.getCountries(signUp);
    flow.onPasswordRequestFailed(-15); // its alert reports to the forgotten-password page
    run.Tick();

    hal::Main::main(&run.host); // every page is built again, and the old ones go
    run.ClearAlerts();
    run.Settle();
    EXPECT_EQ(flow.getCurrentScreenId(), TAVIRA_SCREEN_SIGN_IN);

    // The list that the gone page asked for is handed to the next page that asks.
    struct Countries final : TvGetCountriesDelegate {
        void countriesFailed(int32_t code) override { answers.push_back(code); }
        void countriesReceived(const std::vector<std::string>&, const std::vector<std::string>&) override {
            answers.push_back(0);
        }
        std::string getLanguage() override { return "en"; }
        std::vector<int32_t> answers;
    } next;
    services.getCountries(&next);
    for (int i = 0; i < 100 && next.answers.empty(); ++i) {
        run.Tick();
    }
    EXPECT_EQ(next.answers.size(), 1u);
    services.withdraw(&next);
}

TEST(TaviraFlow, TheLoadingOverlayIsNotTakenAwayOverARunningGame) {
    FlowRun run;
    Desktop::ViewWindow window(static_cast<int>(kWindow.width), static_cast<int>(kWindow.height));
    iosSetHostWindow(&window);
    run.Settle();
    Tavira& flow = run.flow();
    flow.showLoadingGrid(true);

    // The game's own controller is in front, as after a skip.
    run.host.guiActive = false;
    auto game = std::make_shared<Desktop::ViewController>();
    game->SetView(std::make_shared<Desktop::NativeView>());
    window.PushController(game);
    flow.onSignInFailed(-2); // a late failure
    run.ClearAlerts();
    flow.setTransitionFinished(false);
    flow.transitionIn(0, 0.5f); // and a transition-in that ends
    run.Settle();
    EXPECT_EQ(window.TopController(), game.get());

    // While the account screens are the ones showing, the overlay goes as before.
    run.host.guiActive = true;
    flow.showLoadingGrid(false);
    EXPECT_NE(window.TopController(), game.get());
    iosSetHostWindow(nullptr);
}

TEST(TaviraFlow, AGoodSignInReachesTheHostOnceAndTheCloudCheckAfterTheConfigurationReload) {
    test::AccountServiceFixture service;
    ASSERT_TRUE(service.Ready()) << "the loopback account service did not start";
    FlowRun run;
    run.Settle();
    struct Created final : TvCreateAccountDelegate {
        void createAccountFailed(int32_t code) override { result = code; }
        void createAccountSucceeded() override { result = 1; }
        int32_t result = 0;
    } created;
    TaviraServices& services = TaviraServices::instance();
    services.createAccount("ida@example.net", "secret-pw-1", "ida", "05/17/1990", "GB", 0, &created);
    ASSERT_TRUE(run.TickUntil([&] { return created.result != 0; }));
    ASSERT_EQ(created.result, 1);

    services.signIn("ida", "secret-pw-1", &run.flow());
    ASSERT_TRUE(run.TickUntil([&] { return run.host.signedInCalls > 0; }));
    EXPECT_TRUE(services.signedIn);
    // The cloud configuration has no request of its own: its reload ends at once, and the store then asks whether
    // the player's cloud file exists.
    ASSERT_TRUE(run.TickUntil([&] { return service.RequestLog().find("savedata.json") != std::string::npos; }));
    run.Tick(20);
    EXPECT_EQ(run.host.signedInCalls, 1);
    EXPECT_EQ(services.nickname, "ida");
}

TEST(TaviraFlow, ALostConnectionSignsOutAndAsksTheHostForTheScreensInTheGamesLanguage) {
    FlowRun run;
    run.Settle();
    Tavira& flow = run.flow();
    TaviraServices::instance().signedIn = true;
    flow.startMainGame();
    EXPECT_EQ(run.host.startMainGameCalls, 1);

    flow.returnToGui(true, "de");
    EXPECT_FALSE(TaviraServices::instance().signedIn);
    EXPECT_FALSE(flow.isTransitionFinished()); // the next transition-in runs
    EXPECT_EQ(run.host.guiLanguages, std::vector<std::string>{"de"});

    TaviraServices::instance().signedIn = true;
    flow.returnToGui(false, "fr");
    EXPECT_TRUE(TaviraServices::instance().signedIn);
    TaviraServices::instance().signedIn = false;
}

TEST(TaviraFlow, ALanguageWithoutATableFallsBackToEnglishButIsKept) {
    FlowRun run;
    const std::string englishTitle = hal::Localisation::getString("SignInFailed");
    hal::Main::setLanguage("de", "DE");
    const std::string germanTitle = hal::Localisation::getString("SignInFailed");
    EXPECT_NE(germanTitle, englishTitle);
    const std::pair<const char*, const char*> fallbacks[] = {{"pt", "BR"}, {"DE", "DE"}, {"zh-Hant", "TW"}};
    for (const auto& [language, locale] : fallbacks) {
        hal::Main::setLanguage(language, locale);
        EXPECT_EQ(hal::Localisation::getString("SignInFailed"), englishTitle) << language;
        EXPECT_EQ(hal::Main::getLanguage(), language);
        EXPECT_EQ(hal::Main::getLocale(), locale);
        EXPECT_EQ(hal::SecureData::getString("TVLanguage"), language);
    }

    // Documents go by the service language, any Chinese as the traditional one.
    const std::pair<const char*, const char*> documents[] = {{"zh", "zh-Hant"}, {"zh-Hans", "zh-Hant"}, {"en", "en"}};
    for (const auto& [language, expected] : documents) {
        hal::Main::setLanguage(language, "");
        EXPECT_EQ(Tavira::documentLanguage(), expected);
    }
}

} // namespace
