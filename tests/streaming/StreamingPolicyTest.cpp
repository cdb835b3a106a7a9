/*
 * Checks which models and instances the streamer keeps or drops as the camera, area, level and
 * zone shares change. Tests place props on a grid of 40-unit sectors, give them loaded models and
 * instances through Show, then make a streaming call and look at renderObject or the load state.
 * The streamer and its tables are static, so calls within a test build on one another and their
 * order matters.
 */
#include "base/ScopedValue.h"
#include "base/StringUtil.h"
#include "host/LevelState.h"
#include "peds/GangTable.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/modelinfo/FixedModels.h"
#include "support/LevelFixture.h"
#include "world/Pools.h"
#include "world/ZoneTable.h"
#include "world/objects/DummyObject.h"

namespace {

using Streamer = CResourceStreamer;

// Column and row 50 begin at world coordinate 0, so (50, 50) gives (20, 20, 0) and column 49 gives
// x = -20.
CVector SectorCentre(int column, int row) {
    return {static_cast<float>(column - 50) * 40.0f + 20.0f, static_cast<float>(row - 50) * 40.0f + 20.0f, 0.0f};
}

class StreamingPolicyThreadTest : public test::LevelFixture {
protected:
    // The model has to be loaded before the instance is made. The expectation keeps a later check
    // for a null renderObject from passing merely because there never was an instance.
    static CEntity* Show(CEntity* entity) {
        Streamer::RequestResource(entity->modelIndex, {});
        Streamer::LoadAllRequested(false);
        entity->CreateInstance();
        EXPECT_NE(entity->renderObject, nullptr);
        return entity;
    }

