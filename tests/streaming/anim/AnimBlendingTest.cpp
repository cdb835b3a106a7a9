/*
 * Plays small made-up animations in steps of 1/32 s and checks blending, timing, callbacks and
 * root motion. An update writes the pose for the time reached so far and then moves the time on,
 * so poses and distances lag one frame behind the steps taken. Tests add or blend in animations by
 * id, let Step run the updates and sum the root motion, and read angles back from the node poses.
 */
#include "base/MathUtil.h"
#include "peds/PedBones.h"
#include "render/scene/SceneFrame.h"
#include "sample/people/Figure.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/anim/BindingInstance.h"
#include "streaming/anim/ElementGroupAnimation.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "support/LogCapture.h"
#include "support/ModelFixture.h"
#include "support/PedAnimations.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using sample::Animation;
using sample::AnimationTrack;
using test::IsNear;

// A power of two, so times and blend amounts add up without rounding and many checks can ask for
// exact equality.
constexpr float kFrame = 1.0f / 32.0f;
constexpr int kHead = 5;
constexpr int kNeck = 4;

/// Turns a bone about z, evenly, between two angles in radians.
AnimationTrack Turning(int boneId, float from, float to, float duration = 1.0f) {
    const auto about = [](float angle) { return CQuat(0, 0, std::sin(angle / 2), std::cos(angle / 2)); };
    return {"", {{0.0f, about(from)}, {duration, about(to)}}, false, boneId};
}

AnimationTrack Travelling(const CVector& end, float duration = 1.0f) {
    return {"root", {{0.0f}, {duration / 2, {}, end / 2.0f}, {duration, {}, end}}, true};
}

std::vector<Animation> TestAnimations() {
    return {
        {"idle_stance", {Turning(kHead, 0.2f, 0.2f), Turning(kNeck, 0.2f, 0.2f)}},
        {"walk_civi", {Travelling({0.5f, 1.0f, 0.0f}), Turning(kHead, 0.0f, 1.0f)}},
        {"run_civi", {Travelling({0.0f, 2.0f, 0.0f}, 0.5f)}},
        {"walk_left", {Travelling({-1.0f, 0.0f, 0.0f})}},
        {"KO_shot_arml", {Turning(kHead, 0.0f, 1.0f, 0.5f)}},
        {"punchR", {Turning(kHead, 0.6f, 0.6f, 0.5f)}},
        {"idle_tired", {Turning(kHead, 0.4f, 1.0f, 0.0f)}},
        {"FIGHTIDLE", {Turning(kHead, 0.4f, 1.0f, 0.0f), Turning(kNeck, 0.0f, 1.0f)}},
    };
}

void Count(CAnimAssoc*, void* calls) {
    ++*static_cast<int*>(calls);
}

class AnimBlending : public test::ModelFixture {
protected:
    // Each update leaves the frame's root motion in step, which Step then sums. A ped created
    // later in a test has to be linked anew.
    AnimBlending() { ped->animation->rootMotion = &step; }

    CAnimAssoc* Add(AnimId id) { return CAnimStore::AddAssoc(ped.get(), AnimGroupId::Man, id); }
    CAnimAssoc* Blend(AnimId id, float delta) { return CAnimStore::BlendAssoc(ped.get(), AnimGroupId::Man, id, delta); }

    void Step(int frames, bool onScreen = true) {
        for (int frame = 0; frame < frames; ++frame) {
            UpdateElementGroupAnimation(ped.get(), onScreen, kFrame);
            travelled += step;
        }
    }

    float AngleOf(int boneId) const {
        const CQuat& rotation = FindNodeById(ped.get(), boneId)->pose->rotation;
        return 2.0f * std::atan2(rotation.z, rotation.w);
    }

    test::PedAnimations animations{TestAnimations()};
    test::GroupPtr ped = CreateBindingInstance(CModelInfoStore::Get(1));
    CVector step;
    CVector travelled;
};

