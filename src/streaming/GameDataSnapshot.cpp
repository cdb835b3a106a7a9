#include "streaming/GameDataSnapshot.h"

#include "base/Log.h"
#include "base/MemoryManager.h"
#include "base/RelocBlob.h"
#include "effects/TimeCycle.h"
#include "effects/particles/ParticleType.h"
#include "effects/water/WaterSurface.h"
#include "frontend/text/TextPrinter.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/Ped.h"
#include "peds/population/PedPopulation.h"
#include "platform/FileAccess.h"
#include "platform/Inflate.h"
#include "render/renderer/AttributeZones.h"
#include "render/renderer/OccluderSet.h"
#include "render/scene/SceneElementGroup.h"
#include "render/scene/SceneTexture.h"
#include "streaming/DataMode.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/SceneImage.h"
#include "streaming/UmdStream.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/cutscene/Cutscene.h"
#include "streaming/modelinfo/BaseModelInfo.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelEffect.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/PedModelInfo.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "traffic/RoadGraph.h"
#include "vehicles/HandlingTable.h"
#include "world/Pools.h"
#include "world/collision/BuiltinModels.h"
#include "world/collision/CollisionModel.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kCompressedAlignment = 16; ///< The deflated file lies at the end of the block on this boundary.
constexpr std::string_view kVanAnimFile = "van";

uint8_t* gSnapshotBlock = nullptr; ///< Kept for the rest of the run once allocated.

std::span<uint8_t> SnapshotBlock() {
    if (gSnapshotBlock == nullptr) {
        gSnapshotBlock = static_cast<uint8_t*>(
            base::cMainMemoryManager::Instance().AllocateAligned(kSnapshotBlockSize, alignof(std::max_align_t)));
    }
    return {gSnapshotBlock, gSnapshotBlock != nullptr ? kSnapshotBlockSize : 0};
}

/// Reads the whole file into the block, at its start or on the last boundary that leaves room for it at its end.
/// The size read, or 0 when the file is missing or empty, does not fit the block or cannot be read whole.
size_t ReadWhole(std::string_view name, std::span<uint8_t> block, bool atEnd) {
    UmdHandle* handle = UmdOpen(name);
    if (handle == nullptr) {
        return 0;
    }
    const size_t size = UmdSize(handle);
    size_t read = 0;
    if (size == 0) {
        LogError("%.*s: the snapshot is empty", static_cast<int>(name.size()), name.data());
    } else if (size > block.size()) {
        LogError("%.*s: %zu bytes do not fit the %zu bytes of the snapshot block", static_cast<int>(name.size()),
                 name.data(), size, block.size());
    } else {
        const size_t start = atEnd ? (block.size() - size) / kCompressedAlignment * kCompressedAlignment : 0;
        const int32_t got = UmdRead(handle, block.data() + start, static_cast<uint32_t>(size));
        read = got == static_cast<int32_t>(size) ? size : 0;
    }
    UmdClose(handle);
    return read;
}

/// The deflated file is read only in image-data mode, and then only while the plain one is not asked for.
bool ReadsDeflatedFile() {
    return gDataMode.imageData && !gDataMode.uncompressedSnapshot;
}

std::string_view SnapshotFileName() {
    return ReadsDeflatedFile() ? kCompressedSnapshotFile : kSnapshotFile;
}

/// Leaves the image at the start of the block; its size, or 0.
size_t ReadImage(std::span<uint8_t> block) {
    if (!ReadsDeflatedFile()) {
        return ReadWhole(kSnapshotFile, block, false);
    }
    const size_t deflated = ReadWhole(kCompressedSnapshotFile, block, true);
    if (deflated == 0) {
        return 0;
    }
    const size_t start = (block.size() - deflated) / kCompressedAlignment * kCompressedAlignment;
    // The stream is inflated from a copy: written over the block, it could overtake the bytes still to be read.
    std::vector<uint8_t> source(block.begin() + static_cast<ptrdiff_t>(start),
                                block.begin() + static_cast<ptrdiff_t>(start + deflated));
    size_t inflated = 0;
    if (InflateBuffer(block, source, &inflated) != kInflateSuccess) {
        LogError("%.*s: the snapshot does not inflate into its block", static_cast<int>(kCompressedSnapshotFile.size()),
                 kCompressedSnapshotFile.data());
        return 0;
    }
    return inflated;
}

