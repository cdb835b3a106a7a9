// What a crime in the street brings down on the player, and how the police close in as the stars rise.

#include "control/camera/Camera.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/CopPed.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "play/PlayInput.h"
#include "support/GameFixture.h"
#include "support/OnFootDriver.h"
#include "support/PlayDriver.h"
#include "vehicles/Heli.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

namespace {

using Desktop::Button;

constexpr int kFps = test::GameFixture::kFramesPerSecond;
constexpr std::string_view kWeaponsCheat = "1212UUUU";
constexpr std::string_view kWantedCheat = "1212URUR";

int CopsOnFootInPursuit() {
    int count = 0;
    for (const CPed* ped : CPools::PedPool->Descending()) {
        if (ped->IsCop() && !ped->inVehicle && static_cast<const CCopPed*>(ped)->inPursuit) {
            ++count;
        }
    }
    return count;
}

int PoliceCarsInPursuit() {
    int count = 0;
    for (const CVehicle* vehicle : CPools::VehiclePool->Descending()) {
        count += vehicle->IsCar() && vehicle->vehicleFlags.Test(VehicleFlag::Pursuer) ? 1 : 0;
    }
    return count;
}

/// Picks the first gun of the set with the next-weapon button.
void DrawAGun(test::GameFixture& game) {
    for (int press = 0; press < 12; ++press) {
        const WeaponType held = GetCurrentPlayerPed()->CurrentWeapon().type;
        if (held == WeaponType::Colt45 || held == WeaponType::Uzi) {
            return;
        }
        game.Press(Button::DPadRight);
    }
    FAIL() << "no gun among the weapons";
}

// The straight run north from the start meets the free-standing shop pane by the clock market; from this point west
// of it the pavement is clear all the way up the street.
constexpr CVector2D kWestOfThePane{1046.5f, -962.0f};
constexpr CVector2D kFurtherNorth{1046.5f, -922.0f};

CPed* NearestPasserBy(const CPlayerPed& player) {
    CPed* nearest = nullptr;
    for (CPed* ped : CPools::PedPool->Descending()) {
        if (ped != &player && !ped->IsCop() && !ped->inVehicle && ped->IsAliveAndActive() &&
            (nearest == nullptr || Distance2D(ped->GetPosition(), player.GetPosition()) <
                                       Distance2D(nearest->GetPosition(), player.GetPosition()))) {
            nearest = ped;
        }
    }
    return nearest;
}

bool AnOfficerOnFootWithin(const CPlayerPed& player, float range) {
    for (const CPed* ped : CPools::PedPool->Descending()) {
        if (ped->IsCop() && ped->OccupiedVehicle() == nullptr && !ped->IsDyingOrDead() &&
            Distance(ped->GetPosition(), player.GetPosition()) <= range) {
            return true;
        }
    }
    return false;
}

/// Walks up to the nearest passer-by and fires at him, locked on. The lock takes whoever is nearest ahead, and a gun
/// pointed at an officer brings two stars at once, which never fade; so he draws only with no officer on foot within
/// the gun's range. With nobody to shoot, he walks up or down the street, which brings new passers-by.
void ShootTheNearestPasserBy(test::GameFixture& game, const CPlayerPed& player, int attempt = 0) {
    CPed* victim = NearestPasserBy(player);
    if (victim == nullptr || AnOfficerOnFootWithin(player, CWeaponData::Get(player.CurrentWeapon().type).range)) {
        test::RunPlayerTo(game, attempt % 2 == 0 ? kFurtherNorth : kWestOfThePane, 2.0f, 4 * kFps);
        return;
    }
    test::RunPlayerTo(game, victim->GetPosition().XY(), 3.0f, 3 * kFps);
    test::Hold(game, Button::RightShoulder, true);
    for (int shot = 0; shot < 4; ++shot) {
        game.Press(Button::B);
    }
    test::Hold(game, Button::RightShoulder, false);
    game.Step(kFps); // Crimes are reported a little after they happen.
}

/// Shoots passers-by until the police take note.
bool ShootAPasserBy(test::GameFixture& game, CPlayerPed& player) {
    for (int attempt = 0; attempt < 20 && player.wanted.level == 0; ++attempt) {
        ShootTheNearestPasserBy(game, player, attempt);
    }
    return player.wanted.level > 0;
}

// The street the player runs up, from the start northwards; the police station and the hospital lie off it.
constexpr float kSouthEndOfTheStreet = -990.0f;
constexpr float kStreetHalfWidth = 25.0f;

/// Waits for an officer on foot to take up the chase. A single star fades in a few seconds with no officer near, so
/// the player shoots again whenever it has gone; never while he still has it, since more chaos would take longer to
/// die down on the run, and two stars, which never fade, would leave him no way to get away.
bool AnOfficerComes(test::GameFixture& game, CPlayerPed& player) {
    for (int round = 0; round < 12; ++round) {
        if (player.wanted.level > 0 && game.StepUntil([] { return CopsOnFootInPursuit() > 0; }, 4 * kFps)) {
            return true;
        }
        if (player.wanted.level == 0) {
            ShootTheNearestPasserBy(game, player);
        }
        // Officers are a share of the passers-by that the street brings: walking up and down it brings new ones.
        test::RunPlayerTo(game, round % 2 == 0 ? kWestOfThePane : kFurtherNorth, 2.0f, 4 * kFps);
    }
    ADD_FAILURE() << "no officer came; chaos " << player.wanted.chaos;
    return false;
}

// The way off up the street: round the shop pane, then up the west pavement. Where the square and the offices stand
// back from the building line, at x 1048, he runs inside it, away from the kerb, where passing cars would crawl
// behind him; beside the park and the terraces, whose edges come up to that line, he runs just outside it.
constexpr CVector2D kRunOff[] = {{1046.5f, -962.0f}, {1046.5f, -922.0f}, {1046.5f, -884.0f},
                                 {1049.0f, -876.0f}, {1049.0f, -810.0f}, {1046.5f, -795.0f},
                                 {1046.5f, -702.0f}, {1049.0f, -690.0f}, {1049.0f, -540.0f}};
constexpr CVector2D kTopOfTheStreet = kRunOff[std::size(kRunOff) - 1];

/// Runs off up the street until the stars are gone. An arrest or a death also clears them, but sends the player back
/// to the police station or the hospital, so he is away only when he is still free and up the street.
bool RunsOffAndGetsAway(test::GameFixture& game, CPlayerPed& player) {
    bool arrested = false;
    const auto caught = [&arrested] {
        arrested = arrested || GetCurrentPlayerInfo().state != ePlayerState::Playing;
        return arrested;
    };
    // An officer on foot runs at the town's run, 4 units a second, a fifth faster or slower as his build has it, and
    // never sprints; the player sprints at 7 and runs at 4.6. Sparing his breath, so that he is never winded to a
    // standstill, he draws away from any officer up the long street. An officer left far behind, out of view, is soon
    // taken off the street; with no police within watch, the chaos drops by one a second and the star goes below 50.
    const auto runThrough = [&](auto first, auto last) {
        for (auto point = first; point != last && !caught() && player.wanted.level > 0; ++point) {
            test::RunPlayerOffTo(game, *point, 2.0f, 90 * kFps, caught);
        }
    };
    runThrough(std::begin(kRunOff), std::end(kRunOff));
    // Much chaos takes longer to die down than the street is long: he runs back down it, and up again. Whoever chased
    // him has been left behind by then.
    for (int lap = 0; lap < 2 && !caught() && player.wanted.level > 0; ++lap) {
        runThrough(std::rbegin(kRunOff) + 1, std::rend(kRunOff) - 1);
        runThrough(std::begin(kRunOff) + 1, std::end(kRunOff));
    }
    game.StepUntil([&] { return caught() || player.wanted.level == 0; }, 20 * kFps);
    const CVector position = player.GetPosition();
    if (!arrested && player.wanted.level == 0 && position.y > kSouthEndOfTheStreet &&
        std::abs(position.x - kTopOfTheStreet.x) < kStreetHalfWidth) {
        return true;
    }
    ADD_FAILURE() << (arrested ? "arrested" : "still wanted") << " at chaos " << player.wanted.chaos << ", at "
                  << player.GetPosition().x << "," << player.GetPosition().y;
    return false;
}

/// Shooting at passers-by brings an officer on foot after him; running off up the street, out of the police's
/// sight, he gets away as the chaos dies down. Wanted again, at three stars, patrol cars and the helicopter come.
TEST(Play, ACrimeBringsAnOfficerOnFootThePlayerRunsOffAndAtThreeStarsCarsAndTheHelicopterCome) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    ASSERT_TRUE(game.StepUntil([] { return gCamera.m_fadeAlpha == 0.0f; }));
    test::TypeCheat(game, kWeaponsCheat);
    DrawAGun(game);
    CPlayerPed& player = *GetCurrentPlayerPed();
    ASSERT_TRUE(ShootAPasserBy(game, player));
    EXPECT_EQ(player.wanted.level, 1);
    EXPECT_TRUE(AnOfficerComes(game, player));
    EXPECT_EQ(player.wanted.level, 1);
    EXPECT_TRUE(RunsOffAndGetsAway(game, player));
    EXPECT_TRUE(game.StepUntil([] { return CopsOnFootInPursuit() == 0; }, 2 * kFps)) << "the officer keeps after him";

