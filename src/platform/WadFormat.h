#pragma once

// What the reader and the writer of WAD archives agree on. All integers are little-endian:
//
//   0     code, header word (not interpreted), format version; padding to the end of the sector
//   2048  u32 count, pairs of u32 (not interpreted)
//         u32 count, entries of 48 bytes in ascending order of their path hashes
//         u32 size, name block (not used for look-ups)
//         entry data, wherever the entries say

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

constexpr uint32_t kWadCode = 0x50574144; ///< "PWAD" as one word, so the file begins "DAWP".
constexpr uint32_t kWadVersion = 1;       ///< Other versions mount, but cannot be read.
constexpr uint32_t kWadSectorSize = 2048;
constexpr uint32_t kWadPairSize = 8;
constexpr uint32_t kWadEntrySize = 48;

/// The byte at position p of a scrambled archive is XORed with `kWadScrambleKey[p & 1]`.
constexpr std::array<uint8_t, 2> kWadScrambleKey = {0x5C, 0xB3};
/// XORed into an entry's CRC register, which starts at 0, to give its checksum.
constexpr uint32_t kWadIntegrityConstant = 0x48A1DE27;

enum class WadEncoding : uint8_t { Plain = 0, Scrambled = 1 };

struct WadEntry {
    uint32_t pathHash = 0; ///< See `WadPathHash`. Two reserved words follow in the file.
    uint32_t checksum = 0; ///< Of the descrambled data.
    uint64_t offset = 0;   ///< Bytes from the start of the archive.
    uint64_t size = 0;     ///< Bytes. Two reserved 64-bit words follow in the file.
};

/// The CRC-32 of the lower-cased path, whose separators must be '/'.
uint32_t WadPathHash(std::string_view path);

/// Scrambles or descrambles bytes that lie at `position` of the archive.
void WadScramble(std::span<uint8_t> bytes, uint64_t position);
