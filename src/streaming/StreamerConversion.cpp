// Turning the sectors that were read into models, dictionaries, collision and animations.

#include "base/Log.h"
#include "render/scene/SceneElementGroup.h"
#include "render/scene/SceneStream.h"
#include "render/scene/SceneTexture.h"
#include "streaming/DataFileLoader.h"
#include "streaming/DataMode.h"
#include "streaming/ImageChecks.h"
#include "streaming/SceneImageCheck.h"
#include "streaming/StreamerState.h"
#include "streaming/TexDictionaryPool.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "world/collision/CollisionAreaStore.h"

#include <algorithm>
#include <cstring>

using namespace streamer;

namespace {

// Compared with numFailures of the slot, which MarkLoaded sets back to zero, so failures from
// before a successful load do not count.
constexpr int kMaxConversionAttempts = 3;

enum class Outcome : uint8_t {
    Converted,
    DependencyRemoved, ///< Between the request and now.
    NoRoom,            ///< The vehicle ring is full.
    BadData,
};

Outcome OutcomeOf(bool dataIsGood) {
    return dataIsGood ? Outcome::Converted : Outcome::BadData;
}

/// The sectors of one resource, and the ways to install them: as a file, or as a relocatable image.
class Conversion {
public:
    // Members are initialised in the order of their declaration: buffer takes the block, data
    // points into it, and stream is opened over data. The length comes from the slot, so a file of
    // 3 sectors gives a span of 3 * kImageSectorSize bytes.
    Conversion(RelocBlobPtr sectors, int resource)
        : buffer(std::move(sectors)), data(buffer.get(), size_t{SlotOf(resource).size} * kImageSectorSize),
          stream(SceneStream::Open(data, DescribeResource(resource))), resource(resource) {}

    // Only a model can end as DependencyRemoved or NoRoom. The other kinds just succeed or fail,
    // and OutcomeOf turns their failure into BadData.
    Outcome Run() {
        switch (KindOfResource(resource)) {
        case ResourceKind::Model:
            return ConvertModel(*CModelInfoStore::Get(resource));
        case ResourceKind::TexDictionary:
            return OutcomeOf(ConvertDictionary());
        case ResourceKind::Collision:
            return OutcomeOf(ConvertCollision());
        case ResourceKind::Animation:
            return OutcomeOf(ConvertAnimations());
        }
        return Outcome::BadData;
    }

private:
    bool ConvertDictionary() {
        // The image path is given the resource number and subtracts kFirstTexDictResource itself,
        // as the last argument tells it to; the file path expects the slot.
        return gDataMode.imageData ? CResourceStreamer::InstallTexDictionaryBlob(data, resource, true)
                                   : CTexDictionaryPool::LoadFromStream(resource - kFirstTexDictResource, stream.get());
    }

    bool ConvertCollision() {
        const int area = resource - kFirstCollisionResource;
        if (!gDataMode.imageData) {
            return CCollisionAreaStore::LoadAreaFile(area, data);
        }
        const auto* models = static_cast<CAreaModelRecord*>(RelocBlob_Fixup(data, {RelocBlobTag("col2")}));
        // The check needs real addresses to compare with the bounds of the block, so it comes
        // after the fixup.
        if (models == nullptr || !IsSound(FindFaultInAreaModels(models, ImageBounds(data)))) {
            return false;
        }
        // The records lie inside the block, so the store receives both together. release stands
        // after the tests, which leaves a refused image with buffer.
        CCollisionAreaStore::LoadAreaModels(area, models, buffer.release());
        return true;
    }

    bool IsSound(const char* fault) const {
        if (fault != nullptr) {
            LogError("%s: %s", DescribeResource(resource).c_str(), fault);
        }
        return fault == nullptr;
    }

    bool ConvertAnimations() {
        if (gDataMode.imageData ? !InstallAnimationImage() : !CAnimStore::LoadFile(*stream)) {
            return false;
        }
        // Runs only once the animations of this file are in the store; a failed load returns
        // before it.
        CAnimStore::BuildGroups();
        return true;
    }