// At 4.0 per second a frame moves a blend amount by 0.125: after 2 frames walk is at 0.25, after 7
// idle is at 0.125, and after 8 idle reaches 0 and is freed. The first animation has nothing to
// blend with and starts at 1.
TEST_F(AnimBlending, FadesOneInAndFreesTheOther) {
    int calls = 0;
    CAnimAssoc* idle = Blend(AnimId::Idle, 4.0f);
    idle->SetDeleteCallback(Count, &calls);
    EXPECT_EQ(idle->blendAmount, 1.0f);

    CAnimAssoc* walk = Blend(AnimId::Walk, 4.0f);
    Step(2);
    EXPECT_EQ(walk->blendAmount, 0.25f);
    Step(5);
    EXPECT_EQ(idle->blendAmount, 0.125f);
    Step(1);
    EXPECT_EQ(walk->blendAmount, 1.0f);
    EXPECT_FALSE(ElementGroupHasAnim(ped.get(), AnimId::Idle));
    EXPECT_EQ(calls, 1);

    // One that is there already is turned round from where it stands.
    CAnimAssoc* run = Blend(AnimId::Run, 4.0f);
    Step(6);
    // Walk stands at 0.25 after six frames and run at 0.75. Each rate is scaled by the distance
    // left, 0.75 * 4 = 3, so both arrive after the same 0.25 s.
    EXPECT_EQ(Blend(AnimId::Walk, 4.0f), walk);
    EXPECT_EQ(walk->blendDelta, 3.0f);
    EXPECT_EQ(run->blendDelta, -3.0f);
}

TEST_F(AnimBlending, RootMotionIsEvenAcrossTheWrapOnScreenOrOff) {
    for (const bool onScreen : {true, false}) {
        RemoveAllAssocs(ped.get());
        Add(AnimId::Walk);
        // The first update poses time 0 and yields no travel, so it stays out of the count. The
        // loop then covers 333 * 0.03 = 9.99 s, and the one-second cycle mostly wraps in the
        // middle of a frame.
        UpdateElementGroupAnimation(ped.get(), onScreen, 0.03f);
        float distance = 0.0f;
        for (int frame = 0; frame < 333; ++frame) {
            UpdateElementGroupAnimation(ped.get(), onScreen, 0.03f);
            ASSERT_TRUE(IsNear(step, {0.0f, 0.03f, 0.0f})) << frame;
            distance += step.y;
        }
        EXPECT_NEAR(distance, 10.0f, 0.02f);
    }
    RemoveAllAssocs(ped.get());
    CAnimStore::AddAssoc(ped.get(), AnimGroupId::PlayerLeft, AnimId::Walk);
    // Only Step adds to travelled, so it is still zero here. 49 frames give 48 / 32 = 1.5 s of
    // travel. Sideways motion counts for this cycle, whereas the 0.5 in walk_civi was left out
    // above.
    Step(49);
    EXPECT_TRUE(IsNear(travelled, {-1.5f, 0.0f, 0.0f}));
}

TEST_F(AnimBlending, MovementCyclesShareOneRate) {
    CAnimAssoc* walk = Add(AnimId::Walk);
    Step(8);
    CAnimAssoc* run = Add(AnimId::Run);
    // Run joins at the same fraction of its cycle: walk is at a quarter of 1 s, so run starts at a
    // quarter of 0.5 s.
    EXPECT_EQ(run->currentTime, 0.125f);
    walk->blendAmount = run->blendAmount = 0.5f;
    Step(12); // Half of the mean cycle, 0.75 s.
    EXPECT_NEAR(walk->currentTime, 0.75f, 1e-4f);
    EXPECT_NEAR(run->currentTime, 0.375f, 1e-4f);

    // A stopped cycle that has weight holds the other too. At weight 0 it no longer counts, and
    // walk goes on at its own rate, 4 / 32 = 0.125.
    run->speed = 0.0f;
    Step(4);
    EXPECT_NEAR(walk->currentTime, 0.75f, 1e-4f);
    run->blendAmount = 0.0f;
    Step(4);
    EXPECT_NEAR(walk->currentTime, 0.875f, 1e-4f);
}

TEST_F(AnimBlending, AOneShotFinishesOnceAndHoldsOrFades) {
    int finished = 0;
    CAnimAssoc* fall = Add(AnimId::KoShotLeftArm);
    fall->SetFinishCallback(Count, &finished);
    Step(15);
    EXPECT_EQ(finished, 0);
    Step(1);
    EXPECT_EQ(finished, 1);
    Step(30);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(fall->IsPlaying());
    EXPECT_NEAR(AngleOf(kHead), 1.0f, 0.003f);
    EXPECT_TRUE(Blend(AnimId::KoShotLeftArm, 4.0f)->IsPlaying());

    int deleted = 0;
    Add(AnimId::Punch)->SetDeleteCallback(Count, &deleted);
    // Punch takes 16 frames to reach its end at 0.5 s and 8 more to fade out.
    Step(16 + 7);
    EXPECT_EQ(deleted, 0);
    Step(1);
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(ElementGroupHasAnim(ped.get(), AnimId::Punch));

    CAnimAssoc* cutShort = Add(AnimId::Punch);
    cutShort->SetFinishCallback(Count, &finished);
    cutShort->FadeOut(-1000.0f);
    Step(1);
    // Fading out before the end also reports a finish. The count rises by just one, so the
    // replayed fall has not called back a second time.
    EXPECT_EQ(finished, 2);
}

