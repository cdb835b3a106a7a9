/*
 * Drives cars over small road networks written for the tests and checks lanes, lights, obstacles,
 * pursuit and flight. Load sends the segments through the real file loader and graph builder;
 * LoadRing makes the square circuit that many tests use. Cars come from the car fixture: those
 * with status Simple follow curves, those with status Physics are steered by pedals and wheel.
 * Some tests step the world until something happens, others call one CDrivingAI function on a
 * prepared car. The graph, the clock and the player are global, so the fixture sets them up before
 * a test.
 */
#include "traffic/DrivingAI.h"

#include "base/FrameTimer.h"
#include "peds/objectives/PedObjective.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "sample/writers/PathSegment.h"
#include "streaming/DataFileLoader.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "support/CarFixture.h"
#include "traffic/DrivingSupport.h"
#include "traffic/RoadCurve.h"
#include "traffic/RoadGraph.h"
#include "traffic/TrafficLightControl.h"
#include "world/Pools.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using sample::PathNode;
using sample::PathSegment;
using Type = RoadSegmentNodeType;

// The next value is the index of a node in the same segment, and -1 means no link to another node.
PathNode Node(float x, float y, int next = -1) {
    return {.next = next, .position = {x, y, 0.0f}};
}

// For a connector, next is the node of its own segment that it hangs on. The lane counts belong to
// the stretch that runs through it into the neighbouring segment.
PathNode Connector(float x, float y, int node, int lanesA = 1, int lanesB = 1) {
    return {.type = Type::Connector, .next = node, .position = {x, y, 0.0f}, .lanesA = lanesA, .lanesB = lanesB};
}

/// Cars on a road, through the real path loader and graph.
class Driving : public test::CarFixture {
protected:
    // The player and the clock are global and may still hold what an earlier test left there.
    Driving() {
        GetCurrentPlayerInfo().Reset();
        CFrameTimer::gameTime = 1000;
        CFrameTimer::timeStep = 1.0f;
    }
    // The global player record would otherwise keep pointing at a ped that goes with the fixture.
    ~Driving() override { GetCurrentPlayerInfo().ped = nullptr; }

    // Writes the segments as the path section of a placement file and builds the graph from it. It
    // may be called again within a test: Init starts the graph afresh.
    void Load(const std::vector<PathSegment>& segments) {
        std::string text = "path\n";
        for (const PathSegment& segment : segments) {
            text += sample::FormatPathSegment(segment, -1);
        }
        bundle.WriteText("paths.ipl", text + "end\n");
        CRoadGraph::Init();
        // The segment table must exist before the file is read, because reading fills it, and the
        // graph can be built only when all segments are in.
        CRoadGraph::AllocSegmentDefs(CModelInfoStore::kNumModels);
        CDataFileLoader::ReadPlacementFile("paths.ipl");
        CRoadGraph::BuildRuntimeGraph();
    }

    /// A square ring of two-way streets without a median, 80 units a side, corners at (0, 0) and (80, 80).
    void LoadRing() {
        // The corners run anticlockwise, and the loop takes the neighbours modulo 4, so the last
        // side joins the first.
        const CVector2D corners[] = {{0, 0}, {80, 0}, {80, 80}, {0, 80}};
        std::vector<PathSegment> sides;
        for (int k = 0; k < 4; ++k) {
            const CVector2D corner = corners[k];
            const CVector2D next = corners[(k + 1) % 4];
            const CVector2D previous = corners[(k + 3) % 4];
            // For the first side the middle is (40, 0), the join ahead (60, 0) and the join behind
            // (0, 20). That last point is the join ahead of the side before it, so neighbouring
            // connectors meet there.
            const CVector2D middle = (corner + next) * 0.5f;
            const CVector2D joinAhead = (middle + next) * 0.5f;
            const CVector2D joinBehind = (previous + corner) * 0.5f * 0.5f + corner * 0.5f;
            // A side holds its corner and its middle as nodes, with a connector on either. One
            // connector is shifted by 0.3 both ways, so the sides must be joined by nearness and
            // not by equal coordinates.
            sides.push_back(
                {RoadSegmentKind::Car,
                 {Node(corner.x, corner.y), Node(middle.x, middle.y, 0), Connector(joinAhead.x, joinAhead.y, 1),
                  Connector(joinBehind.x + 0.3f, joinBehind.y + 0.3f, 0)}});
        }
        Load(sides);
    }

