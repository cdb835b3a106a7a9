// A file of the level: read as an object definition file, then as a placement file over the models it defined, and as
// a definition file of the maps folder that updates them. Each input starts from an empty world, as a level does.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/FrameTimer.h"
#include "base/Random.h"
#include "fuzz/Support.h"
#include "host/LevelState.h"
#include "streaming/DataFileLoader.h"
#include "streaming/ModelIndices.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/ZoneTable.h"
#include "world/collision/CollisionModel.h"
#include "world/collision/CollisionTests.h"

namespace {

constexpr std::string_view kDefinitionFile = "fuzz.ide";
constexpr std::string_view kPlacementFile = "fuzz.ipl";
constexpr std::string_view kMapDataFolder = "DATA/MAPS/";

void StartEmptyWorld() {
    static const bool builtinsReady = [] {
        CCollisionModel::InitPlaneCache();
        CCollisionTests::InitBuiltinModels();
        CModelIndices::Allocate();
        return true;
    }();
    (void)builtinsReady;
    cMersenneTwister::Seed(kGameRandomSeed);
    CFrameTimer::gameTime = 0;
    gCurrentLevel = kLevelIndustrial;
    CPools::Initialise();
    CModelInfoStore::Init();
    CWorldGrid::Initialise();
    CZoneTable::Initialise();
}

void EndWorld() {
    CWorldGrid::Shutdown();
    CModelInfoStore::Shutdown();
    CPools::Shutdown();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::PutBundleFile(kDefinitionFile, {data, size});
    fuzz::PutBundleFile(kPlacementFile, {data, size});
    fuzz::PutBundleFile(std::string(kMapDataFolder) + std::string(kDefinitionFile), {data, size});
    StartEmptyWorld();
    CDataFileLoader::ReadObjectDefinitionFile(kDefinitionFile);
    CDataFileLoader::ReadPlacementFile(kPlacementFile);
    CDataFileLoader::ReadMapDataFile(kDefinitionFile);
    EndWorld();
    return 0;
}
