// A relocatable image, fixed up where it lies, and again into a block of its kept size. A texture dictionary's image
// then gives its dictionary, as the streamer makes one.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/RelocBlob.h"
#include "render/scene/SceneTexture.h"

namespace {

constexpr uint32_t kTexDictionaryTag = RelocBlobTag("tex");

void MakeDictionary(std::span<uint8_t> image) {
    const auto* record = static_cast<const uint8_t*>(RelocBlob_Fixup(image, {.tag = kTexDictionaryTag}));
    if (record != nullptr) {
        if (SceneTexDict* dictionary = SceneTexDict::CreateFromImageRecord(image.subspan(record - image.data()))) {
            SceneTexDict::Destroy(dictionary);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Images are loaded into blocks of the memory manager, which are aligned for any object in them.
    RelocBlobPtr block(static_cast<uint8_t*>(base::cMainMemoryManager::Instance().Allocate(std::max<size_t>(size, 1))));
    const std::span<uint8_t> image(block.get(), size);
    std::memcpy(block.get(), data, size);
    RelocBlob_Fixup(image);
    std::memcpy(block.get(), data, size);
    MakeDictionary(image);
    std::memcpy(block.get(), data, size);
    RelocBlob_Fixup(block, size, true);
    return 0;
}
