/*
 * Checks water levels read from a small hand-made map, the water jets with their effect on people,
 * the aim of a fire engine's cannon and the push of air from a rotor. Jets, fires, wind and the
 * clock are global, so the tests initialise, clear or restore what they use. Several expected
 * values come from waves that last 4096 ms, for which 1024 ms is the crest and 3072 ms the trough.
 */
#include "base/FrameTimer.h"
#include "base/ScopedValue.h"
#include "effects/sky/WeatherCycle.h"
#include "effects/water/RotorWash.h"
#include "effects/water/WaterJets.h"
#include "effects/water/WaterSurface.h"
#include "gameplay/Fires.h"
#include "peds/Ped.h"
#include "render/scene/SceneFrame.h"
#include "support/CarFixture.h"
#include "support/LogCapture.h"
#include "support/PedFixture.h"
#include "support/TempBundle.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

/// Dry but for the fine cell at the origin, which stands at 5, and the north-east corner.
std::vector<uint8_t> HandLaidMap() {
    // The fine map is the last part of the file: 5060 bytes come before it and 128 x 128 cells of
    // one byte follow, 21444 in all. The 192 bytes near the start are 48 levels of four bytes
    // each.
    constexpr size_t kFineMap = 4 + 192 + 768 + 4096;
    std::vector<uint8_t> file(21444, 128);
    const float level = 5.0f;
    // Writes level number 3, the one that two of the cells below refer to.
    std::memcpy(&file[4 + 3 * 4], &level, sizeof(level));
    // A cell's place is its x index times 128 plus its y index; 64 is the middle of the map and
    // 127 its east or north edge.
    file[kFineMap + 64 * 128 + 64] = 3;
    file[kFineMap + 64 * 128 + 65] = 48;
    file[kFineMap + 127 * 128 + 127] = 3;
    return file;
}

TEST(WaterSurface, AnswersByCellWithWavesThatFollowTheWind) {
    test::TempBundle bundle;
    bundle.Write("Data/waterpro.dat", HandLaidMap());
    CWaterSurface::Init();
    // The wind and the clock are shared with every later test: give them back as found.
    const ScopedValue keepWind(CWeatherCycle::windClipped);
    const ScopedValue keepTime(CFrameTimer::gameTime);

    float level = -1.0f;
    // Without wind the wave rises and falls by 0.2 about the level of 5, and at full wind by 0.6.
    // The third time is a quarter into the second wave.
    for (const auto& [wind, time, expected] :
         {std::tuple{0.0f, 1024u, 5.2f}, {0.0f, 3072u, 4.8f}, {1.0f, 4096u + 1024u, 5.6f}}) {
        CWeatherCycle::windClipped = wind;
        CFrameTimer::gameTime = time;
        ASSERT_TRUE(CWaterSurface::GetWaterLevel(level, false, {0.0f, 0.0f, 5.0f}));
        EXPECT_NEAR(level, expected, 1.0e-3f);
    }
    // The point lies 3 below the surface: it is refused unless the second argument asks for the
    // level regardless of height.
    EXPECT_FALSE(CWaterSurface::GetWaterLevel(level, false, {0.0f, 0.0f, 2.0f}));
    EXPECT_TRUE(CWaterSurface::GetWaterLevel(level, true, {0.0f, 0.0f, 2.0f}));

    // Levels are numbered 0 to 47, so 48 is the first number without one.
    EXPECT_FALSE(CWaterSurface::GetWaterLevelNoWaves(level, 1.0f, 33.0f)) << "48 names no level";
    // Points off the map use the nearest edge cell, here the wet corner. 1.0e30 does not fit an
    // int, so it has to be limited before it becomes a cell index.
    EXPECT_TRUE(CWaterSurface::GetWaterLevelNoWaves(level, 1.0e30f, 5000.0f));
    EXPECT_TRUE(CWaterSurface::GetWaterLevelNoWaves(level, 1450.0f, -630.0f)) << "the inlet";
    // The hand-made map is dry at this place, so the level of 0 does not come from its cells.
    EXPECT_EQ(level, 0.0f);
    // The wet cell is measured from (32, 32): 60 units north of this point, less 23.
    EXPECT_NEAR(CWaterSurface::DistanceToWater(32.0f, -28.0f), 60.0f - 23.0f, 1.0e-3f);
    // With no water in the search the answer is its upper limit, 75. The next point would get 74 x
    // sqrt(2) - 23, about 81.7, and is held to the same limit.
    EXPECT_EQ(CWaterSurface::DistanceToWater(500.0f, 500.0f), 75.0f);
    // The cell at (32, 32) lies within the search but 74 x sqrt(2) away: still no farther than 75.
    EXPECT_EQ(CWaterSurface::DistanceToWater(106.0f, 106.0f), 75.0f);
}

