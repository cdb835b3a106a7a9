#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace test {

/// A fresh folder that is removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    const std::filesystem::path& Path() const { return root; }
    /// The full path of a name inside the folder.
    std::string Path(std::string_view name) const;

    /// Both create the folders on the way and return the file's full path.
    std::string Write(std::string_view name, std::span<const uint8_t> bytes) const;
    std::string WriteText(std::string_view name, std::string_view text) const;

    /// Both give nothing for a file that does not exist.
    std::vector<uint8_t> Read(std::string_view name) const;
    std::string ReadText(std::string_view name) const;

    bool Contains(std::string_view name) const;

private:
    std::filesystem::path root;
};

} // namespace test
