/*
 * Reads models and texture dictionaries that are put together word by word, so that each count,
 * size and index in them can be set to a wrong value. A good file is checked field by field; after
 * that, single values are spoiled, the file is cut at every length and each of its bytes is
 * flipped. Errors in the structure refuse the whole group, while errors in the mesh data give a
 * group without batches, and either way one line is logged. The remaining tests read several
 * groups from one file and dictionaries with different wrappers.
 */
#include "render/scene/SceneStream.h"

#include "base/ByteWriter.h"
#include "base/ScopedValue.h"
#include "render/scene/MeshUnpack.h"
#include "render/scene/SceneFrame.h"
#include "render/scene/SceneGeometry.h"
#include "render/scene/SceneMeshSet.h"
#include "render/scene/SceneTexture.h"
#include "sample/writers/TexDictionaryWriter.h"
#include "support/LogCapture.h"
#include "support/SceneFixture.h"

#include <gmock/gmock.h>

#include <bit>
#include <cstring>

namespace {

using sample::Bytes;
using testing::ElementsAre;

// Files laid out by hand, word by word, without the generator's writers.
using Words = std::vector<uint32_t>;
// Marks a frame without a parent and a material that is stored in the list itself; elsewhere it
// serves as a count or size that is far too large.
constexpr uint32_t kNone = 0xFFFFFFFF;

// Gives the bits of the float, not its rounded value, so that floats can stand among the words of
// a file.
uint32_t F(float value) {
    return std::bit_cast<uint32_t>(value);
}

Words Join(std::initializer_list<Words> parts) {
    Words all;
    for (const Words& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// A header of three words and then the payload. The size is in bytes and leaves out the header: a
// payload of two words gives 8. Inner chunks are built before the outer ones, so the sizes stay
// right when a test makes a part longer.
Words Chunk(uint32_t type, std::initializer_list<Words> parts = {}, uint32_t stamp = 0x1003FFFF) {
    const Words payload = Join(parts);
    return Join({{type, static_cast<uint32_t>(payload.size() * 4), stamp}, payload});
}

// The extra word leaves at least one zero at the end and pads to whole words: "net" takes one
// word, "wood" two.
Words Text(std::string_view text) {
    Words words(text.size() / 4 + 1);
    std::memcpy(words.data(), text.data(), text.size());
    return words;
}

// Copies the words as they lie in memory, so the bytes are in the machine's own order.
Bytes ToBytes(const Words& words) {
    Bytes bytes(words.size() * 4);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    return bytes;
}

// Nine floats of an unrotated basis, the position, the parent's index and one more word.
Words FrameRecord(float x, uint32_t parent) {
    return {F(1), 0, 0, 0, F(1), 0, 0, 0, F(1), F(x), 0, 0, parent, 0};
}

Words TextureReference(std::string_view name) {
    return Chunk(6, {Chunk(1, {{0}}), Chunk(2, {Text(name)}), Chunk(2, {{0}}), Chunk(3)});
}

/// A skinned triangle on the third of three frames. Each member can be changed to break the file.
struct HandLaidModel {
    // Chunk sizes are worked out from the contents, so a changed member spoils just what it stands
    // for. The geometry's size is the exception: it is a member of its own and has to match the
    // parts by hand.
    Bytes Build() const {
        // After the list come three extension chunks, one for each frame in turn: an empty one,
        // one with the skeleton and one with the name. The chunk 0x999 before the name is unknown
        // and has to be skipped.
        const Words frames = Chunk(
            14,
            {Chunk(1, {{frameCount}, FrameRecord(1, kNone), FrameRecord(2, 0), FrameRecord(4, lastParent)}, frameStamp),
             Chunk(3), Chunk(3, {Chunk(0x11E, {{256, 0, nodeCount, 0, 36}, nodes})}),
             Chunk(3, {Chunk(0x999, {{5}}), Chunk(0x253F2FE, {Text("door")})})});
        // 16 words, the 64 bytes counted first in geometrySize. The size shares its word with
        // another value and has the low 20 bits.
        const Words header = {0,    0,    0,    F(3), 1 << 20 | geometrySize, 23, 112 << 16 | 3, 0, 0, 0, F(2), F(3),
                              F(4), F(5), F(6), F(7)};
        const Words record = {0, 0, 0, 0, F(0.5f), F(2), 0, dataOffset, materialIndex << 16 | 3, 0, 0, 0};
        // Laid out for three vertices in 46 words, or 184 bytes; stripCount changes the count but
        // not the data. In the skin, the low bits of each weight hold its bone's number times
        // four. Bone 63 does not exist, but its weight is zero.
        const Words strip = Join({{1, 0, 0, stripCount},
                                  Words(9),
                                  {0x00020001, 0xFFFF0003, 0, 0, 0}, // Positions.
                                  Words(8),
                                  {0x0000FF40, 0},       // Texture.
                                  {0, 0x007F0081, 0, 0}, // Normals.
                                  {0, F(0.75f) | bone << 2, F(0.25f), 63 << 2, 0},
                                  Words(8),
                                  {0}}); // Skin.
        const Words material =
            Chunk(7, {Chunk(1, {{0, 0x80302010, 0, 1, 0, 0, 0}, materialExtra}), TextureReference(textureName),
                      Chunk(3, {Chunk(0x120, {{2, 2, F(0.5f), 0}, TextureReference("sky")})})});
        const Words element =
            Chunk(20, {Chunk(1, {{frameIndex, 0, 5, 0}, elementExtra}),
                       Chunk(15, {header,
                                  record,
                                  {13, 0, 0, 0},
                                  strip,
                                  Chunk(8, {Chunk(1, {{materialCount, kNone, secondMaterial}}), material})})});
        // Two matrices of 16 words each, whatever boneCount says; the second one has 9 as the x of
        // its position.
        const Words skin =
            Chunk(3, {Chunk(0x116, {{1 << 16 | 1 << 8 | boneCount, 7, 7}, Words(16), Words(12), {F(9), 0, 0, 0}})});
        // One element is written at most, so a larger count promises more than the file holds.
        return ToBytes(
            Chunk(16, {Chunk(1, {{elementCount, 0, 0}}), frames, elementCount != 0 ? element : Words(), skin}));
    }

    // The defaults make a valid file, and the tests change them one at a time.
    uint32_t elementCount = 1, frameCount = 3, lastParent = 0, frameStamp = 0x1003FFFF, frameIndex = 2;
    uint32_t nodeCount = 2, boneCount = 2, bone = 1;
    // The header, the mesh record, the four words after it and the strip, in bytes. The first two
    // make 112, the least the geometry can have.
    uint32_t geometrySize = 64 + 48 + 16 + 184, dataOffset = 0, stripCount = 3;
    // A secondMaterial of 0 means the same material as the first, so the two entries share one
    // object.
    uint32_t materialCount = 2, secondMaterial = 0, materialIndex = 1;
    Words nodes = {7, 0, 0, 8, 1, 1};
    Words elementExtra, materialExtra;
    std::string textureName = "wood";
};

TEST(SceneStream, FindsChunksByTypeAndVersion) {
    // The old form of the stamp is the version without its last two digits: 0x0310 becomes
    // 0x31000. In the new one the version comes from the upper half.
    EXPECT_EQ(SceneChunkHeader{.stamp = 0x0310}.GetVersion(), 0x31000u);
    EXPECT_EQ(SceneChunkHeader{.stamp = 0x1803FFFF}.GetVersion(), 0x36003u);

    // A chunk of another type is skipped by its size, but type 21 ends the search before the group
    // behind it. 0x0310 is accepted and 0x030F, one lower, is not. The last two have sizes that
    // run past the end; adding the second of them in 32 bits would wrap round instead of leaving
    // the file.
    const std::pair<Words, bool> cases[] = {
        {Join({Chunk(2, {{1, 2}}), Chunk(16)}), true},
        {Join({Chunk(21), Chunk(16)}), false},
        {Chunk(16, {}, 0x0310), true},
        {Chunk(16, {}, 0x030F), false},
        {{16, 4, 0x0310}, false},
        {{2, kNone, 0x0310, 16, 0, 0x0310}, false},
    };
    for (const auto& [words, found] : cases) {
        const Bytes bytes = ToBytes(words);
        EXPECT_EQ(SceneStream::Open(bytes)->FindChunk(SceneChunkType::ElementGroup).has_value(), found);
    }
}

TEST(SceneStream, ReadsAHandLaidModel) {
    const ScopedValue keep(SceneMeshSet::keepPackedData, true);
    const test::GroupPtr group = test::ReadModel(HandLaidModel().Build());
    ASSERT_TRUE(group);
    const SceneElement& element = *group->GetFirstElement();
    EXPECT_EQ(element.flags, 5);
    // The third frame was added last and so comes first among the children; the second frame,
    // which carries the skeleton, is next.
    EXPECT_EQ(element.frame, group->frame->child);
    EXPECT_STREQ(GetFrameName(element.frame), "door");
    // The root's 1 plus the frame's own 4; the 2 of its sibling does not count.
    EXPECT_EQ(element.frame->GetWorldMatrix().position.x, 5.0f);
    EXPECT_EQ(element.skinHierarchy->rootFrame, element.frame->next);
    EXPECT_EQ(element.skinHierarchy->GetNodeIndex(8), 1);

    const SceneGeometry& geometry = *element.geometry;
    EXPECT_THAT(geometry.header.scale, ElementsAre(2, 3, 4));
    EXPECT_THAT(geometry.header.offset, ElementsAre(5, 6, 7));
    EXPECT_EQ(geometry.skin->GetInverseMatrices()[1].position.x, 9.0f);
    ASSERT_EQ(geometry.materials.size(), 2u);
    const SceneMaterial& material = *geometry.materials[0];
    EXPECT_EQ(&material, geometry.materials[1]);
    // The lowest byte is red and the highest is alpha: 0x80302010 gives 0x10, 0x20, 0x30 and 0x80.
    EXPECT_EQ(material.GetColour(), RgbaColour(0x10, 0x20, 0x30, 0x80));
    EXPECT_EQ(material.texture->name, "wood");
    EXPECT_EQ(material.effects->envTexture->name, "sky");
    EXPECT_EQ(material.GetEnvMapCoefficient(), 0.5f);

    ASSERT_EQ(element.meshSet->GetBatches().size(), 1u);
    const SceneMeshBatch& batch = element.meshSet->GetBatches()[0];
    // Twice the record's texture scale of 0.5 and 2.
    EXPECT_THAT(batch.key.textureParams, ElementsAre(1, 4));
    const Bytes vertices = UnpackStrips(geometry, batch.records).vertices;
    ASSERT_EQ(vertices.size(), 3u * 32);
    // Position, texture coordinates, widened normal, bones (a weightless one kept as it is), weights.
    EXPECT_EQ(Bytes(vertices.begin(), vertices.begin() + 32),
              ToBytes({0x00020001, 3, 0xFF40, 0x0000FF81, 127, 63 << 16 | 1, 16383 << 16 | 49151, 0}));
}

TEST(SceneStream, RefusesCountsSizesAndIndicesOutOfRange) {
    using Model = HandLaidModel;
    // Most values are one step past a limit: the frames are 0 to 2, so frame 3 is refused, and 111
    // bytes cannot hold the first 112 of the geometry. A parent or a shared material has to come
    // earlier in its list, so naming itself is wrong. The deep skeleton sets its count inside the
    // expression, so that count and list agree and the nodes themselves are the fault.
    const std::pair<const char*, void (*)(Model&)> cases[] = {
        {"no frames", [](Model& m) { m.frameCount = 0; }},
        {"too many frames", [](Model& m) { m.frameCount = kNone; }},
        {"own parent", [](Model& m) { m.lastParent = 2; }},
        {"new frame list", [](Model& m) { m.frameStamp = 0x1803FFFF; }},
        {"frame index", [](Model& m) { m.frameIndex = 3; }},
        {"too many elements", [](Model& m) { m.elementCount = kNone; }},
        {"skin without element", [](Model& m) { m.elementCount = 0; }},
        {"no nodes", [](Model& m) { m.nodeCount = 0; }},
        {"too many nodes", [](Model& m) { m.nodeCount = 3; }},
        {"deep skeleton", [](Model& m) { m.nodes = Words(3 * (m.nodeCount = 32), 2); }},
        {"too many bones", [](Model& m) { m.boneCount = 3; }},
        {"small geometry", [](Model& m) { m.geometrySize = 111; }},
        {"large geometry", [](Model& m) { m.geometrySize = 0xFFFFF; }},
        {"material count", [](Model& m) { m.materialCount = 3; }},
        {"later material", [](Model& m) { m.secondMaterial = 1; }},
        {"long element struct", [](Model& m) { m.elementExtra = {0}; }},
        {"long material struct", [](Model& m) { m.materialExtra = {0}; }},
        {"long name", [](Model& m) { m.textureName = std::string(32, 'x'); }},
    };
    for (const auto& [name, spoil] : cases) {
        // A new capture for each case, so a single message is counted and not the sum of all
        // cases.
        const LogCapture log;
        Model model;
        spoil(model);
        EXPECT_FALSE(test::ReadModel(model.Build())) << name;
        EXPECT_EQ(log.lines.size(), 1u) << name;
    }
}

TEST(SceneStream, ABadMeshLoadsWithoutBatches) {
    using Model = HandLaidModel;
    // 0x40000003 times 4 wraps to 12 in 32 bits, just what the right count of 3 would give, and an
    // offset of 0xFFFFFFF0 wraps in the same way when 16 is added. Bone 2 is beyond the skin's two
    // bones, while bone 1 becomes too large once the skeleton has a single node.
    const std::pair<const char*, void (*)(Model&)> cases[] = {
        {"data offset", [](Model& m) { m.dataOffset = 0xFFFFFFF0; }},
        {"long strip", [](Model& m) { m.stripCount = 0x40000003; }},
        {"short strip", [](Model& m) { m.stripCount = 2; }},
        {"material", [](Model& m) { m.materialIndex = 2; }},
        {"bone beyond the skin", [](Model& m) { m.bone = 2; }},
        {"bone beyond the skeleton", [](Model& m) { m.nodeCount = 1; }},
        {"skin without bones", [](Model& m) { m.boneCount = 0; }},
    };
    for (const auto& [name, spoil] : cases) {
        const LogCapture log;
        Model model;
        spoil(model);
        const test::GroupPtr group = test::ReadModel(model.Build());
        ASSERT_TRUE(group) << name;
        EXPECT_TRUE(group->GetFirstElement()->meshSet->GetBatches().empty()) << name;
        EXPECT_EQ(log.lines.size(), 1u) << name;
    }
}

TEST(SceneStream, SurvivesEveryCutAndEverySpoiltByte) {
    const LogCapture log;
    const Bytes whole = HandLaidModel().Build();
    for (size_t length = 0; length < whole.size(); ++length) {
        Bytes cut(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(length));
        // The group's header still gives the full size, so every shorter file is refused at once.
        EXPECT_FALSE(test::ReadModel(cut)) << length;
        if (length >= SceneChunkHeader::kSize) {
            // With the group's own size mended, the inner readers meet the end.
            const auto size = static_cast<uint32_t>(length - SceneChunkHeader::kSize);
            std::memcpy(&cut[4], &size, sizeof(size));
            const test::GroupPtr group = test::ReadModel(cut);
            // The skin is the last chunk, so each cut takes away some of it. A group may still
            // load, but never with a skin.
            EXPECT_TRUE(!group || !group->HasSkin()) << length;
        }
        Bytes spoilt = whole;
        // Flips all eight bits of one byte. The file may load or not, so nothing is expected of
        // the result; cloning what does load walks through its frames and elements once more.
        spoilt[length] ^= 0xFF;
        if (const test::GroupPtr group = test::ReadModel(spoilt)) {
            const test::GroupPtr copy(group->Clone());
        }
    }
}

TEST(SceneStream, ReadsSeveralModelsFromOneFileThroughPadding) {
    const test::TempBundle bundle;
    Bytes file = HandLaidModel().Build();
    const Bytes second = sample::WriteModel(sample::Model::Simple("post", sample::Mesh().AddBox({}, {1, 1, 1})));
    file.insert(file.end(), second.begin(), second.end());
    // The zeros are not a whole number of words or headers, so the search also meets an incomplete
    // header, and it has to end there without finding a group.
    file.resize(file.size() + 1001);
    bundle.Write("Models/two.dff", file);

    // Opened with a backslash although it was written with a slash.
    const std::unique_ptr<SceneStream> stream = SceneStream::Open("Models\\two.dff");
    std::vector<std::string> names;
    while (stream->FindChunk(SceneChunkType::ElementGroup)) {
        const test::GroupPtr group(stream->ReadElementGroup());
        ASSERT_TRUE(group);
        names.push_back(group->GetFirstElement()->frame->name);
    }
    EXPECT_THAT(names, ElementsAre("door", "post_l0"));
}

TEST(SceneStream, ReadsDictionariesWhateverTheirWrapperSays) {
    const auto read = [](const Bytes& bytes) {
        const std::unique_ptr<SceneStream> stream = SceneStream::Open(bytes);
        return SceneOwner<SceneTexDict>(stream->FindChunk(SceneChunkType::TexDict) ? stream->ReadTexDict() : nullptr);
    };
    // The pixel data is filled with 0x15, which is 21, the type of a texture chunk. A reader that
    // searched through the data instead of skipping it by its size could take it for more
    // textures.
    const auto texture = [](const Words& name, std::string_view mask) {
        return Chunk(21, {Chunk(1, {{0, 0}}), Chunk(2, {name}), Chunk(2, {Text(mask)}),
                          Chunk(1, {Chunk(1, {Words(5)}), Chunk(1, {Words(16, 0x15)})}), Chunk(3)});
    };
    const std::string longest(31, 'x');
    // The first name fills all 32 bytes with x and has no zero at the end, so the reader has to
    // cut it to 31 characters.
    const Words textures = Join({texture(Words(8, 0x78787878), "x"), texture(Text("net"), "net_m")});

    for (const Bytes& file :
         {ToBytes(Chunk(22, {Chunk(1, {{2}}), textures})), sample::WriteTexDictionary({{longest}, {"net", "net_m"}})}) {
        const SceneOwner<SceneTexDict> dictionary = read(file);
        ASSERT_TRUE(dictionary);
        // New textures go in front, so the last one in the file is the first one in the
        // dictionary.
        EXPECT_EQ(dictionary->firstTexture->maskName, "net_m");
        EXPECT_EQ(dictionary->firstTexture->nextInDictionary->name, longest);
    }
    const LogCapture log;
    // A count of 3 with two textures is refused, and so is a count of 2 with two extra words
    // behind it.
    EXPECT_FALSE(read(ToBytes(Chunk(22, {Chunk(1, {{3}}), textures}))));
    EXPECT_FALSE(read(ToBytes(Chunk(22, {Chunk(1, {{2, 0, 0}}), textures}))));
}

} // namespace
