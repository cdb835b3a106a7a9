#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "sample/Bytes.h"
#include "sample/writers/ImageArchiveWriter.h"
#include "sample/writers/WadWriter.h"

namespace sample {

/// The archive from which models, textures, collision and animation are streamed.
constexpr std::string_view kMainImageArchive = "Models/zrk3.img";

/// A bundle in the making. Every fault, such as a path that is added twice, throws.
class Bundle {
public:
    /// `checkout` is the root of the source tree.
    explicit Bundle(std::filesystem::path checkout) : sourceRoot(std::move(checkout)) {}

    /// An entry of "game.wad": the place for whatever the game opens through its file system.
    void AddFile(std::string_view path, Bytes data);
    /// A file of its own, for what is opened by its path on the disk: movies, music, native pictures.
    void AddLooseFile(std::string_view path, Bytes data);
    /// A file within an image archive. The archive and its ".dir" become entries of "game.wad".
    void AddImageEntry(std::string_view name, const Bytes& data, std::string_view imageArchive = kMainImageArchive);

    /// Reads a file of the source tree, such as "sample/data/handling.cfg".
    Bytes ReadSource(const std::filesystem::path& path) const;
    /// The files with this extension in a folder of the source tree, in order of their names.
    std::vector<std::filesystem::path> ListSources(const std::filesystem::path& folder,
                                                   std::string_view extension) const;
    /// Adds every file with this extension in a folder of the source tree as `prefix` + its name.
    void AddSourceFolder(const std::filesystem::path& folder, std::string_view extension, std::string_view prefix);

    /// Writes "game.wad" and the loose files. Equal content gives equal bytes.
    void Write(const std::filesystem::path& folder) const;

private:
    std::filesystem::path sourceRoot;
    WadWriter archive;
    std::map<std::string, Bytes> looseFiles;
    std::map<std::string, ImageArchiveWriter> imageArchives; ///< By path.
};

} // namespace sample
