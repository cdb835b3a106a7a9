/*
 * Makes a uniquely named folder in the system's temporary directory, reads and writes files there
 * by relative name, and deletes it all at the end. The byte versions go through the text versions,
 * whose binary mode leaves the content unchanged.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = fs::temp_directory_path() / "halden-test-XXXXXX";
    // mkdtemp replaces the six X characters in place, so the string afterwards holds the real
    // name.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create " + pattern);
    }
    root = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The overload with an error code reports a failed removal there instead of throwing out of a
    // destructor.
    fs::remove_all(root, ignored);
}

std::string TempDir::Path(std::string_view name) const {
    return root / name;
}

std::string TempDir::Write(std::string_view name, std::span<const uint8_t> bytes) const {
    return WriteText(name, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

std::string TempDir::WriteText(std::string_view name, std::string_view text) const {
    const fs::path path = root / name;
    fs::create_directories(path.parent_path());
    std::ofstream stream(path, std::ios::binary);
    // Flushing here brings a failed write to light while it can still be thrown.
    if (!(stream << text << std::flush)) {
        throw std::runtime_error("cannot write " + path.string());
    }
    return path;
}

std::vector<uint8_t> TempDir::Read(std::string_view name) const {
    const std::string text = ReadText(name);
    return {text.begin(), text.end()};
}

std::string TempDir::ReadText(std::string_view name) const {
    std::ifstream stream(root / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

bool TempDir::Contains(std::string_view name) const {
    return fs::exists(root / name);
}

} // namespace test
