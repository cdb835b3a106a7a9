#include "base/FrameTimer.h"
#include "streaming/modelinfo/FixedModels.h"
#include "support/CarFixture.h"
#include "vehicles/Ferry.h"
#include "vehicles/Plane.h"
#include "vehicles/Train.h"
#include "world/WorldGrid.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

namespace {

// ---- Trains ----

constexpr std::array<TrainStation, 3> kThreeStations = {{{873.0f, "A"}, {1522.0f, "B"}, {2481.0f, "C"}}};

TEST(TrainTimetableTest, BrakesStandsAndStartsAtEveryStation) {
    TrainTrack track;
    track.loopLength = 2600.0f;
    ASSERT_TRUE(track.BuildSchedule(kThreeStations));
    ASSERT_EQ(track.schedule.size(), 14u);

    // Cruising at 15 from 0, braking begins 40 short of the first station.
    const float braking = (873.0f - 40.0f) / 15.0f;
    EXPECT_FLOAT_EQ(track.schedule[1].startTime, braking);
    float distance = 0.0f;
    float speed = 0.0f;
    track.Evaluate(braking + 5.3333335f, distance, speed);
    EXPECT_NEAR(distance, 873.0f, 0.01f);
    EXPECT_NEAR(speed, 0.0f, 0.001f);
    track.Evaluate(braking + 20.0f, distance, speed);
    EXPECT_FLOAT_EQ(distance, 873.0f);
    EXPECT_FLOAT_EQ(speed, 0.0f);
    // Back at cruising speed 40 units past the station.
    track.Evaluate(braking + 35.666668f, distance, speed);
    EXPECT_NEAR(distance, 913.0f, 0.01f);
    EXPECT_NEAR(speed, 15.0f, 0.001f);

    // Three stops cost 35.67 s less 80 / 15 s of cruising each; the rest of the loop is cruised.
    const float expected = 2600.0f / 15.0f + 3.0f * (35.666668f - 80.0f / 15.0f);
    EXPECT_NEAR(track.cycleDuration, expected, 0.01f);
    track.Evaluate(track.cycleDuration, distance, speed);
    EXPECT_NEAR(distance, 2600.0f, 0.05f);
}

TEST(TrainTimetableTest, TrackTooShortForItsStationsIsOfNoUse) {
    TrainTrack track;
    track.loopLength = 2520.0f; // The last station needs 40 units beyond it.
    EXPECT_FALSE(track.BuildSchedule(kThreeStations));
    constexpr std::array<TrainStation, 2> kTooClose = {{{100.0f, "A"}, {130.0f, "B"}}};
    track.loopLength = 1000.0f;
    EXPECT_FALSE(track.BuildSchedule(kTooClose));
}

TEST(TrainTimetableTest, TimeBeyondTheLapStaysOnTheLastCruise) {
    TrainTrack track;
    track.loopLength = 2600.0f;
    ASSERT_TRUE(track.BuildSchedule(kThreeStations));
    float distance = 0.0f;
    float speed = 0.0f;
    track.Evaluate(track.cycleDuration + 100.0f, distance, speed);
    EXPECT_FLOAT_EQ(speed, 15.0f);
    TrainTrack empty;
    empty.Evaluate(5.0f, distance, speed);
    EXPECT_FLOAT_EQ(distance, 0.0f);
}

// ---- The ferry ----

/// A loop that turns back in x at point 2 (stop A) and point 4 (stop B).
FerryRoute TestRoute(std::array<CVector, 5> corners) {
    FerryRoute route;
    float travelled = 0.0f;
    for (size_t k = 0; k < corners.size(); ++k) {
        if (k > 0) {
            travelled += (corners[k] - corners[k - 1]).Length2D();
        }
        route.points.push_back({corners[k], travelled});
    }
    route.loopLength = travelled + (corners[0] - corners[4]).Length2D();
    route.pointCount = static_cast<int16_t>(corners.size());
    return route;
}

const std::array<CVector, 5> kLoop = {
    {{0.0f, 0.0f, 0.0f}, {150.0f, 0.0f, 0.0f}, {300.0f, 5.0f, 0.0f}, {150.0f, 10.0f, 0.0f}, {-150.0f, 10.0f, 0.0f}}};

TEST(FerryScheduleTest, StopsAtBothTurningPoints) {
    FerryRoute route = TestRoute(kLoop);
    ASSERT_TRUE(route.BuildSchedule());
    const float a = 150.0f + std::hypot(150.0f, 5.0f);
    const float b = a + std::hypot(150.0f, 5.0f) + 300.0f;
    const float t1 = 10.0f * (a - 50.0f);
    const float t2 = t1 + 2010.0f + 10.0f * (b - a - 100.0f);
    EXPECT_NEAR(route.schedule[1].startTime, t1, 0.01f);
    EXPECT_NEAR(route.schedule[FerryRoute::kFirstStop].startDistance, a, 0.001f);
    EXPECT_NEAR(route.schedule[5].startTime, t2, 0.01f);
    EXPECT_NEAR(route.schedule[FerryRoute::kSecondStop].startDistance, b, 0.001f);
    EXPECT_NEAR(route.cycleDuration, t2 + 2010.0f + 10.0f * (route.loopLength - b - 50.0f), 0.01f);

    // Slowing down ends at rest on the stop; speeding up ends at cruising speed 50 units on.
    const FerryScheduleEntry& slowing = route.schedule[1];
    EXPECT_NEAR(slowing.DistanceAt(t1 + 1000.0f), a, 0.01f);
    EXPECT_NEAR(slowing.SpeedAt(t1 + 1000.0f), 0.0f, 1e-6f);
    const FerryScheduleEntry& speeding = route.schedule[3];
    EXPECT_NEAR(speeding.DistanceAt(t1 + 2010.0f), a + 50.0f, 0.01f);
    EXPECT_NEAR(speeding.SpeedAt(t1 + 2010.0f), 0.1f, 1e-6f);
}

TEST(FerryScheduleTest, FindsAnEntryForEveryTime) {
    FerryRoute route = TestRoute(kLoop);
    ASSERT_TRUE(route.BuildSchedule());
    EXPECT_EQ(route.FindEntry(0.0f), 0);
    EXPECT_EQ(route.FindEntry(route.schedule[1].startTime + 1.0f), 1);
    EXPECT_EQ(route.FindEntry(route.schedule[2].startTime + 5.0f), 2);
    EXPECT_EQ(route.FindEntry(route.cycleDuration), 8);
    EXPECT_EQ(route.FindEntry(route.cycleDuration + 50.0f), 8);
}

TEST(FerryScheduleTest, SkipLandsInsideTheNextStop) {
    FerryRoute route = TestRoute(kLoop);
    ASSERT_TRUE(route.BuildSchedule());
    constexpr float kLoopMs = 262144.0f;
    // From cruising, from slowing down and from the far side of the loop (the next stop is in the next lap).
    for (const float c : {100.0f, route.schedule[1].startTime + 300.0f, route.schedule[8].startTime + 20.0f}) {
        const int entry = route.FindEntry(c);
        int stop = -1;
        const uint32_t ms = CFerry::MillisecondsToNextStop(route, c, entry, stop);
        ASSERT_EQ(route.schedule[static_cast<size_t>(stop)].mode, eFerryScheduleMode::Stopped) << c;
        const float reached =
            std::fmod(c + static_cast<float>(ms) * route.cycleDuration / kLoopMs, route.cycleDuration);
        const float start = route.schedule[static_cast<size_t>(stop)].startTime;
        EXPECT_GE(reached, start) << c;
        // One frame of 20 ms later it is still there: the stop lasts 10 schedule units.
        EXPECT_LT(reached + 20.0f * route.cycleDuration / kLoopMs, start + 10.0f) << c;
    }
    // At a stop already, nothing is added.
    int stop = -1;
    const float atStop = route.schedule[2].startTime + 2.0f;
    EXPECT_EQ(CFerry::MillisecondsToNextStop(route, atStop, 2, stop), 0u);
    EXPECT_EQ(stop, 2);
}

TEST(FerryScheduleTest, RouteWithoutRoomForItsStopsIsOfNoUse) {
    // One turning point only: the other stop would be point 0.
    FerryRoute single = TestRoute({{{0.0f, 0.0f, 0.0f},
                                    {150.0f, 0.0f, 0.0f},
                                    {300.0f, 5.0f, 0.0f},
                                    {150.0f, 10.0f, 0.0f},
                                    {50.0f, 10.0f, 0.0f}}});
    EXPECT_FALSE(single.BuildSchedule());
    // The first stop 40 units from the start leaves no room to slow down for it.
    FerryRoute tight = TestRoute(
        {{{0.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 0.0f}, {40.0f, 0.0f, 0.0f}, {20.0f, 10.0f, 0.0f}, {-200.0f, 10.0f, 0.0f}}});
    EXPECT_FALSE(tight.BuildSchedule());
}

/// Both ferries on the test loop, the first one slowing down for stop A.
class FerryArrivalTest : public test::CarFixture {
protected:
    FerryArrivalTest() {
        DefineCar(FixedModel::Ferry);
        auto* system = new FerrySystem;
        system->route = std::make_unique<FerryRoute>(TestRoute(kLoop));
        EXPECT_TRUE(system->route->BuildSchedule());
        CFerry::LoadRoutes(system);
        for (size_t i = 0; i < ferries.size(); ++i) {
            ferries[i] = new CFerry(FixedModel::Ferry, eVehicleCreationType::Permanent);
            ferries[i]->ferryIndex = static_cast<int16_t>(i);
            CWorldGrid::AddEntity(ferries[i]);
            system->ferries[i] = ferries[i];
        }
        CFrameTimer::timeStep = 1.0f;
    }
    ~FerryArrivalTest() override {
        for (CFerry* ferry : ferries) {
            CWorldGrid::DestroyEntity(ferry);
        }
        CFerry::LoadRoutes(new FerrySystem);
    }

