/*
 * Tests reading of packed archives through the file system: lookup, bounds, checksums, damaged
 * tables, prefixes and concurrent use. Most tests lay out a tiny archive byte by byte, alter it in
 * plain form, scramble it and mount it as game.wad, then open entries by name. Loose files of the
 * same name show whether the archive or the folder answered. The last two tests take larger or
 * prefixed archives from a writer instead.
 */
#include "platform/WadArchive.h"

#include "platform/FileSystem.h"
#include "sample/writers/WadWriter.h"
#include "support/LogCapture.h"
#include "support/TempBundle.h"

#include <gmock/gmock.h>
#include <zlib.h>

#include <thread>

namespace {

using sample::Bytes;
using sample::ToBytes;

// Where things lie in the hand-laid archive.
constexpr size_t kVersionAt = 8;
// The offsets follow from the counts: 2048 + 4 + one pair of 8 bytes = 2060, and the 48-byte entry
// at 2064 ends at 2112.
constexpr size_t kPairCountAt = 2048;
constexpr size_t kEntryCountAt = 2060;
constexpr size_t kEntryAt = 2064;
constexpr size_t kNameSizeAt = 2112;
// 2112 + 4 for the size + 3 bytes of names.
constexpr size_t kDataAt = 2119;

// Overwrites four existing bytes, lowest first, so the vector must already reach offset + 4.
void Put(Bytes& bytes, size_t offset, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

/// zlib inverts the register on entry and on exit; the archive's CRC does neither.
uint32_t RawCrc(uint32_t start, std::string_view text) {
    const auto* data = reinterpret_cast<const Bytef*>(text.data());
    // A start of 0xFFFFFFFF is passed as 0, which zlib turns back into 0xFFFFFFFF; the outer
    // inversion undoes the one on exit.
    return ~static_cast<uint32_t>(crc32(~start, data, static_cast<uInt>(text.size())));
}

/// One pair, three bytes of names, and "data/a.txt" at an odd offset; not yet scrambled.
Bytes HandLaidArchive() {
    Bytes bytes = ToBytes("DAWP");
    // Fills with zeros, which leaves the upper halves of the entry's offset and size, at +20 and
    // +28, at zero.
    bytes.resize(kDataAt);
    Put(bytes, kVersionAt, 1);
    Put(bytes, kPairCountAt, 1);
    Put(bytes, kEntryCountAt, 1);
    // The name is stored only as this CRC, of the lower-case form with forward slashes. It starts
    // from 0xFFFFFFFF, the CRC of the data from 0.
    Put(bytes, kEntryAt, RawCrc(0xFFFFFFFF, "data/a.txt"));
    Put(bytes, kEntryAt + 12, RawCrc(0, "harbour") ^ 0x48A1DE27);
    Put(bytes, kEntryAt + 16, kDataAt);
    Put(bytes, kEntryAt + 24, 7);
    Put(bytes, kNameSizeAt, 3);
    const Bytes data = ToBytes("harbour");
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

// The key depends on the position in the whole file, so an entry at 2119 begins with 0xB3. Works
// on a copy, which lets a test alter the plain archive and scramble it again.
Bytes Scrambled(Bytes bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] ^= i % 2 == 0 ? 0x5C : 0xB3;
    }
    return bytes;
}

std::string ReadText(IFile& file, size_t count = 100) {
    std::string text(count, '\0');
    // Expects a Read that does not fail, since -1 would become an enormous size. A short read
    // shortens the text, down to empty at the end.
    text.resize(static_cast<size_t>(file.Read(text.data(), static_cast<int64_t>(count))));
    return text;
}

class WadArchiveTest : public testing::Test {
protected:
    void Mount(const Bytes& archive) {
        bundle.Write("game.wad", archive);
        bundle.Remount();
    }

