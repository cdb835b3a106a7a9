// A collision file: its records as the streamer walks them, and the body of its first record as a model reads it.

#include <cstddef>
#include <cstdint>
#include <span>

#include "streaming/DataFileLoader.h"
#include "world/collision/CollisionAreaStore.h"
#include "world/collision/CollisionModel.h"

namespace {

/// The tag, the size and the name in front of a record's body.
constexpr size_t kRecordHeaderSize = 32;

int FuzzArea() {
    static const int area = [] {
        CCollisionAreaStore::Init();
        return CCollisionAreaStore::AddArea("fuzz");
    }();
    return area;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> input(data, size);
    CDataFileLoader::ReadCollRecords(input, FuzzArea());
    CCollisionModel model;
    CDataFileLoader::ReadCollisionModel(input.subspan(std::min(size, kRecordHeaderSize)), model);
    return 0;
}
