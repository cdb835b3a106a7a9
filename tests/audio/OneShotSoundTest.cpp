/*
 * Checks one-shot positional sounds at two levels. The pool tests go through
 * CPositionalSound::Create and the global manager, and compare the use of the pool and of the
 * entity list before and after. The table tests call ProcessOneShot and ProcessScriptObjectLoop
 * directly on a manager of their own and read the request that lands in its active queue. Both
 * fixtures reset the camera matrix first, so that the positions in the tests can be read as
 * distances from the camera.
 */
#include <gtest/gtest.h>

#include <memory>

#include "audio/PositionalSound.h"
#include "audio/manager/AudioManager.h"
#include "control/camera/Camera.h"
#include "world/Pools.h"

namespace {

/// The global manager as after a successful initialisation, with a pool for the positional sounds.
struct OneShotPoolTest : testing::Test {
    // Filled only when no pool existed at SetUp. Left empty, it tells TearDown to keep its hands
    // off the global pool pointer.
    std::unique_ptr<CFixedPool<CPositionalSound>> ownPool;
    // True only if this fixture switched the global manager on, so that TearDown shuts down just
    // what SetUp started.
    bool setUpHere = false;

    void SetUp() override {
        gCamera.m_matrix = CMatrix();
        if (CPools::AudioScriptObjectPool == nullptr) {
            ownPool = std::make_unique<CFixedPool<CPositionalSound>>(192);
            CPools::AudioScriptObjectPool = ownPool.get();
        }
        if (!gAudioManager.initialised) {
            gAudioManager.initialised = true;
            gAudioManager.SetupEntities();
            setUpHere = true;
        }
    }
    void TearDown() override {
        // The waiting one-shots go first, while the pool that holds their records still exists:
        // ownPool is freed when the fixture is destroyed, after TearDown.
        gAudioManager.DestroyWorldEntities();
        if (setUpHere) {
            gAudioManager.Shutdown();
        }
        if (ownPool) {
            // Cleared before ownPool's destructor runs, or the global pointer would dangle and the
            // next SetUp would take it for a usable pool.
            CPools::AudioScriptObjectPool = nullptr;
        }
    }
};

TEST_F(OneShotPoolTest, RefusedOneShotsGiveTheirRecordAndEntityBackAtOnce) {
    // Counts are compared with those at the start and not with zero, since the pool and the
    // manager are global and may already hold something.
    const int32_t poolAtStart = CPools::AudioScriptObjectPool->CountUsed();
    const uint32_t entitiesAtStart = gAudioManager.entityListCount;
    // Five frames make a leak visible. If the sixty refused sounds kept their records, 120 would
    // be left over after two frames, and a hundred more would not fit in a pool of 192.
    for (int frame = 0; frame < 5; ++frame) {
        for (int i = 0; i < 100; ++i) {
            CPositionalSound::Create(ePositionalSoundId::GateStart, {1.0f, 2.0f, 0.0f});
        }
        // Forty are taken into the frame; the other sixty are gone already.
        EXPECT_EQ(CPools::AudioScriptObjectPool->CountUsed(), poolAtStart + CAudioManager::kMaxOneShots);
        EXPECT_EQ(gAudioManager.entityListCount, entitiesAtStart + CAudioManager::kMaxOneShots);
        gAudioManager.ProcessFrame();
        EXPECT_EQ(CPools::AudioScriptObjectPool->CountUsed(), poolAtStart) << "frame " << frame;
        EXPECT_EQ(gAudioManager.entityListCount, entitiesAtStart) << "frame " << frame;
    }
}

TEST_F(OneShotPoolTest, AnIdThatNoEventHasIsRefused) {
    const int32_t poolAtStart = CPools::AudioScriptObjectPool->CountUsed();
    const uint32_t entitiesAtStart = gAudioManager.entityListCount;
    // The cast lets a number through that has no event. Whatever Create takes for it must be
    // returned at once, as no ProcessFrame follows to tidy up.
    CPositionalSound::Create(static_cast<ePositionalSoundId>(300), {});
    EXPECT_EQ(CPools::AudioScriptObjectPool->CountUsed(), poolAtStart);
    EXPECT_EQ(gAudioManager.entityListCount, entitiesAtStart);
    EXPECT_EQ(gAudioManager.oneShotCount, 0);
}

TEST_F(OneShotPoolTest, DestroyingTheWorldFreesWaitingOneShots) {
    const int32_t poolAtStart = CPools::AudioScriptObjectPool->CountUsed();
    CPositionalSound::Create(ePositionalSoundId::Tick, {});
    CPositionalSound::Create(ePositionalSoundId::Tick, {});
    EXPECT_EQ(CPools::AudioScriptObjectPool->CountUsed(), poolAtStart + 2);
    // No frame has run since the two calls, so both sounds are still waiting when the world goes.
    gAudioManager.DestroyWorldEntities();
    EXPECT_EQ(CPools::AudioScriptObjectPool->CountUsed(), poolAtStart);
    EXPECT_EQ(gAudioManager.oneShotCount, 0);
}

/// A manager of its own with one entity, for the sound table.
struct OneShotTableTest : testing::Test {
    std::unique_ptr<CAudioManager> manager = std::make_unique<CAudioManager>();
    int owner = 1;

