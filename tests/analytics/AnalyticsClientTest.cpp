// The game's analytics client against a loopback collect endpoint, on clocks that the tests move.

#include "analytics/Analytics.h"

#include "desktop/Http.h"
#include "desktop/Keychain.h"
#include "support/AccountServiceFixture.h"
#include "support/FakeHalPlatform.h"
#include "support/LoopbackHttpServer.h"
#include "tavira/hal/common/SecureData.h"
#include "tavira/hal/ios/iosSecureData.h"
#include "tavira/tvbackend/Account.h"
#include "tavira/tvbackend/BackEnd.h"
#include "tavira/tvbackend/Http.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;
using testing::StartsWith;

constexpr char kTrackingVariable[] = "HALDEN_ANALYTICS_TRACKING_ID";
constexpr char kCollectVariable[] = "HALDEN_ANALYTICS_COLLECT_URL";
constexpr char kServiceVariable[] = "HALDEN_SERVICE_DOMAIN";
constexpr char kTrackingId[] = "UA-12345678-01";

// Seconds read through tvSetClockSource, which the session length and the age of an action follow.
// The sending rate follows the FakeClock's milliseconds instead, so a test can move one without
// the other.
int64_t gSeconds = 0;

class AnalyticsClient : public testing::Test {
protected:
    void SetUp() override {
        gSeconds = 50000;
        tvSetClockSource([] { return gSeconds; });
        clock->now = 7000;
        iosTimeHolder::Set(clock);
        SecureDataHolder::Set(secure);
        ViewFactoryHolder::SetFactory(factory);
        httpInit();
        // The account module is one per process: start signed out.
        accountClearLogin();
        accountFreeTicket();
    }
    void TearDown() override {
        // The environment belongs to the process, so a setting left behind would reach the next
        // test.
        for (const char* name : {kTrackingVariable, kCollectVariable, kServiceVariable}) {
            unsetenv(name);
        }
        httpRelease(kTvHttpSlotWeb);
        ViewFactoryHolder::SetFactory(nullptr);
        SecureDataHolder::Set(nullptr);
        iosTimeHolder::Set(nullptr);
        tvSetClockSource(nullptr);
    }

    /// Points the client at the server's path; the service host only makes the network count as reachable.
    void Configure(const std::string& path) {
        // The 1 lets setenv replace a value, so a test can call this again to move the client to
        // another path.
        setenv(kTrackingVariable, kTrackingId, 1);
        setenv(kCollectVariable, server.Url(path).c_str(), 1);
        setenv(kServiceVariable, ("127.0.0.1:" + std::to_string(server.Port())).c_str(), 1);
    }

    /// Ticks until the client can send nothing more, waiting out each hit's answer.
    static void Drain(NTRGAnalytics& client) {
        bool answerDue = false;
        // Each hit takes two ticks, one to send it and one to take its answer, so a full allowance
        // of 60 hits ends on tick 121, well inside the bound.
        for (int tick = 0; tick < 1000; ++tick) {
            client.update();
            if (!client.inFlight) {
                // The tick that takes an answer sends nothing; only the one after it shows whether the client is done.
                if (!answerDue) {
                    return;
                }
                answerDue = false;
                continue;
            }
            answerDue = true;
            int32_t length = 0;
            int32_t status = 0;
            // Pumps until the answer has arrived but leaves it for the next update to take. A
            // timeout returns from Drain alone, because ASSERT_TRUE leaves just the function it
            // stands in; the test carries on with the failure recorded.
            ASSERT_TRUE(test::AccountServiceFixture::PumpUntil(
                [&] { return httpGetResult(kTvHttpSlotWeb, &length, &status) != nullptr; }));
        }
        FAIL() << "the client never stopped sending";
    }

    std::vector<std::string> Bodies() const {
        std::vector<std::string> bodies;
        for (const auto& request : server.Requests()) {
            bodies.push_back(request.body);
        }
        return bodies;
    }

