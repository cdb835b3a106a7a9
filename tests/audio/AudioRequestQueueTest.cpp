/*
 * Drives a sound manager by hand, with no game loop, to check which sounds win a place in its
 * queue, how loops fade and how its entity and distance rules answer. The queue tests fill the
 * manager's one shared request, add it, and read the active queue back through its order table. A
 * sound's weight is its priority times (127 - volume), and the lightest comes first. A new frame
 * is imitated by swapping the two queues.
 */
#include <gtest/gtest.h>

#include <memory>

#include "audio/manager/AudioManager.h"
#include "base/FrameTimer.h"
#include "control/camera/Camera.h"

namespace {

/// A manager of its own, set up as after a successful initialisation, with one entity to own requests.
struct AudioQueueTest : testing::Test {
    std::unique_ptr<CAudioManager> manager = std::make_unique<CAudioManager>();
    int owner = 1;
    int32_t entity = -1;

    void SetUp() override {
        gCamera.m_matrix = CMatrix();
        // Must come before CreateEntity, which answers kNotInitialised while this is false.
        manager->initialised = true;
        entity = manager->CreateEntity(static_cast<int32_t>(eAudioEntityType::Emitter), &owner);
        ASSERT_GE(entity, 0);
    }
    // Runs before the fixture's members are destroyed, so the manager's destructor meets it marked
    // as not initialised.
    void TearDown() override { manager->initialised = false; }

    // Fields not set here, such as loopCount and releaseFrames, stay as the manager's request
    // holds them. With reflect off the sound brings no echoes.
    void Queue(int32_t sample, uint8_t volume, int32_t priority, int32_t counter = 0) {
        CSoundRequest& request = manager->request;
        request.entityIndex = entity;
        request.counter = counter;
        request.sampleId = sample;
        request.volume = volume;
        request.priority = priority;
        request.is2D = true;
        request.reflect = false;
        manager->AddRequest();
    }

    // The order table holds indices into the queue's storage, so where an entry is stored says
    // nothing about its rank. The position must be below Count().
    const CSoundRequest& Entry(int position) const {
        const uint8_t queue = manager->activeQueue;
        return manager->queues[queue][manager->queueOrder[queue][static_cast<size_t>(position)]];
    }
    uint8_t Count() const { return manager->queueCount[manager->activeQueue]; }
};

// Even counters weigh 1 x (127 - 27) = 100 and odd ones 200, giving the order 0, 2 ... 18, 1, 3
// ... 19. The weight 0 sound pushes out 19 and moves the rest down one, which leaves 17 last.
TEST_F(AudioQueueTest, FullQueueKeepsTheLightestAndEqualWeightsKeepTheirOrder) {
    for (int32_t i = 0; i < CAudioManager::kChannelCount; ++i) {
        Queue(100 + i, 27, 1 + i % 2, i); // weights 100 and 200, alternating
    }
    ASSERT_EQ(Count(), 20);
    // Arrival order among equal weights: the 100s come first, in the order they were queued.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Entry(i).counter, 2 * i);
        EXPECT_EQ(Entry(10 + i).counter, 2 * i + 1);
    }
    Queue(500, 27, 2, 99); // as heavy as the heaviest: dropped
    EXPECT_EQ(Entry(19).counter, 19);
    Queue(501, 127, 1, 98); // weight 0: replaces the heaviest and goes first
    EXPECT_EQ(Count(), 20);
    EXPECT_EQ(Entry(0).counter, 98);
    EXPECT_EQ(Entry(19).counter, 17);
}

TEST_F(AudioQueueTest, EachSlowMotionEchoIsLessImportantThanTheOneBefore) {
    CFrameTimer::timeScale = 0.5f;
    manager->random = {2, 2, 2, 2, 2}; // Every echo 12.5 units away, 7 frames late.
    CSoundRequest& request = manager->request;
    request.entityIndex = entity;
    request.counter = 0;
    request.sampleId = 100;
    request.volume = 100;
    request.priority = 3;
    request.frequency = 22050;
    request.is2D = false;
    request.loopCount = 1;
    request.maxDistance = 100.0f;
    request.reflect = true;
    manager->AddRequest();
    // Restored before the ASSERT, which leaves the test on failure: the time scale is global and
    // would slow the tests that follow.
    CFrameTimer::timeScale = 1.0f;
    ASSERT_EQ(Count(), 6);
    for (int i = 0; i < 6; ++i) {
        // An echo's number is kept above the low eight bits of the counter: 768 / 256 is echo 3,
        // with priority 3 + 60 = 63.
        const int echo = Entry(i).counter / 256; // 0 for the sound itself.
        EXPECT_EQ(Entry(i).priority, 3 + 20 * echo) << echo;
    }
}

TEST_F(AudioQueueTest, SamplesBeyondTheTableAreNotQueued) {
    Queue(5660, 100, 1);
    Queue(5661, 100, 1);
    Queue(5662, 100, 1);
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Entry(0).sampleId, 5660);
}

