/*
 * Checks the image archive from three sides: how directory entries are read and looked up, how
 * files are laid out on sectors, and how the stream's thread serves reads. Directory bytes are
 * laid out by hand, so the writer is checked against them too. The stream tests share an image
 * whose bytes give their sector's number, so a buffer shows which sector reached it last.
 */
#include "sample/writers/ImageArchiveWriter.h"
#include "streaming/CdStream.h"
#include "streaming/ImageDirectory.h"
#include "streaming/ResourceStreamer.h"
#include "support/LogCapture.h"
#include "support/TempBundle.h"

#include <gmock/gmock.h>

#include <span>

namespace {

using sample::Bytes;
using testing::Each;

/// A directory entry; `head` is its position and size.
std::string HandLaidEntry(const char (&head)[9], std::string name) {
    // Zeros pad the name, which makes an entry 32 bytes; a name of 24 characters fills its field
    // and leaves no terminator.
    name.resize(24);
    return std::string(head, 8) + name;
}

TEST(ImageDirectory, FindsTheFirstWholeNameWhateverItsCase) {
    const test::TempBundle bundle;
    // The numbers are little-endian: 02 01 00 00 is 0x0102, so the first entry lies at sector 258
    // and is 3 sectors long.
    bundle.WriteText("a.dir", HandLaidEntry("\x02\x01\0\0\x03\0\0\0", "crane.dff") +
                                  HandLaidEntry("\x09\0\0\0\x09\0\0\0", "CRANE.DFF") +
                                  HandLaidEntry("\x07\0\0\0\x01\0\0\0", std::string(24, 'n')) + "cut short");
    CImageDirectory directory(8);
    ASSERT_TRUE(directory.ReadDirFile("a.dir"));
    EXPECT_EQ(directory.GetEntries().size(), 3);

    uint32_t position = 0;
    uint32_t size = 0;
    // The entry has 24 letters, but only 23 of them count as its name.
    EXPECT_TRUE(directory.FindEntry(std::string(23, 'N'), position, size));
    EXPECT_TRUE(directory.FindEntry("CRANE.DFF", position, size));
    EXPECT_FALSE(directory.FindEntry("crane", position, size));
    EXPECT_FALSE(directory.FindEntry("crane.dff2", position, size));
    // The two failed lookups leave the outputs alone, so they still hold the first crane.dff's
    // values and not its duplicate's 9 and 9.
    EXPECT_EQ(position, 258);
    EXPECT_EQ(size, 3);

    // With room for two of the three entries the read reports failure, yet keeps the two that fit.
    CImageDirectory small(2);
    EXPECT_FALSE(small.ReadDirFile("missing.dir"));
    EXPECT_FALSE(small.ReadDirFile("a.dir"));
    EXPECT_EQ(small.GetEntries().size(), 2);
}

TEST(ImageDirectory, LiesBesideItsArchiveWithTheExtensionsFirstThreeLettersReplaced) {
    const struct {
        std::string_view archive;
        std::string_view directory;
    } cases[] = {
        {"Models/zrk3.img", "Models/zrk3.dir"},
        {"MODELS\\MAIN.IMG", "MODELS\\MAIN.dir"},
        {"a.image", "a.dirge"},
        {"a.im", "a.dir"},
        {"maps.v2/city", "maps.v2/city.dir"},
    };
    // In "a.image" only "ima" gives way, which leaves "a.dirge"; the dot in "maps.v2/city" belongs
    // to a folder, so ".dir" is appended.
    for (const auto& [archive, directory] : cases) {
        EXPECT_EQ(GetImageDirectoryPath(archive), directory) << archive;
    }
}

// The model archive's directory is read into the resource table; a damaged one is named at once, since the first
// model it leaves without a file may be needed far from here. Names of no resource kind keep the table out of it.
TEST(StreamerDirectory, NamesAnEmptyOrCutShortDirectory) {
    const test::TempBundle bundle;
    const std::string entry = HandLaidEntry("\x02\0\0\0\x03\0\0\0", "notes.txt");
    const struct {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {entry + entry, {}},
        {"", {"m.dir: lists no files"}},
        {entry + entry.substr(0, 20), {"m.dir: the last entry is cut short"}},
    };
    for (const auto& [bytes, lines] : cases) {
        bundle.WriteText("m.dir", bytes);
        LogCapture log;
        CResourceStreamer::ReadDirectory("m.dir");
        EXPECT_EQ(log.lines, lines) << bytes.size() << " bytes";
    }
}

TEST(ImageArchiveWriter, FilesStartOnSectors) {
    sample::ImageArchiveWriter writer;
    writer.Add("a.dff", Bytes(2049, 1));
    writer.Add("empty.txd", {});
    writer.Add("b.col", Bytes(2048, 2));
    // 2049 bytes take two sectors, so both the empty file and b.col start at sector 2; the empty
    // one takes no room.
    EXPECT_EQ(writer.GetDirectory(), sample::ToBytes(HandLaidEntry("\0\0\0\0\x02\0\0\0", "a.dff") +
                                                     HandLaidEntry("\x02\0\0\0\0\0\0\0", "empty.txd") +
                                                     HandLaidEntry("\x02\0\0\0\x01\0\0\0", "b.col")));
    ASSERT_EQ(writer.GetArchive().size(), 3 * 2048);
    EXPECT_EQ(writer.GetArchive()[4095], 0);
    EXPECT_EQ(writer.GetArchive()[4096], 2);
}

/// An image of eight and a half sectors, each filled with its own number.
class CdStreamThreadTest : public testing::Test {
protected:
    void SetUp() override {
        Bytes image;
        for (size_t i = 0; i < 8 * kImageSectorSize + 1024; ++i) {
            image.push_back(static_cast<uint8_t>(i / kImageSectorSize));
        }
        bundle.Write("Models/main.img", image);
        CdStream_Init(kCdStreamChannelCount);
        // The other case and the backslash must still lead to Models/main.img.
        ASSERT_TRUE(CdStream_AddImage("MODELS\\MAIN.IMG"));
    }

