/*
 * Reads an archive in sequence through a file it does not own, descrambling on the way and keeping
 * its own count of the bytes consumed. The typed reads all go through ReadBytes, and the position
 * moves only after a complete success.
 */
#include "platform/WadStreamReader.h"

#include <algorithm>
#include <array>

#include "base/ByteReader.h"
#include "platform/File.h"

// A negative file size becomes 0, so that later reads fail instead of seeing a huge unsigned size.
WadStreamReader::WadStreamReader(IFile& archiveFile, WadEncoding archiveEncoding)
    : file(archiveFile), encoding(archiveEncoding),
      size(static_cast<uint64_t>(std::max<int64_t>(archiveFile.GetSize(), 0))) {
    file.Seek(0);
}

bool WadStreamReader::ReadBytes(void* buffer, uint64_t count) {
    const auto wanted = static_cast<int64_t>(count);
    // A count that passes the first test also fits int64_t, because the size came from one.
    if (count > GetRemaining() || file.Read(buffer, wanted) != wanted) {
        return false;
    }
    if (encoding == WadEncoding::Scrambled) {
        // Needs the position of the first byte read, so it must come before the advance.
        WadScramble({static_cast<uint8_t*>(buffer), count}, position);
    }
    position += count;
    return true;
}

bool WadStreamReader::ReadU32(uint32_t& value) {
    std::array<uint8_t, sizeof(value)> bytes = {};
    const bool succeeded = ReadBytes(bytes.data(), bytes.size());
    value = succeeded ? ByteReader(bytes).ReadU32() : 0;
    return succeeded;
}

bool WadStreamReader::ReadI32(int32_t& value) {
    uint32_t word = 0;
    const bool succeeded = ReadU32(word);
    value = static_cast<int32_t>(word);
    return succeeded;
}

bool WadStreamReader::ReadU64(uint64_t& value) {
    std::array<uint8_t, sizeof(value)> bytes = {};
    const bool succeeded = ReadBytes(bytes.data(), bytes.size());
    value = succeeded ? ByteReader(bytes).ReadU64() : 0;
    return succeeded;
}

bool WadStreamReader::Skip(uint64_t count) {
    if (count > GetRemaining() || !file.Seek(position + count)) {
        return false;
    }
    position += count;
    return true;
}
