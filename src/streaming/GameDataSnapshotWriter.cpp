// Writing the game-data snapshot: the level as its data files built it, in the form that LoadGameDataSnapshot takes.
// Tables that are plain data go in as they are. Everything that streams or moves is taken out first, since a new run
// streams it again; scene textures are files of their own, so the dictionaries go in without them.

#include "streaming/GameDataSnapshot.h"

#include "base/ByteWriter.h"
#include "base/Hash.h"
#include "base/Log.h"
#include "base/RelocBlobWriter.h"
#include "effects/TimeCycle.h"
#include "peds/Ped.h"
#include "peds/combat/FightMoves.h"
#include "peds/entry/VehicleDoors.h"
#include "peds/population/PedPopulation.h"
#include "platform/FileAccess.h"
#include "platform/Paths.h"
#include "render/renderer/AttributeZones.h"
#include "render/renderer/OccluderSet.h"
#include "render/scene/SceneTexture.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/ResourceTable.h"
#include "streaming/anim/AnimAssoc.h"
#include "streaming/anim/AnimImage.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/anim/AnimStoreTables.h"
#include "streaming/modelinfo/BaseModelInfo.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "traffic/RoadGraph.h"
#include "vehicles/HandlingTable.h"
#include "world/Building.h"
#include "world/Dummy.h"
#include "world/Pools.h"
#include "world/collision/BuiltinModels.h"
#include "world/objects/Object.h"

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

constexpr size_t kRecordAlignment = 8;

/// Pointers to the object become null in the image.
void LeaveOut(const void* object, const void* slot, cRelocBlobWriter& writer) {
    writer.AddStandIn(object, nullptr);
    writer.AddPointer(slot);
}

template <typename T>
void AddPlain(T* object, cRelocBlobWriter& writer) {
    writer.AddObject(object, sizeof(T), alignof(T));
}

template <typename T>
T* AddCopies(std::span<const T> values, cRelocBlobWriter& writer) {
    return values.empty()
               ? nullptr
               : writer.AddArray(std::vector<T>(values.begin(), values.end()), std::max(alignof(T), kRecordAlignment));
}

/// The map's objects that the player's nearness made of their dummies become those dummies again, where the
/// placements put them.
void ReturnMapObjectsToDummies() {
    for (CObject* object : *CPools::ObjectPool) {
        if (object->ownerKind == ObjectOwnerKind::World) {
            CPedPopulation::ConvertObjectToDummy(object);
        }
    }
}

/// Takes out every mover, every map instance and every streamed resource, so that what stays is what the data files
/// built and the resident files brought.
void ReduceToLevelData() {
    CResourceStreamer::FlushRequests();
    ReturnMapObjectsToDummies();
    CWorldGrid::DestroyAllMovers();
    CResourceStreamer::DestroyAllInstances();
    for (int resource = 0; resource < kNumResources; ++resource) {
        for (const ResourceFlag kept :
             {ResourceFlag::KeptByGame, ResourceFlag::KeptByMission, ResourceFlag::KeptByScript}) {
            CResourceStreamer::ClearKeepFlag(resource, kept);
        }
        if (CResourceStreamer::GetSlot(resource).size > 0) {
            CResourceStreamer::RemoveResource(resource);
        }
    }
}

// The world: pools of map entities, the sector lists over them, and the entries and nodes that link the two.

void AddEntityPointers(CEntity& entity, cRelocBlobWriter& writer) {
    entity.ClearWatchedPointers();
    LeaveOut(entity.renderObject, &entity.renderObject, writer);
}

template <typename Kind>
void AddBuildings(CFixedPool<Kind>* pool, const char* className, cRelocBlobWriter& writer) {
    const cClassPrototype* prototype = cClassPrototypeRegistry::Find(HashOneAtATime(className));
    if (pool == nullptr || prototype == nullptr) {
        return;
    }
    pool->AddToImage(writer);
    for (Kind* building : *pool) {
        writer.AddVtableFixup(building, *prototype);
        AddEntityPointers(*building, writer);
    }
}

void AddDummies(CFixedPool<CDummy>* pool, cRelocBlobWriter& writer) {
    if (pool == nullptr) {
        return;
    }
    pool->AddToImage(writer);
    for (CDummy* dummy : *pool) {
        dummy->WriteToImage(writer);
        AddEntityPointers(*dummy, writer);
    }
}

