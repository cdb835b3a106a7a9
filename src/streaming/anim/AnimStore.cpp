/*
 * Keeps the animation files, their animations and the groups of templates made from them in one
 * set of tables. Each file record owns a range of a shared animation array, which is claimed at
 * its first load and filled again at later ones. Animations arrive either parsed from a stream,
 * with tracks allocated one by one, or from an image whose block holds them, and that difference
 * decides how they are dropped. Groups are built after their file has loaded and cleared before
 * its tracks go.
 */
#include "streaming/anim/AnimStore.h"

#include "base/Log.h"
#include "base/MemoryManager.h"
#include "base/StringUtil.h"
#include "platform/FileAccess.h"
#include "platform/FileSystem.h"
#include "render/scene/SceneStream.h"
#include "streaming/CdStream.h"
#include "streaming/DataMode.h"
#include "streaming/ImageDirectory.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/StreamingHooks.h"
#include "streaming/anim/AnimFileReader.h"
#include "streaming/anim/AnimGroupTable.h"
#include "streaming/anim/AnimStoreTables.h"
#include "streaming/anim/BindingInstance.h"
#include "streaming/modelinfo/ModelInfoStore.h"

#include <algorithm>
#include <utility>

namespace {

constexpr const char* kPedAnimPath = "ANIM\\ped.ifp";
constexpr int kAnimMemoryCategory = 3;

CAnimStoreTables ownTables;
// The tables in use: our own, or a snapshot handed to Initialise. The functions here go through
// this pointer, so switching it switches the whole store.
CAnimStoreTables* store = &ownTables;

// A file with firstAnimation 3 and numAnimations 4 has slots 3 to 6. The range stays when the
// tracks are dropped.
std::span<CAnimation> SlotsOf(const CAnimFileRecord& file) {
    return std::span(store->animations)
        .subspan(static_cast<size_t>(file.firstAnimation), static_cast<size_t>(file.numAnimations));
}

bool IsGroup(AnimGroupId group) {
    return static_cast<size_t>(group) < kNumAnimGroups;
}

/// In image mode tracks lie in the snapshot or in their file's data block.
bool OwnsTracks(const CAnimFileRecord& file) {
    return !gDataMode.imageData && file.dataBlock == nullptr;
}

// Owned tracks are deleted keys first, because the pointers to the keys lie in the track array.
// For others only the registration of the pointer is taken back, as the memory belongs to a block
// or snapshot.
void DropTracks(CAnimation& animation, bool owned) {
    if (owned) {
        for (const CAnimTrack& track : animation.Tracks()) {
            delete[] track.keys;
        }
        delete[] animation.tracks;
    } else {
        PointerSlot_Unregister(&animation.tracks, kAnimMemoryCategory);
    }
    animation.tracks = nullptr;
    animation.numTracks = 0;
    // Raised at each drop, so a number noted earlier no longer matches.
    ++animation.revision;
}

/// Drops the file's animations and the templates made from them.
void DropAnimations(CAnimFileRecord& file, bool ownsTracks) {
    for (CAnimAssocGroup& group : store->groups) {
        if (group.file == &file) {
            group.Clear();
        }
    }
    for (CAnimation& animation : SlotsOf(file)) {
        DropTracks(animation, ownsTracks);
    }
    // The block goes after the slots, because tracks that are not owned may lie in it.
    PointerSlot_Unregister(&file.dataBlock, kAnimMemoryCategory);
    base::cMainMemoryManager::Instance().Free(std::exchange(file.dataBlock, nullptr));
    file.loaded = false;
}

// Makes deep copies, so the parsed contents can go afterwards. The slot must have been dropped
// before, as its old track pointer is overwritten without being freed.
void StoreAnimation(const AnimFileContents::Animation& source, CAnimation& slot) {
    CopyString(slot.name, source.name);
    slot.duration = source.duration;
    slot.numTracks = static_cast<int16_t>(source.tracks.size());
    slot.tracks = new CAnimTrack[source.tracks.size()];
    for (size_t i = 0; i < source.tracks.size(); ++i) {
        const std::vector<uint16_t>& keys = source.tracks[i].keys;
        // The header comes first: it overwrites the whole track, including the pointer to the
        // keys.
        slot.tracks[i] = source.tracks[i].header;
        slot.tracks[i].keys = keys.empty() ? nullptr : new uint16_t[keys.size()];
        std::copy(keys.begin(), keys.end(), slot.tracks[i].keys);
    }
}

/// The record for a file that has been read, with its range of animations; null when it cannot have one.
CAnimFileRecord* ClaimSlots(const AnimFileContents& contents, const std::string& source) {
    const auto count = static_cast<int32_t>(contents.animations.size());
    CAnimFileRecord* file = CAnimStore::FindFile(contents.name);
    // A record keeps the range it first got: a file with more animations fills it, and the rest is not taken.
    if (file != nullptr && file->numAnimations != 0) {
        // For a range of 10, a file with 12 animations gives its first 10, and one with 8 is
        // refused because two slots would have no source.
        if (count < file->numAnimations) {
            LogError("%s: '%s' has %d animations, but its range holds %d", source.c_str(), file->name, count,
                     file->numAnimations);
            return nullptr;
        }
        return file;
    }
    // Tested before AddFile, so a file that does not fit leaves no new record behind.
    if (count > CAnimStore::kMaxAnimations - store->numAnimations) {
        LogError("%s: no room for %d more animations", source.c_str(), count);
        return nullptr;
    }
    // This may also return an existing record that has no range yet. With 100 slots taken, a file
    // of 20 gets 100 to 119. When the file table is full, AddFile gives -1, GetFile turns that
    // into null and no slots are taken.
    file = CAnimStore::GetFile(CAnimStore::AddFile(contents.name));
    if (file != nullptr) {
        file->firstAnimation = store->numAnimations;
        file->numAnimations = count;
        store->numAnimations += count;
    }
    return file;
}

/// False when the model to bind to is not there.
bool BuildGroup(CAnimAssocGroup& group, const AnimGroupDesc& row) {
    const SceneOwner<SceneElementGroup> instance = CreateBindingInstance(CModelInfoStore::Get(row.modelIndex));
    if (instance) {
        group.firstAnimId = row.anims.front().id;
        group.CreateFromNames(row.fileName, instance.get(), row.anims);
    }
    return instance != nullptr;
}

/// A model that the archive's directory does not list can never load, and then the directory is the fault.
void ReportUnboundFile(const CAnimFileRecord& file, int modelIndex) {
    const char* archive = CdStream_GetImageName(0);
    // The streamer's slot is looked at only once the streamer is initialised; a size of 0 there is
    // taken to mean that the directory has no entry.
    if (archive != nullptr && CResourceStreamer::IsInitialised() && CResourceStreamer::GetSlot(modelIndex).size == 0) {
        LogError("Animation file '%s' cannot be bound: %s does not list model %d", file.name,
                 GetImageDirectoryPath(archive).c_str(), modelIndex);
    } else {
        LogError("Animation file '%s' cannot be bound: model %d is not loaded", file.name, modelIndex);
    }
}

} // namespace

