// Unpacks a built bundle into loose files, from which the fuzz targets take their seeds: every entry of "game.wad"
// under its own path, and every file of an image archive
// in a folder named after the archive ("Models/zrk3.img-files/"). Also writes small archives for the
// archive target, in its input layout.
//
//     halden_fuzz_seeds <bundle folder> <output folder>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "fuzz/Support.h"
#include "platform/FileSystem.h"
#include "platform/WadArchive.h"
#include "platform/WadStreamReader.h"
#include "sample/writers/WadWriter.h"
#include "streaming/ImageDirectory.h"

namespace {

using Files = std::map<std::string, std::vector<uint8_t>>;

/// Seeds of the archive target hold a few of the smallest entries, so that mutations stay cheap.
constexpr size_t kEntriesPerArchiveSeed = 4;
constexpr size_t kArchiveSeeds = 3;

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// The archive's name block: the paths of its entries, each ended by a zero byte.
std::vector<std::string> ReadEntryNames(IFile& file) {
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
        const size_t end = std::min(block.find('\0', start), block.size());
        if (end > start) {
            names.push_back(block.substr(start, end - start));
        }
        start = end + 1;
    }
    return names;
}

Files ReadArchive(const std::filesystem::path& path) {
    FilePtr file = Platform::File::Open(path.string(), Platform::FileMode::Read);
    if (!file) {
        return {};
    }
    const std::vector<std::string> names = ReadEntryNames(*file);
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
        const auto directory = files.find(GetImageDirectoryPath(name));
        if (!name.ends_with(".img") || directory == files.end()) {
            continue;
        }
        fuzz::MemoryFile directoryFile(directory->second);
        for (CImageEntry entry; ReadImageEntry(directoryFile, entry);) {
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

void WriteArchiveSeeds(const Files& files, const std::filesystem::path& folder) {
    std::vector<const Files::value_type*> bySize;
    for (const auto& file : files) {
        bySize.push_back(&file);
    }
    std::sort(bySize.begin(), bySize.end(), [](auto* a, auto* b) { return a->second.size() < b->second.size(); });
    for (size_t seed = 0; seed < kArchiveSeeds; ++seed) {
        sample::WadWriter writer;
        std::string paths;
        for (size_t index = seed; index < bySize.size() && index < (seed + 1) * kEntriesPerArchiveSeed; ++index) {
            writer.Add(bySize[index]->first, bySize[index]->second);
            paths += bySize[index]->first + "\n";
        }
        std::vector<uint8_t> input(paths.begin(), paths.end());
        input.push_back(0);
        const sample::Bytes archive = writer.Build();
        input.insert(input.end(), archive.begin(), archive.end());
        WriteFile(folder / ("archive" + std::to_string(seed)), input);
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
    std::filesystem::remove_all(output);
    for (const Files& set : {files, SplitImageArchives(files)}) {
        for (const auto& [name, bytes] : set) {
            WriteFile(output / "files" / name, bytes);
        }
    }
    WriteArchiveSeeds(files, output / "made" / "archives");
    return 0;
}
