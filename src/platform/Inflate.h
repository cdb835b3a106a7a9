#pragma once

#include <cstdint>
#include <span>

/// zlib's "stream end": the only result of `InflateBuffer` that means success.
constexpr int kInflateSuccess = 1;

/// Inflates one complete zlib stream and returns zlib's result code. `inflatedSize`, when given,
/// receives the bytes written.
int InflateBuffer(std::span<uint8_t> destination, std::span<const uint8_t> source, size_t* inflatedSize = nullptr);
