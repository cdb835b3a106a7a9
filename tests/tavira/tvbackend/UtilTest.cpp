/*
 * Checks the back end's helper functions against literal results: form and URL text, XML and JSON
 * scanning, error mapping, Base64 and SHA-1, the message queue, paths, account ids, HTTP dates,
 * timers and the configuration getters. The functions are called directly, without a service.
 * Where one rule has several edge cases, a table lists input and result, and the input is printed
 * when a row fails. The date test changes the process's time zone and the timer test its clock
 * source, and both put them back at their end.
 */
#include "tavira/tvbackend/Util.h"

#include "tavira/tvbackend/BackEnd.h"
#include "tavira/tvbackend/Config.h"
#include "tavira/tvbackend/Http.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(TvUtil, PercentEncodingEscapesTheServiceSetAndGrowsWithTheText) {
    std::string out;
    // The hyphen is escaped too, and a blank becomes %20 rather than a plus sign, while the dot
    // and the underscore stay.
    EXPECT_EQ(tvUrlEncode(out, "a-b c._@"), "a%2Db%20c._%40");
    // With no place to write to, nothing is encoded and the count is 0.
    EXPECT_EQ(tvUrlEncodeChar(nullptr, '+'), 0u);

    // A ticket of 1,023 reserved characters triples without a fixed buffer to run out of.
    const std::string ticket(1023, '/');
    std::string form;
    tvFormFinish(*tvFormAppend(&form, "ticket", ticket.c_str()));
    // Seven characters for "ticket=" and three for each slash make 3,076. The separator that an
    // append leaves at the end has been taken off by tvFormFinish.
    EXPECT_EQ(form.size(), 7 + 3 * 1023u);
    EXPECT_EQ(form.substr(0, 10), "ticket=%2F");
}

TEST(TvUtil, FormChainsStopAtTheFirstMissingValue) {
    std::string form;
    // An empty value still counts as a value, so its pair stays in the form with nothing after the
    // equals sign.
    tvFormFinish(*tvFormAppend(tvFormAppend(&form, "ticket", ""), "platformName", "ios"));
    EXPECT_EQ(form, "ticket=&platformName=ios");

    std::string cut;
    // The missing value gives null, and the next append passes that null on, so one check at the
    // end covers the chain. What was added before stays, with its separator.
    EXPECT_EQ(tvFormAppend(tvFormAppend(tvFormAppend(&cut, "a", "1"), "b", nullptr), "c", "3"), nullptr);
    EXPECT_EQ(cut, "a=1&");
}

TEST(TvUtil, XmlScannersMatchWholeNamesAndRespectTheirMaximum) {
    const char* file = R"(<File Path="save0.save" LastHardwareId="QEV-IOS9" Id="17" Size="40"/>)";
    char value[32] = {};
    // "Id" is also the tail of LastHardwareId, which comes first; a search for the bare letters
    // would return the wrong value. The limit of 31 leaves room for the closing zero.
    EXPECT_NE(tvXmlAttr(file, "Id", value, 31), nullptr);
    EXPECT_STREQ(value, "17");
    EXPECT_EQ(tvXmlAttrInt(file, "Size"), 40);
    EXPECT_EQ(tvXmlAttrInt(file, "HardwareId"), 0);
    // The path has ten characters and the limit is 4. The value is refused rather than cut short,
    // and the buffer is emptied, so the old "17" is not left behind.
    EXPECT_EQ(tvXmlAttr(file, "Path", value, 4), nullptr);
    EXPECT_STREQ(value, "");

    struct Case {
        const char* reply;
        int32_t status;
    };
    // White space around the number is skipped. Text that is no number reads as 0, like a real
    // zero, while an element that is missing or not closed gives -1.
    const Case cases[] = {
        {"<R><Status> 1 </Status></R>", 1}, {"<R><Status>\n0\n</Status></R>", 0},
        {"<R><Status>yes</Status></R>", 0}, {"<html>busy</html>", -1},
        {"<R><Status>1</R>", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tvXmlElementInt(c.reply, "Status"), c.status) << c.reply;
    }

    char text[8] = {};
    // Here the buffer comes before the name, the other way round from tvXmlAttr. Ten characters
    // against a limit of 7 again give null and an empty buffer.
    EXPECT_EQ(tvXmlElementText("<Ticket>0123456789</Ticket>", text, "Ticket", 7), nullptr);
    EXPECT_STREQ(text, "");
    char reply[] = "<a><Files>inner</Files></a>";
    EXPECT_STREQ(tvXmlCut(reply, "<Files>", "</Files>"), "inner");
}

