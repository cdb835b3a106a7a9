// The directory of an image archive, read both ways the game reads one: into a directory of its own, as the cutscenes
// keep theirs, and into the streamer's resource table, as the model archive's is.

#include <cstddef>
#include <cstdint>

#include "fuzz/Support.h"
#include "streaming/ImageDirectory.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/TexDictionaryPool.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "world/collision/CollisionAreaStore.h"

namespace {

/// Small enough that a long directory also takes the road of a full one.
constexpr size_t kDirectoryCapacity = 64;
constexpr std::string_view kDirectoryName = "fuzz.dir";

void ReadOwnDirectory() {
    CImageDirectory directory(kDirectoryCapacity);
    directory.ReadDirFile(kDirectoryName);
    uint32_t position = 0;
    uint32_t sectors = 0;
    for (const CImageEntry& entry : directory.GetEntries()) {
        directory.FindEntry(entry.name, position, sectors);
    }
}

/// Each input starts from empty stores, as a level does, so that a run does not depend on the ones before.
void ReadStreamerDirectory() {
    static const bool modelsReady = [] {
        CModelInfoStore::Init();
        return true;
    }();
    (void)modelsReady;
    CResourceStreamer::Shutdown();
    CTexDictionaryPool::Shutdown();
    CTexDictionaryPool::Init();
    CCollisionAreaStore::Init();
    CAnimStore::Initialise();
    CResourceStreamer::ReadDirectory(kDirectoryName);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::PutBundleFile(kDirectoryName, {data, size});
    ReadOwnDirectory();
    ReadStreamerDirectory();
    return 0;
}