    /// Distance from the ring's centre line, and whether the point lies on the right of travel along `forward`.
    static float OffsetFromRing(const CVector& point, const CVector& forward, bool& onRight) {
        const float distances[] = {std::abs(point.y), std::abs(point.x - 80.0f), std::abs(point.y - 80.0f),
                                   std::abs(point.x)};
        // The nearest of the four centre lines decides which side of the ring the point belongs
        // to.
        const int side = static_cast<int>(std::min_element(std::begin(distances), std::end(distances)) - distances);
        const CVector onLine = side == 0   ? CVector(point.x, 0, 0)
                               : side == 1 ? CVector(80, point.y, 0)
                               : side == 2 ? CVector(point.x, 80, 0)
                                           : CVector(0, point.y, 0);
        const CVector offset = point - onLine;
        // Going north, forward is (0, 1); a point 2.5 to the east gives 2.5 x 1 - 0 = 2.5, which
        // is positive and so on the right.
        onRight = offset.x * forward.y - offset.y * forward.x > 0.0f;
        return distances[side];
    }

    // Makes a cruising car that is already under way: its place and heading are set first, then
    // its route is started at the nearest node and the timing of its first curve worked out.
    CAutomobile* AddTrafficCar(EntityStatus status, const CVector& at, float heading) {
        CAutomobile* car = AddCar(status, at);
        car->SetHeading(heading);
        car->creationType = eVehicleCreationType::Random;
        car->drivingAI.mission = eDrivingMission::Cruise;
        car->drivingAI.cruiseSpeed = 10;
        // The current speed starts at the cruise speed, so the car does not first have to gather
        // pace.
        car->drivingAI.currentSpeed = 10.0f;
        car->randomSeed = 1; // Not a multiple of 8: no unsticking reversal.
        CDrivingAI::StartRouteFromNearestNode(*car);
        // The curve begins at the present time, and the timing below uses the same speed of 10 as
        // the fields above.
        car->drivingAI.curveStartTime = CFrameTimer::gameTime;
        CDrivingAI::RecalcLinkTiming(car->drivingAI, 10.0f);
        return car;
    }
};

TEST(RoadCurve, LengthAndPointsIncludingDegenerateCurves) {
    // A straight lane change: 10 along and 2 across.
    EXPECT_FLOAT_EQ(CRoadCurve::Length({0, 0, 0}, {10, 2, 0}, {1, 0, 0}, {1, 0, 0}), std::sqrt(104.0f) + 2.0f);
    // A right angle: the straight distance and a quarter more.
    EXPECT_FLOAT_EQ(CRoadCurve::Length({0, 0, 0}, {10, 10, 0}, {1, 0, 0}, {0, 1, 0}), std::sqrt(200.0f) * 1.25f);
    struct Case {
        CVector p0, p1, d0, d1;
    };
    const Case cases[] = {
        {{0, 0, 0}, {10, 10, 0}, {1, 0, 0}, {0, 1, 0}}, // an ordinary bend
        {{0, 0, 0}, {0, 10, 0}, {1, 0, 0}, {0, 1, 0}},  // the end lies straight across the start: a = 0
        {{0, 0, 0}, {10, 0, 0}, {1, 0, 0}, {0, 1, 0}},  // b = 0
        {{5, 5, 0}, {5, 5, 0}, {1, 0, 0}, {1, 0, 0}},   // both ends at one point
    };
    for (const Case& c : cases) {
        for (const float fraction : {0.0f, 0.25f, 0.5f, 1.0f}) {
            CVector position;
            CVector velocity;
            // The fifth argument is 0 here. Even so, and even for the degenerate curves, neither
            // result may be infinite or not a number.
            CRoadCurve::PointOnCurve(c.p0, c.p1, c.d0, c.d1, 0.0f, fraction, position, velocity);
            EXPECT_TRUE(position.IsFinite() && velocity.IsFinite()) << fraction;
        }
        CVector start;
        CVector end;
        CVector velocity;
        CRoadCurve::PointOnCurve(c.p0, c.p1, c.d0, c.d1, 1000.0f, 0.0f, start, velocity);
        CRoadCurve::PointOnCurve(c.p0, c.p1, c.d0, c.d1, 1000.0f, 1.0f, end, velocity);
        // Whatever the shape of the curve, fraction 0 must lie on its start and fraction 1 on its
        // end, or a car would jump between stretches.
        EXPECT_NEAR(Distance(start, c.p0), 0.0f, 1e-4f);
        EXPECT_NEAR(Distance(end, c.p1), 0.0f, 1e-4f);
    }
}

