/*
 * Wraps C streams as files and replaces whole files without leaving a half-written one under the
 * real name. A replacement writes to a temporary file in the same folder, flushes it to the
 * device, closes it and only then renames it over the target. Failures travel through errno, so
 * the order of calls around an error matters. Temporaries that an interrupted run left behind are
 * found again by their name prefix.
 */
#include "platform/File.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <utility>

#include "base/Log.h"

// Starts at the current position, not at the beginning. A position at or past the end gives an
// empty vector, while a short read gives no value at all.
std::optional<std::vector<uint8_t>> ReadToEnd(IFile& file) {
    const int64_t position = file.Tell();
    const int64_t size = file.GetSize();
    if (position < 0 || size < 0) {
        return std::nullopt;
    }
    const int64_t count = size > position ? size - position : 0;
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    if (count > 0 && file.Read(bytes.data(), count) != count) {
        return std::nullopt;
    }
    return bytes;
}

namespace Platform {
namespace {

constexpr const char* kTemporaryPrefix = "tmp_";

/// Opening a pipe for reading can wait for ever, and the C library opens a folder for reading without complaint while
/// every read fails, so whatever is there and is no plain file is refused before it is opened.
bool IsNoPlainFile(const std::string& path) {
    struct stat status = {};
    if (stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode)) {
        return false; // Opening says why a missing file cannot be had.
    }
    // Set by hand because stat succeeded and left no error; `DescribeFileError` knows the second
    // code, which strerror does not.
    errno = S_ISDIR(status.st_mode) ? EISDIR : kNotAPlainFile;
    return true;
}

/// A folder put in the file's place between the look and the opening.
bool IsFolder(std::FILE* stream) {
    struct stat status = {};
    return fstat(fileno(stream), &status) == 0 && S_ISDIR(status.st_mode);
}

void ReportWriteFault(const std::string& path, std::string* fault) {
    // Built first, before logging or anything else can change errno.
    const std::string reason = std::string("cannot be written: ") + std::strerror(errno);
    if (fault != nullptr) {
        *fault = reason;
    } else {
        LogError("%s: %s", path.c_str(), reason.c_str());
    }
}

} // namespace

const char* DescribeFileError(int error) {
    return error == kNotAPlainFile ? "Not a plain file" : std::strerror(error);
}

std::unique_ptr<File> File::Open(const std::string& path, FileMode mode, int retries) {
    if ((mode != FileMode::Read && mode != FileMode::Write) || (mode == FileMode::Read && IsNoPlainFile(path))) {
        return nullptr;
    }
    const char* modeText = mode == FileMode::Read ? "rb" : "wb";
    std::FILE* stream = std::fopen(path.c_str(), modeText);
    // `retries` counts the attempts after the first, so 2 means up to three in all.
    for (int retry = 0; stream == nullptr && retry < retries; ++retry) {
        stream = std::fopen(path.c_str(), modeText);
    }
    if (stream == nullptr) {
        return nullptr;
    }
    // From here the object owns the stream, and its destructor closes it on every path.
    std::unique_ptr<File> file(new File(stream, mode));
    if (IsFolder(stream)) {
        // Closed before errno is set, because closing may change errno.
        file.reset();
        errno = EISDIR; // Callers tell the player why.
        return nullptr;
    }
    return file;
}

bool File::Remove(const std::string& path) {
    return unlink(path.c_str()) == 0;
}

