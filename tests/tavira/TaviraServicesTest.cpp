// The services facade: one request of each kind at a time, results on later ticks, and receivers that go away.

#include "tavira/TaviraServices.h"

#include "support/AccountServiceFixture.h"
#include "support/LoopbackHttpServer.h"
#include "tavira/TaviraRequests.h"
#include "tavira/tvbackend/BackEnd.h"
#include "tavira/tvbackend/LegalDoc.h"

#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

/// Hears every kind and writes down each call as "kind value".
class Receiver final : public TvAuthDelegate,
                       public TvAccountInfoDelegate,
                       public TvCreateAccountDelegate,
                       public TvResetPasswordDelegate,
                       public TvLegalDocDelegate,
                       public TvGetCountriesDelegate,
                       public TvValidateAgeDelegate,
                       public TvReloadLinkedStatusDelegate,
                       public TvReloadCloudConfigDelegate,
                       public TvUserStorageGetDelegate,
                       public TvUserStorageDoesFileExistDelegate,
                       public TvUserStorageUploadDelegate {
public:
    // The body runs while the members still exist and takes this object's pointer out of the
    // facade, so no later tick can call a receiver that is gone. A test may therefore let one go
    // out of scope with a request still waiting.
    ~Receiver() override { TaviraServices::instance().withdraw(this); }

    void authFailed(int32_t code) override { note("auth-failed", code); }
    void authSucceeded(const std::string& id, const std::string& ticket) override {
        accountId = id;
        // Only the ticket's length is written down: a ticket of 48 characters gives "auth 48", and
        // the test need not know its text.
        note("auth", static_cast<int32_t>(ticket.size()));
    }
    void accountInfoFailed(int32_t code) override { note("info-failed", code); }
    void accountInfoReceived(const std::string& nickname, const std::string&) override { calls.push_back(nickname); }
    void createAccountFailed(int32_t code) override { note("create-failed", code); }
    void createAccountSucceeded() override { calls.emplace_back("created"); }
    void resetPasswordFailed(int32_t code) override { note("reset-failed", code); }
    void resetPasswordSucceeded() override { calls.emplace_back("reset"); }
    void legalDocFailed(int32_t code) override { note("doc-failed", code); }
    void legalDocReceived(const std::string& type, const std::string&, int32_t version) override {
        // The document's text is not kept; type "pp" with version 3 becomes "pp 3".
        note(type, version);
    }
    void countriesFailed(int32_t code) override { note("countries-failed", code); }
    void countriesReceived(const std::vector<std::string>& codes, const std::vector<std::string>& names) override {
        // Pairs the two lists by position, so `names` must be at least as long as `codes`. One
        // call may add several entries, and an empty list adds none.
        for (size_t i = 0; i < codes.size(); ++i) {
            calls.push_back(codes[i] + "=" + names[i]);
        }
    }
    // The country list is fetched for this language, which is why the online tests publish it as
    // en.xml.
    std::string getLanguage() override { return "en"; }
    void validateAgeFailed(int32_t code) override { note("age-failed", code); }
    void validateAgeSucceeded() override { calls.emplace_back("age"); }
    void linkedStatusFailed(int32_t code) override { note("linked-failed", code); }
    void linkedStatusReceived() override { calls.emplace_back("linked"); }
    void cloudConfigReloaded(int32_t code) override { note("cloud-config", code); }
    void failed(int32_t code) override { note("storage-failed", code); }
    // Builds the string from the byte range, so a zero byte inside a file is kept and does not end
    // the entry.
    void dataReceived(const std::vector<uint8_t>& data) override { calls.emplace_back(data.begin(), data.end()); }
    void result(int32_t exists) override { note("exists", exists); }
    void uploaded() override { calls.emplace_back("uploaded"); }

    std::vector<std::string> calls;
    std::string accountId;

private:
    void note(const std::string& kind, int32_t value) { calls.push_back(kind + " " + std::to_string(value)); }
};

// One update of 0.1 s and nothing else, for the places where a test counts ticks instead of
// waiting for a result.
void Tick() {
    TaviraServices::instance().update(0.1f);
}

