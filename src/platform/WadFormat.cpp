/*
 * Hashes entry paths without regard to case, and XORs archive bytes by position, which undoes
 * itself when repeated.
 */
#include "platform/WadFormat.h"

#include "base/Hash.h"
#include "base/StringUtil.h"

uint32_t WadPathHash(std::string_view path) {
    return Crc32_String(ToLower(path));
}

void WadScramble(std::span<uint8_t> bytes, uint64_t position) {
    for (uint8_t& byte : bytes) {
        byte ^= kWadScrambleKey[position++ & 1];
    }
}
