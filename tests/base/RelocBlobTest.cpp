/*
 * Builds small object graphs, writes them as relocatable images and loads them again. A writer is
 * told of the objects, then of the slots in them that hold pointers, class keys or registered
 * functions; in the image a pointer is stored as an offset from the start of the header.
 * RelocBlob_Fixup turns these back into addresses in place and returns the first object added, or
 * null for a bad image. Root and Tile have a field for each kind of reference, and WriteGraph and
 * ExpectWorkingGraph are the two halves of the round trip that several tests share.
 */
#include "base/RelocBlob.h"

#include "base/ByteWriter.h"
#include "base/RelocBlobWriter.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

constexpr uint32_t kTag = RelocBlobTag("tex");

struct Shape {
    virtual ~Shape() = default;
    virtual int Area() const { return 0; }
};

struct Tile : Shape {
    int Area() const override { return side * side; }
    int side = 0;
};

// Registered during static initialisation, so the class is known before a test writes or loads a
// Tile.
const cClassPrototype& kTilePrototype = cClassPrototypeRegistry::Register<Tile>("Tile");

int Double(int value) {
    return 2 * value;
}

// Covers a polymorphic object, a pointer into the middle of a string, a droppable object, a
// pointer to itself, null and a function.
struct Root {
    Shape* shape = nullptr;
    const char* text = nullptr;
    const char* lateText = nullptr;
    Root* self = nullptr;
    Root* nothing = nullptr;
    int (*callback)(int) = nullptr;
};

std::vector<uint8_t> WriteGraph(RelocBlobHeader* headerOut = nullptr) {
    // The function lies outside the image, so it has to be registered before it can be written as
    // a reference.
    cRegisteredObjects::Add(Double);
    Tile tile;
    tile.side = 7;
    const char text[] = "a harbour";
    const char lateText[] = "late";
    Root root{&tile, text + 2, lateText, &root, nullptr, Double};

    // The writer keeps the addresses of these locals and reads them when it writes, so they must
    // live until WriteToMemory returns.
    cRelocBlobWriter writer;
    // Added first, which makes it the object the loader returns.
    writer.AddObject(&root, sizeof(root), alignof(Root));
    // The last argument marks an object that a shrinking load may drop.
    writer.AddObject(lateText, sizeof(lateText), 1, true);
    writer.AddObject(text, sizeof(text), 1);
    writer.AddObject(&tile, sizeof(tile), alignof(Tile));
    writer.AddVtableFixup(&tile, kTilePrototype);
    for (const void* slot :
         std::initializer_list<const void*>{&root.shape, &root.text, &root.lateText, &root.self, &root.nothing}) {
        writer.AddPointer(slot);
    }
    writer.AddRegisteredObjectRef(&root.callback);
    // With headerOut the header goes there and the returned bytes hold only the data, as
    // RelocBlob_FixupDetached expects.
    return writer.WriteToMemory(kTag, 1, headerOut);
}

void ExpectWorkingGraph(const void* loaded) {
    ASSERT_NE(loaded, nullptr);
    const auto* root = static_cast<const Root*>(loaded);
    // A virtual call, so it works only if the class key was replaced by a real vtable pointer: 7 *
    // 7 = 49.
    EXPECT_EQ(root->shape->Area(), 49);
    EXPECT_STREQ(root->text, "harbour");
    // lateText is left to the callers, because it is null after a shrinking load.
    EXPECT_EQ(root->self, root);
    EXPECT_EQ(root->nothing, nullptr);
    EXPECT_EQ(root->callback(4), 8);
}

TEST(RelocBlob, AGraphWorksAtAnotherAddress) {
    std::vector<uint8_t> image = WriteGraph();
    const void* root = RelocBlob_Fixup(image, {kTag, 1});
    ExpectWorkingGraph(root);
    EXPECT_STREQ(static_cast<const Root*>(root)->lateText, "late");

    RelocBlobHeader header;
    std::vector<uint8_t> data = WriteGraph(&header);
    ExpectWorkingGraph(RelocBlob_FixupDetached(header, data));
}

TEST(RelocBlob, ShrinkingDropsTheLateObjectsAndKeepsTheRest) {
    const std::vector<uint8_t> bytes = WriteGraph();
    RelocBlobPtr image(static_cast<uint8_t*>(base::cMainMemoryManager::Instance().Allocate(bytes.size())));
    std::memcpy(image.get(), bytes.data(), bytes.size());
    const void* root = RelocBlob_Fixup(image, bytes.size(), true);
    ExpectWorkingGraph(root);
    // The string is gone, so the pointer to it must become null and not dangle.
    EXPECT_EQ(static_cast<const Root*>(root)->lateText, nullptr);
}

TEST(RelocBlob, LaysObjectsOutByAlignment) {
    const uint8_t byte = 0xB1;
    const uint16_t half = 0xA2A1;
    const uint32_t word = 0xC4C3C2C1;
    const void* root = &byte;
    // After the root, objects go by falling alignment. The root takes bytes 32 to 39, the word 48
    // to 51, the half 52 and 53, and the byte 54, which is the offset stored in the root. One byte
    // of padding brings the pointer table to 56, and its four bytes make 60.
    cRelocBlobWriter writer;
    writer.AddObject(&root, 8, 8);
    writer.AddObject(&byte, 1, 1);
    writer.AddObject(&half, 2, 2);
    writer.AddObject(&word, 4, 16);
    writer.AddObject(&word, 4, 16);
    writer.AddPointer(&root);

    ByteWriter expected;
    for (const uint32_t value : {0x746578u, 0u, 60u, 56u, 56u, 1u, 0u, 0u, // The header.
                                 54u, 0u, 0u, 0u,                          // The root, and padding up to 48.
                                 0xC4C3C2C1u, 0x00B1A2A1u,                 // The other objects.
                                 32u}) {                                   // The pointer table.
        expected.WriteU32(value);
    }
    EXPECT_EQ(writer.WriteToMemory(kTag), expected.Bytes());
    // 8 + 1 + 2 + 4 = 15: padding is not counted, and the word added twice counts once.
    EXPECT_EQ(writer.GetRunningSize(), 15u);
}

