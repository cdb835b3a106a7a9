// A relocatable image, fixed up where it lies, and again into a block of its kept size.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/RelocBlob.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Images are loaded into blocks of the memory manager, which are aligned for any object in them.
    RelocBlobPtr block(static_cast<uint8_t*>(base::cMainMemoryManager::Instance().Allocate(std::max<size_t>(size, 1))));
    std::memcpy(block.get(), data, size);
    RelocBlob_Fixup(std::span<uint8_t>(block.get(), size));
    std::memcpy(block.get(), data, size);
    RelocBlob_Fixup(block, size, true);
    return 0;
}