    test::LoopbackHttpServer server{{{"/collect", {}}, {"/refused/collect", {500, "Internal Server Error", {}, ""}}}};
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<Desktop::MemoryCredentialStore> keys = std::make_shared<Desktop::MemoryCredentialStore>();
    // Built over keys, which therefore has to be declared first. Both are new for each test, so no
    // client id is left over from another test.
    std::shared_ptr<iosSecureDataImpl> secure = std::make_shared<iosSecureDataImpl>(keys);
    std::shared_ptr<iosViewFactory> factory = test::MakeRequestFactory();
};

TEST_F(AnalyticsClient, HitsArriveInOrderWithTheSessionStartAfterSignIn) {
    Configure("/collect");
    // Stored before the client exists, so that the hits carry this id and not a newly made one.
    hal::SecureData::setString("Guuid", "kept-id");
    NTRGAnalytics client;
    client.queueAction(GAEventTracking("GameEvents", "Early"));
    Drain(client); // no session yet: nothing goes out
    EXPECT_TRUE(server.Requests().empty());

    client.startSession();
    client.queueAction(GAEventTracking("GameEvents", "Wasted", 2));
    client.queueAction(GAEventTracking("GameEvents", "Mission", std::string("Harbour run")));
    Drain(client);

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 4u);
    for (const auto& request : requests) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_THAT(request.body, StartsWith("v=1&tid=UA-12345678-01&ds=app&"));
        EXPECT_THAT(request.body, HasSubstr("&cd1=prod&cd2=ios&cid=kept-id&"));
        EXPECT_THAT(request.body, HasSubstr("&an=ZRK%3aNTR&"));
    }
    EXPECT_THAT(requests[0].body, HasSubstr("&ea=Early&ec=GameEvents&t=event"));
    EXPECT_THAT(requests[1].body, HasSubstr("&ea=Analytics&ec=SessionStart&sc=start&t=event"));
    EXPECT_THAT(requests[2].body, HasSubstr("&ea=Wasted&ec=GameEvents&ev=2&t=event"));
    EXPECT_THAT(requests[3].body, HasSubstr("&el=Harbour%20run&t=event"));
    EXPECT_TRUE(client.queue.empty());
    EXPECT_EQ(client.sentCount, 4);
    // The allowance starts at 60 and no time passes on the millisecond clock: 60 - 4 = 56.
    EXPECT_EQ(client.tokens, 56);
}

TEST_F(AnalyticsClient, ASessionStartedAfterSignInNamesTheAccount) {
    test::AccountServiceFixture service;
    ASSERT_TRUE(service.Ready()) << "the loopback account service did not start";
    // Configure would also point the service domain at the collect server, so the two analytics
    // settings are made by hand here.
    setenv(kTrackingVariable, kTrackingId, 1);
    setenv(kCollectVariable, server.Url("/collect").c_str(), 1);
    const auto settle = [] {
        ASSERT_TRUE(test::AccountServiceFixture::PumpUntil([] { return !accountIsBusy(); }, accountUpdate));
        for (int tick = 0; tick < 40; ++tick) {
            accountUpdate();
        }
    };
    ASSERT_EQ(accountCreate("hits@example.net", "secret-pw-1", "hits", "1990/05/17", 0, "GB"), 1);
    settle();
    accountSetCredentials("hits", "secret-pw-1");
    bool failed = false;
    // Stops at a ticket or at a failure, so that a refused sign-in is reported by the next check
    // and not by a timeout.
    ASSERT_TRUE(test::AccountServiceFixture::PumpUntil([&] { return accountGetTicket(&failed) != nullptr || failed; },
                                                       accountUpdate));
    ASSERT_FALSE(failed);
    const std::string account = accountGetAccountId();

    NTRGAnalytics client;
    client.startSession();
    Drain(client);
    const std::vector<std::string> bodies = Bodies();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_THAT(bodies[0], HasSubstr("&cd3=" + account + "&cid="));
    EXPECT_THAT(bodies[0], HasSubstr("&uid=" + account + "&"));
    EXPECT_THAT(bodies[0], HasSubstr("&sc=start&"));
    accountClearLogin();
    accountFreeTicket();
}

