/*
 * Steps peds through harassing, soliciting and getting out of a car's way by calling the behaviour
 * methods directly. No frames run in between: a test writes state, target and deadline into the
 * ped, moves CFrameTimer::gameTime by hand and calls again, so each change belongs to one call.
 * The evasion test also needs a current player, because the charges for endangering an officer are
 * read from that player's wanted record.
 */
#include "base/MathUtil.h"
#include "peds/PedBehaviour.h"
#include "peds/PedStats.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "support/CarFixture.h"

namespace {

class PedEncounters : public test::CarFixture {
protected:
    /// A ped at the right side of a car that faces +y, turned towards it, with its objective's time running.
    CPed* AddSolicitor(CVehicle* car) {
        // Heading 0 looks along +y, so a quarter turn looks along -x, from the car's right side
        // back at the car.
        CPed* ped = AddPed({car->GetPosition().x + 1.5f, car->GetPosition().y, 0.0f}, kHalfPi);
        ped->doorId = eVehicleDoorId::FrontRight;
        ped->objective.vehicle = car;
        // The 10'000 outlasts the 1001 that the solicit test lets pass, so this deadline does not
        // run out during it.
        ped->objective.endTime = CFrameTimer::gameTime + 10'000;
        return ped;
    }
};

TEST_F(PedEncounters, APesterTauntsItsVictimUntilItsTimeIsNearlyUpAndThenRuns) {
    CPed* pest = AddPed();
    CPed* victim = AddPed({1.0f, 0.0f, 0.0f});
    pest->state = ePedState::Harass;
    pest->seek.entity = victim;
    // This time also decides when the harassing ends: with 2500 left the first call only taunts.
    pest->attack.nextAttackTime = CFrameTimer::gameTime + 2500;

    pest->ProcessHarass();
    EXPECT_EQ(pest->state, ePedState::Harass);
    EXPECT_EQ(pest->speech.pendingSpeech, SpeechPhrase::Harass);
    EXPECT_EQ(victim->speech.pendingSpeech, SpeechPhrase::Harassed);

    // 2500 - 600 leaves 1900, and the ped now runs although its time has not fully passed.
    CFrameTimer::gameTime += 600;
    pest->ProcessHarass();
    EXPECT_EQ(pest->state, ePedState::FleeFromEntity);
    EXPECT_EQ(pest->flee.entity.Get(), victim);
}

TEST_F(PedEncounters, APesterWhoseVictimIsGoneStaysPutWithAFreshIdleTimer) {
    CPed* pest = AddPed();
    CPed* victim = AddPed({1.0f, 0.0f, 0.0f});
    pest->state = ePedState::Harass;
    pest->seek.entity = victim;
    // With a minute left, the missing victim and not the deadline decides what the call does.
    pest->attack.nextAttackTime = CFrameTimer::gameTime + 60'000;
    // Starting from 0, a value at least 2000 ahead of the clock can only have been set by the
    // call.
    pest->waitEnd = 0;
    delete victim;

    pest->ProcessHarass();
    EXPECT_EQ(pest->state, ePedState::Harass) << "going idle leaves this state alone";
    EXPECT_GE(pest->waitEnd, CFrameTimer::gameTime + 2000);
    EXPECT_EQ(pest->speech.pendingSpeech, SpeechPhrase::None);
}

TEST_F(PedEncounters, ASolicitorLeansInOnlyAtAnOrdinaryWindowAndLeavesAPlayerWhoCannotPay) {
    CAutomobile* car = AddCar(EntityStatus::Abandoned);
    CAutomobile* van = AddCar(EntityStatus::Abandoned, {10.0f, 0.0f, 0.0f});
    // Apart from where they stand, this flag is the only difference between the two vehicles, so
    // it decides whether the leaning animation starts.
    van->vehicleFlags.Set(VehicleFlag::TwinRearDoors);
    CPed* atCar = AddSolicitor(car);
    CPed* atVan = AddSolicitor(van);
    atCar->StartSolicit(1000);
    atVan->StartSolicit(1000);
    EXPECT_EQ(atCar->state, ePedState::Solicit);
    EXPECT_EQ(atVan->state, ePedState::Solicit);
    EXPECT_NE(atCar->specialAnim, nullptr);
    EXPECT_EQ(atVan->specialAnim, nullptr) << "the rear benches of a van face sideways";

    GetCurrentPlayerInfo().money = 100;
    // One past the 1000 given to StartSolicit, so the next call finds the time used up.
    CFrameTimer::gameTime += 1001;
    atCar->ProcessSolicit();
    EXPECT_EQ(atCar->state, ePedState::Solicit) << "it gives up on the next frame";
    EXPECT_EQ(atCar->objective.vehicle, nullptr);
    // Giving up takes two calls: the first clears objective.vehicle but keeps the state, and this
    // one leaves the state.
    atCar->ProcessSolicit();
    EXPECT_NE(atCar->state, ePedState::Solicit);
    EXPECT_EQ(atCar->leader, nullptr);
}

TEST_F(PedEncounters, AMindfulPedStepsAsideAndAnOfficerWhoDivesChargesTheDriver) {
    // The player has to exist before it can be made the driver below.
    CPlayerPed::Create(kCurrentPlayerIndex);
    CAutomobile* car = AddCar(EntityStatus::Player, {0.0f, -20.0f, 0.0f});
    car->driver = GetCurrentPlayerPed();
    // From y = -20 the car moves along +y, towards the peds waiting at y = 0 on either side of its
    // line.
    car->moveSpeed = {0.0f, 0.3f, 0.0f};
    // The record decides between stepping and diving, not the ped type: the officer with his own
    // statistics dives, while the one given this record further down steps aside.
    CPedStatRecord careful = {.flags = {PedStatFlag::NeverDives}};
    CPed* walker = AddPed({3.0f, 0.0f, 0.0f});
    walker->pedStats = &careful;
    CPed* officer = AddPed({-3.0f, 0.0f, 0.0f}, 0.0f, ePedType::Cop);

    walker->targetHeading = 1.0f;
    walker->EvadeVehicle(car, true);
    EXPECT_EQ(walker->state, ePedState::EvasiveStep);
    EXPECT_NE(walker->FindAnim(AnimId::HandsUp), nullptr);
    // Swung across the car's path, a quarter turn either way from its heading of 0; the heading it turns back to
    // is not touched.
    EXPECT_NEAR(std::abs(walker->heading), kHalfPi, 1e-4f);
    EXPECT_FLOAT_EQ(walker->targetHeading, 1.0f);
    // It watches the car with an ordinary look, one that gives up once the head cannot follow.
    EXPECT_EQ(walker->look.entity.Get(), car);
    EXPECT_TRUE(walker->pedFlags.Test(PedFlag::Looking));
    EXPECT_FALSE(walker->pedFlags.Test(PedFlag::LookPersists));
    // Told again while its hands are still up, it only turns.
    walker->heading = 0.0f;
    walker->EvadeVehicle(car, true);
    EXPECT_EQ(walker->state, ePedState::EvasiveStep);
    EXPECT_NEAR(std::abs(walker->heading), kHalfPi, 1e-4f);

    officer->EvadeVehicle(car, true);
    EXPECT_EQ(officer->state, ePedState::EvasiveDive);
    int charges = 0;
    // Only entries that name this officer as victim count, so the walker's evasion adds nothing;
    // the dive has to leave two.
    for (const CCrimeEvent& crime : GetCurrentPlayerPed()->wanted.crimes) {
        charges += crime.victim == officer &&
                   (crime.type == CrimeType::RecklessDriving || crime.type == CrimeType::EndangerCop);
    }
    EXPECT_EQ(charges, 2);

    // An officer who only steps aside is charged for once; told again with his hands still up, he only turns.
    CPed* steady = AddPed({-6.0f, 0.0f, 0.0f}, 0.0f, ePedType::Cop);
    steady->pedStats = &careful;
    steady->EvadeVehicle(car, true);
    ASSERT_EQ(steady->state, ePedState::EvasiveStep);
    // Read after the first step aside, so an equal value after the second call shows that nothing
    // more was charged.
    const int32_t chaos = GetCurrentPlayerPed()->wanted.chaos;
    EXPECT_GT(chaos, 0);
    steady->EvadeVehicle(car, true);
    EXPECT_EQ(GetCurrentPlayerPed()->wanted.chaos, chaos);
}

} // namespace
