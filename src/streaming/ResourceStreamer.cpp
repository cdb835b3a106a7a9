// The resource table: setting it up, requests, removals and keep flags.

#include "streaming/ResourceStreamer.h"

#include "base/Log.h"
#include "base/StringUtil.h"
#include "render/world/WorldStream.h"
#include "streaming/CdStream.h"
#include "streaming/StreamerState.h"
#include "streaming/TexDictionaryPool.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "world/collision/CollisionAreaStore.h"

#include <algorithm>

namespace streamer {

// State shared by the whole streamer: the read channels, the vehicle ring, the images, the
// unplaced directory and the table in use. Shutdown replaces it with a fresh one, so nothing kept
// here outlives a call to Init.
State gState;

// Turns the model's dictionary slot into a resource number: slot 3 gives kFirstTexDictResource +
// 3. An undefined model or a negative slot gives kNoResource, which GetSlot and RequestResource
// both accept.
int DictionaryOf(int model) {
    const CBaseModelInfo* info = CModelInfoStore::Get(model);
    return info != nullptr && info->texDictionary >= 0 ? kFirstTexDictResource + info->texDictionary : kNoResource;
}

int AnimFileOf(int model) {
    const CBaseModelInfo* info = CModelInfoStore::Get(model);
    const int file = info != nullptr ? info->GetAnimFileIndex() : CBaseModelInfo::kNone;
    return file >= 0 ? kFirstAnimResource + file : kNoResource;
}

// A model on the request list or in a read channel has still to use its files. Both places are
// searched because a model that is being read is no longer on the list.
bool IsNeededByPendingModel(int resource) {
    const auto needsIt = [&](int model) { return DictionaryOf(model) == resource || AnimFileOf(model) == resource; };
    for (int other = CResourceStreamer::GetTable().requested.head; other != kNoResource; other = SlotOf(other).next) {
        if (needsIt(other)) {
            return true;
        }
    }
    return std::ranges::any_of(gState.channels, needsIt, &ReadChannel::resource);
}

// A model counts as unusable as soon as its dictionary or animation file is. A model that has
// neither is not held back by this, as GetSlot answers kNoResource with a blank record.
bool IsUnusable(int resource) {
    return CResourceStreamer::GetSlot(resource).unusable ||
           CResourceStreamer::GetSlot(DictionaryOf(resource)).unusable ||
           CResourceStreamer::GetSlot(AnimFileOf(resource)).unusable;
}

bool IsUnreferenced(int model) {
    const CBaseModelInfo* info = CModelInfoStore::Get(model);
    return info != nullptr && info->refCount < 1;
}

// Level 0 means that the world stream has no level, and then no model is looked up in it.
// RequestResource turns down the models for which this is true.
bool IsProvidedByWorldStream(int model) {
    return cWorldStream::Instance().GetLevel() != 0 && cWorldStream::Instance().FindStreamedModel(model) != nullptr;
}

std::string DescribeResource(int resource) {
    switch (KindOfResource(resource)) {
    case ResourceKind::Model: {
        const CBaseModelInfo* info = CModelInfoStore::Get(resource);
        return FormatString("Model %d '%s'", resource, info != nullptr ? info->GetName() : "");
    }
    case ResourceKind::TexDictionary:
        return FormatString("Texture dictionary '%s'", CTexDictionaryPool::GetName(resource - kFirstTexDictResource));
    case ResourceKind::Collision:
        return FormatString("Collision area '%s'",
                            CCollisionAreaStore::GetAreaName(resource - kFirstCollisionResource));
    case ResourceKind::Animation:
        break;
    }
    return FormatString("Animation file %d", resource - kFirstAnimResource);
}

// The mark makes RequestResource refuse this resource from now on, and with it every model that
// depends on it, so a bad file is not read over and over.
void GiveUp(int resource, const char* reason) {
    LogError("%s is not loaded: %s", DescribeResource(resource).c_str(), reason);
    CResourceStreamer::RemoveResource(resource);
    SlotOf(resource).unusable = true;
}

void RemoveInessentialRequests() {
    for (int resource = CResourceStreamer::GetTable().requested.tail; resource != kNoResource;) {
        // Taken before the removal, which unlinks the slot from the request list.
        const int previous = SlotOf(resource).previous;
        if (!SlotOf(resource).IsEssential()) {
            CResourceStreamer::RemoveResource(resource);
        }
        resource = previous;
    }
}

} // namespace streamer

using namespace streamer;

