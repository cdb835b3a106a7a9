#pragma once

#include "base/Vector.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

/// Appends little-endian fields to a buffer of its own.
///
/// A write that would pass the size limit fails the writer for good: it and all later ones are dropped.
class ByteWriter {
public:
    ByteWriter() = default;
    explicit ByteWriter(size_t sizeLimit) : sizeLimit(sizeLimit) {}

    bool Ok() const { return !failed; }
    size_t Size() const { return bytes.size(); }
    const std::vector<uint8_t>& Bytes() const { return bytes; }
    /// Hands the buffer over and leaves the writer empty.
    std::vector<uint8_t> Take() { return std::exchange(bytes, {}); }

    /// A number or an enumerator, as wide as its type.
    template <typename T>
    void Write(T value) {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
        WriteBytes(&value, sizeof(value));
    }

    void WriteU8(uint8_t value) { Write(value); }
    void WriteU16(uint16_t value) { Write(value); }
    void WriteU32(uint32_t value) { Write(value); }
    void WriteU64(uint64_t value) { Write(value); }
    void WriteI8(int8_t value) { Write(value); }
    void WriteI16(int16_t value) { Write(value); }
    void WriteI32(int32_t value) { Write(value); }
    void WriteI64(int64_t value) { Write(value); }
    void WriteF32(float value) { Write(value); }
    void WriteF64(double value) { Write(value); }
    void WriteBool(bool value) { WriteU8(value ? 1 : 0); }
    /// Three floats.
    void WriteVector(const CVector& value);

    void WriteBytes(const void* data, size_t size);
    void WriteBytes(std::span<const uint8_t> data) { WriteBytes(data.data(), data.size()); }
    /// The characters alone, with no terminator.
    void WriteText(std::string_view text) { WriteBytes(text.data(), text.size()); }
    /// The characters and a terminating zero.
    void WriteCString(std::string_view text);
    /// A field of exactly `size` bytes, padded with zeros. Text that fills the field has no terminator.
    void WriteFixedString(std::string_view text, size_t size);
    void WriteZeros(size_t size);
    /// Pads with zeros to the next multiple of `alignment`.
    void Align(size_t alignment);

    /// Overwrites bytes written earlier, such as a size that was not known then.
    void PatchBytes(size_t offset, const void* data, size_t size);
    void PatchU16(size_t offset, uint16_t value) { PatchBytes(offset, &value, sizeof(value)); }
    void PatchU32(size_t offset, uint32_t value) { PatchBytes(offset, &value, sizeof(value)); }

private:
    bool HasRoomFor(size_t size);

    std::vector<uint8_t> bytes;
    size_t sizeLimit = SIZE_MAX;
    bool failed = false;
};
