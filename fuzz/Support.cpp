/*
 * Feeds fuzz input to the game in two forms: a file held in memory, and files written to a scratch
 * folder that is mounted as the game's root. The folder's path is the shared state: it is empty
 * until the first use, which sets everything up, and later calls return at once. PutBundleFile
 * runs that setup itself, so a target need not call it first.
 */
#include "fuzz/Support.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace fuzz {

int64_t MemoryFile::Read(void* buffer, int64_t count) {
    if (count < 0) {
        return -1;
    }
    // An empty read may come with a null buffer, which memcpy must not see.
    if (count == 0 || position >= bytes.size()) {
        return 0;
    }
    // Cannot wrap, because the test above has left the position below the size. With 10 bytes and
    // the position at 8, a read of 4 copies 2, and the next read returns 0.
    const uint64_t available = std::min<uint64_t>(static_cast<uint64_t>(count), bytes.size() - position);
    std::memcpy(buffer, bytes.data() + position, available);
    position += available;
    return static_cast<int64_t>(available);
}

bool MemoryFile::Seek(uint64_t offset) {
    position = offset;
    return true;
}

namespace {

std::filesystem::path& ScratchFolder() {
    static std::filesystem::path folder;
    return folder;
}

void RemoveScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(ScratchFolder(), ignored);
}

} // namespace

void UseScratchBundle() {
    if (!ScratchFolder().empty()) {
        return;
    }
    // One folder per process: parallel fuzzing jobs must not share their files.
    ScratchFolder() = std::filesystem::temp_directory_path() / ("halden-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(ScratchFolder());
    // The path was constructed before this registration, so at exit the handler runs before the
    // path is destroyed.
    std::atexit(RemoveScratchFolder);
    const std::string root = ScratchFolder().string() + "/";
    Platform::SetRootFolders(root, root);
    Platform::InitPaths();
    FileSystem_Initialise({});
}

void PutBundleFile(std::string_view name, std::span<const uint8_t> contents) {
    UseScratchBundle();
    const std::filesystem::path path = ScratchFolder() / name;
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the data is on its way
    // out of the buffer before a loader opens the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(contents.data()), static_cast<std::streamsize>(contents.size()));
}

// Both results are views into the input and live only as long as it does. The bytes "ab", 0, "cd"
// give the text "ab" and the rest "cd".
std::string_view TakeCString(std::span<const uint8_t> input, std::span<const uint8_t>& rest) {
    const auto end = std::find(input.begin(), input.end(), uint8_t{0});
    if (end == input.end()) {
        rest = input;
        return {};
    }
    const size_t length = static_cast<size_t>(end - input.begin());
    rest = input.subspan(length + 1);
    return {reinterpret_cast<const char*>(input.data()), length};
}

} // namespace fuzz
