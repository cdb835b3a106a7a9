/*
 * Runs the sample people's clips through the game's own animation update and checks where the
 * bones end up. Play binds one clip to a new ped and advances it a single frame; Bone then turns
 * the ped's current pose into matrices and hands one back. Clips held at one pose serve to check
 * positions and axes, while the gaits run on for 200 more frames and add up the root movement left
 * in step. The bike clips are sampled directly, without a ped.
 */
#include "render/scene/SceneFrame.h"
#include "render/scene/SceneQuat.h"
#include "sample/people/AnimationSet.h"
#include "sample/people/Skeleton.h"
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
        // One frame has already passed when Play returns, so Bone can be asked at once. The gait
        // test counts its 200 frames after this one.
        UpdateElementGroupAnimation(ped.get(), true, kFrame);
    }

    const SceneMatrix& Bone(Joint joint) {
        // The matrices are worked out anew on each call, so a test can edit the hierarchy's pose
        // and see the effect without another animation update.
        ped->GetSkinHierarchy()->UpdateMatrices();
        return ped->GetSkinHierarchy()->GetMatrices()[joint];
    }

    static constexpr float kFrame = 0.01f;
    std::optional<test::PedAnimations> animations;
    test::GroupPtr ped;
    CVector step;
};

TEST_F(SamplePose, TheGamePutsEachJointWhereThePoseSays) {
    const Pose pose = kStand.Hips(0.05f, 0, -0.2f).RightHand(-0.1f, 0.45f, -0.15f).RightFoot(0.2f, 0.3f, 0.16f);
    // The right limbs are posed but the left bones are read, which tests the mirroring too: the
    // foot's x of 0.2 comes out as -0.2, while its y stays 0.3.
    Play(Clip::Held(pose.Mirrored()));
    EXPECT_TRUE(IsNear(Bone(kLeftHand).position, {-0.17f, 0.45f, 0.1f}, 0.01f));
    EXPECT_TRUE(IsNear(Bone(kLeftFoot).position, {-0.2f, 0.3f, -0.8f}, 0.01f));
    EXPECT_TRUE(IsNear(Bone(kLeftFoot).right, {0, 0, -1}, 0.01f));
}

TEST_F(SamplePose, AKnockoutEndsWithTheHeadOnTheGround) {
    const AnimationSet set = MakeAnimations();
    for (const char* name : {"KO_shot_front", "KO_skid_front"}) {
        // Holding the last pose lets the single frame in Play show the end of the fall.
        Play(Clip::Held(set.Get(name).poseAt(set.Get(name).duration)));
        EXPECT_NEAR(Bone(kHead).position.z, -0.9f, 0.1f) << name;
    }
}

TEST_F(SamplePose, ABikeClipIsNamedForTheWayTheRiderMoves) {
    // The game plays the "R" clips at a bike's left side and reads its entry points from them, so the rider who
    // gets on with one moves to the right, and gets off with the "RHS" one back to the left.
    const AnimationSet set = MakeAnimations();
    for (const char* group : {"BIKEs_", "BIKEv_", "BIKEh_", "BIKEd_"}) {
        // Sideways movement over the whole clip: x at its end less x at its start, positive to the
        // right.
        const auto travel = [&set, group](const std::string& name) {
            const Clip& clip = set.Get(group + name);
            return clip.poseAt(clip.duration).place.x - clip.poseAt(0.0f).place.x;
        };
        EXPECT_GT(travel("jumponR"), 0.3f) << group;
        EXPECT_LT(travel("jumponL"), -0.3f) << group;
        EXPECT_LT(travel("getoffRHS"), -0.3f) << group;
        EXPECT_GT(travel("getoffLHS"), 0.3f) << group;
    }
}

TEST_F(SamplePose, TheBonesHaveTheAxesThatLookingAndAimingExpect) {
    Play(Clip::Held(kStand));
    std::vector<SceneKeyframe>& pose = ped->GetSkinHierarchy()->pose;
    SceneQuat::Rotate(pose[kHead].rotation, {1, 0, 0}, 90.0f, SceneCombine::Replace);
    EXPECT_TRUE(IsNear(Bone(kHead).up, {-1, 0, 0}, 0.01f));
    // Replace drops the turn made before, so this check does not build on the first one.
    SceneQuat::Rotate(pose[kHead].rotation, {0, 0, 1}, 90.0f, SceneCombine::Replace);
    EXPECT_TRUE(IsNear(Bone(kHead).up, {0, 0, -1}, 0.01f));
    SceneQuat::Rotate(pose[kRightUpperArm].rotation, {0, 0, 1}, -90.0f, SceneCombine::Replace);
    EXPECT_TRUE(IsNear(Bone(kRightUpperArm).right, {0, 1, 0}, 0.01f));
}

TEST_F(SamplePose, AGaitTravelsAtItsSpeedOnPlantedFeet) {
    struct Gait {
        const char* name;
        float speed;
        float stance;
    };
    const AnimationSet set = MakeAnimations();
    for (const Gait& gait :
         {Gait{"walk_player", 1.5f, 0.55f}, Gait{"run_player", 4.6f, 0.28f}, Gait{"sprint_civi", 7.0f, 0.24f}}) {
        const Clip& cycle = set.Get(gait.name);
        Play(cycle);
        float travelled = 0.0f;
        std::optional<float> footprint;
        for (int frame = 1; frame <= 200; ++frame) {
            UpdateElementGroupAnimation(ped.get(), true, kFrame);
            travelled += step.y;
            // The share is not wrapped at the end of a cycle, so only the first stance is checked,
            // not later ones.
            const float shareOfStance = (kFrame * static_cast<float>(frame) - 1.0f / 15) / cycle.duration / gait.stance;
            if (shareOfStance > 0.2f && shareOfStance < 0.55f) {
                const CVector ankle = Bone(kLeftFoot).position;
                // The first frame inside the window sets the footprint. On a planted foot the
                // ankle slides back as fast as the ped travels, so the sum of the two has to stay
                // the same.
                footprint = footprint.value_or(travelled + ankle.y);
                EXPECT_NEAR(travelled + ankle.y, *footprint, 0.03f) << gait.speed;
                EXPECT_NEAR(ankle.z, kAnkleHeight, 0.03f) << gait.speed;
            }
        }
        // 200 frames of 0.01 s make 2 s, so the walk at 1.5 has to cover 3.0.
        EXPECT_NEAR(travelled, 2.0f * gait.speed, 0.03f);
    }
}

} // namespace
