/*
 * Appends go through `HasRoomFor`, which checks the limit before the buffer grows; patches only
 * overwrite bytes already there, and one out of range fails the writer too.
 */
#include "base/ByteWriter.h"

#include <algorithm>

void ByteWriter::WriteVector(const CVector& value) {
    WriteF32(value.x);
    WriteF32(value.y);
    WriteF32(value.z);
}

void ByteWriter::WriteBytes(const void* data, size_t size) {
    if (HasRoomFor(size)) {
        const auto* first = static_cast<const uint8_t*>(data);
        // `data` must not point into this writer's own buffer, which the insertion may move.
        bytes.insert(bytes.end(), first, first + size);
    }
}

void ByteWriter::WriteCString(std::string_view text) {
    WriteText(text);
    WriteU8(0);
}

void ByteWriter::WriteFixedString(std::string_view text, size_t size) {
    const std::string_view fitting = text.substr(0, size);
    WriteText(fitting);
    WriteZeros(size - fitting.size());
}

void ByteWriter::WriteZeros(size_t size) {
    if (HasRoomFor(size)) {
        bytes.resize(bytes.size() + size);
    }
}

void ByteWriter::Align(size_t alignment) {
    WriteZeros((alignment - bytes.size() % alignment) % alignment);
}

void ByteWriter::PatchBytes(size_t offset, const void* data, size_t size) {
    // The offset is tested first so that the subtraction cannot wrap.
    failed = failed || offset > bytes.size() || size > bytes.size() - offset;
    if (!failed) {
        std::copy_n(static_cast<const uint8_t*>(data), size, bytes.data() + offset);
    }
}

bool ByteWriter::HasRoomFor(size_t size) {
    // The buffer never outgrows the limit, so this difference cannot wrap, whereas adding `size`
    // could.
    failed = failed || size > sizeLimit - bytes.size();
    return !failed;
}
