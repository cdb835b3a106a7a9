/*
 * Turns a ped's head, arm and torso through its ik member and measures where the bones end up. A
 * turn is spread over many calls: the angle reached stays in ik from one frame to the next, while
 * the pose it is applied to is rebuilt each time. The tests therefore work through Repeat, which
 * plays the part of the frame update, and read the result of the last call together with the bone
 * matrices it left.
 */
#include "base/MathUtil.h"
#include "render/scene/SceneMatrix.h"
#include "streaming/anim/ElementGroupAnimation.h"
#include "support/PedFixture.h"

namespace {

class PedIK : public test::PedFixture {
protected:
    /// The turn is made on top of a fresh pose in each frame, as the update makes it.
    template <class Turn>
    auto Repeat(int frames, Turn turn) {
        // Only the last frame's result is returned, so a part that arrived early must still report
        // so at the end. The turn has to return a value, since result is declared with its type.
        decltype(turn()) result{};
        for (int frame = 0; frame < frames; ++frame) {
            ped->flags.Clear(EntityFlag::OffScreen);
            // These marks belong to one frame. Left standing, they would tell the next frame that
            // its parts had already been turned.
            ped->ik.flags.Clear({PedIKFlag::ForearmTurned, PedIKFlag::ArmTurned, PedIKFlag::HeadTurned,
                                 PedIKFlag::TorsoTurnedByLook, PedIKFlag::TorsoTurnedByAim});
            SceneElementGroup* body = ped->GetElementGroup();
            // The order matters: the animation lays down the pose, the turn changes it, and the
            // bone matrices are computed last so that the checks see the turned bones.
            UpdateElementGroupAnimation(body, true, 0.02f);
            result = turn();
            ped->UpdateBoneMatrices();
        }
        return result;
    }

    float DegreesOff(const CVector& direction, PedBodyPart from, const CVector& target) const {
        // Rounding can push the product of two unit vectors slightly above 1, where acos gives no
        // number, so it is capped. The angle is measured from the bone itself, not from the ped's
        // position.
        return RadToDeg(std::acos(
            std::min(DotProduct(direction.Normalised(), (target - ped->GetBonePosition(from)).Normalised()), 1.0f)));
    }

    // Two frames without a turn fill the bone matrices before a test reads them. The lambda
    // returns 0 only because Repeat needs a value.
    void SetUp() override {
        Repeat(2, [] { return 0; });
    }

