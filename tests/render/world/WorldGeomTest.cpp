/*
 * Builds small levels and checks both the files written and what the stream makes of them. Define
 * and Place fill the city, then Build does the whole job, or Gather and Write do it in two steps
 * where a test must change budgets or records in between. JumpTo then loads the cell around a
 * position, and CountByGroup or Shows inspects the result. The builder is a single shared
 * instance, so a second build within a test first destroys it and sets build mode again.
 */
#include "base/ByteReader.h"
#include "host/LevelState.h"
#include "platform/Inflate.h"
#include "support/CityFixture.h"
#include "support/LogCapture.h"

namespace {

using namespace test;
using Bytes = std::vector<uint8_t>;

class WorldGeomThread : public CityFixture {
protected:
    Bytes ReadFile(const char* extension) const { return scene.bundle.Read(std::string("Models/indust") + extension); }

    static std::vector<size_t> CountByGroup() {
        std::vector<size_t> counts;
        // Only the first piece is counted. at() throws if the set has no piece, which fails the
        // test instead of reading past the end.
        for (const std::span<WorldInstance> group : Stream().GetCurrentSet().pieces.at(0).groups) {
            counts.push_back(group.size());
        }
        return counts;
    }
};

template <typename T>
T At(const Bytes& bytes, size_t offset) {
    ByteReader reader(bytes);
    reader.Seek(offset);
    return reader.Read<T>();
}

TEST_F(WorldGeomThread, FilesHaveTheirLayoutAndComeOutTheSameTwice) {
    Place(Define("house", Cube("red")), {-20.0f, 80.0f, 3.0f});
    Build();
    const Bytes archive = ReadFile(".img");
    const Bytes directory = ReadFile(".dir");
    const Bytes compressed = ReadFile(".lvz");
    Bytes inflated(directory.size());
    EXPECT_EQ(InflateBuffer(inflated, compressed), kInflateSuccess);
    EXPECT_EQ(inflated, directory);

    // The files are walked here by their offsets alone, without the game's records.
    const auto word = [&](size_t offset) { return At<uint32_t>(directory, offset); };
    // The row table starts 40 bytes in, with 16 bytes per entry. It has 47 entries, one for each
    // of the 46 rows and a last one that marks the end, so the resource count follows at 40 + 16 *
    // 47 = 792 = 32 + 760.
    const auto row = [](size_t index) { return 32 + 8 + 16 * index; };
    EXPECT_EQ(word(0), 0x57524C44u);
    EXPECT_EQ(word(32 + 760), 2u) << "a mesh and a texture";
    // An empty row starts where the next one does, and its first column is 40, one past the last
    // real column.
    EXPECT_EQ(word(row(0) + 8), 40u);
    EXPECT_EQ(word(row(0)), word(row(1)));
    EXPECT_EQ(word(row(23) + 8), 18u);
    EXPECT_EQ(word(row(24)) - word(row(23)), 5u * 32);
    // Cell references are 32 bytes long, and the archive offset in each must fall on a 2048-byte
    // boundary.
    for (size_t reference = word(row(0)); reference < word(row(46)); reference += 32) {
        EXPECT_EQ(word(reference + 24) % 2048, 0u);
    }
    // A resource slot takes 24 bytes, so this is the second one, the texture behind the mesh.
    const size_t textureSlot = word(32) + 24;
    EXPECT_EQ(word(textureSlot + 16), 1u);
    EXPECT_STREQ(reinterpret_cast<const char*>(&directory.at(word(textureSlot) + 16)), "city/red");

    // Row 23 starts at column 18, so its third reference is column 20, the cell with its centre at
    // (0, 35.1).
    const size_t chunk = word(word(row(23)) + 2 * 32 + 24);
    // Offsets in a chunk count from 32 bytes before its first byte in the archive, so 32 is taken
    // off again.
    const auto groupStart = [&](size_t group) { return chunk + At<uint32_t>(archive, chunk + 16 + 8 * group) - 32; };
    const size_t instance = groupStart(3);
    // Groups 0 to 2 are empty and so start where group 3 does. Entry 7 marks the end of the last
    // group, one instance of 120 bytes further on.
    EXPECT_EQ(instance, groupStart(0));
    EXPECT_EQ(groupStart(7), instance + 120);
    EXPECT_EQ(At<uint16_t>(archive, instance), 32);
    EXPECT_EQ(At<uint16_t>(archive, instance + 4), 0xCD00) << "-20 as a half";
    // The matrix starts at byte 56 and its y translation 52 bytes into that. Positions are stored
    // relative to the cell's centre, hence 80 - 35.1.
    EXPECT_NEAR(At<float>(archive, instance + 56 + 52), 80.0f - 35.1f, 0.01f);
    EXPECT_EQ(At<uint32_t>(archive, groupStart(7) + 44), 0x80000000u);

    cWorldGeom::DestroyInstance();
    SetWorldBuildMode(true);
    Builder().BuildAll(WorldBuildStep::Gather);
    ASSERT_TRUE(Write());
    EXPECT_TRUE(ReadFile(".img") == archive && ReadFile(".lvz") == compressed);
}

TEST_F(WorldGeomThread, MeshesAreSplitAndSortedIntoTheirGroups) {
    using Flag = ObjectDefinitionFlag;
    const CVector spot(0.0f, 80.0f, 0.0f);
    Place(Define("road", Cube("red"), {{}, {30.0f}, {Flag::Road}}), spot);
    // This mesh is split by texture: the red share goes to the group of solid meshes and the fence
    // share joins the hedge, which makes the 2 in the expected list.
    Place(Define("yard", Cube("red").Add(Cube("fence"))), spot);
    Place(Define("hedge", Cube("fence")), spot);
    Place(Define("glow", Cube("red"), {{}, {30.0f}, {Flag::Additive}}), spot);
    Place(Define("stain", Cube("fence"), {{}, {30.0f}, {Flag::NoDepthWrite}}), spot);
    Place(Define("tunnel", Cube("red"), {{}, {30.0f}, {Flag::Underground}}), spot);
    Place(Define("lit", sample::Mesh().Use({"red"}).AddBox({}, {1.0f, 1.0f, 1.0f})), spot);
    Build();
    JumpTo(kWest);
    EXPECT_EQ(CountByGroup(), (std::vector<size_t>{0, 0, 1, 1, 2, 1, 1}));
}

TEST_F(WorldGeomThread, AStandInTakesOverWhereItsBuildingEnds) {
    // On its own the stand-in would be 125 units from the west cell, and so be drawn there too.
    Place(Define("towerblock", Cube("red")), {-20.0f, 80.0f, 0.0f});
    Place(Define("LODerblock", Cube("blue"), {{}, {800.0f}}), {-20.0f, 160.0f, 0.0f});
    Build();
    JumpTo(kWest);
    EXPECT_EQ(CountByGroup(), (std::vector<size_t>{0, 0, 0, 1, 0, 0, 0}));
    JumpTo(kEast);
    EXPECT_EQ(CountByGroup(), (std::vector<size_t>{0, 1, 0, 0, 0, 0, 0}));
}

TEST_F(WorldGeomThread, ACrowdedCellSeesLessFarAndCarriesItsOwnMeshes) {
    const CVector nearSpot(-30.0f, 80.0f, 0.0f);
    const CVector farSpot(0.0f, 285.1f, 0.0f);
    Place(Define("near", Cube("red"), {{}, {200.0f}}), nearSpot);
    Place(Define("far", Cube("green"), {{}, {210.0f}}), farSpot);
    Gather();
    // With nothing kept in the directory the cell must carry both meshes itself, and only then do
    // they count against its budget.
    KeepNothingResident();
    Builder().settings.geometryBudget = 40; // One cube of 24 vertices, but not two.
    // Three reductions leave the far cube a reach of 250.05, just enough to stay, and the fourth
    // brings it to 241.05. The near cube is only 54 away and remains.
    ASSERT_TRUE(Write());

    // The far cube is 250 away, and 210 x 0.95^n + 70 first falls short of that for n = 4.
    EXPECT_NEAR(Builder().GetCell(kWestCell).lodScale, 0.8145f, 0.0001f);
    JumpTo(kWest);
    EXPECT_EQ(Stream().GetCurrentSet().pieces.at(0).resources.size(), 2u);
    EXPECT_TRUE(Shows(nearSpot, kRed));
    EXPECT_EQ(Stream().GetCurrentSet().GetInstances().size(), 1u);
}

TEST_F(WorldGeomThread, ACellOverItsBudgetMovesItsMostUsedResourcesToTheDirectory) {
    const int common = Define("common", Cube("red"));
    Place(Define("rare", Cube("green")), kWest);
    Place(common, kWest);
    Place(common, {-150.0f, -150.0f, 0.0f});
    Gather();
    // A cube with its texture takes a little over 1,000 bytes.
    Builder().settings = {.textureBudget = 1500, .firstResidentBudget = 0, .residentBudget = 1500};
    ASSERT_TRUE(Write());
    const WorldResourceIds& carried = Builder().GetCell(kWestCell).baseResources;
    EXPECT_TRUE(carried.contains(0)) << "the rare cube";
    EXPECT_FALSE(carried.contains(2) || carried.contains(3)) << "the common one and its texture";
    EXPECT_LT(Builder().GetCell(kWestCell).textureTotal, 1500);
}

TEST_F(WorldGeomThread, ATextureThatAnEarlierNightModelNeedsCountsInItsHoursThoughTheBaseTakesItLater) {
    Place(Define("neon", Cube("red"), {{}, {30.0f}, {}, sample::ShownHours{22, 6}}), kWest);
    Place(Define("house", Cube("red")), kWest);
    Gather();
    KeepNothingResident();
    ASSERT_TRUE(Write());

    const WorldGeomCell& cell = Builder().GetCell(kWestCell);
    ASSERT_EQ(cell.conditional.size(), 1u);
    const WorldGeomCell::ConditionalResources& night = cell.conditional.begin()->second;
    EXPECT_EQ(night.ids.size(), 2u) << "the night model's mesh and its texture";
    EXPECT_EQ(cell.baseResources.size(), 2u) << "the house's mesh and the same texture";
    // The shared texture is counted twice, once in the base and once in the night's bytes. The
    // night model was placed first, when the base did not yet have it.
    EXPECT_EQ(cell.textureTotal, cell.baseBytes + night.bytes);
}

TEST_F(WorldGeomThread, TheUndergroundHasEveryCellAndOnlyTheTunnels) {
    Place(Define("house", Cube("red")), {0.0f, 80.0f, 0.0f});
    Place(Define("tunnel", Cube("blue"), {{}, {30.0f}, {ObjectDefinitionFlag::Underground}}), {0.0f, 120.0f, 0.0f});
    gCurrentLevel = kLevelUnderground;
    Builder();
    Build();
    // 40 columns by 46 rows make 1840 cells, each with one sector even when it is empty.
    EXPECT_EQ(scene.bundle.Read("Models/underg.img").size(), 1840u * 2048);
    JumpTo(kWest);
    // From kWest the house would stand in front of the tunnel, so blue here also shows that the
    // house was left out.
    EXPECT_TRUE(Shows({0.0f, 80.0f, 0.0f}, kBlue));
}

TEST_F(WorldGeomThread, WhatCannotBeStoredFailsTheBuildWithOneLine) {
    Place(Define("house", Cube("red")), kWest);
    Build();
    // The damage is done after a fresh gather and before the write, because the gathered state has
    // to be good. The log is captured only from there on, so an earlier message cannot satisfy the
    // check.
    const auto rebuildFails = [this](const std::function<void()>& spoil, const char* reason) {
        cWorldGeom::DestroyInstance();
        SetWorldBuildMode(true);
        Builder().BuildAll(WorldBuildStep::Gather);
        const LogCapture log;
        spoil();
        EXPECT_FALSE(Write());
        EXPECT_TRUE(!log.lines.empty() && log.lines.back().find(reason) != std::string::npos) << reason;
    };
    rebuildFails([] { Builder().RecordVariant(50, 1, false); }, "area 50");
    rebuildFails([] { Builder().RecordVariant(3, 256, false); }, "variant 256");
    rebuildFails(
        [this] {
            std::filesystem::remove(scene.bundle.Path("Models/indust.img"));
            // A directory under the archive's name makes it impossible to open the file for
            // writing.
            std::filesystem::create_directory(scene.bundle.Path("Models/indust.img"));
        },
        "archive");
    // The first build wrote this file. After a failure it must be gone, since it would otherwise
    // describe an archive that does not match it.
    EXPECT_FALSE(scene.bundle.Contains("Models/indust.lvz"));
}

} // namespace
