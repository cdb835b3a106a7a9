#pragma once

// The layout of a save: tagged blocks, each padded to four bytes, with no file header.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

constexpr uint32_t kSaveVersion = 8;
constexpr size_t kMaxSaveFileSize = 102'400;
/// A block's tag and length.
constexpr size_t kSaveBlockHeaderSize = 8;

/// The data of each block, in the order of the file. Not owned. An empty block is left out of the file.
struct SaveBlocks {
    std::span<const uint8_t> simpleVars;
    std::span<const uint8_t> script;
    std::span<const uint8_t> garages;
    std::span<const uint8_t> player;
    std::span<const uint8_t> stats;
};

/// Nothing when the file would be too large.
std::optional<std::vector<uint8_t>> JoinSaveBlocks(const SaveBlocks& blocks);

/// Nothing unless the bytes are a whole save of this version; then `fault`, when given, says what is wrong.
std::optional<SaveBlocks> SplitSaveBlocks(std::span<const uint8_t> file, std::string* fault = nullptr);