/// The stores that have no empty state of their own to fall back on; an image without one of them is refused. Start-up
/// makes the level's pools and the time cycle only when it reads the text files.
bool HasEssentialTables(const GameDataSnapshotRoot& root) {
    const bool pools = root.buildingPool != nullptr && root.treadablePool != nullptr && root.dummyPool != nullptr &&
                       root.sectorLinkPool != nullptr && root.listNodePool != nullptr;
    const bool complete =
        pools && root.models != nullptr && root.numModels > 0 && root.numModels <= CModelInfoStore::kNumModels &&
        root.modelIndices != nullptr && root.texDictionaries != nullptr && root.collisionAreas != nullptr &&
        root.objectData != nullptr && root.timeCycle != nullptr && (root.effects != nullptr || root.numEffects == 0);
    if (!complete) {
        const std::string_view file = SnapshotFileName();
        LogError("%.*s: the snapshot lacks a pool or table that only the text files would make otherwise",
                 static_cast<int>(file.size()), file.data());
    }
    return complete;
}

void HandOutWorld(GameDataSnapshotRoot& root) {
    if (root.roadGraph != nullptr) {
        CRoadGraph::Adopt(*root.roadGraph);
    }
    CPools::BuildingPool = root.buildingPool;
    CPools::TreadablePool = root.treadablePool;
    CPools::DummyPool = root.dummyPool;
    CPools::EntitySectorLinkPool = root.sectorLinkPool;
    CPools::EntityListNodePool = root.listNodePool;
    if (root.carClassLists != nullptr) {
        CTrafficManager::classLists = *root.carClassLists;
    }
    CZoneTable::Initialise(root.zones);
    CWorldGrid::Initialise(root.worldGrid);
}

/// The slots of the dictionaries that do not stream point at the names of their textures, behind their byte count;
/// each becomes a dictionary again, whose textures find their pixels by name as they always do. A record that leads
/// out of the image leaves its slot empty.
void RebuildResidentDictionaries(CTexDictionaryPool::Store* store, std::span<const uint8_t> image) {
    if (store == nullptr) {
        return;
    }
    const auto* imageEnd = image.data() + image.size();
    for (CTexDictionaryPool::Slot& slot : store->slots) {
        const auto* record = reinterpret_cast<const uint8_t*>(slot.dictionary);
        slot.dictionary = nullptr;
        if (record == nullptr || record < image.data() ||
            imageEnd - record < static_cast<ptrdiff_t>(sizeof(uint32_t))) {
            continue;
        }
        uint32_t size = 0;
        std::memcpy(&size, record, sizeof(size));
        if (size <= static_cast<size_t>(imageEnd - record) - sizeof(size)) {
            slot.dictionary = SceneTexDict::CreateFromImageRecord({record + sizeof(size), size});
        }
    }
}

/// The lights' textures are stored as their names; they are the shared particle dictionary's, built again by now. A
/// name that runs out of the image finds nothing.
void RestoreLightTextures(std::span<CModelEffect> effects, std::span<const uint8_t> image) {
    const SceneTexDict* particles = CTexDictionaryPool::GetDictionary(CTexDictionaryPool::FindSlot("particle"));
    const auto find = [&](SceneTexture*& slot) {
        const auto* name = reinterpret_cast<const char*>(slot);
        const auto* end = reinterpret_cast<const char*>(image.data() + image.size());
        slot = nullptr;
        if (name == nullptr || particles == nullptr || name < reinterpret_cast<const char*>(image.data()) ||
            name >= end) {
            return;
        }
        const size_t length = strnlen(name, static_cast<size_t>(end - name));
        if (name + length < end) {
            slot = particles->FindTexture({name, length});
        }
    };
    for (CModelEffect& effect : effects) {
        find(effect.light.coronaTexture);
        find(effect.light.shadowTexture);
    }
}

void HandOutModelTables(GameDataSnapshotRoot& root, std::span<const uint8_t> image) {
    CModelInfoStore::SetEffectStore(root.numEffects, root.effects);
    CModelIndices::Adopt(root.modelIndices);
    CTexDictionaryPool::SetStore(root.savedDictionary, root.texDictionaries);
    RestoreLightTextures(CModelInfoStore::GetEffectStore(), image);
    CCollisionAreaStore::SetStore(root.collisionAreas);
    CObjectData::Adopt(root.objectData);
    CVehicleModelInfo::InitColourBlock(root.carColours);
    CAnimStore::Initialise(root.animations);
    if (!gDataMode.buildingData) {
        CResourceStreamer::Init(root.resources);
    }
}

void HandOutPedTables(GameDataSnapshotRoot& root) {
    CPed::LoadFightMoveTable(root.fightMoves);
    InitVehicleAnimOffsets(root.vehicleAnimOffsets);
    CPedTypeTable::Init(root.pedTypes);
    CPedStatTable::Init(root.pedStats);
    CAttributeZones::Init({root.attributeZones, static_cast<size_t>(std::max(root.numAttributeZones, 0))});
    COccluderSet::Init({root.occluders, static_cast<size_t>(std::max(root.numOccluders, 0))});
    if (!gDataMode.buildingData) {
        CWaterSurface::Init(root.water);
    }
}

