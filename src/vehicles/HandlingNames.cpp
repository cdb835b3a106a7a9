/*
 * Maps record names to ids and back, the id being a name's position in the array. The order must
 * therefore agree with the table's first bike, boat and flying ids: 65, 72 and 75.
 */
#include "vehicles/HandlingTable.h"

#include <algorithm>

namespace {

constexpr size_t kMaxNameLength = 14;

/// The handling file is matched against these by prefix, so none may begin with another.
constexpr std::array<std::string_view, CHandlingTable::kNumIds> kNames = {
    "CAR00", "CAR01", "CAR02", "CAR03",  "CAR04",  "CAR05",  "CAR06",  "CAR07",  "CAR08",  "CAR09", "CAR10", "CAR11",
    "CAR12", "CAR13", "CAR14", "CAR15",  "CAR16",  "CAR17",  "CAR18",  "CAR19",  "CAR20",  "CAR21", "CAR22", "CAR23",
    "CAR24", "CAR25", "CAR26", "CAR27",  "CAR28",  "CAR29",  "CAR30",  "CAR31",  "CAR32",  "CAR33", "CAR34", "CAR35",
    "CAR36", "CAR37", "CAR38", "CAR39",  "CAR40",  "CAR41",  "CAR42",  "CAR43",  "CAR44",  "CAR45", "CAR46", "CAR47",
    "CAR48", "CAR49", "CAR50", "CAR51",  "CAR52",  "CAR53",  "CAR54",  "CAR55",  "CAR56",  "CAR57", "CAR58", "CAR59",
    "CAR60", "CAR61", "CAR62", "CAR63",  "CAR64",  "BIKE0",  "BIKE1",  "BIKE2",  "BIKE3",  "BIKE4", "BIKE5", "BIKE6",
    "BOAT0", "BOAT1", "BOAT2", "FLYER0", "FLYER1", "FLYER2", "FLYER3", "FLYER4", "FLYER5",
};

} // namespace

// Needs the whole name to match, unlike the prefix match for the handling file. An unknown name
// gives 81, one past the last record, so test the result before indexing with it.
int CHandlingTable::FindId(std::string_view name) {
    return static_cast<int>(std::find(kNames.begin(), kNames.end(), name.substr(0, kMaxNameLength)) - kNames.begin());
}

std::string_view CHandlingTable::GetName(int id) {
    return id >= 0 && id < kNumIds ? kNames[static_cast<size_t>(id)] : std::string_view();
}
