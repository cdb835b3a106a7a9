#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

enum class FileIntegrity : uint8_t {
    Unverifiable = 0, ///< No checksum, or the file was not read from start to end in order.
    Failed = 1,
    Verified = 2,
};

/// An open file, closed by destroying it. One thread uses it at a time.
class IFile {
public:
    IFile() = default;
    IFile(const IFile&) = delete;
    IFile& operator=(const IFile&) = delete;
    virtual ~IFile() = default;

    /// Returns the bytes read, which are fewer than asked at the end of the file, or -1.
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    /// Returns the bytes written, or -1 when the file cannot be written.
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    /// Moves to a byte offset from the start of the file.
    virtual bool Seek(uint64_t offset) = 0;
    virtual int64_t Tell() = 0;
    virtual int64_t GetSize() = 0;
    virtual FileIntegrity GetIntegrityStatus() = 0;
};

using FilePtr = std::unique_ptr<IFile>;

/// Everything from the file's position to its end; nothing when it does not all arrive.
std::optional<std::vector<uint8_t>> ReadToEnd(IFile& file);

namespace Platform {

/// The errno of a path that is there but is neither a plain file nor a folder. No open of the C library sets it.
inline constexpr int kNotAPlainFile = EMEDIUMTYPE;

/// The C library's words for an errno, and the game's own for `kNotAPlainFile`.
const char* DescribeFileError(int error);

enum class FileMode : int32_t { Read = 0, Write = 1 };

/// A file of the operating system.
class File final : public IFile {
public:
    /// Null, with errno set, when the file does not open after `retries` further attempts. Only plain files open
    /// for reading: a folder gives EISDIR, and a pipe, device or socket `kNotAPlainFile`, without being opened at all.
    /// Writing truncates.
    static std::unique_ptr<File> Open(const std::string& path, FileMode mode, int retries = 0);
    static bool Remove(const std::string& path);
    static bool Rename(const std::string& from, const std::string& to);

    ~File() override;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    bool Seek(uint64_t offset) override;
    int64_t Tell() override;
    int64_t GetSize() override;
    FileIntegrity GetIntegrityStatus() override { return FileIntegrity::Unverifiable; }

    /// Pushes what was written to the disk. False when this or any earlier write failed.
    bool Flush();

private:
    File(std::FILE* openStream, FileMode openMode) : stream(openStream), mode(openMode) {}

    std::FILE* stream = nullptr;
    FileMode mode = FileMode::Read;
    std::optional<int64_t> size; ///< Bytes; measured on first use and again after a write.
};

/// A replacement of a file under way: the temporary file beside it (its name with "tmp_" in front) is open, and the
/// contents may still be made. Dropped unfinished, it removes the temporary file.
class FileReplacement {
public:
    /// Null, with errno set, when the temporary file does not open.
    static std::unique_ptr<FileReplacement> Begin(const std::string& path);
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    ~FileReplacement();

    /// Writes the contents into the temporary file, flushes it and renames it over the file. On failure the old file
    /// is untouched, nothing is left over, and the reason goes into `fault`, or is logged as one line when no `fault`
    /// is given.
    bool Finish(std::span<const uint8_t> contents, std::string* fault = nullptr);

private:
    FileReplacement(std::string target, std::string temporaryPath, std::unique_ptr<File> file);

    std::string path;
    std::string temporary;
    std::unique_ptr<File> file; ///< Null once finished.
};

/// Both halves of a `FileReplacement` in one: a flushed temporary file renamed over `path`.
bool ReplaceFile(const std::string& path, std::span<const uint8_t> contents, std::string* fault = nullptr);

/// Removes what `ReplaceFile` left in the folder when the process was killed before its rename. Call it before
/// anything in the folder is written.
void RemoveLeftoverTemporaryFiles(const std::string& folder);

} // namespace Platform
