/*
 * Resolves game file names against a list of mounts, each a folder or an archive, trying the
 * newest mount first. Initialisation adds the bundle folder and then its archive, and later
 * archives go on top. Opening a file only reads this shared state and takes no lock, which is why
 * the mounts must stay unchanged while other threads open files.
 */
#include "platform/FileSystem.h"

#include <deque>

#include "base/Hash.h"
#include "base/Log.h"
#include "platform/Paths.h"
#include "platform/WadArchive.h"

namespace {

struct FileSystem {
    std::deque<FileMount> mounts; ///< Oldest first. A deque keeps their addresses stable.
    std::vector<std::string> searchPaths;
    std::string refusedArchive; ///< The bundle's archive when it was there but would not mount.
};

FileSystem& State() {
    static FileSystem state;
    return state;
}

void MountGameArchive() {
    const std::string path = Platform::MatchPathCase(Platform::GetBundlePath(), kGameArchiveName);
    FilePtr file = Platform::File::Open(path, Platform::FileMode::Read);
    if (!file) {
        // A missing archive is no refusal: the recorded path stays empty and the loose files serve
        // alone.
        return;
    }
    if (FileMount* mount = FileSystem_MountWad(std::move(file), "")) {
        mount->archivePath = path;
    } else {
        State().refusedArchive = path;
    }
}

FilePtr OpenInMount(const FileMount& mount, const std::string& name, int retries) {
    if (mount.archive) {
        // Archive entries are found under the mount's prefix, with neither case matching on the
        // disk nor retries.
        return mount.archive->OpenEntry(mount.root + name);
    }
    return Platform::File::Open(Platform::MatchPathCase(mount.root, name), Platform::FileMode::Read, retries);
}

} // namespace

void FileSystem_Initialise(const PlatformInitParams& params) {
    Crc32_InitTable();
    FileSystem& state = State();
    state.searchPaths.insert(state.searchPaths.end(), params.searchPaths.begin(), params.searchPaths.end());
    state.mounts.push_back({Platform::GetBundlePath(), "", nullptr});
    MountGameArchive();
}

const std::string& FileSystem_GetRefusedArchive() {
    return State().refusedArchive;
}

void FileSystem_Shutdown() {
    State() = {};
}

FileMount* FileSystem_MountWad(FilePtr file, std::string_view prefix) {
    std::string root = Platform::NormalisePath(prefix);
    if (!root.empty() && !root.ends_with('/')) {
        // The slash keeps the prefix and an entry's name apart when they are simply joined.
        root += '/';
    }
    std::shared_ptr<WadArchive> archive = WadArchive::Open(std::move(file), WadEncoding::Scrambled);
    if (!archive) {
        return nullptr;
    }
    State().mounts.push_back({std::move(root), "", std::move(archive)});
    // The address survives later mounts, because adding at the end of a deque does not move its
    // elements.
    return &State().mounts.back();
}

FilePtr FileSystem_Open(std::string_view name, int retries) {
    const FileSystem& state = State();
    for (auto mount = state.mounts.rbegin(); mount != state.mounts.rend(); ++mount) {
        // Search paths are the inner loop, so a newer mount wins even through its last search
        // path. With paths "" and "hd", the archive is asked for x and hd/x before the folder is
        // asked for either.
        for (const std::string& searchPath : state.searchPaths) {
            const std::string folder = searchPath.empty() ? "" : searchPath + '/';
            const std::string candidate = Platform::NormalisePath(folder + std::string(name));
            if (candidate.size() >= Platform::kMaxPathLength) {
                // Another search path may be shorter and still fit, so only this candidate is
                // skipped.
                continue;
            }
            if (FilePtr file = OpenInMount(*mount, candidate, retries)) {
                return file;
            }
        }
    }
    return nullptr;
}
