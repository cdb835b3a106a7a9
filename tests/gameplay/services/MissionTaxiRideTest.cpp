/*
 * Drives the taxi ride that is offered after a restart, from the table of pick-up points to its
 * end or abort. The ride is one set of static fields, and most tests put it straight into the
 * state they need and then call Update or Abort once. Two fixtures serve this: a bare world for
 * the table and the controls, and one with a player, the waiting taxi and another car. Since the
 * ride, the pad and the player record outlive a test, each fixture puts back what it has touched.
 */
#include "gameplay/MissionTaxiRide.h"
#include "control/Pad.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "support/CarFixture.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using Ride = CMissionTaxiRide;

class MissionTaxiRideTest : public testing::Test {
protected:
    void SetUp() override { Ride::Init(); }
    // The pad is shared by the tests, so a failed check must not leave the player's controls
    // disabled for the next one.
    void TearDown() override { CPad::Player().DisableMask.Clear(PadDisabler::TaxiRide); }

    test::TestWorld world;
};

TEST_F(MissionTaxiRideTest, ANewGameForgetsThePickUpPointsAndTheArmedRide) {
    // One round more than the table holds, so the last call meets a full table.
    for (int i = 0; i < Ride::kMaxPickupPoints + 1; ++i) {
        Ride::AddPickupPoint({static_cast<float>(i), 0.0f, 0.0f}, 0.0f);
    }
    EXPECT_EQ(Ride::numPickupPoints, Ride::kMaxPickupPoints) << "a seventeenth point is ignored";
    Ride::Arm({500.0f, 0.0f, 0.0f}, 90.0f);
    Ride::Init();
    EXPECT_EQ(Ride::numPickupPoints, 0);
    EXPECT_FALSE(Ride::armed);
}

TEST_F(MissionTaxiRideTest, WithNoPickUpPointNearTheRestartNoTaxiComesAndTheRideIsForgotten) {
    Ride::AddPickupPoint({1000.0f, 0.0f, 0.0f}, 0.0f); // The player stands at the origin.
    Ride::Arm({500.0f, 0.0f, 0.0f}, 90.0f);
    // The armed ride is used up by this call even though no taxi comes, so a later restart does
    // not try it again.
    Ride::StartAfterRestart();
    EXPECT_EQ(Ride::state, eTaxiRideState::Off);
    EXPECT_FALSE(Ride::armed);
}

TEST_F(MissionTaxiRideTest, ATaxiRemovedUnderTheRideEndsItAndGivesTheControlsBack) {
    // Boarding is not played through: state, flag and pad bit are set by hand, and they belong
    // together, because the flag records that the ride is what disabled the controls.
    Ride::state = eTaxiRideState::PlayerAboard;
    Ride::holdsControls = true;
    CPad::Player().DisableMask.Set(PadDisabler::TaxiRide);
    Ride::Update(); // The taxi pointer is null: the taxi is gone.
    EXPECT_EQ(Ride::state, eTaxiRideState::Off);
    EXPECT_FALSE(Ride::holdsControls);
    EXPECT_FALSE(CPad::Player().DisableMask.Test(PadDisabler::TaxiRide));

    // An abort by the script after boarding does the same.
    Ride::state = eTaxiRideState::Travelling;
    // Update has just cleared both the flag and the pad bit, so they are set again to give Abort
    // something to undo.
    Ride::holdsControls = true;
    CPad::Player().DisableMask.Set(PadDisabler::TaxiRide);
    Ride::Abort();
    EXPECT_EQ(Ride::state, eTaxiRideState::Off);
    EXPECT_FALSE(CPad::Player().DisableMask.Test(PadDisabler::TaxiRide));
}

// A player at the origin with the ride's taxi 10 units to one side and an unrelated car 10 units
// to the other, already in the waiting state.
class WaitingTaxiTest : public test::CarFixture {
protected:
    WaitingTaxiTest() {
        Ride::Init();
        player = GetCurrentPlayerInfo().ped = Place(new CPlayerPed, {});
        taxi = AddCar(EntityStatus::Physics, {10.0f, 0.0f, 0.0f});
        other = AddCar(EntityStatus::Abandoned, {-10.0f, 0.0f, 0.0f});
        Ride::taxi = taxi;
        Ride::state = eTaxiRideState::Waiting;
    }
    ~WaitingTaxiTest() override {
        // This body runs before the base fixture's destructor, so neither the player record nor
        // the ride still refers to the entities when that one takes over.
        GetCurrentPlayerInfo().ped = nullptr;
        Ride::Init();
    }

    CPlayerPed* player = nullptr;
    CAutomobile* taxi = nullptr;
    CAutomobile* other = nullptr;
};

TEST_F(WaitingTaxiTest, OnlyAnEntryToTheTaxiItselfIsTurnedIntoARide) {
    // A waiting taxi without a driver ends the ride in Update, so it needs one for the entry to be
    // looked at.
    taxi->driver = AddPed({20.0f, 0.0f, 0.0f});

    player->SetObjectiveWithTarget(ePedObjective::EnterAsDriver, other);
    Ride::Update();
    EXPECT_EQ(player->objective.current, ePedObjective::EnterAsDriver);
    EXPECT_EQ(player->objective.vehicle.Get(), other) << "another car stays the player's to take";
    EXPECT_EQ(Ride::state, eTaxiRideState::Waiting);

    // The same order as before with only the car changed. Update rewrites the objective from
    // driver to passenger and keeps the taxi as its target.
    player->SetObjectiveWithTarget(ePedObjective::EnterAsDriver, taxi);
    Ride::Update();
    EXPECT_EQ(player->objective.current, ePedObjective::EnterAsPassenger);
    EXPECT_EQ(player->objective.vehicle.Get(), taxi);
}

TEST_F(WaitingTaxiTest, ATaxiThatCannotServeEndsTheRideAndThePoliceSeeThePlayerAgain) {
    // The taxi waits with no driver, so the abort check ends the ride on the first frame.
    player->wanted.overrides.Set(WantedOverride::IgnoredByPolice);
    Ride::Update();
    EXPECT_EQ(Ride::state, eTaxiRideState::Off);
    // Update lets go of the taxi as well as switching the ride off, so the taxi has to be assigned
    // again before the second half.
    EXPECT_EQ(Ride::taxi.Get(), nullptr);
    EXPECT_FALSE(player->wanted.overrides.Test(WantedOverride::IgnoredByPolice));

    // The script's own abort only lets the taxi go.
    Ride::taxi = taxi;
    Ride::state = eTaxiRideState::Waiting;
    player->wanted.overrides.Set(WantedOverride::IgnoredByPolice);
    Ride::Abort();
    EXPECT_EQ(Ride::state, eTaxiRideState::Off);
    // Here the two endings differ: the one found by Update clears the override, while Abort leaves
    // it as it was.
    EXPECT_TRUE(player->wanted.overrides.Test(WantedOverride::IgnoredByPolice));
}

} // namespace