/// Ticks the facade, pumping the HTTP client between ticks, until `done`.
bool TickUntil(const std::function<bool()>& done, float dt = 0.1f) {
    // Hands back whether `done` came true. Callers assert it, so a request that never ends fails
    // the test at the wait and not at a later look into an empty list. A large `dt` carries the
    // facade past its own time limits without a real wait.
    return test::AccountServiceFixture::PumpUntil(done, [dt] { TaviraServices::instance().update(dt); });
}

// Initialises the back end but gives it no hosts. The facade is one shared instance, so it is
// reset on both sides of each test: a request left waiting by one test would get the next one's
// request of that kind refused.
class TaviraServicesOffline : public testing::Test {
protected:
    void SetUp() override {
        tvBackEndInit("zrkntr", "zrkntr", "ios", "prod");
        TaviraServices::instance().reset();
    }
    void TearDown() override { TaviraServices::instance().reset(); }
};

// No tick runs between the two requests, so the first cannot have ended and the second must be
// refused inside its own call. The refusal code depends on the kind: -6 for a legal document, 1
// for the countries, 3 for the age check and -1 for the others listed.
TEST_F(TaviraServicesOffline, ASecondRequestOfAKindIsRefusedAtOnceWhileTheFirstWaits) {
    // How to ask for one kind of request, and the single entry that the refused receiver must hold
    // afterwards.
    struct Case {
        std::function<void(Receiver&)> request;
        const char* refusal;
    };
    TaviraServices& services = TaviraServices::instance();
    const Case cases[] = {
        {[&](Receiver& r) { services.signIn("ida", "pw", &r); }, "auth-failed -1"},
        {[&](Receiver& r) { services.createAccount("a@b.c", "pw", "ida", "05/17/1990", "GB", 0, &r); },
         "create-failed -1"},
        {[&](Receiver& r) { services.resetPassword("a@b.c", &r); }, "reset-failed -1"},
        {[&](Receiver& r) { services.requestAccountInfo(&r); }, "info-failed -1"},
        {[&](Receiver& r) { services.requestLegalDoc("pp", "en", &r); }, "doc-failed -6"},
        {[&](Receiver& r) { services.getCountries(&r); }, "countries-failed 1"},
        {[&](Receiver& r) { services.validateAge("GB", "1990/05/17", &r); }, "age-failed 3"},
        {[&](Receiver& r) { services.requestReloadLinkedStatus(&r); }, "linked-failed -1"},
        {[&](Receiver& r) { services.userStorageGet("a.json", &r); }, "storage-failed -1"},
        {[&](Receiver& r) {
             services.userStorageUpload("a.json", "text/plain", {1, 0, 2}, &r);
         },
         "storage-failed -1"},
        {[&](Receiver& r) { services.userStorageDoesFileExist("a.json", &r); }, "storage-failed -1"},
    };
    for (const Case& c : cases) {
        Receiver first;
        Receiver second;
        c.request(first);
        c.request(second);
        EXPECT_THAT(first.calls, IsEmpty()) << c.refusal;
        EXPECT_THAT(second.calls, ElementsAre(c.refusal));
        // Drops the first request, which is still waiting, so that each case starts with nothing
        // pending.
        services.reset();
    }

    // A second reload of the cloud configuration is ignored, and a null receiver asks for nothing.
    Receiver first;
    Receiver second;
    services.requestReloadCloudConfig(&first);
    services.requestReloadCloudConfig(&second);
    services.signIn("ida", "pw", nullptr);
    // Had the null request above taken the sign-in kind, this one would be refused and `first`
    // would hold "auth-failed -1". The empty list below shows that it did not.
    services.signIn("ida", "pw", &first);
    EXPECT_THAT(first.calls, IsEmpty());
    EXPECT_THAT(second.calls, IsEmpty());
}

