/*
 * Computes two kinds of 32-bit text hash: a shift-and-add mix and a table-driven CRC. Both CRC
 * functions for text start from the same register and share one byte step, so they differ only in
 * case folding and in the result for empty text. Nothing changes between calls, since the table is
 * a constant.
 */
#include "base/Hash.h"

#include "base/StringUtil.h"

#include <array>
#include <span>

namespace {

constexpr uint32_t kCrcPolynomial = 0xEDB88320;
constexpr uint32_t kCrcStart = 0xFFFFFFFF;

constexpr std::array<uint32_t, 256> kCrcTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t byte = 0; byte < table.size(); ++byte) {
        uint32_t entry = byte;
        for (int bit = 0; bit < 8; ++bit) {
            entry = (entry >> 1) ^ ((entry & 1) != 0 ? kCrcPolynomial : 0);
        }
        table[byte] = entry;
    }
    return table;
}();

uint32_t CrcStep(uint32_t crc, uint8_t byte) {
    // The low byte of the register, mixed with the input byte, picks the table word; the other
    // three bytes move down.
    return kCrcTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
}

} // namespace

uint32_t HashOneAtATime(std::string_view text) {
    uint32_t hash = 0;
    for (const char character : text) {
        hash += static_cast<uint8_t>(character);
        hash += hash << 10;
        hash ^= hash >> 6;
    }
    hash += hash << 3;
    hash ^= hash >> 11;
    return hash + (hash << 15);
}

const uint32_t* Crc32_InitTable() {
    return kCrcTable.data();
}

// Passing the result back in as `crc` continues the same sum, so data may arrive in pieces.
uint32_t Crc32_Update(uint32_t crc, const void* bytes, size_t size) {
    for (const uint8_t byte : std::span(static_cast<const uint8_t*>(bytes), size)) {
        crc = CrcStep(crc, byte);
    }
    return crc;
}

uint32_t Crc32_String(std::string_view text) {
    // Without the test, empty text would give the start value, as it does in `NameKeyUpperCrc`.
    return text.empty() ? 0 : Crc32_Update(kCrcStart, text.data(), text.size());
}

uint32_t NameKeyUpperCrc(std::string_view name) {
    uint32_t crc = kCrcStart;
    for (const char character : name) {
        crc = CrcStep(crc, static_cast<uint8_t>(ToUpperAscii(character)));
    }
    return crc;
}
