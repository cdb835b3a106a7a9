#include "tavira/hal/common/Localisation.h"

#include "tavira/hal/common/Debug.h"

#include <map>
#include <set>
#include <string_view>

namespace hal {
namespace {

constexpr std::string_view kMicroSign = "\u00B5";
constexpr std::string_view kNoBreakSpace = "\u00A0";

struct ActiveTable {
    const Localisation::Entry* entries = nullptr;           ///< The caller's rows; null until the first activation.
    uint64_t count = 0;                                     ///< Rows at entries.
    std::map<std::string, int32_t, std::less<>> indexOfKey; ///< Key to its last row in entries.
};

// Made before the application's other static objects and destroyed after them all: the text tables are statics of
// their own, filled before the application starts and released at exit, and the index outlives every one of them.
constexpr int kBeforeOtherStatics = 101;
ActiveTable s_activeTable __attribute__((init_priority(kBeforeOtherStatics)));

ActiveTable& activeTable() {
    return s_activeTable;
}

void convertNoBreakMarkers(std::string& value) {
    for (size_t at = value.find(kMicroSign); at != std::string::npos; at = value.find(kMicroSign, at)) {
        value.replace(at, kMicroSign.size(), kNoBreakSpace);
    }
}

/// Null, after a line in the log, when the active table lacks the key.
const std::string* findValue(const char* key) {
    const auto& indexOfKey = activeTable().indexOfKey;
    const auto found = indexOfKey.find(std::string_view(key));
    if (found == indexOfKey.end()) {
        debugPrint("ERROR: Can't find localisation key \"%s\"!", key);
        return nullptr;
    }
    return &Localisation::getStringByIndex(found->second);
}

} // namespace

void Localisation::setTable(Entry* table, uint64_t count) {
    ActiveTable& active = activeTable();
    active.entries = table;
    active.count = count;
    active.indexOfKey.clear();
    for (uint64_t i = 0; i < count; ++i) {
        active.indexOfKey[table[i].key] = static_cast<int32_t>(i);
        convertNoBreakMarkers(table[i].value);
    }
}

const std::string& Localisation::getString(const std::string& key) {
    const std::string* value = findValue(key.c_str());
    return value ? *value : key;
}

const std::string& Localisation::getStringForKey(const char* key) {
    static std::set<std::string> missedKeys;
    const std::string* value = findValue(key);
    return value ? *value : *missedKeys.emplace(key).first;
}

const std::string& Localisation::getStringByIndex(int32_t index) {
    const ActiveTable& active = activeTable();
    if (!active.entries) {
        static const std::string noTableText = "<STRINGTABLE NULL>";
        debugPrint("ERROR: Localisation string table is NULL!");
        return noTableText;
    }
    if (index < 0 || static_cast<uint64_t>(index) >= active.count) {
        static const std::string outOfRangeText = "<STRINGTABLE RANGE ERROR>";
        debugPrint("ERROR: Localisation string index %d is out-of-bounds (%d strings)!", index,
                   static_cast<int>(active.count));
        return outOfRangeText;
    }
    return active.entries[index].value;
}

} // namespace hal
