// Unpacks a built bundle into loose files, from which the fuzz targets take their seeds: every entry of "game.wad"
// under its own path, and every file of an image archive
// in a folder named after the archive ("Models/zrk3.img-files/"). Also writes small archives for the
// archive target, in its input layout.
//
//     halden_fuzz_seeds <bundle folder> <output folder>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/Support.h"
#include "platform/FileSystem.h"
#include "platform/Inflate.h"
#include "platform/WadArchive.h"
#include "platform/WadStreamReader.h"
#include "render/world/LevelContents.h"
#include "sample/writers/WadWriter.h"
#include "streaming/ImageDirectory.h"

namespace {

using Files = std::map<std::string, std::vector<uint8_t>>;

/// Seeds of the archive target hold a few of the smallest entries, so that mutations stay cheap.
constexpr size_t kEntriesPerArchiveSeed = 4;
constexpr size_t kArchiveSeeds = 3;
/// Of each kind of texture file, the smallest few.
constexpr size_t kTextureSeedsPerKind = 8;

// Creates the parent folders first, because names such as "a/b/c.txt" become paths below the
// output folder. A file already there is replaced.
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// The archive's name block: the paths of its entries, each ended by a zero byte.
std::vector<std::string> ReadEntryNames(IFile& file) {
    // The count that follows the first sector gives the pairs to skip, and the next one the
    // entries to skip; the size of the name block comes after both. The reads depend on this
    // order, and the first that fails ends the chain with no names. Each count is widened to 64
    // bits before multiplying, so a large one cannot wrap.
    WadStreamReader reader(file, WadEncoding::Scrambled);
    uint32_t count = 0;
    uint32_t size = 0;
    if (!reader.Skip(kWadSectorSize) || !reader.ReadU32(count) || !reader.Skip(uint64_t{count} * kWadPairSize) ||
        !reader.ReadU32(count) || !reader.Skip(uint64_t{count} * kWadEntrySize) || !reader.ReadU32(size)) {
        return {};
    }
    std::string block(size, '\0');
    if (!reader.ReadBytes(block.data(), size)) {
        return {};
    }
    std::vector<std::string> names;
    for (size_t start = 0; start < block.size();) {
        // A last name without its zero byte runs to the end of the block, and empty names are
        // dropped. For a block of "a", zero, zero, "b", the names are "a" and "b"; start then
        // becomes 5, past the size of 4, and the loop ends.
        const size_t end = std::min(block.find('\0', start), block.size());
        if (end > start) {
            names.push_back(block.substr(start, end - start));
        }
        start = end + 1;
    }
    return names;
}

// Reads the archive twice: once for the names alone, then by opening each name through WadArchive,
// the same way the archive target asks for entries. Names that do not open or cannot be read
// through are left out. An empty result is what main takes as an unreadable archive.
Files ReadArchive(const std::filesystem::path& path) {
    FilePtr file = Platform::File::Open(path.string(), Platform::FileMode::Read);
    if (!file) {
        return {};
    }
    const std::vector<std::string> names = ReadEntryNames(*file);
    // Collecting the names has moved the position, so the file goes back to its start before the
    // archive takes ownership of it.
    file->Seek(0);
    const std::shared_ptr<WadArchive> archive = WadArchive::Open(std::move(file), WadEncoding::Scrambled);
    Files files;
    for (const std::string& name : names) {
        const FilePtr entry = archive ? archive->OpenEntry(name) : nullptr;
        if (auto bytes = entry ? ReadToEnd(*entry) : std::nullopt) {
            files[name] = std::move(*bytes);
        }
    }
    return files;
}

/// The files of every image archive whose directory lies beside it.
Files SplitImageArchives(const Files& files) {
    Files members;
    for (const auto& [name, bytes] : files) {
        // Both lookups use exact keys, so the suffix must be lower-case ".img" and the directory
        // must be an entry of the same bundle.
        const auto directory = files.find(GetImageDirectoryPath(name));
        if (!name.ends_with(".img") || directory == files.end()) {
            continue;
        }
        fuzz::MemoryFile directoryFile(directory->second);
        for (CImageEntry entry; ReadImageEntry(directoryFile, entry);) {
            // Positions and sizes count sectors: position 3 with size 2 covers the bytes from 3 to
            // 5 times the sector size. An entry reaching beyond the archive is left out whole, not
            // shortened, and one that repeats a name replaces the earlier one.
            const uint64_t start = uint64_t{entry.position} * kImageSectorSize;
            const uint64_t end = start + uint64_t{entry.size} * kImageSectorSize;
            if (end <= bytes.size()) {
                members[name + "-files/" + entry.name] = {bytes.begin() + static_cast<ptrdiff_t>(start),
                                                          bytes.begin() + static_cast<ptrdiff_t>(end)};
            }
        }
    }
    return members;
}

// The result points into the map, which must outlive it and keep its elements. The stable sort
// leaves files of equal size in path order, so the same bundle gives the same choice of seeds.
std::vector<const Files::value_type*> SortBySize(const Files& files) {
    std::vector<const Files::value_type*> bySize;
    for (const auto& file : files) {
        bySize.push_back(&file);
    }
    std::stable_sort(bySize.begin(), bySize.end(),
                     [](auto* a, auto* b) { return a->second.size() < b->second.size(); });
    return bySize;
}

void WriteArchiveSeeds(const Files& files, const std::filesystem::path& folder) {
    const std::vector<const Files::value_type*> bySize = SortBySize(files);
    for (size_t seed = 0; seed < kArchiveSeeds; ++seed) {
        sample::WadWriter writer;
        std::string paths;
        for (size_t index = seed; index < bySize.size() && index < (seed + 1) * kEntriesPerArchiveSeed; ++index) {
            writer.Add(bySize[index]->first, bySize[index]->second);
            // Each entry stored is also listed, so the target finds every path it asks for until
            // mutations change one.
            paths += bySize[index]->first + "\n";
        }
        std::vector<uint8_t> input(paths.begin(), paths.end());
        // The zero byte ends the path list; the target takes everything behind it as the archive.
        input.push_back(0);
        const sample::Bytes archive = writer.Build();
        input.insert(input.end(), archive.begin(), archive.end());
        WriteFile(folder / ("archive" + std::to_string(seed)), input);
    }
}

/// The texture target reads which kind of file follows from the first byte.
void WriteTextureSeeds(const Files& files, const std::filesystem::path& folder) {
    using fuzz::TextureFile;
    constexpr std::array<std::pair<std::string_view, TextureFile>, 3> kKinds = {
        {{".png", TextureFile::Png}, {".pvr", TextureFile::Pvr}, {".txd", TextureFile::Dictionary}}};
    for (const auto& [extension, kind] : kKinds) {
        const auto selector = static_cast<uint8_t>(kind);
        size_t written = 0;
        // Files come smallest first, so the first matches are the smallest of their kind. The
        // suffix is compared in lower case, and the count restarts for each kind, which the
        // selector in the file name keeps apart.
        for (const auto* file : SortBySize(files)) {
            std::string lower = file->first;
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
            if (lower.ends_with(extension) && written < kTextureSeedsPerKind) {
                std::vector<uint8_t> input = {selector};
                input.insert(input.end(), file->second.begin(), file->second.end());
                WriteFile(folder / ("texture" + std::to_string(selector) + "_" + std::to_string(written++)), input);
            }
        }
    }
}

/// The level geometry target reads the inflated directory behind its size, and then its first chunk. The directory and
/// the chunk with its header in front also go to `images`, as relocatable images of their own.
void WriteLevelSeeds(const Files& files, const std::filesystem::path& folder, const std::filesystem::path& images) {
    std::vector<uint8_t> inflated(kWorldDirectoryCapacity);
    for (const auto& [name, bytes] : files) {
        // Swaps the four-character suffix, so "a/b.lvz" looks for "a/b.img". For a name shorter
        // than four characters the subtraction wraps and substr takes the whole name; the suffix
        // test below then rejects it.
        const auto image = files.find(name.substr(0, name.size() - 4) + ".img");
        size_t size = 0;
        if (!name.ends_with(".lvz") || image == files.end() ||
            InflateBuffer(inflated, bytes, &size) != kInflateSuccess) {
            continue;
        }
        // The size goes out lowest byte first, as the target reads it: 0x00012345 becomes 45 23 01
        // 00.
        std::vector<uint8_t> input = {static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8),
                                      static_cast<uint8_t>(size >> 16), static_cast<uint8_t>(size >> 24)};
        input.insert(input.end(), inflated.begin(), inflated.begin() + static_cast<ptrdiff_t>(size));
        // The chunk's place is read from a relocated copy, which the seed itself must not be.
        std::vector<uint8_t> copy(inflated.begin(), inflated.begin() + static_cast<ptrdiff_t>(size));
        // Without a readable level the directory seeds are still written, only without a radar
        // tile or a chunk.
        const std::optional<WorldLevel> level =
            RelocBlob_Fixup(copy, {.tag = kWorldBlockTag}) != nullptr
                ? WorldLevel::Read(std::span<const uint8_t>(copy).subspan(sizeof(RelocBlobHeader)))
                : std::nullopt;
        std::string flat = name;
        std::replace(flat.begin(), flat.end(), '/', '_');
        WriteFile(images / (flat + ".directory"), {input.begin() + sizeof(uint32_t), input.end()});
        // Joins the header, which lies in the directory, to the stored bytes, which lie in the
        // image. The range is clipped to the image's end, and a start beyond it leaves the header
        // alone.
        const auto storedImage = [&](const WorldChunkRef& reference) {
            const auto* header = reinterpret_cast<const uint8_t*>(&reference.header);
            std::vector<uint8_t> stored(header, header + sizeof(reference.header));
            const size_t start = reference.GetImageOffset();
            const size_t end = std::min(image->second.size(), start + reference.GetStoredSize());
            if (start < end) {
                stored.insert(stored.end(), image->second.begin() + static_cast<ptrdiff_t>(start),
                              image->second.begin() + static_cast<ptrdiff_t>(end));
            }
            return stored;
        };
        if (level && !level->radarTiles.empty()) {
            WriteFile(images / (flat + ".radar"), storedImage(level->radarTiles.front()));
        }
        if (level && level->GetChunk(0) != nullptr) {
            const std::vector<uint8_t> chunk = storedImage(*level->GetChunk(0));
            WriteFile(images / (flat + ".chunk"), chunk);
            // The target takes the header from the directory's own reference, so here the chunk
            // goes in without it.
            input.insert(input.end(), chunk.begin() + sizeof(RelocBlobHeader), chunk.end());
        }
        WriteFile(folder / flat, input);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <bundle folder> <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path output = argv[2];
    const Files files = ReadArchive(std::filesystem::path(argv[1]) / kGameArchiveName);
    if (files.empty()) {
        std::fprintf(stderr, "%s: no readable %s\n", argv[1], kGameArchiveName);
        return 1;
    }
    // The old output goes only once the bundle has proved readable. This also clears "made", where
    // the made seeds tool writes, and that tool reads placement files from "files", so it has to
    // run after this one.
    std::filesystem::remove_all(output);
    Files everything = SplitImageArchives(files);
    // Inserting does not overwrite, so if an archive entry has the same path as a split member,
    // the member stays.
    everything.insert(files.begin(), files.end());
    for (const auto& [name, bytes] : everything) {
        WriteFile(output / "files" / name, bytes);
    }
    WriteArchiveSeeds(files, output / "made" / "archives");
    // Textures are chosen from the split image archives too, while the archive and level seeds use
    // only the entries of the game archive itself.
    WriteTextureSeeds(everything, output / "made" / "textures");
    WriteLevelSeeds(files, output / "made" / "levels", output / "made" / "images");
    return 0;
}