TEST_F(Driving, CurveCarsKeepToTheRightHandLaneForMinutes) {
    LoadRing();
    // This car heads east just south of the bottom side, so its right is outside the ring. The
    // other heads south just inside the right-hand side, so its right is inside. Together they
    // test the lane offset for both directions of the ring.
    CAutomobile* anticlockwise = AddTrafficCar(EntityStatus::Simple, {30, -2.5f, 0}, 0.0f - 1.5707964f);
    CAutomobile* clockwise = AddTrafficCar(EntityStatus::Simple, {80 - 2.5f, 50, 0}, 3.1415927f);
    int checked = 0;
    for (int frame = 0; frame < 3 * 60 * 50; ++frame) {
        Step();
        for (CAutomobile* car : {anticlockwise, clockwise}) {
            ASSERT_TRUE(car->GetPosition().IsFinite()) << frame;
            // A car that changed to physics would no longer be following the curve that this test
            // measures.
            ASSERT_EQ(car->status, EntityStatus::Simple) << frame;
            const CVector at = car->GetPosition();
            // At a stretch's midpoint the curve passes through the lane point itself.
            const bool atMiddle = (std::abs(at.x - 40.0f) < 0.5f && (std::abs(at.y) < 4 || std::abs(at.y - 80) < 4)) ||
                                  (std::abs(at.y - 40.0f) < 0.5f && (std::abs(at.x) < 4 || std::abs(at.x - 80) < 4));
            if (atMiddle) {
                bool onRight = false;
                EXPECT_NEAR(OffsetFromRing(at, car->GetForward(), onRight), 2.5f, 0.3f) << frame;
                EXPECT_TRUE(onRight) << frame;
                ++checked;
            }
        }
    }
    // Without enough passes the checks in the loop would prove nothing, for instance if both cars
    // stood still.
    EXPECT_GT(checked, 20);
    EXPECT_GT(anticlockwise->drivingAI.currentSpeed, 5.0f);
}

TEST_F(Driving, CarWaitsAtRedLightShortOfTheMidpointAndGoesOnAtGreen) {
    LoadRing();
    // The clock stands 9,000 ms into the light's cycle, one second before red, so the car meets
    // the red light on its way.
    CFrameTimer::gameTime = 32768u * 4u + 9000u; // Phase A turns red for cars at 10,000 ms of the cycle.
    // On the left side of the ring, heading north in the right-hand lane, towards the link that
    // gets the light.
    CAutomobile* car = AddTrafficCar(EntityStatus::Simple, {2.5f, 10, 0}, 0.0f);
    // A phase-A light on the stretch from the middle of the west side up to its north corner.
    CRoadGraphData& graph = CRoadGraph::Data();
    const int middle = CRoadGraph::FindNearestNode({0, 40, 0}, RoadNetwork::Cars, 5.0f);
    const int corner = CRoadGraph::FindNearestNode({0, 80, 0}, RoadNetwork::Cars, 5.0f);
    // Both directions of a stretch share one record, which is found here through the link from the
    // middle to the corner.
    const int link = graph.linkCarLink[CRoadGraph::FindLink(middle, corner)];
    CRoadCarLink& record = graph.carLinks[link];
    record.state = static_cast<uint8_t>(LightKind::PhaseA);
    // The light stands at the corner end.
    if (record.node != corner) {
        record.lanes |= CRoadCarLink::kLaneSpareBit;
    }
    const CVector2D lightMiddle = graph.carLinks[link].Midpoint();
    ASSERT_TRUE(StepUntil([&] { return car->drivingAI.currentSpeed < 0.05f; }, 60 * 50));
    const float shortBy = Distance(car->GetPosition().XY(), lightMiddle);
    // The link's midpoint is at y = 60. The car must stand south of it, but within 8 units, so
    // that it has stopped for the light and not somewhere further back.
    EXPECT_LT(shortBy, 8.0f);
    EXPECT_LT(car->GetPosition().y, lightMiddle.y);
    // Once the car is 5 units past the midpoint the light must show green, so it did not creep
    // through on red.
    ASSERT_TRUE(StepUntil([&] { return car->GetPosition().y > lightMiddle.y + 5.0f; }, 40 * 50));
    EXPECT_TRUE(CTrafficLightControl::IsGreenForCars(LightKind::PhaseA, CFrameTimer::gameTime));
}