TEST_F(TaviraServicesOffline, WithNoHostsRequestsFailOnALaterTickAsConnectionFailures) {
    TaviraServices& services = TaviraServices::instance();
    Receiver receiver;
    services.createAccount("a@b.c", "pw-123456", "ida", "05/17/1990", "GB", 0, &receiver);
    ASSERT_TRUE(TickUntil([&] { return !receiver.calls.empty(); }));
    // -2 tells a request that ran and found no connection from one refused because its kind was
    // taken, which would give -1.
    EXPECT_THAT(receiver.calls, ElementsAre("create-failed -2"));

    receiver.calls.clear();
    services.signIn("ida", "pw-123456", &receiver);
    // Neither the call itself nor the first tick after it may bring the result; the failure has to
    // come on a later tick.
    Tick();
    EXPECT_THAT(receiver.calls, IsEmpty());
    ASSERT_TRUE(TickUntil([&] { return !receiver.calls.empty(); }));
    EXPECT_THAT(receiver.calls, ElementsAre("auth-failed -2"));
}

TEST_F(TaviraServicesOffline, CloudConfigurationAndLinkedStatusReloadsComplete) {
    // Neither has a request of the service behind it: the configuration store stays empty, and the links come
    // back as none.
    TaviraServices& services = TaviraServices::instance();
    Receiver receiver;
    services.requestReloadCloudConfig(&receiver);
    services.requestReloadLinkedStatus(&receiver);
    Tick();
    EXPECT_THAT(receiver.calls, IsEmpty());
    Tick();
    // The linked status is heard first although the cloud configuration was asked for first:
    // results follow the order in which the facade handles its kinds, not the order of asking.
    EXPECT_THAT(receiver.calls, ElementsAre("linked", "cloud-config 0"));
    EXPECT_FALSE(cloudConfigHas(0));

    // Done once, a reload may be asked for again.
    services.requestReloadCloudConfig(&receiver);
    // The two earlier entries are still in the list, so the third one ends the wait.
    ASSERT_TRUE(TickUntil([&] { return receiver.calls.size() == 3; }));
    EXPECT_EQ(receiver.calls[2], "cloud-config 0");
}

TEST_F(TaviraServicesOffline, AReceiverThatGoesAwayHearsNothingAndItsKindIsFreed) {
    TaviraServices& services = TaviraServices::instance();
    // Held by a pointer so that the test can destroy it between two ticks, with its requests still
    // open.
    auto gone = std::make_unique<Receiver>();
    services.requestLegalDoc("pp", "en", gone.get());
    services.validateAge("GB", "1990/05/17", gone.get()); // not started when its receiver goes
    Tick();                                               // the document has started
    // The destructor withdraws both requests at different stages: the age check has yet to start,
    // while the document is under way and must run to its end with nobody to hear it.
    gone.reset();
    // A call to the destroyed receiver would be a use after free, which the address sanitiser reports.
    ASSERT_TRUE(TickUntil([] { return !legalDocIsBusy(); }));
    // Gives the facade one more tick after the document module has gone idle, so that a finished
    // result with a stale pointer would be delivered here and be noticed.
    Tick();

    // The freed kinds take new requests, which get their own results.
    Receiver next;
    services.requestLegalDoc("pp", "en", &next);
    services.validateAge("GB", "1990/05/17", &next);
    ASSERT_TRUE(TickUntil([&] { return next.calls.size() == 2; }));
    // "age-failed 4" is not the refusal's 3, so the age check really ran for the new receiver. The
    // two kinds may finish in either order.
    EXPECT_THAT(next.calls, testing::UnorderedElementsAre("doc-failed -6", "age-failed 4"));
}

