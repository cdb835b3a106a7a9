#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/File.h"
#include "platform/Mutex.h"
#include "platform/WadFormat.h"

class WadStreamReader;

/// One archive file, whose entries any number of threads may read at once. Open entries share the
/// archive, so it outlives them all.
class WadArchive : public std::enable_shared_from_this<WadArchive> {
public:
    /// Null when the header or a table is wrong, or reaches beyond the end of the file.
    static std::shared_ptr<WadArchive> Open(FilePtr file, WadEncoding encoding);

    /// Null when there is no such entry. Case is ignored; separators must be '/'.
    FilePtr OpenEntry(std::string_view path);

    /// Reads from an offset of the archive. A scrambled archive reports a short read as a success.
    bool ReadAt(void* buffer, uint64_t count, uint64_t offset, uint64_t& bytesRead);

    bool IsReadable() const { return version == kWadVersion; }

    /// Whether any entry, of any archive, was closed after it had failed its checksum.
    static bool HasIntegrityFailure();

private:
    WadArchive(FilePtr archiveFile, WadEncoding archiveEncoding);

    bool ReadHeader(WadStreamReader& reader);
    bool ReadPairTable(WadStreamReader& reader);
    bool ReadEntryTable(WadStreamReader& reader);
    bool ReadNameBlock(WadStreamReader& reader);

    FilePtr file;
    Platform::Mutex fileMutex{"WadPhysicalFileMutex"}; ///< Holds a seek and its read together.
    uint64_t filePosition = 0;                         ///< Where `file` stands, to spare reads in order their seeks.
    WadEncoding encoding = WadEncoding::Plain;
    uint32_t headerWord = 0; ///< Kept, not interpreted; nor are the pairs and the names.
    uint32_t version = 0;
    std::vector<std::array<uint32_t, 2>> pairs;
    std::vector<WadEntry> entries; ///< In ascending order of their path hashes.
    std::vector<char> names;
};

/// An open entry of an archive.
class FSWadFile final : public IFile {
public:
    FSWadFile(std::shared_ptr<WadArchive> owner, const WadEntry& archiveEntry, std::string_view entryPath);
    ~FSWadFile() override;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    bool Seek(uint64_t offset) override;
    int64_t Tell() override { return static_cast<int64_t>(position); }
    int64_t GetSize() override { return static_cast<int64_t>(entry.size); }
    FileIntegrity GetIntegrityStatus() override;

private:
    std::shared_ptr<WadArchive> archive;
    WadEntry entry;
    std::string path;        ///< As it was opened; the archive knows its entries only by their hashes.
    uint64_t position = 0;   ///< Bytes from the start of the entry; may lie beyond its end.
    uint32_t crc = 0;        ///< Over everything read, while `readInOrder` holds.
    bool readInOrder = true; ///< Cleared by any seek.
};
