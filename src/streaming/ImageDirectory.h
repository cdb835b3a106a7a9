#pragma once

// An image archive is a flat run of sectors in which every file starts on a sector. Its directory is a file of its
// own: nothing but entries of 32 bytes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class IFile;

constexpr uint32_t kImageSectorSize = 2048;
constexpr size_t kImageEntrySize = 32;
constexpr size_t kImageEntryNameSize = 24;

struct CImageEntry {
    uint32_t position = 0;               ///< The file's first sector.
    uint32_t size = 0;                   ///< Sectors.
    char name[kImageEntryNameSize] = {}; ///< With its extension; always terminated.
};

/// Reads the next entry of a directory file. False at its end; an entry that is cut short is dropped.
bool ReadImageEntry(IFile& file, CImageEntry& entry);

/// The archive's path with the three letters after its extension's '.' replaced by "dir", or with ".dir" added when it
/// has no extension.
std::string GetImageDirectoryPath(std::string_view archivePath);

/// Directory entries in memory.
class CImageDirectory {
public:
    explicit CImageDirectory(size_t capacity);

    /// Logs and refuses an entry beyond the capacity.
    bool AddEntry(const CImageEntry& entry);
    /// Appends the entries of a file of the current directory. False when it does not open or does not all fit.
    bool ReadDirFile(std::string_view path);
    void Clear() { entries.clear(); }

    /// Finds the first entry of exactly this name, whatever its case. Writes nothing when there is none.
    bool FindEntry(std::string_view name, uint32_t& position, uint32_t& size) const;

    std::span<const CImageEntry> GetEntries() const { return entries; }

private:
    std::vector<CImageEntry> entries;
    size_t capacity = 0;
};