    test::TempBundle bundle;
};

using WadArchiveThreadTest = WadArchiveTest;

TEST_F(WadArchiveTest, EntryOpensUnderAnySpellingAndWinsOverALooseFile) {
    bundle.WriteText("data/a.txt", "loose");
    bundle.WriteText("data/b.txt", "only loose");
    Mount(Scrambled(HandLaidArchive()));

    for (const char* name : {"data/a.txt", "DATA\\A.TXT", "Data/a.Txt"}) {
        const FilePtr file = FileSystem_Open(name);
        ASSERT_TRUE(file) << name;
        EXPECT_EQ(ReadText(*file), "harbour");
    }
    EXPECT_EQ(ReadText(*FileSystem_Open("data/b.txt")), "only loose");
    EXPECT_FALSE(FileSystem_Open("data/c.txt"));
}

TEST_F(WadArchiveTest, ReadsStayWithinTheEntry) {
    Bytes archive = HandLaidArchive();
    // Lies directly behind the entry, so a read that overran it would return "bour!" below.
    archive.push_back('!');
    Mount(Scrambled(archive));
    const FilePtr file = FileSystem_Open("data/a.txt");

    ASSERT_TRUE(file->Seek(3));
    EXPECT_EQ(ReadText(*file), "bour");
    EXPECT_EQ(ReadText(*file), "");
    // One past the size of 7: the seek is accepted and the read finds nothing.
    ASSERT_TRUE(file->Seek(8));
    EXPECT_EQ(ReadText(*file), "");
    EXPECT_EQ(file->Write("x", 1), -1);
}

TEST_F(WadArchiveTest, IntegrityIsKnownOnlyAfterAWholeReadInOrder) {
    Bytes archive = HandLaidArchive();
    Mount(Scrambled(archive));
    FilePtr file = FileSystem_Open("data/a.txt");
    ReadText(*file, 3);
    EXPECT_EQ(file->GetIntegrityStatus(), FileIntegrity::Unverifiable);
    ReadText(*file);
    EXPECT_EQ(file->GetIntegrityStatus(), FileIntegrity::Verified);

    file = FileSystem_Open("data/a.txt");
    // Even a seek to where the file already stands ends the running check, so the full read after
    // it proves nothing.
    file->Seek(0);
    ReadText(*file);
    EXPECT_EQ(file->GetIntegrityStatus(), FileIntegrity::Unverifiable);

    // The stored checksum still belongs to "harbour". Mounting and reading succeed all the same;
    // only the status shows the damage.
    archive[kDataAt] = 'H';
    Mount(Scrambled(archive));
    file = FileSystem_Open("data/a.txt");
    EXPECT_EQ(ReadText(*file), "Harbour");
    EXPECT_EQ(file->GetIntegrityStatus(), FileIntegrity::Failed);
    EXPECT_FALSE(WadArchive::HasIntegrityFailure());
    // The failure is recorded and logged when the file closes, so the capture has to begin before
    // the reset.
    LogCapture log;
    file.reset();
    EXPECT_TRUE(WadArchive::HasIntegrityFailure());
    EXPECT_THAT(log.lines, testing::ElementsAre(testing::StartsWith("data/a.txt: ")));
}

TEST_F(WadArchiveTest, OtherVersionMountsButCannotBeRead) {
    Bytes archive = HandLaidArchive();
    Put(archive, kVersionAt, 2);
    Mount(Scrambled(archive));
    const FilePtr file = FileSystem_Open("data/a.txt");
    // No loose file exists here, so this one comes from the archive.
    ASSERT_TRUE(file);
    char byte = 0;
    EXPECT_EQ(file->Read(&byte, 1), -1);
    EXPECT_FALSE(file->Seek(0));
}

TEST_F(WadArchiveTest, BadTableLeavesOnlyLooseFiles) {
    bundle.WriteText("data/a.txt", "loose");
    // One bad field or a cut rejects the whole archive, and the name falls through to the loose
    // file.
    const auto expectRefused = [&](const Bytes& archive) {
        Mount(Scrambled(archive));
        EXPECT_EQ(ReadText(*FileSystem_Open("data/a.txt")), "loose");
    };
    // The code, the three counts, and both halves of the entry's offset and size.
    for (const size_t field : {size_t{0}, kPairCountAt, kEntryCountAt, kNameSizeAt, kEntryAt + 16, kEntryAt + 20,
                               kEntryAt + 24, kEntryAt + 28}) {
        SCOPED_TRACE(field);
        Bytes archive = HandLaidArchive();
        Put(archive, field, 0xFFFFFFFF);
        expectRefused(archive);
    }
    // Nothing at all, a cut inside the version, one byte short of the pair count, a cut inside the
    // entry, and 2125 bytes, one short of the entry's end at 2126.
    for (const size_t length : {size_t{0}, size_t{10}, size_t{2047}, kEntryAt + 20, kDataAt + 6}) {
        SCOPED_TRACE(length);
        Bytes archive = HandLaidArchive();
        archive.resize(length);
        expectRefused(archive);
    }
}

TEST_F(WadArchiveTest, LaterMountLooksUpItsPrefixPlusTheName) {
    bundle.WriteText("b.txt", "loose");
    sample::WadWriter writer;
    writer.Add("patch/one/b.txt", ToBytes("newer"));
    const std::string path = bundle.Write("patch.wad", writer.Build());
    // With this prefix a request for "b.txt" is looked up as "patch/one/b.txt", and the archive
    // wins over the loose file.
    ASSERT_TRUE(FileSystem_MountWad(Platform::File::Open(path, Platform::FileMode::Read), "patch\\one"));
    EXPECT_EQ(ReadText(*FileSystem_Open("b.txt")), "newer");
}

TEST_F(WadArchiveThreadTest, ThreeThreadsReadABuiltArchiveAtOnce) {
    std::array<Bytes, 3> contents;
    sample::WadWriter writer;
    for (size_t n = 0; n < contents.size(); ++n) {
        for (size_t i = 0; i < 100001; ++i) {
            contents[n].push_back(static_cast<uint8_t>(i * (n + 3) % 251));
        }
        writer.Add("Models\\" + std::to_string(n), contents[n]);
    }
    Mount(writer.Build());

    std::vector<std::jthread> readers;
    for (size_t n = 0; n < contents.size(); ++n) {
        // Each reader keeps its own n. The contents are declared before the readers, whose
        // destructors join, so the references stay valid.
        readers.emplace_back([&, n] {
            const FilePtr file = FileSystem_Open("models/" + std::to_string(n));
            ASSERT_TRUE(file);
            Bytes bytes(contents[n].size());
            // 37 does not divide 100001: the last read starts at 99974 with 27 bytes left, and
            // must stop there to stay inside the buffer.
            for (size_t done = 0; done < bytes.size(); done += 37) {
                file->Read(&bytes[done], 37);
            }
            EXPECT_TRUE(bytes == contents[n]);
            EXPECT_EQ(file->GetIntegrityStatus(), FileIntegrity::Verified);
        });
    }
}

} // namespace
