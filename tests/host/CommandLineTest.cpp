#include "support/Paths.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <sys/wait.h>

#include <regex>

namespace {

using testing::HasSubstr;

/// The account service starts before the game reads its bundle, and tells how it found the machine: the screen's kind,
/// and a keyring that cannot be used. Those lines are no mistakes.
std::string WithoutStartUpNotices(const std::string& errors) {
    static const std::regex kNotice("(\\*NOT\\* RETINA DISPLAY|RETINA DISPLAY|Desktop keyring: [^\n]*)\n");
    return std::regex_replace(errors, kNotice, "");
}

/// Runs the real executable, with a temporary folder as its working directory and its data home.
class CommandLineTest : public testing::Test {
protected:
    int Run(const std::string& arguments) {
        const std::string command = "cd '" + folder.Path().string() + "' && XDG_DATA_HOME=\"$PWD\" '" +
                                    (test::BuildDir() / "halden").string() + "' " + arguments + " >out 2>err";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    test::TempDir folder;
};

TEST_F(CommandLineTest, HeadlessRunSavesAPictureOfTheChosenSize) {
    ASSERT_EQ(Run("--headless --frames 3 --size 320x200 --screenshot a.png"), 0) << folder.ReadText("err");
    const std::vector<uint8_t> png = folder.Read("a.png");
    ASSERT_GT(png.size(), 24);
    // The header's width and height, big-endian.
    EXPECT_THAT(std::vector(&png[16], &png[24]), testing::ElementsAre(0, 0, 1, 64, 0, 0, 0, 200));
    EXPECT_TRUE(folder.Contains("halden"));
}

TEST_F(CommandLineTest, EachMistakeGetsOneLineAndAFailingStatus) {
    folder.WriteText("bad.replay", "1 button a down\n2 wave\n");
    std::filesystem::create_directory(folder.Path("empty"));
    // Catalogues of the account screens that end before their array does: one cut inside a string that holds a
    // bracket, and one of blanks.
    folder.WriteText("cut/Tavira/json/taviraAssets.json", R"([{"atlas":"]")");
    folder.WriteText("blank/Tavira/json/taviraAssets.json", " \n");
    const std::pair<std::string, std::string> cases[] = {
        {"--colour", "--colour"},
        {"--size 1280", "--size"},
        {"--size 0x720", "--size"},
        {"--frames -1", "--frames"},
        {"--build-world 5", "--build-world"},
        {"--replay none.replay", "none.replay"},
        {"--replay bad.replay", "bad.replay:2"},
        {"--bundle nowhere", "nowhere"},
        {"--bundle empty", "empty"},
        {"--headless --bundle .", "not a bundle"},
        {"--headless --bundle cut", "cut/Tavira/json/taviraAssets.json: is empty or cut short"},
        {"--headless --bundle blank", "blank/Tavira/json/taviraAssets.json: is empty or cut short"},
        {"--user-dir bad.replay/saves", "bad.replay/saves"},
        {"--frames 1", "no display"},
    };
    for (const auto& [arguments, named] : cases) {
        SCOPED_TRACE(arguments);
        EXPECT_GT(Run(arguments), 0);
        const std::string message = WithoutStartUpNotices(folder.ReadText("err"));
        EXPECT_THAT(message, HasSubstr(named));
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    }
}

TEST_F(CommandLineTest, AnUnknownLanguageIsNamedAndTheRunGoesOnInEnglish) {
    ASSERT_EQ(Run("--headless --frames 1 --size 64x64 --language zz"), 0);
    EXPECT_THAT(folder.ReadText("err"),
                HasSubstr("--language \"zz\": is no language that the game knows; English is used instead\n"));
    ASSERT_EQ(Run("--headless --frames 1 --size 64x64 --language pt-BR"), 0);
    EXPECT_THAT(folder.ReadText("err"), testing::Not(HasSubstr("--language")));
}

TEST_F(CommandLineTest, ScreenshotThatCannotBeSavedFailsTheRun) {
    EXPECT_GT(Run("--headless --frames 1 --size 64x64 --screenshot nowhere/a.png"), 0);
    EXPECT_THAT(folder.ReadText("err"), HasSubstr("nowhere/a.png"));
}

TEST_F(CommandLineTest, BuildWorldWritesTheChosenLevelIntoTheBundle) {
    std::filesystem::copy(test::SampleBundleDir(), folder.Path("bundle"), std::filesystem::copy_options::recursive);
    std::filesystem::remove(folder.Path("bundle/Models/commer.lvz"));
    ASSERT_EQ(Run("--headless --size 64x64 --bundle bundle --build-world 2"), 0) << folder.ReadText("err");
    EXPECT_TRUE(folder.Contains("bundle/Models/commer.lvz"));
}

TEST_F(CommandLineTest, HelpIsNoMistake) {
    EXPECT_EQ(Run("--help"), 0);
    EXPECT_THAT(folder.ReadText("out"), HasSubstr("--replay FILE"));
}

} // namespace
