/*
 * Follows a spike strip from the officer's throw to the bars on the road and the tyres they burst.
 * TryDeploy reserves the bars and sets the officer's state, and Update brings them into the world
 * once the throw has played long enough, then unfolds them by game time. Timer, officer animation
 * and strip must therefore advance together, which the fixture's helpers take care of.
 */
#include "world/objects/SpikeStrip.h"

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "render/scene/SceneElementGroup.h"
#include "streaming/anim/AnimAssoc.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "support/LogCapture.h"
#include "support/PhysicsWorld.h"
#include "support/VectorMatchers.h"
#include "world/Pools.h"

#include <gtest/gtest.h>

namespace {

using test::IsNear;

/// From one pair of bars to the next when the strip is fully open: 1.8 sin 59 degrees.
constexpr float kPitch = 1.5429f;

class SpikeStrip : public testing::Test, protected test::PhysicsWorld {
protected:
    SpikeStrip() {
        AddGround();
        AddModel(sample::CollisionShape().AddSphere({}, 0.9f), "plc_stinger");
    }

    /// Gives the officer a throw that has played for that long.
    void SetThrowTime(float seconds) {
        // The animation is attached once; later calls only move its time.
        if (throwing == nullptr) {
            SceneElementGroup* body = SceneElementGroup::Create();
            officer->renderObject = body;
            throwing = new CAnimAssoc;
            throwing->animId = AnimId::ThrowUnderarm;
            CElementGroupAnimData* animation = CElementGroupAnimData::Attach(body);
            animation->AllocNodes(1);
            animation->AddAssoc(throwing);
        }
        throwing->currentTime = seconds;
    }

    void UpdateAt(uint32_t time) {
        CFrameTimer::gameTime = time;
        strip.Update();
    }

    void Lay() {
        // The strip starts at game time 0, leaves the hand at 400 and is fully open at 2500.
        strip.TryDeploy(*officer);
        SetThrowTime(0.4f);
        UpdateAt(400);
        UpdateAt(2500);
    }

    CPed* officer = AddPed({20, 20, 1.04f});
    CAnimAssoc* throwing = nullptr;
    CSpikeStrip strip;
};

TEST_F(SpikeStrip, LeavesTheHandAndOpensToTwelveBarsInTwoAndAHalfSeconds) {
    strip.TryDeploy(*officer);
    EXPECT_EQ(officer->state, ePedState::DeployStinger);
    SetThrowTime(0.39f);
    UpdateAt(390);
    // The bars already exist but are not in the world until the throw has played for 0.4 seconds.
    EXPECT_FALSE(CObject::IsValidPointer(strip.segments[0]));
    SetThrowTime(0.4f);
    UpdateAt(400);
    UpdateAt(1250);
    // Halfway through the time a pair takes up 1.8 sin 30 degrees = 0.9. The last bar belongs to
    // the sixth pair, hence 6 * 0.9.
    EXPECT_THAT(strip.segments[11]->GetPosition(), IsNear({20, 20 + 6 * 0.9f, 0.15f}, 1e-3f));
    UpdateAt(2500);
    EXPECT_EQ(strip.state, SpikeStripState::Unfolding);
    for (int i = 0; i < 12; ++i) {
        const CStingerSegment& bar = *strip.segments[i];
        EXPECT_TRUE(CObject::IsValidPointer(&bar));
        // Both bars of a pair share one position and differ only in heading, so they cross. Bars 4
        // and 5 form the third pair, at y = 20 + 3 * 1.5429 = 24.63.
        EXPECT_THAT(bar.GetPosition(), IsNear({20, 20 + static_cast<float>(i / 2 + 1) * kPitch, 0.15f}, 1e-3f));
        EXPECT_NEAR(RadToDeg(bar.GetHeading()), i % 2 == 0 ? 150.0f : 30.0f, 1e-2f);
    }
    UpdateAt(2501);
    EXPECT_EQ(strip.state, SpikeStripState::Laid);
    strip.RemoveSegments();
    EXPECT_EQ(CPools::ObjectPool->CountUsed(), 0);
}

TEST_F(SpikeStrip, StopsGrowingAtAWall) {
    AddBlock({10, 24.8f, 0}, {30, 25, 3});
    Lay();
    // The third pair would be centred at y = 24.63, only 0.17 short of the wall, so the last bars
    // stay with the second pair at 23.09.
    EXPECT_NEAR(strip.segments[11]->GetPosition().y, 20 + 2 * kPitch, 1e-3f);
}

TEST_F(SpikeStrip, BurstsOnlyAWheelThatIsOnTheGroundAndOnABar) {
    Lay();
    test::BareCar* car = AddCar({20, 24, 1});
    car->wheelContacts[1].point = car->wheelContacts[2].point = strip.segments[4]->GetPosition();
    car->wheelContacts[3].point = {21, 24, 0};
    // A ratio of 1 means the wheel hangs free. Wheel 1 is both down and on a bar; wheel 2 is on a
    // bar but in the air, and wheel 3 is down but beside the strip.
    car->prevSpringRatio = {1.0f, 0.5f, 1.0f, 0.5f};
    strip.Update();
    EXPECT_THAT(car->burstTyres, testing::ElementsAre(15, 15)) << "once for each bar of the pair";
}

TEST_F(SpikeStrip, IsRefusedAsAThirdAndWhenThePoolIsShort) {
    std::array<CSpikeStrip, 2> others;
    for (CSpikeStrip& other : others) {
        other.TryDeploy(*AddPed({30, 30, 1}));
    }
    strip.TryDeploy(*officer);
    EXPECT_FALSE(strip.active);

    // This frees a place among the two strips allowed, so the next refusal can only come from the
    // pool.
    others[0].RemoveSegments();
    // A strip needs 12 bars, and the loop ends with 11 places free.
    while (CPools::ObjectPool->CountFree() >= 12) {
        new CObject;
    }
    const LogCapture log;
    strip.TryDeploy(*officer);
    EXPECT_FALSE(strip.active);
    // These are the bars of the other strip that is still out; the refused one left none behind.
    EXPECT_EQ(CStingerSegment::count, 12);
    EXPECT_NE(officer->state, ePedState::DeployStinger);
    EXPECT_EQ(log.lines.size(), 1u);
}

} // namespace