namespace {

constexpr std::string_view kModelArchive = "Models/zrk3.img";
// In the order of islandLodModels: Init stores the model found for each name at the same index.
constexpr std::array<std::string_view, CResourceStreamer::kNumIslandLods> kIslandLodNames = {
    "IslandLODInd", "IslandLODcomIND", "IslandLODcomSUB", "IslandLODsubIND", "IslandLODsubCOM"};

// The guard behind the public operations. Only models need a definition; for the other kinds a
// number in range is enough. After this check Unload can use the model's info without testing it
// for null.
bool Exists(int resource) {
    return gState.initialised && IsResourceNumber(resource) &&
           (KindOfResource(resource) != ResourceKind::Model || CModelInfoStore::Get(resource) != nullptr);
}

void ShowAtOnce(int model) {
    if (CSimpleModelInfo* simple = CModelInfoStore::GetSimple(model)) {
        simple->alpha = kFullyVisible;
    }
}

/// What the level file has loaded by itself never leaves.
void EnterResidentResources() {
    for (int model = 0; model < CModelInfoStore::kNumModels; ++model) {
        CBaseModelInfo* info = CModelInfoStore::Get(model);
        if (info != nullptr && info->GetRenderObject() != nullptr) {
            // The extra reference keeps the count above zero, so IsUnreferenced stays false even
            // when nothing in the world uses the model. The Permanent flag below makes
            // RemoveResource turn it away as well.
            info->AddRef();
            SlotOf(model).state = LoadState::Loaded;
            SlotOf(model).flags = {ResourceFlag::KeptByGame, ResourceFlag::Permanent};
            ShowAtOnce(model);
        }
    }
    // Slot 0 is not entered. The dictionaries get the state alone, so that a request for one finds
    // it loaded and starts no read.
    for (int slot = 1; slot < CTexDictionaryPool::kNumSlots; ++slot) {
        if (CTexDictionaryPool::GetDictionary(slot) != nullptr) {
            SlotOf(kFirstTexDictResource + slot).state = LoadState::Loaded;
        }
    }
}

bool IsModelArchiveOpen() {
    for (int image = 0; image < CdStream_GetImageCount(); ++image) {
        if (CdStream_GetImageName(image) == kModelArchive) {
            return true;
        }
    }
    return false;
}

bool archiveWhole = false; ///< What the last `OpenArchive` found.

/// The directory's files must lie within the archive, or every one beyond its end fails on its own later.
bool CoversDirectory(const char* archive, uint64_t directoryEnd) {
    const int64_t size = CdStream_GetImageSize(0);
    if (size == 0) {
        LogError("%s: is empty", archive);
        return false;
    }
    // The last file need not fill its last sector.
    const uint64_t sectors =
        (static_cast<uint64_t>(std::max<int64_t>(size, 0)) + kImageSectorSize - 1) / kImageSectorSize;
    // The size was rounded up to whole sectors: an archive one byte longer than two sectors counts
    // as three, so a directory that ends at sector 3 passes and one that ends at 4 does not.
    if (sectors < directoryEnd) {
        LogError("%s: is cut short: it ends at sector %llu, and its directory lists files up to sector %llu", archive,
                 static_cast<unsigned long long>(sectors), static_cast<unsigned long long>(directoryEnd));
        return false;
    }
    return true;
}

/// All reads go to the first image, so one that the level file has added before stands in for the usual one.
/// False, logged, when the archive or its directory is missing or damaged.
bool OpenArchive() {
    if (!IsModelArchiveOpen()) {
        CdStream_AddImage(kModelArchive);
    }
    const char* archive = CdStream_GetImageName(0);
    if (archive == nullptr) {
        return false; // Logged when it did not open.
    }
    // The directory is looked for beside whichever archive came first. When it yields no end, the
    // archive's size is not compared at all.
    const std::optional<uint64_t> directoryEnd = CResourceStreamer::ReadDirectory(GetImageDirectoryPath(archive));
    return directoryEnd && CoversDirectory(archive, *directoryEnd);
}

void RenewRequest(CResourceSlot& slot, ResourceFlags flags) {
    // A request counts once in numPriorities, however often it is renewed with the flag, so the
    // count rises only when the flag is new to the slot.
    if (flags.Test(ResourceFlag::Priority) && !slot.flags.Test(ResourceFlag::Priority)) {
        ++CResourceStreamer::GetTable().numPriorities;
    }
    slot.flags.Set(flags);
}

void MarkAsUsed(int resource) {
    const CResourceSlot& slot = SlotOf(resource);
    if (slot.flags.Test(ResourceFlag::ShowAtOnce)) {
        ShowAtOnce(resource);
    }
    if (slot.removable) {
        // Taking the resource off the list and entering it again renews its place there. One that
        // has gained a keep flag in the meantime stays off.
        CResourceStreamer::GetTable().SetRemovable(resource, false);
        CResourceStreamer::GetTable().SetRemovable(resource, !slot.IsKept());
    }
}

/// False for an animation file that a model is waiting to use.
bool Unload(int resource) {
    switch (KindOfResource(resource)) {
    case ResourceKind::Model:
        CModelInfoStore::Get(resource)->DeleteRenderObject();
        break;
    case ResourceKind::TexDictionary:
        CTexDictionaryPool::RemoveDictionary(resource - kFirstTexDictResource);
        break;
    case ResourceKind::Collision:
        CCollisionAreaStore::RemoveArea(resource - kFirstCollisionResource);
        break;
    case ResourceKind::Animation:
        // Tested before anything is dropped, so a refusal leaves the file loaded and its slot as
        // it was.
        if (IsNeededByPendingModel(resource)) {
            return false;
        }
        CAnimStore::RemoveFile(resource - kFirstAnimResource);
        break;
    }
    // Last, after the store has let go: a model's blob must outlive its render object.
    gState.images.erase(resource);
    return true;
}

/// The read runs to its end, and its data is thrown away.
void ForgetRead(int resource) {
    for (ReadChannel& channel : gState.channels) {
        if (channel.resource == resource) {
            // Only the link to the resource is cut. The channel keeps its state, so it is not
            // taken for a free one while the read goes on.
            channel.resource = kNoResource;
        }
    }
}

void RequestKept(std::initializer_list<int> models) {
    for (const int model : models) {
        CResourceStreamer::RequestResource(model, {ResourceFlag::KeptByGame});
    }
}

} // namespace

