#pragma once

#include <cstdint>
#include <string>

namespace hal {

/// Finds the account service's texts by key in the one active table. Main thread only.
///
/// The references it returns stay valid until the next setTable; callers that keep a text copy it.
class Localisation {
public:
    struct Entry {
        std::string key;   ///< Compared byte for byte.
        std::string value; ///< UTF-8. A micro sign stands for a no-break space until the table is activated.
    };

    /// Makes the table the active one and turns its micro signs into no-break spaces, in place.
    /// The table must outlive its activation. Of two rows with one key, the later wins.
    static void setTable(Entry* table, uint64_t count);

    /// A missing key is logged and yields the argument itself, so a temporary's text must be copied at once.
    static const std::string& getString(const std::string& key);

    /// A missing key is logged and yields a copy of the key that lives until exit.
    static const std::string& getStringForKey(const char* key);

    /// A bad index, or no active table, is logged and yields a fixed error text.
    static const std::string& getStringByIndex(int32_t index);
};

} // namespace hal
