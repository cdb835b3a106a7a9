#include "base/ByteWriter.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/menus/Options.h"
#include "host/GraphicsSettings.h"
#include "platform/Paths.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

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

} // namespace