// The snapshot's table is used in place and not copied, so it must live until Shutdown or the next
// Init. It must be set before the archive is opened, because GetTable picks the table by it. A
// snapshot already has its resident resources entered, so that step is for a fresh table only.
void CResourceStreamer::Init(CResourceTable* snapshotTable) {
    Shutdown();
    gState.initialised = true;
    gState.adoptedTable = snapshotTable;
    if (snapshotTable == nullptr) {
        EnterResidentResources();
    }
    archiveWhole = OpenArchive();
    for (size_t i = 0; i < kIslandLodNames.size(); ++i) {
        CModelInfoStore::FindByName(kIslandLodNames[i], &islandLodModels[i]);
    }
}

void CResourceStreamer::Shutdown() {
    for (int channel = 0; channel < kNumChannels; ++channel) {
        // Reads under way are waited for before gState is replaced, so that none is still running
        // when the channels' records are reset.
        if (gState.channels[channel].state == ChannelState::Reading) {
            CdStream_Sync(channel);
            CdStream_GetStatus(channel); // Clears a failure.
        }
    }
    gState = State();
    requestsSuspended = false;
    levelChangeLoading = false;
    islandLodModels.fill(kNoModel);
}

bool CResourceStreamer::HasWholeArchive() {
    // The result of the last opening survives Shutdown, so it counts only while the streamer is
    // initialised.
    return gState.initialised && archiveWhole;
}

bool CResourceStreamer::IsInitialised() {
    return gState.initialised;
}

// Each pass takes the head off its list, which is what ends the loops. Requests go back to
// NotLoaded; removable resources stay loaded and are merely no longer listed.
void CResourceStreamer::ResetLists() {
    CResourceTable& table = GetTable();
    while (table.requested.head != kNoResource) {
        table.TakeRequest(table.requested.head, LoadState::NotLoaded);
    }
    while (table.removable.head != kNoResource) {
        table.SetRemovable(table.removable.head, false);
    }
}

void CResourceStreamer::ReinitialiseFromSnapshot() {
    ResetLists();
    for (int resource = 0; resource < kNumResources; ++resource) {
        // The requests are gone by now, so reads are all that is left to cancel. RemoveResource
        // detaches them from their channels, and loaded resources are not touched.
        if (GetState(resource) == LoadState::Reading) {
            RemoveResource(resource);
        }
    }
    // Emptied before OpenArchive reads the directory again, so that names from the earlier reading
    // do not linger.
    gState.unplaced.Clear();
    CTexDictionaryPool::Init();
    OpenArchive();
}

