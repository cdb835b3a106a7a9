/*
 * Pins down the exact text that GAnalytics builds: a hit's parameters and their order,
 * percent-encoding, and UUIDs. Actions take their time from gNow when they are made, and buildHit
 * compares that with the client's clock, so the tests move the two by hand.
 */
#include "analytics/GAnalytics.h"

#include "tavira/tvbackend/BackEnd.h"

#include <set>
#include <sstream>

#include <gtest/gtest.h>

namespace {

int64_t gNow = 0;

class AnalyticsHits : public testing::Test {
protected:
    void SetUp() override {
        gNow = 1000;
        tvSetClockSource([] { return gNow; });
    }
    void TearDown() override { tvSetClockSource(nullptr); }
};

TEST_F(AnalyticsHits, AHitListsTheClientAndThenTheActionInKeyOrder) {
    GAnalytics client("UA-12345678-01");
    client.setClientId("c-1");
    client.setUserId("p1");
    client.setUserAgent("");
    client.setLanguageAndScreen("en-gb", 0, 768);
    client.setAppInfo("ZRK:NTR", "1.0");
    client.setCustomDimension(0, "never");
    client.setCustomDimension(12, "x y");
    client.setCustomDimension(2, "ios");

    // Keys sort as text, which puts cd12 before cd2. Dimension 0, the empty user agent and a
    // screen with a width of 0 leave no parameter.
    EXPECT_EQ(client.buildHit(GAEventTracking("GameEvents", "Wasted", -3)),
              "v=1&tid=UA-12345678-01&ds=app&aid=net.halden.game&aiid=com.ios.appstore&an=ZRK%3aNTR&av=1.0"
              "&cd12=x%20y&cd2=ios&cid=c-1&uid=p1&ul=en-gb"
              "&ea=Wasted&ec=GameEvents&ev=-3&t=event");
}

TEST_F(AnalyticsHits, AnOlderActionCarriesItsAgeAndEmptyActionValuesAreLeftOut) {
    GAnalytics client("UA-1");
    client.setLanguageAndScreen("", 1024, 768);
    const GAEventTracking labelled("Cat", "Act", std::string());
    gNow = 1003;
    const GAEventTracking fresh("Cat", "Act", std::string("a&b"));
    // The first action dates from 1000 and the client's clock now reads 1003, so its qt is 3 s in
    // milliseconds; the second has no age and gets no qt.
    client.clock = gNow;

    // Client values go in even when empty; the action's empty label does not.
    EXPECT_EQ(client.buildHit(labelled), "v=1&tid=UA-1&ds=app&sr=1024x768&ul=&ea=Act&ec=Cat&t=event&qt=3000");
    EXPECT_EQ(client.buildHit(fresh), "v=1&tid=UA-1&ds=app&sr=1024x768&ul=&ea=Act&ec=Cat&el=a%26b&t=event");
}

TEST_F(AnalyticsHits, OnlyUnreservedAsciiSurvivesEncoding) {
    const struct {
        // A string with its length, so that the case starting with a zero byte keeps its three
        // bytes.
        std::string text;
        const char* encoded;
    } cases[] = {
        {"a b/\xc3\xa9", "a%20b%2f%c3%a9"},
        {"AZaz09-._~", "AZaz09-._~"},
        {"&=+%?", "%26%3d%2b%25%3f"},
        {std::string("\x00\x7f\xff", 3), "%00%7f%ff"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GAnalytics::urlEncode(c.text), c.encoded) << c.text;
    }
}

TEST_F(AnalyticsHits, UuidsAreRandomVersionFourInTheirStandardText) {
    GAnalytics::Uuid counting = {};
    for (size_t i = 0; i < counting.size(); ++i) {
        counting[i] = static_cast<uint8_t>(i == 15 ? 0xAB : i);
    }
    std::ostringstream text;
    GAnalytics::writeUuid(text, counting);
    EXPECT_EQ(text.str(), "00010203-0405-0607-0809-0a0b0c0d0eab");

    std::set<GAnalytics::Uuid> seen;
    for (int round = 0; round < 8; ++round) {
        const GAnalytics::Uuid uuid = GAnalytics::generateUuid();
        // The upper half of byte 6 is the version, and the top two bits of byte 8 are the variant,
        // binary 10.
        EXPECT_EQ(uuid[6] >> 4, 4);
        EXPECT_EQ(uuid[8] >> 6, 2);
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 8u);
}

} // namespace
