/*
 * Tests how a ped keeps its list of nearby peds and how it settles on one threat from game events
 * and from the peds in view. A test places peds, usually files an event with CGameEventList,
 * scans, and reads the outcome from the ped's threat fields. The scan works on the list that the
 * rebuild left, so the rebuild has to come first. The frame counter and the event list are global,
 * which is why the helpers set the one and some tests clear the other.
 */
#include <vector>

#include "base/FrameTimer.h"
#include "gameplay/GameEventList.h"
#include "support/PedFixture.h"

namespace {

class PedThreats : public test::PedFixture {
protected:
    // Seed 0 with frame 16 makes this call a full rebuild. One frame later, at 17, the same update
    // only drops peds from the list, as the first test shows.
    static void RebuildNearbyList(CPed& ped) {
        ped.randomSeed = 0;
        CFrameTimer::frameCounter = 16;
        ped.UpdateNearbyPeds();
    }

    /// On a frame on which it looks at the people around it.
    static void Scan(CPed& ped) {
        RebuildNearbyList(ped);
        // Moves on to frame 20 without another update, so the scan sees the list built at 16.
        CFrameTimer::frameCounter += 4;
        // Only the found bits are cleared here; a test that expects threat.ped to be null relies
        // on the scan itself to clear it.
        ped.threat.found = 0;
        ped.ScanForThreats();
    }
};

TEST_F(PedThreats, KeepsTheTenNearestAndClosesGapsAtOnce) {
    CPed* ped = AddPed();
    // This ped and the next are closer on the ground than the row's first, at 1 unit, yet neither
    // is listed: one is 20 units up, the other in a vehicle.
    AddPed({0.0f, 0.5f, 20.0f});
    AddPed({0.0f, 0.6f, 0.0f})->inVehicle = true;
    std::vector<CPed*> row;
    // Created farthest first but inserted at the front, so the row runs from near to far, against
    // the order of creation. The peds at 11 and 12 units end as row[10] and row[11] and miss the
    // list.
    for (int i = 12; i > 0; --i) {
        row.insert(row.begin(), AddPed({static_cast<float>(i % 2 == 0 ? i : -i), 0.0f, 0.0f}));
    }
    RebuildNearbyList(*ped);
    ASSERT_EQ(ped->numNearbyPeds, 10);
    EXPECT_TRUE(std::equal(ped->nearbyPeds.begin(), ped->nearbyPeds.end(), row.begin()));

    // One neighbour is deleted and one moved 31 units off. On frame 17 nobody is added to replace
    // them, so 10 becomes 8, row[2] moves up to slot 0 and the freed tail is null.
    delete row[0];
    row[1]->SetPosition({31.0f, 0.0f, 1.0f});
    ++CFrameTimer::frameCounter;
    ped->UpdateNearbyPeds();
    EXPECT_EQ(ped->numNearbyPeds, 8);
    EXPECT_EQ(ped->nearbyPeds[0], row[2]);
    EXPECT_EQ(ped->nearbyPeds[8], nullptr);
}

TEST_F(PedThreats, WhoMindsWhoseShot) {
    struct Case {
        ePedType hearer;
        ePedType shooter;
        ePedRelationBit found;
    };
    using enum ePedType;
    for (const Case& each : {Case{CivMale, CivMale, ePedRelationBit::Gun}, Case{Cop, Cop, ePedRelationBit::None},
                             Case{Gang1, Gang1, ePedRelationBit::None}, Case{Gang1, Cop, ePedRelationBit::None},
                             Case{Gang1, Gang2, ePedRelationBit::Gang2}, Case{Gang5, Cop, ePedRelationBit::Cop}}) {
        CGameEventList::Clear();
        CPed* hearer = AddPed({}, 0.0f, each.hearer);
        CPed* shooter = AddPed({0.0f, -55.0f, 0.0f}, 0.0f, each.shooter);
        CGameEventList::AddEntityEvent(GameEventKind::ShotsFired, EventEntityKind::Ped, shooter, shooter, 1000);
        Scan(*hearer);
        EXPECT_EQ(hearer->threat.found, MaskOf(each.found));
        if (each.found != ePedRelationBit::None) {
            EXPECT_EQ(hearer->threat.ped, shooter);
            // The reaction is put off by at least 250 ms and by less than a full second.
            EXPECT_GE(hearer->threat.actTime, CFrameTimer::gameTime + 250);
            EXPECT_LT(hearer->threat.actTime, CFrameTimer::gameTime + 1000);
        }
        // The hearer still holds the shooter as its threat here; validation has to drop the threat
        // along with the deleted ped.
        delete shooter;
        hearer->ValidateThreats();
        EXPECT_EQ(hearer->threat.found, 0u);
        delete hearer;
    }
}

TEST_F(PedThreats, AShotItDoesNotMindStillEndsAGangMembersSearch) {
    CPed* ped = AddPed({}, 0.0f, ePedType::Gang1);
    ped->threat.mask = MaskOf(ePedRelationBit::Gun) | MaskOf(ePedRelationBit::Gang2);
    CPed* enemy = AddPed({0.0f, 5.0f, 0.0f}, 0.0f, ePedType::Gang2);
    Scan(*ped);
    ASSERT_EQ(ped->threat.ped, enemy) << "with no shot about, the enemy in view is the threat";

    CPed* cop = AddPed({0.0f, -55.0f, 0.0f}, 0.0f, ePedType::Cop);
    CGameEventList::AddEntityEvent(GameEventKind::ShotsFired, EventEntityKind::Ped, cop, cop, 1000);
    // The enemy still stands 5 units ahead, but the shot is dealt with before the peds in view,
    // and the search stops there although a cop's shot means nothing to Gang1.
    Scan(*ped);
    EXPECT_EQ(ped->threat.found, 0u);
    EXPECT_EQ(ped->threat.ped, nullptr);
}

TEST_F(PedThreats, NobodyFearsItsOwnShot) {
    CPed* shooter = AddPed();
    CGameEventList::AddEntityEvent(GameEventKind::ShotsFired, EventEntityKind::Ped, shooter, shooter, 1000);
    Scan(*shooter);
    EXPECT_EQ(shooter->threat.found, 0u);
    EXPECT_EQ(shooter->threat.ped, nullptr);
}

TEST_F(PedThreats, AnExplosionFrightensThroughWhatBlewUpAndAFireNotAtAll) {
    CPed* ped = AddPed();
    ped->threat.mask = MaskOf(ePedRelationBit::Explosion);
    // A fire is filed with a place and no entity. The second event happens at the same spot, 5
    // units away, but names an entity, and that one is found.
    CGameEventList::AddPositionEvent(GameEventKind::Fire, {3.0f, 4.0f, 0.0f}, 1000);
    Scan(*ped);
    EXPECT_EQ(ped->threat.found, 0u);

    CGameEventList::Clear();
    CPed* blownUp = AddPed({3.0f, 4.0f, 0.0f});
    CGameEventList::AddEntityEvent(GameEventKind::VehicleDamaged, EventEntityKind::Ped, blownUp, blownUp, 1000);
    Scan(*ped);
    ped->ValidateThreats();
    EXPECT_EQ(ped->threat.found, MaskOf(ePedRelationBit::Explosion));
    EXPECT_EQ(ped->threat.position, CVector2D(3.0f, 4.0f));
    delete blownUp;
    ped->ValidateThreats();
    EXPECT_EQ(ped->threat.found, 0u);
}

TEST_F(PedThreats, ADeathNearbyEndsTheSearchEvenWithTheBodyOutOfReach) {
    CPed* ped = AddPed();
    ped->threat.mask = MaskOf(ePedRelationBit::DeadPeds) | MaskOf(ePedRelationBit::Gang1);
    CPed* enemy = AddPed({0.0f, 5.0f, 0.0f}, 0.0f, ePedType::Gang1);
    Scan(*ped);
    ASSERT_EQ(ped->threat.ped, enemy) << "with no death about, the enemy in view is the threat";

    CPed* body = AddPed({0.0f, -25.0f, 0.0f});
    body->health = 0.0f;
    body->state = ePedState::Dead;
    CGameEventList::AddEntityEvent(GameEventKind::PedDead, EventEntityKind::Ped, body, body, 1000);
    Scan(*ped);
    EXPECT_EQ(ped->threat.found, 0u);
    EXPECT_EQ(ped->threat.ped, nullptr);

    // The same event is used again: the body's present position counts, and 15 units is within
    // reach where 25 was not. SetPosition needs the feet offset added, while AddPed takes the
    // height of the feet.
    body->SetPosition({0.0f, -15.0f, kPedFeetOffset});
    Scan(*ped);
    EXPECT_EQ(ped->threat.found, MaskOf(ePedRelationBit::DeadPeds));
    EXPECT_EQ(ped->threat.eventEntity, body);
}

TEST_F(PedThreats, ItsOwnAttackerComesBeforeTheNearestEnemyInView) {
    CPed* ped = AddPed({}, 0.0f, ePedType::Gang1);
    const auto addEnemy = [](const CVector& feet) { return AddPed(feet, 0.0f, ePedType::Gang2); };
    // Three enemies nearer than the expected one are passed over: this one is behind, the next
    // belongs to a mission, and the third is hidden by the block.
    addEnemy({0.0f, -1.0f, 0.0f});
    addEnemy({0.0f, 2.0f, 0.0f})->createdBy = ePedCreationType::Mission;
    addEnemy({3.0f, 1.0f, 0.0f});
    world.AddBlock({1.0f, -1.0f, 0.0f}, {2.0f, 2.0f, 4.0f});
    CPed* inView = addEnemy({0.0f, 6.0f, 0.0f});
    CPed* attacker = addEnemy({-2.0f, 12.0f, 0.0f});
    Scan(*ped);
    EXPECT_EQ(ped->threat.ped, inView);

    // About 12.2 units away, twice as far as the enemy in view, he is still preferred once he is
    // attacking and his objective names this ped.
    attacker->state = ePedState::Attack;
    attacker->objective.ped = ped;
    Scan(*ped);
    EXPECT_EQ(ped->threat.ped, attacker);
}

} // namespace