TEST_F(AnimBlending, APartialTakesWeightOnlyOnItsOwnNodes) {
    Add(AnimId::Idle);
    Add(AnimId::Punch)->blendAmount = 0.3f;
    Step(1);
    // Punch has no neck track, so idle keeps its full weight there. No track reaches the hand,
    // which keeps the identity rotation.
    EXPECT_NEAR(AngleOf(kHead), 0.7f * 0.2f + 0.3f * 0.6f, 0.003f);
    EXPECT_NEAR(AngleOf(kNeck), 0.2f, 0.003f);
    EXPECT_EQ(FindNodeByName(ped.get(), "r hand")->pose->rotation, CQuat());

    // With this flag the head stays at 0.32; without it idle alone would bring it back to 0.2.
    FindNodeById(ped.get(), kHead)->flags.Set(AnimNodeFlag::KeepRotation);
    RemoveAssocsByFlags(ped.get(), {AssocFlag::Partial});
    Step(1);
    EXPECT_NEAR(AngleOf(kHead), 0.32f, 0.003f);
    EXPECT_EQ(GetFirstAssoc(ped.get())->animId, AnimId::Idle);
}

TEST_F(AnimBlending, ThePoseCatchesUpAfterTimeOffScreenAndRestsInAPause) {
    Add(AnimId::Walk);
    Step(48, false);
    Step(1);
    // 49 frames pose 48 / 32 = 1.5 s, half way into the second cycle. The first paused update then
    // shows the time that the last frame had reached, and the rest stay there.
    EXPECT_NEAR(AngleOf(kHead), 0.5f, 0.003f);
    for (int frame = 0; frame < 10; ++frame) {
        UpdateElementGroupAnimation(ped.get(), true, 0.0f);
    }
    EXPECT_NEAR(AngleOf(kHead), 0.5f + kFrame, 0.003f);
}

TEST_F(AnimBlending, LoopsWithoutLengthHoldTheirFirstKey) {
    // IdleTired has no length at all. FightIdle lasts 1 s through its neck track, but its head
    // track has both keys at time 0. Neither may show the second key, 1.0, even when started from
    // a time as large as 1e30.
    for (const AnimId id : {AnimId::IdleTired, AnimId::FightIdle}) {
        RemoveAllAssocs(ped.get());
        CAnimAssoc* assoc = Add(id);
        assoc->SetCurrentTime(1e30f);
        Step(3, false);
        Step(40);
        EXPECT_NEAR(AngleOf(kHead), 0.4f, 0.003f);
    }
    CAnimAssoc* walk = Add(AnimId::Walk);
    walk->SyncTime(Add(AnimId::IdleTired));
    EXPECT_EQ(walk->currentTime, 0.0f);
}

// The walk is the twelfth association and, as the oldest, is left out of the blending: a rate of
// -1000 would end it in one frame, yet it keeps weight 1 while its time still moves on.
TEST_F(AnimBlending, OnlyElevenTakePart) {
    CAnimAssoc* oldest = Add(AnimId::Walk);
    oldest->FadeOut(-1000.0f);
    for (int i = 0; i < 11; ++i) {
        Add(AnimId::Idle);
    }
    Step(4);
    EXPECT_EQ(oldest->blendAmount, 1.0f);
    EXPECT_GT(oldest->currentTime, 0.0f);
}

TEST_F(AnimBlending, CallbacksMayChangeAnything) {
    const AssocCallback replaceAll = [](CAnimAssoc*, void* owner) {
        SceneElementGroup* group = static_cast<test::GroupPtr*>(owner)->get();
        RemoveAllAssocs(group);
        CAnimStore::AddAssoc(group, AnimGroupId::Man, AnimId::Run);
    };
    const AssocCallback destroyOwner = [](CAnimAssoc*, void* owner) { static_cast<test::GroupPtr*>(owner)->reset(); };
    for (const AssocCallback callback : {replaceAll, destroyOwner}) {
        for (const bool whileFading : {true, false}) {
            ped = CreateBindingInstance(CModelInfoStore::Get(1));
            // The association that calls back has a neighbour added before it and one added after,
            // so the update must not follow a link it saved before the callback ran.
            Add(AnimId::Idle);
            CAnimAssoc* middle = Add(AnimId::Punch);
            Add(AnimId::Walk);
            middle->SetFinishCallback(callback, &ped);
            if (whileFading) {
                middle->FadeOut(-1000.0f);
            }
            // 20 frames outlast the 16 of punch. Once the ped is gone, the remaining updates are
            // given null.
            Step(20);
            ASSERT_EQ(ped == nullptr, callback == destroyOwner);
            if (ped != nullptr) {
                EXPECT_EQ(GetFirstAssoc(ped.get())->animId, AnimId::Run);
                EXPECT_EQ(GetFirstAssoc(ped.get())->GetNext(), nullptr);
            }
        }
    }
}

