#include "base/FrameTimer.h"
#include "control/Cheats.h"
#include "sample/writers/PathSegment.h"
#include "streaming/DataFileLoader.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "support/CarFixture.h"
#include "traffic/DrivingAI.h"
#include "traffic/LiftBridge.h"
#include "traffic/RoadGraph.h"
#include "traffic/TrafficLightControl.h"
#include "world/Building.h"
#include "world/Dummy.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

namespace {

using sample::PathNode;
using sample::PathSegment;

PathNode Node(float x, float y, int next = -1) {
    return {.next = next, .position = {x, y, 0.0f}};
}

/// A street from the west end W through M1 and M2 into junction J, with short branches N, S and E, E running on to
/// E2; and a stretch of road on the lifting bridge.
class TrafficRoadsTest : public test::CarFixture {
protected:
    static constexpr int kW = 0, kM1 = 1, kM2 = 2, kJ = 3, kN = 4, kS = 5, kE = 6, kE2 = 7, kBridgeA = 8;

    TrafficRoadsTest() {
        const std::vector<PathSegment> segments = {
            {RoadSegmentKind::Car,
             {Node(0, 0, 1), Node(20, 0, 2), Node(40, 0, 3), Node(60, 0), Node(60, 20, 3), Node(60, -20, 3),
              Node(80, 0, 3), Node(100, 0, 6)}},
            {RoadSegmentKind::Car, {Node(-280, -660, 1), Node(-280, -610)}},
        };
        std::string text = "path\n";
        for (const PathSegment& segment : segments) {
            text += sample::FormatPathSegment(segment, -1);
        }
        bundle.WriteText("paths.ipl", text + "end\n");
        CRoadGraph::Init();
        CRoadGraph::AllocSegmentDefs(CModelInfoStore::kNumModels);
        CDataFileLoader::ReadPlacementFile("paths.ipl");
        CRoadGraph::BuildRuntimeGraph();
    }

    ~TrafficRoadsTest() override { CCheats::allLightsGreen = false; }

    static bool IsOff(int node) { return CRoadGraph::GetNode(node)->Has(RoadNodeFlag::SwitchedOff); }

