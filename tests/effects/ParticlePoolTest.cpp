#include "effects/particles/ParticlePool.h"
#include "base/FrameTimer.h"
#include "base/StringUtil.h"
#include "effects/GameClock.h"
#include "effects/sky/WeatherCycle.h"
#include "host/GraphicsSettings.h"
#include "support/TempBundle.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct SystemLine {
    int id = 0;
    std::string columns; ///< Columns 1 to 40.
};

/// Column values of a plain system: white, size 1, growth 0.1, alpha 200 fading by 10, lifetime 1,000 ms.
std::string Columns(int growthTenths = 1, int alphaFade = 10, int lifetime = 1000, int flags = 4, int spread = 0,
                    int lifetimeSpread = 0) {
    return FormatString(
        "255 255 255 %d 0 0 0 0 1 %g 255 0 0 200 0 %d 0 0 0 0 0 0 0 0 0 0 0 0 %d 0 0 0 0 %d 0 0 0 0 0 %d", spread,
        growthTenths / 10.0, alphaFade, lifetime, lifetimeSpread, flags);
}

class ParticlePool : public testing::Test {
protected:
    ParticlePool() {
        CWeatherCycle::wind = 0.0f;
        Load({});
    }
    ~ParticlePool() override {
        gGraphicsSettings.detailLevel = savedDetail;
        gGraphicsSettings.renderQuality = savedQuality;
        CGameClock::SetTime(12, 0);
        CParticlePool::Reset();
    }

    void Load(const std::vector<SystemLine>& lines) {
        std::string file;
        for (int id = 0; id < kNumParticleTypes; ++id) {
            std::string columns = Columns();
            for (const SystemLine& line : lines) {
                columns = line.id == id ? line.columns : columns;
            }
            file += FormatString("system%d ", id) + columns + "\n";
        }
        bundle.WriteText("Data/PARTICLE.CFG", file + ";the end\n");
        CParticlePool::Reset();
        CFrameTimer::gameTime = 10000;
        CFrameTimer::timeStep = 1.0f;
    }

    test::TempBundle bundle;
    int32_t savedDetail = gGraphicsSettings.detailLevel;
    RenderQuality savedQuality = gGraphicsSettings.renderQuality;
};

} // namespace

TEST_F(ParticlePool, TheSevenHundredAndFiftyFirstIsRefused) {
    for (int count = 0; count < 750; ++count) {
        ASSERT_NE(CParticlePool::AddParticle(eParticleType::Steam, {}, {}), nullptr) << count;
    }
    EXPECT_EQ(CParticlePool::AddParticle(eParticleType::Flame, {}, {}), nullptr);
    EXPECT_EQ(CParticlePool::LiveCount(eParticleType::Steam), 750);
    EXPECT_EQ(CParticlePool::FreeCount(), 0);

    CParticlePool::RemoveAllOfSystem(eParticleType::Steam);
    EXPECT_EQ(CParticlePool::FreeCount(), 750);
    EXPECT_NE(CParticlePool::AddParticle(eParticleType::Flame, {}, {}), nullptr);
}

TEST_F(ParticlePool, VehicleSmokeIsLimitedByTheRenderQuality) {
    struct Case {
        int32_t quality;
        int most; ///< Live particles that one system keeps.
    };
    // The detail level is another option: it leaves the limits alone.
    gGraphicsSettings.detailLevel = 0;
    for (const Case test : {Case{0, 6}, Case{1, 51}, Case{2, 101}, Case{3, 200}}) {
        gGraphicsSettings.renderQuality = static_cast<RenderQuality>(test.quality);
        int added = 0;
        while (added < 200 && CParticlePool::AddParticle(eParticleType::TyreSmoke, {}, {})) {
            ++added;
        }
        EXPECT_EQ(added, test.most) << test.quality;
        // Other systems have no limit.
        EXPECT_NE(CParticlePool::AddParticle(eParticleType::Steam, {}, {}), nullptr);
        CParticlePool::RemoveAllOfSystem(eParticleType::TyreSmoke);
    }
}

TEST_F(ParticlePool, BadCallsAreRefused) {
    EXPECT_EQ(CParticlePool::AddParticle(static_cast<eParticleType>(82), {}, {}), nullptr);
    CParticlePool::RemoveAllOfSystem(static_cast<eParticleType>(200));
    // No spacing gives one particle, not a division by zero.
    CParticlePool::AddParticleLine(eParticleType::Steam, {}, {10.0f, 0.0f, 0.0f}, {}, 0.0f);
    EXPECT_EQ(CParticlePool::LiveCount(eParticleType::Steam), 1);
    // Ten units at a spacing of 2.5 give four, from the start up to but not including the end.
    CParticlePool::AddParticleLine(eParticleType::Flame, {}, {10.0f, 0.0f, 0.0f}, {}, 2.5f);
    EXPECT_EQ(CParticlePool::LiveCount(eParticleType::Flame), 4);
}

