#pragma once

#include "streaming/ModelEntry.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

/// The model number of each entry of `CModelIndices`.
struct ModelIndexTable {
    static constexpr int16_t kUnfilled = -1;

    constexpr ModelIndexTable() { entries.fill(kUnfilled); }

    std::array<int16_t, kNumModelEntries> entries{};
};

/// The numbers of the models that code knows by name, filled while the object definitions load.
class CModelIndices {
public:
    using Table = ModelIndexTable;

    /// Starts a level with every entry unfilled.
    static void Allocate();
    /// Uses the table of a game-data snapshot.
    static void Adopt(Table* snapshotTable) { table = snapshotTable; }
    static Table* GetTable() { return table; }

    /// Fills the entries that have exactly this name, case included.
    static void MatchModel(std::string_view name, int modelIndex);
    static void MatchTexDictionary(std::string_view name);

    /// -1 when the bundle has no such model: test for that before creating one, and compare through `Is`.
    static int Get(ModelEntry entry) { return table->entries[static_cast<size_t>(entry)]; }
    static void Set(ModelEntry entry, int modelIndex) {
        table->entries[static_cast<size_t>(entry)] = static_cast<int16_t>(modelIndex);
    }

    /// An unfilled entry matches nothing, not even an entity without a model.
    static bool Is(int modelIndex, ModelEntry entry) { return modelIndex >= 0 && modelIndex == Get(entry); }

    static bool IsAnyOf(int modelIndex, std::initializer_list<ModelEntry> entries) {
        for (const ModelEntry entry : entries) {
            if (Is(modelIndex, entry)) {
                return true;
            }
        }
        return false;
    }

    /// Whether any entry from `first` to `last`, both included, holds this model.
    static bool IsInRange(int modelIndex, ModelEntry first, ModelEntry last) {
        for (int entry = static_cast<int>(first); entry <= static_cast<int>(last); ++entry) {
            if (Is(modelIndex, static_cast<ModelEntry>(entry))) {
                return true;
            }
        }
        return false;
    }

private:
    static inline Table ownTable;
    static inline Table* table = &ownTable;
};