TEST(TvUtil, ErrorRepliesMapThroughTheTableInOrder) {
    struct Case {
        const char* reply;
        int32_t code;
    };
    // A pair with its own entry gets its own code. An unknown CodeEx falls back to the general
    // entry of its Code where there is one, as for InvalidArgument, and otherwise to kTvFailed, as
    // for AlreadyExists.
    const Case cases[] = {
        {R"(<Error Code="AuthenticationFailed" CodeEx="InvalidCredentials"/>)", kTvBadPassword},
        {R"(<Error Code="AuthenticationFailed" CodeEx="LoginAttempts"/>)", kTvTooManyLoginAttempts},
        {R"(<Error Code="InvalidArgument" CodeEx="Email"/>)", kTvInvalidEmail},
        {R"(<Error Code="InvalidArgument" CodeEx="Whatever"/>)", kTvInvalidArgument},
        {R"(<Error Code="AlreadyExists" CodeEx="Whatever"/>)", kTvFailed},
        {R"(<Error Code="Redundant" CodeEx="Anything"/>)", kTvRedundant},
        {R"(<Error Code="DoesNotExist"/>)", kTvFailed},
        {"<html>busy</html>", kTvFailed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tvMapErrorReply(c.reply), c.code) << c.reply;
    }
    EXPECT_EQ(tvMapErrorReply(nullptr), kTvFailed);
}

TEST(TvUtil, JsonReadersFindTopLevelMembers) {
    EXPECT_EQ(tvJsonGetInt(R"({"save_data_delay": 45})", "save_data_delay"), 45);
    EXPECT_EQ(tvJsonGetInt(R"({"inner": {"save_data_delay": 7}, "other": "3"})", "save_data_delay"), 0);
    // A number in quotes is read like a bare one.
    EXPECT_EQ(tvJsonGetInt(R"({"inner": {"a": 7}, "other": "3"})", "other"), 3);
    EXPECT_EQ(tvJsonGetInt(R"({"a" : 1})", "a"), 0); // the name is "a " as it stands
    // Only a brace right after the colon opens an object that is passed over whole.
    EXPECT_EQ(tvJsonGetInt(R"({"inner":{"a": 7, "b": 8}})", "b"), 0);
    // With a blank before the brace, the nested "b" is met like a top-level name, so callers can't
    // count on nested names being hidden.
    EXPECT_EQ(tvJsonGetInt(R"({"inner": {"a": 7, "b": 8}})", "b"), 8);
    // An object takes at most 255 characters; a longer one ends the walk.
    EXPECT_EQ(tvJsonGetInt(R"({"inner":{"a": "x"}, "b": 8})", "b"), 8);
    // The inner object comes to 7 + 250 + 2 = 259 characters, just over the limit, so "b" is not
    // reached and reads as missing.
    const std::string longObject = R"({"inner":{"a": ")" + std::string(250, 'x') + R"("}, "b": 8})";
    EXPECT_EQ(tvJsonGetInt(longObject.c_str(), "b"), 0);

    char name[kTvJsonTextMax + 1];
    char value[kTvJsonTextMax + 1];
    EXPECT_NE(tvJsonFirstPair(name, value, R"({"vos.cloud.file.changed":"/members/tv/ab/f.json"})"), nullptr);
    EXPECT_STREQ(name, "vos.cloud.file.changed");
    EXPECT_STREQ(value, "/members/tv/ab/f.json");
    // Blanks around the value stay, and with them the quote that no longer stands at its edge.
    EXPECT_NE(tvJsonFirstPair(name, value, R"({"k": "v" })"), nullptr);
    EXPECT_STREQ(value, R"( "v" )");
}

