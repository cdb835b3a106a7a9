#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/File.h"

class WadArchive;

constexpr const char* kGameArchiveName = "game.wad";

struct PlatformInitParams {
    /// Folders searched within every mount, in order. The empty one is the mount itself.
    std::vector<std::string> searchPaths = {""};
};

/// A folder or an archive in which game files are looked up.
struct FileMount {
    std::string root;                    ///< The folder, or the prefix of the archive's paths; "" or ends in '/'.
    std::string archivePath;             ///< Where the archive was found; empty for a folder.
    std::shared_ptr<WadArchive> archive; ///< Null for a folder.
};

/// Mounts the bundle's folder and then its "game.wad", which therefore wins over loose files.
/// Mounts change only while no other thread opens files.
void FileSystem_Initialise(const PlatformInitParams& params);

/// The path of the bundle's "game.wad" when the file is there but is damaged or no archive, so that only loose files
/// are read; empty otherwise. The caller, who knows what the bundle must hold, tells the player.
const std::string& FileSystem_GetRefusedArchive();

/// Drops all mounts and search paths. Files that are still open stay readable.
void FileSystem_Shutdown();

/// Mounts a scrambled archive on top of the others. Null when it is damaged or no archive.
FileMount* FileSystem_MountWad(FilePtr file, std::string_view prefix);

/// Opens a game file for reading, whatever the case and the separators of its name. Null, with
/// nothing logged, when no mount has it. Any thread may call this.
FilePtr FileSystem_Open(std::string_view name, int retries = 0);
