/*
 * Decodes an archive's directory file record by record into a list of limited size and finds files
 * in it by a linear search. Entries get into the list through AddEntry alone, which ends their
 * names and keeps the limit, so the search can treat each name as a plain C string.
 */
#include "streaming/ImageDirectory.h"

#include "base/ByteReader.h"
#include "base/Log.h"
#include "base/StringUtil.h"
#include "platform/FileAccess.h"

#include <algorithm>
#include <array>

bool ReadImageEntry(IFile& file, CImageEntry& entry) {
    std::array<uint8_t, kImageEntrySize> record = {};
    if (file.Read(record.data(), record.size()) != static_cast<int64_t>(record.size())) {
        return false;
    }
    // The reads follow the record's layout: 4 + 4 + 24 bytes make up the 32.
    ByteReader fields(record);
    entry.position = fields.ReadU32();
    entry.size = fields.ReadU32();
    CopyString(entry.name, fields.ReadFixedString(kImageEntryNameSize));
    return true;
}

std::string GetImageDirectoryPath(std::string_view archivePath) {
    constexpr std::string_view kDirectoryExtension = "dir";
    const size_t last = archivePath.find_last_of("./\\");
    // A '.' in the name of a folder starts no extension.
    if (last == std::string_view::npos || archivePath[last] != '.') {
        return std::string(archivePath) + "." + std::string(kDirectoryExtension);
    }
    // The three letters after the '.' make way for "dir"; any that follow them stay.
    const size_t rest = std::min(last + 1 + kDirectoryExtension.size(), archivePath.size());
    // "city.img" becomes "city.dir", and "city.image" becomes "city.dirge".
    return std::string(archivePath.substr(0, last + 1)) + std::string(kDirectoryExtension) +
           std::string(archivePath.substr(rest));
}

CImageDirectory::CImageDirectory(size_t capacity) : capacity(capacity) {
    // AddEntry never goes beyond this reserve, so adding an entry does not move those already
    // there.
    entries.reserve(capacity);
}

bool CImageDirectory::AddEntry(const CImageEntry& entry) {
    CImageEntry terminated = entry;
    // Done before the capacity test because the log message prints the name. A name that fills all
    // 24 bytes loses its last one.
    terminated.name[kImageEntryNameSize - 1] = '\0';
    if (entries.size() >= capacity) {
        LogError("%s: no room in an image directory of %zu entries", terminated.name, capacity);
        return false;
    }
    entries.push_back(terminated);
    return true;
}

bool CImageDirectory::ReadDirFile(std::string_view path) {
    const FilePtr file(CFileAccess::Open(path, "rb"));
    if (!file) {
        return false;
    }
    // This only logs. The whole entries are still taken: 70 bytes give two, and the 6 left over
    // are dropped by ReadImageEntry.
    if (file->GetSize() % kImageEntrySize != 0) {
        LogError("%s: the last entry is cut short", std::string(path).c_str());
    }
    for (CImageEntry entry; ReadImageEntry(*file, entry);) {
        if (!AddEntry(entry)) {
            return false;
        }
    }
    return true;
}

bool CImageDirectory::FindEntry(std::string_view name, uint32_t& position, uint32_t& size) const {
    for (const CImageEntry& entry : entries) {
        if (EqualsIgnoreCase(entry.name, name)) {
            position = entry.position;
            size = entry.size;
            return true;
        }
    }
    return false;
}