CResourceTable& CResourceStreamer::GetTable() {
    return gState.adoptedTable != nullptr ? *gState.adoptedTable : gState.ownTable;
}

const CResourceSlot& CResourceStreamer::GetSlot(int resource) {
    static constexpr CResourceSlot kBlank;
    return IsResourceNumber(resource) ? SlotOf(resource) : kBlank;
}

const CImageDirectory& CResourceStreamer::GetUnplacedDirectory() {
    return gState.unplaced;
}

void CResourceStreamer::RequestResource(int resource, ResourceFlags flags) {
    if (!Exists(resource) || (KindOfResource(resource) == ResourceKind::Model && IsProvidedByWorldStream(resource))) {
        return;
    }
    CResourceSlot& slot = SlotOf(resource);
    switch (slot.state) {
    case LoadState::Requested:
        RenewRequest(slot, flags);
        break;
    case LoadState::Reading:
    case LoadState::Loaded:
        // Priority is counted for waiting requests only, so it must not reach a slot whose read
        // has begun or is done. The other flags are added to those it has.
        flags.Clear(ResourceFlag::Priority);
        slot.flags.Set(flags);
        if (slot.state == LoadState::Loaded) {
            MarkAsUsed(resource);
        }
        break;
    case LoadState::NotLoaded:
        if (!IsUnusable(resource)) {
            // The dictionary gets the model's own flags, keep flags included, which
            // ReleaseModelDictionary can take back later. The animation file is merely wanted.
            // Neither call recurses further, and kNoResource is ignored by Exists.
            RequestResource(DictionaryOf(resource), flags);
            RequestResource(AnimFileOf(resource), {ResourceFlag::Wanted});
            GetTable().AddRequest(resource, flags);
        }
        break;
    }
}

void CResourceStreamer::RemoveResource(int resource) {
    if (!Exists(resource) || SlotOf(resource).flags.Test(ResourceFlag::Permanent)) {
        return;
    }
    switch (SlotOf(resource).state) {
    case LoadState::NotLoaded:
        return;
    case LoadState::Loaded:
        // An animation file that a pending model needs stays loaded, and so does its state.
        if (!Unload(resource)) {
            return;
        }
        GetTable().SetRemovable(resource, false);
        break;
    case LoadState::Requested:
        GetTable().TakeRequest(resource, LoadState::NotLoaded);
        break;
    case LoadState::Reading:
        ForgetRead(resource);
        break;
    }
    SlotOf(resource).state = LoadState::NotLoaded;
}

void CResourceStreamer::ClearKeepFlag(int resource, ResourceFlag flag) {
    if (!Exists(resource)) {
        return;
    }
    // Other owners may still hold the resource: with KeptByGame and KeptByMission both set,
    // clearing one leaves it kept and nothing more happens.
    SlotOf(resource).flags.Clear(flag);
    // Vehicle models leave through their ring.
    if (IsKept(resource) || CModelInfoStore::GetVehicle(resource) != nullptr) {
        return;
    }
    if (IsLoaded(resource)) {
        GetTable().SetRemovable(resource, true);
    } else {
        // Cancels a request or a read under way; a resource that is not loaded is left as it is.
        RemoveResource(resource);
    }
}

void CResourceStreamer::ReleaseModelDictionary(int model) {
    ClearKeepFlag1(DictionaryOf(model));
}

void CResourceStreamer::FlushRequests() {
    for (int resource = GetTable().requested.head; resource != kNoResource;) {
        // Taken first, as the removal unlinks the slot. The list is emptied before FinishReads, so
        // that no cancelled request is left waiting when the reads end.
        const int next = SlotOf(resource).next;
        RemoveResource(resource);
        resource = next;
    }
    FinishReads();
}

void CResourceStreamer::RequestStartModels() {
    RequestKept({FixedModel::DefaultCivilian, FixedModel::StreetCop, FixedModel::TaxiDriver});
}

void CResourceStreamer::RequestStartObjects() {
    RequestKept({FixedModel::NightStick, FixedModel::PhotoCamera, FixedModel::Rocket});
}

// Starts the ring's count and position over and asks for the police car. It unloads nothing
// itself.
void CResourceStreamer::ResetVehicleModels() {
    VehicleRing& ring = gState.vehicles;
    ring.numLoaded = 0;
    ring.position = 0;
    RequestKept({FixedModel::PoliceCar});
}
