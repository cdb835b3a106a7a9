/*
 * Reads and writes whole files below the documents folder. Both directions first pass the name
 * through resolve, which yields either a full path or a reason for the log, and open nothing when
 * it refuses. Reading also checks that the content is UTF-8; writing passes the bytes on
 * unchecked.
 */
#include "tavira/hal/common/UserFiles.h"

#include "platform/File.h"
#include "platform/Paths.h"
#include "tavira/hal/common/Debug.h"
#include "tavira/hal/ios/LinkAccountHolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>

namespace hal {
namespace {

namespace fs = std::filesystem;

// Checks the byte pattern only: the lead byte gives the length, and the bytes after it must be
// continuation bytes. An empty text is valid.
bool isValidUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<uint8_t>(text[i]);
        // The top bits of the lead byte decide: 0xC3 >> 5 is 6, so two bytes. A stray continuation
        // byte such as 0x80 matches no case and gives 0.
        const size_t length = lead < 0x80           ? 1
                              : (lead >> 5) == 0x06 ? 2
                              : (lead >> 4) == 0x0E ? 3
                              : (lead >> 3) == 0x1E ? 4
                                                    : 0;
        // A sequence cut off by the end of the text is refused here, before the loop below would
        // read past it.
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

/// The full path of a user file, or the reason why the name is refused.
bool resolve(const char* name, std::string& path, std::string& reason) {
    const std::string folder = getDocumentsPath();
    // A null name is treated as an empty one, which is refused below.
    const fs::path relative = name != nullptr ? name : "";
    if (folder.empty()) {
        reason = "there is no documents folder";
        return false;
    }
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) {
        reason = "\"" + relative.string() + "\" is not a name within the documents folder";
        return false;
    }
    for (const fs::path& component : relative) {
        // Whole components are compared, so "a..b" is accepted, while "a/../b" is refused although
        // it would end up inside the folder.
        if (component == "..") {
            reason = "\"" + relative.string() + "\" leaves the documents folder";
            return false;
        }
    }
    path = folder + "/" + relative.string();
    return true;
}

} // namespace

std::string getDocumentsPath() {
    std::string folder = Platform::GetDataPath();
    std::error_code error;
    // With the error code overload a missing folder gives false instead of an exception.
    if (!fs::is_directory(folder, error)) {
        return {};
    }
    // The size test keeps a lone "/" from being stripped to nothing.
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

bool readUserFile(const char* name, std::string& result) {
    std::string path, reason;
    if (!resolve(name, path, reason)) {
        debugPrint("readUserFile failed with error %s", reason.c_str());
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        debugPrint("readUserFile failed with error %s: cannot be opened", path.c_str());
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad() || !isValidUtf8(text)) {
        debugPrint("readUserFile failed with error %s: not a UTF-8 text", path.c_str());
        return false;
    }
    // The caller's string is touched only now, after every check has passed.
    result = std::move(text);
    return true;
}

void writeUserFile(const char* name, const std::string& contents) {
    std::string path, reason;
    if (!resolve(name, path, reason)) {
        debugPrint("writeToFile failed with error %s", reason.c_str());
        return;
    }
    // The length comes from the string's size, so zero bytes inside the contents are written too.
    const std::span bytes(reinterpret_cast<const uint8_t*>(contents.data()), contents.size());
    if (!Platform::ReplaceFile(path, bytes)) {
        debugPrint("writeToFile failed with error %s: cannot be written", path.c_str());
    }
}

void platformSignOut() {}

namespace LinkAccounts {
bool isLinkingAccounts() {
    return LinkAccountHolder::isLinkingAccounts();
}
} // namespace LinkAccounts

} // namespace hal
