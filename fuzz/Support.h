#pragma once

// What every fuzz target shares: input held as a file, and a scratch folder that stands in for the bundle.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/File.h"

namespace fuzz {

/// The first byte of a texture target's input, which says what kind of file follows.
enum class TextureFile : uint8_t { Png = 0, Pvr = 1, PvrCube = 2, Dictionary = 3 };
constexpr size_t kNumTextureFiles = 4;

/// A read-only file over a copy of the input.
class MemoryFile final : public IFile {
public:
    explicit MemoryFile(std::span<const uint8_t> contents) : bytes(contents.begin(), contents.end()) {}

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void*, int64_t) override { return -1; }
    bool Seek(uint64_t offset) override;
    int64_t Tell() override { return static_cast<int64_t>(position); }
    int64_t GetSize() override { return static_cast<int64_t>(bytes.size()); }
    FileIntegrity GetIntegrityStatus() override { return FileIntegrity::Unverifiable; }

private:
    std::vector<uint8_t> bytes;
    uint64_t position = 0; ///< May lie beyond the end.
};

/// Makes a fresh folder the bundle and the writable folder, and mounts it, once per process.
void UseScratchBundle();

/// Writes the input as a file of the scratch bundle, where the game's file system finds it by `name`.
void PutBundleFile(std::string_view name, std::span<const uint8_t> contents);

/// Splits off the text before the first zero byte and sets `rest` to what follows it. Without a zero byte the text is
/// empty and `rest` is all of the input.
std::string_view TakeCString(std::span<const uint8_t> input, std::span<const uint8_t>& rest);

} // namespace fuzz
