/*
 * Checks which speech sample GetPedCommentSample picks for a ped's model, a comment type and a
 * random number. The fixture fixes the clock and the random numbers, and Say sets the model and
 * the first random number before each request. Requests affect each other through the last comment
 * stored in the ped, so the order of calls within a test matters.
 */
#include "audio/entities/EntitySounds.h"
#include "audio/manager/AudioManager.h"
#include "base/FrameTimer.h"
#include "peds/PedState.h"
#include "support/PedFixture.h"

#include <gtest/gtest.h>

namespace {

// Returned when nothing is said, and also stored as the last comment once that is forgotten.
constexpr int32_t kNone = 5662;

class PedCommentsTest : public test::PedFixture {
protected:
    PedCommentsTest() {
        ped = AddPed();
        ped->audioHandle = 4; // Low bits 0: the frame's first random number.
        ped->speech.nextCommentTime = 0;
        CFrameTimer::gameTime = 1000;
        gAudioManager.random = {0, 0, 0, 0, 0};
    }

    int32_t Say(int model, int32_t type, uint32_t random) {
        ped->modelIndex = static_cast<int16_t>(model);
        gAudioManager.random[0] = random;
        return gAudioManager.GetPedCommentSample(ped, type);
    }

    CPed* ped = nullptr;
};

TEST_F(PedCommentsTest, NeverRepeatsTheLastVariant) {
    // Model 10 says type 119 from 3127 + 16, two variants.
    EXPECT_EQ(Say(10, 119, 0), 3143);
    // The numbers are all even, so each picks the first of two variants, 3143. Right after 3143
    // was said the choice moves on to 3144; after 3144 it stands.
    for (uint32_t random : {0u, 2u, 4u}) {
        EXPECT_EQ(Say(10, 119, random), 3144);
        EXPECT_EQ(Say(10, 119, random), 3143);
    }
    // The last of a run wraps to its first.
    ped->speech.lastCommentSample = 3129;
    EXPECT_EQ(Say(10, 156, 2), 3127);
    EXPECT_EQ(ped->speech.lastCommentSample, 3127);
}

TEST_F(PedCommentsTest, SilentTypesForgetOrKeepTheLastComment) {
    ped->speech.lastCommentSample = 3000;
    EXPECT_EQ(Say(11, 137, 0), kNone); // Kept.
    EXPECT_EQ(ped->speech.lastCommentSample, 3000);
    EXPECT_EQ(Say(11, 143, 0), kNone); // Forgotten.
    EXPECT_EQ(ped->speech.lastCommentSample, kNone);
    EXPECT_EQ(Say(77, 103, 0), kNone);
    EXPECT_EQ(Say(78, 107, 0), kNone);
}

TEST_F(PedCommentsTest, FallsBackToItsGenericVoice) {
    // 30 mod 28 and 18 mod 16 both leave 2, the offset from the first sample.
    EXPECT_EQ(Say(10, 103, 30), 2587 + 2); // The first generic voice: 28 variants.
    EXPECT_EQ(Say(17, 103, 18), 1464 + 2); // The second: 16 variants.
    EXPECT_EQ(Say(10, 150, 0), kNone);
}

TEST_F(PedCommentsTest, KnockedDownOrWaitingSaysOnlyCriesOfPain) {
    ped->state = ePedState::KnockedDown;
    EXPECT_EQ(Say(10, 119, 0), kNone);
    EXPECT_EQ(Say(0, 104, 0), 4797); // The player's cry of pain.
    ped->state = ePedState::Idle;
    // The largest unsigned time. Compared as signed it would be -1, long past, and the ped would
    // speak.
    ped->speech.nextCommentTime = 0xFFFFFFFFu;
    EXPECT_EQ(Say(10, 119, 0), kNone);
    ped->speech.nextCommentTime = 2000;
    EXPECT_EQ(Say(10, 119, 0), kNone);
    CFrameTimer::gameTime = 2000;
    EXPECT_EQ(Say(10, 119, 0), 3143);
}

TEST_F(PedCommentsTest, SixVoicesOfModel1AreSpacedBy22) {
    ped->audioHandle = 7; // Voice 1; random number 3.
    gAudioManager.random[3] = 0;
    ped->modelIndex = 1;
    EXPECT_EQ(gAudioManager.GetPedCommentSample(ped, 129), 782 + 22);
    // The last comment is stored without the voice's offset: 804 is returned, 782 kept.
    EXPECT_EQ(ped->speech.lastCommentSample, 782);
}

TEST_F(PedCommentsTest, PlayerSaysAGatedTypeOnEveryFourthRequest) {
    gAudioManager.playerVoiceSet = 1;
    gAudioManager.playerSilent = false;
    const int32_t first = Say(0, 121, 3);
    EXPECT_EQ(first, 4926 + 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Say(0, 121, 3), kNone) << i;
    }
    EXPECT_EQ(Say(0, 121, 3), 4926 + 4); // Not the same line twice.
    gAudioManager.playerSilent = true;
    EXPECT_EQ(Say(0, 104, 3), kNone);
    gAudioManager.playerSilent = false;
}

} // namespace