void AddLinks(cRelocBlobWriter& writer) {
    if (CFixedPool<CSectorEntry>* entries = CPools::EntitySectorLinkPool) {
        entries->AddToImage(writer);
        for (CSectorEntry* entry : *entries) {
            for (const void* slot :
                 {static_cast<const void*>(&entry->list), static_cast<const void*>(&entry->node),
                  static_cast<const void*>(&entry->sector), static_cast<const void*>(&entry->next)}) {
                writer.AddPointer(slot);
            }
        }
    }
    if (CFixedPool<CEntityListNode>* nodes = CPools::EntityListNodePool) {
        nodes->AddToImage(writer);
        for (CEntityListNode* node : *nodes) {
            for (const void* slot : {static_cast<const void*>(&node->entity), static_cast<const void*>(&node->previous),
                                     static_cast<const void*>(&node->next)}) {
                writer.AddPointer(slot);
            }
        }
    }
}

CWorldGrid::Data* AddWorldGrid(cRelocBlobWriter& writer) {
    CWorldGrid::Data* grid = &CWorldGrid::GetData();
    AddPlain(grid, writer);
    for (CSector& sector : grid->sectors) {
        for (CEntityList& list : sector.lists) {
            writer.AddPointer(&list.first);
        }
    }
    for (CEntityList& list : grid->levelLists) {
        writer.AddPointer(&list.first);
    }
    return grid;
}

void WriteWorld(GameDataSnapshotRoot& root, cRelocBlobWriter& writer) {
    root.roadGraph = &CRoadGraph::Data();
    AddPlain(root.roadGraph, writer);
    root.buildingPool = CPools::BuildingPool;
    root.treadablePool = CPools::TreadablePool;
    root.dummyPool = CPools::DummyPool;
    root.sectorLinkPool = CPools::EntitySectorLinkPool;
    root.listNodePool = CPools::EntityListNodePool;
    AddBuildings(root.buildingPool, "CBuilding", writer);
    AddBuildings(root.treadablePool, "CTreadable", writer);
    AddDummies(root.dummyPool, writer);
    AddLinks(writer);
    root.carClassLists = &CTrafficManager::classLists;
    AddPlain(root.carClassLists, writer);
    root.zones = writer.AddCopy(CZoneTable::GetData());
    // As the data files leave it: the first look at the player's place then switches the level in.
    root.zones->playerLevel = kLevelNone;
    root.zones->searchCursor = 0;
    root.worldGrid = AddWorldGrid(writer);
}

// The model tables. Slots of dictionaries keep their names; the dictionaries come back as their files stream in.

/// A light's texture is one of the shared particle dictionary's, so the image names it and the loader finds it again.
void AddLightTexture(SceneTexture* const& slot, cRelocBlobWriter& writer) {
    if (slot != nullptr && writer.FindStandIn(slot) == nullptr) {
        const std::string& name = slot->name;
        writer.AddStandIn(slot, AddCopies(std::span(name.c_str(), name.size() + 1), writer));
    }
    writer.AddPointer(&slot);
}

CModelEffect* AddEffects(cRelocBlobWriter& writer) {
    CModelEffect* effects = AddCopies<CModelEffect>(CModelInfoStore::GetEffectStore(), writer);
    for (CModelEffect& effect : std::span(effects, effects != nullptr ? CModelInfoStore::GetEffectStore().size() : 0)) {
        AddLightTexture(effect.light.coronaTexture, writer);
        AddLightTexture(effect.light.shadowTexture, writer);
    }
    return effects;
}

bool IsStreamedDictionary(int slot) {
    return CResourceStreamer::GetSlot(kFirstTexDictResource + slot).size > 0;
}

/// The dictionaries that do not stream, such as the level's shared one, go in as the names of their textures, behind
/// their byte count; their slots point there until the loader builds them again. The others stream in again.
CTexDictionaryPool::Store* AddDictionarySlots(cRelocBlobWriter& writer) {
    const CTexDictionaryPool::Store* live = CTexDictionaryPool::GetStore();
    if (live == nullptr) {
        return nullptr;
    }
    CTexDictionaryPool::Store* store = writer.AddCopy(*live);
    for (int index = 0; index < CTexDictionaryPool::kNumSlots; ++index) {
        CTexDictionaryPool::Slot& slot = store->slots[static_cast<size_t>(index)];
        if (slot.dictionary == nullptr || IsStreamedDictionary(index)) {
            slot.dictionary = nullptr;
            slot.refCount = 0;
            continue;
        }
        const std::vector<uint8_t> names = slot.dictionary->ToImageRecord();
        ByteWriter record;
        record.WriteU32(static_cast<uint32_t>(names.size()));
        record.WriteBytes(names);
        writer.AddStandIn(slot.dictionary, writer.AddArray(record.Take(), kRecordAlignment));
        writer.AddPointer(&slot.dictionary);
    }
    return store;
}

