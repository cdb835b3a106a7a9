// Writing the streamed resources as images. Each one is loaded the usual way, from its file, and then written from the
// objects that the loaders made, so the image holds exactly what a run that reads files would have built.

#include "streaming/ResourceImageWriter.h"

#include "base/ByteWriter.h"
#include "base/Log.h"
#include "base/RelocBlobWriter.h"
#include "base/StringUtil.h"
#include "streaming/GameDataSnapshot.h"
#include "streaming/ImageDirectory.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/SceneImage.h"
#include "streaming/TexDictionaryPool.h"
#include "streaming/anim/AnimImage.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/modelinfo/BaseModelInfo.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "world/collision/CollisionAreaStore.h"
#include "world/collision/CollisionModel.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

/// One file of the new archive.
struct ImageFile {
    std::string name; ///< With the extension by which the directory reader knows an image.
    std::vector<uint8_t> bytes;
};

std::string ModelFileName(int model) {
    const CBaseModelInfo* info = CModelInfoStore::Get(model);
    return info != nullptr && info->GetName() != nullptr ? std::string(info->GetName()) + ".mdl" : std::string();
}

std::string FileNameOf(int resource) {
    switch (KindOfResource(resource)) {
    case ResourceKind::Model:
        return ModelFileName(resource);
    case ResourceKind::TexDictionary:
        return std::string(CTexDictionaryPool::GetName(resource - kFirstTexDictResource)) + ".tex";
    case ResourceKind::Collision:
        return std::string(CCollisionAreaStore::GetAreaName(resource - kFirstCollisionResource)) + ".col";
    case ResourceKind::Animation:
        break;
    }
    const CAnimFileRecord* file = CAnimStore::GetFile(resource - kFirstAnimResource);
    return file != nullptr ? std::string(file->name) + ".anim" : std::string();
}

std::vector<uint8_t> WriteModel(int model, cRelocBlobWriter& writer) {
    CBaseModelInfo* info = CModelInfoStore::Get(model);
    // The record that the model takes back is the root, so it must be the first object written. Its layout depends
    // on the kind of model, which is the image's version.
    const bool written = info != nullptr && info->WriteRenderObjectToBlob(writer) != nullptr;
    return written ? writer.WriteToMemory(RelocBlobTag("mdl"), static_cast<uint32_t>(info->type))
                   : std::vector<uint8_t>{};
}

std::vector<uint8_t> WriteDictionary(int slot, cRelocBlobWriter& writer) {
    const SceneTexDict* dictionary = CTexDictionaryPool::GetDictionary(slot);
    if (dictionary == nullptr) {
        return {};
    }
    RelocWrite_TexDictionary(*dictionary, writer);
    return writer.WriteToMemory(RelocBlobTag("tex"));
}

/// The area's models, each with the number of its model, ended by an entry of model -1.
std::vector<uint8_t> WriteCollisionArea(int area, cRelocBlobWriter& writer) {
    std::vector<CAreaModelRecord> records;
    const std::span<CBaseModelInfo*> models = CModelInfoStore::GetTable();
    for (size_t index = 0; index < models.size(); ++index) {
        CCollisionModel* shape = models[index] != nullptr ? models[index]->GetColModel() : nullptr;
        if (shape != nullptr && shape->areaSlot == area) {
            records.push_back({static_cast<int32_t>(index), shape});
        }
    }
    records.emplace_back();
    CAreaModelRecord* list = writer.AddArray(records, alignof(CAreaModelRecord));
    for (CAreaModelRecord& record : std::span(list, records.size())) {
        if (record.model != nullptr) {
            record.model->WriteImage(writer, true);
            writer.AddPointer(&record.model);
        }
    }
    return writer.WriteToMemory(RelocBlobTag("col2"));
}

/// The image's version is the number of animations, which the streamer checks against the file's range.
std::vector<uint8_t> WriteAnimations(int fileIndex, cRelocBlobWriter& writer) {
    const CAnimFileRecord* file = CAnimStore::GetFile(fileIndex);
    const bool written = file != nullptr && RelocWrite_AnimFile(*file, writer) != nullptr;
    return written ? writer.WriteToMemory(RelocBlobTag("anim"), static_cast<uint32_t>(file->numAnimations))
                   : std::vector<uint8_t>{};
}

std::vector<uint8_t> WriteImage(int resource) {
    cRelocBlobWriter writer;
    switch (KindOfResource(resource)) {
    case ResourceKind::Model:
        return WriteModel(resource, writer);
    case ResourceKind::TexDictionary:
        return WriteDictionary(resource - kFirstTexDictResource, writer);
    case ResourceKind::Collision:
        return WriteCollisionArea(resource - kFirstCollisionResource, writer);
    case ResourceKind::Animation:
        break;
    }
    return WriteAnimations(resource - kFirstAnimResource, writer);
}

/// Loads the resource unless it is there already, and writes its image before it is removed again.
void WithResourceLoaded(int resource, ImageFile& file) {
    const bool wasLoaded = CResourceStreamer::IsLoaded(resource);
    if (!wasLoaded) {
        CResourceStreamer::RequestResource(resource, {ResourceFlag::KeptByGame});
        CResourceStreamer::LoadAllRequested(false);
    }
    if (CResourceStreamer::IsLoaded(resource)) {
        file.bytes = WriteImage(resource);
    }
    if (!wasLoaded) {
        // Without its keep flag a vehicle model's entry in the ring can be taken by the next one.
        CResourceStreamer::ClearKeepFlag1(resource);
        CResourceStreamer::RemoveResource(resource);
    }
}

