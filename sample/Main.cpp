/*
 * Fills a bundle from the source tree and writes it out, then has the game build the level files
 * from that written copy. The first write must come before `BuildWorld`, because the game works on
 * the folder and not on the bundle in memory.
 */
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <exception>
#include <string>

#include "base/Log.h"
#include "sample/Bundle.h"
#include "sample/Content.h"
#include "sample/Progress.h"
#include "sample/WorldBuild.h"

int main(int argc, char** argv) {
    std::string source;
    std::string output;
    std::string game;
    CLI::App app("Generates Halden's sample bundle.");
    app.add_option("--source", source, "The root of the source tree")->required()->check(CLI::ExistingDirectory);
    app.add_option("--output", output, "The folder to write the bundle into")->required();
    app.add_option("--game", game, "The game, which builds the level files")->required()->check(CLI::ExistingFile);
    CLI11_PARSE(app, argc, argv);

    try {
        sample::Bundle bundle(source);
        sample::AddContent(bundle);
        bundle.Write(output);
        sample::ReportStage("level files");
        sample::BuildWorld(bundle, output, game);
        sample::ReportStage("packing");
        // The level files now exist only in the bundle, so this second write puts them into the
        // folder.
        bundle.Write(output);
    } catch (const std::exception& error) {
        LogError("%s", error.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
