// An animation package, read the way the streamer reads one.

#include <cstddef>
#include <cstdint>

#include "render/scene/SceneStream.h"
#include "streaming/anim/AnimFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::unique_ptr<SceneStream> stream = SceneStream::Open({data, size}, "fuzz.ifp");
    ReadAnimFile(*stream);
    return 0;
}
