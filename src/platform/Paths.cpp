/*
 * Keeps the two root folders and builds every path below them. Data file calls only prepend the
 * writable folder, while bundle names go through a search that finds the spelling on the disk. The
 * roots are plain static state without a lock, so they are to be set before paths are built from
 * them.
 */
#include "platform/Paths.h"

#include "base/StringUtil.h"

#include <algorithm>
#include <filesystem>

namespace Platform {
namespace {

namespace fs = std::filesystem;

struct RootPaths {
    std::string bundle = "./";
    std::string data = "./";
};

RootPaths& Roots() {
    static RootPaths roots;
    return roots;
}

std::string AsFolder(std::string_view path) {
    // An empty folder becomes "./", so that a name joined to it stays relative and does not land
    // in the system's root.
    std::string folder(path.empty() ? "." : path);
    if (!folder.ends_with('/')) {
        folder += '/';
    }
    return folder;
}

std::string InDataFolder(std::string_view name) {
    return GetDataPath() + std::string(name);
}

bool Exists(const std::string& path) {
    std::error_code error;
    // The overload with an error code does not throw for a file system error; such a path counts
    // as absent.
    return fs::exists(path, error);
}

/// Among several spellings the lowest wins, so that the order of the listing does not matter.
std::string MatchName(const std::string& folder, const std::string& name) {
    if (Exists(folder + name)) {
        return name;
    }
    std::string best;
    std::error_code error;
    // A folder that cannot be listed gives the end iterator at once, and the name is then kept as
    // it was asked for.
    for (fs::directory_iterator entry(folder, error), end; entry != end; entry.increment(error)) {
        const std::string candidate = entry->path().filename();
        if (EqualsIgnoreCase(candidate, name) && (best.empty() || candidate < best)) {
            best = candidate;
        }
    }
    // Keeping an unmatched name lets a file that is about to be created have the caller's
    // spelling.
    return best.empty() ? name : best;
}

} // namespace

void SetRootFolders(std::string_view bundleFolder, std::string_view dataFolder) {
    Roots() = {AsFolder(bundleFolder), AsFolder(dataFolder)};
}

bool InitPaths() {
    std::error_code error;
    fs::create_directories(GetDataPath(), error);
    RemoveLeftoverTemporaryFiles(GetDataPath());
    // The folder itself is checked, since create_directories also returns false when it already
    // existed.
    return fs::is_directory(GetDataPath(), error);
}

const std::string& GetBundlePath() {
    return Roots().bundle;
}

const std::string& GetDataPath() {
    return Roots().data;
}

std::unique_ptr<File> OpenDataFile(std::string_view name, FileMode mode) {
    return File::Open(InDataFolder(name), mode);
}

bool RemoveDataFile(std::string_view name) {
    return File::Remove(InDataFolder(name));
}

bool RenameDataFile(std::string_view from, std::string_view to) {
    return File::Rename(InDataFolder(from), InDataFolder(to));
}

std::unique_ptr<FileReplacement> BeginDataFileReplacement(std::string_view name) {
    return FileReplacement::Begin(InDataFolder(name));
}

bool ReplaceDataFile(std::string_view name, std::span<const uint8_t> contents, std::string* fault) {
    return ReplaceFile(InDataFolder(name), contents, fault);
}

std::string NormalisePath(std::string_view path) {
    std::string result(path);
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

std::string MatchPathCase(const std::string& folder, std::string_view name) {
    const std::string relative = NormalisePath(name);
    // An exact spelling needs a single lookup and no listing of folders.
    if (Exists(folder + relative)) {
        return folder + relative;
    }
    std::string path = folder;
    size_t start = 0;
    for (size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', start)) {
        // Each component is matched inside the folder already corrected. For "Data/a.png" with
        // "data/A.png" on the disk, the loop appends "data/" and the last step adds "A.png".
        path += MatchName(path, relative.substr(start, slash - start)) + '/';
        start = slash + 1;
    }
    return path + MatchName(path, relative.substr(start));
}

} // namespace Platform
