#include "streaming/modelinfo/VehicleModelInfo.h"

#include "base/ScopedValue.h"
#include "base/StringUtil.h"
#include "control/Cheats.h"
#include "effects/sky/WeatherCycle.h"
#include "render/renderer/RenderVisibility.h"
#include "render/scene/SceneElementGroup.h"
#include "render/scene/SceneFrame.h"
#include "render/scene/SceneGeometry.h"
#include "sample/writers/CarColourWriter.h"
#include "streaming/DataFileLoader.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "support/LogCapture.h"
#include "support/ModelFixture.h"
#include "support/TempBundle.h"
#include "vehicles/HandlingTable.h"

#include <set>

namespace {

using test::AddFrame;
using test::AddMesh;
using Visibility = CRenderVisibility;

constexpr int kCar = 131;
constexpr int kWheel = 250;
constexpr RgbaColour kFirstPaint(60, 255, 0);
constexpr RgbaColour kSecondPaint(255, 0, 175);

int CountElements(const SceneElementGroup* group, SceneRenderCallback callback = nullptr) {
    int count = 0;
    group->ForAllElements([&](SceneElement* element) { count += !callback || element->renderCallback == callback; });
    return count;
}

RgbaColour ColourOf(const SceneElement* element) {
    return element->GetGeometry()->materials[0]->GetColour();
}

class VehicleModel : public test::ModelFixture {
protected:
    VehicleModel() {
        car->SetName("tartan");
        car->wheelModel = kWheel;
        car->wheelScale = 0.5f;
        wheel->SetLodElement(0, test::NewElement());
    }

    /// Four wheels, two doors, a seat and three extras.
    void LoadCar() {
        SceneElementGroup* group = test::NewGroup();
        group->GetFrame()->localMatrix.position = {100, 100, 100};
        SceneFrame* chassis = AddFrame(group->GetFrame(), "chassis_dummy", {0, 0, 0.25f});
        body = AddMesh(group, chassis, "chassis_hi", kFirstPaint);
        AddMesh(group, chassis, "chassis_lo");
        AddFrame(chassis, "PED_FRONTSEAT", {0.5f, 0, 0.25f});
        AddFrame(chassis, "door_rf_dummy");
        SceneFrame* door = AddFrame(chassis, "door_lf_dummy");
        intactDoor = AddMesh(group, door, "door_lf_hi_ok");
        damagedDoor = AddMesh(group, intactDoor->GetFrame(), "door_lf_dam");
        AddFrame(group->GetFrame(), "wheel_lf_dummy", {-1, 2, 0});
        AddFrame(group->GetFrame(), "wheel_lb_dummy", {-1, -2, 0});
        AddFrame(group->GetFrame(), "wheel_rf_dummy", {1, 2, 0});
        AddFrame(group->GetFrame(), "wheel_rb_dummy", {1, -2, 0});
        roofRack = AddMesh(group, chassis, "extra1", kSecondPaint);
        roofRack->GetFrame()->localMatrix.position = {0, 0, 1};
        AddMesh(group, chassis, "extra2");
        AddMesh(group, chassis, "extra5");
        ASSERT_TRUE(car->SetElementGroup(group));
    }

    /// The extras of one new instance.
    std::array<int8_t, 2> Spawn() {
        SceneElementGroup::Destroy(car->CreateInstance()->AsGroup());
        return CVehicleModelInfo::GetColourBlock().chosenExtras;
    }