TEST_F(AnalyticsClient, SixtyHitsGoAtOnceAndThenOneEveryTwoSeconds) {
    Configure("/collect");
    NTRGAnalytics client;
    client.startSession();
    for (int32_t i = 1; i < 70; ++i) {
        client.queueAction(GAEventTracking("GameEvents", "Tick", i));
    }
    Drain(client);
    EXPECT_EQ(server.Requests().size(), 60u);
    EXPECT_EQ(client.tokens, 0);

    const struct {
        uint64_t advance; ///< Milliseconds.
        size_t sent;      ///< Hits received in all.
    } steps[] = {{1999, 60}, {1, 61}, {4000, 63}, {3000, 64}, {999, 64}, {1, 65}, {60000, 70}};
    // One token comes back for every 2000 ms. 1999 ms earn none and the next 1 ms completes the
    // first; 4000 ms earn two. 3000 ms earn one and leave 1000 ms over, so 999 ms are still too
    // few and 1 ms more gives the 65th hit. The last 60000 ms would pay for 30, but five hits are
    // left.
    for (const auto& step : steps) {
        clock->now += step.advance;
        Drain(client);
        EXPECT_EQ(server.Requests().size(), step.sent) << "after " << clock->now << " ms";
    }

    // Every hit went once, in the order queued.
    const std::vector<std::string> bodies = Bodies();
    ASSERT_EQ(bodies.size(), 70u);
    EXPECT_THAT(bodies[0], HasSubstr("&sc=start&"));
    for (int32_t i = 1; i < 70; ++i) {
        // Body 0 is the session start, so body i holds the action with value i. The trailing
        // &t=event keeps &ev=1 from matching &ev=10.
        EXPECT_THAT(bodies[static_cast<size_t>(i)], HasSubstr("&ev=" + std::to_string(i) + "&t=event")) << i;
    }
    EXPECT_TRUE(client.queue.empty());
}

TEST_F(AnalyticsClient, ARefusedHitStaysAtTheFrontButUsesItsToken) {
    Configure("/refused/collect");
    NTRGAnalytics client;
    client.startSession();
    client.queueAction(GAEventTracking("GameEvents", "Second"));
    Drain(client);
    // The 500 answer leaves the hit queued, and the client tries it again while tokens last: 60
    // requests, all for the session start, each counted in sentCount. The second action never gets
    // a turn.
    EXPECT_EQ(server.Requests().size(), 60u);
    EXPECT_EQ(client.tokens, 0);
    EXPECT_EQ(client.sentCount, 60);
    ASSERT_EQ(client.queue.size(), 2u);
    for (const std::string& body : Bodies()) {
        EXPECT_THAT(body, HasSubstr("&sc=start&"));
    }

    Configure("/collect");
    // 4000 ms earn two tokens, enough for the two queued hits, so the server ends at 60 + 2 = 62
    // requests.
    clock->now += 4000;
    Drain(client);
    const std::vector<std::string> bodies = Bodies();
    ASSERT_EQ(bodies.size(), 62u);
    EXPECT_THAT(bodies[60], HasSubstr("&sc=start&"));
    EXPECT_THAT(bodies[61], HasSubstr("&ea=Second&"));
    EXPECT_TRUE(client.queue.empty());
}

