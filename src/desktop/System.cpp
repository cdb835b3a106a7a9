/*
 * Answers what the game asks of the desktop: where its folders are, which language to use, how
 * much memory there is, and how to open a URL. The default folders are only worked out as paths;
 * CheckBundleFolder and PrepareUserFolder then test a folder, log why it is refused and return
 * false.
 */
#include "desktop/System.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "base/Log.h"

namespace Desktop {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBundleFolderName = "bundle";
constexpr const char* kUserFolderName = "halden";
constexpr const char* kFallbackLanguage = "en";

std::string gLanguageOverride;

fs::path FromEnvironment(const char* variable) {
    // Building a path from a null pointer is undefined, so an unset variable needs its own case.
    const char* value = std::getenv(variable);
    return value != nullptr ? value : "";
}

std::string GetDesktopLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    std::string code = kFallbackLanguage;
    // SDL ends the list with an entry whose language is null, so a null first entry means an empty
    // list. "en" with country "GB" becomes "en-GB".
    if (locales != nullptr && locales[0].language != nullptr) {
        code = locales[0].language;
        if (locales[0].country != nullptr) {
            code.append("-").append(locales[0].country);
        }
    }
    SDL_free(locales);
    return code;
}

// Returns false in every case, so that a check can log and fail in one expression.
bool Refuse(const std::string& folder, const char* role, const std::string& reason) {
    LogError("%s: cannot be used as the %s: %s", folder.c_str(), role, reason.c_str());
    return false;
}

} // namespace

std::string GetDefaultBundleFolder() {
    char* executableFolder = SDL_GetBasePath();
    const fs::path folder = executableFolder != nullptr ? executableFolder : "";
    SDL_free(executableFolder);
    return folder / kBundleFolderName;
}

std::string GetDefaultUserFolder() {
    // A relative value is ignored, as the XDG rules ask, and the path under HOME is used. Without
    // HOME the result is empty, which PrepareUserFolder refuses.
    if (const fs::path dataHome = FromEnvironment("XDG_DATA_HOME"); dataHome.is_absolute()) {
        return dataHome / kUserFolderName;
    }
    const fs::path home = FromEnvironment("HOME");
    return home.empty() ? fs::path() : home / ".local" / "share" / kUserFolderName;
}

bool CheckBundleFolder(const std::string& folder) {
    constexpr const char* kRole = "bundle";
    std::error_code error;
    const fs::directory_iterator listing(folder, error);
    if (error) {
        return Refuse(folder, kRole, error.message());
    }
    // A default-made iterator marks the end, so equality means that there is no first entry.
    if (listing == fs::directory_iterator()) {
        return Refuse(folder, kRole, "it is empty");
    }
    return true;
}

bool PrepareUserFolder(const std::string& folder) {
    constexpr const char* kRole = "user folder";
    if (folder.empty()) {
        LogError("There is no home folder to keep saves in; name one with --user-dir");
        return false;
    }
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        return Refuse(folder, kRole, error.message());
    }
    // Creating a file in a folder takes both write and search permission.
    return access(folder.c_str(), W_OK | X_OK) == 0 || Refuse(folder, kRole, "it is not writable");
}

std::string GetPreferredLanguage() {
    return gLanguageOverride.empty() ? GetDesktopLanguage() : gLanguageOverride;
}

void OverridePreferredLanguage(std::string_view code) {
    // An empty code lifts the override and brings the desktop's language back.
    gLanguageOverride = code;
}

uint64_t GetPhysicalMemory() {
    // sysconf gives -1 when it cannot tell, which becomes 0 bytes here. Widening before the
    // product keeps it in 64 bits.
    return static_cast<uint64_t>(std::max(sysconf(_SC_PHYS_PAGES), 0L)) * static_cast<uint64_t>(getpagesize());
}

void SilenceSoundOutput() {
    // The final 0 keeps a value that the user has already set. Must run before OpenAL Soft starts,
    // since it reads the variable then.
    setenv("ALSOFT_DRIVERS", "null", 0);
}

bool OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        // A query can carry a sign-in token: the log gets the address without it.
        const std::string shown = url.substr(0, url.find_first_of("?#"));
        LogError("%s: cannot be opened: %s", shown.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

} // namespace Desktop