    static CRoadCarLink& CarLinkBetween(int a, int b) {
        CRoadGraphData& data = CRoadGraph::Data();
        return data.carLinks[data.linkCarLink[CRoadGraph::FindLink(a, b)]];
    }
    static int CarLinkIndex(int a, int b) { return CRoadGraph::Data().linkCarLink[CRoadGraph::FindLink(a, b)]; }
};

TEST_F(TrafficRoadsTest, SwitchingSpreadsAlongTheRoadAndStopsAtTheJunction) {
    ASSERT_EQ(CRoadGraph::GetNode(kJ)->NumLinks(), 4);
    CRoadGraph::SwitchCarNodesInBox(true, 15, 25, -5, 5, -5, 5);
    EXPECT_TRUE(IsOff(kW) && IsOff(kM1) && IsOff(kM2));
    EXPECT_FALSE(IsOff(kJ) || IsOff(kE) || IsOff(kE2) || IsOff(kN));

    CRoadGraph::SwitchCarNodesInBox(false, -5, 5, -5, 5, -5, 5);
    EXPECT_FALSE(IsOff(kW) || IsOff(kM1) || IsOff(kM2));

    // Only the junction lies in this box, and it spreads no further.
    CRoadGraph::SwitchCarNodesInBox(true, 55, 65, -5, 5, -5, 5);
    EXPECT_TRUE(IsOff(kJ));
    EXPECT_FALSE(IsOff(kM2) || IsOff(kN) || IsOff(kS) || IsOff(kE));
}

TEST_F(TrafficRoadsTest, AnAngledAreaReachesToTheLeftOfItsLine) {
    // From west to east, the area lies to the north and takes the north branch.
    CRoadGraph::SwitchNodesInAngledArea(true, false, 50, 0, -1, 70, 0, 1, 25);
    EXPECT_TRUE(IsOff(kN));
    EXPECT_FALSE(IsOff(kS));
    CRoadGraph::SwitchNodesInAngledArea(true, true, 50, 0, -1, 70, 0, 1, 25);
    EXPECT_FALSE(IsOff(kN) || IsOff(kJ));

    // The same points swapped: the mirror area to the south.
    CRoadGraph::SwitchNodesInAngledArea(true, false, 70, 0, -1, 50, 0, 1, 25);
    EXPECT_TRUE(IsOff(kS));
    EXPECT_FALSE(IsOff(kN));
}

TEST_F(TrafficRoadsTest, AvoidMarksSpreadLikeSwitching) {
    CRoadGraph::SetAvoidInBox(95, 105, -5, 5, -5, 5);
    EXPECT_TRUE(CRoadGraph::GetNode(kE2)->Has(RoadNodeFlag::Avoid));
    EXPECT_TRUE(CRoadGraph::GetNode(kE)->Has(RoadNodeFlag::Avoid));
    EXPECT_FALSE(CRoadGraph::GetNode(kJ)->Has(RoadNodeFlag::Avoid));
}

TEST_F(TrafficRoadsTest, CarsStopShortOfARedLightOnTheWayIntoTheJunction) {
    // A light turned a quarter, so that its arm spans the street between M1 and M2 and it shows phase A.
    const int model = world.AddModel(sample::CollisionShape{}, "trafficlight1");
    test::TestWorld::Place(new CDummy, model, {30.0f, -2.0f, 3.0f}, std::numbers::pi_v<float> / 2.0f);
    CTrafficLightControl::FlagLightControlledLinks();
    // Each stretch of the street: only those that the arm crosses carry the light.
    EXPECT_EQ(CarLinkBetween(kW, kM1).state & CRoadCarLink::kLightKindMask, 0);
    const CRoadCarLink& lit = CarLinkBetween(kM1, kM2);
    ASSERT_EQ(lit.state & CRoadCarLink::kLightKindMask, static_cast<int>(LightKind::PhaseA));

    CAutomobile* car = AddCar(EntityStatus::Simple);
    CDrivingAI& ai = car->drivingAI;
    ai.currentNode = kM1;
    ai.nextNode = kM2;
    ai.outgoingLink = CarLinkIndex(kM1, kM2);
    ai.outgoingDirection = -1;
    ai.incomingLink = ai.earlierLink = CarLinkIndex(kW, kM1);
    const auto stopsAt = [&](float x, uint32_t time) {
        car->SetPosition({x, 0.0f, 1.0f});
        CFrameTimer::gameTime = time;
        return CTrafficLightControl::CarMustStop(car, false);
    };
    // The midpoint is at x = 30, and M2 is the junction end on a tie: a car stops only within 8 units before the
    // midpoint, and only once the light has left green.
    EXPECT_FALSE(stopsAt(25.0f, 9999));
    EXPECT_TRUE(stopsAt(25.0f, 10000));
    EXPECT_TRUE(stopsAt(22.5f, 15000));
    EXPECT_FALSE(stopsAt(21.0f, 15000));
    EXPECT_FALSE(stopsAt(31.0f, 15000));
    EXPECT_FALSE(stopsAt(25.0f, 32768 + 100));

    // Driving away from the junction, nobody stops.
    ai.currentNode = kM2;
    ai.nextNode = kM1;
    ai.outgoingDirection = 1;
    EXPECT_FALSE(stopsAt(35.0f, 15000));
    EXPECT_FALSE(stopsAt(25.0f, 15000));

    ai.currentNode = kM1;
    ai.nextNode = kM2;
    ai.outgoingDirection = -1;
    CCheats::allLightsGreen = true;
    EXPECT_FALSE(stopsAt(25.0f, 15000));
    EXPECT_TRUE(CTrafficLightControl::CarMustStop(car, true));
}

TEST_F(TrafficRoadsTest, ACarTooFastToStopInsideTheLightsWindowRunsTheRed) {
    const int model = world.AddModel(sample::CollisionShape{}, "trafficlight1");
    test::TestWorld::Place(new CDummy, model, {30.0f, -2.0f, 3.0f}, std::numbers::pi_v<float> / 2.0f);
    CTrafficLightControl::FlagLightControlledLinks();

    // Eastwards from the middle of W-M1 towards the lit stretch M1-M2, whose midpoint at x = 30 is where the light
    // stops cars. At 30 units a second the car needs 30^2 / (2 x 35) = 12.9 units to stop: more than the 8 it gets,
    // so it comes to the end of its curve still rolling, moves on to the lit stretch, and past the light nothing holds
    // it any more. It follows a car at the far end of the street, whose stretches have no lanes for cruising.
    CAutomobile* car = AddCar(EntityStatus::Simple, {10.0f, -2.5f, 0.0f});
    CDrivingAI& ai = car->drivingAI;
    ai.mission = eDrivingMission::FollowByRoad;
    ai.targetEntity = AddCar(EntityStatus::Abandoned, {100.0f, 0.0f, 0.0f});
    ai.cruiseSpeed = 30;
    ai.previousNode = kW;
    ai.currentNode = kM1;
    ai.nextNode = kM2;
    ai.incomingLink = ai.earlierLink = CarLinkIndex(kW, kM1);
    ai.incomingDirection = -1;
    ai.outgoingLink = CarLinkIndex(kM1, kM2);
    ai.outgoingDirection = -1;
    CFrameTimer::gameTime = 15000; // Red for phase A until the cycle comes round at 32,768.
    const float usualStep = CFrameTimer::timeStep;
    CFrameTimer::timeStep = 50.0f / 30.0f;
    ai.curveStartTime = CFrameTimer::gameTime;
    CDrivingAI::RecalcLinkTiming(ai, 30.0f);

    const int lit = CarLinkIndex(kM1, kM2);
    while (ai.incomingLink != lit && CFrameTimer::gameTime < 32700) {
        CFrameTimer::gameTime += 33;
        CDrivingAI::UpdateSteering(*car);
    }
    ASSERT_EQ(ai.incomingLink, lit);
    EXPECT_LT(CFrameTimer::gameTime, 16500u) << "onto the lit stretch within a second, on red";
    for (int frame = 0; frame < 15; ++frame) {
        CFrameTimer::gameTime += 33;
        CDrivingAI::UpdateSteering(*car);
    }
    EXPECT_GT(car->GetPosition().x, 31.0f) << "past the light";
    EXPECT_FALSE(CTrafficLightControl::CarMustStop(car, false));
    CFrameTimer::timeStep = usualStep;
}

TEST_F(TrafficRoadsTest, TheBridgeOpensItsRoadWhenDownAndClosesItBeforeRising) {
    const int deckModel = world.AddModel(sample::CollisionShape{}, "bridge_liftsec");
    const int weightModel = world.AddModel(sample::CollisionShape{}, "bridge_liftweight");
    CTreadable* deck = test::TestWorld::Place(new CTreadable, deckModel, {-280.0f, -635.0f, 10.0f});
    CTreadable* weight = test::TestWorld::Place(new CTreadable, weightModel, {-280.0f, -600.0f, 30.0f});
    CFrameTimer::gameTime = 1000;
    CLiftBridge::Init();
    const CRoadCarLink& road = CarLinkBetween(kBridgeA, kBridgeA + 1);
    const auto blocked = [&road] { return (road.state & CRoadCarLink::kBlocked) != 0; };
    EXPECT_TRUE(blocked());

    CLiftBridge::SetState(LiftBridgeState::Lowering);
    CLiftBridge::Update();
    EXPECT_FLOAT_EQ(deck->GetPosition().z, 35.0f);
    EXPECT_FLOAT_EQ(weight->GetPosition().z, 5.0f);
    CFrameTimer::gameTime = 1000 + 19999;
    CLiftBridge::Update();
    EXPECT_NEAR(CLiftBridge::GetAppliedOffset(), 0.00125f, 1e-4f);
    EXPECT_TRUE(blocked());
    CFrameTimer::gameTime = 1000 + 20000;
    CLiftBridge::Update();
    EXPECT_EQ(CLiftBridge::GetState(), LiftBridgeState::Down);
    EXPECT_FLOAT_EQ(deck->GetPosition().z, 10.0f);
    EXPECT_FALSE(blocked());
    EXPECT_FALSE(CLiftBridge::IsNotDown());
    CFrameTimer::gameTime = 1000 + 80000;
    CLiftBridge::Update();
    EXPECT_TRUE(blocked());
    EXPECT_TRUE(CLiftBridge::IsDeckModelRising(deckModel));
    EXPECT_FALSE(CLiftBridge::IsDeckModelRising(weightModel));

    // Held down and then released, the cycle resumes as just lowered, with the road open.
    CLiftBridge::SetState(LiftBridgeState::HeldDown);
    EXPECT_FALSE(blocked());
    CLiftBridge::Update();
    CFrameTimer::gameTime += 500;
    CLiftBridge::SetState(LiftBridgeState::Up);
    CLiftBridge::Update();
    EXPECT_EQ(CLiftBridge::GetState(), LiftBridgeState::Down);
    EXPECT_FALSE(blocked());
}

} // namespace
