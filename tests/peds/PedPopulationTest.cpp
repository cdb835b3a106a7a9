/*
 * Checks how the population code reads its groups of models, counts peds by type, clears them away
 * and spawns gangs and couples. Group files are written into a temporary bundle and loaded from
 * there, while spawned peds are found again by walking the ped pool. The group table, the counts,
 * the gang table and the camera are static state that outlives a ped, so the tests that alter the
 * camera or a gang set it back at the end.
 */
#include "peds/population/PedPopulation.h"
#include "control/camera/Camera.h"
#include "peds/CivilianPed.h"
#include "peds/CopPed.h"
#include "peds/GangTable.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "support/PedFixture.h"
#include "world/Pools.h"
#include "world/collision/CollisionModel.h"

#include <string>
#include <vector>

namespace {

class PedPopulationTables : public test::PedFixture {
protected:
    // Groups refer to models by name, so the names must be set before a file is loaded. The two
    // strings are declared further down but are already initialised when this body runs.
    PedPopulationTables() {
        CModelInfoStore::Get(FixedModel::DefaultCivilian)->SetName(civilian);
        CModelInfoStore::Get(FixedModel::StreetCop)->SetName(officer);
    }

    static std::string Line(const std::string& name, int count) {
        std::string line;
        for (int i = 0; i < count; ++i) {
            line += (i == 0 ? "" : ", ") + name;
        }
        return line;
    }