TEST_F(Driving, MissionCarDrivesToItsPointUnderPhysicsAndStops) {
    LoadRing();
    CAutomobile* car = AddCar(EntityStatus::Physics, {2.5f, 10, 0});
    // The goal is on the far side of the ring, so the car has to follow the road round and can't
    // simply drive straight on.
    const CVector goal(77.5f, 60.0f, 0.0f);
    CDrivingAI::SetGotoCoordsAndLeave(*car, goal);
    EXPECT_EQ(car->drivingAI.mission, eDrivingMission::GotoPointByRoad);
    // The mission falls back to None on arrival, which serves as the sign that the drive is over.
    ASSERT_TRUE(StepUntil([&] { return car->drivingAI.mission == eDrivingMission::None; }, 90 * 50));
    // Five more seconds let the car come to rest; the checks below then show that it stays near
    // the goal.
    Step(5 * 50);
    EXPECT_LT(Distance2D(car->GetPosition(), goal), 3.0f);
    EXPECT_LT(car->moveSpeed.Length(), 0.01f);
}

TEST_F(Driving, AnyVehicleAheadCapsTheSpeedAndAPedRightInFrontStopsTheCar) {
    LoadRing();
    // The car stands inside the ring and faces north, so y = 50 is ahead of it and y = 30 behind.
    CAutomobile* car = AddCar(EntityStatus::Simple, {40, 40, 0});
    car->drivingAI.cruiseSpeed = 10;
    CAutomobile* ahead = AddCar(EntityStatus::Abandoned, {48, 50, 0});
    // The other car, 10 units ahead and 8 to the side, lowers the speed from 10 to about 6.15
    // without stopping it.
    EXPECT_NEAR(CDrivingAI::ObstacleLimitedSpeed(*car), 10.0f * 0.8f * 0.7692308f, 1e-3f);
    EXPECT_TRUE(car->drivingAI.flags.Test(DrivingFlag::SlowedForVehicle));
    // A car that turns to steering round what is ahead no longer counts as held up by it from its next frame step
    // on, so it stops hooting. (Left standing for that step, so that it keeps its place.)
    car->drivingAI.style = eDrivingStyle::Avoiding;
    car->status = EntityStatus::Abandoned;
    car->UpdateControl();
    car->status = EntityStatus::Simple;
    EXPECT_FLOAT_EQ(CDrivingAI::ObstacleLimitedSpeed(*car), 10.0f);
    EXPECT_FALSE(car->drivingAI.flags.Test(DrivingFlag::SlowedForVehicle));
    car->drivingAI.style = eDrivingStyle::Careful;
    ahead->SetPosition({48, 30, 0}); // Behind: ignored.
    // The scan looks through the world grid, and taking the car out and adding it again files it
    // under its new place.
    CWorldGrid::RemoveEntity(ahead);
    CWorldGrid::AddEntity(ahead);
    EXPECT_FLOAT_EQ(CDrivingAI::ObstacleLimitedSpeed(*car), 10.0f);

    car->moveSpeed = {0, 0.1f, 0}; // Moving north, nose 2.25 units ahead of its centre.
    // The ped stands one unit beyond the car's nose, close enough for a full stop and not just a
    // lower speed.
    CPed* ped = AddPed({40, 40 + 2.25f + 1.0f, 0});
    ped->state = ePedState::EvasiveStep; // Already stepping aside: no further reaction.
    EXPECT_FLOAT_EQ(CDrivingAI::ObstacleLimitedSpeed(*car), 0.0f);
    // Besides the speed of 0, the car is given a wait of three seconds.
    EXPECT_EQ(car->drivingAI.tempAction, eTempAction::Wait);
    EXPECT_EQ(car->drivingAI.tempActionEndTime, CFrameTimer::gameTime + 3000u);
    // Nothing in range leaves the wanted heading alone.
    CWorldGrid::RemoveEntity(ped);
    CWorldGrid::RemoveEntity(ahead);
    // With the ped and the other car out of the grid nothing is found, and the wanted heading of
    // 1.0 comes back unchanged.
    EXPECT_FLOAT_EQ(CDrivingAI::FindClearHeading(*car, nullptr, 1.0f, 1.2f), 1.0f);
}

