#include "effects/particles/EffectEmitters.h"

#include "base/FrameTimer.h"
#include "base/StringUtil.h"
#include "control/camera/Camera.h"
#include "effects/particles/ParticlePool.h"
#include "effects/sky/WeatherCycle.h"
#include "support/TempBundle.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// A particle table of plain systems that live 1,000 ms, the camera at the origin and every emitter free.
class EffectEmitters : public testing::Test {
protected:
    EffectEmitters() {
        std::string file;
        for (int id = 0; id < kNumParticleTypes; ++id) {
            file += FormatString("system%d 255 255 255 0 0 0 0 0 1 0 255 0 0 200 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1000 0 "
                                 "0 0 0 0 0 0 0 0 0 4\n",
                                 id);
        }
        bundle.WriteText("Data/PARTICLE.CFG", file + ";the end\n");
        CWeatherCycle::wind = 0.0f;
        CFrameTimer::gameTime = 10000;
        CFrameTimer::frameCounter = 0;
        gCamera.m_renderPosition = {0.0f, 0.0f, 0.0f};
        CParticlePool::Reset();
        CEffectEmitters::Init();
    }
    ~EffectEmitters() override {
        CEffectEmitters::Init();
        CParticlePool::Reset();
        CFrameTimer::gameTime = savedTime;
        CFrameTimer::frameCounter = savedFrame;
        gCamera.m_renderPosition = savedEye;
    }

    static CEffectEmitter* Make(EmitterType type, const CVector& at, uint32_t lifetimeMs = 0,
                                bool removeWhenFar = false) {
        return CEffectEmitters::Create(type, at, {0.0f, 0.0f, 0.01f, 1.0f}, lifetimeMs, {0, 0, 0, 0}, removeWhenFar,
                                       0.5f);
    }

    uint32_t savedTime = CFrameTimer::gameTime;
    uint32_t savedFrame = CFrameTimer::frameCounter;
    CVector savedEye = gCamera.GetPosition();
    test::TempBundle bundle;
};

} // namespace

TEST_F(EffectEmitters, SeventyEmittersFillThePoolAndAnUnknownTypeIsRefused) {
    for (int i = 0; i < CEffectEmitters::kNumEmitters; ++i) {
        ASSERT_NE(Make(EmitterType::Steam, {1.0f, 0.0f, 0.0f}), nullptr) << i;
    }
    EXPECT_EQ(Make(EmitterType::Steam, {1.0f, 0.0f, 0.0f}), nullptr);
    EXPECT_EQ(CEffectEmitters::CountIn(EmitterList::Active), 70);
    EXPECT_EQ(CEffectEmitters::CountIn(EmitterList::Free), 0);
    CEffectEmitters::Init();
    EXPECT_EQ(Make(static_cast<EmitterType>(21), {}), nullptr);
    EXPECT_EQ(Make(static_cast<EmitterType>(-1), {}), nullptr);
    EXPECT_EQ(CEffectEmitters::CountIn(EmitterList::Free), 70);
}

TEST_F(EffectEmitters, AnEmitterWithIntervalThreeEmitsOnEveryThirdStep) {
    // Type 16 has interval 3; its skip divisor is cleared so that no chance is dropped.
    CEffectEmitter* flames = Make(EmitterType::Flames, {2.0f, 0.0f, 0.0f});
    flames->skipDivisor = 0;
    const int free = CParticlePool::FreeCount();
    const int expected[] = {0, 0, 1, 1, 1, 2};
    for (const int count : expected) {
        CEffectEmitters::ProcessAll();
        EXPECT_EQ(free - CParticlePool::FreeCount(), count);
    }
}

