#pragma once

#include "base/ByteWriter.h"
#include "sample/Bytes.h"

#include <set>
#include <string>
#include <string_view>

namespace sample {

/// Builds an image archive and its directory. Files lie in the order in which they are added, each padded with zeros
/// to whole sectors.
class ImageArchiveWriter {
public:
    /// The name has its extension and at most 23 characters. Throws when it is longer, or taken.
    void Add(std::string_view name, const Bytes& data);

    const Bytes& GetArchive() const { return archive.Bytes(); }
    const Bytes& GetDirectory() const { return directory.Bytes(); }

private:
    ByteWriter archive;
    ByteWriter directory;
    std::set<std::string> names; ///< In lower case.
};

} // namespace sample