TEST(TvUtil, Base64AndDigestsMatchTheirStandards) {
    const uint8_t two[] = {'h', 'i'};
    char encoded[8];
    size_t length = 0;
    ASSERT_TRUE(tvBase64Encode(two, sizeof(two), sizeof(encoded), encoded, &length));
    EXPECT_STREQ(encoded, "aGk=");
    // The four characters need a fifth place for the closing zero, so a size of 4 is refused.
    EXPECT_FALSE(tvBase64Encode(two, sizeof(two), 4, encoded, &length));

    uint8_t decoded[8] = {};
    ASSERT_TRUE(tvBase64Decode("aGk=", sizeof(decoded), decoded, &length));
    EXPECT_EQ(length, 2u);
    EXPECT_EQ(decoded[1], 'i');
    // One character carries six bits, which is less than a byte.
    EXPECT_FALSE(tvBase64Decode("a", sizeof(decoded), decoded, &length));

    std::array<char, 41> hex{};
    const uint8_t abc[] = {'a', 'b', 'c'};
    tvSha1Hex(abc, sizeof(abc), hex);
    EXPECT_STREQ(hex.data(), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(TvUtil, QueueHoldsThirtyTwoMessagesInOrder) {
    TvQueue queue;
    for (int i = 0; i < 32; ++i) {
        ASSERT_TRUE(tvQueuePush(queue, std::to_string(i).c_str()));
    }
    // A full queue refuses the new message and keeps the oldest, as the next pop shows.
    EXPECT_FALSE(tvQueuePush(queue, "33rd"));
    char* first = tvQueuePop(queue);
    EXPECT_STREQ(first, "0");
    // A popped text belongs to the caller, who frees it with tvmemFree.
    tvmemFree(first);
    EXPECT_TRUE(tvQueuePush(queue, "again"));
    // The queue still holds 32 messages here; afterwards it answers like an empty one.
    tvQueueDestroy(queue);
    EXPECT_EQ(tvQueuePop(queue), nullptr);
}

TEST(TvUtil, PathsSplitAtTheirSlashes) {
    char first[16], rest[32];
    EXPECT_TRUE(tvSplitPrefixedPath("/members/tv/ab12/saves/a.json", "/members/tv/", first, 15, rest, 31));
    EXPECT_STREQ(first, "ab12");
    EXPECT_STREQ(rest, "saves/a.json");
    EXPECT_FALSE(tvSplitPrefixedPath("/other/ab12/a", "/members/tv/", first, 15, rest, 31));
    tvPathBaseName("a/b/c.png", rest, 31);
    EXPECT_STREQ(rest, "c.png");
    tvPathDirectory("a/b/c.png", rest, 31);
    // The directory keeps its closing slash, so joined to the base name it gives the path again.
    EXPECT_STREQ(rest, "a/b/");
    tvPathDirectory("c.png", rest, 31);
    EXPECT_STREQ(rest, "");
}

TEST(TvUtil, OnlyPlainAccountIdsNameFilesAndAddresses) {
    struct Case {
        const char* id;
        bool safe;
    };
    // Letters, digits, hyphen and underscore pass. A dot is refused anywhere, so an id can bring
    // in neither a parent folder nor an extension.
    const Case cases[] = {{"ab-C_9", true}, {"../x", false},  {"a/b", false},     {"a b", false},
                          {"", false},      {"a.dat", false}, {"\xc3\xa9", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(tvIsSafeAccountId(c.id), c.safe) << c.id;
    }
}

TEST(TvUtil, HttpDatesAreReadAsUniversalTime) {
    const char* zone = std::getenv("TZ");
    // The text is copied because setenv may invalidate the pointer. The pointer itself is used
    // later just to tell an unset variable from an empty one.
    const std::string saved = zone != nullptr ? zone : "";
    // Tokyo is nine hours ahead, so a date read as local time would be 32,400 seconds off.
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    struct Case {
        const char* text;
        time_t seconds;
    };
    const Case cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
        {"Mon, 28 Dec 2026 00:00:00 GMT", 1798416000},
        {"Sun, 06 Noe 1994 08:49:37 GMT", 0},
        {"Sun, 06 Nov 1994 08:49", 0},
        {"Sunday-is-long, 06 Nov 1994 08:49:37 GMT", 0},
        {"Sun, 06 Nov 19940000000 08:49:37 GMT", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tvParseHttpDate(c.text), c.seconds) << c.text;
    }
    if (zone != nullptr) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

int64_t gFakeNow = 1000;

TEST(TvBackEnd, TimersExpireOnlyOnceSet) {
    tvSetClockSource([] { return gFakeNow; });
    tvTimer timer;
    tvTimerInit(timer);
    gFakeNow += 100000;
    // A timer that was initialised but not set does not run out, however far the clock moves.
    EXPECT_FALSE(tvTimerExpired(timer));
    tvTimerSet(timer, 0);
    EXPECT_TRUE(tvTimerExpired(timer));
    tvTimerSet(timer, 3540);
    // One second short of 3540 the timer still runs; at exactly 3540 it has expired.
    gFakeNow += 3539;
    EXPECT_FALSE(tvTimerExpired(timer));
    gFakeNow += 1;
    EXPECT_TRUE(tvTimerExpired(timer));
    tvSetClockSource(nullptr);
}

TEST(TvBackEnd, AnEmptyCloudConfigurationAnswersZero) {
    EXPECT_EQ(tvBackEndInit("zrkntr", "zrkntr", "ios", "prod"), 1);
    // A second call also reports success, but the first call's settings stay, as "prod" shows.
    EXPECT_EQ(tvBackEndInit("other", "other", "pc", "dev"), 1);
    EXPECT_STREQ(configGetEnvironment(), "prod");
    EXPECT_STREQ(configGetCloudScheme(), "https");
    for (const int32_t source : {0, 1, 2}) {
        EXPECT_FALSE(cloudConfigHas(source));
        // A missing number reads as 0, so cloudConfigHas is what tells it from a stored zero.
        EXPECT_EQ(cloudConfigGetInt("save_data_delay", source), 0);
    }
}

} // namespace
