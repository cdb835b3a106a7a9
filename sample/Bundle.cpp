/*
 * Collects a bundle in memory and writes it to disk in one go. Source files are read as soon as
 * they are added, but nothing is written before Write, which folds the image archives and their
 * directories into a copy of the game archive and then puts the loose files beside it. Faults
 * throw, so a caller that gets through has a complete bundle.
 */
#include "sample/Bundle.h"

#include <stdexcept>

#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "streaming/ImageDirectory.h"

namespace sample {
namespace {

namespace fs = std::filesystem;

// A short write counts as a failure, and so does a failed flush, since buffered data may meet an
// error only then.
void WriteFile(const fs::path& folder, const std::string& name, const Bytes& data) {
    // Folders that differ only in case are one folder to the game, so they must be one on the disk.
    const fs::path path = Platform::MatchPathCase(folder.string() + '/', name);
    fs::create_directories(path.parent_path());
    const auto file = Platform::File::Open(path, Platform::FileMode::Write);
    const auto size = static_cast<int64_t>(data.size());
    if (!file || file->Write(data.data(), size) != size || !file->Flush()) {
        throw std::runtime_error(path.string() + ": cannot be written");
    }
}

} // namespace

void Bundle::AddFile(std::string_view path, Bytes data) {
    archive.Add(path, std::move(data));
}

// The key is the normalised path, so two spellings that normalise alike are the same file, and the
// second one throws.
void Bundle::AddLooseFile(std::string_view path, Bytes data) {
    if (!looseFiles.emplace(Platform::NormalisePath(path), std::move(data)).second) {
        throw std::invalid_argument(std::string(path) + ": added twice");
    }
}

void Bundle::AddImageEntry(std::string_view name, const Bytes& data, std::string_view imageArchive) {
    // The first entry for a path creates its archive, so an archive that gets no entries is not
    // written.
    imageArchives[std::string(imageArchive)].Add(name, data);
}

Bytes Bundle::ReadSource(const fs::path& path) const {
    const FilePtr file = Platform::File::Open(sourceRoot / path, Platform::FileMode::Read);
    std::optional<Bytes> data = file ? ReadToEnd(*file) : std::nullopt;
    if (!data) {
        throw std::runtime_error((sourceRoot / path).string() + ": cannot be read");
    }
    // The bytes sit inside an optional, so a plain return would copy them.
    return std::move(*data);
}

// The results are relative to the source root, so they can go straight to ReadSource. The
// extension includes its dot, as in ".csv", and subfolders are not searched.
std::vector<fs::path> Bundle::ListSources(const fs::path& folder, std::string_view extension) const {
    std::vector<fs::path> paths;
    for (const fs::directory_entry& entry : fs::directory_iterator(sourceRoot / folder)) {
        if (entry.path().extension() == extension) {
            paths.push_back(folder / entry.path().filename());
        }
    }
    // A directory iterator has no specified order; without the sort, equal sources could give
    // different bundles.
    std::sort(paths.begin(), paths.end());
    return paths;
}

void Bundle::AddSourceFolder(const fs::path& folder, std::string_view extension, std::string_view prefix) {
    for (const fs::path& path : ListSources(folder, extension)) {
        AddFile(std::string(prefix) + path.filename().string(), ReadSource(path));
    }
}

void Bundle::Write(const fs::path& folder) const {
    // Working on a copy leaves the bundle unchanged, so a second Write does not add the image
    // archives twice.
    WadWriter complete = archive;
    for (const auto& [path, image] : imageArchives) {
        complete.Add(path, image.GetArchive());
        complete.Add(GetImageDirectoryPath(path), image.GetDirectory());
    }
    WriteFile(folder, kGameArchiveName, complete.Build());
    for (const auto& [path, data] : looseFiles) {
        WriteFile(folder, path, data);
    }
}

} // namespace sample
