// A game archive and the entries it is asked for. The input is the entries' paths, one a line, a zero byte, and then
// the archive itself.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "fuzz/Support.h"
#include "platform/WadArchive.h"

namespace {

constexpr size_t kChunkSize = 4096;

void ReadEntry(WadArchive& archive, std::string_view path) {
    const FilePtr entry = archive.OpenEntry(path);
    if (!entry) {
        return;
    }
    std::array<uint8_t, kChunkSize> chunk = {};
    while (entry->Read(chunk.data(), chunk.size()) > 0) {
    }
    // Reading again from a position in the middle goes down the other road of the reader.
    if (entry->Seek(static_cast<uint64_t>(entry->GetSize()) / 2)) {
        entry->Read(chunk.data(), chunk.size());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> archiveBytes;
    std::string_view paths = fuzz::TakeCString({data, size}, archiveBytes);
    const std::shared_ptr<WadArchive> archive =
        WadArchive::Open(std::make_unique<fuzz::MemoryFile>(archiveBytes), WadEncoding::Scrambled);
    while (archive && !paths.empty()) {
        const size_t end = paths.find('\n');
        ReadEntry(*archive, paths.substr(0, end));
        paths = end == std::string_view::npos ? std::string_view() : paths.substr(end + 1);
    }
    return 0;
}