// No tick runs inside the block, so none of these requests starts. The end of the receiver alone
// has to empty the kept texts, passwords and e-mail addresses among them.
TEST_F(TaviraServicesOffline, ARequestWithdrawnBeforeItStartsLetsGoOfItsTexts) {
    TaviraServices& services = TaviraServices::instance();
    {
        Receiver gone;
        services.createAccount("ida@example.net", "secret-pw-1", "ida", "05/17/1990", "GB", 0, &gone);
        services.signIn("ida", "secret-pw-2", &gone);
        services.resetPassword("ida@example.net", &gone);
        services.requestLegalDoc("pp", "en", &gone);
        services.validateAge("GB", "1990/05/17", &gone);
        services.userStorageGet("a.json", &gone);
        services.userStorageUpload("b.json", "application/json", {'{', '}'}, &gone);
        services.userStorageDoesFileExist("c.json", &gone);
    }
    // Looks behind the facade at the shared request records, because no delegate call could show
    // whether a text is still held.
    const tavira::Requests& kept = tavira::gRequests;
    // Lists the texts kept by the requests above; a text added to a request is checked only if it
    // is entered here too. A failure names the position counted from 0, so "text 6" is the sign-in
    // password.
    const tavira::KeptText* texts[] = {
        &kept.createAccount.email,       &kept.createAccount.password,    &kept.createAccount.nickname,
        &kept.createAccount.dateOfBirth, &kept.createAccount.countryCode, &kept.signIn.login,
        &kept.signIn.password,           &kept.resetPassword.email,       &kept.legalDoc.type,
        &kept.legalDoc.language,         &kept.validateAge.countryCode,   &kept.validateAge.date,
        &kept.storageGet.path,           &kept.storageUpload.path,        &kept.storageUpload.contentType,
        &kept.storageExists.path};
    for (size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_STREQ(texts[i]->get(), "") << "text " << i;
    }
    // The bytes of an upload are held apart from its texts and need a check of their own.
    EXPECT_EQ(kept.storageUpload.data.get(), nullptr);
}

// Runs the facade against a loopback account service. The service is a member of the fixture, so
// it exists before SetUp and until after TearDown, and both resets happen while it is there.
class TaviraServicesOnline : public testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test body from running, so a service that did not
        // start is reported once and not as a row of connection failures.
        ASSERT_TRUE(service.Ready()) << "the loopback account service did not start";
        TaviraServices::instance().reset();
    }
    void TearDown() override { TaviraServices::instance().reset(); }

    /// An account "ida" made and signed in through the facade.
    void SignIn(Receiver& receiver) {
        // The helper returns void because the ASSERT macros return without a value. It leaves
        // `calls` empty for the caller's next wait, while `accountId` keeps the id from the
        // sign-in.
        TaviraServices& services = TaviraServices::instance();
        services.createAccount("ida@example.net", "secret-pw-1", "ida", "05/17/1990", "GB", 0, &receiver);
        ASSERT_TRUE(TickUntil([&] { return !receiver.calls.empty(); }));
        ASSERT_THAT(receiver.calls, ElementsAre("created"));
        // The next wait ends at the first entry, so a leftover "created" would end it before the
        // sign-in had answered.
        receiver.calls.clear();
        services.signIn("ida", "secret-pw-1", &receiver);
        ASSERT_TRUE(TickUntil([&] { return !receiver.calls.empty(); }));
        ASSERT_THAT(receiver.calls, ElementsAre("auth 48"));
        receiver.calls.clear();
    }

    test::AccountServiceFixture service;
};

TEST_F(TaviraServicesOnline, SignInGivesTheAccountAndTicketAndAWrongPasswordItsCode) {
    TaviraServices& services = TaviraServices::instance();
    Receiver receiver;
    SignIn(receiver);
    EXPECT_EQ(receiver.accountId.substr(0, 2), "tv");
    services.requestAccountInfo(&receiver);
    ASSERT_TRUE(TickUntil([&] { return !receiver.calls.empty(); }));
    EXPECT_THAT(receiver.calls, ElementsAre("ida"));
    // The facade keeps the nickname as well as passing it to the delegate.
    EXPECT_EQ(services.nickname, "ida");

    // "AuthenticationFailed" with "InvalidCredentials" is the wrong-password code.
    receiver.calls.clear();
    services.signIn("ida", "wrong-pw-1", &receiver);
    ASSERT_TRUE(TickUntil([&] { return !receiver.calls.empty(); }));
    // The same -22 is turned into "IncorrectLoginDetails" by TaviraHandler; a request refused for
    // a taken kind would give -1.
    EXPECT_THAT(receiver.calls, ElementsAre("auth-failed -22"));
}

