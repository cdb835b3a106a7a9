/*
 * Strikes one melee blow per case with FireMelee and compares the health lost with what that
 * pairing of attacker, victim and weapon should cost. The fixture loads a small weapon table into
 * CWeaponData before the test. For each case the test places a victim and an attacker, arms the
 * attacker, strikes, and then empties the world, because the next case uses the same spots.
 */
#include "base/MathUtil.h"
#include "gameplay/weapons/WeaponData.h"
#include "gameplay/weapons/WeaponSlot.h"
#include "peds/PedStats.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "support/PedFixture.h"
#include "world/collision/CollisionTests.h"

namespace {

constexpr int kBladeSlot = 1;

class MeleeBlows : public test::PedFixture {
protected:
    MeleeBlows() {
        CCollisionTests::InitBuiltinModels();
        for (const auto& [type, damage] : {std::pair(WeaponType::Unarmed, 10), std::pair(WeaponType::BaseballBat, 20),
                                           std::pair(WeaponType::Katana, 30)}) {
            CWeaponDataEntry& entry = tables.singlePlayer[static_cast<size_t>(type)];
            entry.slot = type == WeaponType::Unarmed ? kUnarmedSlot : kBladeSlot;
            entry.modelId = -1;
            entry.fireType = WeaponFireType::MELEE;
            entry.damage = static_cast<uint8_t>(damage);
            entry.radius = 0.6f;
        }
        CWeaponData::Load(&tables);
    }
    // The replacement table is static so that it outlives the fixture, whose own tables member is
    // destroyed right after this body.
    ~MeleeBlows() override {
        GetCurrentPlayerInfo().ped = nullptr;
        static WeaponTables fresh;
        CWeaponData::Load(&fresh);
    }

    CPlayerPed* AddPlayer(const CVector& feet) {
        GetCurrentPlayerInfo().Reset();
        return GetCurrentPlayerInfo().ped = Place(new CPlayerPed, feet);
    }

    WeaponTables tables;
};

TEST_F(MeleeBlows, TheBlowDealsTheDamageOfItsRule) {
    struct Case {
        const char* what = "";
        bool byPlayer = false;
        bool onPlayer = false;
        WeaponType weapon = WeaponType::Unarmed;
        ePedState victimState = ePedState::None;
        float lost = 0.0f;
    };
    // The katana's table damage is 30. A stranger deals exactly that, the player's blow takes 100,
    // and a player who is hit loses 2 * 30 * 0.264 = 15.84.
    for (const Case& c : {
             Case{"a sword in a stranger's hand", false, false, WeaponType::Katana, ePedState::None, 30.0f},
             Case{"the player's sword", true, false, WeaponType::Katana, ePedState::None, 100.0f},
             Case{"a sword on the player, who takes his share", false, true, WeaponType::Katana, ePedState::None,
                  2.0f * 30.0f * 0.26400003f},
             Case{"a punch at somebody driving", false, false, WeaponType::Unarmed, ePedState::InVehicle, 0.0f},
             Case{"a bat at somebody driving", false, false, WeaponType::BaseballBat, ePedState::InVehicle, 20.0f},
         }) {
        static CPedStatRecord plain; // Takes what it is given.
        CPed* victim = c.onPlayer ? AddPlayer({20.0f, 0.0f, 0.0f}) : AddPed({20.0f, 0.0f, 0.0f}, kPi);
        victim->pedStats = &plain;
        victim->state = c.victimState;
        const float before = victim->health;
        // Heading 0 looks along +y, so an attacker standing 0.8 short of the victim faces him.
        CPed* attacker =
            c.byPlayer ? AddPlayer({20.0f, -0.8f, 0.0f}) : AddPed({20.0f, -0.8f, 0.0f}, 0.0f, ePedType::CivFemale);
        attacker->AddWeapon(c.weapon, 1);
        attacker->SelectWeapon(c.weapon);
        // No ped update runs before the blow, so the list of nearby peds is filled by hand.
        attacker->nearbyPeds[0] = victim;
        attacker->numNearbyPeds = 1;
        // True is expected even for the punch at a driver, which costs no health.
        EXPECT_TRUE(attacker->CurrentWeapon().FireMelee(attacker, victim->GetPosition()));
        EXPECT_NEAR(before - victim->health, c.lost, 1e-3f) << c.what;
        CWorldGrid::DestroyAllMovers();
    }
}

} // namespace