TEST(WaterSurface, AShortFileLeavesNoWater) {
    test::TempBundle bundle;
    const std::vector<uint8_t> file = HandLaidMap();
    // One byte short is enough for the whole map to be refused.
    bundle.Write("Data/waterpro.dat", std::span(file).first(file.size() - 1));
    LogCapture log;
    CWaterSurface::Init();

    float level = 0.0f;
    EXPECT_FALSE(CWaterSurface::GetWaterLevel(level, true, {}));
    // Drawing without a map must do nothing and add no line to the log, which holds only the one
    // from Init.
    CWaterSurface::Render();
    CWaterSurface::RenderNear();
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(WaterJets, WaterFliesInAnArcAndTheJetEndsASecondAfterItsLastPoint) {
    test::TestWorld world;
    // Only the four different addresses matter, as owners of four jets; nothing may read through
    // them as vehicles.
    const std::array<int, 4> engines{};
    CWaterJets::Init();
    // Taken by reference, because a copy would give every round the same address and so the same
    // owner.
    for (const int& engine : engines) {
        CWaterJets::AddPoint(reinterpret_cast<const CVehicle*>(&engine), {}, {1.0f, 0.0f, 0.3f});
    }
    EXPECT_EQ(CWaterJets::jets[2].owner, reinterpret_cast<const CVehicle*>(&engines[2]));

    const WaterJet& jet = CWaterJets::jets[0];
    int steps = 0;
    int peakStep = 0;
    // The limit of 100 ends the loop even if the jet never gives up its owner.
    for (; jet.owner && steps < 100; ++steps) {
        CFrameTimer::gameTime += 17;
        CWaterJets::UpdateAll();
        peakStep = jet.points[0].velocity.z > 0.0f ? steps + 1 : peakStep;
    }
    EXPECT_EQ(peakStep, 33);
    // 64 updates of 17 ms make 1088 ms, the second in the test's name.
    EXPECT_EQ(steps, 16 * 4);
}

class WaterJetOnPeople : public test::PedFixture {};

TEST_F(WaterJetOnPeople, AJetThatSurroundsAPedestrianKnocksItDownForTwoSeconds) {
    CPed* ped = AddPed({0.0f, 5.0f, 0.0f});
    const CPed* standing = AddPed({4.0f, 5.0f, 0.0f});
    const int engine = 0;
    CWaterJets::Init();
    WaterJet& jet = CWaterJets::jets[0];
    // The jet is filled in by hand so that its points lie exactly where the test needs them.
    jet = {.owner = reinterpret_cast<const CVehicle*>(&engine), .lastStepTime = CFrameTimer::gameTime};
    // Two points either side of the first ped, both within reach of it; the second ped lies outside their box.
    const CVector centre = ped->GetPosition();
    jet.points[0] = {centre + CVector(-0.5f, -0.5f, -0.5f), {0.0f, 0.3f, 0.0f}, true};
    jet.points[1] = {centre + CVector(0.5f, 0.5f, 0.5f), {0.0f, 0.3f, 0.0f}, true};

    // Set beforehand so that its clearing can be seen.
    ped->physicsFlags.Set(PhysicsFlag::Heavy);

    CFrameTimer::frameCounter = 4;
    CWaterJets::UpdateAll();
    EXPECT_EQ(ped->state, ePedState::KnockedDown);
    EXPECT_FALSE(ped->physicsFlags.Test(PhysicsFlag::Heavy)) << "the water clears bit 0 of its physical flags";
    // The ped stood still, so its new speed is (0 + 0.6 x 0.3) / 2 = 0.09.
    EXPECT_NEAR(ped->moveSpeed.y, 0.6f * 0.3f / 2.0f, 1.0e-5f) << "half of the ped's speed and the water's";
    EXPECT_GE(ped->knockedDownEnd, CFrameTimer::gameTime + 2000) << "and then the time to fall";
    EXPECT_NE(standing->state, ePedState::KnockedDown);
}

class FireEngineCrew : public test::CarFixture {};

TEST_F(FireEngineCrew, SweepsTheCannonUpAndDownAndTurnsItToAFireInReach) {
    CAutomobile* engine = AddCar(EntityStatus::Physics);
    // Fires are global; one left burning nearby would turn the cannon before the test lights its
    // own.
    CFires::ExtinguishInRadius(engine->GetPosition(), 1000.0f);
    CFrameTimer::timeStep = 1.0f;
    CFrameTimer::gameTime = 4096 * 10 + 1024; // A quarter of the way through the sweep.
    CWaterJets::Init();

    CWaterJets::SprayFromVehicle(*engine);
    // The pitch swings by 0.2 about 0.2: 0.4 at a quarter of the sweep, and 0.2 again at the half
    // reached below.
    EXPECT_NEAR(engine->cannonPitch, 0.4f, 1.0e-5f) << "the sweep goes on with no fire near";
    EXPECT_EQ(engine->cannonYaw, 0.0f);

    CFires::StartFire(engine->GetPosition() + CVector(20.0f, 0.0f, 0.0f), 1.0f);
    CFrameTimer::gameTime += 1024;
    CWaterJets::SprayFromVehicle(*engine);
    EXPECT_NEAR(engine->cannonPitch, 0.2f, 1.0e-5f);
    // One call with a time step of 1 turns the cannon by 0.01, and a turn to the right is
    // negative.
    EXPECT_NEAR(engine->cannonYaw, -0.01f, 1.0e-6f) << "a fire to the east: the cannon turns right, slowly";
    for (const WaterJet& jet : CWaterJets::jets) {
        EXPECT_EQ(jet.owner, nullptr) << "the crew aims, but no water comes out";
    }
    CFires::ExtinguishInRadius(engine->GetPosition(), 1000.0f);
}

TEST_F(FireEngineCrew, OnlyAnEngineThatIsAimedTurnsItsCannon) {
    CAutomobile* engine = AddCar(EntityStatus::Abandoned);
    // With no fire in reach the yaw of 0.5 set below is not changed by aiming.
    CFires::ExtinguishInRadius(engine->GetPosition(), 1000.0f);
    SceneFrame* cannon = SceneFrame::Create();
    cannon->localMatrix.position = {0.0f, 1.05f, 2.02f};
    engine->partFrames[CarPart::Boot] = cannon;
    engine->cannonYaw = 0.5f;
    CWaterJets::Init();

    CWaterJets::SprayFromVehicle(*engine);
    EXPECT_EQ(cannon->localMatrix.right.x, 1.0f) << "a parked engine leaves its cannon as it stands";
    EXPECT_EQ(cannon->localMatrix.right.y, 0.0f);

    engine->status = EntityStatus::Physics;
    CWaterJets::SprayFromVehicle(*engine);
    EXPECT_NEAR(cannon->localMatrix.right.x, std::cos(0.5f), 1.0e-5f) << "a crew's engine turns it to the yaw";
    EXPECT_NEAR(cannon->localMatrix.right.y, std::sin(0.5f), 1.0e-5f);
    EXPECT_EQ(cannon->localMatrix.position.z, 2.02f) << "about its own place";

    // Taken off the car before it is destroyed, so the car is not left with a pointer to a frame
    // that is gone.
    engine->partFrames[CarPart::Boot] = nullptr;
    SceneFrame::Destroy(cannon);
}

TEST(RotorWash, PushesAwayFromTheRotorAndFadesWithDistance) {
    CRotorWash::AddSource({}, CRotorWash::Kind::Rotor);
    CRotorWash::AddSource({0.0f, 101.0f, 0.0f}, CRotorWash::Kind::Rotor);
    for (const auto& [distance, expected] : {std::pair{0.0f, 0.0f}, {10.0f, 0.3125f}, {35.0f, 0.15625f}}) {
        CVector2D push;
        ASSERT_TRUE(CRotorWash::GetPush({0.0f, distance, 0.0f}, push.x, push.y));
        // The tolerance is a share of the expected value, so directly at the rotor the push must
        // be exactly 0. The positive sign elsewhere means away from the source at the origin.
        EXPECT_NEAR(push.y, expected, expected * 0.06f);
    }
    CVector2D push;
    // This point is out of the first rotor's reach but only 11 units from the second source, so no
    // push here shows that the source at 101 was not taken up.
    EXPECT_FALSE(CRotorWash::GetPush({0.0f, 90.0f, 0.0f}, push.x, push.y));
}

} // namespace
