/*
 * Keeps texture dictionaries in a fixed table of named slots and counts their users. Functions
 * that take a slot number go through GetSlot, whose null result for a missing store, a bad number
 * or a free slot makes them fall through. Whatever its source, a new dictionary is installed by
 * ReplaceDictionary, which destroys the one before it. Init or SetStore has to supply the store
 * before AddSlot can succeed. When the last user calls Release, the removal is left to
 * CResourceStreamer instead of being done here.
 */
#include "streaming/TexDictionaryPool.h"

#include "base/Log.h"
#include "base/StringUtil.h"
#include "platform/FileAccess.h"
#include "render/scene/SceneStream.h"
#include "render/scene/SceneTexture.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/StreamingHooks.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

using Slot = CTexDictionaryPool::Slot;

constexpr int kFirstSlot = 1; ///< Slot 0 is reserved.
constexpr int kPointerCategory = 3;

std::unique_ptr<CTexDictionaryPool::Store> gOwnStore;
CTexDictionaryPool::Store* gStore = nullptr; ///< The own store, or a snapshot's.
// Points into a slot's name array, not at a copy, so it must not outlive the store.
const char* gCurrentName = nullptr;
SceneTexDict* gSavedDictionary = nullptr;

/// Null unless the slot is in use.
Slot* GetSlot(int slot) {
    if (gStore == nullptr || slot < kFirstSlot || slot >= CTexDictionaryPool::kNumSlots) {
        return nullptr;
    }
    Slot& record = gStore->slots[static_cast<size_t>(slot)];
    return record.inUse ? &record : nullptr;
}

// Stored names are cut to 19 characters, so a longer name has to be cut the same way before it can
// match.
std::string_view CutName(std::string_view name) {
    return name.substr(0, CTexDictionaryPool::kMaxNameLength);
}

/// Materials that use textures of the previous dictionary keep them.
void ReplaceDictionary(Slot& slot, SceneTexDict* dictionary) {
    // Setting the same dictionary again must not destroy it, as the slot would then point at a
    // destroyed object.
    if (slot.dictionary != dictionary) {
        SceneTexDict::Destroy(slot.dictionary);
        slot.dictionary = dictionary;
    }
}

bool ReadDictionary(Slot& slot, SceneStream& stream) {
    // A dictionary that is found but damaged is reported by its reader.
    if (!stream.FindChunk(SceneChunkType::TexDict)) {
        LogError("%s: holds no whole texture dictionary", stream.GetName().c_str());
        return false;
    }
    SceneTexDict* dictionary = stream.ReadTexDict();
    if (dictionary == nullptr) {
        return false;
    }
    // Borrows the slot's name array, which stays put because the slots sit in a fixed array. The
    // old dictionary is replaced only after this point, so a failed read leaves it in place.
    dictionary->name = slot.name.data();
    ReplaceDictionary(slot, dictionary);
    return true;
}

} // namespace

void CTexDictionaryPool::Init() {
    if (gStore == nullptr) {
        gOwnStore = std::make_unique<Store>();
        gStore = gOwnStore.get();
    }
}

void CTexDictionaryPool::Shutdown() {
    // Has to run while gStore is still set, because RemoveDictionary reaches its record through
    // it. An adopted store is only forgotten below, not freed.
    for (int slot = kFirstSlot; slot < kNumSlots; ++slot) {
        RemoveDictionary(slot);
    }
    gStore = nullptr;
    gOwnStore.reset();
    gCurrentName = nullptr;
    gSavedDictionary = nullptr;
}

void CTexDictionaryPool::SetStore(SceneTexDict* savedDictionary, Store* store) {
    gStore = store;
    gSavedDictionary = savedDictionary;
    for (int slot = kFirstSlot; slot < kNumSlots; ++slot) {
        if (Slot* record = GetSlot(slot)) {
            record->refCount = record->dictionary != nullptr ? 1 : 0;
        }
    }
}

CTexDictionaryPool::Store* CTexDictionaryPool::GetStore() {
    return gStore;
}

int CTexDictionaryPool::AddSlot(std::string_view name) {
    if (gStore == nullptr) {
        return kNoSlot;
    }
    const int hint = std::clamp(gStore->searchHint, 0, kNumSlots - 1);
    // Visits each slot once, the hint itself last. From hint 1198 the order is 1199, 0, 1 and so
    // on up to 1198, with 0 passed over as reserved.
    for (int step = 1; step <= kNumSlots; ++step) {
        const int slot = (hint + step) % kNumSlots;
        Slot& record = gStore->slots[static_cast<size_t>(slot)];
        if (slot >= kFirstSlot && !record.inUse) {
            record = {};
            record.inUse = true;
            CopyString(record.name.data(), record.name.size(), name);
            gStore->searchHint = slot;
            return slot;
        }
    }
    gStore->searchHint = kNumSlots - 1;
    return kNoSlot;
}

int CTexDictionaryPool::FindSlot(std::string_view name) {
    for (int slot = kFirstSlot; slot < kNumSlots; ++slot) {
        const Slot* record = GetSlot(slot);
        if (record != nullptr && EqualsIgnoreCase(record->name.data(), CutName(name))) {
            return slot;
        }
    }
    return kNoSlot;
}

