/*
 * Drives the data file loader with generated levels and with small text and binary files written
 * by hand, then checks the model store, the object pools, the collision areas and the log.
 * Definitions have to be read before the placements that refer to them, so most tests write the
 * files, load them in that order and look up the results by model number. Damaged input is judged
 * by two things together: the exact lines or number of lines logged, and the models or buildings
 * that must not exist afterwards.
 */
#include "streaming/DataFileLoader.h"

#include "render/scene/SceneChunk.h"
#include "render/scene/SceneTexture.h"
#include "sample/writers/TexDictionaryWriter.h"
#include "streaming/CdStream.h"
#include "streaming/ImageDirectory.h"
#include "streaming/ModelIndices.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/modelinfo/ElementGroupModelInfo.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/PedModelInfo.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "support/LevelFixture.h"
#include "support/LogCapture.h"
#include "world/Pools.h"
#include "world/collision/CollisionAreaStore.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <numbers>

namespace {

using sample::CollisionShape;
using sample::CollisionWriter;
using sample::ObjectDefinition;
using sample::Placement;
using test::IsNear;
using testing::ElementsAre;
using testing::HasSubstr;

class DataFileLoaderThreadTest : public test::LevelFixture {
protected:
    // Replaces test.ide with each call, while the model store keeps what earlier calls defined.
    void ReadDefinitions(std::string_view text) {
        folder.WriteText("test.ide", text);
        CDataFileLoader::ReadObjectDefinitionFile("test.ide");
    }