TEST_F(ParticlePool, AColourWithoutAlphaTakesTheSystemsWithItsSpread) {
    Load({{27, FormatString("200 100 50 %s", Columns(1, 10, 1000, 4, 20).substr(12).c_str())}});
    const CParticleInstance* own = CParticlePool::AddParticleFull(eParticleType::Flame, {}, {}, {10, 20, 30, 1});
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->colour, RgbaColour(10, 20, 30, 1));
    for (int tries = 0; tries < 50; ++tries) {
        const CParticleInstance* particle =
            CParticlePool::AddParticleFull(eParticleType::Flame, {}, {}, {10, 20, 30, 0});
        ASSERT_NE(particle, nullptr);
        // One factor from -20 % to 19 % scales all three channels.
        EXPECT_GE(particle->colour.red, 160);
        EXPECT_LE(particle->colour.red, 238);
        const float share = (particle->colour.red - 200) / 200.0f;
        EXPECT_NEAR(particle->colour.green, 100 + 100 * share, 1.0f);
        EXPECT_NEAR(particle->colour.blue, 50 + 50 * share, 1.0f);
    }
}

TEST_F(ParticlePool, AShortenedLifetimeNeverWrapsIntoALongOne) {
    // A lifetime spread of 5 on 1,000 ms: the end lies between now + 1000 - 1000 / 5 and now + 1000 + 900 x 5.
    Load({{31, Columns(1, 0, 1000, 4, 0, 5)}});
    for (int tries = 0; tries < 100; ++tries) {
        const CParticleInstance* particle = CParticlePool::AddParticle(eParticleType::Steam, {}, {});
        ASSERT_NE(particle, nullptr);
        const auto lifetime = static_cast<int32_t>(particle->endTime - CFrameTimer::gameTime);
        EXPECT_GE(lifetime, 800);
        EXPECT_LE(lifetime, 5500);
    }
}

TEST_F(ParticlePool, AParticleMovesGrowsFadesAndReturnsToThePool) {
    // Growth 0.1 a step, scaled by 1 + the move of 0.2; alpha 200 falls by 10 an update.
    CParticleInstance* particle =
        CParticlePool::AddParticle(eParticleType::ExplosionCloud, {1.0f, 2.0f, 3.0f}, {0.2f, 0.0f, 0.0f});
    ASSERT_NE(particle, nullptr);
    CParticlePool::Update();
    EXPECT_FLOAT_EQ(particle->position.x, 1.2f);
    EXPECT_FLOAT_EQ(particle->size, 1.0f + 0.1f * 1.2f);
    EXPECT_EQ(particle->alpha, 190);
    for (int update = 1; update < 19; ++update) {
        CParticlePool::Update();
    }
    EXPECT_EQ(particle->alpha, 10);
    EXPECT_EQ(CParticlePool::LiveCount(eParticleType::ExplosionCloud), 1);
    CParticlePool::Update();
    EXPECT_EQ(CParticlePool::LiveCount(eParticleType::ExplosionCloud), 0);
    EXPECT_EQ(CParticlePool::FreeCount(), 750);
}

TEST_F(ParticlePool, AParticleEndsWhenItsTimeIsUp) {
    Load({{31, Columns(0, 0, 500)}});
    ASSERT_NE(CParticlePool::AddParticle(eParticleType::Steam, {}, {}), nullptr);
    CFrameTimer::gameTime += 500;
    CParticlePool::Update();
    EXPECT_EQ(CParticlePool::LiveCount(eParticleType::Steam), 1);
    CFrameTimer::gameTime += 1;
    CParticlePool::Update();
    EXPECT_EQ(CParticlePool::LiveCount(eParticleType::Steam), 0);
}

TEST_F(ParticlePool, TheNightFountainPlaysOnTheQuarterHoursAtEleven) {
    struct Case {
        uint32_t hour;
        uint32_t minute;
        int emitted;
    };
    for (const Case test : {Case{23, 0, 1}, Case{23, 45, 1}, Case{23, 1, 0}, Case{22, 0, 0}}) {
        CGameClock::SetTime(test.hour, test.minute);
        CParticlePool::RemoveAllOfSystem(eParticleType::WaterSplash);
        CParticlePool::Update();
        EXPECT_EQ(CParticlePool::LiveCount(eParticleType::WaterSplash), test.emitted)
            << test.hour << ":" << test.minute;
    }
}