void CAnimStore::Initialise(CAnimStoreTables* snapshot) {
    // Comes before the switch, because Shutdown puts our own tables back in use.
    Shutdown();
    if (snapshot != nullptr) {
        store = snapshot;
    }
}

void CAnimStore::Shutdown() {
    // Switching first means that the loop empties our own tables, while a snapshot is let go with
    // its contents untouched. Files go from the last to the first, so that each can give its slots
    // back.
    store = &ownTables;
    while (store->numFiles > 0) {
        UnloadLastFile(false);
    }
    store->numAnimations = 0;
    store->hasGroups = false;
    store->reportedGroups.reset();
}

CAnimStoreTables& CAnimStore::GetTables() {
    return *store;
}

std::string_view CAnimStore::GetGroupName(AnimGroupId group) {
    return IsGroup(group) ? GetAnimGroupTable()[static_cast<size_t>(group)].name : "";
}

std::string_view CAnimStore::GetGroupFileName(AnimGroupId group) {
    return IsGroup(group) ? GetAnimGroupTable()[static_cast<size_t>(group)].fileName : "";
}

CAnimAssoc* CAnimStore::GetGroupAssoc(AnimGroupId group, AnimId animId) {
    return IsGroup(group) ? store->groups[static_cast<size_t>(group)].GetTemplate(animId) : nullptr;
}

