// Matching the files of the model archive with resource numbers.

#include "base/Hash.h"
#include "base/Log.h"
#include "base/StringUtil.h"
#include "peds/Ped.h"
#include "platform/File.h"
#include "platform/FileAccess.h"
#include "script/ScriptEngine.h"
#include "streaming/StreamerState.h"
#include "streaming/TexDictionaryPool.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionAreaStore.h"
#include "world/objects/Object.h"

using namespace streamer;

namespace {

/// 64 MB. A file is read into one block, so a damaged size must not be believed.
constexpr uint32_t kMaxFileSectors = 32768;
constexpr std::string_view kPlayerName = "player";
constexpr std::string_view kCutscenePlayerName = "csquon_a";
// ResolveOutfit tries this many names, from "plr" through "plr2" up to "plr16".
constexpr int kNumPlayerOutfits = 16;

void AddUnplaced(CImageEntry entry, std::string_view baseName) {
    // entry is a copy, so the caller's keeps its full name. The extension is dropped because
    // LoadSpecialCharacter searches by the bare name.
    CopyString(entry.name, baseName);
    gState.unplaced.AddEntry(entry);
}

// Returns the model's number, or sets the entry aside and returns kNoResource. An image bearing
// the name of one of the two slots tested here is set aside as well, whereas a DFF of that name is
// placed.
int PlaceModel(const CImageEntry& entry, std::string_view baseName, bool isImage) {
    // Set beforehand, so that a search that writes nothing counts as not found.
    int model = kNoResource;
    CModelInfoStore::FindByName(baseName, &model);
    if (model == kNoResource ||
        (isImage && (model == FixedModel::FirstSpecialCharacter || model == FixedModel::FirstCutsceneSlot))) {
        AddUnplaced(entry, baseName);
        return kNoResource;
    }
    // The player changes outfits by name, and must be able to change back.
    if (StartsWithIgnoreCase(baseName, kPlayerName) || StartsWithIgnoreCase(kPlayerName, baseName)) {
        // The test works both ways round, so "player2" and "play" both match. Such an entry ends
        // up in two places, because its model number is still returned below.
        AddUnplaced(entry, baseName);
    }
    return model;
}

int ResourceOfSlot(int firstResource, int slot) {
    // Without this test, a failed slot would become a number of the kind before: with a first
    // resource of 5000, slot -1 would give 4999.
    return slot >= 0 ? firstResource + slot : kNoResource;
}

int PlaceDictionary(std::string_view name) {
    const int slot = CTexDictionaryPool::FindSlot(name);
    // The search comes before the adding, so a second file of the same name shares the slot
    // instead of taking another.
    return ResourceOfSlot(kFirstTexDictResource, slot >= 0 ? slot : CTexDictionaryPool::AddSlot(name));
}

int PlaceCollision(std::string_view name) {
    const int slot = CCollisionAreaStore::FindArea(name);
    return ResourceOfSlot(kFirstCollisionResource, slot >= 0 ? slot : CCollisionAreaStore::AddArea(name));
}

/// The entry's resource number, if it has one.
int PlaceEntry(const CImageEntry& entry) {
    const std::string_view name = entry.name;
    // The first dot counts: "a.b.txd" has the base name "a" and the extension "B.TXD", which
    // matches nothing below.
    const size_t dot = name.find('.');
    if (dot == std::string_view::npos) {
        return kNoResource;
    }
    const std::string_view baseName = name.substr(0, dot);
    const std::string extension = ToUpper(name.substr(dot + 1));
    if (extension == "DFF" || extension == "MDL") {
        return PlaceModel(entry, baseName, extension == "MDL");
    }
    if (extension == "TXD" || extension == "TEX") {
        return PlaceDictionary(baseName);
    }
    // Only the start is compared, so "COL" and "COL2" are both collision.
    if (extension.starts_with("CO")) {
        return PlaceCollision(baseName);
    }
    if (extension == "IFP" || extension.starts_with("ANIM")) {
        return ResourceOfSlot(kFirstAnimResource, CAnimStore::AddFile(baseName));
    }
    return kNoResource;
}

/// The cutscenes show the player in what he is wearing: "plr3" becomes "csplr3".
std::string ResolveOutfit(std::string_view name) {
    const CBaseModelInfo* player = CModelInfoStore::Get(FixedModel::Player);
    if (player != nullptr && NameKeyUpperCrc(name) == NameKeyUpperCrc(kCutscenePlayerName)) {
        for (int outfit = 1; outfit <= kNumPlayerOutfits; ++outfit) {
            // The first outfit carries no number. If the player's key is that of "plr2", the
            // result is "csplr2"; if no outfit matches, the requested name comes back unchanged.
            const std::string outfitName = outfit == 1 ? "plr" : "plr" + std::to_string(outfit);
            if (NameKeyUpperCrc(outfitName) == player->nameKey) {
                return "cs" + outfitName;
            }
        }
    }
    return std::string(name);
}

/// The player and the script's peds stay, and keep the looks that they have.
void RemoveUsersOf(int model) {
    for (CPed* ped : CPools::PedPool->Descending()) {
        // Asked again before each ped, so that no more of them are deleted than it takes to free
        // the model.
        if (IsUnreferenced(model)) {
            return;
        }
        if (ped->modelIndex == model && !ped->IsPlayer() && ped->IsNotMissionPed()) {
            CScriptEngine::DeletePed(ped);
        }
    }
    for (CObject* object : CPools::ObjectPool->Descending()) {
        if (IsUnreferenced(model)) {
            return;
        }
        if (object->modelIndex == model && object->IsRemovable()) {
            // Both calls are handed the object itself, so they have to come before the delete.
            CWorldGrid::RemoveEntity(object);
            CWorldGrid::ForgetEntityInPools(object);
            delete object;
        }
    }
}

/// When another model is still the old character, that one's dictionary survives.
void RenameAndUnload(int model, CBaseModelInfo& info, std::string_view name) {
    const uint32_t oldKey = info.nameKey;
    // Renamed before the search, so that FindByKey with the old key cannot find this very model.
    // The old key had to be saved for the same reason.
    info.SetName(name);
    const CBaseModelInfo* twin = CModelInfoStore::FindByKey(oldKey);
    const bool holdDictionary = twin != nullptr && CTexDictionaryPool::GetDictionary(twin->texDictionary) != nullptr;
    if (holdDictionary) {
        // This extra reference lasts for the removal only. Without it, the model could give back
        // the last one and take the twin's dictionary along.
        CTexDictionaryPool::AddRef(twin->texDictionary);
    }
    CResourceStreamer::RemoveResource(model);
    if (holdDictionary) {
        CTexDictionaryPool::ReleaseNoRemove(twin->texDictionary);
    }
}

void ChangeDictionary(CBaseModelInfo& info, std::string_view name) {
    // Saved before it is cleared, because the references given back below belong to this slot.
    const int oldSlot = info.texDictionary;
    info.ClearTexDictionary();
    info.SetTexDictionary(CTexDictionaryPool::FindSlot(name) != CTexDictionaryPool::kNoSlot ? name : "generic");
    // Each remaining user will give its reference back to the dictionary that the model has by then.
    for (int user = 0; user < info.refCount; ++user) {
        // With two users left, the old dictionary loses two references and the new one gains two,
        // so that later releases come out even.
        CTexDictionaryPool::ReleaseNoRemove(oldSlot);
        info.AddTexDictionaryRef();
    }
}

/// A damaged directory leaves models without their files, and the first fault would show far from here, so the
/// directory itself is named.
/// False for a damaged directory.
bool ReportDamage(std::string_view path, int64_t size) {
    if (size == 0) {
        LogError("%s: lists no files", std::string(path).c_str());
        return false;
    }
    // An empty file would pass this test, since zero leaves no remainder, and therefore has its
    // own test above. If an entry took 32 bytes, a file of 100 would leave 4 over.
    if (size % static_cast<int64_t>(kImageEntrySize) != 0) {
        LogError("%s: the last entry is cut short", std::string(path).c_str());
        return false;
    }
    return true;
}

int SpecialCharacterModel(int index) {
    // The last slot is included: if the slots ran from 290 to 299, the indexes 0 to 9 would be
    // valid.
    const bool inRange = index >= 0 && index <= FixedModel::LastSpecialCharacter - FixedModel::FirstSpecialCharacter;
    return inRange ? FixedModel::FirstSpecialCharacter + index : kNoModel;
}

} // namespace