    /// An image holds one animation for each slot of the file, and says how many in its version.
    bool InstallAnimationImage() {
        const int fileIndex = resource - kFirstAnimResource;
        const CAnimFileRecord* file = CAnimStore::GetFile(fileIndex);
        if (file == nullptr) {
            return false;
        }
        const auto count = static_cast<uint32_t>(file->numAnimations);
        // The same count serves as the version asked of the image and as the length of the array
        // to check. Both thus rest on the store's number and not on one read from the image.
        const auto* animations = static_cast<CAnimation*>(RelocBlob_Fixup(data, {RelocBlobTag("anim"), count}));
        if (animations == nullptr || !IsSound(FindFaultInAnimations(animations, count, ImageBounds(data)))) {
            return false;
        }
        CAnimStore::InstallFromImage(fileIndex, animations, buffer.release());
        return true;
    }

    Outcome ConvertModel(CBaseModelInfo& info) {
        // Read once, so that the release at the end names the same file as the AddRef.
        const int animFile = info.GetAnimFileIndex();
        if (CTexDictionaryPool::GetDictionary(info.texDictionary) == nullptr) {
            return OutcomeOfMissing(DictionaryOf(resource));
        }
        // No file record means that there are no animations to wait for. Only a file that is known
        // but not loaded stops the conversion.
        if (const CAnimFileRecord* file = CAnimStore::GetFile(animFile); file != nullptr && !file->loaded) {
            return OutcomeOfMissing(AnimFileOf(resource));
        }
        // The vehicle that this one displaces could take what they share with it.
        CTexDictionaryPool::AddRef(info.texDictionary);
        CAnimStore::AddRef(animFile);
        CTexDictionaryPool::SetCurrent(info.texDictionary);

        Outcome outcome = OutcomeOf(ReadModel(info));
        // The model has to be read before it can be entered as a vehicle. If there is no room, the
        // render object just made is deleted again, and the caller asks for the model anew.
        if (outcome == Outcome::Converted && info.AsVehicle() != nullptr &&
            !CResourceStreamer::AddVehicleModel(resource)) {
            info.DeleteRenderObject();
            outcome = Outcome::NoRoom;
        }
        // A model installed from an image goes on using objects inside the block, so the block is
        // kept under the model's number. This waits until the vehicle has its place, so that after
        // NoRoom the block is still with buffer.
        if (outcome == Outcome::Converted && gDataMode.imageData) {
            gState.images[resource] = std::move(buffer);
        }
        // Success and failure both come through here, so the two references taken above are given
        // back whatever ReadModel returned.
        CTexDictionaryPool::ReleaseNoRemove(info.texDictionary);
        CAnimStore::ReleaseNoRemove(animFile);
        return outcome;
    }

    bool ReadModel(const CBaseModelInfo& info) {
        if (gDataMode.imageData) {
            return CResourceStreamer::InstallModelBlob(data, resource);
        }
        return info.IsSimple() ? CDataFileLoader::LoadSimpleModel(*stream, resource)
                               : CDataFileLoader::LoadElementGroupModel(*stream, resource);
    }

    /// One that counts as loaded and yet is not there has no file, and will never come.
    static Outcome OutcomeOfMissing(int dependency) {
        // A dictionary that was unloaded after the request is not loaded now, so the model may ask
        // again. One that has no number, or is loaded without being found, counts as bad data.
        const bool hopeless = dependency == kNoResource || CResourceStreamer::IsLoaded(dependency);
        return hopeless ? Outcome::BadData : Outcome::DependencyRemoved;
    }