    // This runs before the fixture's members are destroyed, while the buffer that reads write to
    // still exists.
    void TearDown() override { CdStream_Shutdown(); }

    test::TempBundle bundle;
    Bytes buffer = Bytes(kImageSectorSize, 0xFF);
};

TEST_F(CdStreamThreadTest, AllChannelsAreServedInTheOrderOfTheirRequests) {
    // Many rounds, so that reads end before, during and after the wait for them.
    for (int round = 0; round < 300; ++round) {
        // Every channel reads into the same buffer and channel 0 asks last, so its sector, 0 or 1
        // by turns, remains there only if the requests are served in order.
        for (int32_t channel = kCdStreamChannelCount - 1; channel >= 0; --channel) {
            ASSERT_TRUE(CdStream_Read(channel, buffer.data(), static_cast<uint32_t>(channel + round % 2), 1));
        }
        ASSERT_EQ(CdStream_Sync(0), CdStreamStatus::Ok);
        ASSERT_THAT(buffer, Each(round % 2));
        ASSERT_EQ(CdStream_GetStatus(kCdStreamChannelCount - 1), CdStreamStatus::Ok);
    }
}

TEST_F(CdStreamThreadTest, BusyChannelRefusesButTheHeadMoves) {
    // The second request can lose the race against the thread, but not every time.
    Bytes other(kImageSectorSize, 0xFF);
    bool refused = false;
    while (!refused) {
        ASSERT_TRUE(CdStream_Read(0, buffer.data(), 1, 1));
        other.assign(kImageSectorSize, 0xFF);
        refused = !CdStream_Read(0, other.data(), 4, 1);
        CdStream_WaitUntilIdle();
    }
    // The refused request for one sector at 4 still moves the head to 4 + 1, though its buffer
    // stays untouched.
    EXPECT_EQ(CdStream_GetLastReadEnd(), 5);
    EXPECT_THAT(buffer, Each(1));
    EXPECT_THAT(other, Each(0xFF));
}

TEST_F(CdStreamThreadTest, TheHalfSectorAtTheEndIsReadButAReadPastItFailsOnce) {
    ASSERT_TRUE(CdStream_Read(1, buffer.data(), 8, 1));
    EXPECT_EQ(CdStream_Sync(1), CdStreamStatus::Ok);
    EXPECT_THAT(std::span(buffer).first(1024), Each(8));
    EXPECT_THAT(std::span(buffer).subspan(1024), Each(0xFF));

    // Sector 9 lies just past the end. 0x200001 times 2048 is 2^32 + 2048, which in 32 bits would
    // wrap round to sector 1 and succeed.
    for (const uint32_t sector : {9u, 0x200001u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(sector);
        ASSERT_TRUE(CdStream_Read(1, buffer.data(), sector, 1));
        // Waiting leaves the failure in place; the first status query reports and clears it.
        EXPECT_EQ(CdStream_Sync(1), CdStreamStatus::Failed);
        EXPECT_EQ(CdStream_Sync(1), CdStreamStatus::Failed);
        EXPECT_EQ(CdStream_GetStatus(1), CdStreamStatus::Failed);
        EXPECT_EQ(CdStream_GetStatus(1), CdStreamStatus::Ok);
    }
}

TEST_F(CdStreamThreadTest, MissingImageFailsReadsAndAFourthIsRefused) {
    // Starting again with one channel also drops the fixture's image.
    CdStream_Init(1);
    LogCapture log;
    EXPECT_FALSE(CdStream_AddImage("none.img"));
    EXPECT_THAT(log.lines, testing::ElementsAre("Could not open file 'none.img' in mode rb"));
    EXPECT_EQ(CdStream_GetImageName(0), nullptr);
    EXPECT_FALSE(CdStream_Read(1, buffer.data(), 0, 1));
    // A channel that exists accepts the request even without an image, and the failure shows only
    // in its status.
    ASSERT_TRUE(CdStream_Read(0, buffer.data(), 0, 1));
    EXPECT_EQ(CdStream_Sync(0), CdStreamStatus::Failed);

    for (int32_t image = 0; image <= kMaxCdImages; ++image) {
        EXPECT_EQ(CdStream_AddImage("Models/main.img"), image < kMaxCdImages);
    }
    EXPECT_STREQ(CdStream_GetImageName(2), "Models/main.img");

    CdStream_Shutdown();
    EXPECT_FALSE(CdStream_Read(0, buffer.data(), 0, 1));
}

} // namespace
