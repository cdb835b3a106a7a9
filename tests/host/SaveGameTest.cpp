/*
 * Drives the save code from end to end: sets the game's globals, saves them to a slot, then reads
 * the file's bytes, or damages them and loads them back. SaveGame_SelectLoadSlot chooses the slot
 * and SaveGame_ReadBlocks restores from it, in that order; SaveGame_ScanSlots looks at the slots
 * anew once a test has changed the folder by hand. The clock, the options and the menu belong to
 * the whole process, so tests set the values that they compare later. Some work in a child
 * process, to begin with fresh globals, to be killed, or to give up rights.
 */
#include "host/save/SaveGame.h"

#include "base/ByteReader.h"
#include "base/FrameTimer.h"
#include "control/Cheats.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "control/camera/CameraTypes.h"
#include "effects/GameClock.h"
#include "effects/sky/WeatherCycle.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/menus/MapView.h"
#include "frontend/menus/Options.h"
#include "host/GameState.h"
#include "host/GameTick.h"
#include "host/save/SaveFile.h"
#include "peds/player/PlayerInfo.h"
#include "platform/Paths.h"
#include "script/ScriptEngine.h"
#include "support/FakeOnlineService.h"
#include "support/GameFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <string_view>
#include <tuple>

#include <gmock/gmock.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace {

using Bytes = std::vector<uint8_t>;
using testing::ElementsAre;

// Slots count from 0, but file names and titles from 1: slot 2 is the file that ends in 3, and the
// menu calls it "Slot 3".
constexpr int32_t kSlot = 2;
constexpr const char* kFile = "ZRK3NTRsf3.b";
/// Of the simple variables in the file.
constexpr size_t kVars = 8;

template <class T>
T ReadAt(const Bytes& file, size_t offset) {
    ByteReader reader(file);
    reader.Seek(offset);
    return reader.Read<T>();
}

// The type of the value sets how many bytes change: 'X' overwrites one, int16_t{8} two and a plain
// 7 four. A wrong type would spoil the neighbouring field as well. The file comes in by value, so
// the caller's bytes stay whole for the next case.
template <class T>
Bytes With(Bytes file, size_t offset, T value) {
    std::memcpy(&file.at(offset), &value, sizeof(value));
    return file;
}

// The service is made before the game and outlives it. The log opens after the game is built but
// before the constructor's body starts a new game, so a test that expects exact lines in it covers
// that start as well.
class SaveGameTest : public testing::Test {
protected:
    SaveGameTest() { game.StartNewGame(); }

    // The true keeps the clock as the test set it, so that the file holds a known hour. A save
    // without it may move the clock on, and the tests that use that form compare with the hour
    // found afterwards.
    Bytes Save(int32_t slot = kSlot) {
        EXPECT_TRUE(SaveGame_SaveToSlot(slot, true));
        return folder.Read(SaveGame_MakeSlotFileName(slot).value());
    }

    // Replaces the slot's file, then takes both steps of a load; the second runs only if the first
    // accepts the file. Either may refuse: a level out of range still passes the selection and is
    // found by reading the blocks. On success the game's globals have changed.
    bool Loads(std::span<const uint8_t> file) {
        folder.Write(kFile, file);
        return SaveGame_SelectLoadSlot(kSlot) && SaveGame_ReadBlocks();
    }

    test::FakeOnlineService service;
    test::GameFixture game{{.pixels = false}};
    const test::TempDir& folder = game.UserFolder();
    LogCapture log;
};

