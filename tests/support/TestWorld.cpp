/*
 * Brings up the game's world from code alone, with the clock and the random seed reset so that
 * every test starts from the same state. Shapes become numbered models through AddModel, and the
 * Add functions put entities with those models into the world. Step then advances the clock and
 * the world together, one frame at a time.
 */
#include "support/TestWorld.h"

#include "base/FrameTimer.h"
#include "base/Random.h"
#include "base/StringUtil.h"
#include "host/LevelState.h"
#include "streaming/DataFileLoader.h"
#include "streaming/ModelIndices.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "world/Pools.h"
#include "world/ZoneTable.h"
#include "world/collision/CollisionTests.h"
#include "world/collision/SurfaceGripTable.h"

namespace test {

namespace {

using sample::CollisionShape;

// Row n holds n numbers, one for each surface down to its own: Road has 4.4 with Rubber, 3.1 with
// Hard and 5.5 with itself.
constexpr std::string_view kAdhesion = "Rubber 5.5\n"
                                       "Hard   3.4 2.2\n"
                                       "Road   4.4 3.1 5.5\n"
                                       "Loose  3.0 2.9 2.4 1.2\n"
                                       "Sand   2.8 3.6 2.2 1.1 1.0\n"
                                       "Wet    2.6 2.0 1.2 1.0 0.9 0.6\n";

constexpr float kBlockSize = 40.0f;
// Blocks on each side of the origin: indices run from -3 to 2, so 6 by 6 blocks cover -120 to 120
// both ways.
constexpr int kBlocksFromCentre = 3;

// Splits the block into 64 floor tiles of 40 / 8 = 5 units, centred on the origin: the first
// corner is (-20, -20), the last tile starts at (15, 15).
CollisionShape TiledBlock() {
    constexpr int kTiles = 8;
    constexpr float kTile = kBlockSize / kTiles;
    CollisionShape ground;
    for (int row = 0; row < kTiles; ++row) {
        for (int column = 0; column < kTiles; ++column) {
            const CVector2D corner(column * kTile - kBlockSize / 2, row * kTile - kBlockSize / 2);
            ground.AddFloor(corner, corner + CVector2D(kTile, kTile), 0.0f, SurfaceKind::Road);
        }
    }
    return ground;
}

// Walls 8 high carry two sloping quads that meet in a ridge at x = 0, height 11. The glass pane is
// a separate box that stands 0.8 in front of the wall at y = -4.
CollisionShape House() {
    return CollisionShape()
        .AddBox({-4.0f, -4.0f, 0.0f}, {4.0f, 4.0f, 8.0f})
        .AddBox({-3.0f, -5.0f, 0.0f}, {3.0f, -4.8f, 3.0f}, SurfaceKind::Glass)
        .AddQuad({-4.0f, -4.0f, 8.0f}, {-4.0f, 4.0f, 8.0f}, {0.0f, 4.0f, 11.0f}, {0.0f, -4.0f, 11.0f})
        .AddQuad({0.0f, -4.0f, 11.0f}, {0.0f, 4.0f, 11.0f}, {4.0f, 4.0f, 8.0f}, {4.0f, -4.0f, 8.0f});
}

CollisionShape LampPost() {
    return CollisionShape()
        .AddBox({-0.1f, -0.1f, 0.0f}, {0.1f, 0.1f, 5.0f}, SurfaceKind::MetalPost)
        .AddSphere({0.0f, 0.0f, 5.0f}, 0.5f, SurfaceKind::MetalFitting);
}

} // namespace

TestWorld::TestWorld() {
    cMersenneTwister::Seed(kGameRandomSeed);
    CFrameTimer::gameTime = 0;
    CFrameTimer::frameCounter = 0;
    CFrameTimer::timeStep = 1.0f;
    gCurrentLevel = kLevelIndustrial;

    // The pools, the model store and the grid start in this order, and the destructor ends them in
    // reverse, so entities go before the models and pools they rely on.
    CPools::Initialise();
    CCollisionModel::InitPlaneCache();
    CCollisionTests::InitBuiltinModels();
    CModelIndices::Allocate();
    CModelInfoStore::Init();
    CWorldGrid::Initialise();
    CZoneTable::Initialise();
    CSurfaceGripTable::ParseGripTable(kAdhesion);
}

TestWorld::~TestWorld() {
    CWorldGrid::Shutdown();
    CModelInfoStore::Shutdown();
    CPools::Shutdown();
}

int TestWorld::AddModel(const CollisionShape& shape, std::string_view name) {
    const int model = nextModel++;
    CSimpleModelInfo* info = CModelInfoStore::AddSimpleModel(model);
    // The name has to be set before MatchModel reads it back. Without one given, model 7 is called
    // "model7".
    info->SetName(name.empty() ? FormatString("model%d", model) : std::string(name));
    CModelIndices::MatchModel(info->GetName(), model);
    SetCollision(model, shape);
    return model;
}

// The shape is written as a file body and read back by the game's own loader, so tests collide
// with data in the form the game reads. The model must be registered already, and the collision
// object is passed on to it rather than deleted here.
void TestWorld::SetCollision(int model, const CollisionShape& shape) {
    auto* collision = new CCollisionModel;
    CDataFileLoader::ReadCollisionModel(shape.WriteBody(), *collision);
    CModelInfoStore::Get(model)->SetColModel(collision, true);
}

CBuilding* TestWorld::AddBuilding(const CollisionShape& shape, const CVector& position, float heading) {
    return Place(new CBuilding, AddModel(shape), position, heading);
}

CBuilding* TestWorld::AddGround(float halfSize, const CVector& centre) {
    return AddBuilding(CollisionShape().AddFloor({-halfSize, -halfSize}, {halfSize, halfSize}, 0.0f, SurfaceKind::Road),
                       centre);
}

CBuilding* TestWorld::AddBlock(const CVector& min, const CVector& max, SurfaceKind surface) {
    // The box is built around its own origin and the building placed at its middle: from (2, 0, 0)
    // to (6, 2, 4), half is (2, 1, 2) and the position (4, 1, 2).
    const CVector half = (max - min) * 0.5f;
    return AddBuilding(CollisionShape().AddBox(-half, half, surface), min + half);
}

// Registers three models once and shares them among all the entities: each of the 36 blocks gets a
// ground, nine houses and six lamp posts.
void TestWorld::AddStreets() {
    const int ground = AddModel(TiledBlock());
    const int house = AddModel(House());
    const int lampPost = AddModel(LampPost());
    float heading = 0.0f;
    for (int row = -kBlocksFromCentre; row < kBlocksFromCentre; ++row) {
        for (int column = -kBlocksFromCentre; column < kBlocksFromCentre; ++column) {
            const CVector centre((column + 0.5f) * kBlockSize, (row + 0.5f) * kBlockSize, 0.0f);
            Place(new CBuilding, ground, centre);
            for (const float x : {-10.0f, 0.0f, 10.0f}) {
                for (const float y : {-10.0f, 0.0f, 10.0f}) {
                    // The angle runs on across blocks, so neighbouring houses are turned
                    // differently, yet the layout is the same on every run.
                    heading += 0.37f;
                    Place(new CBuilding, house, centre + CVector(x, y, 0.0f), heading);
                }
                // Here x serves as the position along both edges, which puts three posts at y = 17
                // and three at x = 17, within the block's half size of 20.
                for (const CVector& offset : {CVector(x, 17.0f, 0.0f), CVector(17.0f, x, 0.0f)}) {
                    Place(new CDummy, lampPost, centre + offset)->flags.Set(EntityFlag::Collidable);
                }
            }
        }
    }
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // Saved before the clock moves, so that the two times differ by exactly this frame's step
        // when the world is processed.
        CFrameTimer::previousGameTime = CFrameTimer::gameTime;
        CFrameTimer::gameTime += CFrameTimer::TimeStepMs();
        ++CFrameTimer::frameCounter;
        CWorldGrid::ProcessFrame();
    }
}

} // namespace test