CCollisionAreaStore::Areas* AddCollisionAreas(cRelocBlobWriter& writer) {
    CCollisionAreaStore::Areas* areas = writer.AddCopy(CCollisionAreaStore::GetStore());
    for (CCollisionArea& area : *areas) {
        area.fileData = nullptr; // The models that it holds are written with their owners.
    }
    return areas;
}

/// The streamed dictionaries are left out, so the table says that they are not loaded.
CResourceTable* AddResourceTable(cRelocBlobWriter& writer) {
    CResourceTable* table = writer.AddCopy(CResourceStreamer::GetTable());
    for (int resource = kFirstTexDictResource; resource < kFirstCollisionResource; ++resource) {
        CResourceSlot& slot = table->slots[static_cast<size_t>(resource)];
        if (slot.size > 0) {
            slot.state = LoadState::NotLoaded;
        }
    }
    return table;
}

CBaseModelInfo** AddModels(cRelocBlobWriter& writer) {
    const std::span<CBaseModelInfo*> live = CModelInfoStore::GetTable();
    CBaseModelInfo** models = AddCopies<CBaseModelInfo*>(live, writer);
    for (size_t index = 0; index < live.size(); ++index) {
        if (live[index] != nullptr) {
            live[index]->WriteToBlob(writer);
            writer.AddPointer(&models[index]);
        }
    }
    return models;
}

void WriteModelTables(GameDataSnapshotRoot& root, cRelocBlobWriter& writer) {
    root.numEffects = static_cast<int32_t>(CModelInfoStore::GetEffectStore().size());
    root.effects = AddEffects(writer);
    root.modelIndices = CModelIndices::GetTable();
    AddPlain(root.modelIndices, writer);
    root.texDictionaries = AddDictionarySlots(writer);
    root.collisionAreas = AddCollisionAreas(writer);
    root.objectData = &CObjectData::GetTable();
    AddPlain(root.objectData, writer);
    root.carColours = &CVehicleModelInfo::GetColourBlock();
    AddPlain(root.carColours, writer);
    root.resources = AddResourceTable(writer);
    root.numModels = static_cast<int32_t>(CModelInfoStore::GetTable().size());
    root.models = AddModels(writer);
}

// Animations: the tracks and their keys, and the templates bound to them.

/// An array that the object owns goes in with it; an empty one becomes null.
template <typename T>
void AddOwnedArray(T* const& slot, size_t bytes, size_t alignment, cRelocBlobWriter& writer) {
    if (bytes == 0) {
        writer.AddStandIn(slot, nullptr);
    } else {
        writer.AddObject(slot, bytes, alignment);
    }
    writer.AddPointer(&slot);
}

CAnimStoreTables* AddAnimations(cRelocBlobWriter& writer) {
    CAnimStoreTables& tables = CAnimStore::GetTables();
    AddPlain(&tables, writer);
    for (CAnimation& animation : std::span(tables.animations).first(static_cast<size_t>(tables.numAnimations))) {
        RelocWrite_AnimationTracks(animation, writer);
    }
    for (CAnimFileRecord& file : tables.files) {
        LeaveOut(file.dataBlock, &file.dataBlock, writer); // Its tracks and keys are written one by one.
    }
    for (CAnimAssocGroup& group : tables.groups) {
        writer.AddPointer(&group.file);
        const auto count = static_cast<size_t>(std::max(group.numTemplates, 0));
        AddOwnedArray(group.templates, sizeof(CAnimAssoc) * count, alignof(CAnimAssoc), writer);
        for (CAnimAssoc& assoc : std::span(group.templates, group.templates != nullptr ? count : 0)) {
            assoc.AddTemplateToImage(writer);
        }
    }
    return &tables;
}

CVector* AddVehicleAnimOffsets(cRelocBlobWriter& writer) {
    VehicleAnimOffsetTable offsets{};
    for (size_t entry = 0; entry < offsets.size(); ++entry) {
        offsets[entry] = GetVehicleAnimOffset(static_cast<VehicleAnimOffset>(entry));
    }
    return writer.AddCopy(offsets)->data();
}

