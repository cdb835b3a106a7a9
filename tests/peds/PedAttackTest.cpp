/*
 * Checks how peds decide in a fight: whom they count as a threat, when they give up an attack, how
 * near they walk, when they shoot or take cover, and how they answer a blow or a shot. Most tests
 * set an objective, call RunObjective by hand in place of stepping the world, and then read the
 * state, the objective or the seek radius that came out. The player and the weapon tables are
 * shared state, so tests that change them usually put them back at the end. Where a pair fights
 * each other, it stands well away from the player at the origin.
 */
#include "base/FrameTimer.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/CopPed.h"
#include "peds/PedStats.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/modelinfo/FixedModels.h"
#include "support/CarFixture.h"
#include "support/PedFixture.h"
#include "world/objects/Object.h"

namespace {

using enum ePedObjective;

class PedAttacks : public test::PedFixture {
protected:
    PedAttacks() {
        // The player is made through Create, so that he is the current player, and only then moved
        // to the origin. Distances to him can therefore be read straight from a ped's coordinates.
        CPlayerPed::Create(kCurrentPlayerIndex);
        player = GetCurrentPlayerPed();
        Place(player, {0.0f, 0.0f, 0.0f});
    }

    CPlayerPed* player = nullptr;
};

TEST_F(PedAttacks, TheGangMaskCountsItsBitsFromTheFirstGang) {
    CPed* ped = AddPed();
    ped->gangMask = 0x0201; // the first gang's bit, and the medics' (type 16, bit 9)
    struct Case {
        ePedType other;
        bool threat;
    };
    // A type's bit is its number less that of the first gang. Type 16 has bit 9, so the first gang
    // is type 7; the ninth is type 15 with bit 8, just below the medics' and not set here.
    const Case cases[] = {
        {ePedType::Gang1, true}, {ePedType::Gang2, false},    {ePedType::Gang9, false},   {ePedType::CivMale, false},
        {ePedType::Cop, false},  {ePedType::Emergency, true}, {ePedType::Fireman, false}, {ePedType::Prostitute, false},
    };
    for (const Case& row : cases) {
        CPed* other = AddPed({2.0f, 0.0f, 0.0f}, 0.0f, row.other);
        EXPECT_EQ(ped->IsGangTypeThreat(other), row.threat) << static_cast<int>(row.other);
        // Removed in each round, because the next ped is placed on the same spot.
        delete other;
    }
    // Every bit set: the types before the first gang still have none; the last type has the top bit.
    ped->gangMask = 0xFFFF;
    // The player's type comes before the first gang, so its bit number would be negative. Shifting
    // by a negative count is undefined in C++, which is why such types have to be turned away
    // first.
    EXPECT_FALSE(ped->IsGangTypeThreat(player));
    for (const ePedType type : {ePedType::Gang9, ePedType::Extra}) {
        CPed* other = AddPed({2.0f, 0.0f, 0.0f}, 0.0f, type);
        EXPECT_TRUE(ped->IsGangTypeThreat(other)) << static_cast<int>(type);
        delete other;
    }
    // Only bit 15 is missing now, and the last type, 7 + 15 = 22, is the one it belongs to.
    ped->gangMask = 0x7FFF;
    CPed* extra = AddPed({2.0f, 0.0f, 0.0f}, 0.0f, ePedType::Extra);
    EXPECT_FALSE(ped->IsGangTypeThreat(extra));
    delete extra;
    delete ped;
}

TEST_F(PedAttacks, AGangMemberGivesUpThePlayerToThePoliceButACopKeepsOn) {
    CPed* ganger = AddPed({4.0f, 0.0f, 0.0f}, 0.0f, ePedType::Gang1);
    CPed* cop = Place(new CCopPed(CopKind::Street), {-4.0f, 0.0f, 0.0f});
    for (CPed* attacker : {ganger, cop}) {
        attacker->SetObjectiveWithTarget(AttackPedOnFoot, player);
        ASSERT_EQ(attacker->objective.current, AttackPedOnFoot);
    }
    // One officer in pursuit is enough. Both attackers have the same objective and the same
    // target, so the difference in the outcome comes from who they are.
    player->wanted.copsInPursuit = 1;
    ganger->RunObjective();
    cop->RunObjective();
    EXPECT_EQ(ganger->objective.current, FleeFromSpot);
    EXPECT_EQ(cop->objective.current, AttackPedOnFoot);
    player->wanted.copsInPursuit = 0;
    delete ganger;
    delete cop;
}

TEST_F(PedAttacks, AnAttackOnFootEndsWhenTheTargetDies) {
    CPed* attacker = AddPed({3.0f, 0.0f, 0.0f}, 0.0f, ePedType::Gang1);
    CPed* victim = AddPed({-3.0f, 0.0f, 0.0f});
    attacker->SetObjectiveWithTarget(AttackPedOnFoot, victim);
    // Death is written in directly; a single run of the objective has to notice it and drop the
    // attack.
    victim->state = ePedState::Dead;
    attacker->RunObjective();
    EXPECT_EQ(attacker->objective.current, None);
    delete victim;
    delete attacker;
}

TEST_F(PedAttacks, AMeleeAttackerClosesInByItsWeaponAndKeepsOffAPlayerHemmedIn) {
    WeaponTables tables;
    // Every weapon gets the same fire type and the same reach of 2, so differences in the radius
    // come from the kind of weapon alone.
    for (CWeaponDataEntry& entry : tables.singlePlayer) {
        entry.fireType = WeaponFireType::MELEE;
        entry.range = 2.0f;
    }
    CWeaponData::Load(&tables);
    // Blades and clubs stop within a fifth of their reach (at least 0.8), the cleaver within an eighth (at least
    // 0.6); fists keep 0.45 of theirs (at least 0.8) from anybody but a player within reach.
    struct Case {
        WeaponType weapon;
        float approach;
    };
    // With a reach of 2, a fifth is 0.4 and is raised to 0.8; the cleaver's eighth is 0.25 and is
    // raised to 0.6. The fists' share is 0.45 x 2 = 0.9, already above their least value of 0.8.
    const Case cases[] = {{WeaponType::ScrewDriver, 0.8f},
                          {WeaponType::Knife, 0.8f},
                          {WeaponType::Cleaver, 0.6f},
                          {WeaponType::Chainsaw, 0.8f},
                          {WeaponType::Unarmed, 0.9f}};
    for (const Case& row : cases) {
        // The two stand 3 apart, beyond the reach of 2, so the attacker has to walk. If they
        // started within reach there might be no seek radius to read.
        CPed* attacker = AddPed({3.0f, 10.0f, 0.0f}, 0.0f, ePedType::Gang1);
        CPed* victim = AddPed({0.0f, 10.0f, 0.0f});
        if (row.weapon != WeaponType::Unarmed) {
            attacker->SelectWeaponSlot(attacker->AddWeapon(row.weapon, 1));
        }
        attacker->SetObjectiveWithTarget(AttackPedOnFoot, victim);
        attacker->RunObjective();
        EXPECT_EQ(attacker->state, ePedState::SeekEntity) << static_cast<int>(row.weapon);
        EXPECT_FLOAT_EQ(attacker->seek.radius, row.approach) << static_cast<int>(row.weapon);
        delete victim;
        delete attacker;
    }

    CPed* fighter = AddPed({3.0f, 0.0f, 0.0f}, 0.0f, ePedType::Gang1);
    fighter->SetObjectiveWithTarget(AttackPedOnFoot, player);
    // Set by hand, with nobody actually standing round him. The fists then keep the same 0.9 from
    // the player as from anybody else.
    player->surroundings.surrounded = true;
    fighter->RunObjective();
    EXPECT_EQ(fighter->state, ePedState::SeekEntity) << "a hemmed-in player is not walked right up to";
    EXPECT_FLOAT_EQ(fighter->seek.radius, 0.9f);
    player->surroundings.surrounded = false;
    delete fighter;
    // Static, so that the tables loaded last outlive the test, unlike the ones on its stack.
    static WeaponTables blank;
    CWeaponData::Load(&blank);
}

TEST_F(PedAttacks, AMeleeAttackerDoesNotWalkAtAPlayerStandingOnSomethingOutOfReach) {
    WeaponTables tables;
    tables.singlePlayer[static_cast<size_t>(WeaponType::Unarmed)].fireType = WeaponFireType::MELEE;
    tables.singlePlayer[static_cast<size_t>(WeaponType::Unarmed)].range = 2.0f;
    CWeaponData::Load(&tables);
    auto* roof = new CObject(FixedModel::LooseBodyPartA, false); // Any loose thing he can stand on.
    CWorldGrid::AddEntity(roof);
    CPed* attacker = AddPed({3.0f, 0.0f, 0.0f}, 0.0f, ePedType::CivMale);
    attacker->SetObjectiveWithTarget(AttackPedOnFoot, player);
    // What counts is that the player's ground is an entity, not where the object is. He stays at
    // the origin, 3 from the attacker.
    player->ground.entity = roof;
    player->surroundings.surrounded = true; // So that he is not walked right up to.
    attacker->RunObjective();
    EXPECT_NE(attacker->state, ePedState::SeekEntity) << "the player on a roof within 5 is out of reach";

    delete attacker;

    // Back on the street he is closed in on.
    player->ground.entity = nullptr;
    // A new attacker is used, so that no state or timer left from the first run can decide the
    // result.
    CPed* another = AddPed({3.0f, 0.0f, 0.0f}, 0.0f, ePedType::CivMale);
    another->SetObjectiveWithTarget(AttackPedOnFoot, player);
    another->RunObjective();
    EXPECT_EQ(another->state, ePedState::SeekEntity);
    player->surroundings.surrounded = false;
    delete another;
    // Destroyed only after the player's ground has been cleared, so he is not left standing on a
    // deleted object.
    CWorldGrid::DestroyEntity(roof);
    static WeaponTables blank;
    CWeaponData::Load(&blank);
}

TEST_F(PedAttacks, AGunmanClosesInToAThirdOfItsRangeAndThenShoots) {
    WeaponTables tables;
    // A third of 9 is 3, the radius expected below. The gunman starts 20 away, well out of range.
    tables.singlePlayer[static_cast<size_t>(WeaponType::Colt45)].range = 9.0f;
    CWeaponData::Load(&tables);
    CPed* gunman = AddPed({20.0f, 10.0f, 0.0f}, 0.0f, ePedType::Gang1);
    CPed* victim = AddPed({0.0f, 10.0f, 0.0f});
    gunman->SelectWeaponSlot(gunman->AddWeapon(WeaponType::Colt45, 100));
    gunman->SetObjectiveWithTarget(AttackPedOnFoot, victim);
    gunman->RunObjective();
    EXPECT_EQ(gunman->state, ePedState::SeekEntity);
    EXPECT_FLOAT_EQ(gunman->seek.radius, 3.0f) << "beyond its range it walks up to a third of it";

    // At 5 he is inside his range of 9 but still beyond a third of it, which is the case that has
    // the longer pause between attacks.
    gunman->Teleport({5.0f, 10.0f, kPedFeetOffset});
    // Within range it stands and fires, but for one frame in 32 when it keeps walking in.
    for (int frame = 0; frame < 4 && gunman->attack.nextAttackTime <= CFrameTimer::gameTime; ++frame) {
        gunman->RunObjective();
    }
    // The next attack counts from the next shot (0.6 to 1.5 s on): 1.5 to 3 s more beyond a third of the range.
    EXPECT_GE(gunman->attack.nextAttackTime, CFrameTimer::gameTime + 600 + 1500);
    // The two waits add up: at least 600 + 1500 = 2100 ms from now and at most 1499 + 2999 = 4498
    // ms. Game time does not move on here, since the world is not stepped.
    EXPECT_LE(gunman->attack.nextAttackTime, CFrameTimer::gameTime + 1499 + 2999);
    delete victim;
    delete gunman;
    static WeaponTables blank;
    CWeaponData::Load(&blank);
}

TEST_F(PedAttacks, AnOfficerHeldUpOnHisWayToCoverTakesCoverWhereHeStands) {
    player->SelectWeaponSlot(player->AddWeapon(WeaponType::Colt45, 100));
    // One place is offered, halfway between the player at 0 and the officer at 12, so he has
    // somewhere to go.
    player->surroundings.coverPoints[0] = {6.0f, 0.0f, kPedFeetOffset};
    CCopPed* cop = Place(new CCopPed(CopKind::Street), {12.0f, 0.0f, 0.0f});
    cop->SelectWeaponSlot(cop->AddWeapon(WeaponType::Colt45, 100));
    cop->SetObjectiveWithTarget(AttackPedOnFoot, player);
    // An armed target sends him to cover first: a place around the player.
    for (int frame = 0; frame < 2; ++frame) {
        cop->RunObjective();
    }
    ASSERT_TRUE(cop->pedFlags.Test(PedFlag::MovingToCover));
    ASSERT_EQ(cop->state, ePedState::SeekPosition);
    cop->RunObjective();
    EXPECT_FALSE(cop->pedFlags.Test(PedFlag::StaysPut)) << "still on his way";

    // Going idle ends the walk but leaves MovingToCover set. That mismatch is how the next run can
    // tell that he was held up, and it trades the flag for StaysPut.
    cop->GoIdle(); // As when something stops him short of the place.
    cop->RunObjective();
    EXPECT_TRUE(cop->pedFlags.Test(PedFlag::StaysPut));
    EXPECT_FALSE(cop->pedFlags.Test(PedFlag::MovingToCover));
    delete cop;
}

TEST_F(PedAttacks, APickedFightOpensWithAGestureOnlyAtSomebodyNotBusyAtAVehicleOrATrain) {
    for (const ePedState state : {ePedState::Idle, ePedState::BoardTrain, ePedState::GetIn, ePedState::OpenDoor}) {
        CPed* picker = AddPed({1.0f, 20.0f, 0.0f});
        CPed* target = AddPed({0.0f, 20.0f, 0.0f});
        picker->SetObjectiveWithTarget(PickFight, target);
        ASSERT_EQ(picker->objective.current, PickFight);
        // Written only after the objective has been accepted, so that the target's state bears on
        // the gesture and not on whether the fight is picked at all.
        target->state = state;
        picker->RunObjective();
        // Checks both ways at once: the gesture has to play for the idle target and must be
        // missing for the three busy ones.
        EXPECT_EQ(picker->FindAnim(AnimId::RudeSign) != nullptr, state == ePedState::Idle) << static_cast<int>(state);
        delete target;
        delete picker;
    }
}

TEST_F(PedAttacks, APickedFightGivenUpFarAwayWandersOffAndSpendsItsDelay) {
    CPed* picker = AddPed({0.0f, 40.0f, 0.0f});
    // Twelve units away from the picker, which is far enough for the fight to be given up in the
    // first run.
    CPed* target = AddPed({0.0f, 52.0f, 0.0f});
    picker->SetObjectiveWithTarget(PickFight, target);
    ASSERT_EQ(picker->objective.current, PickFight);
    picker->objective.delayEnd = CFrameTimer::gameTime - 500; // left over from an earlier order
    picker->RunObjective();
    EXPECT_EQ(picker->objective.current, None);
    // Zero means that no delay is pending. An old end time left here would look like a delay that
    // had already run out.
    EXPECT_EQ(picker->objective.delayEnd, 0u) << "a later bus ride staggers its exit again";
    delete target;
    delete picker;
}

TEST_F(PedAttacks, AnAttackedPedFleesOrFightsBackByItsFearAndTheAttackersAggression) {
    CPedStatRecord calm;
    calm.aggression = 50;
    struct Case {
        int8_t fear;
        ePedObjective answer;
    };
    // The attacker's aggression is fixed at 50, and the answer turns between 50 and 51: a fear of
    // exactly 50 still fights back, one more flees.
    for (const Case& row : {Case{20, AttackPedOnFoot}, Case{50, AttackPedOnFoot}, Case{51, FleePedBriefly}}) {
        CPedStatRecord own;
        own.fear = row.fear;
        CPed* attacker = AddPed({1.0f, 0.0f, 0.0f});
        attacker->pedStats = &calm;
        CPed* ped = AddPed({5.0f, 0.0f, 0.0f});
        ped->pedStats = &own;
        ped->RespondToAttacker(attacker);
        // The cast is needed for the message, since an int8_t written to a stream comes out as a
        // character and not as a number.
        EXPECT_EQ(ped->objective.current, row.answer) << "fear " << static_cast<int>(row.fear);
        // Whether it flees or fights, the objective has to be aimed at the attacker.
        EXPECT_EQ(ped->objective.ped.Get(), attacker);
        delete ped;
        delete attacker;
    }
}

TEST_F(PedAttacks, APedSeekingCoverOnlyLooksForCoverFromAGunAndAnswersABlowAsAnyoneWould) {
    WeaponTables tables;
    tables.singlePlayer[static_cast<size_t>(WeaponType::Unarmed)].fireType = WeaponFireType::MELEE;
    CWeaponData::Load(&tables);
    CPedStatRecord attackersStats;
    CPedStatRecord brave;
    brave.fear = 20;
    struct Case {
        bool gun;
        ePedObjective answer;
        uint32_t coverSearch;
    };
    // A gun brings the next search for cover forward from 99,000 to 10,000 and gives no objective.
    // A blow leaves the time at 99,000 and is answered with an attack, because a fear of 20 is
    // low.
    for (const Case& row : {Case{true, ePedObjective::None, 10'000}, Case{false, AttackPedOnFoot, 99'000}}) {
        CPed* attacker = AddPed({1.0f, 0.0f, 0.0f});
        if (row.gun) {
            attacker->SelectWeaponSlot(attacker->AddWeapon(WeaponType::Colt45, 100));
        }
        attacker->pedStats = &attackersStats; // One of his own kind would be let be.
        CPed* ped = AddPed({5.0f, 0.0f, 0.0f});
        ped->pedStats = &brave;
        ped->pedFlags.Set(PedFlag::SeeksCover);
        ped->attack.nextCoverSearch = 99'000;
        ped->RespondToAttacker(attacker);
        EXPECT_EQ(ped->objective.current, row.answer) << "gun " << row.gun;
        EXPECT_EQ(ped->attack.nextCoverSearch, row.coverSearch) << "gun " << row.gun;
        delete ped;
        delete attacker;
    }
}

TEST_F(PedAttacks, APedPutsItsHandsUpOnlyForAShotWithinFifteenUnits) {
    // The player is at the origin, so x is the distance; the two values lie just inside and just
    // outside the limit of 15.
    for (const float away : {14.9f, 15.1f}) {
        CPed* ped = AddPed({away, 0.0f, 0.0f});
        ped->ReactToShooter(player);
        EXPECT_EQ(ped->waitKind == ePedTimedWait::HandsUpAtGunpoint, away < 15.0f) << away;
        delete ped;
    }
    // At 5 he is well within the 15, so it is being an officer, not distance, that keeps his hands
    // down. The wanted level starts from 0, so that the rise is due to this shot.
    CPed* cop = Place(new CCopPed(CopKind::Street), {5.0f, 0.0f, 0.0f});
    player->wanted.SetLevel(0);
    cop->ReactToShooter(player);
    EXPECT_GE(player->wanted.level, 2) << "shooting near the police is a crime";
    EXPECT_NE(cop->waitKind, ePedTimedWait::HandsUpAtGunpoint);
    delete cop;
}

class CoverBehindCars : public test::CarFixture {
protected:
    CoverBehindCars() {
        CPlayerPed::Create(kCurrentPlayerIndex);
        player = GetCurrentPlayerPed();
        Place(player, {0.0f, 0.0f, 0.0f});
        // The player has to be armed, since it is an armed target that makes an officer look for
        // cover.
        player->SelectWeaponSlot(player->AddWeapon(WeaponType::Colt45, 100));
    }

