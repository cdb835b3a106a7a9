/*
 * Compares the exact report lines that session statistics and event records leave in a fake online
 * service. The service is created before the calls under test, and its reports are matched in
 * order, so an extra, missing or reordered line fails.
 */
#include "host/Telemetry.h"

#include "support/FakeOnlineService.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

// Clearing the reports before the end leaves only the closing ones to return; the second end shows
// that ending twice adds nothing.
std::vector<std::string> ReportsAtEndOf(int frames, float step = 1.0f / 30.0f) {
    test::FakeOnlineService service;
    SessionStats_Start();
    for (int frame = 0; frame < frames; ++frame) {
        SessionStats_Tick(step);
    }
    service.reports.clear();
    SessionStats_End();
    SessionStats_End();
    return service.reports;
}

TEST(Telemetry, OnlyALongSessionReportsItsFrameRate) {
    // 40 steps of 0.5 s make exactly 20 s, not yet enough for a frame rate; 41 make 20.5 s, and 41
    // / 20.5 gives 2.
    EXPECT_THAT(ReportsAtEndOf(40, 0.5f), ElementsAre("SessionTime 20"));
    EXPECT_THAT(ReportsAtEndOf(41, 0.5f),
                ElementsAre("SessionTime 20", "FPS 2", R"(SESSION_INFO {"seconds":20.5,"fps":2.0})"));
    // In single precision 900 steps of a thirtieth add up to 29.99989 s, and the report cuts rather than rounds.
    EXPECT_THAT(ReportsAtEndOf(900),
                ElementsAre("SessionTime 29", "FPS 30", R"(SESSION_INFO {"seconds":30.0,"fps":30.0})"));
}

TEST(Telemetry, ThePlayerIsReportedOnceAndTheControllerOnceASession) {
    test::FakeOnlineService service;
    SessionStats_Start();
    SessionStats_ReportController();
    SessionStats_ReportController();
    // The account appears after the first session, so PLAYER_INFO goes out with the second start
    // and is not repeated by the third.
    service.accountId = "42";
    SessionStats_Start();
    SessionStats_ReportController();
    SessionStats_Start();
    EXPECT_THAT(service.reports,
                ElementsAre("StartSession", "HardwareName Desktop", "UsingController 1", "StartSession", "VorlanID 42",
                            "HardwareName Desktop", R"(PLAYER_INFO {"vnid":42,"hwid":"Desktop"})", "UsingController 1",
                            "StartSession", "VorlanID 42", "HardwareName Desktop"));
}

TEST(Telemetry, OddValuesCannotBreakARecord) {
    test::FakeOnlineService service;
    Telemetry_SendPlayerInfo("1,\"x\":2", "a\\b\n");
    // Leading zeros keep the id a quoted string, where 42 went out as a bare number.
    Telemetry_SendPlayerInfo("007", "m");
    GameEvents_SendAction(GameEvent{12});
    EXPECT_THAT(service.reports, ElementsAre(R"(PLAYER_INFO {"vnid":"1,\"x\":2","hwid":"a\\b\u000a"})",
                                             R"(PLAYER_INFO {"vnid":"007","hwid":"m"})", "ERROR_UNDEFINE_EVENT"));
}

} // namespace