    CPed* ped = AddPed({}, kHalfPi); ///< Faces west.
};

TEST_F(PedIK, TheFaceComesToPointAtTheTargetAndBack) {
    // Seen from the ped, the first target is about 11 degrees to the left, the second about 53
    // degrees to the right, and the third ahead but far below the head.
    for (const CVector& target :
         {CVector(-10.0f, -2.0f, 1.6f), CVector(-6.0f, 8.0f, 1.6f), CVector(-10.0f, 0.0f, -3.0f)}) {
        EXPECT_EQ(Repeat(20, [&] { return ped->ik.LookAtPosition(target); }), LookResult::Reached);
        // The head bone's up axis is the one the face points along.
        EXPECT_LT(DegreesOff(ped->GetBoneMatrix(PedBodyPart::Head)->up, PedBodyPart::Head, target), 6.0f);
    }
    // This target is behind the ped and slightly to its right. Yaw is negative to the right, so
    // the head stops at minus a quarter turn.
    EXPECT_EQ(Repeat(30, [&] { return ped->ik.LookAtPosition({10.0f, 0.5f, 1.6f}); }), LookResult::Blocked);
    EXPECT_NEAR(ped->ik.headYaw, -kHalfPi, 1e-4f);

    EXPECT_TRUE(Repeat(15, [&] { return ped->ik.RestoreLookAt(); }));
    EXPECT_LT(DegreesOff(ped->GetBoneMatrix(PedBodyPart::Head)->up, PedBodyPart::Head, {-100.0f, 0.0f, 1.6f}), 12.0f);
}

TEST_F(PedIK, TheArmComesToPointAtTheTarget) {
    ped->ik.flags.Set(PedIKFlag::AimWithArm);
    // Nearly straight ahead, a full quarter turn to the right, and to the right and upwards. The
    // upper arm points along its bone's right axis.
    for (const CVector& target :
         {CVector(-20.0f, 1.0f, 1.5f), CVector(0.0f, 20.0f, 1.5f), CVector(-15.0f, 10.0f, 10.0f)}) {
        EXPECT_TRUE(Repeat(20, [&] { return ped->ik.AimWeaponAt(target); }));
        EXPECT_LT(DegreesOff(ped->GetBoneMatrix(PedBodyPart::RightUpperArm)->right, PedBodyPart::RightUpperArm, target),
                  6.0f);
    }
}

TEST_F(PedIK, TheTorsoAimsOnlyWithinItsLimit) {
    // The ped's heading is 90 degrees, so 40 more should bring the torso to 130. The 60 asked for
    // next lies past the limit and is never reached.
    EXPECT_TRUE(Repeat(10, [&] { return ped->ik.AimWeapon(kHalfPi + DegToRad(40.0f), 0.0f); }));
    EXPECT_NEAR(ped->GetBoneMatrix(PedBodyPart::Torso)->up.Heading(), DegToRad(130.0f), 0.1f);
    EXPECT_FALSE(Repeat(10, [&] { return ped->ik.AimWeapon(kHalfPi + DegToRad(60.0f), 0.0f); }));
    // Six calls do not bring the torso back from there; the seventh does.
    EXPECT_FALSE(Repeat(6, [&] { return ped->ik.RestoreTorso(); }));
    EXPECT_TRUE(Repeat(1, [&] { return ped->ik.RestoreTorso(); }));
}

TEST_F(PedIK, TheHeadTurnsByItsRatePerCallAndStopsAtItsLimit) {
    ped->ik.flags.Set(PedIKFlag::HeadOnly);
    // Two calls do not cover the 40 degrees; the third does.
    EXPECT_EQ(Repeat(2, [&] { return ped->ik.LookInDirection(ped->heading + DegToRad(40.0f), 0.0f); }),
              LookResult::Turning);
    EXPECT_EQ(Repeat(1, [&] { return ped->ik.LookInDirection(ped->heading + DegToRad(40.0f), 0.0f); }),
              LookResult::Reached);
    EXPECT_NEAR(RadToDeg(ped->ik.headYaw), 40.0f, 2.0f);
    // Back at ten degrees a call: four calls from forty.
    int calls = 0;
    // The call that succeeds ends the loop uncounted, hence calls + 1 below. The cap of 20 keeps a
    // head that never returns from hanging the test.
    while (!Repeat(1, [&] { return ped->ik.RestoreLookAt(); }) && calls < 20) {
        ++calls;
    }
    EXPECT_EQ(calls + 1, 4);
    EXPECT_EQ(Repeat(1, [&] { return ped->ik.LookInDirection(ped->heading + DegToRad(10.0f), 0.0f); }),
              LookResult::Reached);
    // Straight behind, the head goes no further than its limit.
    EXPECT_EQ(Repeat(12, [&] { return ped->ik.LookInDirection(ped->heading + kPi, 0.0f); }), LookResult::Blocked);
    // Straight behind is equally far both ways, so the side is left open and only the size is
    // checked.
    EXPECT_NEAR(std::abs(ped->ik.headYaw), kHalfPi, 1e-4f);
}

TEST_F(PedIK, ABodyPartThatIsNoBoneGivesThePedsPositionAndTurnsNothing) {
    // The first index past the end of the bone table.
    const auto notAPart = static_cast<PedBodyPart>(kPedBoneTableSize);
    CVector position;
    EXPECT_FALSE(ped->GetBodyPartPosition(position, PedBodyPart::None));
    EXPECT_EQ(position, CVector(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(ped->GetBodyPartPosition(position, notAPart));
    EXPECT_EQ(ped->GetBonePosition(notAPart), ped->GetPosition());
    // Must leave the skeleton as it is; the head is still found above the ped's position
    // afterwards.
    ped->TurnBone(notAPart, {1.0f, 0.0f, 0.0f}, 1.0f, SceneCombine::Replace);
    EXPECT_TRUE(ped->GetBodyPartPosition(position, PedBodyPart::Head));
    EXPECT_GT(position.z, ped->GetPosition().z);

    // Without a skeleton every bone is where the ped stands.
    auto* bare = new CPed(ePedType::CivMale);
    bare->SetPosition({5.0f, 6.0f, 7.0f});
    EXPECT_EQ(bare->GetBonePosition(PedBodyPart::Head), bare->GetPosition());
    delete bare;
}

} // namespace