// Returns the sector just past the furthest file, or nothing if the directory cannot be opened or
// is damaged.
std::optional<uint64_t> CResourceStreamer::ReadDirectory(std::string_view path) {
    const FilePtr file(CFileAccess::Open(path, "rb"));
    if (file == nullptr) {
        return std::nullopt;
    }
    // A bad size does not stop the reading: the entries that can be read are still placed, and
    // only the result is withheld. An oversized entry, in contrast, ends the loop at once.
    const bool whole = ReportDamage(path, file->GetSize());
    uint64_t end = 0;
    CImageEntry entry;
    while (ReadImageEntry(*file, entry)) {
        // One damaged entry makes the rest of the directory doubtful too, and what they would say of it is noise.
        if (entry.size > kMaxFileSectors) {
            LogError("%s: the entry of %s is damaged: it is %u sectors long", std::string(path).c_str(),
                     QuoteForLog(entry.name).c_str(), entry.size);
            return std::nullopt;
        }
        // The sum is made in 64 bits so that a damaged position cannot wrap it round, and the
        // maximum is kept because files need not be listed in order.
        end = std::max(end, uint64_t{entry.position} + entry.size);
        const int resource = PlaceEntry(entry);
        // The first entry wins. A slot that already has a size keeps its place when a later entry,
        // or another directory, names the same resource.
        if (IsResourceNumber(resource) && SlotOf(resource).size == 0) {
            SlotOf(resource).position = entry.position;
            SlotOf(resource).size = entry.size;
        }
    }
    return whole ? std::optional(end) : std::nullopt;
}