void CTexDictionaryPool::RemoveSlot(int slot) {
    if (Slot* record = GetSlot(slot)) {
        // Must precede the clearing of inUse: GetSlot hides a free slot, so RemoveDictionary would
        // then do nothing and the dictionary would be left behind.
        RemoveDictionary(slot);
        record->inUse = false;
        gStore->searchHint = std::min(gStore->searchHint, slot);
    }
}

bool CTexDictionaryPool::IsSlotInUse(int slot) {
    return GetSlot(slot) != nullptr;
}

const char* CTexDictionaryPool::GetName(int slot) {
    const Slot* record = GetSlot(slot);
    return record != nullptr ? record->name.data() : "";
}

SceneTexDict* CTexDictionaryPool::GetDictionary(int slot) {
    const Slot* record = GetSlot(slot);
    return record != nullptr ? record->dictionary : nullptr;
}

bool CTexDictionaryPool::LoadDictionaryFile(int slot, std::string_view path) {
    Slot* record = GetSlot(slot);
    const std::unique_ptr<SceneStream> stream = record != nullptr ? SceneStream::Open(path) : nullptr;
    return stream && ReadDictionary(*record, *stream);
}

bool CTexDictionaryPool::LoadFromStream(int slot, SceneStream* stream) {
    Slot* record = GetSlot(slot);
    if (record == nullptr) {
        return false;
    }
    if (stream != nullptr) {
        return ReadDictionary(*record, *stream);
    }
    CFileAccess::SetPathPrefix("./MEM_CARD/");
    // The result is held so that the prefix is cleared on failure too. A slot named "menu" reads
    // menu.txd.
    const bool loaded = LoadDictionaryFile(slot, FormatString("%s.txd", record->name.data()));
    CFileAccess::SetPathPrefix("");
    return loaded;
}

bool CTexDictionaryPool::SetLoadedDictionary(int slot, SceneTexDict* dictionary) {
    Slot* record = GetSlot(slot);
    // The pool owns the dictionary from the call on, so with no slot to hold it, it is destroyed
    // here.
    if (record == nullptr) {
        SceneTexDict::Destroy(dictionary);
        return false;
    }
    ReplaceDictionary(*record, dictionary);
    // The radar takes its references before its tiles arrive.
    if (!StartsWithIgnoreCase(record->name.data(), "radar")) {
        record->refCount = 0;
    }
    PointerSlot_Register(&record->dictionary, kPointerCategory, true);
    return dictionary != nullptr;
}

void CTexDictionaryPool::CreateEmptyDictionary(int slot) {
    if (Slot* record = GetSlot(slot)) {
        ReplaceDictionary(*record, SceneTexDict::Create());
        record->dictionary->name = record->name.data();
        record->refCount = 0;
    }
}

void CTexDictionaryPool::RemoveDictionary(int slot) {
    if (Slot* record = GetSlot(slot)) {
        ReplaceDictionary(*record, nullptr);
        record->refCount = 0;
    }
}

void CTexDictionaryPool::SetCurrent(int slot) {
    if (const Slot* record = GetSlot(slot)) {
        gCurrentName = record->name.data();
        SceneTexDict::SetCurrent(record->dictionary);
    }
}

const char* CTexDictionaryPool::GetCurrentName() {
    return gCurrentName;
}

void CTexDictionaryPool::PushCurrent() {
    // The name is dropped here and PopCurrent does not bring it back; only the dictionary pointer
    // is restored.
    gCurrentName = nullptr;
    gSavedDictionary = SceneTexDict::GetCurrent();
}

void CTexDictionaryPool::PopCurrent() {
    SceneTexDict::SetCurrent(gSavedDictionary);
    gSavedDictionary = nullptr;
}

void CTexDictionaryPool::ForgetSavedDictionary(const SceneTexDict* dictionary) {
    if (gSavedDictionary == dictionary) {
        gSavedDictionary = nullptr;
    }
}

void CTexDictionaryPool::AddRef(int slot) {
    if (Slot* record = GetSlot(slot)) {
        ++record->refCount;
    }
}

void CTexDictionaryPool::Release(int slot) {
    Slot* record = GetSlot(slot);
    // The count is compared before it drops: going from 2 to 1 keeps the dictionary, from 1 to 0
    // has it removed. A slot without a dictionary fails the earlier test and keeps its count.
    if (record != nullptr && record->dictionary != nullptr && record->refCount-- <= 1) {
        CResourceStreamer::RemoveResource(kFirstTexDictResource + slot);
    }
}

void CTexDictionaryPool::ReleaseNoRemove(int slot) {
    if (Slot* record = GetSlot(slot)) {
        // Does not trigger the removal even when the count reaches 0; the dictionary stays in its
        // slot until something else removes it.
        --record->refCount;
    }
}

int CTexDictionaryPool::GetRefCount(int slot) {
    const Slot* record = GetSlot(slot);
    return record != nullptr ? record->refCount : 0;
}