    const FerryRoute& Route() const { return *CFerry::GetSystem()->route; }
    /// The timer that puts the first ferry at schedule time `c`.
    uint32_t TimerAt(float c) const { return static_cast<uint32_t>(std::ceil(c * 262144.0f / Route().cycleDuration)); }

    std::array<CFerry*, 2> ferries{};
};

// At rest short of its stop, the ferry stands on the stop, and the timetable jumps the length of the slowing down
// (1,000 schedule units, taken as milliseconds) for both ferries, each frame until it has caught up.
TEST_F(FerryArrivalTest, AFerryAtRestShortOfItsStopStandsOnItWhileBothTimersJumpTheSlowingDown) {
    const FerryScheduleEntry& slowing = Route().schedule[1];
    const float stop = Route().schedule[FerryRoute::kFirstStop].startDistance;
    const uint32_t start = TimerAt(slowing.startTime + 300.0f);
    ferries[0]->cycleTimer = start;
    ferries[1]->cycleTimer = start;
    ferries[0]->isStopped = true;

    CFerry::UpdateFerries();
    const FerrySystem& system = *CFerry::GetSystem();
    EXPECT_EQ(ferries[0]->cycleTimer, start + 20 + 1000);
    EXPECT_EQ(ferries[1]->cycleTimer, start + 20 + 1000);
    EXPECT_TRUE(ferries[1]->nearStop);
    EXPECT_FLOAT_EQ(system.distance[0], stop);
    EXPECT_FLOAT_EQ(system.speed[0], 0.0f);

    // Once the timetable has reached the stop itself, nothing more is jumped.
    ferries[0]->cycleTimer = TimerAt(Route().schedule[FerryRoute::kFirstStop].startTime + 1.0f);
    const uint32_t atStop = ferries[0]->cycleTimer;
    CFerry::UpdateFerries();
    EXPECT_EQ(ferries[0]->cycleTimer, atStop + 20);
    EXPECT_FLOAT_EQ(system.distance[0], stop);
}

// ---- The flight path ----

CFlightPathManager FlightPath(std::array<float, 4> heights) {
    CFlightPathManager path;
    for (size_t k = 0; k < heights.size(); ++k) {
        path.points.push_back({{1000.0f * static_cast<float>(k), 0.0f, heights[k]}, 1000.0f * static_cast<float>(k)});
    }
    path.totalLength = 6000.0f;
    path.MarkGround();
    return path;
}

TEST(FlightPathTest, TakesOffAfterGroundAndTouchesDownAfterAir) {
    CFlightPathManager path = FlightPath({0.0f, 20.0f, 20.0f, 0.0f});
    EXPECT_FLOAT_EQ(path.takeOffDistance, 1000.0f);
    EXPECT_FLOAT_EQ(path.touchDownDistance, 3000.0f);
    EXPECT_TRUE(path.points[0].onGround);
    EXPECT_FLOAT_EQ(path.points[0].position.z, 14.0f);
    EXPECT_FALSE(path.points[1].onGround);
    path.BuildProfile();

    // Taxiing at 5 for 400 units, a 600-unit run in 21.82 s up to 50, cruising, and the same down again.
    struct Sample {
        float time;
        float distance;
        float speed;
    };
    const float takeOff = 80.0f + 21.818182f;
    const float touchDown = takeOff + 2000.0f / 50.0f;
    for (const Sample& sample : {Sample{0.0f, 0.0f, 5.0f}, Sample{80.0f, 400.0f, 5.0f}, Sample{takeOff, 1000.0f, 50.0f},
                                 Sample{touchDown, 3000.0f, 50.0f}, Sample{touchDown + 21.818182f, 3600.0f, 5.0f}}) {
        float distance = 0.0f;
        float speed = 0.0f;
        path.Evaluate(sample.time, distance, speed);
        EXPECT_NEAR(distance, sample.distance, 0.05f) << sample.time;
        EXPECT_NEAR(speed, sample.speed, 0.001f) << sample.time;
    }
    EXPECT_NEAR(path.cycleDuration, touchDown + 21.818182f + 2400.0f / 5.0f, 0.01f);
}

TEST(FlightPathTest, APathWithoutTakeOffOrRoomForItsRunsIsFlownByTheSameProfile) {
    // Always in the air: the take-off and the touch-down stay at -1, and the profile is built from them.
    CFlightPathManager airborne = FlightPath({20.0f, 20.0f, 20.0f, 20.0f});
    EXPECT_FLOAT_EQ(airborne.takeOffDistance, -1.0f);
    EXPECT_FLOAT_EQ(airborne.touchDownDistance, -1.0f);
    airborne.BuildProfile();
    // Only 500 units of ground before the take-off: the run starts before the circuit does.
    CFlightPathManager shortRun;
    for (const float x : {0.0f, 500.0f, 2000.0f, 3000.0f}) {
        shortRun.points.push_back({{x, 0.0f, x == 0.0f || x == 3000.0f ? 0.0f : 20.0f}, x});
    }
    shortRun.totalLength = 6000.0f;
    shortRun.MarkGround();
    shortRun.BuildProfile();

    struct Case {
        const CFlightPathManager& path;
        float cycle;
        float distanceAtStart;
        float speedAtStart;
    };
    // Airborne: the taxi-in began at -76.56 s from 599; short run: 20 s into the take-off run from -100.
    for (const Case& c : {Case{airborne, 1003.6364f, 981.8182f, 5.0f}, Case{shortRun, 553.6364f, 412.5f, 46.25f}}) {
        EXPECT_NEAR(c.path.cycleDuration, c.cycle, 0.01f);
        float distance = 0.0f;
        float speed = 0.0f;
        c.path.Evaluate(0.0f, distance, speed);
        EXPECT_NEAR(distance, c.distanceAtStart, 0.01f);
        EXPECT_NEAR(speed, c.speedAtStart, 0.001f);
    }
}

} // namespace
