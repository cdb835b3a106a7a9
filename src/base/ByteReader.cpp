/*
 * Moves through the bytes by way of `Skip`, which does the bounds check for the reads and sets the
 * lasting failure. `Seek` checks its own target, and a failed move leaves the position where it
 * was.
 */
#include "base/ByteReader.h"

#include <algorithm>

bool ByteReader::ReadBytes(void* destination, size_t size) {
    const std::span<const uint8_t> source = ReadSpan(size);
    if (size == 0) {
        return Ok();
    }
    if (failed) {
        std::memset(destination, 0, size);
        return false;
    }
    std::memcpy(destination, source.data(), size);
    return true;
}

std::span<const uint8_t> ByteReader::ReadSpan(size_t size) {
    const size_t start = position;
    return Skip(size) ? bytes.subspan(start, size) : std::span<const uint8_t>();
}

ByteReader ByteReader::ReadBlock(size_t size) {
    ByteReader block(ReadSpan(size));
    // Without this an empty block from a failed read would look like a valid block of size 0.
    block.failed = failed;
    return block;
}

std::string ByteReader::ReadFixedString(size_t size) {
    const std::span<const uint8_t> field = ReadSpan(size);
    return {field.begin(), std::find(field.begin(), field.end(), 0)};
}

std::string ByteReader::ReadCString() {
    const std::span<const uint8_t> rest = bytes.subspan(position);
    const auto length = static_cast<size_t>(std::find(rest.begin(), rest.end(), 0) - rest.begin());
    // With no zero in the rest, the length is all that is left, and one more byte fails the
    // reader: 3 bytes left ask for 4.
    return ReadFixedString(length + 1);
}

bool ByteReader::Skip(size_t size) {
    if (failed || size > Remaining()) {
        failed = true;
        return false;
    }
    position += size;
    return true;
}

bool ByteReader::Seek(size_t offset) {
    if (failed || offset > bytes.size()) {
        failed = true;
        return false;
    }
    position = offset;
    return true;
}

bool ByteReader::Align(size_t alignment) {
    // At position 13 with alignment 4 this skips 3; at 12 the outer remainder turns 4 into 0. The
    // alignment must not be 0.
    return Skip((alignment - position % alignment) % alignment);
}