TEST_F(EffectEmitters, FarEmittersSleepOrGoAndWakeWithinAHundredUnits) {
    CEffectEmitter* kept = Make(EmitterType::Steam, {150.0f, 0.0f, 0.0f});
    Make(EmitterType::Steam, {0.0f, 150.0f, 0.0f}, 0, true);
    CEffectEmitter* edge = Make(EmitterType::Steam, {100.0f, 0.0f, 0.0f});
    CEffectEmitters::ProcessAll();
    EXPECT_EQ(kept->list, EmitterList::Dormant);
    EXPECT_EQ(edge->list, EmitterList::Active); // exactly 100 units is not beyond
    EXPECT_EQ(CEffectEmitters::CountIn(EmitterList::Free), 68);
    // A sleeping emitter is looked at once in 32 frames: here it is first in its list.
    gCamera.m_renderPosition = {120.0f, 0.0f, 0.0f};
    for (uint32_t frame = 1; frame < 32; ++frame) {
        CFrameTimer::frameCounter = frame;
        CEffectEmitters::ProcessAll();
        ASSERT_EQ(kept->list, EmitterList::Dormant) << frame;
    }
    CFrameTimer::frameCounter = 32;
    CEffectEmitters::ProcessAll();
    EXPECT_EQ(kept->list, EmitterList::Active);
}

TEST_F(EffectEmitters, TimedEmittersEndAndALifetimeOfZeroLastsForEver) {
    CEffectEmitter* timed = Make(EmitterType::Steam, {1.0f, 0.0f, 0.0f}, 500);
    CEffectEmitter* forever = Make(EmitterType::Steam, {1.0f, 1.0f, 0.0f});
    CEffectEmitter* once = Make(EmitterType::SparkOnce, {1.0f, 2.0f, 0.0f}, 9999);
    EXPECT_EQ(once->endTime, CFrameTimer::gameTime);
    CEffectEmitters::ProcessAll();
    EXPECT_EQ(once->list, EmitterList::Active);
    CFrameTimer::gameTime += 1;
    CEffectEmitters::ProcessAll();
    EXPECT_EQ(once->list, EmitterList::Free);
    CFrameTimer::gameTime += 500;
    CEffectEmitters::ProcessAll();
    EXPECT_EQ(timed->list, EmitterList::Free);
    EXPECT_EQ(forever->list, EmitterList::Active);
    // The restart's release takes what has an end time and leaves the rest.
    CEffectEmitter* spout = CEffectEmitters::CreateSimple(EmitterType::HydrantSpout, {3.0f, 0.0f, 0.0f}, true);
    EXPECT_EQ(spout->endTime, CFrameTimer::gameTime + 5000);
    CEffectEmitters::ReleaseTimed();
    EXPECT_EQ(spout->list, EmitterList::Free);
    EXPECT_EQ(forever->list, EmitterList::Active);
    CEffectEmitters::Free(forever);
    EXPECT_EQ(forever->list, EmitterList::Free);
    CEffectEmitters::Free(forever);
    EXPECT_EQ(CEffectEmitters::CountIn(EmitterList::Free), 70);
}

TEST_F(EffectEmitters, ASpoutNearTheCameraMakesNothing) {
    Make(EmitterType::HydrantSpout, {3.0f, 0.0f, 0.0f});
    const int free = CParticlePool::FreeCount();
    CEffectEmitters::ProcessAll();
    EXPECT_EQ(CParticlePool::FreeCount(), free);
    gCamera.m_renderPosition = {-5.0f, 0.0f, 0.0f};
    CEffectEmitters::ProcessAll();
    // Four spray drops and the spout's own particle.
    EXPECT_EQ(free - CParticlePool::FreeCount(), 5);
}

// The particle that an attached trail started may die and its record go to another particle; the trail then starts
// a new one instead of following the stranger.
TEST_F(EffectEmitters, AnAttachedTrailLetsGoOfAParticleThatHasEnded) {
    CEffectEmitter* trail = Make(EmitterType::AttachedTrail, {4.0f, 0.0f, 0.0f});
    trail->skipDivisor = 0;
    trail->interval = 1;
    CEffectEmitters::ProcessAll();
    CParticleInstance* first = trail->attached;
    ASSERT_NE(first, nullptr);
    CParticlePool::RemoveAllOfSystem(eParticleType::ExplosionFlame);
    // The freed record is the head of the free list, so the next particle takes it.
    CParticleInstance* stranger =
        CParticlePool::AddParticle(eParticleType::ExplosionFlame, {40.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f});
    ASSERT_EQ(stranger, first);
    CEffectEmitters::ProcessAll();
    EXPECT_NE(trail->attached, nullptr);
    EXPECT_NE(trail->attached, stranger);
}