TEST_F(TaviraServicesOnline, AFileAskedForAndCheckedInOneTickGivesEachItsOwnAnswer) {
    // Both go to the one member-file module: the second waits until the first has read its result.
    TaviraServices& services = TaviraServices::instance();
    Receiver receiver;
    SignIn(receiver);
    // The zero byte in the middle shows whether the data is sent and read back by its length.
    services.userStorageUpload("notes.txt", "text/plain", {'h', 'i', 0, '!'}, &receiver);
    ASSERT_TRUE(TickUntil([&] { return !receiver.calls.empty(); }));
    ASSERT_THAT(receiver.calls, ElementsAre("uploaded"));
    receiver.calls.clear();

    // A receiver of its own, so that a swapped answer would turn up in the wrong list.
    Receiver exists;
    services.userStorageGet("notes.txt", &receiver);
    services.userStorageDoesFileExist("missing.txt", &exists);
    ASSERT_TRUE(TickUntil([&] { return !receiver.calls.empty() && !exists.calls.empty(); }));
    // The length 4 has to be given: built from the plain literal, the string would end after "hi".
    EXPECT_THAT(receiver.calls, ElementsAre(std::string("hi\0!", 4)));
    EXPECT_THAT(exists.calls, ElementsAre("exists 0"));

    // A missing file is a normal answer to the existence check, which gave 0 above, but reading it
    // is a failure, with -100.
    services.userStorageGet("missing.txt", &receiver);
    ASSERT_TRUE(TickUntil([&] { return receiver.calls.size() == 2; }));
    EXPECT_EQ(receiver.calls[1], "storage-failed -100");
}

TEST_F(TaviraServicesOnline, ALateDocumentFailsAndIsFreedSoThatTheNextOneArrives) {
    // The request's arguments are in the path: "pp" is the folder and, joined with "en", the file
    // name pp_en.xml. The Version element supplies the 3 of "pp 3".
    service.WritePublicFile("titles/zrkntr/ios/legal/pp/pp_en.xml", "<Doc><Version>3</Version><Text>P</Text></Doc>");
    TaviraServices& services = TaviraServices::instance();
    Receiver receiver;
    services.requestLegalDoc("pp", "en", &receiver);
    // Ticks of 31 s: the reply comes after the 30 s deadline.
    ASSERT_TRUE(TickUntil([&] { return !receiver.calls.empty(); }, 31.0f));
    EXPECT_THAT(receiver.calls, ElementsAre("doc-failed -6"));

    // Back to ticks of 0.1 s, of which 30 s would take 300, so the reply has time to arrive. If
    // the late request still held its kind, this call would add "doc-failed -6" at once.
    services.requestLegalDoc("pp", "en", &receiver);
    ASSERT_TRUE(TickUntil([&] { return receiver.calls.size() == 2; }));
    EXPECT_EQ(receiver.calls[1], "pp 3");
}

/// The lines of a captured stream that are not empty.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    // getline removes the line feeds, and skipping empty lines makes the size of the result the
    // number of messages written.
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