    const std::string civilian = "passerby";
    const std::string officer = "constable";
};

TEST_F(PedPopulationTables, TheGroupsFileFillsAtMostItsTableAndEachLoadStartsAfresh) {
    std::string text = "# a comment line\n";
    text += Line(civilian, 15) + "\n";                               // too short: no group
    text += Line(civilian, 15) + "\r\n";                             // nor with a carriage return
    text += Line(officer, 16) + ", " + civilian + ", unknownname\n"; // names past the 16th are ignored
    text += "nobody, " + Line(civilian, 15) + " # the rest is a comment, " + officer + "\n";
    // With the two groups above, these 38 lines make 40. The table ends at index 36, so the last
    // three, 37 to 39, are dropped.
    for (int group = 2; group < 40; ++group) {
        text += Line(civilian, 16) + "\n";
    }
    bundle.WriteText("Data/PEDGRP.DAT", text);
    CPedPopulation::LoadPedGroups();

    EXPECT_EQ(CPedPopulation::GetGroupModel(0, 0), FixedModel::StreetCop);
    EXPECT_EQ(CPedPopulation::GetGroupModel(0, 15), FixedModel::StreetCop);
    // An unmatched name still takes up its place, as model 0, so the names after it do not move
    // up. A place outside the table gives -1 instead.
    EXPECT_EQ(CPedPopulation::GetGroupModel(1, 0), 0) << "a name that matches no model";
    EXPECT_EQ(CPedPopulation::GetGroupModel(1, 1), FixedModel::DefaultCivilian);
    EXPECT_EQ(CPedPopulation::GetGroupModel(36, 15), FixedModel::DefaultCivilian);
    for (const int group : {-1, 37, 1000}) {
        EXPECT_EQ(CPedPopulation::GetGroupModel(group, 0), -1) << group;
    }
    EXPECT_EQ(CPedPopulation::GetGroupModel(0, 16), -1);

    PedGroupTable* table = CPedPopulation::pedGroups;
    bundle.WriteText("Data/PEDGRP.DAT", Line(civilian, 16) + "\n");
    CPedPopulation::LoadPedGroups();
    EXPECT_EQ(CPedPopulation::pedGroups, table) << "the same table is read again";
    EXPECT_EQ(CPedPopulation::GetGroupModel(0, 0), FixedModel::DefaultCivilian);
    EXPECT_EQ(CPedPopulation::GetGroupModel(1, 0), 0) << "nothing is left of the earlier file";
    EXPECT_EQ(CPedPopulation::PickModelFromGroup(1000), -1) << "a zone's group outside the table spawns nobody";
}

TEST_F(PedPopulationTables, TheTypeCountersFollowThePool) {
    CPedPopulation::counts.trafficPassengers = 3;
    CPedPopulation::Init();
    EXPECT_EQ(CPedPopulation::counts.trafficPassengers, 0) << "a new level starts its counts afresh";
    // The criminal is counted among the male civilians and the prostitute among the female ones.
    // Gang counts start from index 0, so Gang3 is found at index 2. The total is then 2 + 1 + 1 +
    // 1.
    CPed* man = new CCivilianPed(ePedType::CivMale, FixedModel::DefaultCivilian);
    CPed* crook = new CCivilianPed(ePedType::Criminal, FixedModel::DefaultCivilian);
    CPed* woman = new CCivilianPed(ePedType::Prostitute, FixedModel::DefaultCivilian);
    CPed* ganger = new CCivilianPed(ePedType::Gang3, FixedModel::DefaultCivilian);
    CPed* cop = new CCopPed(CopKind::Street);
    CPedPopulation::UpdateTotals();
    EXPECT_EQ(CPedPopulation::counts.maleCivilians, 2);
    EXPECT_EQ(CPedPopulation::counts.femaleCivilians, 1);
    EXPECT_EQ(CPedPopulation::counts.gangs[2], 1);
    EXPECT_EQ(CPedPopulation::counts.cops, 1);
    EXPECT_EQ(CPedPopulation::counts.total, 5);

    for (CPed* ped : {man, crook, woman, ganger, cop}) {
        delete ped;
    }
    CPedPopulation::UpdateTotals();
    EXPECT_EQ(CPedPopulation::counts.total, 0);
    EXPECT_EQ(CPedPopulation::counts.gangs[2], 0);
}

TEST_F(PedPopulationTables, NobodyIsClearedAwayBehindAPlayerWhoLooksBackOrAside) {
    CPlayerPed::Create(kCurrentPlayerIndex);
    Place(GetCurrentPlayerPed(), {});
    gCamera.m_rawLodMultiplier = 1.0f;
    CPedPopulation::startDelay = 0;
    CCameraView& view = gCamera.ActiveView();
    // Looking back comes first: that ped must survive Update, so the test deletes it itself and
    // the second pass starts without it. In the second pass Update removes the ped, and deleting
    // it here would free it twice.
    for (const bool looking : {true, false}) {
        // Beyond the off-screen range of every tier, within the removal range of every tier.
        CPed* ped = AddPed({0.0f, -30.0f, 0.0f});
        ped->offScreenTime = 0;
        view.lookingBehind = looking;
        CPedPopulation::Update(false);
        // The pool is asked about the record because the ped may be gone by now and must not be
        // read.
        EXPECT_EQ(CPools::PedPool->IsRecordInUse(ped), looking) << looking;
        if (looking) {
            delete ped;
        }
    }
    view.lookingBehind = false;
    gCamera.m_rawLodMultiplier = 0.0f;
}

TEST_F(PedPopulationTables, AGangOfThreeStandsInACircleWhereTheFirstAndLastChatAndTheMiddleOneFacesTheFirst) {
    // A circle of three has neighbours about a unit apart, nearer than two bodies' reach: only others bar a place.
    const CGang saved = CGangTable::gangs[0];
    // Both entries name the same loaded model, so it does not matter which one a member is given.
    CGangTable::gangs[0].pedModels = {FixedModel::DefaultCivilian, FixedModel::DefaultCivilian};
    CPedPopulation::SpawnGangCircle(ePedType::Gang1, 3, {0.0f, 0.0f, kPedFeetOffset});
    std::vector<CPed*> members;
    // The walk runs from the highest slot down, and inserting at the front turns it round. In a
    // pool filled from empty this gives the order of creation, on which first, middle and last
    // depend.
    for (CPed* ped : CPools::PedPool->Descending()) {
        members.insert(members.begin(), ped);
    }
    ASSERT_EQ(members.size(), 3u);
    CPed* first = members[0];
    CPed* middle = members[1];
    CPed* last = members[2];
    EXPECT_EQ(first->state, ePedState::Chat);
    EXPECT_EQ(last->state, ePedState::Chat);
    EXPECT_EQ(first->look.entity.Get(), last);
    EXPECT_EQ(last->look.entity.Get(), first);
    EXPECT_EQ(middle->state, ePedState::StandInGroup);
    const CVector toFirst = first->GetPosition() - middle->GetPosition();
    // This turns a direction into a heading: (0, 1) gives 0 for north, and (-1, 0) gives a quarter
    // turn for west.
    EXPECT_NEAR(middle->targetHeading, std::atan2(-toFirst.x, toFirst.y), 1e-5f);
    EXPECT_TRUE(first->pedFlags.Test(PedFlag::IsLeader));
    EXPECT_EQ(middle->leader.Get(), first);
    EXPECT_EQ(last->leader.Get(), first);
    for (CPed* ped : members) {
        EXPECT_EQ(ped->pedType, ePedType::Gang1);
        CPedPopulation::DestroyPed(ped);
    }
    CGangTable::gangs[0] = saved;
}

TEST_F(PedPopulationTables, ACoupleWalksOffTogetherUnlessTheWomanFindsNoPlace) {
    const auto peds = [] {
        std::vector<CPed*> found;
        for (CPed* ped : CPools::PedPool->Descending()) {
            found.insert(found.begin(), ped);
        }
        return found;
    };
    // Positions refer to the ped's body and not its feet, so a spot on the ground has to be raised
    // by this offset.
    const CVector spot(0.0f, 0.0f, kPedFeetOffset);
    CPedPopulation::SpawnCouple(ePedType::CivMale, FixedModel::DefaultCivilian, ePedType::CivFemale,
                                FixedModel::DefaultCivilian, spot);
    std::vector<CPed*> couple = peds();
    ASSERT_EQ(couple.size(), 2u) << "the woman found no room on open ground";
    EXPECT_TRUE(couple[0]->pedFlags.Test(PedFlag::IsLeader));
    EXPECT_EQ(couple[1]->objective.current, ePedObjective::FollowInFormation);
    EXPECT_EQ(couple[1]->objective.ped.Get(), couple[0]);
    // The couple must be gone before the second half, which counts everybody in the pool.
    for (CPed* ped : couple) {
        CPedPopulation::DestroyPed(ped);
    }

    // Somebody already standing at her side of him, though clear of his own place, keeps both of them away.
    CPed* bystander = AddPed();
    const CVector hisSpot = spot - CVector(3.0f, 0.0f, 0.0f);
    const float hisRadius = CModelInfoStore::Get(FixedModel::DefaultCivilian)->GetColModel()->boundingSphere.radius;
    // His own place is shown to be free first, so that a refusal below can only come from hers.
    ASSERT_TRUE(CPed::IsPositionClear(hisSpot, hisRadius));
    CPedPopulation::SpawnCouple(ePedType::CivMale, FixedModel::DefaultCivilian, ePedType::CivFemale,
                                FixedModel::DefaultCivilian, hisSpot);
    // The one ped left is the bystander: the man is not left standing alone when she finds no
    // place.
    EXPECT_EQ(peds().size(), 1u);
    CPedPopulation::DestroyPed(bystander);
}

TEST_F(PedPopulationTables, ModelSetsOfTheAdmirersAndTheStreetwalkers) {
    // 47 stands apart from the other three, and 20 lies between them without belonging, so the set
    // cannot be tested as one range.
    for (const int model : {17, 18, 19, 47}) {
        EXPECT_TRUE(CPedPopulation::IsModelInSetA(model)) << model;
    }
    EXPECT_FALSE(CPedPopulation::IsModelInSetA(20));
    EXPECT_TRUE(CPedPopulation::IsModelInSetB(22));
    EXPECT_TRUE(CPedPopulation::IsModelInSetB(23));
    EXPECT_FALSE(CPedPopulation::IsModelInSetB(21));
}

} // namespace