    static CEntity* ShowBuilding(int model, int column, int row) {
        return Show(test::TestWorld::Place(new CBuilding, model, SectorCentre(column, row)));
    }
};

TEST_F(StreamingPolicyThreadTest, MovingCameraCleansTheWedgeBehindIt) {
    const int hut = AddProp("hut");
    LoadLevel();
    Streamer::ScanSectors(SectorCentre(50, 50));
    // The wedge widens with distance. Two columns behind the old centre, a row offset of 2 is
    // cleaned but 3 is not; ten columns back, an offset of 10 still is. Column 39, eleven back, is
    // beyond its reach.
    const struct {
        CEntity* building;
        bool stays;
    } cases[] = {
        {ShowBuilding(hut, 49, 50), true},  {ShowBuilding(hut, 48, 52), false}, {ShowBuilding(hut, 48, 53), true},
        {ShowBuilding(hut, 40, 40), false}, {ShowBuilding(hut, 39, 50), true},  {ShowBuilding(hut, 55, 50), true},
    };
    // Five columns back in the centre's own row, this hut is inside the wedge, so only the
    // draw-list flag saves it.
    CEntity* drawn = ShowBuilding(hut, 45, 50);
    drawn->flags.Set(EntityFlag::InDrawList);

    Streamer::ScanSectors(SectorCentre(51, 50));
    for (const auto& [building, stays] : cases) {
        EXPECT_EQ(building->renderObject != nullptr, stays) << building->GetPosition().x;
    }
    EXPECT_NE(drawn->renderObject, nullptr);
    drawn->flags.Clear(EntityFlag::InDrawList);
}

// The centre steps on beyond the last column, so the columns along the edge are left behind like any others.
TEST_F(StreamingPolicyThreadTest, CameraPastTheEdgeCleansTheEdgeColumns) {
    const int hut = AddProp("hut");
    LoadLevel();
    Streamer::ScanSectors(SectorCentre(99, 50));
    CEntity* behind = ShowBuilding(hut, 98, 50);
    CEntity* edge = ShowBuilding(hut, 99, 50);

    // Column 98 is now three behind the centre and goes; column 99 is two behind and stays.
    Streamer::ScanSectors(SectorCentre(101, 50));
    EXPECT_EQ(behind->renderObject, nullptr);
    EXPECT_NE(edge->renderObject, nullptr);
}

TEST_F(StreamingPolicyThreadTest, InstancesComeAndGoByDistanceAndArea) {
    const int hut = AddProp("hut");
    LoadLevel();
    CEntity* sameRow = ShowBuilding(hut, 54, 50);
    CEntity* far = ShowBuilding(hut, 54, 46);
    CEntity* everywhere = ShowBuilding(hut, 50, 50);
    everywhere->areaCode = kEveryArea;
    const CEntity* nearDummy = test::TestWorld::Place(new CDummyObject, hut, SectorCentre(52, 48));
    const CEntity* farDummy = test::TestWorld::Place(new CDummyObject, hut, SectorCentre(53, 50));

    Streamer::DestroyFarInstances(SectorCentre(50, 50));
    EXPECT_NE(sameRow->renderObject, nullptr);
    EXPECT_EQ(far->renderObject, nullptr);

    Streamer::DestroyInstancesOfOtherAreas(2);
    EXPECT_EQ(sameRow->renderObject, nullptr);
    EXPECT_NE(everywhere->renderObject, nullptr);

    // Even the hut at the centre loses its instance here. The dummies were placed without Show and
    // get theirs by distance: (80, -80) is about 113 away and near enough, 120 is not.
    Streamer::LoadScene(SectorCentre(50, 50));
    EXPECT_EQ(everywhere->renderObject, nullptr);
    EXPECT_NE(nearDummy->renderObject, nullptr);
    EXPECT_EQ(farDummy->renderObject, nullptr);
}

TEST_F(StreamingPolicyThreadTest, LevelChangesOneFrameLateAndReleasesTheOtherLevels) {
    level.placements.Add(sample::ZonePlacement{"EAST", ZoneType::Level, {0, -500, -50}, {500, 500, 50}, 1});
    level.placements.Add(sample::ZonePlacement{"WEST", ZoneType::Level, {-500, -500, -50}, {-1, 500, 50}, 2});
    // x = 100 lies in EAST, level 1, and x = -100 in WEST, level 2. The two IslandLOD models go
    // against their position: the one in the level being left stays, the one in the new level is
    // released.
    const struct {
        const char* name;
        float x;
        float drawDistance;
        bool stays;
    } cases[] = {
        {"shed", 100.0f, 100.0f, false},
        {"LODtower", 100.0f, 900.0f, false},
        {"villa", -100.0f, 100.0f, true},
        {"IslandLODInd", 100.0f, 3000.0f, true},
        {"IslandLODcomIND", -100.0f, 3000.0f, false},
    };
    for (const auto& each : cases) {
        level.placements.Add(sample::Placement{AddProp(each.name, "generic", each.drawDistance), {each.x, 0, 0}});
    }
    LoadLevel();
    for (CBuilding* building : *CPools::BuildingPool) {
        Show(building);
    }

    CZoneTable::GetData().playerLevel = kLevelCommercial;
    Streamer::CheckLevelChange();
    EXPECT_EQ(gCurrentLevel, kLevelIndustrial);
    Streamer::CheckLevelChange();
    EXPECT_EQ(gCurrentLevel, kLevelCommercial);
    EXPECT_TRUE(Streamer::levelChangeLoading);
    for (const CBuilding* building : *CPools::BuildingPool) {
        const auto& expected = cases[building->modelIndex - FixedModel::FirstMapModel];
        EXPECT_EQ(building->renderObject != nullptr, expected.stays) << expected.name;
        EXPECT_EQ(Streamer::IsLoaded(building->modelIndex), expected.stays) << expected.name;
    }
}

TEST_F(StreamingPolicyThreadTest, GangsAreHeldWhileTheyHaveAShareOfTheZone) {
    const ScopedValue restore(CGangTable::gangs);
    CGangTable::gangs[0] = {AddProp("coupe0"), {AddProp("boss0"), -1}};
    CGangTable::gangs[1] = {AddProp("coupe1"), {AddProp("boss1"), AddProp("thug1")}};
    LoadLevel();
    const auto setShares = [](std::array<int32_t, kNumGangs> peds, std::array<int32_t, kNumGangs> cars) {
        for (const bool day : {true, false}) {
            CZoneTable::SetSecondDensityAndShares(0, day, 10, peds, 50);
            CZoneTable::SetMainDensityAndShares(0, day, 10, 50, cars);
        }
    };

    // Gang 1 has only a ped share and gang 0 only a car share, so two peds and one car make three
    // requests.
    setShares({0, 100}, {100});
    Streamer::StreamZoneModelGroup({});
    EXPECT_EQ(Streamer::GetNumRequested(), 3);
    for (const char* name : {"boss1", "thug1", "coupe0"}) {
        EXPECT_EQ(Streamer::GetState(level.GetModel(name)), LoadState::Requested) << name;
    }

    // The three earlier requests are dropped, and gang 0's second ped, -1, asks for nothing, which
    // leaves one.
    setShares({100}, {});
    Streamer::StreamZoneModelGroup({});
    EXPECT_EQ(Streamer::GetNumRequested(), 1);
    EXPECT_EQ(Streamer::GetState(level.GetModel("boss0")), LoadState::Requested);

    Streamer::ReleaseZoneModels();
    EXPECT_EQ(Streamer::GetNumRequested(), 0);
}

} // namespace
