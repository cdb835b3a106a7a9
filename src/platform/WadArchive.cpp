/*
 * Mounts a WAD archive and hands out its entries as read-only files. Opening runs four table
 * readers in file order over one WadStreamReader; afterwards look-ups use only the sorted entry
 * table, and entry data comes through ReadAt, which open entries share under one mutex. An entry
 * that is read from its start to its end without a seek builds up a CRC, and a mismatch found when
 * it is closed sets a flag for the whole process.
 */
#include "platform/WadArchive.h"

#include <algorithm>
#include <atomic>
#include <limits>

#include "base/ByteReader.h"
#include "base/Hash.h"
#include "base/Log.h"
#include "platform/WadStreamReader.h"

namespace {

// Marks the file position as lost, so that the next ReadAt at any real offset has to seek.
constexpr uint64_t kUnknownPosition = std::numeric_limits<uint64_t>::max();
constexpr size_t kReservedBytesAfterHash = 8;

std::atomic<bool> gIntegrityFailure = false;

/// Reads a table's length and checks that so many records fit into the rest of the file.
bool ReadCount(WadStreamReader& reader, uint32_t recordSize, uint32_t& count) {
    // Dividing the remainder instead of multiplying the count cannot overflow, and it bounds the
    // count before a table is allocated. With 100 bytes left and 48-byte records, 100 / 48 gives
    // 2, so a count of 3 is refused.
    return reader.ReadU32(count) && count <= reader.GetRemaining() / recordSize;
}

bool ReadEntry(WadStreamReader& reader, WadEntry& entry) {
    // The record is taken whole, so the stream stands at the next one although the fields below
    // use only its first 4 + 8 + 4 + 8 + 8 = 32 bytes.
    std::array<uint8_t, kWadEntrySize> record = {};
    if (!reader.ReadBytes(record.data(), record.size())) {
        return false;
    }
    ByteReader fields(record);
    entry.pathHash = fields.ReadU32();
    fields.Skip(kReservedBytesAfterHash);
    entry.checksum = fields.ReadU32();
    entry.offset = fields.ReadU64();
    entry.size = fields.ReadU64();
    // Testing the offset first keeps the subtraction from wrapping. In a file of 1000 bytes,
    // offset 900 allows a size of up to 100, and offset 1000 only an empty entry.
    return entry.offset <= reader.GetSize() && entry.size <= reader.GetSize() - entry.offset;
}

} // namespace

WadArchive::WadArchive(FilePtr archiveFile, WadEncoding archiveEncoding)
    : file(std::move(archiveFile)), filePosition(kUnknownPosition), encoding(archiveEncoding) {}

std::shared_ptr<WadArchive> WadArchive::Open(FilePtr file, WadEncoding encoding) {
    if (!file) {
        return nullptr;
    }
    std::shared_ptr<WadArchive> archive(new WadArchive(std::move(file), encoding));
    // The reader moves the file without telling the archive, which is why filePosition starts out
    // as unknown and the first ReadAt seeks.
    WadStreamReader reader(*archive->file, encoding);
    const bool sound = archive->ReadHeader(reader) && archive->ReadPairTable(reader) &&
                       archive->ReadEntryTable(reader) && archive->ReadNameBlock(reader);
    return sound ? archive : nullptr;
}

bool WadArchive::ReadHeader(WadStreamReader& reader) {
    uint32_t code = 0;
    // The version is stored but not judged here; IsReadable does that later. Three words have been
    // read by now, so the skip covers 2048 - 12 = 2036 bytes.
    return reader.ReadU32(code) && code == kWadCode && reader.ReadU32(headerWord) && reader.ReadU32(version) &&
           reader.Skip(kWadSectorSize - reader.Tell() % kWadSectorSize);
}

bool WadArchive::ReadPairTable(WadStreamReader& reader) {
    uint32_t count = 0;
    if (!ReadCount(reader, kWadPairSize, count)) {
        return false;
    }
    pairs.resize(count);
    return std::all_of(pairs.begin(), pairs.end(), [&](std::array<uint32_t, 2>& pair) {
        return reader.ReadU32(pair[0]) && reader.ReadU32(pair[1]);
    });
}

