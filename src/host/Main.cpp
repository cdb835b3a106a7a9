/*
 * Parses the command line, which yields either launch options or a ready exit status, and then
 * lets one GameHost build a world or run the game.
 */
#include "host/CommandLine.h"
#include "host/GameHost.h"

#include <cstdlib>

namespace {

bool Play(const LaunchOptions& options) {
    const std::unique_ptr<GameHost> host = GameHost::Create(options);
    // A host that was not created counts as failure.
    return host != nullptr && (options.buildWorldLevel ? host->BuildWorld() : host->Run());
}

} // namespace

int main(int argc, char** argv) {
    const std::variant<LaunchOptions, int> parsed = ParseCommandLine(argc, argv);
    if (const int* status = std::get_if<int>(&parsed)) {
        return *status;
    }
    return Play(std::get<LaunchOptions>(parsed)) ? EXIT_SUCCESS : EXIT_FAILURE;
}