    test::TypeCheat(game, kWantedCheat);
    test::TypeCheat(game, kWantedCheat);
    ASSERT_GE(player.wanted.level, 3);
    // From two stars up the level no longer dies down by itself.
    EXPECT_TRUE(game.StepUntil([] { return PoliceCarsInPursuit() > 0; }, 30 * kFps));
    EXPECT_TRUE(game.StepUntil([] { return CHeli::PoliceHeliCount() > 0; }, 30 * kFps));
}

/// The officer in pursuit who stands nearest the player, or null.
const CCopPed* NearestPursuer(const CPlayerPed& player) {
    const CCopPed* nearest = nullptr;
    for (const CPed* ped : CPools::PedPool->Descending()) {
        const auto* cop = ped->IsCop() ? static_cast<const CCopPed*>(ped) : nullptr;
        if (cop != nullptr && cop->inPursuit &&
            (nearest == nullptr || Distance(cop->GetPosition(), player.GetPosition()) <
                                       Distance(nearest->GetPosition(), player.GetPosition()))) {
            nearest = cop;
        }
    }
    return nearest;
}

/// At one star the officer on foot who comes for a player standing his ground beats him with the nightstick until a
/// blow puts him on the ground, and arrests him there, long before the blows could kill him.
TEST(Play, AtOneStarTheOfficerKnocksThePlayerDownWithHisNightstickAndArrestsHim) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    ASSERT_TRUE(game.StepUntil([] { return gCamera.m_fadeAlpha == 0.0f; }));
    test::TypeCheat(game, kWeaponsCheat);
    DrawAGun(game);
    CPlayerPed& player = *GetCurrentPlayerPed();
    const CPlayerInfo& info = GetCurrentPlayerInfo();
    bool beaten = false;
    bool knockedDown = false;
    // A star fades while the officer is still out of watch; then the player has to be wanted again.
    for (int round = 0; round < 4 && info.IsPlaying(); ++round) {
        if (player.wanted.level == 0) {
            DrawAGun(game);
            ASSERT_TRUE(ShootAPasserBy(game, player));
        }
        ASSERT_EQ(player.wanted.level, 1);
        if (!AnOfficerComes(game, player)) {
            break;
        }
        game.StepUntil(
            [&] {
                const CCopPed* cop = NearestPursuer(player);
                beaten = beaten || (cop != nullptr && cop->CurrentWeapon().type == WeaponType::NightStick &&
                                    Distance(cop->GetPosition(), player.GetPosition()) < 2.0f);
                knockedDown = knockedDown || player.state == ePedState::KnockedDown;
                return !info.IsPlaying() || player.wanted.level == 0;
            },
            60 * kFps);
    }
    ASSERT_TRUE(info.IsArrested()) << "health " << player.health << ", wanted " << player.wanted.level;
    EXPECT_EQ(player.state, ePedState::Arrested);
    EXPECT_GT(player.health, 0.0f);
    EXPECT_TRUE(beaten) << "the officer came at him with his nightstick";
    EXPECT_TRUE(knockedDown) << "a blow put him on the ground first";
}

