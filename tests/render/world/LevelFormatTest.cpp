/*
 * Pins down the number formats and binary layouts that level data depends on. Points are mapped to
 * cells and cells to radar tiles, floats are packed into halves, and image alpha decides whether a
 * texture counts as see-through. For static geometry, HandLaidMesh and HandLaidTexture write a
 * mesh and its texture word by word, and the build test passes both through CopySource to
 * WorldGeom_BuildStatic, first intact and then with one value spoilt at a time.
 */
#include "base/ByteWriter.h"
#include "render/world/LevelContents.h"
#include "render/world/TextureImageInfo.h"
#include "render/world/WorldStaticGeometry.h"

#include "sample/writers/PvrWriter.h"
#include "support/DisplayFixture.h"
#include <limits>

#include <gtest/gtest.h>

namespace {

TEST(WorldCellGrid, PointsFallIntoShiftedRowsAndCellsIntoRadarTiles) {
    const struct {
        CVector point;
        WorldCell cell;
    } cases[] = {
        {{-2000.0f, -2000.0f, 0.0f}, {0, 0}}, {{-1900.0f, -1990.0f, 0.0f}, {1, 0}},
        {{-1951.0f, -1900.0f, 0.0f}, {0, 1}}, {{-1950.0f, -1900.0f, 0.0f}, {1, 1}},
        {{-2090.0f, -2080.0f, 0.0f}, {0, 0}}, {{-2250.0f, 2100.0f, 0.0f}, {-2, 47}},
    };
    // Columns are 100 units wide and rows about 86.6 high, and odd rows begin 50 units further
    // west. In row 1, x = -1951 gives 99 / 100, so column 0, and -1950 gives column 1. Fractions
    // are cut towards zero, so -2090 in row 0 gives -0.9 and still column 0.
    for (const auto& each : cases) {
        EXPECT_EQ(WorldCell::At(each.point), each.cell) << each.point.x << ", " << each.point.y;
    }
    EXPECT_NEAR((WorldCell{21, 23}.GetCentre().x), 100.0f, 0.001f);
    EXPECT_NEAR((WorldCell{21, 23}.GetCentre().y), 35.1f, 0.001f);
    EXPECT_EQ((WorldCell{0, 0}.GetRadarTile()), 56);
    EXPECT_EQ((WorldCell{39, 45}.GetRadarTile()), 7);
    // Tiles run eight to a row from the north-west. This cell's centre is near (0, 35), in column
    // 4 of row 3, and 3 * 8 + 4 = 28.
    EXPECT_EQ((WorldCell{20, 23}.GetRadarTile()), 28);
}

TEST(WorldHalfFloat, ValuesAreCutAndTheRadiusMakesUpForIt) {
    // Digits that do not fit are dropped, not rounded: 1.00097 is just below 1 + 1/1024 and
    // becomes 1, and 65535 becomes the largest finite half. Values below the smallest normal half
    // become a zero that keeps its sign, and NaN becomes infinity.
    const std::pair<float, Half> cases[] = {{1.0f, 0x3C00},
                                            {1.00097f, 0x3C00},
                                            {-2.5f, 0xC100},
                                            {0.00003f, 0},
                                            {-0.00003f, 0x8000},
                                            {65535.0f, 0x7BFF},
                                            {65536.0f, 0x7C00},
                                            {-std::numeric_limits<float>::infinity(), 0xFC00},
                                            {std::numeric_limits<float>::quiet_NaN(), 0x7C00}};
    for (const auto& [value, half] : cases) {
        EXPECT_EQ(FloatToHalf(value), half) << value;
    }
    EXPECT_EQ(HalfToFloat(0xC100), -2.5f);
    // 1500.75 is stored as 1500, and halves between 2 and 4 are 1/512 apart.
    EXPECT_EQ(HalfToFloat(RoundUpRadiusToHalf({1500.75f, 0.0f, 0.0f}, 2.0f)), 2.75f);
    // The centre loses 0.75, so the radius must be at least 2.7501. Cutting that would give 2.75,
    // too small to enclose the sphere, so the next half up is taken.
    EXPECT_EQ(HalfToFloat(RoundUpRadiusToHalf({1500.75f, 0.0f, 0.0f}, 2.0001f)), 2.75f + 1.0f / 512.0f);
}

TEST(WorldTextureImage, OnePixelOfAlpha120MakesATextureSeeThrough) {
    const struct {
        PvrPixelType type;
        uint8_t alpha;
        bool seeThrough;
        uint64_t size;
    } cases[] = {{PvrPixelType::Rgba8888, 121, false, 84}, {PvrPixelType::Rgba8888, 120, true, 84},
                 {PvrPixelType::Rgba4444, 136, false, 42}, {PvrPixelType::Rgba4444, 119, true, 42},
                 {PvrPixelType::Rgba5551, 255, false, 42}, {PvrPixelType::Rgba5551, 0, true, 42}};
    for (const auto& each : cases) {
        sample::Image image(4, 4, {0, 0, 0, 255});
        image.Set(3, 2, {0, 0, 0, each.alpha});
        const std::optional<TextureImageInfo> info = TextureImageInfo::Read(WritePvr(image, {.pixelType = each.type}));
        ASSERT_TRUE(info);
        EXPECT_EQ(info->hasAlpha, each.seeThrough) << int{each.alpha};
        // The size includes the smaller mip levels: 16 + 4 + 1 = 21 pixels, at 4 or 2 bytes each.
        EXPECT_EQ(info->size, each.size);
    }
}

/// One part with two strips of 3 and 4 vertices, the second directly behind the first.
std::vector<uint8_t> HandLaidMesh(uint32_t claimedVertices, uint16_t textureId) {
    ByteWriter strips;
    for (const uint32_t count : {3u, 4u}) {
        strips.WriteU32(1);
        strips.WriteZeros(8);
        // Only the stated count of the second strip is replaced, while its data keeps the length
        // for 4 vertices. A claim of 400 therefore points far beyond the end of the mesh.
        strips.WriteU32(count == 4 ? claimedVertices : count);
        for (const size_t size : {36 + 6 * count, 32 + 2 * count, 4 + 2 * count}) {
            strips.WriteZeros(size);
            strips.Align(4);
        }
    }
    strips.Align(16);

    ByteWriter mesh;
    const auto length = static_cast<int>(strips.Size());
    for (const int word : {1, 28, int{textureId}, length, 0x3C00, 0x3C00, 0, 5, -6, 7, 8, 9, 10}) {
        mesh.WriteU16(static_cast<uint16_t>(word));
    }
    mesh.Align(16);
    mesh.WriteBytes(strips.Bytes());
    return mesh.Take();
}

std::vector<uint8_t> HandLaidTexture(std::string_view path) {
    ByteWriter texture;
    texture.WriteZeros(8);
    texture.WriteU64(0x80000);
    texture.WriteFixedString(path, 128);
    return texture.Take();
}

TEST(WorldStaticGeometryThread, BuildsAHandLaidMeshAndRefusesSpoiltOnes) {
    const test::DisplayFixture display;
    const auto build = [](WorldStaticGeometry& geometry, const std::vector<uint8_t>& mesh, std::string_view path) {
        const std::vector<uint8_t> texture = HandLaidTexture(path);
        const WorldResourceData resources[] = {mesh, texture};
        // The mesh is resource 0 and the texture resource 1, so a mesh that asks for texture 2
        // refers to nothing.
        return WorldGeom_BuildStatic(geometry, WorldStaticGeometry::CopySource(resources, 0).bytes);
    };

    WorldStaticGeometry geometry(0, false);
    ASSERT_TRUE(build(geometry, HandLaidMesh(4, 1), "quay/stone/wet"));
    display.FinishLoading();
    ASSERT_EQ(geometry.parts.size(), 1u);
    const WorldGeometryPart& part = geometry.parts.front();
    // A strip of n vertices makes n - 2 triangles, here 1 + 2.
    EXPECT_EQ(part.triangleCount, 3u);
    EXPECT_EQ(geometry.vertexBuffer->size, 7 * 24);
    // The mesh states a box from (5, -6, 7) to (8, 9, 10), but its vertices are all zero. The
    // result covers both, which pulls the minimum to 0 in x and z.
    EXPECT_EQ(part.box.min, (std::array<int16_t, 3>{0, -6, 0}));
    EXPECT_EQ(part.box.max, (std::array<int16_t, 3>{8, 9, 10}));
    // The path is split at its first slash only, so the name may contain further ones.
    EXPECT_EQ(part.texture.folder + " " + part.texture.name, "quay stone/wet");
    EXPECT_TRUE(part.texture.clampT && !part.texture.clampS);

    WorldStaticGeometry spoilt(0, false);
    EXPECT_FALSE(build(spoilt, HandLaidMesh(400, 1), "quay/stone"));
    EXPECT_FALSE(build(spoilt, HandLaidMesh(4, 2), "quay/stone"));
    // 128 characters fill the whole path field and leave no room for a terminating zero.
    EXPECT_FALSE(build(spoilt, HandLaidMesh(4, 1), std::string(128, 'x')));
    // A part without a texture resource is left out, which is no failure, so the build succeeds
    // with no parts.
    EXPECT_TRUE(build(spoilt, HandLaidMesh(4, kNoWorldResource), "quay/stone"));
    EXPECT_TRUE(spoilt.parts.empty());
}

} // namespace