/// The scene objects that the models bring are rebuilt before anything looks at them, each with its textures from
/// the model's own dictionary.
void RestoreModelScenes(std::span<CBaseModelInfo* const> models) {
    CTexDictionaryPool::PushCurrent();
    for (CBaseModelInfo* model : models) {
        if (model == nullptr) {
            continue;
        }
        CTexDictionaryPool::SetCurrent(model->texDictionary);
        if (CSimpleModelInfo* simple = model->AsSimple()) {
            std::ranges::for_each(simple->elements, SnapshotRestoreElementTextures);
        } else if (SceneObject* object = model->GetRenderObject()) {
            SnapshotRestoreTextures(object->AsGroup());
        }
        if (CVehicleModelInfo* vehicle = model->AsVehicle()) {
            std::ranges::for_each(vehicle->extras, SnapshotRestoreElementTextures);
        }
    }
    CTexDictionaryPool::PopCurrent();
}

/// The arrays of the collision models that came with the image lie in it, so the models must never free them.
void MarkImageCollisionModels(std::span<CBaseModelInfo* const> models) {
    for (CBaseModelInfo* model : models) {
        CCollisionModel* shape = model != nullptr ? model->GetColModel() : nullptr;
        if (shape != nullptr && !IsBuiltinCollisionModel(shape)) {
            shape->MarkLoadedFromImage();
        }
        CPedModelInfo* ped = model != nullptr ? model->AsPed() : nullptr;
        if (ped != nullptr && ped->hitColModel != nullptr) {
            ped->hitColModel->MarkLoadedFromImage();
        }
    }
}

void HandOutGameTables(GameDataSnapshotRoot& root) {
    gHandlingTable = root.handling;
    if (root.surfaceGrip != nullptr) {
        CSurfaceGripTable::table = *root.surfaceGrip;
    }
    // Start-up prepares its own time cycle only when it reads the text files, so without one the image's copy serves.
    if (gTimeCycle != nullptr) {
        *gTimeCycle = *root.timeCycle;
    } else {
        gTimeCycle = root.timeCycle;
    }
    CPedPopulation::pedGroups = root.pedGroups;
    if (root.particles != nullptr) {
        gParticleTypeTable = root.particles;
    }
    CParticleTypeTable::Init(gParticleTypeTable);
    CWeaponData::Load(root.weapons);
    // The readers that stand in for missing tables name their files from the root, as the level start leaves it.
    CFileAccess::SelectDir("");
    CWorldMarkers::LoadModels(root.worldMarkerModels);
    Cutscene_LoadDirectory(root.cutscenes);
    const std::span<CBaseModelInfo* const> models(
        root.models, static_cast<size_t>(std::clamp(root.numModels, 0, CModelInfoStore::kNumModels)));
    MarkImageCollisionModels(models);
    RestoreModelScenes(models);
    CModelInfoStore::AdoptTable(root.numModels, root.models);
    if (root.fontImage != nullptr && root.fontImageSize > 0) {
        CTextPrinter::UseSnapshotFonts({root.fontImage, static_cast<size_t>(root.fontImageSize)});
    }
}

void HandOut(GameDataSnapshotRoot& root, std::span<const uint8_t> image) {
    HandOutWorld(root);
    RebuildResidentDictionaries(root.texDictionaries, image);
    HandOutModelTables(root, image);
    HandOutPedTables(root);
    HandOutGameTables(root);
}

/// The adopted table's files are placed again by the directory of the archive that is there now: in image-data mode
/// that holds the images of the files, which lie elsewhere than the files themselves did.
void ForgetArchivePlaces() {
    for (CResourceSlot& slot : CResourceStreamer::GetTable().slots) {
        slot.position = 0;
        slot.size = 0;
    }
}

void FinishAdoption() {
    CFileAccess::SelectDir("");
    if (!gDataMode.buildingData) {
        ForgetArchivePlaces();
        CResourceStreamer::ReinitialiseFromSnapshot();
    }
    if (CBaseModelInfo* van = CModelInfoStore::Get(FixedModel::PlainVan)) {
        van->SetAnimFileName(kVanAnimFile);
        van->ResolveAnimFile();
    }
    if (!gDataMode.buildingData) {
        CCollisionAreaStore::ReleaseUnusedAreas();
    }
}

} // namespace

int LoadGameDataSnapshot() {
    const std::span<uint8_t> block = SnapshotBlock();
    const size_t size = block.empty() ? 0 : ReadImage(block);
    if (size == 0) {
        return 0;
    }
    RegisterBuiltinCollisionModels();
    const RelocBlobId expected{RelocBlobTag(kSnapshotTag), kSnapshotVersion};
    auto* root = static_cast<GameDataSnapshotRoot*>(RelocBlob_Fixup(block.first(size), expected));
    if (root == nullptr || !HasEssentialTables(*root)) {
        return 0;
    }
    HandOut(*root, block.first(size));
    FinishAdoption();
    return 1;
}
