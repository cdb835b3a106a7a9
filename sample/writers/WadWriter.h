#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/WadFormat.h"
#include "sample/Bytes.h"

namespace sample {

/// Builds a WAD archive. The result does not depend on the order in which entries are added.
class WadWriter {
public:
    /// Throws when the path, or another with the same hash, is already there.
    void Add(std::string_view path, Bytes data);

    Bytes Build(WadEncoding encoding = WadEncoding::Scrambled) const;

private:
    struct Entry {
        std::string path; ///< With '/' as its separator.
        Bytes data;
    };

    std::map<uint32_t, Entry> entries; ///< By path hash, which is the order of the archive's table.
};

} // namespace sample
