#pragma once

// The game-data snapshot: one relocatable image of every table and object that the level and data files would have
// built, fixed up where it lies and handed to the stores in one step. Start-up uses it only when told to.

#include "base/FixedPool.h"
#include "effects/marks/WorldMarkers.h"
#include "peds/PedStats.h"
#include "peds/PedTypeTable.h"
#include "streaming/ModelIndices.h"
#include "streaming/TexDictionaryPool.h"
#include "traffic/TrafficManager.h"
#include "world/WorldGrid.h"
#include "world/ZoneTable.h"
#include "world/collision/CollisionAreaStore.h"
#include "world/collision/SurfaceGripTable.h"
#include "world/objects/ObjectData.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

struct CAttributeZone;
struct CRoadGraphData;
class CBuilding;
class CDummy;
class CTreadable;
struct CEntityListNode;
struct CSectorEntry;
class CBaseModelInfo;
struct COccluder;
struct CFightMove;
struct CHandlingTable;
class CImageDirectory;
struct CParticleTypeTable;
class CTimeCycle;
struct CAnimStoreTables;
struct CModelEffect;
struct CResourceTable;
struct PedGroupTable;
struct VehicleColourBlock;
struct WaterMap;
struct WeaponTables;

constexpr std::string_view kCompressedSnapshotFile = "CHK/PS2/GAME.DTZ";
constexpr std::string_view kSnapshotFile = "CHK/PS2/GAME.DAT";
constexpr std::string_view kSnapshotTag = "ZRKG";
constexpr size_t kSnapshotBlockSize = 6'144'000; ///< Bytes; the image and everything in it live in one block.
constexpr uint32_t kSnapshotVersion = 1;

/// What the image starts with. Its fields are handed out in their order, each to the store that owns it; a null table
/// leaves its store to start empty or from its own file, as it does without an image. The ferry, train and flight
/// paths are not carried: their stores own run-time containers, so they read their own files.
struct GameDataSnapshotRoot {
    CRoadGraphData* roadGraph = nullptr; ///< Copied into the graph's own arrays.
    CFixedPool<CBuilding>* buildingPool = nullptr;
    CFixedPool<CTreadable>* treadablePool = nullptr;
    CFixedPool<CDummy>* dummyPool = nullptr;
    CFixedPool<CSectorEntry>* sectorLinkPool = nullptr;
    CFixedPool<CEntityListNode>* listNodePool = nullptr;
    std::array<CarClassList, CTrafficManager::kNumVehicleClasses>* carClassLists = nullptr; ///< With their counts.
    CZoneTable::Data* zones = nullptr;     ///< Map, information, population and level zones.
    CWorldGrid::Data* worldGrid = nullptr; ///< Sectors and level lists, over the pools above.
    int32_t numEffects = 0;                ///< Entries of `effects`.
    CModelEffect* effects = nullptr;
    CModelIndices::Table* modelIndices = nullptr;
    CTexDictionaryPool::Store* texDictionaries = nullptr;
    SceneTexDict* savedDictionary = nullptr; ///< The current one when the image was written.
    CCollisionAreaStore::Areas* collisionAreas = nullptr;
    CObjectData::Table* objectData = nullptr;
    VehicleColourBlock* carColours = nullptr;
    CAnimStoreTables* animations = nullptr;
    CResourceTable* resources = nullptr; ///< Ignored when building data.
    CFightMove* fightMoves = nullptr;
    CVector* vehicleAnimOffsets = nullptr; ///< How far each door animation carries a ped.
    PedTypeRecords* pedTypes = nullptr;
    PedStatRecords* pedStats = nullptr;
    int32_t numAttributeZones = 0;
    CAttributeZone* attributeZones = nullptr;
    int32_t numOccluders = 0;
    COccluder* occluders = nullptr;
    WaterMap* water = nullptr; ///< Ignored when building data.
    CHandlingTable* handling = nullptr;
    CSurfaceGripTable::Table* surfaceGrip = nullptr; ///< Copied over the grip table.
    CTimeCycle* timeCycle = nullptr;                 ///< Copied over the one that start-up prepares.
    PedGroupTable* pedGroups = nullptr;
    CParticleTypeTable* particles = nullptr;
    WeaponTables* weapons = nullptr;
    CWorldMarkers::ModelTable* worldMarkerModels = nullptr;
    CImageDirectory* cutscenes = nullptr;
    int32_t numModels = 0;
    CBaseModelInfo** models = nullptr;
    int32_t fontImageSize = 0; ///< Bytes of `fontImage`, a deflated texture dictionary.
    uint8_t* fontImage = nullptr;
};

/// 1 when the snapshot was read, accepted and handed out; 0 when it is missing, does not fit its block or is
/// rejected, and then nothing has been handed out.
int LoadGameDataSnapshot();

/// Writes the level as its data files built it into both snapshot files in the bundle, the plain one and the deflated
/// one. It first takes out everything that moves or streams, so the level is not fit to play on afterwards. The models
/// that do not stream go in with their strips, so they must have been read with SceneMeshSet::keepPackedData set.
/// False, logged, when an image cannot be made, does not fit the snapshot block or cannot be written.
bool WriteGameDataSnapshot();

/// Writes a file of the bundle whole, with its folder. False, logged, when it cannot be written whole.
bool WriteBundleFile(std::string_view path, std::span<const uint8_t> bytes);