bool WadArchive::ReadEntryTable(WadStreamReader& reader) {
    uint32_t count = 0;
    if (!ReadCount(reader, kWadEntrySize, count)) {
        return false;
    }
    entries.resize(count);
    for (WadEntry& entry : entries) {
        if (!ReadEntry(reader, entry)) {
            return false;
        }
    }
    // OpenEntry's binary search depends on this order. Equal hashes pass, and the search then
    // finds the first of them.
    return std::is_sorted(entries.begin(), entries.end(),
                          [](const WadEntry& a, const WadEntry& b) { return a.pathHash < b.pathHash; });
}

bool WadArchive::ReadNameBlock(WadStreamReader& reader) {
    uint32_t size = 0;
    if (!ReadCount(reader, 1, size)) {
        return false;
    }
    names.resize(size);
    return reader.ReadBytes(names.data(), size);
}

FilePtr WadArchive::OpenEntry(std::string_view path) {
    const uint32_t hash = WadPathHash(path);
    const auto entry =
        std::lower_bound(entries.begin(), entries.end(), hash,
                         [](const WadEntry& candidate, uint32_t key) { return candidate.pathHash < key; });
    // The lower bound is merely the first hash not below the key, so it still has to be compared.
    if (entry == entries.end() || entry->pathHash != hash) {
        return nullptr;
    }
    return std::make_unique<FSWadFile>(shared_from_this(), *entry, path);
}

bool WadArchive::ReadAt(void* buffer, uint64_t count, uint64_t offset, uint64_t& bytesRead) {
    const Platform::ScopedLock lock(&fileMutex);
    bytesRead = 0;
    const bool positioned = filePosition == offset || file->Seek(offset);
    const int64_t result = positioned ? file->Read(buffer, static_cast<int64_t>(count)) : -1;
    if (result < 0) {
        // After a failed seek or read the file may stand anywhere.
        filePosition = kUnknownPosition;
        return false;
    }
    bytesRead = static_cast<uint64_t>(result);
    filePosition = offset + bytesRead;
    if (encoding == WadEncoding::Plain) {
        return bytesRead == count;
    }
    // The key depends on the offset within the archive, not within the entry.
    WadScramble({static_cast<uint8_t*>(buffer), bytesRead}, offset);
    return true;
}

bool WadArchive::HasIntegrityFailure() {
    return gIntegrityFailure;
}

FSWadFile::FSWadFile(std::shared_ptr<WadArchive> owner, const WadEntry& archiveEntry, std::string_view entryPath)
    : archive(std::move(owner)), entry(archiveEntry), path(entryPath) {}

FSWadFile::~FSWadFile() {
    // An empty entry counts as fully read from the start: its CRC is still 0, so its checksum must
    // equal kWadIntegrityConstant.
    if (GetIntegrityStatus() == FileIntegrity::Failed) {
        LogError("%s: its contents do not match its checksum in the game archive", path.c_str());
        gIntegrityFailure = true;
    }
}

int64_t FSWadFile::Read(void* buffer, int64_t count) {
    if (!archive->IsReadable() || count < 0) {
        return -1;
    }
    if (position >= entry.size) {
        return 0;
    }
    // Stops at the entry's end, since other data of the archive may follow it.
    const uint64_t wanted = std::min(static_cast<uint64_t>(count), entry.size - position);
    uint64_t bytesRead = 0;
    if (!archive->ReadAt(buffer, wanted, entry.offset + position, bytesRead)) {
        return -1;
    }
    // ReadAt has already descrambled the bytes, as the checksum requires. A failed read returns
    // earlier and leaves both the CRC and the position as they were.
    if (readInOrder) {
        crc = Crc32_Update(crc, buffer, bytesRead);
    }
    position += bytesRead;
    return static_cast<int64_t>(bytesRead);
}

int64_t FSWadFile::Write(const void*, int64_t) {
    return -1;
}

bool FSWadFile::Seek(uint64_t offset) {
    // Even a seek to the current position, or one that fails, gives up the check for as long as
    // the entry is open.
    readInOrder = false;
    if (!archive->IsReadable()) {
        return false;
    }
    position = offset;
    return true;
}

FileIntegrity FSWadFile::GetIntegrityStatus() {
    if (position != entry.size || !readInOrder) {
        return FileIntegrity::Unverifiable;
    }
    return (crc ^ kWadIntegrityConstant) == entry.checksum ? FileIntegrity::Verified : FileIntegrity::Failed;
}
