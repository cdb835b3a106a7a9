#include "desktop/Screenshot.h"
#include "platform/FileSystem.h"
#include "support/Paths.h"
#include "support/TempBundle.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

/// The rows of the picture that each line of text takes: the bold line and the small one below it.
struct Band {
    int top = 0;
    int bottom = 0;
};
constexpr Band kFirstLine{58, 86};
constexpr Band kSecondLine{108, 128};

/// As the game's archive holds it.
Desktop::Picture LegalPicture(const test::TempDir& scratch, const std::string& name) {
    const FilePtr file = FileSystem_Open("Textures_Shared/menu/" + name + ".png");
    if (!file) {
        throw std::runtime_error("no picture " + name);
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(file->GetSize()));
    file->Read(bytes.data(), static_cast<int64_t>(bytes.size()));
    std::optional<Desktop::Picture> picture = Desktop::LoadPng(scratch.Write(name + ".png", bytes));
    if (!picture) {
        throw std::runtime_error("no picture " + name);
    }
    return *picture;
}

bool BandsDiffer(const Desktop::Picture& a, const Desktop::Picture& b, Band band) {
    for (int y = band.top; y < band.bottom; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (a.At(x, y) != b.At(x, y)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

// Every line of the two legal screens is in the language that shows them; only the web address is the same in all.
TEST(LegalPictures, EveryLineIsInTheLanguageOfItsScreen) {
    test::TempBundle bundle;
    std::filesystem::create_symlink(test::SampleBundleDir() / "game.wad", bundle.Path() / "game.wad");
    bundle.Remount();
    const test::TempDir scratch;
    const Desktop::Picture english = LegalPicture(scratch, "LegalText_English");
    const Desktop::Picture englishSecond = LegalPicture(scratch, "LegalText_English_2");
    for (const char* language : {"French", "German", "Italian", "Spanish", "Russian", "Japanese", "Korean"}) {
        const Desktop::Picture first = LegalPicture(scratch, std::string("LegalText_") + language);
        const Desktop::Picture second = LegalPicture(scratch, std::string("LegalText_") + language + "_2");
        ASSERT_EQ(first.width, english.width);
        EXPECT_TRUE(BandsDiffer(first, english, kFirstLine)) << language;
        EXPECT_TRUE(BandsDiffer(first, english, kSecondLine)) << language;
        EXPECT_TRUE(BandsDiffer(second, englishSecond, kFirstLine)) << language;
        EXPECT_FALSE(BandsDiffer(second, englishSecond, kSecondLine)) << language << ": the address";
    }
}
