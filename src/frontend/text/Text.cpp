/*
 * Looks up game texts by key and reads them from the tagged sections of a file chosen by the
 * language option. Load fills the main table and the list of mission blocks; LoadMissionText later
 * uses that list to seek straight to one block in the same file, so it finds nothing until Load
 * has run. Both go through ReadSections, which returns a table only when it has seen keys and
 * texts. Lookups return pointers into a table's character storage, so they last only as long as
 * that table's contents.
 */
#include "frontend/text/Text.h"

#include "base/ByteReader.h"
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/Log.h"
#include "base/ScopedValue.h"
#include "frontend/hud/ScreenMessages.h"
#include "frontend/menus/Options.h"
#include "platform/FileAccess.h"

#include <algorithm>

namespace {

constexpr size_t kTagSize = 4;
constexpr size_t kRecordSize = sizeof(TextKey) + sizeof(uint32_t);

const char* LanguageFileName() {
    constexpr const char* kNames[] = {"ENGLISH.KXT", "FRENCH.KXT",  "GERMAN.KXT",  "ITALIAN.KXT",
                                      "SPANISH.KXT", "RUSSIAN.KXT", "JAPANESE.KXT"};
    const auto index = static_cast<size_t>(ToUnderlying(gOptions.language));
    return kNames[index < std::size(kNames) ? index : 0];
}

std::optional<std::vector<uint8_t>> ReadLanguageFile() {
    CFileAccess::SelectDir("TEXT");
    const ScopeExit backToRoot([] { CFileAccess::SelectDir(""); });
    return CFileAccess::ReadWholeFile(LanguageFileName());
}

} // namespace

const TextChar* CText::Table::Find(std::string_view key) const {
    // A binary search: it relies on the keys being in ascending order, and an unsorted table would
    // miss keys that it holds. The erasing in ReadSections keeps that order.
    const auto found =
        std::partition_point(keys.begin(), keys.end(), [key](const TextKeyEntry& entry) { return entry.key < key; });
    return found != keys.end() && found->key == key ? &data[found->start] : nullptr;
}

void CText::Table::ReadKeys(ByteReader body) {
    keys.clear();
    while (body.CanRead(kRecordSize)) {
        const uint32_t byteOffset = body.ReadU32();
        // The file counts bytes and the table counts characters, so an offset of 10 becomes index
        // 5.
        keys.push_back({body.ReadFixedString(sizeof(TextKey)), static_cast<uint32_t>(byteOffset / sizeof(TextChar))});
    }
}

void CText::Table::ReadData(ByteReader body) {
    const size_t length = body.Size() / sizeof(TextChar);
    // The extra zero ends a last text that lacks its own; 7 bytes give 3 characters and this zero.
    data.assign(length + 1, 0);
    body.ReadBytes(data.data(), length * sizeof(TextChar));
}

CText& CText::Global() {
    static CText text;
    return text;
}

void CText::Load() {
    Unload();
    missionTable.clear();
    if (const auto bytes = ReadLanguageFile()) {
        ByteReader file(*bytes);
        main = ReadSections(file, true).value_or(Table());
    }
    loaded = true;
}

void CText::Unload() {
    loaded = false;
    UnloadMissionText();
    main = {};
}

const TextChar* CText::Get(std::string_view key) const {
    const TextChar* text = Find(key);
    return text ? text : u"";
}

void CText::LoadMissionText(std::string_view blockName) {
    // Unloading first means that each early return below leaves no block.
    UnloadMissionText();
    const auto entry = std::find_if(missionTable.begin(), missionTable.end(),
                                    [blockName](const MissionTextEntry& block) { return block.name == blockName; });
    if (entry == missionTable.end()) {
        return;
    }

    CFrameTimer::Suspend();
    const ScopeExit resume(&CFrameTimer::Resume);
    const auto bytes = ReadLanguageFile();
    if (!bytes) {
        return;
    }
    ByteReader file(*bytes);
    file.Seek(entry->fileOffset);
    file.Skip(sizeof(TextKey)); // The block repeats its name; a different one is no reason to refuse it.
    if (auto table = ReadSections(file, false)) {
        mission = std::move(*table);
        missionBlockName = entry->name;
    }
}

const TextChar* CText::Find(std::string_view key) const {
    const TextChar* text = main.Find(key);
    return text ? text : mission.Find(key);
}

/// Reads until a key section and a data section have both been seen, in either order.
std::optional<CText::Table> CText::ReadSections(ByteReader& file, bool withMissionTable) {
    Table table;
    bool hasKeys = false;
    while (!hasKeys || table.data.empty()) {
        const std::string tag = file.ReadFixedString(kTagSize);
        const ByteReader body = file.ReadBlock(file.ReadU32());
        if (!file.Ok()) {
            LogError("%s: ends before its keys and texts", LanguageFileName());
            return std::nullopt;
        }
        if (body.Size() == 0) {
            continue;
        }
        if (tag == "TKEY") {
            table.ReadKeys(body);
            hasKeys = true;
        } else if (tag == "TDAT") {
            table.ReadData(body);
        } else if (tag == "TABL" && withMissionTable) {
            ReadMissionTable(body);
        }
    }

    const size_t length = table.data.size() - 1;
    // This waits for the loop's end because the keys may be read before the texts. With 10
    // characters read, start 9 stays and start 10, the added terminator, goes.
    if (std::erase_if(table.keys, [length](const TextKeyEntry& entry) { return entry.start >= length; }) > 0) {
        LogError("%s: some keys point outside the texts", LanguageFileName());
    }
    return table;
}

void CText::ReadMissionTable(ByteReader body) {
    missionTable.clear();
    while (body.CanRead(kRecordSize) && missionTable.size() < kMaxMissionBlocks) {
        // Here the name comes before the offset, the reverse of a key record; the braces guarantee
        // that the two reads happen in this order.
        missionTable.push_back({body.ReadFixedString(sizeof(TextKey)), body.ReadU32()});
    }
}

void CText::UnloadMissionText() {
    // Messages go first, while the texts they may point to still exist.
    CScreenMessages::ClearAll();
    mission = {};
    missionBlockName.clear();
}