CAnimAssoc* CAnimStore::GetGroupAssocByName(AnimGroupId group, std::string_view name) {
    return IsGroup(group) ? store->groups[static_cast<size_t>(group)].FindByName(name) : nullptr;
}

bool CAnimStore::BuildGroups() {
    // Until LoadPedAnims sets the flag there is nothing to build, and that counts as success.
    if (!store->hasGroups) {
        return true;
    }
    // A group whose model is missing stays unbuilt; the groups after it are built all the same.
    bool allBuilt = true;
    for (size_t i = 0; i < kNumAnimGroups; ++i) {
        const AnimGroupDesc& row = GetAnimGroupTable()[i];
        CAnimAssocGroup& group = store->groups[i];
        group.groupId = static_cast<AnimGroupId>(i);
        // A group that has a file is left as it is, and one whose file is unknown or not loaded is
        // passed over without counting as a failure. That makes it possible to call this again
        // after further loads.
        const CAnimFileRecord* file = group.file == nullptr ? FindFile(row.fileName) : nullptr;
        if (file != nullptr && file->loaded && !BuildGroup(group, row)) {
            ReportUnboundFile(*file, row.modelIndex);
            allBuilt = false;
        }
    }
    return allBuilt;
}

int CAnimStore::AddFile(std::string_view name) {
    if (const int index = GetFileIndex(name); index >= 0) {
        return index;
    }
    if (store->numFiles == kMaxFiles) {
        LogError("No room for animation file '%s'", std::string(name).c_str());
        return -1;
    }
    CAnimFileRecord& file = store->files[static_cast<size_t>(store->numFiles)];
    // The entry may still hold values of a file that UnloadLastFile took off the end.
    file = {};
    CopyString(file.name, name);
    return store->numFiles++;
}

int CAnimStore::GetFileIndex(std::string_view name) {
    for (int i = 0; i < store->numFiles; ++i) {
        // Only the first kMaxNameLength characters of the sought name count, so longer names that
        // differ after that point find the same record.
        if (EqualsIgnoreCase(GetFile(i)->name, name.substr(0, CAnimFileRecord::kMaxNameLength))) {
            return i;
        }
    }
    return -1;
}

CAnimFileRecord* CAnimStore::FindFile(std::string_view name) {
    return GetFile(GetFileIndex(name));
}

CAnimFileRecord* CAnimStore::GetFile(int fileIndex) {
    return fileIndex >= 0 && fileIndex < store->numFiles ? &store->files[static_cast<size_t>(fileIndex)] : nullptr;
}

int CAnimStore::GetNumFiles() {
    return store->numFiles;
}

std::span<const CAnimation> CAnimStore::GetAnimations(const CAnimFileRecord& file) {
    return SlotsOf(file);
}

// Dropping tracks does not clear names, so an animation of an unloaded file is still found, with
// null tracks.
const CAnimation* CAnimStore::FindAnimInFile(std::string_view name, const CAnimFileRecord* file) {
    if (file != nullptr) {
        for (const CAnimation& animation : SlotsOf(*file)) {
            if (EqualsIgnoreCase(animation.name, name)) {
                return &animation;
            }
        }
    }
    return nullptr;
}

// The stream is parsed and the slots are claimed before anything is dropped, so a failure leaves
// the animations that were there. After a first load the caller has to run BuildGroups; a reload
// does it here, because the drop cleared the groups.
bool CAnimStore::LoadFile(SceneStream& stream) {
    const std::optional<AnimFileContents> contents = ReadAnimFile(stream);
    CAnimFileRecord* file = contents ? ClaimSlots(*contents, stream.GetName()) : nullptr;
    if (file == nullptr) {
        return false;
    }
    // Read now, since DropAnimations resets the flag.
    const bool wasLoaded = file->loaded;
    DropAnimations(*file, OwnsTracks(*file));
    const std::span<CAnimation> slots = SlotsOf(*file);
    for (size_t i = 0; i < slots.size(); ++i) {
        // In range, because ClaimSlots refuses contents with fewer animations than slots.
        StoreAnimation(contents->animations[i], slots[i]);
    }
    file->loaded = true;
    if (wasLoaded) {
        BuildGroups();
    }
    return true;
}