void CResourceStreamer::LoadSpecialCharacter(int model, std::string_view requestedName, ResourceFlags flags) {
    CBaseModelInfo* info = CModelInfoStore::Get(model);
    if (info == nullptr || !IsInitialised()) {
        return;
    }
    const std::string name = ResolveOutfit(requestedName);
    // A slot that already bears this name keeps its file and its users, and goes straight to the
    // request.
    if (info->nameKey != NameKeyUpperCrc(name)) {
        uint32_t position = 0;
        uint32_t size = 0;
        // Looked up before anything is removed, so an unknown name leaves the present character as
        // it was.
        if (!GetUnplacedDirectory().FindEntry(name, position, size)) {
            LogError("The model archive has no special character '%s'", name.c_str());
            return;
        }
        // The users go first, so that few references are left to move. The unload then runs while
        // the model still has its old dictionary, and only afterwards is that one exchanged.
        RemoveUsersOf(model);
        RenameAndUnload(model, *info, name);
        ChangeDictionary(*info, name);

        CResourceSlot& slot = SlotOf(model);
        // Written after the unload, so the slot describes the old file until that is gone. The
        // failures of the old file do not count against the new one.
        slot.position = position;
        slot.size = size;
        slot.numFailures = 0;
        slot.unusable = false;
    }
    RequestResource(model, flags);
}

void CResourceStreamer::RequestSpecialCharacter(int index, std::string_view name, ResourceFlags flags) {
    LoadSpecialCharacter(SpecialCharacterModel(index), name, flags);
}

bool CResourceStreamer::IsSpecialCharacterLoaded(int index) {
    // Answers for the character that the slot has now. If the last name requested was not in the
    // archive, that is still the earlier one.
    return IsLoaded(SpecialCharacterModel(index));
}

// Takes the same index as RequestSpecialCharacter, counted from zero, and not a model number.
void CResourceStreamer::ClearSpecialCharacterKeepFlag2(int index) {
    ClearKeepFlag2(SpecialCharacterModel(index));
}

void CResourceStreamer::ClearSpecialCharacterKeepFlag80(int index) {
    ClearKeepFlag80(SpecialCharacterModel(index));
}
