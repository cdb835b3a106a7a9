#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// These hashes are stored in data files, so their arithmetic is fixed.

/// Jenkins' one-at-a-time hash, case-sensitive. Keys the classes of relocatable images.
uint32_t HashOneAtATime(std::string_view text);

/// The 256 words of the reflected CRC-32.
const uint32_t* Crc32_InitTable();
/// The CRC-32 register after `size` more bytes. Nothing is inverted, on entry or on exit.
uint32_t Crc32_Update(uint32_t crc, const void* bytes, size_t size);
/// CRC-32 from 0xFFFFFFFF with no final inversion, case-sensitive. The empty string gives 0.
uint32_t Crc32_String(std::string_view text);

/// The key by which models and other named resources are found: the CRC-32 of the name in upper case, from 0xFFFFFFFF
/// with no final inversion.
uint32_t NameKeyUpperCrc(std::string_view name);