bool CAnimStore::LoadPedAnims() {
    // Looked for first, so that a missing file is told once, with what it costs.
    if (FileSystem_Open(CFileAccess::GetPathPrefix() + kPedAnimPath) == nullptr) {
        LogError("%s is missing: no level can start without it", kPedAnimPath);
        return false;
    }
    const std::unique_ptr<SceneStream> stream = SceneStream::Open(kPedAnimPath);
    if (stream == nullptr) {
        return false;
    }
    if (!LoadFile(*stream)) {
        return false;
    }
    // Must be set before the call below, which otherwise returns true without building a group.
    store->hasGroups = true;
    if (!BuildGroups()) {
        return false;
    }
    // BuildGroups also succeeds when it passes over a group, so its result alone does not show
    // that this one has animations.
    if (store->groups[static_cast<size_t>(AnimGroupId::Man)].file == nullptr) {
        LogError("%s gave the pedestrians no animations: no level can start without them", kPedAnimPath);
        return false;
    }
    return true;
}

// Takes over the image: it is freed at once when the index is unknown, and otherwise kept as the
// file's data block until the next drop. The array must hold at least as many animations as the
// file has slots, in slot order.
void CAnimStore::InstallFromImage(int fileIndex, const CAnimation* animations, void* image) {
    CAnimFileRecord* file = GetFile(fileIndex);
    if (file == nullptr) {
        base::cMainMemoryManager::Instance().Free(image);
        return;
    }
    DropAnimations(*file, OwnsTracks(*file));
    for (CAnimation& slot : SlotsOf(*file)) {
        // The copy brings the image's own revision with it. A slot at 4 is raised to 5 by the drop
        // and has to stay at 5.
        const uint32_t revision = slot.revision;
        slot = *animations++;
        slot.revision = revision;
        PointerSlot_Register(&slot.tracks, kAnimMemoryCategory, true);
    }
    file->dataBlock = image;
    file->loaded = true;
    BuildGroups();
}

// The record and its range stay, so the index remains valid and a later load fills the same slots.
void CAnimStore::RemoveFile(int fileIndex) {
    if (CAnimFileRecord* file = GetFile(fileIndex)) {
        DropAnimations(*file, OwnsTracks(*file));
        file->refCount = 0;
    }
}

void CAnimStore::UnloadLastFile(bool keepImage) {
    CAnimFileRecord* file = GetFile(store->numFiles - 1);
    if (file == nullptr) {
        return;
    }
    DropAnimations(*file, OwnsTracks(*file) || (keepImage && file->dataBlock == nullptr));
    // A file that first arrived after this one keeps its slots, and then these stay taken too.
    if (file->firstAnimation + file->numAnimations == store->numAnimations) {
        store->numAnimations = file->firstAnimation;
    }
    --store->numFiles;
}

void CAnimStore::AddRef(int fileIndex) {
    if (CAnimFileRecord* file = GetFile(fileIndex)) {
        ++file->refCount;
    }
}

// Only the step from 1 to 0 removes the resource. A call at 0 does nothing, so the count cannot go
// negative and the removal is not asked for twice.
void CAnimStore::Release(int fileIndex) {
    CAnimFileRecord* file = GetFile(fileIndex);
    if (file != nullptr && file->refCount > 0 && --file->refCount == 0) {
        CResourceStreamer::RemoveResource(kFirstAnimResource + fileIndex);
    }
}

// The count may reach 0 here with the animations still loaded; a further Release then does not
// remove them, unless AddRef has come in between.
void CAnimStore::ReleaseNoRemove(int fileIndex) {
    CAnimFileRecord* file = GetFile(fileIndex);
    if (file != nullptr && file->refCount > 0) {
        --file->refCount;
    }
}
