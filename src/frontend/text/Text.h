#pragma once

#include "frontend/text/TextString.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ByteReader;

/// The texts of the current language: the main table, and at most one mission block loaded on demand.
/// Loading either invalidates the pointers handed out from it.
class CText {
public:
    static constexpr size_t kMaxMissionBlocks = 200;

    /// The game's one text store, made on first use.
    static CText& Global();
    static const TextChar* LookupGlobal(std::string_view key) { return Global().Get(key); }

    /// Reads the main table of the language in the options. A missing or damaged file leaves no texts.
    void Load();
    void Unload();
    bool IsLoaded() const { return loaded; }

    /// Never null: an unknown key gives the empty text. The main table wins over the mission block.
    const TextChar* Get(std::string_view key) const;
    bool HasKey(std::string_view key) const { return Find(key) != nullptr; }

    /// Replaces the mission block. An unknown name leaves none loaded.
    void LoadMissionText(std::string_view blockName);
    /// Empty while no block is loaded.
    std::string GetMissionBlockName() const { return missionBlockName; }
    size_t GetMissionKeyCount() const { return mission.keys.size(); }

private:
    struct TextKeyEntry {
        std::string key;
        uint32_t start = 0; ///< Index of the text's first character in its table's data.
    };

    struct MissionTextEntry {
        std::string name;
        uint32_t fileOffset = 0;
    };

    struct Table {
        const TextChar* Find(std::string_view key) const;
        void ReadKeys(ByteReader body);
        void ReadData(ByteReader body);

        std::vector<TextKeyEntry> keys; ///< In the file's order, which is ascending.
        std::vector<TextChar> data;     ///< Always ends in a terminator.
    };

    const TextChar* Find(std::string_view key) const;
    std::optional<Table> ReadSections(ByteReader& file, bool withMissionTable);
    void ReadMissionTable(ByteReader body);
    void UnloadMissionText();

    Table main;
    Table mission;
    std::vector<MissionTextEntry> missionTable;
    std::string missionBlockName;
    bool loaded = false;
};