TEST_F(Driving, OfTwoCarsStuckNoseToNoseOnlyTheLowerPoolSlotGivesWay) {
    LoadRing();
    CAutomobile* first = AddCar(EntityStatus::Simple, {40, 40, 0});
    CAutomobile* second = AddCar(EntityStatus::Physics, {40.3f, 46, 0}); // Not quite in line.
    second->SetHeading(3.1415927f);
    // The rule goes by pool slot, so the test makes sure of the order and does not rely on the
    // order of creation.
    ASSERT_LT(CPools::VehiclePool->GetIndex(first), CPools::VehiclePool->GetIndex(second));
    for (CAutomobile* car : {first, second}) {
        car->drivingAI.cruiseSpeed = 10;
        car->drivingAI.mission = eDrivingMission::GotoPointByRoad;
    }
    // Not stuck long enough yet: both stand.
    first->drivingAI.moveTimer = second->drivingAI.moveTimer = CFrameTimer::gameTime - 15000u;
    EXPECT_FLOAT_EQ(CDrivingAI::ObstacleLimitedSpeed(*first), 0.0f);
    EXPECT_FLOAT_EQ(CDrivingAI::ObstacleLimitedSpeed(*second), 0.0f);
    EXPECT_EQ(first->status, EntityStatus::Simple);

    first->drivingAI.moveTimer = second->drivingAI.moveTimer = CFrameTimer::gameTime - 15001u;
    // The higher slot is asked first, while the other car has not yet given way. It must stand
    // still and change nothing about itself.
    EXPECT_FLOAT_EQ(CDrivingAI::ObstacleLimitedSpeed(*second), 0.0f);
    EXPECT_EQ(second->drivingAI.style, eDrivingStyle::Careful);
    // The lower slot creeps on at a fifth of its cruise speed, 2 of 10. It also goes over to
    // physics, cruising and avoiding, so that it can steer round the other car.
    EXPECT_FLOAT_EQ(CDrivingAI::ObstacleLimitedSpeed(*first), 0.2f * 10.0f);
    EXPECT_EQ(first->status, EntityStatus::Physics);
    EXPECT_EQ(first->drivingAI.mission, eDrivingMission::Cruise);
    EXPECT_EQ(first->drivingAI.style, eDrivingStyle::Avoiding);
    EXPECT_EQ(first->drivingAI.tempActionEndTime, CFrameTimer::gameTime + 1000u);
    // The timer starts again, so the car must be stuck for another 15 seconds before it gives way
    // once more.
    EXPECT_EQ(first->drivingAI.moveTimer, CFrameTimer::gameTime);
}

TEST_F(Driving, CruisersBoundTheirLaneByTheLanesAheadAndPointSeekersByTheOncomingOnes) {
    // A junction with a two-lane street out east to a dead end, a one-way loop to the north and west, and a
    // footpath that crosses the loop.
    Load({
        {RoadSegmentKind::Car, {Node(0, 0), Connector(15, 0, 0, 3, 1), Connector(0, 15, 0), Connector(-15, 0, 0)}},
        {RoadSegmentKind::Car, {Node(30, 0, 1), Node(60, 0), Connector(15.5f, 0.5f, 0, 3, 1)}},
        {RoadSegmentKind::Car,
         {Node(0, 40, 1), Node(-40, 40, 2), Node(-40, 0), Connector(0.5f, 15.5f, 0, 1, 0),
          Connector(-15.5f, -0.5f, 2, 0, 1)}},
        {RoadSegmentKind::Ped,
         {{.next = 1, .position = {-50, 20, 0}, .width = 2.0f, .crossing = true},
          {.position = {-30, 20, 0}, .width = 2.0f}}},
    });
    const CRoadGraphData& graph = CRoadGraph::Data();
    CAutomobile* car = AddTrafficCar(EntityStatus::Physics, {10, -2.5f, 0}, -1.5707964f);
    // Becomes true when a seeker really uses the wide bound. The check against the bound alone
    // would also pass if the car never left lane 0.
    bool seekerUsedWideLane = false;
    for (int move = 0; move < 200; ++move) {
        car->drivingAI.incomingLane = 2; // Always try to keep the widest lane.
        car->drivingAI.outgoingLane = 2;
        // Heading for a point bounds the lane by the count for travel the other way.
        const CVector2D points[] = {{60, 0}, {-5, 0}}; // Up and down the two-lane street.
        // Even moves cruise and odd moves seek a point. The two points take turns among the odd
        // moves, which sends the car along the street both ways.
        const bool cruising = move % 2 == 0;
        if (cruising) {
            CDrivingAI::NextNodeRandom(*car);
        } else {
            const CVector2D& point = points[(move / 2) % 2];
            CDrivingAI::NextNodeTowards(*car, point.x, point.y);
        }
        const CDrivingAI& ai = car->drivingAI;
        const CRoadCarLink& record = graph.carLinks[ai.outgoingLink];
        // LanesA counts travel towards the record's node, so the counts change places when the car
        // goes the other way.
        const int ahead = record.node == ai.nextNode ? record.LanesA() : record.LanesB();
        const int oncoming = record.node == ai.nextNode ? record.LanesB() : record.LanesA();
        // On the street's one-lane way ahead is 1 and oncoming 3: a cruiser must stay in lane 0,
        // while a seeker may use lanes 0 to 2. A count of 0 is raised to 1, so lane 0 remains
        // allowed.
        const int bound = std::max(cruising ? ahead : oncoming, 1);
        ASSERT_LT(ai.outgoingLane, bound) << ai.currentNode << " to " << ai.nextNode << (cruising ? " cruising" : "");
        // The street has three lanes one way and one the other: a seeker on the one-lane way may use lane 2.
        seekerUsedWideLane = seekerUsedWideLane || (!cruising && ahead == 1 && ai.outgoingLane == 2);
    }
    EXPECT_TRUE(seekerUsedWideLane);
}