    void SetUp() override {
        gCamera.m_matrix = CMatrix();
        manager->initialised = true;
        // The entity index is filled in by hand because the tests call the Process methods
        // directly and not through a frame.
        manager->request.entityIndex = manager->CreateEntity(static_cast<int32_t>(eAudioEntityType::OneShot), &owner);
    }
    void TearDown() override { manager->initialised = false; }

    uint8_t Count() const { return manager->queueCount[manager->activeQueue]; }
    // Goes through queueOrder, which holds indices into the queue. It means something only when
    // Count() is at least 1, hence the ASSERT before each use.
    const CSoundRequest& First() const {
        return manager->queues[manager->activeQueue][manager->queueOrder[manager->activeQueue][0]];
    }
};

TEST_F(OneShotTableTest, BroadcastIsHeardUnplacedFarAway) {
    manager->request.position = {150.0f, 0.0f, 0.0f};
    manager->request.pan = 0; // left over from an earlier sound
    manager->ProcessOneShot(static_cast<int32_t>(ePositionalSoundId::Broadcast));
    ASSERT_EQ(Count(), 1);
    EXPECT_TRUE(First().is2D);
    EXPECT_EQ(First().sampleId, 5598);
    EXPECT_EQ(First().bank, 35);
    EXPECT_EQ(First().volume, 100);
    // 63 is the middle of the range 0 to 127 and must replace the stale 0 set above.
    EXPECT_EQ(First().pan, 63);
    EXPECT_EQ(First().loopCount, 1);
    manager->queueCount[manager->activeQueue] = 0;
    manager->request.position = {990.0f, 0.0f, 0.0f};
    manager->ProcessOneShot(static_cast<int32_t>(ePositionalSoundId::Broadcast));
    EXPECT_EQ(Count(), 0); // at 990 of 1,000 units its volume has fallen to 0
}

TEST_F(OneShotTableTest, SoundsBeyondTheirRadiusOrWithoutARowAreSilent) {
    struct Case {
        ePositionalSoundId id;
        float distance;
        bool heard;
    };
    // GateStart is heard at 30 and not at 40, so its radius lies between. The last three cases
    // stay silent at a distance of 1, where being too far away cannot be the reason.
    for (const Case& c :
         {Case{ePositionalSoundId::GateStart, 30.0f, true}, Case{ePositionalSoundId::GateStart, 40.0f, false},
          Case{ePositionalSoundId::Horn, 50.0f, true}, Case{ePositionalSoundId::InteriorLoop, 1.0f, false},
          Case{static_cast<ePositionalSoundId>(1), 1.0f, false},
          Case{static_cast<ePositionalSoundId>(88), 1.0f, false}}) {
        manager->queueCount[manager->activeQueue] = 0;
        manager->request.position = {c.distance, 0.0f, 0.0f};
        manager->ProcessOneShot(static_cast<int32_t>(c.id));
        EXPECT_EQ(Count(), c.heard ? 1 : 0) << static_cast<int>(c.id) << " at " << c.distance;
    }
}

TEST_F(OneShotTableTest, AShardTakesItsPitchSpreadBeforeItsVolumeSpread) {
    // The five numbers differ and the cursor and sign are fixed, so the results show which number
    // each step drew. The base frequency is 19,000 and the base volume 25.
    manager->random = {7, 10, 3, 1, 2};
    manager->randomCursor = 0;
    manager->randomSign = false;
    manager->request.position = {1.0f, 0.0f, 0.0f};
    manager->ProcessOneShot(static_cast<int32_t>(ePositionalSoundId::GlassShardLanding));
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(First().sampleId, 189);     // 187 + (2 & 3)
    EXPECT_EQ(First().frequency, 19007u); // + 7, drawn from random[0] first
    EXPECT_EQ(First().volume, 24);        // then - 1, from random[(11 + 7) mod 5]
}

TEST_F(OneShotTableTest, ScriptLoopsLoopAndAmbientOnesOnlyPrepare) {
    manager->request.position = {10.0f, 0.0f, 0.0f};
    manager->ProcessScriptObjectLoop(static_cast<int32_t>(ePositionalSoundId::WinchLoop));
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(First().sampleId, 290);
    EXPECT_EQ(First().loopCount, 0);
    EXPECT_FALSE(First().restart);
    manager->queueCount[manager->activeQueue] = 0;
    // An ambient track leaves its sample and bank in the manager's request but queues nothing, so
    // the values are read from there and not through First().
    manager->ProcessScriptObjectLoop(static_cast<int32_t>(ePositionalSoundId::FirstAmbientTrackA));
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(manager->request.sampleId, 5613);
    EXPECT_EQ(manager->request.bank, 46);
}

} // namespace
