/*
 * Builds the world that pedestrian tests run in. The constructor writes the sample tables and
 * animations to the temporary bundle, starts the game's ped tables and animation store, and gives
 * five fixed models the same figure before it lays the ground. AddPed and Step then work on that
 * world, and the destructor removes the moving entities and the animations before the fixture's
 * members go.
 */
#include "support/PedFixture.h"

#include "base/FrameTimer.h"
#include "gameplay/GameEventList.h"
#include "peds/PedStats.h"
#include "peds/PedTypeTable.h"
#include "render/scene/SceneElementGroup.h"
#include "sample/people/AnimationSet.h"
#include "sample/people/Figure.h"
#include "sample/writers/AnimationWriter.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/PedModelInfo.h"
#include "support/Paths.h"
#include "world/Pools.h"

#include <fstream>
#include <sstream>

namespace test {
namespace {

std::string ReadSampleTable(const char* name) {
    std::ostringstream text;
    // A file that is missing or empty puts no characters in, so the result is an empty string and
    // nothing is thrown.
    text << std::ifstream(SourceDir() / "sample/data" / name).rdbuf();
    return text.str();
}

void AddFigure(int modelIndex, ePedType type, const sample::Bytes& figure) {
    CPedModelInfo* model = CModelInfoStore::AddPedModel(modelIndex);
    model->pedType = type;
    model->statsIndex = type == ePedType::Player1 ? 0 : PedStatIndex::Default;
    model->animGroup = type == ePedType::Player1 ? AnimGroupId::Player : AnimGroupId::Man;
    // The figure is read anew on each call, so no two models share a group; release() gives up the
    // hold on it in favour of the model info.
    model->SetElementGroup(ReadModel(figure).release());
}

} // namespace

// The members bundle, textures and world are built before this body runs, so the pools and the
// model store are up when AddFigure needs them.
PedFixture::PedFixture() {
    bundle.WriteText("Data/PED.DAT", ReadSampleTable("ped.dat"));
    bundle.WriteText("Data/PEDSTATS.DAT", ReadSampleTable("pedstats.dat"));
    bundle.Write("ANIM/ped.ifp", sample::WriteAnimationFile("ped", sample::people::MakeAnimations().GetFile("ped")));
    CPedTypeTable::Init();
    CPedStatTable::Init();
    CGameEventList::Clear();

    const sample::Bytes figure = sample::WriteModel(sample::people::MakeFigure("figure"));
    AddFigure(FixedModel::Player, ePedType::Player1, figure);
    AddFigure(FixedModel::StreetCop, ePedType::Cop, figure);
    AddFigure(FixedModel::Medic, ePedType::Emergency, figure);
    AddFigure(FixedModel::Fireman, ePedType::Fireman, figure);
    AddFigure(FixedModel::DefaultCivilian, ePedType::CivMale, figure);
    CAnimStore::Initialise();
    EXPECT_TRUE(CAnimStore::LoadPedAnims());

    world.AddGround();
    // At time 0 every timer that has never been set would still be running.
    CFrameTimer::gameTime = 10'000;
}

PedFixture::~PedFixture() {
    // Runs while `world` still exists, whose own destructor shuts the grid and the pools; the
    // movers go before the animation store does.
    CWorldGrid::DestroyAllMovers();
    CAnimStore::Shutdown();
}

CPed* PedFixture::AddPed(const CVector& feet, float heading, ePedType type) {
    auto* ped = new CPed(type);
    if (ped == nullptr) {
        return nullptr;
    }
    // Set before Place, which expects a ped with a model. Whatever the type, the ped wears the
    // default civilian's figure.
    ped->SetModelIndex(FixedModel::DefaultCivilian);
    ped->state = ePedState::None;
    return Place(ped, feet, heading);
}

void PedFixture::Step(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        TestWorld::Step();
        for (CPed* ped : *CPools::PedPool) {
            ped->flags.Clear(EntityFlag::OffScreen);
            // Comes after the world step, so that the bones follow the positions which that step
            // produced.
            ped->UpdateBoneMatrices();
        }
    }
}

} // namespace test
