/*
 * Runs the file layer against a temporary bundle: lookup, reading, seeking, replacing saved data,
 * clearing leftovers and inflating zlib data. CFileAccess keeps a current path prefix that later
 * opens and reads build on, so the order of directory calls matters.
 */
#include "platform/FileAccess.h"

#include "platform/FileSystem.h"
#include "platform/Inflate.h"
#include "platform/Paths.h"
#include "support/LogCapture.h"
#include "support/TempBundle.h"

#include <gmock/gmock.h>
#include <zlib.h>

namespace {

using testing::ElementsAre;

class FileAccessTest : public testing::Test {
protected:
    // Writes the text out and collects lines until the reader reports the end. With a capacity of
    // 0 the buffer has no storage, so the reader must fail without writing to it.
    std::vector<std::string> ReadLines(std::string_view text, size_t capacity) {
        bundle.WriteText("lines.txt", text);
        const FilePtr file(CFileAccess::Open("lines.txt", "r"));
        std::vector<std::string> lines;
        std::vector<char> buffer(capacity);
        while (CFileAccess::ReadTextLine(file.get(), buffer.data(), capacity)) {
            lines.emplace_back(buffer.data());
        }
        return lines;
    }

    test::TempBundle bundle;
};

TEST_F(FileAccessTest, DirectoriesFindLooseFilesWhateverTheirCase) {
    bundle.WriteText("Data/maps/Town.ipl", "inst");
    CFileAccess::SelectDir("Audio");
    EXPECT_EQ(CFileAccess::GetPathPrefix(), "Audio/");
    // A leading backslash starts again from the root, so "Audio/" is dropped; the next call has
    // none and is appended, giving "DATA\MAPS\".
    CFileAccess::ChangeSubDir("\\DATA");
    CFileAccess::ChangeSubDir("MAPS\\");
    EXPECT_EQ(CFileAccess::GetPathPrefix(), "DATA\\MAPS\\");
    EXPECT_THAT(CFileAccess::ReadWholeFile("TOWN.IPL"), testing::Optional(ElementsAre('i', 'n', 's', 't')));

    // A file being created must also land in the existing folder, whatever the case of the prefix,
    // and not in a second one.
    CFileAccess::Close(CFileAccess::Open("new.bin", "wb"));
    EXPECT_TRUE(bundle.Contains("Data/maps/new.bin"));
}

TEST_F(FileAccessTest, FoldersMissingFilesAndOverLongPathsDoNotOpen) {
    // 200 + 1 + 59 makes a path of 260 characters. The file exists, so only the length can be the
    // reason for refusing it, and its 200-letter folder is refused for being a folder.
    const std::string longName = std::string(200, 'd') + '/' + std::string(59, 'f');
    bundle.WriteText(longName, "x");
    EXPECT_FALSE(FileSystem_Open(longName));
    EXPECT_FALSE(FileSystem_Open(std::string(200, 'd')));

    LogCapture log;
    CFileAccess::SelectDir("Data");
    EXPECT_EQ(CFileAccess::Open("none.dat", "rb"), nullptr);
    EXPECT_THAT(log.lines, ElementsAre("Could not open file 'Data/none.dat' in mode rb"));
}

TEST_F(FileAccessTest, SearchPathsAreTriedInOrder) {
    bundle.WriteText("a.txt", "root");
    bundle.WriteText("b.txt", "root");
    bundle.WriteText("first/a.txt", "1");
    FileSystem_Shutdown();
    FileSystem_Initialise({{"first", ""}});
    // The sizes tell the copies apart: 1 byte from "first", 4 from the root, which is reached only
    // when "first" has no such file.
    EXPECT_EQ(FileSystem_Open("a.txt")->GetSize(), 1);
    EXPECT_EQ(FileSystem_Open("b.txt")->GetSize(), 4);
}

TEST_F(FileAccessTest, TextLinesKeepTheirEndsAndAreCutToTheBuffer) {
    // A carriage return ends a line by itself, so the line feed after it comes back as a line of
    // its own.
    EXPECT_THAT(ReadLines("one\r\ntwo\nlast", 16), ElementsAre("one\r", "\n", "two\n", "last"));
    // Five bytes hold four characters and the terminator; the rest of the line, "efg", is dropped
    // rather than returned as the next line.
    EXPECT_THAT(ReadLines("abcdefg\nhi\n", 5), ElementsAre("abcd", "hi\n"));
    EXPECT_THAT(ReadLines("ab\n", 1), ElementsAre(""));
    EXPECT_THAT(ReadLines("ab\n", 0), ElementsAre());
}

TEST_F(FileAccessTest, WholeFileMustFitWithItsTerminator) {
    for (const size_t size : {0, 16384, 40000}) {
        SCOPED_TRACE(size);
        const std::string text = size > 0 ? std::string(size - 1, 'a') + 'z' : "";
        bundle.WriteText("table.dat", text);
        // The extra last byte shows that a read refused for lack of room wrote nothing past the
        // size it was given. A file of 40000 bytes needs a buffer of 40001, and an empty one still
        // needs 1.
        std::vector<char> buffer(size + 1, '?');
        EXPECT_EQ(CFileAccess::ReadWholeFile("table.dat", buffer.data(), size), -1);
        EXPECT_EQ(buffer.back(), '?');
        ASSERT_EQ(CFileAccess::ReadWholeFile("table.dat", buffer.data(), size + 1), size);
        EXPECT_EQ(buffer.data(), text);
    }
}

TEST_F(FileAccessTest, SeekFromTheEndCountsBackwards) {
    bundle.WriteText("digits", "0123456789");
    const FilePtr file(CFileAccess::Open("digits", "rb"));
    // In ten bytes, 3 back from the end is position 7, and 2 back from there is 5. Another 6 back
    // would be -1, so that seek fails and must leave the position at 5.
    EXPECT_TRUE(CFileAccess::Seek(file.get(), 3, SeekOrigin::End));
    EXPECT_TRUE(CFileAccess::Seek(file.get(), -2, SeekOrigin::Current));
    EXPECT_FALSE(CFileAccess::Seek(file.get(), -6, SeekOrigin::Current));
    char digit = 0;
    EXPECT_EQ(CFileAccess::Read(file.get(), &digit, 1), 1);
    EXPECT_EQ(digit, '5');
}

TEST_F(FileAccessTest, DataFileIsReplacedWholeOrNotAtAll) {
    const test::TempDir& user = bundle.UserFolder();
    // Longer than the new contents, so any tail left by writing over it in place would show.
    user.WriteText("save", "an old and longer save");
    const uint8_t contents[] = {'n', 'e', 'w'};
    EXPECT_TRUE(Platform::ReplaceDataFile("save", contents));
    EXPECT_EQ(user.ReadText("save"), "new");
    EXPECT_FALSE(user.Contains("tmp_save"));

    // A full disk takes the bytes and fails only when they are flushed.
    std::filesystem::create_symlink("/dev/full", user.Path("tmp_save"));
    LogCapture log;
    // Only "ne" is written this time, so a replacement that wrongly went through would differ from
    // the "new" already there.
    EXPECT_FALSE(Platform::ReplaceDataFile("save", std::span(contents, 2)));
    EXPECT_EQ(user.ReadText("save"), "new");
    EXPECT_FALSE(user.Contains("tmp_save"));
    EXPECT_EQ(log.lines.size(), 1);
}

// A process killed between writing a temporary file and renaming it leaves the file behind; the next start clears them.
TEST_F(FileAccessTest, TemporaryFilesOfAKilledWriteGoAtTheNextStart) {
    const test::TempDir& user = bundle.UserFolder();
    // The prefix decides, so "notes_tmp_" stays although it contains the same letters, and a
    // folder stays even with the prefix.
    for (const char* name : {"tmp_ZRK3NTRsf3.b", "tmp_zrk_ntr.set", "tmp_42_7.b", "ZRK3NTRsf3.b", "notes_tmp_"}) {
        user.WriteText(name, "some bytes");
    }
    user.WriteText("tmp_folder/inside", "the player's");
    ASSERT_TRUE(Platform::InitPaths());
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(user.Path())) {
        left.push_back(entry.path().filename());
    }
    EXPECT_THAT(left, testing::UnorderedElementsAre("ZRK3NTRsf3.b", "notes_tmp_", "tmp_folder"));
}

TEST(Inflate, NeedsTheWholeStreamAndRoomForIt) {
    const std::vector<uint8_t> original(1000, 7);
    std::vector<uint8_t> packed(100);
    // Holds the room available going in and the length of the packed stream coming out.
    uLongf packedSize = packed.size();
    ASSERT_EQ(compress(packed.data(), &packedSize, original.data(), original.size()), Z_OK);

    std::vector<uint8_t> result(original.size());
    EXPECT_EQ(InflateBuffer(result, {packed.data(), packedSize}), kInflateSuccess);
    EXPECT_EQ(result, original);
    // One byte missing from the stream, or room for 999 of the 1000 bytes, must each be an error
    // and not a partial success.
    EXPECT_EQ(InflateBuffer(result, {packed.data(), packedSize - 1}), Z_BUF_ERROR);
    EXPECT_EQ(InflateBuffer({result.data(), 999}, packed), Z_BUF_ERROR);
}

} // namespace
