#include "sample/WorldBuild.h"

#include "sample/Bundle.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sample {
namespace {

namespace fs = std::filesystem;

/// The levels that the sample has, and the names of their files.
struct BuiltLevel {
    const char* number = nullptr;
    const char* name = nullptr;
};
constexpr BuiltLevel kLevels[] = {{"1", "indust"}, {"2", "commer"}};
/// The ".dir" file is the uncompressed form of the ".lvz" file, and stays behind.
constexpr const char* kLevelFiles[] = {".lvz", ".img"};
constexpr const char* kLeftover = ".dir";

bool Run(std::vector<std::string> command) {
    std::vector<char*> arguments;
    for (std::string& word : command) {
        arguments.push_back(word.data());
    }
    arguments.push_back(nullptr);

    pid_t child = 0;
    int status = 0;
    return posix_spawn(&child, arguments[0], nullptr, nullptr, arguments.data(), environ) == 0 &&
           waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS;
}

void BuildLevel(Bundle& bundle, const fs::path& folder, const fs::path& game, const BuiltLevel& level) {
    const fs::path userFolder = folder / "builder";
    const bool built = Run({game, "--headless", "--size", "64x64", "--language", "en", "--bundle", folder, "--user-dir",
                            userFolder, "--build-world", level.number});
    fs::remove_all(userFolder);
    if (!built) {
        throw std::runtime_error(game.string() + " --build-world " + level.number + " failed on " + folder.string());
    }
    const std::string stem = std::string("Models/") + level.name;
    for (const char* extension : kLevelFiles) {
        const std::string path = stem + extension;
        bundle.AddFile(path, bundle.ReadSource(fs::absolute(folder / path)));
        fs::remove(folder / path);
    }
    fs::remove(folder / (stem + kLeftover));
}

} // namespace

void BuildWorld(Bundle& bundle, const fs::path& folder, const fs::path& game) {
    // Each build reads only the bundle as first written, so the order of the levels does not matter.
    for (const BuiltLevel& level : kLevels) {
        BuildLevel(bundle, folder, game, level);
    }
}

} // namespace sample