TEST_F(Driving, RoutesFailAsOneAndAWorldWithoutRoadsKeepsCarsOff) {
    // No segments give a graph without nodes, where a search for the nearest node finds none.
    Load({});
    CAutomobile* car = AddCar(EntityStatus::Physics, {10, 10, 0});
    CDrivingAI::StartRouteFromNearestNode(*car);
    // Both nodes fall back to 0 instead of keeping a failed index that later lookups would use.
    EXPECT_EQ(car->drivingAI.currentNode, 0);
    EXPECT_EQ(car->drivingAI.nextNode, 0);
    EXPECT_EQ(CDrivingAI::SetRouteToPoint(*car, {50, 50, 0}), 1);

    LoadRing();
    EXPECT_EQ(CDrivingAI::SetRouteToPoint(*car, {40, 2, 0}), 1) << "a single node is no route";
    // Here 0 means success and 1 failure. A route that was found has two different nodes, unlike
    // the pair of zeros in the empty world.
    EXPECT_EQ(CDrivingAI::SetRouteToPoint(*car, {80, 60, 0}), 0);
    EXPECT_NE(car->drivingAI.currentNode, car->drivingAI.nextNode);
}

TEST_F(Driving, PolicePursuitEndsWithoutWantedLevelAndFastCruiseSaturates) {
    LoadRing();
    CPlayerPed* player = GetCurrentPlayerInfo().ped = Place(new CPlayerPed, {40, -60, 0});
    CAutomobile* police = AddCar(EntityStatus::Physics, {2.5f, 10, 0});
    police->SetIsPursuer(true);
    police->sirenOn = true;
    police->drivingAI.mission = eDrivingMission::RamPlayerByRoad;
    police->drivingAI.style = eDrivingStyle::Avoiding;
    // One update without a wanted level is enough to end the chase: the car goes back to cruising
    // carefully and its siren stops.
    CDrivingAI::Update(*police);
    EXPECT_EQ(police->drivingAI.mission, eDrivingMission::Cruise);
    EXPECT_EQ(police->drivingAI.style, eDrivingStyle::Careful);
    EXPECT_FALSE(police->sirenOn);

    player->wanted.level = 6;
    police->handling->gearBox.topSpeed = 3.0f; // 3 x 78 would wrap an 8-bit speed.
    // The update above has turned the mission into Cruise, so the chase must be set again.
    police->drivingAI.mission = eDrivingMission::RamPlayerByRoad;
    CDrivingAI::Update(*police);
    // 3 x 78 = 234 does not fit a signed 8-bit speed, so the result stays at the highest value,
    // 127.
    EXPECT_EQ(police->drivingAI.cruiseSpeed, 127);
    police->SetIsPursuer(false);
}