TEST_F(TaviraServicesOnline, HostileRepliesFailTheirRequestWithOneLineAndTheServiceGoesOn) {
    constexpr const char* kPassword = "harbour-light-42";
    constexpr long kDeadlineSeconds = 2;
    // The published list is valid, so a failure in the loop comes from the fault alone, and the
    // same file serves the request after the faults are cleared.
    service.WritePublicFile("global/tv/countries/en.xml",
                            R"(<Countries><Status>1</Status><Country Code="GB" Name="United Kingdom"/></Countries>)");
    // A fault for the server's replies, the cause that the log line must end with, and the HTTP
    // deadline for that turn.
    struct Case {
        const char* faults;
        const char* cause;
        long deadlineSeconds;
    };
    // Only the trickle needs a short deadline; the others end by their size, however long the server takes.
    const Case cases[] = {
        {R"({"bomb": 67108864})", "the reply is too large", Desktop::HttpClient::kDefaultDeadlineSeconds},
        {R"({"endless": true})", "the reply is too large", Desktop::HttpClient::kDefaultDeadlineSeconds},
        {R"({"trickle": 0.2})", "timed out", kDeadlineSeconds},
    };
    TaviraServices& services = TaviraServices::instance();
    for (const Case& c : cases) {
        // Declared inside the loop so that its life ends with the turn and the short deadline does
        // not reach another case.
        const test::ScopedHttpDeadline deadlines(c.deadlineSeconds);
        service.SetFaults(c.faults);
        Receiver receiver;
        // Started before the requests, so that no line they write is missed.
        testing::internal::CaptureStderr();
        services.getCountries(&receiver);
        services.signIn("ida@example.net", kPassword, &receiver);
        // The pumping gives each request many times its deadline.
        const bool answered = TickUntil([&] { return receiver.calls.size() == 2; });
        // Taken before the ASSERT below, which returns from the test on failure and would leave
        // the capture running.
        const std::vector<std::string> lines = LinesOf(testing::internal::GetCapturedStderr());
        ASSERT_TRUE(answered) << c.faults << ": a request still runs long after its deadline";
        EXPECT_THAT(receiver.calls, testing::UnorderedElementsAre("countries-failed 1", "auth-failed -1")) << c.faults;
        // One line for each failed request: a repeated or additional message fails here.
        ASSERT_EQ(lines.size(), 2) << c.faults;
        // Compared by its ending, since what stands before the path is not fixed. For the trickle
        // the line ends in "/global/tv/countries/en.xml: timed out".
        const std::string countryLine = std::string("/global/tv/countries/en.xml: ") + c.cause;
        const std::string signInLine = std::string("/auth.asmx/CreateTicketTv3: ") + c.cause;
        EXPECT_THAT(lines, testing::UnorderedElementsAre(testing::EndsWith(countryLine), testing::EndsWith(signInLine)))
            << c.faults;
        for (const std::string& line : lines) {
            EXPECT_THAT(line, Not(HasSubstr(kPassword)));
        }
    }

    // With no faults set, the same facade must serve a list again. A country request still held
    // from the loop would show as "countries-failed 1".
    service.SetFaults("{}");
    Receiver after;
    services.getCountries(&after);
    ASSERT_TRUE(TickUntil([&] { return !after.calls.empty(); }));
    EXPECT_THAT(after.calls, ElementsAre("GB=United Kingdom"));
}

TEST_F(TaviraServicesOnline, TheCountryListIsFreedByCancellingAndDecodesOneAmpersandAName) {
    service.WritePublicFile("global/tv/countries/en.xml",
                            "<Countries><Status>1</Status>"
                            "<Country Code=\"TT\" Name=\"Trinidad &amp; Tobago &amp; Isles\"/>"
                            "<Country Code=\"GB\" Name=\"United Kingdom\"/></Countries>");
    TaviraServices& services = TaviraServices::instance();
    auto first = std::make_unique<Receiver>();
    services.getCountries(first.get());
    // Cancelled before any tick, so the pending state has to end within this call.
    services.cancelGetCountries(first.get());
    EXPECT_FALSE(services.isGetCountriesPending());

    // A screen that goes while its list is on the way hands it to the next one that asks.
    services.getCountries(first.get());
    Tick();
    // The list is under way by now. Withdrawing its receiver leaves the request running, and the
    // second one takes it over instead of being refused with "countries-failed 1".
    first.reset();
    Receiver second;
    services.getCountries(&second);
    EXPECT_THAT(second.calls, IsEmpty());
    ASSERT_TRUE(TickUntil([&] { return !second.calls.empty(); }));
    // Only the first "&amp;" of a name is decoded, so "Trinidad &amp; Tobago &amp; Isles" arrives
    // as "Trinidad & Tobago &amp; Isles".
    EXPECT_THAT(second.calls, ElementsAre("TT=Trinidad & Tobago &amp; Isles", "GB=United Kingdom"));
    EXPECT_FALSE(services.isGetCountriesPending());
}

} // namespace
