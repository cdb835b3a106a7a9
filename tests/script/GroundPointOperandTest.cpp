#include "gameplay/Ropes.h"
#include "peds/PedStats.h"
#include "sample/people/Figure.h"
#include "sample/writers/PathSegment.h"
#include "streaming/DataFileLoader.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/PedModelInfo.h"
#include "support/CarFixture.h"
#include "support/ScriptRunner.h"
#include "traffic/PoliceRoadblocks.h"
#include "traffic/RoadGraph.h"
#include "traffic/RoadSegmentLine.h"
#include "world/Pools.h"

#include <functional>
#include <string>

namespace {

/// A raised floor at height 4 round the origin, a car, a ped standing on the floor, and one straight road of car nodes
/// at x = 0, 30 and 60 at height 0.
class GroundPointOperandTest : public test::CarFixture {
protected:
    GroundPointOperandTest() {
        world.AddGround(80.0f, {0.0f, 0.0f, kFloor});
        const sample::PathSegment road{RoadSegmentKind::Car,
                                       {{.next = 1, .position = {0.0f, 0.0f, 0.0f}},
                                        {.next = 2, .position = {30.0f, 0.0f, 0.0f}},
                                        {.position = {60.0f, 0.0f, 0.0f}}}};
        bundle.WriteText("paths.ipl", "path\n" + sample::FormatPathSegment(road, -1) + "end\n");
        CRoadGraph::Init();
        CRoadGraph::AllocSegmentDefs(CModelInfoStore::kNumModels);
        CDataFileLoader::ReadPlacementFile("paths.ipl");
        CRoadGraph::BuildRuntimeGraph();
        CPoliceRoadblocks::ClearScriptBlocks();
        CRopes::Initialise();
        AddRopeOfficerModel();
    }

    ~GroundPointOperandTest() override {
        CResourceStreamer::GetTable().slots[FixedModel::TacticalCop].state = LoadState::NotLoaded;
    }

    /// A rope is only put up when the officer who comes down it can be made.
    static void AddRopeOfficerModel() {
        CPedModelInfo* model = CModelInfoStore::AddPedModel(FixedModel::TacticalCop);
        model->pedType = ePedType::Cop;
        model->statsIndex = PedStatIndex::Default;
        model->animGroup = AnimGroupId::Man;
        model->SetElementGroup(test::ReadModel(sample::people::MakeFigure("figure")).release());
        CResourceStreamer::GetTable().slots[FixedModel::TacticalCop].state = LoadState::Loaded;
    }

    void Run(const std::string& source) {
        script.Start("global car ped yes pair[7] \n SetVar car " + std::to_string(CPools::GetVehicleHandle(car)) +
                     "\n SetVar ped " + std::to_string(CPools::GetPedHandle(ped)) + "\n" + source);
        script.Step();
    }

    static constexpr float kFloor = 4.0f;

    CAutomobile* car = AddCar(EntityStatus::Abandoned, {40.0f, 40.0f, kFloor});
    CPed* ped = Place(AddPed(), {0.0f, 0.0f, kFloor});
    test::ScriptRunner script{bundle};
};

TEST_F(GroundPointOperandTest, AHeightOfMinus100StandsForTheGroundBelowThePoint) {
    struct Case {
        const char* source;
        std::function<float()> result;
        float expected; ///< At -100 the command works at the floor's height; above that, at the height given.
    };
    const Case cases[] = {
        {"SetVehicleGoToPointMission22 car 10 20 -100 30", [&] { return car->drivingAI.target.z; }, kFloor},
        {"SetVehicleGoToPointMission22 car 10 20 -99.5 30", [&] { return car->drivingAI.target.z; }, -99.5f},
        {"AddScriptRoadblock 10 0 -100 20 0 -100", [] { return CPoliceRoadblocks::scriptBlocks[0].a.z; }, kFloor},
        {"AddScriptRoadblock 30 0 7 40 0 -100", [] { return CPoliceRoadblocks::scriptBlocks[1].b.z; }, kFloor},
        {"CreateRopeAtPoint 10 20 -100", [] { return CRopes::ropes[0].top.z; }, kFloor},
        // From the floor, 4 above the road, the nearest pair scores 2 + 1 + 3 x 4 = 15 against a limit of 10 x 10;
        // from -100 it would score 303 and nothing would be found. The second node of the pair lies at x = 30.
        {"GetClosestVehicleNodePair 2 1 -100 1 10 pair[0] pair[1] pair[2] pair[3] pair[4] pair[5] pair[6]",
         [&] { return script.Float("pair", 3); }, 30.0f},
        // The ped stands on the floor: a point on it is within a step of 2, a point 100 below is not.
        {"IsPedPathToPointClear ped 5 0 -100 2.0 \n GotoIfFalse end \n SetVar yes 1 \n end:",
         [&] { return static_cast<float>(script.Int("yes")); }, 1.0f},
    };
    for (const Case& row : cases) {
        Run(row.source);
        EXPECT_NEAR(row.result(), row.expected, 0.05f) << row.source;
    }
}

} // namespace
