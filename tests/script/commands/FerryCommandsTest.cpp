/*
 * Runs ferry commands against a system that holds one ferry in slot 0 and checks how they treat
 * headings, distance, missing ferries and the shared collision model. Scripts name a ferry by its
 * index in that system. The system is static, so the fixture installs a new one before each test
 * and another one afterwards.
 */
#include "base/MathUtil.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "support/CarFixture.h"
#include "support/ScriptRunner.h"
#include "vehicles/Ferry.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionModel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// The first ferry of a system without a route, at (100, 50).
class FerryCommandsTest : public test::CarFixture {
protected:
    FerryCommandsTest() {
        // The model must be defined before a ferry can be made from it.
        DefineCar(FixedModel::Ferry);
        CFerry::LoadRoutes(new FerrySystem);
        ferry = new CFerry(FixedModel::Ferry, eVehicleCreationType::Permanent);
        ferry->SetPosition({100.0f, 50.0f, 0.0f});
        CWorldGrid::AddEntity(ferry);
        CFerry::GetSystem()->ferries[0] = ferry;
    }
    ~FerryCommandsTest() override {
        CWorldGrid::DestroyEntity(ferry);
        // Replaces the system whose slot 0 still points at the ferry that was just destroyed.
        CFerry::LoadRoutes(new FerrySystem);
    }

    void Run(const std::string& source) {
        // The answer starts at -7, which no command here gives, so an untouched result can be
        // recognised.
        script.Start("global answer heading \n SetVar answer -7 \n" + source);
        script.Step();
    }

    CFerry* ferry = nullptr;
    test::ScriptRunner script{bundle};
};

TEST_F(FerryCommandsTest, TheHeadingIsInRadians) {
    const struct {
        CVector forward;
        // The forward vector's height plays no part: (-1, 0, -0.3) is due west and gives half pi,
        // anticlockwise from north. Straight up has no heading and gives 0.
        float heading;
    } cases[] = {{{0.0f, 1.0f, 0.2f}, 0.0f}, {{-1.0f, 0.0f, -0.3f}, kHalfPi}, {{0.0f, 0.0f, 1.0f}, 0.0f}};
    for (const auto& c : cases) {
        ferry->matrix.forward = c.forward;
        Run("GetFerryHeading 0 heading");
        EXPECT_NEAR(script.Float("heading"), c.heading, 1e-6f) << c.forward.x << " " << c.forward.y;
    }
}

TEST_F(FerryCommandsTest, OnlyAStoppedFerryNearThePointIsFound) {
    const struct {
        bool stopped;
        float x;
        // The ferry is at x 100, so 150 is 50 away and finds index 0, while 450 is 350 away and
        // gives -1 even when it is stopped.
        int32_t found;
    } cases[] = {{true, 150.0f, 0}, {false, 150.0f, -1}, {true, 450.0f, -1}};
    for (const auto& c : cases) {
        ferry->isStopped = c.stopped;
        Run("GetStoppedFerryNear " + std::to_string(c.x) + " 50 answer");
        EXPECT_EQ(script.Int("answer"), c.found) << c.stopped << " " << c.x;
    }
}

TEST_F(FerryCommandsTest, AFerryThatDoesNotExistAnswersFalseAndIsLeftAlone) {
    const auto closed = [&](int index) {
        // The jump skips the SetVar when the condition is false, so the answer becomes 1 only if
        // the ramps are reported closed.
        Run("AreFerryRampsClosed " + std::to_string(index) + "\n GotoIfFalse no \n SetVar answer 1 \n no:");
        return script.Int("answer") == 1;
    };
    EXPECT_TRUE(closed(0));
    EXPECT_FALSE(closed(1)) << "not made";
    EXPECT_FALSE(closed(2));
    EXPECT_FALSE(closed(-1));

    Run("GetFerryHeading 1 answer");
    EXPECT_EQ(script.Int("answer"), -7) << "the result keeps its value";
}

TEST_F(FerryCommandsTest, SwitchingCollisionOffAndOnKeepsTheFerrysOwnModel) {
    CBaseModelInfo* info = CModelInfoStore::Get(FixedModel::Ferry);
    auto* own = new CCollisionModel;
    own->boundingSphere.radius = 25.0f;
    info->SetColModel(own, true);
    // The ferry and its model info point at the same collision model; the switch changes only
    // which one the info shows, and needs the ferry's pointer to find the way back.
    ferry->ownColModel = own;

    Run("SetFerryCollisionMode 1");
    EXPECT_EQ(info->GetColModel(), &CCollisionModel::Empty());
    Run("SetFerryCollisionMode 0");
    ASSERT_EQ(info->GetColModel(), own);
    // Reading the radius shows that the model's contents were kept, not just its address.
    EXPECT_EQ(own->boundingSphere.radius, 25.0f) << "the model lived through the switch";
}

} // namespace
