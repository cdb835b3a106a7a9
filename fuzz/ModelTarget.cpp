// A model file: every element group in it, read as the loader reads groups.

#include <cstddef>
#include <cstdint>

#include "render/scene/SceneElementGroup.h"
#include "render/scene/SceneStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::unique_ptr<SceneStream> stream = SceneStream::Open({data, size}, "fuzz.dff");
    while (stream->FindChunk(SceneChunkType::ElementGroup)) {
        SceneElementGroup* group = stream->ReadElementGroup();
        if (group == nullptr) {
            break;
        }
        SceneElementGroup::Destroy(group);
    }
    return 0;
}