TEST_F(AnalyticsClient, NothingIsSentWithoutBothSettings) {
    const struct {
        bool trackingId;
        bool collectAddress;
    } cases[] = {{false, false}, {true, false}, {false, true}};
    // The network counts as reachable throughout, so only the missing settings hold the hits back.
    setenv(kServiceVariable, ("127.0.0.1:" + std::to_string(server.Port())).c_str(), 1);
    for (const auto& c : cases) {
        // Both go first, so that a setting from the case before can't stay on.
        unsetenv(kTrackingVariable);
        unsetenv(kCollectVariable);
        if (c.trackingId) {
            setenv(kTrackingVariable, kTrackingId, 1);
        }
        if (c.collectAddress) {
            setenv(kCollectVariable, server.Url("/collect").c_str(), 1);
        }
        NTRGAnalytics client;
        client.startSession();
        client.queueAction(GAEventTracking("GameEvents", "Unsent"));
        for (int tick = 0; tick < 5; ++tick) {
            clock->now += 2000;
            gSeconds += 1;
            Drain(client);
            // Gives a request that had been started the chance to reach the server, without which
            // the last check would prove little.
            Desktop::HttpClient::Get().Pump();
        }
        EXPECT_FALSE(client.inFlight);
        EXPECT_EQ(client.queue.size(), 2u);
        // Ten seconds passed without a send, and the allowance is still 60: it isn't spent and
        // doesn't grow past its starting size.
        EXPECT_EQ(client.tokens, 60);
    }
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(AnalyticsClient, ClientIdIsMadeOnceAndKeptForLaterRuns) {
    NTRGAnalytics first;
    first.setup();
    const std::string id = hal::SecureData::getString("Guuid");
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(first.parameters["cid"], id);

    // A new client over the same store stands for a later run.
    NTRGAnalytics second;
    second.setup();
    EXPECT_EQ(second.parameters["cid"], id);
}

TEST_F(AnalyticsClient, ASessionRestartsBeforeItsHitsReachTheLimit) {
    // Hits sent and hits queued count together. 300 + 198 and 0 + 498 both make 498, which
    // restarts the session; 497 and 499 don't.
    const struct {
        int32_t sent;
        size_t queued;
        bool restarts;
    } cases[] = {{300, 198, true}, {300, 197, false}, {0, 498, true}, {0, 499, false}};
    for (const auto& c : cases) {
        NTRGAnalytics client;
        client.sentCount = c.sent;
        // Filled directly, so that the single queueAction below is the one that meets the total.
        client.queue.assign(c.queued, GAEventTracking("GameEvents", "Old"));
        client.queueAction(GAEventTracking("GameEvents", "New"));

        const auto& queue = client.queue;
        // A restart puts an end and a start ahead of the new action, three entries in place of
        // one.
        ASSERT_EQ(queue.size(), c.queued + (c.restarts ? 3 : 1)) << c.sent << "+" << c.queued;
        EXPECT_EQ(queue.back().parameters.at("ea"), "New");
        if (c.restarts) {
            EXPECT_EQ(queue[c.queued].parameters.at("sc"), "end");
            EXPECT_EQ(queue[c.queued + 1].parameters.at("sc"), "start");
            EXPECT_EQ(client.sentCount, 0);
        }
    }
}

TEST_F(AnalyticsClient, ASessionRestartsWhenItsCountedTimePassesHalfAnHour) {
    NTRGAnalytics client;
    client.startSession();
    // 1800 s is still inside the session; it takes 1801 to end it.
    gSeconds += 1800;
    // No settings are made, so update sends nothing and the session start stays queued.
    client.update();
    EXPECT_EQ(client.sessionElapsed, 1800);
    EXPECT_EQ(client.queue.size(), 1u);

    gSeconds += 1;
    client.update();
    EXPECT_EQ(client.sessionElapsed, 0);
    ASSERT_EQ(client.queue.size(), 3u);
    EXPECT_EQ(client.queue[1].parameters.at("sc"), "end");
    EXPECT_EQ(client.queue[2].parameters.at("sc"), "start");
    // The first action is now 1801 s old, which its hit says.
    EXPECT_THAT(client.buildHit(client.queue[0]), HasSubstr("&qt=1801000"));
}

} // namespace
