// Telemetry batches against the loopback service, which inflates them on its own.

#include "tavira/tvbackend/Telemetry.h"

#include "support/AccountServiceFixture.h"
#include "tavira/tvbackend/Account.h"
#include "tavira/tvbackend/AuthToken.h"
#include "tavira/tvbackend/BackEnd.h"

#include <string>

#include <gmock/gmock.h>

namespace {

int64_t gNow = 2'000'000;

int64_t FakeClock() {
    return gNow;
}

size_t Count(const std::string& text, const std::string& word) {
    size_t count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        ++count;
    }
    return count;
}

class TvTelemetry : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.Ready()) << "the loopback account service did not start";
        tvSetClockSource(FakeClock);
        ASSERT_TRUE(Pump([] { return accountCreate("hal@example.net", "secret-pw-1", "hal", "1990/05/17", 0, "GB"); }));
        ASSERT_TRUE(Pump([] { return !accountIsBusy(); }));
        accountClearLogin();
        accountFreeTicket();
        accountSetCredentials("hal", "secret-pw-1");
        bool failed = false;
        ASSERT_TRUE(Pump([&] { return accountGetTicket(&failed) != nullptr || failed; }));
    }
    void TearDown() override { tvSetClockSource(nullptr); }

    static bool Pump(const std::function<bool()>& done) {
        return test::AccountServiceFixture::PumpUntil(done, tvBackEndUpdate);
    }
    /// Ticks and pumps the client a fixed number of times.
    static void Rounds(int count) {
        int round = 0;
        Pump([&] { return ++round > count; });
    }
    bool PumpSubmits(size_t count) const {
        return Pump([&] { return Count(service.RequestLog(), "SubmitCompressed") >= count; });
    }

    test::AccountServiceFixture service;
};

TEST_F(TvTelemetry, ABatchArrivesAsItsJsonAndAZeroIntervalEndsTelemetry) {
    telemetryInit();
    telemetrySetInfo("1.0", "en-gb", 1024, 768);
    const int64_t first = gNow;
    telemetryAdd("speed", "42", 2);
    telemetryAdd("detail", "1", 3); // above the first level of 2
    gNow += 2;
    telemetryAdd("mission", R"({"id":7,"passed":true})", 1);
    tvBackEndUpdate();
    gNow += 1; // three whole seconds since the first entry: not yet due
    tvBackEndUpdate();
    tvBackEndUpdate();
    EXPECT_EQ(Count(service.RequestLog(), "SubmitCompressed"), 0u);
    gNow += 1;
    ASSERT_TRUE(PumpSubmits(1));
    ASSERT_TRUE(Pump([&] { return !service.ServerFile("telemetry.log").empty(); }));
    const std::string expected =
        "[{\"t\":" + std::to_string(first + 4) + ",\"bt\":" + std::to_string(first) +
        ",\"v\":1,\"game\":{\"lang\":\"en-gb\",\"version\":1.0,\"screenw\":1024,\"screenh\":768}},"
        "{\"m\":\"speed\",\"t\":0,\"v\":42},{\"m\":\"mission\",\"t\":2,\"v\":{\"id\":7,\"passed\":true}}]\n";
    EXPECT_EQ(service.ServerFile("telemetry.log"), expected);

    // The next batch waits for the interval of the answer (60 s). Refused, it is dropped and frees the request slot
    // for the other modules; the interval stays.
    service.SetFaults(R"({"status": 503})");
    Rounds(300); // the first answer is read
    telemetryAdd("speed", "43", 2);
    gNow += 59;
    tvBackEndUpdate();
    EXPECT_EQ(Count(service.RequestLog(), "SubmitCompressed"), 1u);
    gNow += 2;
    ASSERT_TRUE(PumpSubmits(2));
    Rounds(300); // the refusal is read
    service.SetFaults("{}");
    ASSERT_EQ(authTokenStart(), 1);
    ASSERT_TRUE(Pump([] { return !authTokenIsBusy(); }));
    EXPECT_NE(authTokenGet(), nullptr);

    // The batch after it gets an answer of 0, which switches telemetry off.
    service.SetFaults(R"({"secsUntilNextWrite": 0})");
    telemetryAdd("speed", "44", 2);
    gNow += 59;
    tvBackEndUpdate();
    EXPECT_EQ(Count(service.RequestLog(), "SubmitCompressed"), 2u);
    gNow += 2;
    ASSERT_TRUE(PumpSubmits(3));
    Rounds(300); // the answer is read
    telemetryAdd("speed", "45", 2);
    gNow += 600;
    Rounds(300);
    EXPECT_EQ(Count(service.RequestLog(), "SubmitCompressed"), 3u);
}

} // namespace
