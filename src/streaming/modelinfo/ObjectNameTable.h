#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The simple and time models of the object definition file being read, among which big models find their partners.
struct ObjectNameTable {
    static constexpr size_t kCapacity = 800;
    static constexpr size_t kMaxNameLength = 23;

    struct Entry {
        std::string name;
        int modelIndex = -1;
    };

    /// A full table records nothing.
    void Add(std::string_view name, int modelIndex) {
        if (entries.size() < kCapacity) {
            entries.push_back({std::string(name.substr(0, kMaxNameLength)), modelIndex});
        }
    }

    std::vector<Entry> entries;
};
