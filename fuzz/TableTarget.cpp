// The data tables of the game. The input is offered to every table's loader as the file that the loader looks for, so
// that one run reads it as handling, as weapons, as the time cycle and so on, each through the game's own reader.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "control/camera/Camera.h"
#include "effects/TimeCycle.h"
#include "effects/particles/ParticleType.h"
#include "effects/scenery/SplineMover.h"
#include "effects/water/WaterSurface.h"
#include "fuzz/Support.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/Ped.h"
#include "peds/PedStats.h"
#include "peds/PedTypeTable.h"
#include "peds/population/PedPopulation.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/Ferry.h"
#include "vehicles/HandlingTable.h"
#include "vehicles/Plane.h"
#include "vehicles/Train.h"
#include "world/collision/SurfaceGripTable.h"
#include "world/objects/ObjectData.h"

namespace {

// One file to write and the function that reads it back. The function is null for a file that is
// written but has no reader of its own.
struct Table {
    std::string_view file;
    void (*read)();
};

constexpr std::string_view kCameraNodes = "Train";

// The table is new in each run, so the object itself carries nothing over from the input before.
void ReadHandling() {
    const auto table = std::make_unique<CHandlingTable>();
    table->Init();
}

void ReadTimeCycle() {
    const auto cycle = std::make_unique<CTimeCycle>();
    cycle->LoadTable();
}

void ReadParticles() {
    CParticleTypeTable* table = nullptr;
    CParticleTypeTable::Load(table);
}

// Init and Shutdown are paired within one run, because the process goes on to the next input.
void ReadWater() {
    CWaterSurface::Init();
    CWaterSurface::Shutdown();
}

// Without a mover in slot 0 the file is written but not read in this run.
void ReadSplinePath() {
    if (CSplineMover* mover = CSplineMover::Get(0)) {
        mover->LoadPath(0, 1.0f);
    }
}

// The loaders run in the order of the rows. A lambda without captures converts to the plain
// pointer that Table holds, which lets a row pass arguments to its loader.
constexpr Table kTables[] = {
    {"Data/HANDLING.CFG", ReadHandling},
    {"Data/WEAPON.DAT", [] { CWeaponData::Load(); }},
    {"Data/WEAPON_MULTI.DAT", nullptr}, // Read with the one before.
    {"Data/PEDSTATS.DAT", [] { CPedStatTable::Init(); }},
    {"Data/PED.DAT", [] { CPedTypeTable::Init(); }},
    {"Data/FISTFITE.DAT", [] { CPed::LoadFightMoveTable(); }},
    {"Data/PEDGRP.DAT", CPedPopulation::LoadPedGroups},
    {"Data/TIMECYC.DAT", ReadTimeCycle},
    {"Data/PARTICLE.CFG", ReadParticles},
    {"Data/SURFACE.DAT", [] { CSurfaceGripTable::LoadGripTable("Data/SURFACE.DAT"); }},
    {"Data/CARCOLS.DAT", CVehicleModelInfo::LoadColourTable},
    {"Data/OBJECT.DAT", [] { LoadObjectData("Data/OBJECT.DAT"); }},
    {"Data/waterpro.dat", ReadWater},
    {"Data/PATHS/FERRY1.DAT", [] { CFerry::LoadRoutes(nullptr); }},
    {"Data/PATHS/FLIGHT.DAT", [] { CPlane::LoadFlightPath(nullptr); }},
    {"Data/PATHS/TRACKS.DAT", [] { CTrain::LoadTracks(nullptr); }},
    {"Data/PATHS/TRACKS2.DAT", nullptr},
    {"Data/Paths/spath0.dat", ReadSplinePath},
    {"Data/Train.dat", [] { gCamera.LoadNodeFile(kCameraNodes); }},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A static initialiser runs once, at the first input and before any loader. Later inputs share
    // the same model store, so what one run leaves in it is still there in the next.
    static const bool modelsReady = [] {
        CModelInfoStore::Init();
        return true;
    }();
    (void)modelsReady;
    // All the files must be in place before the first loader runs, because a loader may read more
    // than its own row's file: the one for WEAPON.DAT also reads WEAPON_MULTI.DAT, the next row.
    // In a single loop it would meet that file with the bytes of the previous input, or not at all
    // in the first run.
    for (const Table& table : kTables) {
        fuzz::PutBundleFile(table.file, {data, size});
    }
    for (const Table& table : kTables) {
        if (table.read != nullptr) {
            table.read();
        }
    }
    return 0;
}
