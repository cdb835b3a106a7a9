/*
 * Checks by hand-made bundles what can be read back through the game's own file access and what is
 * refused on adding, then puts the full sample bundle through two wider checks. One runs the
 * generator program again and compares its folder with test::SampleBundleDir() byte by byte, with
 * ListFiles, ReadBytes and Generate as helpers. The other starts a game with pixels off, steps it
 * through five seconds and expects an empty log apart from lines that depend on the machine.
 */
#include "sample/Bundle.h"

#include "platform/FileAccess.h"
#include "streaming/ImageDirectory.h"
#include "support/GameFixture.h"
#include "support/LogCapture.h"
#include "support/Paths.h"
#include "support/TempBundle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sample {
namespace {

TEST(SampleBundle, GameFindsEveryKindOfContent) {
    test::TempDir source;
    source.WriteText("shaders/WorldVs.glsl", "void main() {}");
    source.WriteText("shaders/README.md", "Not a shader");
    Bundle bundle(source.Path());
    // The empty last argument puts the shader at the root, where it is read below as plain
    // WorldVs.glsl; README.md fails the .glsl filter.
    bundle.AddSourceFolder("shaders", ".glsl", "");
    bundle.AddFile("Data\\water.dat", ToBytes("sea"));
    bundle.AddLooseFile("Audio/a.mp3", ToBytes("a"));
    // This folder differs in case from the one above, yet both files must turn up under audio/.
    bundle.AddLooseFile("AUDIO/b.mp3", ToBytes("b"));
    bundle.AddImageEntry("crane.dff", ToBytes("crane"));

    test::TempBundle output;
    bundle.Write(output.Path());
    output.Remount();

    EXPECT_EQ(CFileAccess::ReadWholeFile("WorldVs.glsl"), ToBytes("void main() {}"));
    EXPECT_EQ(CFileAccess::ReadWholeFile("README.md"), std::nullopt);
    EXPECT_EQ(CFileAccess::ReadWholeFile("DATA/WATER.DAT"), ToBytes("sea"));
    EXPECT_EQ(CFileAccess::ReadWholeFile("audio/a.mp3"), ToBytes("a"));
    EXPECT_EQ(CFileAccess::ReadWholeFile("audio/b.mp3"), ToBytes("b"));
    // The five bytes of crane.dff still take up a whole sector, and the directory beside it holds
    // exactly one entry.
    EXPECT_EQ(CFileAccess::ReadWholeFile("Models/zrk3.img")->size(), kImageSectorSize);
    EXPECT_EQ(CFileAccess::ReadWholeFile("Models/zrk3.dir")->size(), kImageEntrySize);
}

TEST(SampleBundle, ContentThatWouldBeLostIsRefused) {
    Bundle bundle("");
    bundle.AddFile("Data/a.dat", {});
    bundle.AddImageEntry("a.dff", {});
    // Apart from case and slash direction this is Data/a.dat again, so a lookup could not tell the
    // two apart.
    EXPECT_THROW(bundle.AddFile("DATA\\A.DAT", {}), std::invalid_argument);
    EXPECT_THROW(bundle.AddImageEntry("A.DFF", {}), std::invalid_argument);
    // The stem has 20 characters, but the extension counts too and brings the name to 24.
    EXPECT_THROW(bundle.AddImageEntry("twenty_characters_xx.dff", {}), std::invalid_argument);
}

/// Every file below `folder`, by its path from there.
std::vector<std::filesystem::path> ListFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.push_back(std::filesystem::relative(entry.path(), folder));
        }
    }
    // Directory iteration has no fixed order, so two lists can only be compared with == once they
    // are sorted.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, not an error.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool Generate(const std::filesystem::path& output) {
    std::vector<std::string> words = {(test::BuildDir() / "halden_generate_sample").string(),
                                      "--source",
                                      test::SourceDir().string(),
                                      "--output",
                                      output.string(),
                                      "--game",
                                      (test::BuildDir() / "halden").string()};
    // These pointers lead into the strings of words, which must neither change nor go away before
    // the spawn.
    std::vector<char*> arguments;
    for (std::string& word : words) {
        arguments.push_back(word.data());
    }
    // The argument array of a spawned program has to end with a null pointer.
    arguments.push_back(nullptr);
    // As the build runs it: the GL driver's own leaks and threads must not fail a sanitized run.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    // The child gets these settings through environ, and they stay set in this process afterwards.
    setenv("LP_NUM_THREADS", "0", 1);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);

    pid_t child = 0;
    int status = 0;
    // True only if the child started, was waited for, ended by itself rather than by a signal, and
    // returned success.
    return posix_spawn(&child, arguments[0], nullptr, nullptr, arguments.data(), environ) == 0 &&
           waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS;
}

// The build's own bundle is the first generation.
TEST(SampleBundle, ASecondGenerationGivesTheSameBytes) {
    test::TempDir second;
    ASSERT_TRUE(Generate(second.Path()));
    const std::vector<std::filesystem::path> files = ListFiles(test::SampleBundleDir());
    // Stops here if the lists differ, so that the loop below compares only paths found in both
    // folders.
    ASSERT_EQ(ListFiles(second.Path()), files);
    for (const std::filesystem::path& file : files) {
        EXPECT_TRUE(ReadBytes(second.Path() / file) == ReadBytes(test::SampleBundleDir() / file)) << file;
    }
}

// Every file that the game reads, from its start through the first seconds of play, is as it expects.
TEST(SampleBundleThread, TheGameLoadsAndPlaysItWithoutALoggedLine) {
    // Declared outside the inner block so that it outlives the game: lines logged during start,
    // play or teardown all count.
    LogCapture log;
    {
        test::GameFixture game({.pixels = false});
        game.StartNewGame();
        game.Step(5 * test::GameFixture::kFramesPerSecond);
    }
    // Without a session bus the keyring says once that it keeps its values in memory, and the start names the preferred
    // language; that is the machine, not the bundle.
    std::erase_if(log.lines, [](const std::string& line) {
        return line.starts_with("Desktop keyring: ") || line.starts_with("LANGUAGE ");
    });
    EXPECT_THAT(log.lines, testing::IsEmpty());
}

} // namespace
} // namespace sample