// A record of a pool goes in with the pool's storage; adding it again on its own must not make a second copy, or the
// pointers to it and the pool would part ways after loading.
TEST(RelocBlob, AnObjectInsideAnotherIsOneWithIt) {
    struct Slots {
        std::array<Tile, 3> tiles;
        Tile* chosen = nullptr;
    };
    Slots slots;
    slots.tiles[1].side = 5;
    slots.chosen = &slots.tiles[1];
    cRelocBlobWriter writer;
    writer.AddObject(&slots, sizeof(slots), alignof(Slots));
    writer.AddObject(&slots.tiles[1], sizeof(Tile), alignof(Tile));
    // Only this tile gets its vtable pointer restored, so it is the one whose virtual functions
    // may be called after loading.
    writer.AddVtableFixup(&slots.tiles[1], kTilePrototype);
    writer.AddPointer(&slots.chosen);
    EXPECT_EQ(writer.GetRunningSize(), sizeof(Slots));

    std::vector<uint8_t> image = writer.WriteToMemory(kTag);
    auto* loaded = static_cast<Slots*>(RelocBlob_Fixup(image));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->chosen, &loaded->tiles[1]);
    // Written through the array and read through the pointer, so a second copy would still answer
    // 25.
    loaded->tiles[1].side = 6;
    EXPECT_EQ(loaded->chosen->Area(), 36);
}

TEST(RelocBlob, ABadImageIsRejectedUntouched) {
    const std::vector<uint8_t> good = WriteGraph();
    RelocBlobHeader header;
    std::memcpy(&header, good.data(), sizeof(header));
    constexpr uint32_t kRoot = sizeof(header);
    // Each entry overwrites four bytes of a good image. Some aim at 32-bit overflow: 0x40000001
    // pointers of 4 bytes would wrap to a table of 4 bytes, and an offset of 0xFFFFFFFC wraps as
    // soon as 4 is added.
    const std::pair<size_t, uint32_t> damages[] = {
        {offsetof(RelocBlobHeader, tag), RelocBlobTag("mdl")},
        {offsetof(RelocBlobHeader, version), 2},
        {offsetof(RelocBlobHeader, keptSize), header.totalSize + 1},
        {offsetof(RelocBlobHeader, numPointers), 0x40000001},
        {offsetof(RelocBlobHeader, fixupTableOffset), 0xFFFFFFFC},
        {header.pointerTableOffset, header.totalSize - 7}, // A slot over the end.
        {header.pointerTableOffset, 8},                    // A slot in the header.
        {kRoot + offsetof(Root, self), header.totalSize + 1},
        {kRoot + offsetof(Root, callback), 9999},
        {kRoot + sizeof(Root), 12345}, // The tile's class key.
    };
    LogCapture log;
    for (const auto& [offset, value] : damages) {
        std::vector<uint8_t> image = good;
        std::memcpy(&image[offset], &value, sizeof(value));
        const std::vector<uint8_t> damaged = image;
        EXPECT_EQ(RelocBlob_Fixup(image, {kTag, 1}), nullptr) << offset;
        // Rejection must come before the first change, so the image is compared with the damaged
        // copy and not with the good one.
        EXPECT_EQ(image, damaged) << offset;
    }
    // Tries every shorter length, from no bytes at all to one byte missing.
    for (size_t size = 0; size < good.size(); ++size) {
        std::vector<uint8_t> cut(good.data(), good.data() + size);
        EXPECT_EQ(RelocBlob_Fixup(cut), nullptr) << size;
    }
    EXPECT_EQ(log.lines.size(), std::size(damages) + good.size());
}

TEST(RelocBlob, APointerOutOfTheGraphFailsTheWrite) {
    const int outside = 0;
    const std::array<const int*, 2> root = {&outside, nullptr};
    cRelocBlobWriter writer;
    // AddCopy keeps a copy inside the writer, and the slot to register is the one in that copy,
    // not in the local array.
    writer.AddPointer(writer.AddCopy(root)->data());
    LogCapture log;
    EXPECT_TRUE(writer.WriteToMemory(kTag).empty());
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(RelocBlob, AStreamedImageEqualsOneBuiltInMemory) {
    std::vector<const void*> chain(100000);
    cRelocBlobWriter writer;
    writer.AddObject(chain.data(), chain.size() * sizeof(void*), 8);
    for (size_t i = 0; i < chain.size(); i += 7) {
        // Filled in after AddObject, which works because the contents are read only when writing.
        chain[i] = &chain[i / 2];
        writer.AddPointer(&chain[i]);
    }
    ByteWriter streamed;
    int pieces = 0;
    const auto append = [&](std::span<const uint8_t> bytes) {
        streamed.WriteBytes(bytes);
        ++pieces;
        return true;
    };
    ASSERT_TRUE(writer.Write(append, kTag));
    EXPECT_GT(pieces, 1);
    // Compared inside EXPECT_TRUE so that a mismatch does not print some 800,000 bytes.
    EXPECT_TRUE(streamed.Bytes() == writer.WriteToMemory(kTag));
}

} // namespace
