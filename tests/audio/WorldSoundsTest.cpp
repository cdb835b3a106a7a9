#include <gtest/gtest.h>

#include <vector>

#include "audio/manager/AudioManager.h"
#include "control/camera/Camera.h"
#include "gameplay/Fires.h"

namespace {

/// Fires at points on the ground, east of a listener at the origin.
struct FireSoundsTest : testing::Test {
    void SetUp() override {
        gCamera.m_matrix = CMatrix();
        gAudioManager.queueCount = {0, 0};
        gAudioManager.activeQueue = 0;
        for (int i = 0; i < CFires::kMaxFires; ++i) {
            CFires::Get(i) = CFire{};
        }
    }
    void TearDown() override {
        for (int i = 0; i < CFires::kMaxFires; ++i) {
            CFires::Get(i) = CFire{};
        }
    }

    static CFire& Light(int index, float x) {
        CFire& fire = CFires::Get(index);
        fire.active = true;
        fire.position = {x, 0.0f, 0.0f};
        return fire;
    }

    static std::vector<CSoundRequest> Queued() {
        const uint8_t queue = gAudioManager.activeQueue;
        std::vector<CSoundRequest> queued;
        for (int i = 0; i < gAudioManager.queueCount[queue]; ++i) {
            queued.push_back(gAudioManager.queues[queue][gAudioManager.queueOrder[queue][i]]);
        }
        return queued;
    }
};

TEST_F(FireSoundsTest, OnlyTheFirstHeardFireCracklesAndLaterHissesTakeItsDistance) {
    Light(0, 90.0f); // beyond 80 units: not heard, and its hiss waits
    CFires::Get(0).hosed = true;
    Light(1, 10.0f);
    Light(2, 70.0f).hosed = true;
    gAudioManager.ProcessFires();
    const std::vector<CSoundRequest> queued = Queued();
    ASSERT_EQ(queued.size(), 2u);
    const CSoundRequest& crackle = queued[0].sampleId == 71 ? queued[0] : queued[1];
    const CSoundRequest& hiss = queued[0].sampleId == 71 ? queued[1] : queued[0];
    EXPECT_EQ(crackle.sampleId, 71); // fire 1's crackle, the only loop
    EXPECT_EQ(crackle.counter, 1);
    EXPECT_EQ(hiss.sampleId, 211); // fire 2's hiss, at fire 1's distance
    EXPECT_EQ(hiss.counter, 42);
    EXPECT_FLOAT_EQ(hiss.distance, 10.0f);
    EXPECT_EQ(hiss.volume, 100); // within a fifth of 80 units, so not attenuated
    EXPECT_TRUE(CFires::Get(0).hosed);
    EXPECT_FALSE(CFires::Get(2).hosed);
}

} // namespace
