/*
 * Checks the byte writer and reader against one hand-laid little-endian record, so that a matching
 * mistake in both cannot hide. Failure is sticky in each: after one overrun, later calls that
 * would fit are refused too.
 */
#include "base/ByteReader.h"
#include "base/ByteWriter.h"

#include <gtest/gtest.h>

namespace {

const std::vector<uint8_t> kRecord = {
    0xFE, 0,    0,    0,                                        // -2, padded to four bytes
    0x78, 0x56, 0x34, 0x12,                                     // 0x12345678
    0,    0,    0x80, 0x3F, 0,   0,   0,   0x40, 0, 0, 0, 0xBF, // (1, 2, -0.5)
    'a',  'b',  0,    'c',  'd', 'e', 'f', 0,                   // two fields of three, and a terminated text
};

TEST(ByteStream, WritesHandLaidBytes) {
    ByteWriter writer;
    writer.WriteI8(-2);
    writer.Align(4);
    // Holds the place at offset 4 until PatchU32 fills it below.
    writer.WriteU32(0);
    writer.WriteVector({1, 2, -0.5f});
    writer.WriteFixedString("ab", 3);
    writer.WriteFixedString("cdexyz", 3);
    writer.WriteCString("f");
    writer.PatchU32(4, 0x12345678);
    EXPECT_EQ(writer.Bytes(), kRecord);
}

TEST(ByteStream, ReadsHandLaidBytes) {
    ByteReader reader(kRecord);
    EXPECT_EQ(reader.ReadI8(), -2);
    reader.Align(4);
    EXPECT_EQ(reader.ReadU32(), 0x12345678u);
    EXPECT_EQ(reader.ReadVector(), CVector(1, 2, -0.5f));
    EXPECT_EQ(reader.ReadFixedString(3), "ab");
    // A full field has no terminator, so the width alone ends it.
    EXPECT_EQ(reader.ReadFixedString(3), "cde");
    EXPECT_EQ(reader.ReadCString(), "f");
    EXPECT_TRUE(reader.Ok() && reader.AtEnd());
}

TEST(ByteStream, AnOverrunFailsTheReaderForGood) {
    ByteReader reader(kRecord);
    // The product wraps to 0 in size_t, so a plain multiplication would pass. Asking does not fail
    // the reader.
    EXPECT_FALSE(reader.CanRead(SIZE_MAX / 2 + 1, 2));

    // The block holds only 0xFE, with no terminator; its failure stays out of the parent.
    ByteReader block = reader.ReadBlock(1);
    EXPECT_EQ(block.ReadCString(), "");
    EXPECT_FALSE(block.Ok());
    EXPECT_TRUE(reader.Ok());

    EXPECT_FALSE(reader.ReadBlock(SIZE_MAX).Ok());
    EXPECT_FALSE(reader.Seek(0));
    EXPECT_EQ(reader.ReadU64(), 0u);
}

TEST(ByteStream, AnOverrunFailsTheWriterForGood) {
    ByteWriter limited(5);
    limited.WriteU32(1);
    limited.WriteU16(2);
    // One byte is still free, but the refused WriteU16 has already failed the writer.
    limited.WriteU8(3);
    EXPECT_FALSE(limited.Ok());
    EXPECT_EQ(limited.Size(), 4u);

    ByteWriter patched;
    patched.WriteU32(1);
    // Bytes 3 and 4 are needed and only 0 to 3 exist; patching does not grow the buffer.
    patched.PatchU16(3, 0);
    EXPECT_FALSE(patched.Ok());
}

} // namespace