TEST_F(ParticlePool, AnEjectedShellBouncesTwiceOnTheGroundAndStops) {
    test::TestWorld world;
    world.AddGround(100.0f, {0.0f, 0.0f, 0.0f});
    // Shells fall by 0.05 a step, find the ground at their start and remember it.
    const std::string shell =
        "255 255 255 0 0 0 0 0 1 0 255 0 0 200 0 0 0 0 0 0 0 0 0 0 0 0 0.05 0 5000 0 0 0 0 0 0 0 0 0 0";
    Load({{69, shell + " 12292"}, {71, shell + " 4100"}, {72, shell + " 4100"}});
    ASSERT_NE(CParticlePool::AddParticle(eParticleType::GunShellFirst, {0.0f, 0.0f, 1.0f}, {}), nullptr);
    const auto live = [] {
        return std::array{CParticlePool::LiveCount(eParticleType::GunShellFirst),
                          CParticlePool::LiveCount(eParticleType::GunShellFirstBounce),
                          CParticlePool::LiveCount(eParticleType::GunShellSecondBounce)};
    };
    using Counts = std::array<int, 3>;
    Counts last = live();
    std::vector<Counts> stages = {last};
    for (int update = 0; update < 200 && CParticlePool::FreeCount() < 750; ++update) {
        CParticlePool::Update();
        if (live() != last) {
            last = live();
            stages.push_back(last);
        }
    }
    // Each landing hands the shell on to the next system, and the last one stays down.
    EXPECT_EQ(stages, (std::vector<Counts>{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}));
}

TEST_F(ParticlePool, AShellThatFindsNoGroundLeavesTheLastGroundFoundForTheNext) {
    test::TestWorld world;
    world.AddGround(20.0f, {0.0f, 0.0f, 2.0f});
    const std::string shell =
        "255 255 255 0 0 0 0 0 1 0 255 0 0 200 0 0 0 0 0 0 0 0 0 0 0 0 0.05 0 5000 0 0 0 0 0 0 0 0 0 0";
    // The first shell looks for the ground anew; the other reuses what was found.
    Load({{69, shell + " 12292"}, {70, shell + " 4100"}});
    const CParticleInstance* overRoad = CParticlePool::AddParticle(eParticleType::GunShellFirst, {0, 0, 3}, {});
    ASSERT_NE(overRoad, nullptr);
    EXPECT_FLOAT_EQ(overRoad->groundHeight, 2.0f);
    EXPECT_EQ(CParticlePool::AddParticle(eParticleType::GunShellFirst, {90, 90, 3}, {}), nullptr);
    const CParticleInstance* next = CParticlePool::AddParticle(eParticleType::GunShell, {90, 90, 3}, {});
    ASSERT_NE(next, nullptr);
    EXPECT_FLOAT_EQ(next->groundHeight, 2.0f);
}

// The ground is looked for below the point the caller gave, not below where the position spread moved the particle:
// drops spread far over a small patch of ground are all taken, and all share the ground found at that point.
TEST_F(ParticlePool, TheGroundIsFoundBelowTheGivenPointBeforeTheSpread) {
    test::TestWorld world;
    world.AddGround(2.0f, {0.0f, 0.0f, 0.0f});
    // Finds the ground (flag 0x1), with a position spread of 50 units.
    Load({{7, "255 255 255 0 0 0 0 0 1 0 255 0 0 200 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1000 50 0 0 0 0 0 0 0 0 0 1"}});
    CParticlePool::Init(); // builds the spread table
    bool spread = false;
    for (int drop = 0; drop < 20; ++drop) {
        const CParticleInstance* added = CParticlePool::AddParticle(eParticleType::BloodDrop, {0.0f, 0.0f, 1.0f}, {});
        ASSERT_NE(added, nullptr) << drop;
        EXPECT_FLOAT_EQ(added->groundHeight, 0.0f);
        spread |= std::abs(added->position.x) > 2.0f || std::abs(added->position.y) > 2.0f;
    }
    EXPECT_TRUE(spread);
    EXPECT_EQ(CParticlePool::AddParticle(eParticleType::BloodDrop, {0.0f, 10.0f, 1.0f}, {}), nullptr);
}
