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

constexpr const char* kLevelFiles[] = {"Models/indust.lvz", "Models/indust.img"};
/// The uncompressed form of the ".lvz" file.
constexpr const char* kLeftover = "Models/indust.dir";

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

} // namespace

void BuildWorld(Bundle& bundle, const fs::path& folder, const fs::path& game) {
    const fs::path userFolder = folder / "builder";
    const bool built = Run({game, "--headless", "--size", "64x64", "--language", "en", "--bundle", folder, "--user-dir",
                            userFolder, "--build-world", "1"});
    fs::remove_all(userFolder);
    if (!built) {
        throw std::runtime_error(game.string() + " --build-world 1 failed on " + folder.string());
    }
    for (const char* path : kLevelFiles) {
        bundle.AddFile(path, bundle.ReadSource(fs::absolute(folder / path)));
        fs::remove(folder / path);
    }
    fs::remove(folder / kLeftover);
}

} // namespace sample
