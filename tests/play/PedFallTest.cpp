#include "base/MathUtil.h"
#include "peds/CivilianPed.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/modelinfo/FixedModels.h"
#include "support/GameFixture.h"
#include "traffic/RoadGraph.h"
#include "world/WorldGrid.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

std::optional<float> GroundBelow(const CVector& point) {
    CCollisionContact contact;
    CEntity* ground = nullptr;
    if (!CWorldGrid::ProbeVertical(point + CVector(0.0f, 0.0f, 2.0f), point.z - 30.0f, contact, ground,
                                   {.buildings = true, .vehicles = true, .objects = true})) {
        return std::nullopt;
    }
    return contact.point.z;
}

CCivilianPed* AddCivilianAt(const CVector& feet, float heading) {
    auto* ped = new CCivilianPed(ePedType::CivMale, FixedModel::DefaultCivilian);
    ped->SetPosition(feet + CVector(0.0f, 0.0f, kPedFeetOffset));
    ped->SetHeading(heading);
    ped->heading = heading;
    ped->targetHeading = heading;
    CWorldGrid::AddEntity(ped);
    return ped;
}

/// Saves the frame when a folder for pictures is named, so that the poses can be looked at.
void Keep(const test::GameFixture& game, const char* name) {
    if (const char* folder = std::getenv("HALDEN_TEST_PICTURES")) {
        game.SaveScreenshot(std::string(folder) + "/" + name);
    }
}

// Whoever is knocked down, dies or drops from a height ends on the ground, neither above it nor in it, and a body
// lies with its head low rather than standing in the rest pose.
TEST(Play, KnockedDownDeadAndDroppedPeopleLieOnTheGroundAndTheKnockedDownGetUp) {
    test::GameFixture game({.width = 640, .height = 360});
    game.StartNewGame();
    game.Step(30);
    const CPlayerPed& player = *GetCurrentPlayerPed();
    const CVector ahead = player.GetForward();
    const CVector side = player.GetRight();
    const CVector base = player.GetPosition() - CVector(0.0f, 0.0f, kPedFeetOffset) + ahead * 6.0f;
    const float facing = player.heading + 3.1415927f;

    CPed* knocked = AddCivilianAt(base - side * 2.5f, facing);
    CPed* killed = AddCivilianAt(base + side * 1.0f, facing);
    CPed* dropped = AddCivilianAt(base - side * 5.0f + CVector(0.0f, 0.0f, 6.0f), facing);
    CPed* standing = AddCivilianAt(base + ahead * 2.0f, facing);
    game.Step(5);
    knocked->SetKnockedDown(3000, AnimId::KoSkidBack);
    killed->StartDying();
    game.Step(12);
    Keep(game, "peds_falling.png");
    game.Step(33);
    Keep(game, "peds_down.png");

    for (const CPed* ped : {knocked, killed}) {
        const std::optional<float> ground = GroundBelow(ped->GetPosition());
        ASSERT_TRUE(ground);
        EXPECT_NEAR(ped->GetPosition().z - *ground, kPedFeetOffset, 0.15f);
        EXPECT_FALSE(ped->IsHeadAbove(-0.6f)) << "the head lies low";
    }
    EXPECT_EQ(killed->state, ePedState::Dead);
    EXPECT_TRUE(standing->IsHeadAbove(0.3f));

    ASSERT_TRUE(
        game.StepUntil([&] { return dropped->IsAliveAndActive() && !dropped->pedFlags.Test(PedFlag::Landing); }));
    Keep(game, "peds_dropped.png");
    const std::optional<float> ground = GroundBelow(dropped->GetPosition());
    ASSERT_TRUE(ground);
    EXPECT_NEAR(dropped->GetPosition().z - *ground, kPedFeetOffset, 0.15f);

    ASSERT_TRUE(game.StepUntil([&] { return knocked->IsAliveAndActive(); }));
    game.Step(20);
    Keep(game, "peds_up.png");
    EXPECT_TRUE(knocked->IsHeadAbove(0.3f)) << "up on its feet";
    EXPECT_NEAR(knocked->GetPosition().z - *GroundBelow(knocked->GetPosition()), kPedFeetOffset, 0.15f);
}

// A wanderer walks by its animations from one footpath node to the next, with its feet on the ground all the way, and
// keeps to its way when it has stepped aside for a car.
TEST(Play, ACivilianWalksFromNodeToNodeAlongTheFootpaths) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    game.Step(30);
    const int start = CRoadGraph::FindNearestNode(GetCurrentPlayerPed()->GetPosition(), RoadNetwork::Peds, 60.0f);
    ASSERT_GE(start, 0);
    CPed* walker = AddCivilianAt(CRoadGraph::GetNode(start)->GetPosition(), 0.0f);
    // Kept as the script keeps its people: passers-by would be drawn to the cash machine beside the start, and
    // taken away once out of sight of the player.
    walker->createdBy = ePedCreationType::Mission;
    game.Step(2);
    walker->wander.previousNode = CRoadGraph::GetNode(start);
    ASSERT_TRUE(walker->StartWandering(2));

    int nodesReached = 0;
    const CRoadGraphNode* heading = walker->wander.nextNode;
    // A walker may stand at the kerb a while before it crosses the road, waiting for its lights or a gap.
    for (int frame = 0; frame < 90 * test::GameFixture::kFramesPerSecond && nodesReached < 2; ++frame) {
        game.Step();
        // Traffic turning at the junction ahead sweeps the pavement corner, and a walker facing a car steps out of
        // its way and then walks on.
        ASSERT_TRUE(IsAnyOf(walker->state, ePedState::Wander, ePedState::EvasiveStep, ePedState::EvasiveDive))
            << "frame " << frame << ", state " << static_cast<int>(walker->state);
        if (walker->wander.nextNode != heading) {
            EXPECT_LT(Distance2D(walker->GetPosition(), walker->SpreadPositionOf(*heading)), 1.0f) << "it got there";
            heading = walker->wander.nextNode;
            ASSERT_NE(heading, nullptr);
            ++nodesReached;
        }
        if (walker->pedFlags.Test(PedFlag::OnGround)) {
            const std::optional<float> ground = GroundBelow(walker->GetPosition());
            ASSERT_TRUE(ground);
            ASSERT_NEAR(walker->GetPosition().z - *ground, kPedFeetOffset, 0.15f) << "frame " << frame;
        }
    }
    EXPECT_EQ(nodesReached, 2);
    EXPECT_GT(Distance2D(walker->GetPosition(), CRoadGraph::GetNode(start)->GetPosition()), 2.0f);
}

} // namespace