void WritePedTables(GameDataSnapshotRoot& root, cRelocBlobWriter& writer) {
    root.animations = AddAnimations(writer);
    if (const CFightMove* moves = GetFightMoves()) {
        root.fightMoves = AddCopies(std::span(moves, kNumFightMoves), writer);
    }
    root.vehicleAnimOffsets = AddVehicleAnimOffsets(writer);
    root.pedTypes = &CPedTypeTable::GetRecords();
    AddPlain(root.pedTypes, writer);
    root.pedStats = &CPedStatTable::GetRecords();
    AddPlain(root.pedStats, writer);
    const std::span<const CAttributeZone> zones = CAttributeZones::GetZones();
    root.numAttributeZones = static_cast<int32_t>(zones.size());
    root.attributeZones = AddCopies(zones, writer);
    const std::span<const COccluder> occluders = COccluderSet::GetAll();
    root.numOccluders = static_cast<int32_t>(occluders.size());
    root.occluders = AddCopies(occluders, writer);
}

void WriteGameTables(GameDataSnapshotRoot& root, cRelocBlobWriter& writer) {
    root.handling = gHandlingTable;
    AddPlain(root.handling, writer);
    root.surfaceGrip = &CSurfaceGripTable::table;
    AddPlain(root.surfaceGrip, writer);
    root.timeCycle = gTimeCycle;
    AddPlain(root.timeCycle, writer);
    root.pedGroups = CPedPopulation::pedGroups;
    AddPlain(root.pedGroups, writer);
}

/// The root's own pointer fields, each to an object added above or null.
void AddRootPointers(GameDataSnapshotRoot& root, cRelocBlobWriter& writer) {
    const void* const slots[] = {
        &root.roadGraph,    &root.buildingPool,    &root.treadablePool,  &root.dummyPool,          &root.sectorLinkPool,
        &root.listNodePool, &root.carClassLists,   &root.zones,          &root.worldGrid,          &root.effects,
        &root.modelIndices, &root.texDictionaries, &root.collisionAreas, &root.objectData,         &root.carColours,
        &root.animations,   &root.resources,       &root.fightMoves,     &root.vehicleAnimOffsets, &root.pedTypes,
        &root.pedStats,     &root.attributeZones,  &root.occluders,      &root.handling,           &root.surfaceGrip,
        &root.timeCycle,    &root.pedGroups,       &root.models,
    };
    for (const void* slot : slots) {
        writer.AddPointer(slot);
    }
}

} // namespace

bool WriteBundleFile(std::string_view path, std::span<const uint8_t> bytes) {
    const std::filesystem::path folder = std::filesystem::path(Platform::GetBundlePath()) / path;
    std::error_code ignored; // A folder that cannot be made shows when the file is opened.
    std::filesystem::create_directories(folder.parent_path(), ignored);
    CFileAccess::SelectDir("");
    IFile* file = CFileAccess::Open(path, "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = CFileAccess::Write(file, bytes.data(), static_cast<int64_t>(bytes.size())) ==
                         static_cast<int64_t>(bytes.size());
    CFileAccess::Close(file);
    if (!written) {
        LogError("%.*s: the snapshot could not be written whole", static_cast<int>(path.size()), path.data());
    }
    return written;
}

namespace {

bool WriteDeflated(std::string_view path, std::span<const uint8_t> image) {
    std::vector<uint8_t> deflated(compressBound(static_cast<uLong>(image.size())));
    uLongf size = deflated.size();
    if (compress2(deflated.data(), &size, image.data(), static_cast<uLong>(image.size()), Z_BEST_COMPRESSION) != Z_OK) {
        LogError("%.*s: the snapshot does not deflate", static_cast<int>(path.size()), path.data());
        return false;
    }
    return WriteBundleFile(path, std::span(deflated).first(size));
}

} // namespace

bool WriteGameDataSnapshot() {
    ReduceToLevelData();
    RegisterBuiltinCollisionModels();
    auto writer = cRelocBlobWriter::Create();
    GameDataSnapshotRoot* root = writer->AddCopy(GameDataSnapshotRoot{});
    WriteWorld(*root, *writer);
    WriteModelTables(*root, *writer);
    WritePedTables(*root, *writer);
    WriteGameTables(*root, *writer);
    AddRootPointers(*root, *writer);
    const std::vector<uint8_t> image = writer->WriteToMemory(RelocBlobTag(kSnapshotTag), kSnapshotVersion);
    if (image.empty()) {
        return false;
    }
    if (image.size() > kSnapshotBlockSize) {
        LogError("%.*s: %zu bytes of level data do not fit the %zu bytes of the snapshot block",
                 static_cast<int>(kSnapshotFile.size()), kSnapshotFile.data(), image.size(), kSnapshotBlockSize);
        return false;
    }
    return WriteBundleFile(kSnapshotFile, image) && WriteDeflated(kCompressedSnapshotFile, image);
}
