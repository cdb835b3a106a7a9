#pragma once

#include "base/Vector.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>

static_assert(std::endian::native == std::endian::little, "The game's files are little-endian");

/// Reads little-endian fields from a block of memory that it does not own.
///
/// Reading past the end fails the reader for good: that read and all later ones give zeros. So a parser reads a whole
/// record and asks `Ok` once; before it sizes anything by a count from the data, it asks `CanRead`.
class ByteReader {
public:
    ByteReader() = default;
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes(bytes) {}
    ByteReader(const void* data, size_t size) : bytes(static_cast<const uint8_t*>(data), size) {}

    bool Ok() const { return !failed; }
    /// Fails the reader, for a field whose value makes no sense.
    void Fail() { failed = true; }

    size_t Size() const { return bytes.size(); }
    size_t Position() const { return position; }
    size_t Remaining() const { return failed ? 0 : bytes.size() - position; }
    bool AtEnd() const { return Remaining() == 0; }
    /// Whether `count` records of `recordSize` bytes are left. Cannot overflow.
    bool CanRead(size_t count, size_t recordSize = 1) const {
        return !failed && (recordSize == 0 || count <= Remaining() / recordSize);
    }

    /// A number or an enumerator, as wide as its type.
    template <typename T>
    T Read() {
        static_assert((std::is_arithmetic_v<T> || std::is_enum_v<T>)&&!std::is_same_v<T, bool>);
        T value{};
        ReadBytes(&value, sizeof(value));
        return value;
    }

    uint8_t ReadU8() { return Read<uint8_t>(); }
    uint16_t ReadU16() { return Read<uint16_t>(); }
    uint32_t ReadU32() { return Read<uint32_t>(); }
    uint64_t ReadU64() { return Read<uint64_t>(); }
    int8_t ReadI8() { return Read<int8_t>(); }
    int16_t ReadI16() { return Read<int16_t>(); }
    int32_t ReadI32() { return Read<int32_t>(); }
    int64_t ReadI64() { return Read<int64_t>(); }
    float ReadF32() { return Read<float>(); }
    double ReadF64() { return Read<double>(); }
    /// One byte; anything but 0 is true.
    bool ReadBool() { return ReadU8() != 0; }
    /// Three floats.
    CVector ReadVector() { return {ReadF32(), ReadF32(), ReadF32()}; }

    /// Copies the next `size` bytes; on failure the destination is zeroed.
    bool ReadBytes(void* destination, size_t size);
    /// The next `size` bytes in place; empty on failure.
    std::span<const uint8_t> ReadSpan(size_t size);
    /// A reader over the next `size` bytes, failed if they are not there.
    ByteReader ReadBlock(size_t size);
    /// A field of `size` bytes, cut at its first zero.
    std::string ReadFixedString(size_t size);
    /// Text up to and including a terminating zero.
    std::string ReadCString();

    bool Skip(size_t size);
    bool Seek(size_t offset);
    /// Skips to the next multiple of `alignment` from the start.
    bool Align(size_t alignment);

private:
    std::span<const uint8_t> bytes;
    size_t position = 0;
    bool failed = false;
};