    // Destruction runs in reverse, so stream goes before the block over which it was opened. Once
    // buffer has handed the block over, data still points at it, because only the pointer moves.
    RelocBlobPtr buffer;
    std::span<uint8_t> data;
    std::unique_ptr<SceneStream> stream;
    int resource = kNoResource;
};

bool IsNoLongerNeeded(int resource) {
    const ResourceKind kind = KindOfResource(resource);
    // Models and collision areas are converted even if nobody wants them any more; only these two
    // kinds are dropped, and only while no pending model needs them.
    return (kind == ResourceKind::TexDictionary || kind == ResourceKind::Animation) && !SlotOf(resource).IsWanted() &&
           !IsNeededByPendingModel(resource);
}

bool StartsRemovable(int resource) {
    const CResourceSlot& slot = SlotOf(resource);
    if (const CBaseModelInfo* info = CModelInfoStore::Get(resource)) {
        // Vehicles and peds start out as not removable whatever their flags say. Other models do
        // so only if they are kept.
        return info->type != ModelInfoType::Vehicle && info->type != ModelInfoType::Ped && !slot.IsKept();
    }
    // Collision is never removable from the start; dictionaries and animations are, unless the
    // game keeps them.
    return KindOfResource(resource) != ResourceKind::Collision && !slot.flags.Test(ResourceFlag::KeptByGame);
}

void MarkLoaded(int resource) {
    CResourceSlot& slot = SlotOf(resource);
    CSimpleModelInfo* simple = CModelInfoStore::GetSimple(resource);
    if (simple != nullptr && !simple->IsBigModel()) {
        // Starts at zero unless the request asked for the model to show at once. Big models are
        // passed over and keep the alpha that they have.
        simple->alpha = slot.flags.Test(ResourceFlag::ShowAtOnce) ? kFullyVisible : 0;
    }
    CResourceStreamer::GetTable().SetRemovable(resource, StartsRemovable(resource));
    slot.state = LoadState::Loaded;
    slot.numFailures = 0;
}

void HandleFailure(int resource, Outcome outcome) {
    CResourceSlot& slot = SlotOf(resource);
    CResourceStreamer::RemoveResource(resource);
    // Only a damaged file fails every time; one that waited for room or for a dependency simply waits on.
    if (outcome != Outcome::BadData || ++slot.numFailures < kMaxConversionAttempts) {
        // NoRoom and DependencyRemoved get here without touching numFailures, because the || stops
        // at its left side. BadData gets here with the count at 1 or 2, and the third one gives
        // up.
        CResourceStreamer::RequestResource(resource, slot.flags);
    } else {
        GiveUp(resource, "its file, or one that it needs, is missing or damaged");
    }
}

void AdoptElements(CBaseModelInfo& info, int model) {
    const auto adopt = [model](SceneElement* element) {
        // A negative index marks an element that has no model yet; one that already has an owner
        // keeps it. Null entries in the array of a simple model are skipped.
        if (element != nullptr && element->modelIndex < 0) {
            element->modelIndex = static_cast<int16_t>(model);
        }
    };
    if (const CSimpleModelInfo* simple = info.AsSimple()) {
        std::ranges::for_each(simple->elements, adopt);
    } else if (SceneObject* group = info.GetRenderObject()) {
        group->AsGroup()->ForAllElements(adopt);
    }
}

/// Pointers that now lead out of the image, such as those to its textures, are no longer its own to relocate.
void ForgetOutsidePointers(std::span<uint8_t> blob) {
    RelocBlobHeader header;
    std::memcpy(&header, blob.data(), sizeof(header));
    for (size_t i = 0; i < header.numPointers; ++i) {
        // Each table entry is a 32-bit offset from the start of the image to the place where a
        // pointer is stored. memcpy reads both without asking for alignment.
        uint8_t* entry = blob.data() + header.pointerTableOffset + i * sizeof(uint32_t);
        uint32_t slotOffset = 0;
        uintptr_t target = 0;
        std::memcpy(&slotOffset, entry, sizeof(slotOffset));
        std::memcpy(&target, blob.data() + slotOffset, sizeof(target));
        // One unsigned comparison covers both ends, as a target below the image wraps round to a
        // huge number. With the image at 0x1000 and a kept size of 0x200, 0x1100 gives 0x100 and
        // stays, while 0x1300 gives 0x300 and is forgotten, and so is null.
        if (target - reinterpret_cast<uintptr_t>(blob.data()) >= header.keptSize) {
            // The entry is cleared in place, so the others keep their positions and numPointers
            // still fits. The pointer itself is left as it is.
            std::memset(entry, 0, sizeof(uint32_t));
        }
    }
}

/// What the model is about to take from the image lies inside it, and is what the image of a model may hold.
bool IsSoundModelImage(const CBaseModelInfo& info, const void* record, std::span<const uint8_t> blob, int model) {
    const ImageBounds bounds(blob);
    // Holds a reference to bounds, which therefore has to be declared before it and outlive it.
    SceneImageCheck check(bounds);
    // The model info looks at its own record and adds the objects that it leads to. Run follows
    // them only if the record itself has no fault.
    const char* fault = info.AddImageRecordToCheck(record, check);
    if (fault == nullptr) {
        fault = check.Run();
    }
    if (fault != nullptr) {
        LogError("%s: %s", DescribeResource(model).c_str(), fault);
    }
    return fault == nullptr;
}

} // namespace

