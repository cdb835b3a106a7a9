#include "base/ByteWriter.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/menus/Options.h"
#include "host/GraphicsSettings.h"
#include "platform/Paths.h"
#include "support/GameFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        gOptions = {};
        Platform::SetRootFolders(folder.Path().string() + "/", folder.Path().string() + "/");
    }

    void Write(const std::vector<uint8_t>& bytes) const {
        std::ofstream(folder.Path() / "zrk_ntr.set", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::vector<uint8_t> Read() const {
        std::ifstream in(folder.Path() / "zrk_ntr.set", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    test::TempDir folder;
    CFrontEnd frontEnd;
};

/// The head and the fields that every version has, laid out by hand: music 77, effects 66, station 4, brightness 500,
/// language 2 (German), invert look on.
ByteWriter OldFile(int32_t version) {
    ByteWriter out;
    out.WriteText("ZRKKT");
    out.WriteI32(version);
    out.WriteZeros(51);
    out.WriteU8(0);  // camera switch
    out.WriteI32(0); // two camera settings
    out.WriteI32(0);
    out.WriteU8(1);     // mission tips
    out.WriteU8(66);    // effects volume
    out.WriteU8(77);    // music volume
    out.WriteU8(4);     // station
    out.WriteU8(0);     // audio byte
    out.WriteU8(0);     // front-end byte
    out.WriteU8(1);     // audio switch
    out.WriteI32(500);  // brightness
    out.WriteF32(2.0f); // view distance
    out.WriteU8(1);     // subtitles
    out.WriteU8(1);     // wide screen
    out.WriteU8(1);     // display switches
    out.WriteU8(1);
    out.WriteU8(0);     // language: English, as the game already has
    out.WriteF32(0.8f); // slider
    out.WriteU8(1);     // device switch
    out.WriteI32(2);    // tilt steering
    out.WriteU8(0);     // mirrored layout
    out.WriteU8(1);     // invert look
    out.WriteI32(2);    // display mode
    return out;
}

TEST_F(SettingsFile, AnOldVersionRestoresOnlyTheFieldsThatItHad) {
    ByteWriter file = OldFile(3);
    file.WriteU8(1); // Past the end of a version 3 file: ignored.
    file.WriteU8(0);
    Write(file.Take());
    Settings_Load(frontEnd);
    EXPECT_EQ(gOptions.musicVolume, 77);
    EXPECT_EQ(gOptions.effectsVolume, 66);
    EXPECT_EQ(gOptions.radioStation, 4);
    EXPECT_EQ(gOptions.brightness, 500);
    EXPECT_TRUE(gOptions.invertLook);
    EXPECT_EQ(gOptions.tiltSteering, TiltSteering::Strong);
    EXPECT_FALSE(gOptions.accelerateZone);
    EXPECT_TRUE(gOptions.gameSwitch);
    // Never kept from a file.
    EXPECT_FALSE(gOptions.wideScreen);
    EXPECT_FLOAT_EQ(gOptions.viewDistanceFactor, 1.2f);
    EXPECT_EQ(gOptions.displayMode, 1);
}

TEST_F(SettingsFile, VersionsFourAndFiveHaveSpareBytesAroundTheFirstGameSwitch) {
    for (const int32_t version : {4, 5}) {
        gOptions = {};
        ByteWriter file = OldFile(version);
        file.WriteU8(9);     // spare
        file.WriteU8(1);     // field 27 on
        file.WriteU8(9);     // spare
        file.WriteU8(0);     // field 28 off, in version 5 only
        file.WriteF32(0.1f); // field 29, which neither has
        Write(file.Take());
        Settings_Load(frontEnd);
        EXPECT_TRUE(gOptions.accelerateZone) << version;
        EXPECT_EQ(gOptions.gameSwitch, version == 4) << version;
        EXPECT_FLOAT_EQ(gOptions.cameraPitch, 0.6f) << version;
    }
}

TEST_F(SettingsFile, ValuesOutsideTheirRangeKeepTheirDefaults) {
    std::vector<uint8_t> bytes = OldFile(3).Take();
    bytes[71] = 200;  // music volume
    bytes[72] = 11;   // station: 0 after reading
    bytes[76] = 0x88; // brightness 5000 = 0x1388
    bytes[77] = 0x13;
    bytes[88] = 9; // language
    Write(bytes);
    Settings_Load(frontEnd);
    EXPECT_EQ(gOptions.musicVolume, 102);
    EXPECT_EQ(gOptions.radioStation, 0);
    EXPECT_EQ(gOptions.brightness, 336);
    EXPECT_EQ(gOptions.language, GameLanguage::English);
}

TEST_F(SettingsFile, AForeignOrMissingFileLeavesTheDefaults) {
    Settings_Load(frontEnd);
    EXPECT_FLOAT_EQ(gOptions.viewDistanceFactor, 1.0f);
    EXPECT_EQ(gOptions.musicVolume, 102);
    std::vector<uint8_t> notValid(896, ' ');
    const std::string_view mark = "THIS FILE IS NOT VALID YET";
    std::copy(mark.begin(), mark.end(), notValid.begin());
    for (const std::vector<uint8_t>& bytes : {notValid, std::vector<uint8_t>(896, 'x')}) {
        Write(bytes);
        Settings_Load(frontEnd);
        EXPECT_EQ(gOptions.musicVolume, 102);
        EXPECT_FLOAT_EQ(gOptions.viewDistanceFactor, 1.0f);
    }
}

TEST_F(SettingsFile, TheWrittenFileHasItsLayoutAndComesBack) {
    gOptions.musicVolume = 12;
    gOptions.lastSaveSlot = 4;
    gOptions.radioForNewVehicles = false;
    gOptions.launchCount = 7;
    Settings_Save(frontEnd);
    const std::vector<uint8_t> bytes = Read();
    ASSERT_EQ(bytes.size(), 896u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), "ZRKKT");
    EXPECT_EQ(bytes[5], 28);
    EXPECT_EQ(std::string(bytes.begin() + 9, bytes.begin() + 29), "stuffmorestuffevenmo");
    EXPECT_EQ(bytes[71], 12);
    EXPECT_EQ(bytes[132], 7); // launch counter
    EXPECT_EQ(bytes[880], 4); // last slot
    EXPECT_EQ(bytes[895], 0); // radio for new vehicles

    gOptions = {};
    Settings_Load(frontEnd);
    EXPECT_EQ(gOptions.musicVolume, 12);
    EXPECT_EQ(gOptions.lastSaveSlot, 4);
    EXPECT_EQ(gOptions.launchCount, 7u);
    EXPECT_FALSE(gOptions.radioForNewVehicles);
}

// Each kind of damage gets one line naming the file. A file that reads but is damaged is replaced at the next change of
// an option, as one of another game is; one that cannot be read at all is the player's, and is left as it is.
TEST_F(SettingsFile, EachDamagedFileIsNamedInOneLine) {
    namespace fs = std::filesystem;
    Settings_Save(frontEnd);
    const std::vector<uint8_t> whole = Read();
    const std::string path = folder.Path("zrk_ntr.set");
    const auto writing = [&](std::vector<uint8_t> bytes) { return [this, bytes] { Write(bytes); }; };
    const auto flipping = [&](size_t at, uint8_t mask) {
        std::vector<uint8_t> bytes = whole;
        bytes.at(at) ^= mask;
        return writing(bytes);
    };
    const struct {
        const char* what;
        std::function<void()> make;
        std::string fault;
    } cases[] = {
        {"empty", writing({}), "is empty"},
        {"cut in half", writing({whole.begin(), whole.begin() + 448}), "is cut short: its version 28 has more fields"},
        {"cut in its head", writing({whole.begin(), whole.begin() + 20}), "is cut short within its head"},
        {"a flipped magic", flipping(0, 0x01), "is not a settings file of this game"},
        {"a flipped version", flipping(5, 0x80), "is of version 156, and this game reads versions up to 28"},
        // The fields of version 12 end at byte 120.
        {"an older version", flipping(5, 0x10), "has 776 bytes more than its version 12 holds"},
        {"music at 200", flipping(71, 200 ^ 102),
         "the value at byte 71 is out of range, and that option keeps its default"},
        {"4 GiB", [&] { fs::resize_file(path, uint64_t{4} << 30); },
         "is 4294967296 bytes long, and only its first 896 are read"},
        {"a folder", [&] { fs::remove(path), fs::create_directory(path); },
         "cannot be read (Is a directory); it is kept as it is, and changes to the options are not saved"},
        // Opening a pipe for reading would wait for a writer for ever.
        {"a named pipe", [&] { fs::remove(path), mkfifo(path.c_str(), 0600); },
         "cannot be read (Not a plain file); it is kept as it is, and changes to the options are not saved"},
    };
    for (const auto& damage : cases) {
        SCOPED_TRACE(damage.what);
        fs::remove_all(path);
        Write(whole);
        damage.make();
        LogCapture log;
        Settings_Load(frontEnd);
        Settings_Save(frontEnd);
        EXPECT_THAT(log.lines, testing::ElementsAre("zrk_ntr.set: " + damage.fault));
        EXPECT_EQ(!fs::is_regular_file(path), damage.fault.starts_with("cannot be read"));
    }
    fs::remove_all(path);
    Write(whole);
    LogCapture log;
    Settings_Load(frontEnd);
    EXPECT_THAT(log.lines, testing::ElementsAre());
}

// A version's last field ends its file: a whole file of version 24 (the 896 bytes less fields 50 to 53, 7 bytes) is
// read without complaint.
TEST_F(SettingsFile, AWholeFileOfAnOlderVersionIsReadWithoutComplaint) {
    gOptions.lastSaveSlot = 4;
    Settings_Save(frontEnd);
    std::vector<uint8_t> bytes = Read();
    bytes[5] = 24;
    bytes.resize(889);
    Write(bytes);
    gOptions = {};
    LogCapture log;
    Settings_Load(frontEnd);
    EXPECT_THAT(log.lines, testing::ElementsAre());
    EXPECT_EQ(gOptions.lastSaveSlot, 4);
}

// Cut within its head, the file is still one of ours: the options that no menu reaches get their fixed values.
TEST_F(SettingsFile, AFileCutInItsHeadStillTakesTheFixedValues) {
    for (const size_t length : {size_t{7}, size_t{20}}) {
        gOptions = {};
        ByteWriter file;
        file.WriteText("ZRKKT");
        file.WriteI32(28);
        file.WriteText("stuffmorestuff");
        std::vector<uint8_t> bytes = file.Take();
        bytes.resize(length);
        Write(bytes);
        LogCapture log;
        Settings_Load(frontEnd);
        EXPECT_THAT(log.lines, testing::ElementsAre("zrk_ntr.set: is cut short within its head")) << length;
        EXPECT_FLOAT_EQ(gOptions.viewDistanceFactor, 1.2f) << length;
        EXPECT_EQ(gOptions.displayMode, 1) << length;
        EXPECT_EQ(gOptions.musicVolume, 102) << length;
    }
}

// The fields all lie at the start, so bytes after them cost the player none of the options.
TEST_F(SettingsFile, ALongerFileKeepsTheOptionsAtItsStart) {
    gOptions.musicVolume = 12;
    gOptions.lastSaveSlot = 4;
    Settings_Save(frontEnd);
    std::filesystem::resize_file(folder.Path() / "zrk_ntr.set", uint64_t{4} << 30);
    gOptions = {};
    Settings_Load(frontEnd);
    EXPECT_EQ(gOptions.musicVolume, 12);
    EXPECT_EQ(gOptions.lastSaveSlot, 4);
}

TEST_F(SettingsFile, AFileThatCannotBeReadIsNotReplaced) {
    namespace fs = std::filesystem;
    Settings_Save(frontEnd);
    const std::vector<uint8_t> before = Read();
    fs::permissions(folder.Path(), fs::perms::all);
    fs::permissions(folder.Path("zrk_ntr.set"), fs::perms::none);
    const test::ChildOutcome outcome = test::RunWithoutRoot([&] {
        if (access(folder.Path("zrk_ntr.set").c_str(), R_OK) == 0) {
            test::SkipChild();
        }
        LogCapture log;
        Settings_Load(frontEnd);
        gOptions.musicVolume = 3;
        Settings_Save(frontEnd);
        EXPECT_THAT(log.lines, testing::ElementsAre("zrk_ntr.set: cannot be read (Permission denied); it is kept as it "
                                                    "is, and changes to the options are not saved"));
    });
    if (outcome == test::ChildOutcome::Skipped) {
        GTEST_SKIP() << "this process reads the file whatever its permissions";
    }
    EXPECT_EQ(outcome, test::ChildOutcome::Passed);
    fs::permissions(folder.Path("zrk_ntr.set"), fs::perms::owner_read);
    EXPECT_EQ(Read(), before);
}

TEST_F(SettingsFile, AFailedWriteKeepsTheOldFileAndSaysSoOnce) {
    Settings_Save(frontEnd);
    const std::vector<uint8_t> before = Read();
    // A full disk takes the bytes and fails only when they are flushed.
    std::filesystem::create_symlink("/dev/full", folder.Path("tmp_zrk_ntr.set"));
    LogCapture log;
    gOptions.musicVolume = 3;
    Settings_Save(frontEnd);
    EXPECT_THAT(log.lines, testing::ElementsAre(testing::StartsWith(folder.Path("zrk_ntr.set") + ": ")));
    EXPECT_EQ(Read(), before);
    EXPECT_FALSE(folder.Contains("tmp_zrk_ntr.set"));
}

} // namespace