    CPlayerPed* player = nullptr;
};

TEST_F(CoverBehindCars, AnOfficerWithNoPlaceRoundThePlayerSheltersBehindACarAndTakesAPoliceCarAsHisTarget) {
    // No place round the player is offered, so the parked car nearby is the cover.
    for (const bool police : {false, true}) {
        // The car is about 4.5 from the officer, and farther from the player than he is, so he can
        // put it between them.
        CAutomobile* car = AddCar(EntityStatus::Abandoned, {14.0f, 4.0f, 0.0f});
        car->SetIsPursuer(police);
        CCopPed* cop = Place(new CCopPed(CopKind::Street), {12.0f, 0.0f, 0.0f});
        cop->SelectWeaponSlot(cop->AddWeapon(WeaponType::Colt45, 100));
        cop->SetObjectiveWithTarget(AttackPedOnFoot, player);
        // As with the cover points above, the objective is given two runs before he is expected to
        // be on his way.
        for (int frame = 0; frame < 2; ++frame) {
            cop->RunObjective();
        }
        EXPECT_TRUE(cop->pedFlags.Test(PedFlag::MovingToCover)) << police;
        EXPECT_EQ(cop->attack.coverVehicle.Get(), car) << police;
        // Any car will do as cover, but only a police car is also taken over into the objective;
        // with an ordinary one that link has to stay empty.
        EXPECT_EQ(cop->objective.vehicle.Get(), police ? car : nullptr) << police;
        delete cop;
        car->SetIsPursuer(false);
        CWorldGrid::DestroyEntity(car);
    }
}

TEST_F(CoverBehindCars, AGunmanInRangeOfACarBehindAWallStandsAndWaitsForAClearShot) {
    WeaponTables tables;
    tables.singlePlayer[static_cast<size_t>(WeaponType::Colt45)].range = 20.0f;
    CWeaponData::Load(&tables);
    // The wall crosses the line of fire: the gunman is at x = 0, the car at x = 10, both at y =
    // 20, and the block fills x 4 to 5 and y 17 to 23.
    world.AddBlock({4.0f, 17.0f, 0.0f}, {5.0f, 23.0f, 3.0f});
    CAutomobile* car = AddCar(EntityStatus::Abandoned, {10.0f, 20.0f, 0.0f});
    CPed* gunman = AddPed({0.0f, 20.0f, 0.0f}, 0.0f, ePedType::Gang1);
    gunman->SelectWeaponSlot(gunman->AddWeapon(WeaponType::Colt45, 100));
    gunman->SetObjectiveWithTarget(DestroyVehicle, car);
    gunman->RunObjective();
    // The car is 10 away and the range is 20, so distance gives no reason to move. Being neither
    // in SeekEntity nor in Attack means that he holds his place and his fire.
    EXPECT_NE(gunman->state, ePedState::SeekEntity) << "in range and due, he does not chase the car";
    EXPECT_NE(gunman->state, ePedState::Attack) << "nor fire into the wall";
    delete gunman;
    static WeaponTables blank;
    CWeaponData::Load(&blank);
}

} // namespace
