#include "render/scene/SceneFrame.h"
#include "render/scene/SceneQuat.h"
#include "sample/people/Clip.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/anim/BindingInstance.h"
#include "streaming/anim/ElementGroupAnimation.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "support/ModelFixture.h"
#include "support/PedAnimations.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace sample::people;
using test::IsNear;

class SamplePose : public test::ModelFixture {
protected:
    /// Starts the clip in the place of the walk.
    void Play(const Clip& clip) {
        animations.emplace(std::vector{clip.Named("walk_civi")});
        ped = CreateBindingInstance(CModelInfoStore::Get(1));
        ped->animation->rootMotion = &step;
        CAnimStore::AddAssoc(ped.get(), AnimGroupId::Man, AnimId::Walk);
        UpdateElementGroupAnimation(ped.get(), true, kFrame);
    }

    const SceneMatrix& Bone(Joint joint) {
        ped->GetSkinHierarchy()->UpdateMatrices();
        return ped->GetSkinHierarchy()->GetMatrices()[joint];
    }

    static constexpr float kFrame = 0.01f;
    std::optional<test::PedAnimations> animations;
    test::GroupPtr ped;
    CVector step;
};

TEST_F(SamplePose, TheGamePutsEachJointWhereThePoseSays) {
    const CVector wrist(0.1f, 0.45f, 0.1f);
    const CVector ankle(0.2f, 0.3f, -0.8f);
    const Pose pose =
        Pose().At({0.05f, 0, -0.2f}).Body(10, 20).Torso(15, -30).Reach(Side::Right, wrist).Foot(Side::Right, ankle);
    Play(Clip(pose.Mirrored()).Hold(1.0f));
    EXPECT_TRUE(IsNear(Bone(kLeftHand).position, {-wrist.x, wrist.y, wrist.z}, 0.01f));
    EXPECT_TRUE(IsNear(Bone(kLeftFoot).position, {-ankle.x, ankle.y, ankle.z}, 0.01f));
    EXPECT_TRUE(IsNear(Bone(kLeftFoot).right, {0, 0, -1}, 0.01f));

    const Pose plain = Pose().Arm(Side::Left, 0, 90).Arm(Side::Right, 90, 0, 90).Leg(Side::Left, 90, 90);
    EXPECT_TRUE(IsNear(plain.GetPosition(kLeftHand), {-0.78f, 0.0f, 0.45f}));
    EXPECT_TRUE(IsNear(plain.GetPosition(kRightHand), {0.22f, 0.29f, 0.72f}));
    EXPECT_TRUE(IsNear(plain.GetPosition(kLeftFoot), {-0.095f, 0.46f, -0.5f}));
    EXPECT_LT(Pose().Body(-90).Grounded().GetPosition(kHead).z, -0.9f);
}

TEST_F(SamplePose, TheBonesHaveTheAxesThatLookingAndAimingExpect) {
    Play(Clip(Pose()).Hold(1.0f));
    std::vector<SceneKeyframe>& pose = ped->GetSkinHierarchy()->pose;
    SceneQuat::Rotate(pose[kHead].rotation, {1, 0, 0}, 90.0f, SceneCombine::Replace);
    EXPECT_TRUE(IsNear(Bone(kHead).up, {-1, 0, 0}, 0.01f));
    SceneQuat::Rotate(pose[kHead].rotation, {0, 0, 1}, 90.0f, SceneCombine::Replace);
    EXPECT_TRUE(IsNear(Bone(kHead).up, {0, 0, -1}, 0.01f));
    SceneQuat::Rotate(pose[kRightUpperArm].rotation, {0, 0, 1}, -90.0f, SceneCombine::Replace);
    EXPECT_TRUE(IsNear(Bone(kRightUpperArm).right, {0, 1, 0}, 0.01f));
}

TEST_F(SamplePose, AGaitTravelsAtItsSpeedOnPlantedFeet) {
    for (const Gait& gait : {kWalk, kRun, kSprint}) {
        Play(MakeGait(gait));
        float travelled = 0.0f;
        std::optional<float> footprint;
        for (int frame = 1; frame <= 200; ++frame) {
            UpdateElementGroupAnimation(ped.get(), true, kFrame);
            travelled += step.y;
            const float shareOfStance = (kFrame * static_cast<float>(frame) - 1.0f / 15) / gait.duration / gait.stance;
            if (shareOfStance > 0.2f && shareOfStance < 0.55f) {
                const CVector ankle = Bone(kLeftFoot).position;
                footprint = footprint.value_or(travelled + ankle.y);
                EXPECT_NEAR(travelled + ankle.y, *footprint, 0.03f) << gait.speed;
                EXPECT_NEAR(ankle.z, kAnkleHeight, 0.03f) << gait.speed;
            }
        }
        EXPECT_NEAR(travelled, 2.0f * gait.speed, 0.03f);
    }
}

} // namespace