// Of the four rows only the first changes its mission in the one update. The flag alone does not
// do it, since a blocker that has it set stays on the road.
TEST_F(Driving, OnlyARammerToldToDriveDirectlyLeavesTheRoadFarFromThePlayer) {
    LoadRing();
    GetCurrentPlayerInfo().ped = Place(new CPlayerPed, {80, 80, 0});
    struct Case {
        eDrivingMission byRoad;
        bool driveDirectly;
        eDrivingMission expected;
    };
    // The player is about 100 units off, far beyond the target radius of 20.
    const Case cases[] = {
        {eDrivingMission::RamPlayerByRoad, true, eDrivingMission::RamPlayerDirect},
        {eDrivingMission::RamPlayerByRoad, false, eDrivingMission::RamPlayerByRoad},
        {eDrivingMission::BlockPlayerByRoad, true, eDrivingMission::BlockPlayerByRoad},
        {eDrivingMission::BlockPlayerByRoad, false, eDrivingMission::BlockPlayerByRoad},
    };
    for (const Case& c : cases) {
        CAutomobile* car = AddCar(EntityStatus::Physics, {2.5f, 10, 0});
        car->drivingAI.mission = c.byRoad;
        car->drivingAI.flags.Set(DrivingFlag::DriveDirectly, c.driveDirectly);
        CDrivingAI::Update(*car);
        EXPECT_EQ(car->drivingAI.mission, c.expected)
            << static_cast<int>(c.byRoad) << (c.driveDirectly ? " told to drive directly" : "");
    }
}

TEST_F(Driving, TemporaryActionsSetThePedals) {
    CAutomobile* car = AddCar(EntityStatus::Physics);
    // The car has a mission of its own, so the pedals below show that a temporary action takes
    // precedence over it.
    car->drivingAI.mission = eDrivingMission::Coast;
    struct Case {
        eTempAction action;
        uint32_t remainingMs;
        CVector moveSpeed;
        float steer, gas, brake;
    };
    // Negative steering is to the right. A swerve to the right steers right with 1,500 ms left and
    // back to the left with 500 ms left, which straightens the car again. Reversing brakes at a
    // forward speed of 0.05 and uses negative gas at 0.01.
    const Case cases[] = {
        {eTempAction::SwerveRight, 1500, {}, -0.15f, 0.0f, 0.001f},
        {eTempAction::SwerveRight, 500, {}, 0.15f, 0.0f, 0.001f},
        {eTempAction::SwerveLeft, 500, {}, -0.15f, 0.0f, 0.001f},
        {eTempAction::Reverse, 500, {0, 0.05f, 0}, 0.0f, 0.0f, 0.5f}, // still rolling forward: brake first
        {eTempAction::Reverse, 500, {0, 0.01f, 0}, 0.0f, -0.5f, 0.0f},
        {eTempAction::Wait, 500, {}, 0.0f, 0.0f, 0.2f},
    };
    for (const Case& c : cases) {
        // The speed is set before the controls are worked out, because reversing chooses between
        // brake and gas by it.
        car->moveSpeed = c.moveSpeed;
        CDrivingAI::StartTempAction(car->drivingAI, c.action, c.remainingMs);
        CDrivingAI::ProcessPhysicsControl(*car);
        EXPECT_FLOAT_EQ(car->steerAngle, c.steer) << static_cast<int>(c.action) << " " << c.remainingMs;
        EXPECT_FLOAT_EQ(car->gasPedal, c.gas) << static_cast<int>(c.action);
        EXPECT_FLOAT_EQ(car->brakePedal, c.brake) << static_cast<int>(c.action);
    }
}

} // namespace

namespace {

TEST_F(Driving, PoliceTakeUpTheChaseUnderPhysicsAndStopByAPlayerOnFoot) {
    LoadRing();
    CPlayerPed* player = GetCurrentPlayerInfo().ped = Place(new CPlayerPed, {77.5f, 60, 0});
    player->wanted.level = 2;
    CAutomobile* police = AddTrafficCar(EntityStatus::Simple, {2.5f, 10, 0}, 0.0f);
    CPed* officer = AddPed({2.5f, 10, 0});
    CWorldGrid::RemoveEntity(officer); // Seated: out of the street's lists.
    // Car and officer are linked by hand in both directions, along with the officer's state, so
    // that the car counts as crewed.
    police->driver = officer;
    officer->vehicle = police;
    officer->inVehicle = true;
    officer->state = ePedState::InVehicle;
    police->SetIsPursuer(true);
    // One step is enough for the car to leave its curve for physics and take up a chase mission in
    // the avoiding style.
    Step();
    EXPECT_EQ(police->status, EntityStatus::Physics);
    EXPECT_TRUE(IsChaseMission(police->drivingAI.mission));
    EXPECT_EQ(police->drivingAI.style, eDrivingStyle::Avoiding);
    // The crew must still be seated here, so that the order to leave found at the end comes from
    // reaching the player.
    EXPECT_NE(officer->objective.current, ePedObjective::LeaveVehicle);
    ASSERT_TRUE(StepUntil([&] { return police->drivingAI.mission == eDrivingMission::None; }, 90 * 50));
    // A chaser stops only within 10 units of a player on foot, and sends its crew out there.
    EXPECT_LE(Distance2D(police->GetPosition(), player->GetPosition()), 10.0f);
    EXPECT_EQ(officer->objective.current, ePedObjective::LeaveVehicle);
    // The link made by hand is undone before the fixture takes the car and the officer away.
    police->driver = nullptr;
    police->SetIsPursuer(false);
}

} // namespace

