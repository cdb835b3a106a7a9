// The directory of an image archive, read the way the game reads it.

#include <cstddef>
#include <cstdint>

#include "fuzz/Support.h"
#include "streaming/ImageDirectory.h"

namespace {

/// Small enough that a long directory also takes the road of a full one.
constexpr size_t kDirectoryCapacity = 64;
constexpr std::string_view kDirectoryName = "fuzz.dir";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::PutBundleFile(kDirectoryName, {data, size});
    CImageDirectory directory(kDirectoryCapacity);
    directory.ReadDirFile(kDirectoryName);
    uint32_t position = 0;
    uint32_t sectors = 0;
    for (const CImageEntry& entry : directory.GetEntries()) {
        directory.FindEntry(entry.name, position, sectors);
    }
    return 0;
}