bool File::Rename(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

File::~File() {
    std::fclose(stream);
}

int64_t File::Read(void* buffer, int64_t count) {
    if (mode != FileMode::Read || count < 0) {
        return -1;
    }
    if (count == 0) {
        return 0;
    }
    const size_t bytesRead = std::fread(buffer, 1, static_cast<size_t>(count), stream);
    // Fewer bytes without a stream error just means the end of the file, and the smaller count is
    // returned.
    if (bytesRead < static_cast<size_t>(count) && std::ferror(stream) != 0) {
        std::clearerr(stream); // The caller may try again.
        return -1;
    }
    return static_cast<int64_t>(bytesRead);
}

int64_t File::Write(const void* buffer, int64_t count) {
    if (mode != FileMode::Write || count < 0) {
        return -1;
    }
    if (count == 0) {
        return 0;
    }
    // Writing may lengthen the file, so the cached size is dropped and measured again on demand.
    size.reset();
    return static_cast<int64_t>(std::fwrite(buffer, 1, static_cast<size_t>(count), stream));
}

bool File::Seek(uint64_t offset) {
    // The limit is checked first, since a larger offset could turn negative in the cast.
    return offset <= static_cast<uint64_t>(std::numeric_limits<off_t>::max()) &&
           fseeko(stream, static_cast<off_t>(offset), SEEK_SET) == 0;
}

int64_t File::Tell() {
    return ftello(stream);
}

int64_t File::GetSize() {
    if (!size) {
        // Measuring moves the stream to its end, so the position is remembered and put back. The
        // result is kept until the next write.
        const off_t position = ftello(stream);
        fseeko(stream, 0, SEEK_END);
        size = ftello(stream);
        fseeko(stream, position, SEEK_SET);
    }
    return *size;
}

bool File::Flush() {
    // The order counts: fflush hands the C library's buffer to the system, ferror catches earlier
    // failed writes, and fsync then pushes the data to the device.
    return std::fflush(stream) == 0 && std::ferror(stream) == 0 && fsync(fileno(stream)) == 0;
}

FileReplacement::FileReplacement(std::string target, std::string temporaryPath, std::unique_ptr<File> openFile)
    : path(std::move(target)), temporary(std::move(temporaryPath)), file(std::move(openFile)) {}

std::unique_ptr<FileReplacement> FileReplacement::Begin(const std::string& path) {
    std::filesystem::path temporary(path);
    // "saves/a.dat" becomes "saves/tmp_a.dat". Staying in the same folder keeps the later rename
    // within one file system. Two replacements of the same path would share this file, so only one
    // may be open at a time.
    temporary.replace_filename(kTemporaryPrefix + temporary.filename().string());
    std::unique_ptr<File> file = File::Open(temporary, FileMode::Write);
    if (file == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<FileReplacement>(new FileReplacement(path, temporary, std::move(file)));
}

FileReplacement::~FileReplacement() {
    // The file is still open only if `Finish` was never called; the unfinished temporary is then
    // deleted and the target stays as it was.
    if (file != nullptr) {
        file.reset();
        File::Remove(temporary);
    }
}

// May be called once only, as it gives up the file whether it succeeds or not.
bool FileReplacement::Finish(std::span<const uint8_t> contents, std::string* fault) {
    const auto count = static_cast<int64_t>(contents.size());
    const bool written = file->Write(contents.data(), count) == count && file->Flush();
    // Closes the file before the rename and tells the destructor that there is nothing left to
    // clean up.
    file.reset();
    if (written && File::Rename(temporary, path)) {
        return true;
    }
    // Reported before the removal, which could overwrite errno.
    ReportWriteFault(path, fault);
    File::Remove(temporary);
    return false;
}

bool ReplaceFile(const std::string& path, std::span<const uint8_t> contents, std::string* fault) {
    const std::unique_ptr<FileReplacement> replacement = FileReplacement::Begin(path);
    if (replacement == nullptr) {
        ReportWriteFault(path, fault);
        return false;
    }
    return replacement->Finish(contents, fault);
}

// Looks at this folder only, not at subfolders. It goes by the prefix alone, so it must not run
// while a replacement in the folder is under way.
void RemoveLeftoverTemporaryFiles(const std::string& folder) {
    std::error_code error;
    // A folder that cannot be opened sets `error`, and the loop ends without a turn.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code ignored; // One that will not go does not keep the others.
        if (entry->path().filename().string().starts_with(kTemporaryPrefix) && entry->is_regular_file(ignored)) {
            std::filesystem::remove(entry->path(), ignored);
        }
    }
}

} // namespace Platform