TEST_F(SaveGameTest, TheFileHasItsBlocksAndFieldsWhereTheFormatSays) {
    CGameClock::SetTime(17, 42);
    CWeatherCycle::newType = WeatherType::Foggy;
    gCamera.m_vehicleZoom = VehicleZoom::Far;
    CPad::Player().ControlMode = PadControlMode::Alternate;
    CCheats::CheatsUsed = true;
    gOptions.subtitles = false;
    const Bytes file = Save();
    // The bytes are written under this name first, so a finished save must leave none of it
    // behind.
    EXPECT_FALSE(folder.Contains(std::string("tmp_") + kFile));
    EXPECT_EQ(gOptions.lastSaveSlot, kSlot);

    const auto tagAt = [&](size_t offset) { return std::string(&file.at(offset), &file.at(offset + 4)); };
    EXPECT_EQ(tagAt(0), "SIMP");
    // The tag and the length take 8 bytes, so these 316 bytes reach up to offset 324.
    EXPECT_EQ(ReadAt<uint32_t>(file, 4), 316);
    EXPECT_EQ(tagAt(file.size() - 912 - 176), "PLYR");
    EXPECT_EQ(tagAt(file.size() - 912), "STAT");
    // The length leaves out the padding: 901 bytes are filled up to 904, and with the header of 8
    // they make the 912 counted back from the end.
    EXPECT_EQ(ReadAt<uint32_t>(file, file.size() - 908), 901);
    EXPECT_EQ(ReadAt<uint32_t>(file, 12), 8);
    EXPECT_EQ(ReadAt<char16_t>(file, 22), u'T');
    EXPECT_EQ(ReadAt<uint32_t>(file, kVars + 144), 1000);
    // The hour is the low byte and the minute the high one: 17:42 is 17 + 10752 = 10769.
    EXPECT_EQ(ReadAt<uint16_t>(file, kVars + 152), 17 + 42 * 256);
    EXPECT_EQ(ReadAt<int16_t>(file, kVars + 182), 3);
    EXPECT_EQ(ReadAt<int32_t>(file, kVars + 208), 3);
    EXPECT_EQ(ReadAt<int32_t>(file, kVars + 228), 336);
    EXPECT_EQ(file[kVars + 233], 1) << "the HUD values, whatever the subtitles";
    EXPECT_EQ(ReadAt<uint16_t>(file, kVars + 300), 2);
    EXPECT_EQ(file[kVars + 304], 1);
}

