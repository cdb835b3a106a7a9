/*
 * Follows lines of mission speech through the manager's five slots: load by key, ask until loaded,
 * start, then service once a frame until the line has ended. No sound device is opened, so a line
 * fails to decode and its playing is faked for a fixed time, which keeps scripts that wait for it
 * moving. The last tests leave the manager uninitialised, where the answers come from counting the
 * calls.
 */
#include <gtest/gtest.h>

#include <memory>

#include "audio/device/SampleManager.h"
#include "audio/manager/AudioManager.h"
#include "control/camera/Camera.h"

namespace {

// The sample number of a slot that holds no line.
constexpr int32_t kEmpty = 5662;

/// A manager as after initialisation, but with no sound device: no line ever decodes.
struct MissionSpeechTest : testing::Test {
    std::unique_ptr<CAudioManager> manager = std::make_unique<CAudioManager>();

    void SetUp() override {
        gCamera.m_matrix = CMatrix();
        manager->initialised = true;
    }
    void TearDown() override { manager->initialised = false; }

    /// Asks for the state until the slot reports loaded; false when it never does.
    bool WaitLoaded(int slot) {
        // No service runs in this loop, so any progress towards loaded is made by the query
        // itself.
        for (int i = 0; i < 100; ++i) {
            if (manager->GetMissionSpeechState(slot) == 1) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(MissionSpeechTest, KeysAreFoundWithoutRegardToCaseAndUnknownOnesChangeNothing) {
    manager->LoadMissionSpeech(0, "harb001");
    EXPECT_EQ(manager->missionSpeech[0].sample, 330);
    manager->LoadMissionSpeech(1, "NOSUCH");
    EXPECT_EQ(manager->missionSpeech[1].sample, kEmpty);
    EXPECT_FALSE(WaitLoaded(1));
    // HARB001 is a prefix of this key, so a match on the first seven characters alone would
    // wrongly find it.
    manager->LoadMissionSpeech(1, "HARB0011"); // a longer key is another key
    EXPECT_EQ(manager->missionSpeech[1].sample, kEmpty);
}

TEST_F(MissionSpeechTest, ALineThatNeverDecodesIsFakedForNinetyFrames) {
    manager->LoadMissionSpeech(0, "HARB002");
    ASSERT_TRUE(WaitLoaded(0));
    EXPECT_TRUE(manager->missionSpeech[0].failed);
    manager->StartMissionSpeech(0);
    for (int frame = 1; frame <= 90; ++frame) {
        manager->ServiceMissionSpeech();
        ASSERT_TRUE(manager->IsMissionSpeechPlaying(0)) << "frame " << frame;
        ASSERT_FALSE(manager->HasMissionSpeechEnded(0)) << "frame " << frame;
    }
    // The 91st service ends the line: the 90 before it all left it playing.
    manager->ServiceMissionSpeech();
    EXPECT_TRUE(manager->HasMissionSpeechEnded(0));
    EXPECT_FALSE(manager->IsMissionSpeechPlaying(0));
}

TEST_F(MissionSpeechTest, SlotsWithoutAChannelPlayFakedLines) {
    for (int slot = 2; slot <= 4; ++slot) {
        manager->LoadMissionSpeech(slot, "DOCK010");
        ASSERT_TRUE(WaitLoaded(slot));
        manager->StartMissionSpeech(slot);
        for (int frame = 1; frame <= 90; ++frame) {
            manager->ServiceMissionSpeech();
        }
        EXPECT_TRUE(manager->IsMissionSpeechPlaying(slot)) << slot;
        manager->ServiceMissionSpeech();
        EXPECT_TRUE(manager->HasMissionSpeechEnded(slot)) << slot;
    }
}

// A script that waits on such a slot is told loaded and ended, so it does not hang, and the calls
// that would write to it leave the five real slots empty.
TEST_F(MissionSpeechTest, SlotsOutsideTheFiveAnswerAsFinished) {
    for (int slot : {-1, 5, 7}) {
        EXPECT_EQ(manager->GetMissionSpeechState(slot), 1) << slot;
        EXPECT_TRUE(manager->HasMissionSpeechEnded(slot)) << slot;
        manager->LoadMissionSpeech(slot, "HARB001");
        manager->StartMissionSpeech(slot);
        manager->ClearMissionSpeech(slot);
    }
    for (const MissionSpeechSlot& slot : manager->missionSpeech) {
        EXPECT_EQ(slot.sample, kEmpty);
    }
}

TEST_F(MissionSpeechTest, StartingASlotCancelsItsPartner) {
    for (int slot = 0; slot < 4; ++slot) {
        // Filled in directly as loaded, so that a start is accepted without going through a key
        // and the wait.
        manager->missionSpeech[static_cast<size_t>(slot)].sample = 400;
        manager->missionSpeech[static_cast<size_t>(slot)].loadState = 1;
    }
    // Slots 0 and 1 are partners, as are 2 and 3. The later start wins whichever of the two it is:
    // 0 cancels 1, and 3 cancels 2.
    manager->StartMissionSpeech(1);
    manager->StartMissionSpeech(0);
    EXPECT_FALSE(manager->missionSpeech[1].startRequested);
    EXPECT_TRUE(manager->missionSpeech[0].startRequested);
    manager->StartMissionSpeech(2);
    manager->StartMissionSpeech(3);
    EXPECT_FALSE(manager->missionSpeech[2].startRequested);
}

TEST(MissionSpeechWithoutAudio, ScriptsAreToldTheLineEndedOnTheFirstOfEverySixtyFourCalls) {
    auto manager = std::make_unique<CAudioManager>();
    for (int call = 1; call <= 130; ++call) {
        EXPECT_EQ(manager->HasMissionSpeechEnded(0), call % 64 == 1) << "call " << call; // 1st, 65th, 129th
    }
    EXPECT_EQ(manager->GetMissionSpeechState(0), 1);
}

// The two queries need counts of their own. With one shared count the first query would take the
// odd numbers and the second the even ones, so the second would never meet call 65 and never
// report an end.
TEST(MissionSpeechWithoutAudio, AScriptAskingBothQueriesEachFrameIsToldTheLineEnded) {
    auto manager = std::make_unique<CAudioManager>();
    for (int frame = 1; frame <= 130; ++frame) {
        EXPECT_EQ(manager->IsMissionSpeechPlaying(0), frame % 64 != 1) << "frame " << frame;
        EXPECT_EQ(manager->HasMissionSpeechEnded(0), frame % 64 == 1) << "frame " << frame;
    }
}

TEST(MissionSpeechWithoutAudio, CallsWithTheEffectsTurnedDownStillCount) {
    auto manager = std::make_unique<CAudioManager>();
    // The master volume is shared by the whole program, so it is saved here and put back at the
    // end. The checks between are EXPECTs, which carry on after a failure and so reach that last
    // line.
    const uint8_t volume = CSampleManager::GetEffectsMasterVolume();
    CSampleManager::SetEffectsMasterVolume(0);
    for (int call = 1; call <= 64; ++call) {
        EXPECT_FALSE(manager->IsMissionSpeechPlaying(1)) << "call " << call;
    }
    CSampleManager::SetEffectsMasterVolume(127);
    EXPECT_FALSE(manager->IsMissionSpeechPlaying(1)); // the 65th call
    // Call 66: 66 mod 64 is 2, so the line counts as playing again.
    EXPECT_TRUE(manager->IsMissionSpeechPlaying(1));
    CSampleManager::SetEffectsMasterVolume(volume);
}

} // namespace