    // Gives the first building of that model, or null. It looks in the building pool alone, so a
    // placement that became a dummy is not found here.
    static const CBuilding* FindBuilding(int model) {
        for (const CBuilding* building : *CPools::BuildingPool) {
            if (building->modelIndex == model) {
                return building;
            }
        }
        return nullptr;
    }
};

TEST_F(DataFileLoaderThreadTest, GeneratedLevelLoadsWithoutAWarning) {
    const CVector centre(1060.0f, -800.0f, 10.0f);
    const int road = AddProp("road");
    const int lamp = AddProp("lamppost1");
    const int banner = AddProp("banner");
    const int crane = level.definitions.Add(sample::HierarchyDefinition{{level.NewMapModel(), "crane"}});
    level.AddHierarchyFile("cranes", BoxModelFile("crane"));
    level.AddGenericTextures("shared", sample::WriteTexDictionary({{"tar"}}));
    // The floor is 40 long in X and 20 in Y before the placement turns it.
    const CollisionShape tarmac = CollisionShape().AddFloor({-20, -10}, {20, 10}, 0.0f, SurfaceKind::Road);
    level.AddStreamedCollision("docks", CollisionWriter().Add("road", tarmac).GetBytes());
    level.AddCollision(CollisionWriter().Add("lamppost1", CollisionShape().AddBox({-1, -1, 0}, {1, 1, 5})).GetBytes());
    level.objects.Add({.model = "lamppost1", .mass = 600.0f, .turnMass = 4000.0f});
    // A quarter turn takes the forward direction from +Y to -X and swaps the sides of the floor,
    // which then covers 20 in X and 40 in Y.
    level.placements.Add(Placement{road, centre, std::numbers::pi_v<float> / 2});
    level.placements.Add(Placement{lamp, centre});
    // The banner gets no collision, unlike the road and the lamp, so its building must come out as
    // not collidable.
    level.placements.Add(Placement{.model = banner, .position = centre, .area = 4});
    // The box contains the centre used by the placements, which is how the road building gets
    // level 2.
    level.placements.Add(sample::ZonePlacement{"QUAY", ZoneType::Level, {900, -900, -50}, {1200, -700, 50}, 2});
    level.placements.Add(sample::AttributeBox{{0, 0, 0}, {10, 10, 10}, 1});
    level.placements.Add(sample::OccluderPlacement{centre, 10.0f, 10.0f, 10.0f});
    level.placements.AddPath({RoadSegmentKind::Car, {{.next = 1, .position = centre}, {.position = centre * 1.01f}}});
    CModelEffect steam;
    steam.type = ModelEffectType::Particle;
    steam.particle = {2, {0.0f, 0.0f, 1.0f}, 0.5f};
    // The road's effect sits between the two of the lamp, so the loader must gather effects by
    // model and not rely on their being neighbours in the file.
    for (const int model : {lamp, road, lamp}) {
        level.definitions.Add(sample::EffectDefinition{model, steam});
    }

    // Must exist before LoadLevel, so that it catches what the loading logs.
    const LogCapture log;
    LoadLevel();
    EXPECT_THAT(log.lines, ElementsAre());

    const CBuilding* building = FindBuilding(road);
    ASSERT_NE(building, nullptr);
    EXPECT_TRUE(IsNear(building->GetPosition(), centre));
    EXPECT_TRUE(IsNear(building->GetForward(), {-1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(building->level, 2);
    EXPECT_TRUE(building->IsCollidable());
    EXPECT_TRUE(CModelInfoStore::GetSimple(road)->flags.Test(SimpleModelFlag::Road));
    EXPECT_FALSE(FindBuilding(banner)->IsCollidable());
    EXPECT_EQ(FindBuilding(banner)->areaCode, 4);
    // The lamp, the one model here with object data, is placed as a dummy and not as a building.
    EXPECT_EQ(FindBuilding(lamp), nullptr);
    EXPECT_EQ(CPools::DummyPool->CountUsed(), 1);
    // Two entries share one model name, and both must find the lamp.
    EXPECT_EQ(CModelIndices::Get(ModelEntry::LampPost1), lamp);
    EXPECT_EQ(CModelIndices::Get(ModelEntry::LampPost1Again), lamp);
    ASSERT_EQ(CModelInfoStore::Get(lamp)->GetEffects().size(), 2u);
    EXPECT_EQ(CModelInfoStore::Get(lamp)->GetEffects()[1].particle.scale, 0.5f);
    EXPECT_TRUE(CResourceStreamer::IsLoaded(crane));
    EXPECT_NE(SceneTexDict::GetCurrent()->FindTexture("tar"), nullptr);

    // The area covers its turned building and the margin, and is out of memory until somebody comes.
    const CCollisionArea& docks = CCollisionAreaStore::GetArea(CCollisionAreaStore::FindArea("docks"));
    // The turned floor reaches 10 to each side in X, and the margin adds 120: 1060 - 10 - 120 =
    // 930.
    EXPECT_NEAR(docks.bounds.left, 1060.0f - 10.0f - 120.0f, 0.01f);
    // The bottom is the larger Y: the turned floor reaches 20 that way, so -800 + 20 + 120 = -660.
    EXPECT_NEAR(docks.bounds.bottom, -800.0f + 20.0f + 120.0f, 0.01f);
    EXPECT_FALSE(docks.loaded);
    // This point is at y = -650, 10 beyond the edge at -660, and still brings the area in.
    CResourceStreamer::LoadCollisionAround(centre + CVector(0.0f, 150.0f, 0.0f));
    // The point is 5 and 15 away from the centre. It meets the floor just because the building is
    // turned: unturned, the floor would end 10 away in Y. The height is the 10 of the placement
    // plus the floor's own 0.
    EXPECT_NEAR(CWorldGrid::GroundHeightAt(1065.0f, -785.0f), 10.0f, 0.01f);
}

TEST_F(DataFileLoaderThreadTest, ReadsEveryKindOfDefinition) {
    // Mixes line ends, tabs, commas, leading blanks and a comment on purpose, since each of them
    // must separate or be skipped without changing a value.
    ReadDefinitions("# comment\r\n"
                    "objs\r\n"
                    "  300, wall, brick, 2, 50, 30, 10\r\n"
                    "301\tgate\tbrick\t2\t40\t40\t1536\r\n"
                    "302, fence, brick, 3, 20, 60, 60, 0\r\n"
                    "end\r\n"
                    "tobj\n"
                    "310, sign_nt, neon, 2, 40, 40, 0, 20, 6\n"
                    "311, sign_dy, neon, 1, 40, 0, 6, 20\n"
                    "end\n"
                    "weap\n274, pistol, guns, null, 1, 35\nend\n"
                    "peds\n7, docker, people, CIVMALE, STAT_WORKER, man, 1f, null, 3, 4\nend\n"
                    "2dfx\n"
                    "300, 1, 2, 3, 255, 128, 0, 200, 0, \"\", \"\", 100, 18, 1.5, 8, 40, 1, 1, 0, 6\n"
                    "300, 0, 0, 0, 0, 0, 0, 0, 3, 5, 1, 0, 0, 0, -1, 0\n"
                    "end\n");

    const CSimpleModelInfo& wall = *CModelInfoStore::GetSimple(300);
    // The line gives two elements with two distances; the third place stays 0.
    EXPECT_THAT(wall.lodDistances, ElementsAre(50.0f, 30.0f, 0.0f));
    // The flags are translated, not copied. The file's 10 has the two bits 2 and 8 and sets three
    // bits here, and the 1536 of the gate, 0x200 | 0x400, becomes 0x2000 | 0x4000.
    EXPECT_EQ(wall.flags.Raw(), 0x20 | 0x40 | 0x80);
    EXPECT_EQ(CModelInfoStore::GetSimple(301)->flags.Raw(), 0x2000 | 0x4000);
    // Damaged elements begin where the distance stops growing: with 50, 30 at element 1, with 40,
    // 40 also at 1, and with 20, 60, 60 at 2. The timed model 310 has 40, 40 too and gets 0.
    for (const auto& [model, firstDamaged] : {std::pair{300, 1}, {301, 1}, {302, 2}, {310, 0}}) {
        EXPECT_EQ(CModelInfoStore::GetSimple(model)->firstDamagedElement, firstDamaged) << model;
    }
    EXPECT_EQ(CModelInfoStore::GetTime(310)->hourOn, 20);
    // The names sign_nt and sign_dy differ in their ending and make a pair. The link must be set
    // both ways, although 311 is not yet known when the line of 310 is read.
    EXPECT_EQ(CModelInfoStore::GetTime(310)->otherTimeModel, 311);
    EXPECT_EQ(CModelInfoStore::GetTime(311)->otherTimeModel, 310);
    EXPECT_EQ(CModelInfoStore::GetWeapon(274)->lodDistances[0], 35.0f);
    const CPedModelInfo& docker = *CModelInfoStore::GetPed(7);
    EXPECT_NE(docker.animGroup, CPedModelInfo::kNoAnimGroup);
    // The file's 1f is read as hexadecimal.
    EXPECT_EQ(docker.carDrivingFlags, 0x1Fu);
    EXPECT_EQ(docker.secondRadioStation, 4);

    ASSERT_EQ(wall.GetEffects().size(), 2u);
    const CModelEffect& light = wall.GetEffects()[0];
    EXPECT_TRUE(IsNear(light.position, {1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(light.colour.alpha, 200);
    EXPECT_EQ(light.light.coronaSize, 1.5f);
    EXPECT_EQ(light.light.shadowIntensity, 40);
    EXPECT_EQ(light.light.flash, LightFlashKind::SteadyAtNight);
    // The last number of the line is 6, and of its bits 4 is kept.
    EXPECT_EQ(light.light.flags.Raw(), 4);
    // The last three numbers of the line are the use direction; the three before them, 1, 0, 0,
    // belong to another vector.
    EXPECT_TRUE(IsNear(wall.GetEffects()[1].attractor.useDirection, {0.0f, -1.0f, 0.0f}));
}

TEST_F(DataFileLoaderThreadTest, BadDefinitionsAreLoggedAndSkipped) {
    const std::string tooLong(300, 'x');
    // The object lines stop too early, give 0 or 4 elements where 1 to 3 are possible, give fewer
    // distances than elements, or have a number or name that is too large. The first effect line
    // refers to model 300, which is not defined, and the second leaves its quote open.
    const std::vector<std::string> cases = {
        "objs\n300, wall, brick",
        "objs\n300, wall, brick, 0, 50, 0",
        "objs\n300, wall, brick, 4, 1, 2, 3, 4, 0",
        "objs\n300, wall, brick, 3, 50",
        "objs\n4900, wall, brick, 1, 50, 0",
        "objs\n300, " + tooLong + ", brick, 1, 50, 0",
        "tobj\n-1, wall, brick, 1, 50, 0, 1, 2",
        "weap\n300, pistol",
        "peds\n300, docker, people, CIV",
        "2dfx\n300, 0, 0, 0, 0, 0, 0, 0, 4",
        "2dfx\n240, 0, 0, 0, 0, 0, 0, 0, 0, \"open, 1, 2, 3, 4, 5, 6, 7, 8, 9",
        "path\n1, 4900, road\n2, -1, 0, 0, 0, 0, 0, 1, 1, 1, 0, 1",
    };
    for (const std::string& text : cases) {
        const LogCapture log;
        // The end line closes the section, so that the bad line is the one thing left to complain
        // about.
        ReadDefinitions(text + "\nend\n");
        EXPECT_EQ(log.lines.size(), 1u) << text;
        // None of these lines may leave a half-made model or effect behind. That also keeps the
        // cases apart, since they share one model store.
        EXPECT_EQ(CModelInfoStore::Get(300), nullptr) << text;
        EXPECT_TRUE(CModelInfoStore::GetEffectStore().empty()) << text;
    }
}

TEST_F(DataFileLoaderThreadTest, PlacesWithOrWithoutAnAreaUntilThePoolIsFull) {
    ReadDefinitions("objs\n300, wall, brick, 1, 50, 144\n301, blocker, brick, 1, 1, 0\nend\n");
    // The area number is optional: the wall's line has 12 values and no area, while the blocker's
    // has 13 and names area 13.
    std::string text = "inst\n"
                       "300, wall, 10, 20, 30, 1, 1, 1, 0, 0, 0.7071068, 0.7071068\n"
                       "301, blocker, 13, 1, 2, 3, 1, 1, 1, 0, 0, 0, 1.5\n"
                       "302, missing, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1\n";
    // Wall and blocker take two places and the missing model none. With F places free, the F - 1
    // fillers bring the total to F + 1, so exactly one placement finds the pool full. The pool
    // does not change while the text is built.
    for (int i = 0; i < CPools::BuildingPool->CountFree() - 1; ++i) {
        text += "240, filler, 0, 500, 500, 0, 1, 1, 1, 0, 0, 0, 1\n";
    }
    text += "end\n";
    folder.WriteText("test.ipl", text);
    const LogCapture log;
    CDataFileLoader::ReadPlacementFile("test.ipl");
    EXPECT_THAT(log.lines, ElementsAre(HasSubstr("missing"), HasSubstr("full")));

    const CBuilding& wall = *FindBuilding(300);
    EXPECT_TRUE(IsNear(wall.GetPosition(), {10.0f, 20.0f, 30.0f}));
    // The file stores the rotation the other way round: read directly, 0.7071068 in z and w would
    // turn forward to -X, and here it must be +X.
    EXPECT_TRUE(IsNear(wall.GetForward(), {1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(wall.areaCode, 0);
    // These two flags come from the 144 in the wall's definition; the blocker's definition has 0.
    EXPECT_TRUE(wall.flags.TestAll({EntityFlag::Visible, EntityFlag::Underground, EntityFlag::NoShadowsOnto}));
    const CBuilding& blocker = *FindBuilding(301);
    // A rotation of 0, 0, 0, 1.5 is not of length 1 and must neither turn nor stretch the
    // building.
    EXPECT_TRUE(IsNear(blocker.GetForward(), {0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(blocker.areaCode, kEveryArea);
    // The blocker, whose draw distance is just 1, stands in the world without being drawn.
    EXPECT_FALSE(blocker.flags.Test(EntityFlag::Visible));
}

// A path loses the one blank that ends its line, here the carriage return's, and keeps any other.
TEST_F(DataFileLoaderThreadTest, LevelFilePathsLoseOneTrailingBlankAndNeedNoPlacements) {
    folder.WriteText("first.ide", "objs\n300, wall, generic, 1, 50, 0\nend\n");
    folder.WriteText("second.ide", "objs\n301, gate, generic, 1, 50, 0\nend\n");
    // The file exists, so the complaint about it can come only from the blank left in the path.
    folder.WriteText("walls.col", "");
    // After the carriage return is dropped, the second line still asks for "walls.col " with its
    // blank and finds nothing. The third has no path at all. EXIT ends the reading, which is why
    // model 301 stays undefined.
    folder.WriteText("level.dat", "IDE first.ide\r\nCOLFILE 0 walls.col \r\nCOLFILE 0\nEXIT\nIDE second.ide\n");
    const LogCapture log;
    CDataFileLoader::ReadLevelFile("level.dat");
    EXPECT_THAT(log.lines, testing::Contains(HasSubstr("walls.col '")));
    EXPECT_THAT(log.lines, testing::Contains(HasSubstr("COLFILE")));
    EXPECT_NE(CModelInfoStore::Get(300), nullptr);
    EXPECT_EQ(CModelInfoStore::Get(301), nullptr);
    EXPECT_TRUE(CResourceStreamer::IsInitialised());
}

// A level file, or a definition file that it names, that is missing, empty or cut short leaves no level to start: it
// is named once, in place of a line for every placement of a model it did not define, and nothing is placed.
struct DamagedLevelCase {
    // Becomes part of the test's name, so it may hold letters, digits and underscores but no
    // blanks.
    const char* name = "";
    const char* levelFile = "";
    const char* definitions = nullptr;  ///< Written as "defs.ide" unless null.
    const char* expectedLine = nullptr; ///< Null for a level that starts without a word.
    // Whether model 300 exists afterwards. It can be true for a level that does not start, since
    // definitions read before the damage are kept.
    bool defines300 = false;
};

class DamagedLevelThreadTest : public DataFileLoaderThreadTest, public testing::WithParamInterface<DamagedLevelCase> {};

// Has no end line, so its section counts as cut short wherever the file is read. In the cases with
// a bad level file the loader does not get that far.
constexpr const char* kWall = "objs\n300, wall, generic, 1, 50, 0\n";

TEST_P(DamagedLevelThreadTest, IsNamedOnceAndPlacesNothing) {
    const DamagedLevelCase& damage = GetParam();
    AddProp("crate"); // So that the model archive lists something.
    // The generated files must be finished, written into the folder and mounted again before the
    // hand-made ones are added and the level is read.
    level.Finish();
    bundle.Write(folder.Path());
    folder.Remount();
    if (damage.definitions != nullptr) {
        folder.WriteText("defs.ide", damage.definitions);
    }
    folder.WriteText("place.ipl", "inst\n300, wall, 0, 10, 20, 30, 1, 1, 1, 0, 0, 0, 1\nend\n");
    folder.WriteText("level.dat", damage.levelFile);
    const LogCapture log;
    const bool started = CDataFileLoader::ReadLevelFile("level.dat");
    if (damage.expectedLine == nullptr) {
        EXPECT_TRUE(started);
        EXPECT_THAT(log.lines, ElementsAre());
        EXPECT_NE(FindBuilding(300), nullptr);
    } else {
        EXPECT_FALSE(started);
        // Matches the whole list, so one more line, such as one for the placement of the undefined
        // model 300, would fail the test.
        EXPECT_THAT(log.lines, ElementsAre(damage.expectedLine));
        EXPECT_EQ(FindBuilding(300), nullptr);
    }
    EXPECT_EQ(CModelInfoStore::Get(300) != nullptr, damage.defines300);
    EXPECT_TRUE(CResourceStreamer::IsInitialised()); // So that the level can still be let go.
}

// A last line without a line end is accepted if what it names is whole: "IPL place.ipl" starts the
// level, and "IPL pla" is reported as cut. In that last case model 300 is defined all the same,
// because the IDE line comes first.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedLevelThreadTest,
    testing::Values(
        DamagedLevelCase{"Whole", "IDE defs.ide\nIPL place.ipl\n", "objs\n300, wall, generic, 1, 50, 0\nend\n", nullptr,
                         true},
        // Neither line end is needed where the file is complete.
        DamagedLevelCase{"WithoutFinalLineEnds", "IDE defs.ide\nIPL place.ipl",
                         "objs\n300, wall, generic, 1, 50, 0\nend", nullptr, true},
        DamagedLevelCase{"CrlfWithACommentAfterTheEnd", "IDE defs.ide\r\nIPL place.ipl\r\n# last line",
                         "objs\r\n300, wall, generic, 1, 50, 0\r\nend\r\n\r\n# trailing note", nullptr, true},
        DamagedLevelCase{"DefinitionsMissing", "IDE defs.ide\nIPL place.ipl\n", nullptr,
                         "defs.ide: is missing: no level can start without its models"},
        DamagedLevelCase{"DefinitionsEmpty", "IDE defs.ide\nIPL place.ipl\n", "",
                         "defs.ide: defines nothing: no level can start without its models"},
        DamagedLevelCase{"DefinitionsOnlyComments", "IDE defs.ide\nIPL place.ipl\n", "# nothing yet\n\n",
                         "defs.ide: defines nothing: no level can start without its models"},
        // What was whole before the cut stays defined; the broken last line is not read as a model.
        DamagedLevelCase{"DefinitionsCutInALine", "IDE defs.ide\nIPL place.ipl\n",
                         "objs\n300, wall, generic, 1, 50, 0\n301, ga",
                         "defs.ide: is cut short: the \"objs\" section has no end", true},
        DamagedLevelCase{"DefinitionsCutBetweenLines", "IDE defs.ide\nIPL place.ipl\n", kWall,
                         "defs.ide: is cut short: the \"objs\" section has no end", true},
        DamagedLevelCase{"LevelEmpty", "", kWall, "level.dat: is empty: no level can start without its models"},
        DamagedLevelCase{"LevelNamesNoDefinitions", "IPL place.ipl\n", kWall,
                         "level.dat: names no definition file: no level can start without its models"},
        DamagedLevelCase{"LevelCutInAPath", "IDE defs.ide\nIPL pla", "objs\n300, wall, generic, 1, 50, 0\nend\n",
                         "level.dat: is cut short: \"IPL pla\"", true}),
    [](const testing::TestParamInfo<DamagedLevelCase>& info) { return std::string(info.param.name); });

/// One entry of an image archive's directory, laid out by hand: first sector, sectors, name.
sample::Bytes DirectoryEntry(uint32_t position, uint32_t size, const char* name) {
    // Starting from zeros leaves the space behind the name filled with zeros.
    sample::Bytes entry(kImageEntrySize, 0);
    // Writes both numbers low byte first: a shift of 8 fills byte 1 of the position and byte 5 of
    // the size.
    for (int shift = 0; shift < 32; shift += 8) {
        entry[static_cast<size_t>(shift / 8)] = static_cast<uint8_t>(position >> shift);
        entry[static_cast<size_t>(4 + shift / 8)] = static_cast<uint8_t>(size >> shift);
    }
    // The name starts behind the two numbers and must fit into the kImageEntrySize - 8 bytes that
    // remain.
    std::copy_n(name, std::strlen(name), entry.begin() + 8);
    return entry;
}

// The model archive that the level streams from must hold every file of its directory, or each model would fail on
// its own later: the level stops at once, with the archive or its directory named.
TEST_F(DataFileLoaderThreadTest, AModelArchiveThatDoesNotHoldItsDirectoryStopsTheLevel) {
    struct Case {
        sample::Bytes directory;
        size_t imageSectors = 0;
        const char* expectedLine = nullptr; ///< Null for a whole archive.
        size_t extraBytes = 0;              ///< A last sector that the archive does not fill.
    };
    // The crate takes sector 0 and the wall sectors 1 and 2, so a whole archive has 3 sectors.
    sample::Bytes twoEntries = DirectoryEntry(0, 1, "crate.dff");
    const sample::Bytes second = DirectoryEntry(1, 2, "wall.dff");
    twoEntries.insert(twoEntries.end(), second.begin(), second.end());
    sample::Bytes cutEntry = twoEntries;
    // Keeps the first entry and 10 bytes of the second.
    cutEntry.resize(kImageEntrySize + 10);
    // A flipped byte in the size of the first entry; the files after it would reach far beyond the archive too.
    sample::Bytes flipped = DirectoryEntry(0, 0xFF000001, "crate.dff");
    const sample::Bytes far = DirectoryEntry(0x6E000001, 2, "wall.dff");
    flipped.insert(flipped.end(), far.begin(), far.end());
    // Two sectors and one byte are enough for a directory that ends at sector 3, because a last
    // sector that has begun counts as there. In the flipped row the size 0xFF000001 is 4278190081,
    // and the first bad entry is the one named.
    const Case cases[] = {
        {twoEntries, 3, nullptr},
        {twoEntries, 2, nullptr, 1},
        {twoEntries, 2,
         "Models/zrk3.img: is cut short: it ends at sector 2, and its directory lists files up to sector 3"},
        {twoEntries, 0, "Models/zrk3.img: is empty"},
        {{}, 3, "Models/zrk3.dir: lists no files"},
        {cutEntry, 3, "Models/zrk3.dir: the last entry is cut short"},
        {flipped, 3, "Models/zrk3.dir: the entry of \"crate.dff\" is damaged: it is 4278190081 sectors long"},
    };
    folder.WriteText("Data/OBJECT.DAT", "");
    folder.WriteText("defs.ide", "objs\n300, wall, generic, 1, 50, 0\nend\n");
    folder.WriteText("level.dat", "IDE defs.ide\n");
    for (const Case& archive : cases) {
        // Each round needs a fresh model store and a stream without open archives, or it would
        // meet the models and files of the round before. The stream is shut down before it is
        // started again.
        CModelInfoStore::Init();
        CdStream_Shutdown();
        CdStream_Init(kCdStreamChannelCount);
        folder.Write("Models/zrk3.dir", archive.directory);
        // The content is all zeros; the archive's length is what these cases are about.
        folder.Write("Models/zrk3.img", sample::Bytes(archive.imageSectors * kImageSectorSize + archive.extraBytes, 0));
        const LogCapture log;
        EXPECT_EQ(CDataFileLoader::ReadLevelFile("level.dat"), archive.expectedLine == nullptr);
        if (archive.expectedLine == nullptr) {
            EXPECT_THAT(log.lines, ElementsAre());
        } else {
            EXPECT_THAT(log.lines, ElementsAre(archive.expectedLine));
        }
    }
}

// A model or dictionary file that opens but holds nothing whole is named, since the models it leaves bare fail later.
TEST_F(DataFileLoaderThreadTest, ModelAndDictionaryFilesWithNothingWholeInThemAreNamed) {
    // Half of a valid file: it starts well and ends before its model is complete.
    sample::Bytes cut = BoxModelFile("crate");
    cut.resize(cut.size() / 2);
    folder.Write("cut.dff", cut);
    // The group's own header alone, with a size of nothing: found, but its reader meets no struct.
    sample::Bytes hollow = BoxModelFile("crate");
    hollow.resize(SceneChunkHeader::kSize);
    // The chunk's type is in the first four bytes and stays as it was; the four bytes after it are
    // the size and become 0. The reader then accepts the header and finds nothing behind it, so
    // the message names byte 12, the end of the header.
    std::fill_n(hollow.begin() + sizeof(uint32_t), sizeof(uint32_t), 0);
    folder.Write("hollow.dff", hollow);
    folder.WriteText("empty.dff", "");
    folder.WriteText("empty.txd", "");
    const LogCapture log;
    // The caller gets null for a model, but a usable dictionary further down, so the two kinds of
    // failure must be handled differently.
    EXPECT_EQ(CDataFileLoader::LoadElementGroupFile("cut.dff"), nullptr);
    CDataFileLoader::LoadHierarchyFile("empty.dff");
    CDataFileLoader::LoadHierarchyFile("hollow.dff");
    SceneTexDict* standIn = CDataFileLoader::LoadTexDictionaryFile("empty.txd");
    EXPECT_NE(standIn, nullptr); // An empty dictionary stands in, as for a file that does not open.
    SceneTexDict::Destroy(standIn);
    EXPECT_THAT(log.lines, ElementsAre("cut.dff: holds no whole model", "empty.dff: holds no whole model",
                                       "hollow.dff: bad model before byte 12: a chunk is missing, too old or cut short",
                                       "empty.txd: holds no whole texture dictionary"));
}

TEST_F(DataFileLoaderThreadTest, ElementsGoToTheLevelOfDetailThatTheirNameGives) {
    // Two distances mean two elements, for levels 0 and 1.
    const int wheel = level.definitions.Add(ObjectDefinition{{level.NewMapModel(), "big_lid"}, {20.0f, 70.0f}});
    sample::Model file("parts");
    // The parts come out of order and in mixed case, so the number in the name must decide the
    // place. Level 7 has no place, and stranger is the name of no model; both must be passed over.
    for (const char* name : {"big_lid_L1", "big_lid_l0", "big_lid_l7", "stranger_l0"}) {
        file.AddPart(name, sample::Mesh().AddBox({0, 0, 0}, {1, 1, 1}));
    }
    level.AddModelFile("parts", WriteModel(file));
    const LogCapture log;
    LoadLevel();
    EXPECT_THAT(CModelInfoStore::GetSimple(wheel)->elements,
                ElementsAre(testing::NotNull(), testing::NotNull(), testing::IsNull()));
}

TEST_F(DataFileLoaderThreadTest, MapDataUpdatesOnlyModelsThatStillMatch) {
    // The file below names its models by the numbers 300 and 301, so wall has to be added before
    // gate.
    const int wall = AddProp("wall");
    const int gate = AddProp("gate");
    level.definitions.Add(sample::EffectDefinition{wall, {}});
    // WALL matches wall in spite of its case, so its distance changes to 75. Model 301 is called
    // gate and not door, so its line is ignored and the distance stays at 100.
    bundle.AddFile("Data/Maps/new.ide", sample::ToBytes("objs\n300, WALL, x, 1, 75, 2\n301, door, x, 1, 75, 0\nend\n"
                                                        "2dfx\n301, 0, 0, 0, 0, 0, 0, 0, 4\nend\n"));
    LoadLevel();
    // The name is found in Data/Maps although its case differs. The level must be loaded first,
    // since this call updates models that exist.
    CDataFileLoader::ReadMapDataFile("NEW.IDE");
    EXPECT_EQ(CModelInfoStore::GetSimple(wall)->lodDistances[0], 75.0f);
    EXPECT_EQ(CModelInfoStore::GetSimple(gate)->lodDistances[0], 100.0f);
    // The wall loses the effect of its definition because the new file lists none for it. The gate
    // gains one although its object line was refused: effects go by model number and not by name.
    EXPECT_TRUE(CModelInfoStore::Get(wall)->GetEffects().empty());
    EXPECT_EQ(CModelInfoStore::Get(gate)->GetEffects().size(), 1u);
}

} // namespace
