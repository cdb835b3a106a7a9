#include "gameplay/Rampage.h"

#include "frontend/Stats.h"
#include "support/PedFixture.h"

#include <gtest/gtest.h>

namespace {

class RampageKills : public test::PedFixture {
protected:
    RampageKills() {
        CRampage::Init();
        CRampage::ClearModelKills();
        gStats = CStats{};
    }
    ~RampageKills() override {
        CRampage::Init();
        gStats = CStats{};
    }

    /// A rampage of that weapon code after any ped, with ten kills to go.
    static void Run(int32_t weaponCode, bool headshotsOnly) {
        CRampage::state = eRampageState::Running;
        CRampage::weapon = weaponCode;
        CRampage::targetModels = {CRampage::kAnyPed, -1, -1, -1};
        CRampage::killsLeft = 10;
        CRampage::headshotsOnly = headshotsOnly;
    }
};

int32_t Code(WeaponType type) {
    return static_cast<int32_t>(type);
}

// Which kills a running rampage counts: the same weapon, or one of the four pairs that stand for each other (one way
// only for the flame thrower), and with headshots only, none but a headshot. Every kill counts for its model.
TEST_F(RampageKills, AKillCountsForTheRampageOnlyWithItsWeaponOrAnEquivalentOne) {
    struct Case {
        int32_t rampage;
        WeaponType kill;
        bool headshotsOnly;
        bool headShot;
        bool counts;
    };
    const Case cases[] = {
        {Code(WeaponType::Colt45), WeaponType::Colt45, false, false, true},
        {Code(WeaponType::Molotov), WeaponType::FlameThrower, false, false, true},
        {Code(WeaponType::FlameThrower), WeaponType::Molotov, false, false, false},
        {Code(WeaponType::Uzi), WeaponType::DriveBy, false, false, true},
        {Code(WeaponType::DriveBy), WeaponType::Uzi, false, false, false},
        {Code(WeaponType::RunOver), WeaponType::HitByVehicle, false, false, true},
        {Code(WeaponType::Colt45), WeaponType::Colt45, true, false, false},
        {Code(WeaponType::Colt45), WeaponType::Colt45, true, true, true},
    };
    CPed* victim = AddPed();
    int32_t modelKills = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rampage << " by " << Code(c.kill) << " head " << c.headShot);
        Run(c.rampage, c.headshotsOnly);
        CRampage::RegisterPedKill(*victim, c.kill, c.headShot);
        EXPECT_EQ(CRampage::killsLeft, c.counts ? 9 : 10);
        EXPECT_EQ(CRampage::ModelKills(victim->modelIndex), ++modelKills);
    }
}

// With or without a rampage, the player's kill goes into the statistics: people killed, by type, headshots and the
// kills that wait to be banked into the rating. A ped that the script counts apart stays out of its type's count.
TEST_F(RampageKills, EveryKillOfThePlayerIsBookedInTheStatistics) {
    CPed* gangster = AddPed({}, 0.0f, ePedType::Gang1);
    CRampage::RegisterPedKill(*gangster, WeaponType::Colt45, true);
    const auto gang = static_cast<size_t>(ePedType::Gang1);
    EXPECT_EQ(gStats.peopleKilledByPlayer, 1);
    EXPECT_EQ(gStats.killsByPedType[gang], 1);
    EXPECT_EQ(gStats.headshots, 1);
    EXPECT_EQ(gStats.killsPending, 1);

    CPed* apart = AddPed({2.0f, 0.0f, 0.0f}, 0.0f, ePedType::Gang1);
    apart->pedFlags.Set(PedFlag::KillCountedApart);
    CRampage::RegisterPedKill(*apart, WeaponType::Explosion);
    EXPECT_EQ(gStats.peopleKilledByPlayer, 2);
    EXPECT_EQ(gStats.killsByPedType[gang], 1);
    EXPECT_EQ(gStats.headshots, 1);
    EXPECT_EQ(gStats.killsPending, 2);

    CRampage::RegisterKillByOthers(*apart);
    EXPECT_EQ(gStats.peopleKilledByOthers, 1);
    EXPECT_EQ(gStats.peopleKilledByPlayer, 2);
}

} // namespace
