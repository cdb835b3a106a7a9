#pragma once

#include <cstdint>

#include "platform/WadFormat.h"

class IFile;

/// Reads an archive's header and tables in order, from the start of the file. A read succeeds only
/// when all of its bytes arrive; a failed one yields 0.
class WadStreamReader {
public:
    WadStreamReader(IFile& archiveFile, WadEncoding archiveEncoding);

    bool ReadBytes(void* buffer, uint64_t count);
    bool ReadU32(uint32_t& value);
    bool ReadI32(int32_t& value);
    bool ReadU64(uint64_t& value);
    bool Skip(uint64_t count);

    uint64_t Tell() const { return position; }
    uint64_t GetSize() const { return size; }
    uint64_t GetRemaining() const { return size - position; }

private:
    IFile& file;
    WadEncoding encoding = WadEncoding::Plain;
    uint64_t size = 0;     ///< Of the whole file, in bytes.
    uint64_t position = 0; ///< Bytes consumed; never beyond `size`.
};