    CVehicleModelInfo* car = CModelInfoStore::AddVehicleModel(kCar);
    CSimpleModelInfo* wheel = CModelInfoStore::AddSimpleModel(kWheel);
    SceneElement* body = nullptr;
    SceneElement* intactDoor = nullptr;
    SceneElement* damagedDoor = nullptr;
    SceneElement* roofRack = nullptr;
};

TEST_F(VehicleModel, ACarGetsItsWheelsDoorsSeatsAndPaintEachTimeItArrives) {
    CVehicleModelInfo::GetColourBlock().colours[3] = {10, 20, 30, 0};
    CVehicleModelInfo::GetColourBlock().colours[4] = {40, 50, 60, 0};
    for (int arrival = 0; arrival < 2; ++arrival) {
        LoadCar();
        EXPECT_EQ(CountElements(car->group, Visibility::RenderElementByLodDistance), 4);
        EXPECT_EQ(CountElements(car->group), 7);
        EXPECT_EQ(car->GetWheelPosition(CarWheel::RearLeft), CVector(-1, -2, 0));
        EXPECT_EQ(car->FindFrameByPartId(car->group, CarPart::WheelRearLeft)->localMatrix.at.z, 0.5f);
        EXPECT_EQ(car->positions[CarPosition::FrontSeat], CVector(0.5f, 0, 0.5f));
        EXPECT_EQ(car->numDoors, 2);
        EXPECT_EQ(CVehicleModelInfo::GetMaxPassengers(kCar), 1);
        EXPECT_EQ(car->numExtras, 3);

        EXPECT_EQ(ColourOf(body), RgbaColour(255, 255, 255));
        car->SetVehicleColour(3, 4);
        EXPECT_EQ(ColourOf(body), RgbaColour(10, 20, 30));
        EXPECT_EQ(ColourOf(roofRack), RgbaColour(40, 50, 60));
    }
    car->DeleteRenderObject();
    car->SetVehicleColour(4, 3); // Must not reach the freed materials.
    EXPECT_EQ(car->CreateInstance(), nullptr);
}

TEST_F(VehicleModel, ADamageablePartHoldsBothItsMeshesAndShowsTheIntactOne) {
    LoadCar();
    std::array<SceneFrame*, CarPart::Count> parts{};
    FillFrameArrayById(car->group, parts);
    const SceneFrame* door = parts[CarPart::DoorFrontLeft];
    EXPECT_EQ(door->child, nullptr);
    EXPECT_EQ(intactDoor->GetFrame(), door);
    EXPECT_EQ(damagedDoor->GetFrame(), door);
    EXPECT_EQ(intactDoor->visibilityFlags, 0x505);
    EXPECT_EQ(damagedDoor->visibilityFlags, 0x506);
    EXPECT_TRUE(intactDoor->IsRendered() && !damagedDoor->IsRendered());
    EXPECT_EQ(damagedDoor->renderCallback, Visibility::RenderVehiclePartHiDetail);
}

TEST_F(VehicleModel, ACarCopesWithoutWheels) {
    wheel->DeleteRenderObject();
    LoadCar();
    EXPECT_EQ(CountElements(car->group), 3);
    EXPECT_EQ(car->GetWheelPosition(CarWheel::FrontRight), CVector(1, 2, 0));

    car->wheelModel = -1;
    LoadCar();
    EXPECT_EQ(car->GetWheelPosition(CarWheel::FrontRight), CVector());
}

TEST_F(VehicleModel, MeshesAreDrawnAccordingToKindAndName) {
    using enum eVehicleType;
    const struct {
        eVehicleType type;
        const char* frame;
        SceneRenderCallback expected; ///< Null when the mesh is dropped.
        uint8_t alpha = 255;
        const char* gameName = "";
    } cases[] = {
        {Car, "windscreen_hi_ok", Visibility::RenderVehiclePartHiDetailAlpha},
        {Car, "toprotor", SceneElement::Render},
        {Bike, "tank_hi", Visibility::RenderVehiclePartHiDetailAlpha, 128},
        {Bike, "tank_lo", nullptr},
        {Car, "chassis_vlo", Visibility::RenderVehicleVeryLowDetail},
        {Plane, "wing_lo", Visibility::RenderPlanePartLowDetail},
        {Boat, "boat_hi", Visibility::RenderBoatHiDetail},
        {Boat, "boat_vlo", Visibility::RenderFarWithAlpha, 255, "TRAWLER"},
        {Train, "body_lo", SceneElement::Render},
        {Ferry, "hull_lo", Visibility::RenderPlanePartLowDetailAlpha, 0},
        {Ferry, "hull_hi", Visibility::RenderBigVehiclePartHiDetail},
        {Heli, "body_lo", SceneElement::Render},
    };
    for (const auto& mesh : cases) {
        car->vehicleType = mesh.type;
        CopyString(car->gameName, mesh.gameName);
        SceneElementGroup* group = test::NewGroup();
        AddMesh(group, group->GetFrame(), mesh.frame, {1, 2, 3, mesh.alpha});
        car->SetElementGroup(group);
        const SceneElement* element = group->GetFirstElement();
        EXPECT_EQ(element != nullptr ? element->renderCallback : nullptr, mesh.expected) << mesh.frame;
    }
}

TEST_F(VehicleModel, ExtrasFollowTheRules) {
    using enum WeatherType;
    const struct {
        uint32_t rules;
        WeatherType weather;
        std::set<int> first, second;
    } cases[] = {
        {0x00000000, Sunny, {-1, 0, 1, 2}, {-1}},
        {0x00002FF1, Sunny, {-1, 0, 1, 2}, {-1}},
        {0x00002FF1, Rainy, {1}, {-1, 0, 2}},
        {0x00001210, Sunny, {0, 1, 2}, {-1}}, // Nothing is left for the second.
        {0x00003002, Sunny, {-1, 2}, {-1, 0, 1}},
        {0x00004FFF, Sunny, {-1, 0, 1, 2}, {-1}}, // Extras 3 and 4 do not exist.
        {0x1F200000, Sunny, {-1, 1}, {0, 2}},
    };
    LoadCar();
    for (const auto& expected : cases) {
        const ScopedValue weather(CWeatherCycle::newType, expected.weather);
        car->componentRules = expected.rules;
        std::set<int> first;
        std::set<int> second;
        for (int instance = 0; instance < 200; ++instance) {
            const std::array<int8_t, 2> chosen = Spawn();
            first.insert(chosen[0]);
            second.insert(chosen[1]);
        }
        EXPECT_EQ(first, expected.first) << std::hex << expected.rules;
        EXPECT_EQ(second, expected.second) << std::hex << expected.rules;
    }
}

TEST_F(VehicleModel, AForcedExtraIsFittedOnceButNeverToAPoliceCar) {
    LoadCar();
    car->componentRules = 0x1FF21FF1;
    CVehicleModelInfo::GetColourBlock().forcedExtras = {0, -1};
    SceneElementGroup* instance = car->CreateInstance()->AsGroup();
    EXPECT_EQ(CountElements(instance), 8);
    EXPECT_EQ(instance->GetFirstElement()->GetGeometry(), roofRack->GetGeometry());
    EXPECT_EQ(instance->GetFirstElement()->GetFrame()->GetWorldMatrix().position, CVector(100, 100, 101));
    SceneElementGroup::Destroy(instance);
    EXPECT_EQ(Spawn(), (std::array<int8_t, 2>{1, 2}));

    CopyString(car->gameName, "POLICAR");
    EXPECT_EQ(Spawn(), (std::array<int8_t, 2>{-1, -1}));
}

TEST_F(VehicleModel, ColourPairsComeInTurnFromTheFile) {
    sample::CarColourWriter writer;
    for (uint8_t shade = 0; shade < 3; ++shade) {
        writer.AddColour({shade, 100, 200});
    }
    const VehicleColourPair pairs[] = {{0, 2}, {1, 1}, {2, 0}};
    writer.AddModel("tartan", pairs);
    test::TempBundle bundle;
    bundle.Write(std::string(sample::CarColourWriter::kPath), writer.Build());
    CVehicleModelInfo::LoadColourTable();
    EXPECT_EQ(CVehicleModelInfo::GetColourBlock().colours[2], RgbaColour(2, 100, 200));

    VehicleColourPair chosen;
    for (const int pair : {1, 2, 0, 1}) {
        car->ChooseVehicleColour(chosen.first, chosen.second);
        EXPECT_EQ(chosen, pairs[pair]);
    }
    car->PickDifferentColour(chosen.first, chosen.second);
    EXPECT_EQ(chosen, pairs[1]);
    car->PickDifferentColour(chosen.first, chosen.second);
    EXPECT_NE(chosen, pairs[1]);

    const ScopedValue cheat(CCheats::allCarsColour68, true);
    car->ChooseVehicleColour(chosen.first, chosen.second);
    EXPECT_EQ(chosen, (VehicleColourPair{68, 68}));
}

TEST_F(VehicleModel, ADefinitionLineIsReadAccordingToItsKind) {
    const std::string handling(CHandlingTable::GetName(66));
    CDataFileLoader::ReadVehicleLine("140, van, van, car, " + handling +
                                     ", _A_LONG_NAME, null, worker, 7, 2, 1f10, 250, 0.8");
    const CVehicleModelInfo* van = CModelInfoStore::GetVehicle(140);
    ASSERT_NE(van, nullptr);
    EXPECT_STREQ(van->gameName, "_A LONG ");
    EXPECT_EQ(van->handlingId, 66);
    EXPECT_EQ(van->vehicleClass, eVehicleClass::Worker);
    EXPECT_EQ(van->frequency, 7);
    EXPECT_EQ(van->componentRules, 0x1F10u);
    EXPECT_EQ(van->wheelModel, 250);
    EXPECT_EQ(van->wheelScale, 0.8f);

    CDataFileLoader::ReadVehicleLine("203 moped moped bike " + handling + " MOPED null ignore 9 1 0 23 0.5 0.5");
    ASSERT_TRUE(CModelInfoStore::IsBikeModel(203));
    const CVehicleModelInfo* moped = CModelInfoStore::GetVehicle(203);
    EXPECT_EQ(moped->bikeAngle, 23.0f);
    EXPECT_EQ(moped->wheelModel, -1);
    EXPECT_EQ(moped->frequency, 0);

    LogCapture log;
    CDataFileLoader::ReadVehicleLine("141 van van car NO_SUCH VAN null worker 7 2 0 250 0.8");
    CDataFileLoader::ReadVehicleLine("141 van van car " + handling);
    CDataFileLoader::ReadVehicleLine("4900 tug tug boat " + handling + " TUG null ignore");
    EXPECT_EQ(CModelInfoStore::Get(141), nullptr);
    EXPECT_EQ(log.lines.size(), 3u);
}

// A line that begins like a keyword is one in any section, whatever follows it; a lone carriage return ends no line.
TEST_F(VehicleModel, ADamagedColourFileLoadsWhatIsSoundAndAKeywordOpensItsSectionAnywhere) {
    std::string text = "# paints\r\n  col\r\n1,2\r\n4, 5,6 # grey\r\n";
    for (int colour = 2; colour <= 256; ++colour) {
        text += "7 8 9\n";
    }
    text += "end\ncar\nnosuch 1,1\nTARTAN, 1,2,\r3,4, 5\ncolumbine 1,1\ntartan 6,6\nend";
    LogCapture log;
    CVehicleModelInfo::ParseColourTable(text);
    EXPECT_EQ(CVehicleModelInfo::GetColourBlock().colours[1], RgbaColour(4, 5, 6));
    EXPECT_EQ(car->numColourPairs, 2);
    EXPECT_EQ(car->colourPairs[1], (VehicleColourPair{3, 4}));
    EXPECT_EQ(log.lines.size(), 4u);
}

} // namespace