TEST_F(AnimBlending, EachKindOfRootSplitsPoseAndTravelInItsOwnWay) {
    enum Mode { NoOutput, Planar, Full };
    struct Case {
        bool skinned;
        Mode mode;
        float height; ///< Half way through the animation, like the next two.
        CVector translation;
        CVector travel;
    };
    constexpr CVector kRest(10, 20, 1);
    // In Planar mode x and z go to the pose and y to the travel. A skinned root adds its rest
    // position, but the share of the rest height shrinks as the root drops: at heights -0.25, -0.5
    // and -1 it is 1, 0.75 and 0, so the second gives -0.5 + 0.75 * 1 = 0.25. An unskinned root
    // adds no rest position in this mode.
    const Case cases[] = {
        {true, NoOutput, 0.5f, kRest, {}},
        {true, Planar, -0.25f, {11, 20, 0.75f}, {0, 2, 0}},
        {true, Planar, -0.5f, {11, 20, 0.25f}, {0, 2, 0}},
        {true, Planar, -1.0f, {11, 20, -1.0f}, {0, 2, 0}},
        {true, Full, 0.5f, kRest, {1, 2, 0.5f}},
        {false, NoOutput, 0.5f, {11, 22, 1.5f}, {}},
        {false, Planar, 0.5f, {1, 0, 0.5f}, {0, 2, 0}},
        {false, Full, 0.5f, kRest, {1, 2, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        test::LoadAnimations("lift", {{"lift", {Travelling({2, 4, c.height * 2})}}});
        ped = c.skinned ? CreateBindingInstance(CModelInfoStore::Get(1)) : test::GroupPtr(test::NewGroup());
        if (!c.skinned) {
            // Create gives null for a group that has no frame below its own.
            test::AddFrame(ped->GetFrame(), "Root");
        }
        CElementGroupAnimData* data = CElementGroupAnimData::Create(ped.get());
        CAnimFrameNode& root = data->nodes.front();
        root.restTranslation = kRest;
        root.flags.Set(AnimNodeFlag::FullRootMotion, c.mode == Full);
        data->rootMotion = c.mode == NoOutput ? nullptr : &step;
        step = travelled = {};

        auto* assoc = new CAnimAssoc;
        assoc->Init(ped.get(), CAnimStore::FindAnimInFile("lift", CAnimStore::FindFile("lift")));
        assoc->flags.Set(AssocFlag::RootMotion);
        assoc->Start();
        data->AddAssoc(assoc);
        // 17 frames give 16 / 32 = 0.5 s of motion, half of the animation.
        Step(17);
        EXPECT_TRUE(IsNear(c.skinned ? root.pose->translation : root.frame->localMatrix.position, c.translation));
        EXPECT_TRUE(IsNear(travelled, c.travel));
    }
}

TEST_F(AnimBlending, NodesFollowTheSkinOrTheFrames) {
    std::array<CAnimFrameNode*, kPedBoneTableSize> bones{};
    FillPedNodeTable(ped.get(), bones);
    EXPECT_EQ(bones[0], nullptr);
    EXPECT_EQ(bones[static_cast<size_t>(PedBodyPart::RightHand)]->boneId, 24);

    const test::GroupPtr prop(test::NewGroup());
    EXPECT_EQ(CElementGroupAnimData::Create(prop.get()), nullptr);
    SceneFrame* last = test::AddFrame(prop->GetFrame(), "lid");
    SceneFrame* first = test::AddFrame(prop->GetFrame(), "body", {1, 2, 3});
    SceneFrame* middle = test::AddFrame(first, "LID");
    const auto& nodes = CElementGroupAnimData::Create(prop.get())->nodes;
    ASSERT_EQ(nodes.size(), 3u);
    // Nodes are in depth-first order, with the child added last coming first, and the group's own
    // frame gets none. Both LID and lid match the name looked up below, and the later node wins.
    EXPECT_EQ(std::tuple(nodes[0].frame, nodes[1].frame, nodes[2].frame), std::tuple(first, middle, last));
    EXPECT_EQ(nodes[0].restTranslation, CVector(1, 2, 3));
    EXPECT_EQ(FindNodeByName(prop.get(), "Lid"), &nodes[2]);

    sample::Model centipede = sample::people::MakeFigure("centipede");
    centipede.skeleton.resize(49, {"leg", 99, 0});
    const LogCapture log;
    EXPECT_EQ(CElementGroupAnimData::Create(test::ReadModel(centipede).get()), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
}

} // namespace
