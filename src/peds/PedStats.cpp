/*
 * Keeps the table of temperaments, either its own, filled from the data file, or one that Init was
 * handed. Lookups go through one pointer, so Init must come before them if a ready table is to be
 * used. Lines fill the records in file order, and a name or index that finds nothing leads to the
 * default record.
 */
#include "peds/PedStats.h"

#include <algorithm>
#include <string_view>

#include "platform/FileAccess.h"
#include "streaming/DataText.h"

namespace {

PedStatRecords g_ownRecords;
PedStatRecords* g_records = &g_ownRecords;

/// Fields that the line lacks keep their values.
void ReadRecord(std::string_view line, CPedStatRecord& record) {
    std::string_view name;
    int32_t lawfulness = record.lawfulness;
    int32_t fear = record.fear;
    int32_t aggression = record.aggression;
    int32_t attractiveness = record.attractiveness;
    int32_t flags = record.flags.Raw();
    CFieldReader(line).Read(name, record.unusedFigure, record.headingChangeRate, fear, aggression, lawfulness,
                            attractiveness, record.fightDamageFactor, record.damageFactor, flags);

    record.name = {};
    // At most 23 characters are copied into the zeroed array, so the last byte stays zero and a
    // longer name is cut.
    name.copy(record.name.data(), record.name.size() - 1);
    record.fear = static_cast<int8_t>(fear);
    record.aggression = static_cast<int8_t>(aggression);
    record.lawfulness = static_cast<int8_t>(lawfulness);
    record.attractiveness = static_cast<int8_t>(attractiveness);
    record.flags.SetRaw(static_cast<uint16_t>(flags));
}

} // namespace

void CPedStatTable::Init(PedStatRecords* table) {
    g_records = table != nullptr ? table : &g_ownRecords;
    if (table == nullptr) {
        // Back to the defaults first, since a short file or line leaves the rest untouched.
        g_ownRecords = {};
        LoadFromFile();
    }
}

void CPedStatTable::LoadFromFile() {
    CFileAccess::SelectDir("Data");
    CDataTextFile file("PEDSTATS.DAT");
    CFileAccess::SelectDir("");

    int32_t count = 0;
    while (const auto line = file.NextLine()) {
        // A line after the 42nd is rejected and ends the reading.
        if (count == kNumPedStats) {
            file.Reject("the table is full");
            return;
        }
        CPedStatRecord& record = Get(count);
        record.index = count++;
        ReadRecord(*line, record);
    }
}

int CPedStatTable::FindByName(const char* name) {
    // Case matters, and the first of two equal names wins.
    const auto found = std::ranges::find(*g_records, std::string_view(name), [](const CPedStatRecord& record) {
        return std::string_view(record.name.data());
    });
    return found != g_records->end() ? static_cast<int>(found - g_records->begin()) : PedStatIndex::Default;
}

CPedStatRecord& CPedStatTable::Get(int index) {
    return (*g_records)[index >= 0 && index < kNumPedStats ? index : PedStatIndex::Default];
}

PedStatRecords& CPedStatTable::GetRecords() {
    return *g_records;
}
