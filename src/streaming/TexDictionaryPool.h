#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

class SceneStream;
class SceneTexDict;

/// The store of named texture dictionaries. Models refer to their dictionary by its slot. Every operation ignores a
/// slot that is out of range or free, -1 and the reserved slot 0 included.
class CTexDictionaryPool {
public:
    static constexpr int kNumSlots = 1200;
    static constexpr int kNoSlot = -1;
    static constexpr size_t kMaxNameLength = 19; ///< Longer names are cut.

    struct Slot {
        SceneTexDict* dictionary = nullptr;
        int16_t refCount = 0; ///< Users of the dictionary.
        bool inUse = false;
        std::array<char, kMaxNameLength + 1> name{};
    };

    /// Plain data, so that a relocatable image can hold it.
    struct Store {
        std::array<Slot, kNumSlots> slots{};
        int32_t searchHint = 1; ///< The search for a free slot starts after this one.
    };

    /// Creates the store unless there is one.
    static void Init();
    /// Destroys every dictionary and forgets the store.
    static void Shutdown();
    /// Adopts the store of a snapshot, which stays the caller's. Each loaded dictionary gets one reference.
    static void SetStore(SceneTexDict* savedDictionary, Store* store);
    static Store* GetStore();

    /// kNoSlot when the store is full.
    static int AddSlot(std::string_view name);
    /// Ignores case; kNoSlot when no slot has the name.
    static int FindSlot(std::string_view name);
    static void RemoveSlot(int slot);
    static bool IsSlotInUse(int slot);
    /// Empty for a bad slot.
    static const char* GetName(int slot);
    static SceneTexDict* GetDictionary(int slot);

    /// The loaders leave the slot as it was when they fail.
    static bool LoadDictionaryFile(int slot, std::string_view path);
    /// Without a stream, loads the file named after the slot from the memory-card folder.
    static bool LoadFromStream(int slot, SceneStream* stream);
    /// Hands the slot a dictionary made by SceneTexDict::CreateFromImageRecord; null empties it.
    static bool SetLoadedDictionary(int slot, SceneTexDict* dictionary);
    static void CreateEmptyDictionary(int slot);
    /// Destroys the dictionary; the slot keeps its name.
    static void RemoveDictionary(int slot);

    /// Makes the slot's dictionary the one that texture lookups search first.
    static void SetCurrent(int slot);
    /// The name of the slot last made current; null after a push.
    static const char* GetCurrentName();
    /// Saves the current dictionary. There is one level only.
    static void PushCurrent();
    static void PopCurrent();
    /// Keeps PopCurrent from restoring a dictionary that is being destroyed.
    static void ForgetSavedDictionary(const SceneTexDict* dictionary);

    static void AddRef(int slot);
    /// The last release has the streamer remove the dictionary.
    static void Release(int slot);
    static void ReleaseNoRemove(int slot);
    static int GetRefCount(int slot);
};
