#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/File.h"

enum class SeekOrigin : int32_t {
    Start = 0,
    Current = 1,
    End = 2, ///< The offset counts back from the end.
};

/// How the data loaders read game files: names are relative to a current directory.
/// For one thread at a time. The operations on a file take null as a file that fails.
class CFileAccess {
public:
    /// Makes `directory` the current one; "" is the root.
    static void SelectDir(std::string_view directory);
    /// Descends into `directory`, or starts from the root when it begins with '\'.
    static void ChangeSubDir(std::string_view directory);

    /// What `Open` puts in front of every name. Both directory operations overwrite it.
    static void SetPathPrefix(std::string_view prefix);
    static const std::string& GetPathPrefix();

    /// A mode that begins with 'r' reads a game file; any other writes a loose file into the
    /// bundle. Logs a failure and returns null. Pass the file to `Close` or into a `FilePtr`.
    static IFile* Open(std::string_view name, const char* mode, int retries = 0);
    static void Close(IFile* file);

    /// Both return the bytes transferred: 0 on failure.
    static int64_t Read(IFile* file, void* buffer, int64_t count);
    static int64_t Write(IFile* file, const void* buffer, int64_t count);
    static bool Seek(IFile* file, int32_t offset, SeekOrigin origin = SeekOrigin::Start);

    /// Reads up to and including the next '\n', '\r' or zero byte and keeps what fits; "\r\n"
    /// thus yields a second, empty line. False at the end of the file.
    static bool ReadTextLine(IFile* file, char* buffer, size_t capacity);

    /// Reads the file and puts a zero byte behind it. Returns its size, or -1 when it does not
    /// open, cannot be read or does not fit with that terminator.
    static int64_t ReadWholeFile(std::string_view name, void* buffer, size_t capacity, const char* mode = "rb");
    /// The same for a file of any size, without a terminator.
    static std::optional<std::vector<uint8_t>> ReadWholeFile(std::string_view name);
};

void LogOpenFailure(std::string_view path, const char* mode);