/// Police cars the road blocks have parked across a street, before or after their crews have come.
int RoadBlockCars() {
    int count = 0;
    for (const CVehicle* vehicle : CPools::VehiclePool->Descending()) {
        count += vehicle->vehicleFlags.Test(VehicleFlag::RoadBlockCrewPending) ? 1 : 0;
    }
    for (const CPed* ped : CPools::PedPool->Descending()) {
        count += ped->IsCop() && static_cast<const CCopPed*>(ped)->roadBlockCar != nullptr ? 1 : 0;
    }
    return count;
}

TEST(Play, FromThreeStarsRoadBlocksStandAcrossTheStreetsAheadOfAPlayerWhoDrives) {
    test::GameFixture game({.pixels = false});
    test::PlayDriver driver(game);
    game.StartNewGame();
    ASSERT_TRUE(game.StepUntil([] { return gCamera.m_fadeAlpha == 0.0f; }));
    ASSERT_TRUE(driver.GetIntoNearbyVehicle());
    // The pursuers' fire may wreck the car or kill the driver before a block comes up, which would end the drive;
    // where the blocks stand does not depend on it.
    GetCurrentPlayerVehicle()->vehicleFlags.Clear(VehicleFlag::CanBeDamaged);
    GetCurrentPlayerPed()->flags.Set(
        {EntityFlag::BulletProof, EntityFlag::FireProof, EntityFlag::ExplosionProof, EntityFlag::CollisionProof});
    test::TypeCheat(game, kWantedCheat);
    test::TypeCheat(game, kWantedCheat);
    ASSERT_GE(GetCurrentPlayerPed()->wanted.level, 3);
    EXPECT_EQ(RoadBlockCars(), 0);

    // West along the second street to the end of the town and back east past the start, by each junction in turn:
    // every site the car comes near afresh may get its block. Each site is a draw of about one in ten at three stars,
    // so the car goes round again while none has come up.
    const CVector2D legs[][2] = {
        {{1056.0f, -975.0f}, {1045.0f, -981.5f}}, {{960.0f, -981.5f}, {860.0f, -981.5f}},
        {{780.0f, -981.5f}, {770.0f, -988.5f}},   {{860.0f, -988.5f}, {960.0f, -988.5f}},
        {{1060.0f, -988.5f}, {1160.0f, -988.5f}}, {{1260.0f, -988.5f}, {1340.0f, -988.5f}},
    };
    constexpr int kRounds = 3;
    bool blocked = false;
    for (int round = 0; round < kRounds && !blocked; ++round) {
        for (const auto& leg : legs) {
            driver.DriveThrough(leg, 4.0f, 30 * kFps);
            blocked = RoadBlockCars() > 0;
            if (blocked) {
                break;
            }
        }
    }
    EXPECT_TRUE(blocked);
}

} // namespace
