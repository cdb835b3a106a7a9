/*
 * Sets the target marker on a ped and reads back its static state: brightness, colour, size and
 * whether it is active. That state outlives a test, so the fixture clears it before and after each
 * one.
 */
#include "gameplay/weapons/TargetMarker.h"
#include "support/PedFixture.h"
#include "world/WorldGrid.h"

#include <gtest/gtest.h>

namespace {

class TargetMarkers : public test::PedFixture {
protected:
    TargetMarkers() { CTargetMarker::Clear(); }
    ~TargetMarkers() override { CTargetMarker::Clear(); }
};

} // namespace

TEST_F(TargetMarkers, APedestrianIsMarkedGreenAtTheBrightnessOfItsHealth) {
    CPed* ped = AddPed({0.0f, 5.0f, 0.0f});
    ped->health = 50.0f;
    ped->maxHealth = 100.0f;
    // Health 50 of 100 gives brightness 0.5, and green becomes about 255 * 0.5 = 127.5, hence the
    // tolerance of 1. The white passed in is not used.
    CTargetMarker::Set(ped->GetPosition(), {255, 255, 255, 255}, ped, 0.8f);
    EXPECT_TRUE(CTargetMarker::active);
    EXPECT_FLOAT_EQ(CTargetMarker::brightness, 0.5f);
    EXPECT_EQ(CTargetMarker::colour.red, 0);
    EXPECT_NEAR(CTargetMarker::colour.green, 128, 1);
    EXPECT_EQ(CTargetMarker::colour.blue, 0);
    EXPECT_EQ(CTargetMarker::colour.alpha, 225);

    // Marking the same one again changes nothing.
    CTargetMarker::Set({}, {255, 0, 0, 255}, ped, 2.0f);
    EXPECT_EQ(CTargetMarker::size, 0.8f);
    EXPECT_NEAR(CTargetMarker::colour.green, 128, 1);
}

TEST_F(TargetMarkers, AMaximumHealthOfNothingMarksDarkAndAVanishedTargetEndsTheMarker) {
    CPed* ped = AddPed({0.0f, 5.0f, 0.0f});
    // A health ratio would divide by zero here, so brightness 0 is expected instead.
    ped->maxHealth = 0.0f;
    CTargetMarker::Set(ped->GetPosition(), {255, 255, 255, 255}, ped, 0.8f);
    EXPECT_EQ(CTargetMarker::brightness, 0.0f);

    CWorldGrid::DestroyEntity(ped);
    EXPECT_EQ(CTargetMarker::target.Get(), nullptr);
    // Destroying the ped empties the target reference; the marker is checked as inactive after the
    // next Render.
    CTargetMarker::Render();
    EXPECT_FALSE(CTargetMarker::active);
}