/// Empty, logged, when it does not load or makes no image.
void CheckImage(int resource, ImageFile& file) {
    if (file.bytes.empty() || file.name.size() >= kImageEntryNameSize) {
        LogError("Resource %d '%s' is left out of the image archive: %s", resource, file.name.c_str(),
                 file.bytes.empty() ? "it does not load as an image" : "its name is too long");
        file.bytes.clear();
    }
}

ImageFile WriteResource(int resource) {
    ImageFile file{FileNameOf(resource), {}};
    WithResourceLoaded(resource, file);
    CheckImage(resource, file);
    return file;
}

/// A model file of no model number, such as a story character's, is loaded by the first special character, which
/// takes any of them by its name.
ImageFile WriteUnplacedModel(std::string_view name) {
    constexpr int kCarrier = FixedModel::FirstSpecialCharacter;
    CResourceStreamer::LoadSpecialCharacter(kCarrier, name, {ResourceFlag::KeptByGame});
    ImageFile file{std::string(name) + ".mdl", {}};
    WithResourceLoaded(kCarrier, file);
    CheckImage(kCarrier, file);
    return file;
}

/// The special character gets back the name, dictionary and place in the archive with which the level left it.
class CarrierRestore {
public:
    CarrierRestore()
        : carrier(CModelInfoStore::Get(FixedModel::FirstSpecialCharacter)),
          name(carrier != nullptr && carrier->GetName() != nullptr ? carrier->GetName() : ""),
          dictionary(carrier != nullptr ? CTexDictionaryPool::GetName(carrier->texDictionary) : ""),
          position(CResourceStreamer::GetSlot(FixedModel::FirstSpecialCharacter).position),
          size(CResourceStreamer::GetSlot(FixedModel::FirstSpecialCharacter).size) {}
    ~CarrierRestore() {
        if (carrier != nullptr) {
            carrier->SetName(name);
            carrier->ClearTexDictionary();
            carrier->SetTexDictionary(dictionary);
            CResourceSlot& slot = CResourceStreamer::GetTable().slots[FixedModel::FirstSpecialCharacter];
            slot.position = position;
            slot.size = size;
        }
    }
    CarrierRestore(const CarrierRestore&) = delete;
    CarrierRestore& operator=(const CarrierRestore&) = delete;

private:
    CBaseModelInfo* carrier = nullptr;
    std::string name;
    std::string dictionary;
    uint32_t position = 0; ///< Sectors, as the slot had them.
    uint32_t size = 0;
};

/// The resources that the archive's directory placed, in the order in which they lie in it.
std::vector<int> PlacedResources() {
    std::vector<int> placed;
    for (int resource = 0; resource < kNumResources; ++resource) {
        if (CResourceStreamer::GetSlot(resource).size > 0) {
            placed.push_back(resource);
        }
    }
    std::ranges::stable_sort(placed, {}, [](int resource) { return CResourceStreamer::GetSlot(resource).position; });
    return placed;
}

/// The new archive and its directory. Every file starts on a sector and is padded with zeros to whole ones; of two
/// files of one name the first is kept.
class ArchiveBuilder {
public:
    void Add(const ImageFile& file) {
        if (file.bytes.empty() || !names.insert(ToLower(file.name)).second) {
            return;
        }
        const size_t start = archive.Size();
        archive.WriteBytes(file.bytes);
        archive.Align(kImageSectorSize);
        directory.WriteU32(static_cast<uint32_t>(start / kImageSectorSize));
        directory.WriteU32(static_cast<uint32_t>((archive.Size() - start) / kImageSectorSize));
        directory.WriteFixedString(file.name, kImageEntryNameSize);
    }

    bool Has(std::string_view name) const { return names.contains(ToLower(name)); }

    bool Write(std::string_view path) const {
        return WriteBundleFile(path, archive.Bytes()) &&
               WriteBundleFile(GetImageDirectoryPath(path), directory.Bytes());
    }

private:
    ByteWriter archive;
    ByteWriter directory;
    std::set<std::string> names; ///< In lower case.
};

void AddUnplacedModels(ArchiveBuilder& archive) {
    if (CModelInfoStore::Get(FixedModel::FirstSpecialCharacter) == nullptr) {
        return;
    }
    const CarrierRestore restore;
    // Copied, as loading a character may change the streamer's lists.
    const std::span<const CImageEntry> listed = CResourceStreamer::GetUnplacedDirectory().GetEntries();
    const std::vector<CImageEntry> unplaced(listed.begin(), listed.end());
    for (const CImageEntry& entry : unplaced) {
        if (!archive.Has(std::string(entry.name) + ".mdl")) {
            archive.Add(WriteUnplacedModel(entry.name));
        }
    }
}

} // namespace

bool WriteResourceImages(std::string_view archivePath) {
    ArchiveBuilder archive;
    for (const int resource : PlacedResources()) {
        archive.Add(WriteResource(resource));
    }
    AddUnplacedModels(archive);
    return archive.Write(archivePath);
}