namespace {

TEST_F(Driving, AComputerPilotSpinsUpTheRotorThenEasesItsSpeedHeightAndTurn) {
    CAutomobile* heli = AddCar(EntityStatus::Physics, {10, 10, 0});
    heli->drivingAI.mission = eDrivingMission::HeliToPoint;
    heli->drivingAI.cruiseSpeed = 20;
    // The target is 200 units north of the helicopter and 30 up, so a single step can bring it
    // nowhere near.
    heli->drivingAI.target = {10, 210, 30};
    const CVector start = heli->GetPosition();
    CDrivingAI::ProcessPhysicsControl(*heli);
    // The rotor gains 0.001 a step from rest, and until it is fast enough the helicopter does not
    // move.
    EXPECT_FLOAT_EQ(heli->RotorSpeed(), 0.001f);
    EXPECT_EQ(heli->GetPosition(), start) << "the rotor is too slow to lift";

    heli->RotorSpeed() = 0.2195f;
    CDrivingAI::ProcessPhysicsControl(*heli);
    // 0.2195 + 0.001 would be 0.2205, so the rotor has reached its top speed of 0.22. At that
    // speed the flight controls take effect.
    EXPECT_FLOAT_EQ(heli->RotorSpeed(), 0.22f);
    // 200 units to go: it wants 20 x 0.01 a step northwards, but gains only 0.002 a step.
    EXPECT_NEAR(heli->moveSpeed.x, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(heli->moveSpeed.y, 0.002f);
    EXPECT_FLOAT_EQ(heli->moveSpeed.z, 0.0015f); // The climb is eased likewise.
    // The new speed moves the helicopter within the same step, so the distance equals the speed.
    EXPECT_NEAR(heli->GetPosition().y - start.y, 0.002f, 1e-5f);
    EXPECT_NEAR(heli->GetPosition().z - start.z, 0.0015f, 1e-5f);
    // Its tail to the target: from heading 0 it wants to turn by -pi/2, and starts at 0.0002 a step.
    EXPECT_FLOAT_EQ(heli->turnSpeed.z, -0.0002f);
    // The heading is carried along in the same way: one step adds the turn speed to the starting
    // 0.
    EXPECT_FLOAT_EQ(heli->missionHeading, -0.0002f);
}

TEST_F(Driving, APlaneAtItsTargetAndAPedAtTheBumperCentreStayDefined) {
    CAutomobile* plane = AddCar(EntityStatus::Physics, {10, 10, 0});
    plane->drivingAI.mission = eDrivingMission::PlaneToPoint;
    plane->drivingAI.cruiseSpeed = 30;
    // The target is the plane's own position, so the direction to it has no length and can't be
    // normalised.
    plane->drivingAI.target = plane->GetPosition();
    CDrivingAI::ProcessPhysicsControl(*plane);
    EXPECT_TRUE(plane->matrix.forward.IsFinite() && plane->matrix.up.IsFinite() && plane->moveSpeed.IsFinite());
    // Far off the map the obstacle scan keeps to the edge sectors.
    plane->SetPosition({3.0e12f, -3.0e12f, 0});
    // At this distance a sector number would not fit an integer unless it is limited to the grid.
    // Nothing is found there, and the full cruise speed of 30 stays.
    EXPECT_FLOAT_EQ(CDrivingAI::ObstacleLimitedSpeed(*plane), 30.0f);

    CAutomobile* car = AddCar(EntityStatus::Physics, {40, 40, 0});
    car->drivingAI.style = eDrivingStyle::Avoiding;
    AddPed({40, 40, 0}); // Exactly at the car: it has no heading to steer round.
    // Which heading comes back is left open; it must just be a finite number, because it goes on
    // into the steering.
    const float heading = CDrivingAI::FindClearHeading(*car, nullptr, 0.5f, 0.5f);
    EXPECT_TRUE(std::isfinite(heading));
}

} // namespace
