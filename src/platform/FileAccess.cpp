/*
 * Gives the loaders stream-style calls over two backends: names opened for reading are looked up
 * in the mounts, names opened for writing become loose files in the bundle. One static record
 * holds the current directory and the prefix; the directory calls edit the first and copy it into
 * the second, and opening a file uses the prefix alone. Opened files leave as raw pointers owned
 * by the caller, while the whole-file readers wrap theirs in a FilePtr at once, so that each early
 * return closes it.
 */
#include "platform/FileAccess.h"

#include <algorithm>

#include "base/Log.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace {

constexpr int64_t kWholeFilePieceSize = 16384;

struct Directories {
    std::string current;
    std::string prefix;
};

Directories& State() {
    static Directories state;
    return state;
}

FilePtr OpenForWriting(const std::string& path) {
    // Equality is refused too, because the limit counts the terminator: 259 characters pass, 260
    // do not.
    if (path.size() >= Platform::kMaxPathLength) {
        return nullptr;
    }
    return Platform::File::Open(Platform::MatchPathCase(Platform::GetBundlePath(), path), Platform::FileMode::Write);
}

/// A failed read yields a zero byte, which ends the line.
char ReadCharacter(IFile& file) {
    char character = 0;
    return file.Read(&character, 1) == 1 ? character : '\0';
}

// Any short piece fails the whole read. A file of 40000 bytes is fetched as 16384, 16384 and 7232;
// a size of 0 reads nothing and succeeds.
bool ReadInPieces(IFile& file, char* buffer, int64_t size) {
    for (int64_t done = 0; done < size; done += kWholeFilePieceSize) {
        const int64_t piece = std::min(size - done, kWholeFilePieceSize);
        if (file.Read(buffer + done, piece) != piece) {
            return false;
        }
    }
    return true;
}

void LogFault(std::string_view name, const char* fault) {
    LogError("%s%s: %s", State().prefix.c_str(), std::string(name).c_str(), fault);
}

} // namespace

void LogOpenFailure(std::string_view path, const char* mode) {
    LogError("Could not open file '%s' in mode %s", std::string(path).c_str(), mode);
}

void CFileAccess::SelectDir(std::string_view directory) {
    std::string& current = State().current;
    current = directory;
    if (!current.empty() && !current.ends_with('/')) {
        current += '/';
    }
    SetPathPrefix(current);
}

void CFileAccess::ChangeSubDir(std::string_view directory) {
    std::string& current = State().current;
    if (directory.starts_with('\\')) {
        // A leading backslash drops the directory built up so far, so a lone backslash ends at the
        // root with an empty prefix.
        current.clear();
        directory.remove_prefix(1);
    }
    if (!directory.empty()) {
        current += directory;
        if (!directory.ends_with('\\')) {
            // Backslashes may mix with the slash that SelectDir appends, since both the read and
            // the write path turn them into slashes before touching the disk.
            current += '\\';
        }
    }
    SetPathPrefix(current);
}

void CFileAccess::SetPathPrefix(std::string_view prefix) {
    // The current directory stays as it was, so a later ChangeSubDir builds on that directory and
    // not on this prefix.
    State().prefix = prefix;
}

const std::string& CFileAccess::GetPathPrefix() {
    return State().prefix;
}

IFile* CFileAccess::Open(std::string_view name, const char* mode, int retries) {
    const std::string path = State().prefix + std::string(name);
    // Only the first letter of the mode counts, and the retries apply to reading alone.
    FilePtr file = mode[0] == 'r' ? FileSystem_Open(path, retries) : OpenForWriting(path);
    if (!file) {
        LogOpenFailure(path, mode);
    }
    return file.release();
}

void CFileAccess::Close(IFile* file) {
    delete file;
}

int64_t CFileAccess::Read(IFile* file, void* buffer, int64_t count) {
    // The file reports failure as -1; the clamp turns that into 0, so callers can add up results
    // without a sign check.
    return file != nullptr ? std::max<int64_t>(file->Read(buffer, count), 0) : 0;
}

int64_t CFileAccess::Write(IFile* file, const void* buffer, int64_t count) {
    return file != nullptr ? std::max<int64_t>(file->Write(buffer, count), 0) : 0;
}

bool CFileAccess::Seek(IFile* file, int32_t offset, SeekOrigin origin) {
    if (file == nullptr) {
        return false;
    }
    int64_t position = offset;
    if (origin == SeekOrigin::Current) {
        position = file->Tell() + offset;
    } else if (origin == SeekOrigin::End) {
        // With 100 bytes, an offset of 10 from the end gives position 90.
        position = file->GetSize() - offset;
    }
    // A negative position must be stopped before the cast, which would turn it into a huge
    // unsigned offset.
    return position >= 0 && file->Seek(static_cast<uint64_t>(position));
}

bool CFileAccess::ReadTextLine(IFile* file, char* buffer, size_t capacity) {
    if (file == nullptr || capacity == 0) {
        return false;
    }
    const int64_t start = file->Tell();
    if (start >= file->GetSize()) {
        return false;
    }
    size_t length = 0;
    char character = 0;
    do {
        character = ReadCharacter(*file);
        // One byte is kept back for the terminator. Characters that do not fit are still consumed,
        // so the next call starts on the next line: a capacity of 4 keeps "abc" of "abcdef".
        if (length + 1 < capacity) {
            buffer[length++] = character;
        }
    } while (character != '\n' && character != '\r' && character != '\0');
    buffer[length] = '\0';
    // A file that cannot be read must not look like an endless run of empty lines.
    return file->Tell() > start;
}

int64_t CFileAccess::ReadWholeFile(std::string_view name, void* buffer, size_t capacity, const char* mode) {
    const FilePtr file(Open(name, mode));
    if (!file) {
        return -1;
    }
    const int64_t size = file->GetSize();
    // A size equal to the capacity leaves no room for the terminator: a buffer of 16 takes at most
    // 15 bytes.
    if (size >= 0 && static_cast<uint64_t>(size) >= capacity) {
        LogFault(name, "too large");
        return -1;
    }
    char* text = static_cast<char*>(buffer);
    if (size < 0 || !ReadInPieces(*file, text, size)) {
        LogFault(name, "cannot be read");
        return -1;
    }
    text[size] = '\0';
    return size;
}

std::optional<std::vector<uint8_t>> CFileAccess::ReadWholeFile(std::string_view name) {
    const FilePtr file(Open(name, "rb"));
    if (!file) {
        return std::nullopt;
    }
    auto bytes = ReadToEnd(*file);
    if (!bytes) {
        LogFault(name, "cannot be read");
    }
    return bytes;
}