TEST(SaveGame, ALaterRunGetsTheGameBackAndKeepsItsOwnSettings) {
    const test::TempDir saves;
    // The first game lives in a child process, so that its globals end with it. What the second
    // game knows of it can only have come through the folder.
    ASSERT_TRUE(test::RunInChildProcess([&] {
        test::GameFixture game({.userFolder = saves.Path(), .pixels = false});
        game.StartNewGame();
        CGameClock::SetTime(20, 15);
        CWeatherCycle::ForceWeatherNow(WeatherType::Rainy);
        GetCurrentPlayerInfo().money = 4321;
        CFrameTimer::playTimeBase = 500'000;
        gOptions.musicVolume = 7;
        ASSERT_NE(gMapView, nullptr);
        gMapView->waypointSet = true;
        gMapView->waypointX = 123.5f;
        gMapView->waypointY = -45.25f;
        EXPECT_TRUE(SaveGame_SaveToSlot(kSlot));
    }));

    test::GameFixture game({.language = "fr", .userFolder = saves.Path(), .pixels = false});
    ASSERT_TRUE(game.LoadGame(kSlot));
    EXPECT_EQ(CGameClock::minutes, 15);
    // This save was made without keeping the clock, so the hour is compared with the byte in the
    // file and not with 20. The minutes are not touched by it.
    EXPECT_EQ(CGameClock::hours, ReadAt<uint8_t>(saves.Read(kFile), kVars + 152));
    EXPECT_EQ(CWeatherCycle::forcedType, WeatherType::Rainy);
    EXPECT_EQ(GetCurrentPlayerInfo().money, 4321);
    ASSERT_NE(gMapView, nullptr);
    EXPECT_TRUE(gMapView->waypointSet);
    EXPECT_EQ(gMapView->waypointX, 123.5f);
    EXPECT_EQ(gMapView->waypointY, -45.25f);
    // The play time counts on after the load, so it may already be more than was saved.
    EXPECT_GE(CFrameTimer::playTimeBase, 500'000);
    // The volume of 7 belonged to the saving run. This run has its own, and loading must not
    // replace it.
    EXPECT_EQ(gOptions.musicVolume, 102);
    EXPECT_EQ(gOptions.language, GameLanguage::French);
    SaveGame_ScanSlots();
    // The saving run asked for no language and this one for French: the title comes in the
    // language of the run that lists the slots.
    EXPECT_TRUE(std::u16string_view(SaveGame_GetSlotTitle(kSlot)) == u"Le commencement");
}

TEST_F(SaveGameTest, ACutOrSpoiltFileRestoresNothing) {
    CGameClock::SetTime(3, 0);
    const Bytes file = Save();
    // The file says 3 and the game now 9, so a refused file that had restored its clock all the
    // same would show below.
    CGameClock::SetTime(9, 0);
    // Goes through each shorter length, from an empty file to one that lacks just its last byte.
    for (size_t length = 0; length < file.size(); ++length) {
        ASSERT_FALSE(Loads(std::span(file).first(length))) << length;
    }
    // Each entry changes one field of a good file. The length 0xFFFFFFF8 plus the header's 8 is
    // 2^32, which is 0 in 32 bits, so a sum made in 32 bits would seem to fit. NAN compares false
    // with both ends of a range, so asking whether the value is too small or too large does not
    // find it.
    const std::pair<const char*, Bytes> spoilt[] = {
        {"tag", With(file, 0, 'X')},
        {"length", With(file, 4, 0xFFFFFFF8u)},
        {"version", With(file, 12, 7)},
        {"level", With(file, kVars + 132, 5)},
        {"area", With(file, kVars + 136, -1)},
        {"clock rate", With(file, kVars + 144, 0)},
        {"weather", With(file, kVars + 180, int16_t{8})},
        {"forced weather", With(file, kVars + 184, int16_t{-2})},
        {"weather cycle", With(file, kVars + 188, 64)},
        {"camera", With(file, kVars + 196, NAN)},
        {"vehicle zoom", With(file, kVars + 208, 6)},
        {"zoom on foot", With(file, kVars + 212, 0)},
        {"colour override", With(file, kVars + 216, 24)},
        {"pad", With(file, kVars + 300, uint16_t{4})},
    };
    for (const auto& [what, bytes] : spoilt) {
        EXPECT_FALSE(Loads(bytes)) << what;
    }
    EXPECT_EQ(CGameClock::hours, 9);
    // The unchanged file still loads, so the refusals above were due to the changed bytes.
    EXPECT_TRUE(Loads(file));
    EXPECT_EQ(CGameClock::hours, 3);
}

// The garages' block is whole but holds too little, which only restoring it finds: the load names the file once.
TEST_F(SaveGameTest, PlayGoesOnAsANewGameAfterADamagedSave) {
    CGameClock::SetTime(3, 0);
    const Bytes file = Save();
    SaveBlocks blocks = SplitSaveBlocks(file).value();
    // The blocks are views into file, which has to outlive them. Joining them again writes a
    // length that matches the 4 bytes, so the file's structure is in order and just the content is
    // wrong.
    blocks.garages = blocks.garages.first(4);
    folder.Write(kFile, JoinSaveBlocks(blocks).value());
    // The load counts as done although the file was refused: the game is in play, with a new
    // game's state.
    ASSERT_TRUE(game.LoadGame(kSlot));
    EXPECT_THAT(log.lines, ElementsAre(std::string(kFile) + ": its GRGE block is no garage state of this game"));
    const uint32_t time = CFrameTimer::gameTime;
    game.Step(3);
    EXPECT_GT(CFrameTimer::gameTime, time);
    EXPECT_NE(CGameClock::hours, 3);
}

TEST_F(SaveGameTest, AFullDiskKeepsTheOldSave) {
    const Bytes before = Save();
    // Makes slot 0 the last one saved, so that the check for kSlot below shows that the failed
    // save moved it.
    Save(0);
    rlimit limit = {};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Half the size of a save lets the temporary file be made and partly written before a write
    // fails, as on a disk that fills up.
    const rlimit tight = {before.size() / 2, limit.rlim_max};
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it leaves
    // the write to fail with an error that the save code can report.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tight);
    LogCapture writes;
    const bool saved = SaveGame_SaveToSlot(kSlot);
    // Taken after the first failed attempt, which may have moved the clock. The three saves that
    // follow, by the script, again by hand and at last with success, must leave it there.
    const uint8_t hour = CGameClock::hours;
    const bool savedByScript = Game_SaveForScript(SaveReason::Checkpoint);
    SaveGame_SaveToSlot(kSlot);
    // The limit holds for whatever this process writes, so it is lifted before the checks, one of
    // which saves again.
    setrlimit(RLIMIT_FSIZE, &limit);
    // The failed save got as far as its temporary file, so its slot is now the last one saved, and the script's save
    // goes there too. The menu tries again in every frame; the file's fault is told once.
    EXPECT_THAT(writes.lines, ElementsAre(testing::StartsWith(std::string(kFile) + ": cannot be written: ")));

    EXPECT_FALSE(saved);
    EXPECT_FALSE(savedByScript);
    EXPECT_EQ(SaveGame_GetLastError(), SaveError::NotWritten);
    EXPECT_EQ(folder.Read(kFile), before);
    EXPECT_FALSE(folder.Contains(std::string("tmp_") + kFile));
    EXPECT_EQ(gOptions.lastSaveSlot, kSlot);
    EXPECT_TRUE(SaveGame_SaveToSlot(kSlot));
    EXPECT_EQ(CGameClock::hours, hour) << "only the first attempt costs time";
}

TEST_F(SaveGameTest, ASaveThatCannotMakeItsTemporaryFileCostsNoTimeAndIsNotTheLastSave) {
    const Bytes before = Save();
    // Puts a folder with a file in it where the temporary file should go, so the save fails at its
    // first step, before a byte is written. Neither the clock nor the last slot may change then,
    // unlike on a full disk.
    folder.WriteText(std::string("tmp_") + kFile + "/in-the-way", "");
    const uint8_t hour = CGameClock::hours;
    gOptions.lastSaveSlot = 0;
    EXPECT_FALSE(SaveGame_SaveToSlot(kSlot));
    EXPECT_EQ(SaveGame_GetLastError(), SaveError::NotWritten);
    EXPECT_EQ(CGameClock::hours, hour);
    EXPECT_EQ(gOptions.lastSaveSlot, 0);
    EXPECT_EQ(folder.Read(kFile), before);
    EXPECT_THAT(log.lines, ElementsAre(testing::StartsWith(std::string(kFile) + ": cannot be written: ")));
}

/// Saves in a copy of this process, which is killed as it enters or leaves a system call for the given time.
/// False when the save was over before that.
bool KillSaveAtStop(int stop) {
    // The child is a copy with its own memory, so its save changes the folder but none of the
    // globals here.
    const pid_t child = fork();
    if (child == 0) {
        // The child stops itself once it is traced, so that the parent has hold of it before the
        // save begins. If tracing is refused it does not stop, and saves to the end.
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) == 0) {
            std::raise(SIGSTOP);
        }
        // Leaves without the destructors and exit handlers of the copied process, which would
        // otherwise clean up a folder that the parent still uses.
        _exit(SaveGame_SaveToSlot(kSlot, true) ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    int status = 0;
    for (waitpid(child, &status, 0); WIFSTOPPED(status); waitpid(child, &status, 0)) {
        // With stop at 0 the child dies at its own SIGSTOP, before the save; with 1 it dies at the
        // first system call's stop, and so on. The last null argument passes no signal on, so the
        // SIGSTOP does not hold the child a second time.
        stop-- > 0 ? ptrace(PTRACE_SYSCALL, child, nullptr, nullptr) : kill(child, SIGKILL);
    }
    return WIFSIGNALED(status);
}

TEST_F(SaveGameTest, AProcessKilledAtAnyPointLeavesTheOldSaveOrTheNew) {
    const Bytes before = Save();
    // Gives the two saves different bytes, so that the file left behind tells which of them it is.
    CGameClock::SetTime(5, 5);
    const Bytes after = Save();
    int stop = 0;
    // Moves the kill one stop further in each round, until a save ends before its turn to be
    // killed. That last round must leave the new file; the earlier ones may leave either, but
    // never a mixture.
    for (bool killed = true; killed; ++stop) {
        folder.Write(kFile, before);
        killed = KillSaveAtStop(stop);
        const Bytes left = folder.Read(kFile);
        ASSERT_TRUE(left == after || (killed && left == before)) << stop;
        // What the next start does first.
        ASSERT_TRUE(Platform::InitPaths());
        ASSERT_FALSE(folder.Contains(std::string("tmp_") + kFile)) << stop;
    }
    // The loop ended in its first round, so even the kill at the first stop did not happen: the
    // child was never held.
    if (stop == 1) {
        GTEST_SKIP() << "processes cannot be traced here";
    }
}

/// What a file in the player's folder is, so that a test can tell whether anything replaced or changed it.
std::tuple<ino_t, off_t, time_t, long> Identity(const std::string& path) {
    // A file put in its place has another inode, and one written where it stands has another size
    // or time. stat does not open the file, so this works for a folder and a named pipe too.
    struct stat status = {};
    stat(path.c_str(), &status);
    return {status.st_ino, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

// A slot whose file is there but is no whole save of this version is the player's all the same: it is named in one
// line, shown as a slot that cannot be read (never as empty, nor by its title), and a save that the player did not
// direct into it leaves it alone.
TEST_F(SaveGameTest, EachDamagedSlotIsNamedOnceShownAsUnreadableAndKept) {
    namespace fs = std::filesystem;
    const Bytes file = Save();
    const std::string path = folder.Path(kFile);
    // The bytes are captured by copy, because the parameter is gone by the time the returned
    // function runs.
    const auto writing = [&](Bytes bytes) { return [&, bytes] { folder.Write(kFile, bytes); }; };
    // The flipped length is 316 + 2^24 = 16777532, far past the file's end. A size of 4 GiB is
    // 2^32, which would look like an empty file in 32 bits. Opening a named pipe for reading
    // normally waits for a writer, so it has to be recognised without such an open, or the test
    // would hang.
    const struct {
        const char* what;
        std::function<void()> make;
        const char* fault;
    } cases[] = {
        {"cut in half", writing(Bytes(file.begin(), file.begin() + file.size() / 2)), "is cut short in its "},
        {"cut in its head", writing(Bytes(file.begin(), file.begin() + 139)), "is cut short in its SIMP block"},
        {"cut after a block", writing(Bytes(file.begin(), file.end() - 912)),
         "is cut short: it has no whole STAT block"},
        {"a flipped tag", writing(With(file, 0, 'X')), "has an unknown or misplaced block \"XIMP\" at byte 0"},
        {"a flipped length", writing(With(file, 4, 0x0100013Cu)), "is cut short in its SIMP block"},
        {"a value out of range", writing(With(file, kVars + 132, 5)),
         "its SIMP block holds values that the game cannot take"},
        {"another version", writing(With(file, 12, 7)), "is a save of version 7, and this game reads version 8"},
        {"empty", writing({}), "is empty"},
        {"4 GiB", [&] { fs::resize_file(folder.Write(kFile, file), uint64_t{4} << 30); },
         "is 4294967296 bytes long, more than a save can be"},
        {"a folder", [&] { fs::create_directory(path); }, "cannot be read: Is a directory"},
        {"a named pipe", [&] { mkfifo(path.c_str(), 0600); }, "cannot be read: Not a plain file"},
    };
    // Points the script's save at the damaged slot, so that it leaves the file alone by refusing
    // and not by going elsewhere.
    gOptions.lastSaveSlot = kSlot;
    for (const auto& damage : cases) {
        SCOPED_TRACE(damage.what);
        fs::remove_all(path);
        damage.make();
        const auto before = Identity(path);
        LogCapture log;
        SaveGame_ScanSlots();
        // The second scan finds the same fault and must not tell of it again.
        SaveGame_ScanSlots();
        EXPECT_EQ(SaveGame_GetSlotState(kSlot), SaveSlotState::Unreadable);
        EXPECT_TRUE(std::u16string_view(SaveGame_GetSlotTitle(kSlot)) == u"Slot 3 cannot be read");
        EXPECT_THAT(log.lines, ElementsAre(testing::StartsWith(std::string(kFile) + ": " + damage.fault)));
        EXPECT_FALSE(Game_SaveForScript(SaveReason::Checkpoint));
        EXPECT_EQ(Identity(path), before);
        EXPECT_FALSE(SaveGame_SelectLoadSlot(kSlot) && SaveGame_ReadBlocks());
        EXPECT_EQ(log.lines.size(), 2) << "the scan's line, and that the script's save was refused";
    }

    // A file that is marked as not finished is no save yet, and the slot is free.
    Bytes marked = file;
    // The mark covers the first 26 bytes, and with them the tag, the length and the version. It
    // has to be recognised before the blocks are read, or the file would be named for an unknown
    // block like the one with the flipped tag.
    std::ranges::copy(std::string_view("THIS FILE IS NOT VALID YET"), marked.begin());
    fs::remove_all(path);
    folder.Write(kFile, marked);
    LogCapture log;
    SaveGame_ScanSlots();
    EXPECT_EQ(SaveGame_GetSlotState(kSlot), SaveSlotState::Empty);
    EXPECT_TRUE(Game_SaveForScript(SaveReason::Checkpoint));
    EXPECT_EQ(SaveGame_GetSlotState(kSlot), SaveSlotState::Valid);
    EXPECT_THAT(log.lines, ElementsAre());
}

TEST_F(SaveGameTest, AnUnreadableSlotSurvivesTheScriptsSave) {
    const Bytes file = Save();
    // With the folder open to everybody, a process without rights to the file could still replace
    // it by renaming another over it. What keeps the old save is that the script's save is
    // refused.
    std::filesystem::permissions(game.UserFolder().Path(), std::filesystem::perms::all);
    std::filesystem::permissions(folder.Path(kFile), std::filesystem::perms::none);
    gOptions.lastSaveSlot = kSlot;
    const test::ChildOutcome outcome = test::RunWithoutRoot([&] {
        // Some processes may read the file in spite of its permissions, and for them the slot
        // would not be unreadable.
        if (access(folder.Path(kFile).c_str(), R_OK) == 0) {
            test::SkipChild();
        }
        LogCapture log;
        SaveGame_ScanSlots();
        EXPECT_EQ(SaveGame_GetSlotState(kSlot), SaveSlotState::Unreadable);
        EXPECT_FALSE(Game_SaveForScript(SaveReason::Checkpoint));
        EXPECT_THAT(log.lines, testing::Contains(std::string(kFile) + ": cannot be read: Permission denied"));
    });
    if (outcome == test::ChildOutcome::Skipped) {
        GTEST_SKIP() << "this process reads the file whatever its permissions";
    }
    EXPECT_EQ(outcome, test::ChildOutcome::Passed);
    // The permissions were taken from this process too, so they come back before the bytes are
    // compared.
    std::filesystem::permissions(folder.Path(kFile), std::filesystem::perms::owner_read);
    EXPECT_EQ(folder.Read(kFile), file);
}

TEST_F(SaveGameTest, AWholeSaveCanBeDeletedAndAnotherFileInTheWayCannot) {
    Save();
    gFrontEnd.resumeSlotValid = true;
    EXPECT_TRUE(SaveGame_DeleteSlot(kSlot));
    EXPECT_FALSE(gFrontEnd.resumeSlotValid);
    EXPECT_FALSE(SaveGame_SelectLoadSlot(kSlot));
    EXPECT_EQ(SaveGame_GetLastError(), SaveError::NotOpened);
    // Makes a folder under the save's name, with something in it: the slot's name is taken, but
    // not by a save.
    folder.WriteText(std::string(kFile) + "/in-the-way", "");
    EXPECT_FALSE(SaveGame_DeleteSlot(kSlot));
}

TEST_F(SaveGameTest, DuringAMissionOnlyACheckpointSaves) {
    CScriptEngine::MissionRunning = true;
    // The reason decides: while the mission runs, a passed mission may not save and a checkpoint
    // may. No slot has been saved to yet, so the checkpoint goes to the automatic one.
    EXPECT_FALSE(Game_SaveForScript(SaveReason::MissionPassed));
    EXPECT_TRUE(Game_SaveForScript(SaveReason::Checkpoint));
    EXPECT_EQ(SaveGame_GetSlotState(kAutoSaveSlot), SaveSlotState::Valid);
    // Ending the mission for a load shuts out the script's saves, checkpoints too, until the load
    // has brought a game back.
    Game_EndMissionForLoad();
    EXPECT_FALSE(Game_SaveForScript(SaveReason::Checkpoint));
    ASSERT_TRUE(game.LoadGame(kAutoSaveSlot));
    EXPECT_TRUE(Game_SaveForScript(SaveReason::Checkpoint));
}

TEST_F(SaveGameTest, NewerCloudSavesAreFetchedInTurnAndBadOnesRefused) {
    // The four bytes at 16 are the version that the cloud counts by. Here they match the 3 that
    // the service names for both slots.
    const Bytes file = With(Save(), 16, 3);
    service.accountId = "42";
    SaveGame_InitCloud();
    ASSERT_EQ(service.manifestRequests, 1);
    service.cloud->OnSyncChoice(true, true, 3, 3);
    EXPECT_THAT(service.downloads, ElementsAre(0));
    service.cloud->OnDownloadComplete(file, 0);
    // The second download is asked for only when the first has arrived.
    EXPECT_THAT(service.downloads, ElementsAre(0, 1));
    service.cloud->OnDownloadComplete(file, 1);
    // Both files are now here at version 3, so the same offer fetches nothing more.
    service.cloud->OnSyncChoice(true, true, 3, 3);
    EXPECT_THAT(service.downloads, ElementsAre(0, 1));

    // A cut file, an empty one and one for an index past the two cloud slots: the good files must
    // stay, and index 2 must not become slot 8, whose file name ends in 9.
    service.cloud->OnDownloadComplete(std::span(file).first(400), 0);
    service.cloud->OnDownloadComplete({}, 1);
    service.cloud->OnDownloadComplete(file, 2);
    EXPECT_EQ(folder.Read("42_7.b"), file);
    EXPECT_EQ(folder.Read("42_8.b"), file);
    EXPECT_FALSE(folder.Contains("ZRK3NTRsf9.b"));

    const auto states = [] { return std::array{SaveGame_GetSlotState(6), SaveGame_GetSlotState(7)}; };
    EXPECT_THAT(states(), testing::Each(SaveSlotState::Valid));
    // Without an account the cloud slots have no files to show, though the files are still in the
    // folder.
    service.accountId.reset();
    SaveGame_ScanSlots();
    EXPECT_THAT(states(), testing::Each(SaveSlotState::Empty));
}

TEST_F(SaveGameTest, EachUploadKeepsItsBytesAndCountsOnFromTheCloudsVersion) {
    service.accountId = "42";
    SaveGame_InitCloud();
    // The first slot has nothing in the cloud and the second has version 6, so the next save of
    // the second is version 7.
    service.cloud->OnSyncChoice(false, true, 0, 6);
    const Bytes first = Save(6);
    const Bytes second = Save(7);
    EXPECT_EQ(ReadAt<int32_t>(second, 16), 7);
    ASSERT_EQ(service.uploads.size(), 2);
    // Compared after the other slot has been saved, so the upload must hold bytes of its own and
    // not a buffer that the next save fills again.
    EXPECT_TRUE(std::ranges::equal(service.uploads[0].file, first));
    // Version 1 of the first slot has arrived, so its next save is numbered 2.
    service.cloud->OnTransferDone(0, 1);
    EXPECT_TRUE(std::ranges::equal(service.uploads[1].file, second));
    EXPECT_EQ(ReadAt<int32_t>(Save(6), 16), 2);
}

TEST(SaveGame, AnAccountIdCannotLeadOutOfThePlayersFolder) {
    // A question mark becomes a space, and 40 letters are cut to 31. A slash, a backslash, a line
    // break or an empty id gives no name at all, rather than one with the character replaced.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"a?b", "a b_7.b"}, {std::string(40, 'x'), std::string(31, 'x') + "_7.b"},
        {"../x", {}},       {"a\\b", {}},
        {"a\nb", {}},       {"", {}},
    };
    test::FakeOnlineService service;
    for (const auto& [id, name] : cases) {
        service.accountId = id;
        EXPECT_EQ(SaveGame_MakeSlotFileName(kFirstCloudSlot), name) << id;
    }
}

TEST(SaveGame, ADamagedSaveShowsItsMessage) {
    test::FakeOnlineService service;
    test::GameFixture game;
    game.StartNewGame();
    ASSERT_TRUE(SaveGame_SaveToSlot(kSlot, true));
    game.UserFolder().Write(kFile, With(game.UserFolder().Read(kFile), kVars + 132, 9));
    ASSERT_TRUE(SaveGame_SelectLoadSlot(kSlot));

    // Does what choosing a load in the menu leads to: the game is entered with both flags set, so
    // the next tick takes up the damaged slot.
    gAfterNextFrame = [] {
        FrontEnd_EnterGame(gFrontEnd);
        gFrontEnd.loadPending = gSaveLoadPending = true;
    };
    // The message is the only red on the screen: dark red letters on a grey panel.
    const auto countRedPixels = [&] {
        const Desktop::Picture frame = game.Capture();
        int red = 0;
        for (int x = 0; x < frame.width; ++x) {
            const Desktop::Pixel pixel = frame.At(x, frame.height * 180 / 448);
            // Red has to be more than twice the green and the blue, so a grey of 120 does not
            // count: 120 is not above 240.
            red += pixel[0] > 100 && pixel[0] > 2 * pixel[1] && pixel[0] > 2 * pixel[2] ? 1 : 0;
        }
        return red;
    };
    game.Step();
    EXPECT_GT(countRedPixels(), 0) << "the message's text";

    game.Step(3);
    EXPECT_EQ(gGameState, GAMESTATE_IN_GAME);
    EXPECT_EQ(countRedPixels(), 0) << "the new game's picture";
}

TEST(SaveGame, BlocksThatDoNotFitMakeNoFile) {
    // One byte too many. Without its first byte, the block and its header come to exactly
    // kMaxSaveFileSize, which still fits.
    const Bytes block(kMaxSaveFileSize - kSaveBlockHeaderSize + 1);
    EXPECT_TRUE(JoinSaveBlocks({.script = std::span(block).subspan(1)}));
    EXPECT_FALSE(JoinSaveBlocks({.script = block}));
}

} // namespace
