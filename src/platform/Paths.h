#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/File.h"

namespace Platform {

/// A name within the bundle must fit into this many bytes with its terminator.
constexpr size_t kMaxPathLength = 260;

/// Says where the read-only bundle and the player's writable folder are. The host calls it before
/// `Initialise`; until then both are the working directory.
void SetRootFolders(std::string_view bundleFolder, std::string_view dataFolder);

/// Creates the writable folder when it does not exist yet, and clears it of the temporary files of writes that were
/// cut short. False when there is no folder.
bool InitPaths();

/// Both end in '/'.
const std::string& GetBundlePath();
const std::string& GetDataPath();

// Files in the writable folder: saves and settings.
std::unique_ptr<File> OpenDataFile(std::string_view name, FileMode mode);
bool RemoveDataFile(std::string_view name);
bool RenameDataFile(std::string_view from, std::string_view to);
/// See `FileReplacement::Begin`.
std::unique_ptr<FileReplacement> BeginDataFileReplacement(std::string_view name);
/// See `ReplaceFile`.
bool ReplaceDataFile(std::string_view name, std::span<const uint8_t> contents, std::string* fault = nullptr);

/// The path with every '\' turned into '/'.
std::string NormalisePath(std::string_view path);

/// `folder` (which ends in '/') plus `name`, spelt as on the disk. The game's data names its files
/// without regard to case. From the first component that does not exist, `name` is kept as it is.
std::string MatchPathCase(const std::string& folder, std::string_view name);

} // namespace Platform