TEST_F(AudioQueueTest, UnrequestedLoopFadesOutOverItsReleaseFrames) {
    Queue(200, 100, 3);
    CSoundRequest& first = manager->queues[manager->activeQueue][manager->queueOrder[manager->activeQueue][0]];
    // A loop count of 0 means a sound that repeats until it is no longer requested; one-shot
    // sounds have 1.
    first.loopCount = 0;
    first.releaseFrames = 10;
    for (int frame = 1; frame <= 9; ++frame) {
        // The queue just filled becomes the previous frame's, and the other is emptied to take
        // this frame's sounds. As nothing is requested, what turns up was carried over, one tenth
        // of the volume quieter each time.
        manager->activeQueue = static_cast<uint8_t>(1 - manager->activeQueue);
        manager->queueCount[manager->activeQueue] = 0;
        manager->CarryOverRequests();
        ASSERT_EQ(Count(), 1) << "frame " << frame;
        EXPECT_EQ(Entry(0).volume, 100 - 10 * frame) << "frame " << frame;
    }
    // The tenth step would bring the volume to 0, so the loop is dropped instead of being queued
    // silent.
    manager->activeQueue = static_cast<uint8_t>(1 - manager->activeQueue);
    manager->queueCount[manager->activeQueue] = 0;
    manager->CarryOverRequests();
    EXPECT_EQ(Count(), 0);
}

// Lower numbers win and a full list drops its last event. Id 35 finds four better ones and is
// refused; id 31 goes in front and pushes out 39, leaving 31, 36, 37, 38.
TEST_F(AudioQueueTest, EventsKeepTheFourMostImportant) {
    // Ids 36 to 39 have priority 1, id 35 priority 3, id 31 priority 0.
    for (int32_t id : {36, 37, 38, 39}) {
        manager->AddEntityEvent(entity, id, 0.0f);
    }
    manager->AddEntityEvent(entity, 35, 0.0f);
    const CAudioEntity& events = manager->entities[static_cast<size_t>(entity)];
    EXPECT_EQ(events.eventCount, 4);
    EXPECT_EQ(events.eventIds[3], 39);
    manager->AddEntityEvent(entity, 31, 0.0f);
    EXPECT_EQ(events.eventIds[0], 31);
    EXPECT_EQ(events.eventIds[1], 36);
    EXPECT_EQ(events.eventIds[3], 38);
    manager->AddEntityEvent(entity, 208, 0.0f); // no such event
    EXPECT_EQ(events.eventIds[0], 31);
}

// Full volume holds up to a fifth of the range, then the remaining share is squared: at 30 of 50
// it is (50 - 30) / (50 - 10) = 0.5, so 100 becomes 25.
TEST(AudioVolume, FallsWithTheSquareOfDistanceBeyondAFifth) {
    struct Case {
        uint8_t volume;
        float maxDistance;
        float distance;
        uint8_t expected;
    };
    for (const Case& c : {Case{100, 50, 5, 100}, Case{100, 50, 30, 25}, Case{100, 50, 50, 0}, Case{100, 0, 1, 0},
                          Case{127, 100, 20, 127}}) {
        EXPECT_EQ(CAudioManager::ComputeVolume(c.volume, c.maxDistance, c.distance), c.expected)
            << int(c.volume) << " at " << c.distance << " of " << c.maxDistance;
    }
}

TEST(AudioPan, ASoundOnTheLeftIsPannedAndPlacedLeft) {
    gCamera.m_matrix = CMatrix();
    // The camera's right row points to the picture's left.
    const CVector left = CAudioManager::WorldToListener(gCamera.m_matrix.right * 30.0f);
    EXPECT_GT(left.x, 0.0f);
    EXPECT_LT(CAudioManager::ComputePan(left, 40.0f), 63);
    EXPECT_GT(CAudioManager::ComputePan(-left, 40.0f), 63);
    EXPECT_EQ(CAudioManager::ComputePan({0.0f, 10.0f, 0.0f}, 40.0f), 63);
    // Beyond the table's last step: 107 on the right and 20 on the left, however far, and with no radius at all.
    for (const float maxDistance : {40.0f, 0.0f}) {
        EXPECT_EQ(CAudioManager::ComputePan({-1.0e12f, 0.0f, 0.0f}, maxDistance), 107) << maxDistance;
        EXPECT_EQ(CAudioManager::ComputePan({1.0e12f, 0.0f, 0.0f}, maxDistance), 20) << maxDistance;
    }
    // A 2D sound of pan 0 goes to the same side as the world point on the left.
    EXPECT_GT(CAudioManager::PlaceByPan(0).x, 0.0f);
    EXPECT_LT(CAudioManager::PlaceByPan(127).x, 0.0f);
    EXPECT_EQ(CAudioManager::PlaceByPan(63).x, 0.0f);
}

TEST_F(AudioQueueTest, EntityTableReportsItsFailures) {
    EXPECT_EQ(manager->CreateEntity(16, &owner), CAudioManager::kBadType);
    EXPECT_EQ(manager->CreateEntity(0, nullptr), CAudioManager::kNoOwner);
    int32_t last = 0;
    for (int i = 1; i < CAudioManager::kMaxEntities; ++i) {
        last = manager->CreateEntity(0, &owner);
    }
    EXPECT_EQ(last, CAudioManager::kMaxEntities - 1);
    EXPECT_EQ(manager->CreateEntity(0, &owner), CAudioManager::kTableFull);
    // The list of used entities closes up, so the gap appears at its end, while the table slot
    // itself is handed to the next entity created.
    manager->DestroyEntity(entity);
    EXPECT_EQ(manager->entityListCount, static_cast<uint32_t>(CAudioManager::kMaxEntities - 1));
    EXPECT_EQ(manager->entityList[CAudioManager::kMaxEntities - 1], CAudioManager::kEmptyListSlot);
    EXPECT_EQ(manager->CreateEntity(0, &owner), entity);
    // The table is full again by now, so the missing initialisation is reported ahead of
    // kTableFull.
    manager->initialised = false;
    EXPECT_EQ(manager->CreateEntity(0, &owner), CAudioManager::kNotInitialised);
}

} // namespace
