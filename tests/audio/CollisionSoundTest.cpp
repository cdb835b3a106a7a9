/*
 * Reports contacts between objects to a sound manager and checks the requests its collision
 * service queues for them. A contact reported for the first time gives one-shot impacts, and one
 * that is still reported in the next frame gives a looping scrape instead. Reports have to be made
 * before ServiceFrame, which handles them and returns copies of the queued requests, most
 * important first. Contacts are remembered between calls, so the order of frames within a test
 * matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/manager/AudioManager.h"
#include "control/camera/Camera.h"
#include "world/Building.h"
#include "world/Dummy.h"

namespace {

constexpr uint8_t kConcrete = 8;
constexpr uint8_t kPed = 17;

/// A manager as after initialisation with its collision entity, the listener at the origin.
struct CollisionSoundTest : testing::Test {
    std::unique_ptr<CAudioManager> manager = std::make_unique<CAudioManager>();
    int owner = 1;
    CDummy first;
    CDummy second;
    CBuilding wall;

    void SetUp() override {
        gCamera.m_matrix = CMatrix();
        manager->initialised = true;
        // The entity is created after the flag is set, since CreateEntity refuses to work before
        // initialisation.
        manager->collisionEntity = manager->CreateEntity(static_cast<int32_t>(eAudioEntityType::Collisions), &owner);
        first.SetPosition({5.0f, 0.0f, 0.0f});
        second.SetPosition({7.0f, 0.0f, 0.0f});
    }
    void TearDown() override { manager->initialised = false; }

    /// One frame of the collision service into an empty queue; the queued requests.
    std::vector<CSoundRequest> ServiceFrame() {
        // Swapping and emptying gives the service a clean queue. Loops of the frame before are not
        // carried over here, so the result holds just what this frame's collisions asked for.
        manager->activeQueue = static_cast<uint8_t>(1 - manager->activeQueue);
        manager->queueCount[manager->activeQueue] = 0;
        manager->ServiceCollisions();
        std::vector<CSoundRequest> queued;
        for (int i = 0; i < manager->queueCount[manager->activeQueue]; ++i) {
            queued.push_back(manager->queues[manager->activeQueue][manager->queueOrder[manager->activeQueue][i]]);
        }
        return queued;
    }
};

TEST_F(CollisionSoundTest, OnlyCollisionsWithinFiftyUnitsAreKept) {
    // The limit itself is already too far: with the listener at the origin, 50.0 is refused and
    // 49.9 is kept.
    first.SetPosition({50.0f, 0.0f, 0.0f});
    manager->ReportCollision(&first, &wall, kConcrete, kConcrete, 100.0f, 0.0f);
    EXPECT_EQ(manager->collisions.count, 0);
    first.SetPosition({49.9f, 0.0f, 0.0f});
    manager->ReportCollision(&first, &wall, kConcrete, kConcrete, 100.0f, 0.0f);
    EXPECT_EQ(manager->collisions.count, 1);
    EXPECT_FLOAT_EQ(manager->collisions.frame[0].position.x, 49.9f); // the wall takes the other's place
}

TEST_F(CollisionSoundTest, AContactPlaysItsImpactsOnceAndScrapesFromItsSecondFrame) {
    manager->ReportCollision(&first, &second, kConcrete, kConcrete, 100.0f, 0.05f);
    const std::vector<CSoundRequest> opening = ServiceFrame();
    ASSERT_EQ(opening.size(), 2u); // one impact a side; the scrape is silent on the first frame
    for (const CSoundRequest& impact : opening) {
        EXPECT_EQ(impact.loopCount, 1);
        EXPECT_EQ(impact.volume, 28); // intensity 0.7 of 40, near enough to keep it whole
    }
    // The same pair in the following frame counts as a continued contact, so the impulse of 100
    // makes no second pair of impacts.
    manager->ReportCollision(&first, &second, kConcrete, kConcrete, 100.0f, 0.05f);
    const std::vector<CSoundRequest> sliding = ServiceFrame();
    ASSERT_EQ(sliding.size(), 1u);
    EXPECT_EQ(sliding[0].loopCount, 0);
    EXPECT_EQ(sliding[0].sampleId, 273);
    EXPECT_EQ(sliding[0].counter, 0); // the contact's slot
    EXPECT_EQ(sliding[0].volume, 16);
}

TEST_F(CollisionSoundTest, APairReportedTwiceInAFrameKeepsOneScrapeAndLaterImpactsDoNotLinger) {
    manager->ReportCollision(&first, &second, kConcrete, kConcrete, 100.0f, 0.05f);
    ServiceFrame();
    manager->ReportCollision(&first, &second, kConcrete, kConcrete, 100.0f, 0.05f);
    manager->ReportCollision(&first, &second, kConcrete, kConcrete, 100.0f, 0.05f);
    const std::vector<CSoundRequest> sliding = ServiceFrame();
    // Without this an empty result would pass, as the loop below would check nothing.
    ASSERT_FALSE(sliding.empty());
    for (const CSoundRequest& scrape : sliding) {
        EXPECT_EQ(scrape.loopCount, 0); // no fresh impacts for the second report
        EXPECT_EQ(scrape.counter, 0);   // the one contact's loop
        EXPECT_EQ(scrape.releaseFrames, 5);
    }
    first.SetPosition({3.0f, 0.0f, 0.0f});
    // The sliding pair is not reported this time, so its scrape is gone and the two requests are
    // the new contact's impacts. Their release of 0 shows that the scrape's 5 frames do not stick
    // to later requests.
    manager->ReportCollision(&first, &wall, kConcrete, kConcrete, 100.0f, 0.0f);
    const std::vector<CSoundRequest> knock = ServiceFrame();
    ASSERT_EQ(knock.size(), 2u);
    for (const CSoundRequest& impact : knock) {
        EXPECT_EQ(impact.loopCount, 1);
        EXPECT_EQ(impact.releaseFrames, 0);
    }
}

TEST_F(CollisionSoundTest, StrangersBumpingIntoPeopleMakeNoImpact) {
    // With no slide, and on a contact's first frame, an impact is the one sound that could be
    // heard, so an empty queue means that it was held back.
    manager->ReportCollision(&first, &second, kPed, kConcrete, 5.0f, 0.0f);
    EXPECT_TRUE(ServiceFrame().empty());
}

} // namespace
