#include "support/GameFixture.h"
#include "traffic/DrivingSupport.h"
#include "traffic/RoadGraph.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// Where a curve-driven car passes the middle of a two-way stretch without a median, it keeps to its lane on the
/// right of the centre line: lane 0 lies 2.5 units out.
TEST(Play, CityTrafficKeepsToTheRightHandLane) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    const CRoadGraphData& graph = CRoadGraph::Data();
    int checked = 0;
    for (int frame = 0; frame < 30 * 180; ++frame) {
        game.Step();
        for (const CVehicle* vehicle : CPools::VehiclePool->Descending()) {
            const CVector& at = vehicle->GetPosition();
            ASSERT_TRUE(at.IsFinite()) << frame;
            const CDrivingAI& ai = vehicle->drivingAI;
            if (vehicle->status != EntityStatus::Simple || ai.incomingLink < 0 ||
                ai.incomingLink >= graph.numCarLinks) {
                continue;
            }
            const CRoadCarLink& link = graph.carLinks[ai.incomingLink];
            if (link.LanesA() == 0 || link.LanesB() == 0 || link.width != 0) {
                continue;
            }
            const CVector2D along = driving::LinkDirection(ai.incomingLink);
            const CVector2D offset = at.XY() - link.Midpoint();
            if (std::abs(DotProduct(offset, along)) > 0.5f) {
                continue; // Only at the middle does the curve lie on the lane itself.
            }
            // Right of the travel direction, which is the link's direction times the car's.
            const CVector2D travel = along * static_cast<float>(ai.incomingDirection);
            const float right = travel.y * offset.x - travel.x * offset.y;
            EXPECT_NEAR(right, (ai.incomingLane + 0.5f) * 5.0f, 0.4f) << frame;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

} // namespace