bool CResourceStreamer::ConvertResource(RelocBlobPtr buffer, int resource) {
    // A resource that has left the Reading state in the meantime is not touched, and its sectors
    // go when the buffer argument does.
    if (GetState(resource) != LoadState::Reading) {
        return false;
    }
    if (IsNoLongerNeeded(resource)) {
        RemoveResource(resource);
        return false;
    }
    // The temporary ends with this statement, so its stream and any block that it still owns are
    // gone before HandleFailure removes the resource and asks for it again.
    const Outcome outcome = Conversion(std::move(buffer), resource).Run();
    if (outcome != Outcome::Converted) {
        HandleFailure(resource, outcome);
        return false;
    }
    MarkLoaded(resource);
    return true;
}

bool CResourceStreamer::InstallTexDictionaryBlob(std::span<uint8_t> blob, int target, bool isResourceNumber) {
    if (isResourceNumber) {
        // The buffer may be longer than the file, and the rest is cut off. min is needed because
        // first must not be given more than the span holds.
        blob = blob.first(std::min(blob.size(), size_t{GetSlot(target).size} * kImageSectorSize));
    }
    const auto* record = static_cast<const uint8_t*>(RelocBlob_Fixup(blob, {RelocBlobTag("tex")}));
    if (record == nullptr) {
        return false;
    }
    // The record lies somewhere inside the image, and the span runs from there to the end. A
    // record at offset 64 of 4096 bytes leaves 4032.
    SceneTexDict* dictionary = SceneTexDict::CreateFromImageRecord(blob.subspan(record - blob.data()));
    const int slot = isResourceNumber ? target - kFirstTexDictResource : target;
    // The store takes the dictionary over even when it refuses the slot.
    return dictionary != nullptr && CTexDictionaryPool::SetLoadedDictionary(slot, dictionary);
}

bool CResourceStreamer::InstallModelBlob(std::span<uint8_t> blob, int model) {
    CBaseModelInfo* info = CModelInfoStore::Get(model);
    // The record is read as the kind of model that takes it, so an image made for another kind is refused.
    void* record =
        info != nullptr ? RelocBlob_Fixup(blob, {RelocBlobTag("mdl"), static_cast<uint32_t>(info->type)}) : nullptr;
    // record is null whenever info is, so the first test also guards the use of *info. Nothing of
    // the model is changed until both tests have passed.
    if (record == nullptr || !IsSoundModelImage(*info, record, blob, model)) {
        return false;
    }
    // A model of an image may have its key and no name.
    const uint32_t nameKey = info->nameKey;
    const char* name = info->GetName();
    info->RestoreAfterLoad(record, name != nullptr ? name : "");
    // Put back whatever RestoreAfterLoad made of it, so that a model known only by its key can
    // still be found.
    info->nameKey = nameKey;
    AdoptElements(*info, model);
    // Has to come after RestoreAfterLoad, since the addresses outside the image are not in place
    // before that.
    ForgetOutsidePointers(blob);
    return true;
}
