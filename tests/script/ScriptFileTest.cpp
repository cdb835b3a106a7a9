/*
 * Checks the script file format, the save block and the assembler's messages. A file laid out by
 * hand fixes the format byte by byte, and copies with one changed word test each refusal. A busy
 * assembled script then supplies the state for saving and loading, and the bytes for cutting and
 * random damage. Offsets in these tests count from the start of the file or block, while addresses
 * inside a script start 8 bytes later in the file.
 */
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "script/ScriptEngine.h"
#include "support/LogCapture.h"
#include "support/ScriptRunner.h"
#include "support/TestWorld.h"

#include <random>

#include <gmock/gmock.h>

namespace {

using sample::Bytes;
using testing::ElementsAre;
using testing::HasSubstr;

// Its six globals are progress, two marks, onMission, thing and count, and only the first three
// are saved. After one frame three threads are alive: the main one, which falls through into the
// worker loop, the started worker and the mission.
constexpr const char* kBusyScript = R"(
    saved progress marks[2]
    global onMission thing
    missionglobal count
    locals index
        DeclareMissionFlag onMission
        StartNewThread worker 1
        LoadAndLaunchMission job
    worker:
        CallWithArguments double index -> marks[index]
        LocatePlayerAnyMeans 0 thing 2 3 4 1
        WaitMs 0
        Goto worker
    locals value twice
    double:
        SetVar twice value
        MultIntVar twice 2
        Return
    mission job
        CreateObject %crate 1 2 3 thing
        AddIntToVar progress 7
        WaitMs 0
        DeleteObject thing
        RunMissionCleanup)";

class ScriptFileTest : public testing::Test {
protected:
    static Bytes Save() {
        ByteWriter out;
        CScriptEngine::SaveState(out);
        return out.Take();
    }

    static bool Load(const Bytes& block) {
        ByteReader in(block);
        return CScriptEngine::LoadState(in);
    }

    // The offset need not be a multiple of 4: the tests read and write words wherever the format
    // puts them.
    static int32_t WordAt(const Bytes& bytes, size_t offset) {
        return ByteReader(std::span(bytes).subspan(offset)).ReadI32();
    }

    // Takes the bytes by value, so the caller's good copy stays whole for the next case.
    static Bytes With(Bytes bytes, size_t offset, int32_t word) {
        std::memcpy(&bytes.at(offset), &word, sizeof(word));
        return bytes;
    }

    test::TempBundle bundle;
    test::TestWorld world;
    // Built from world, so it has to be declared after it. The name is the one that scripts and
    // the hand-laid file look up.
    const int crate = world.AddModel(sample::CollisionShape().AddBox({-1, -1, -1}, {1, 1, 1}), "crate");
    test::ScriptRunner script{bundle};
    LogCapture log;
};

/// Eight globals, of which the first is saved; the named model "crate"; one mission.
Bytes HandLaidFile() {
    // clang-format off
    Bytes file = {
        195, 0, 0, 0,  8, 0, 0, 0,
        2, 0, 6, 40, 0, 0, 0, 0,
        0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,  9, 9, 9, 9,
        2, 0, 6, 106, 0, 0, 0, 0,  1, 0, 0, 0,  8, 0,  2, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        'c', 'r', 'a', 't', 'e', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        2, 0, 6, 130, 0, 0, 0, 0,  7, 0,  1, 0,  8, 0, 0, 0,  1, 0,  0, 0,  195, 0, 0, 0,
        4, 0, 204, 2,  3, 0x3F,                       // global 2 = 0.5
        4, 0, 204, 3,  4, 0x80, 0x3F,                 // global 3 = 1.0
        4, 0, 204, 4,  5, 0x01, 0x80, 0x3F,           // global 4 = 1 + 2^-15
        4, 0, 13,  7, 0xFE,                           // local 1 = -2
        4, 0, 12,  7, 2,                              // local 0 = 2
        4, 0, 204, 5,  108, 0, 2,                     // global 5 = local 0[local 0], of two
        4, 0, 230, 4, 0, 3,  8, 0x00, 0xFF,           // global 4[local 0] = -256
        4, 0, 204, 7,  10,                            // global 7 = the first timer
        0x1C, 0x04, 1,                                // start mission 0
        61, 0,                                        // no such command
        4, 0, 204, 2,  1,                             // global 2 = 0
        78, 0,  0,
        4, 0, 204, 8,  7, 33,  78, 0,                 // the mission: global 8 = 33
    };
    // clang-format on
    return file;
}

TEST_F(ScriptFileTest, ReadsAHandLaidFile) {
    ASSERT_TRUE(script.StartFile(HandLaidFile())) << testing::PrintToString(log.lines);
    EXPECT_EQ(CScriptEngine::ResolveModel(-1), crate);
    EXPECT_EQ(CScriptEngine::ResolveModel(-2), -1);
    EXPECT_EQ(CScriptEngine::FindSavedVariable(8), 0);

    script.Step();
    // The address 8 is in bytes and means global 2, so globals[0] is the file's global 2 and
    // globals[6] its global 8.
    const int32_t* globals = CScriptEngine::FindGlobal(8);
    // The fourth value reads an array of two with index 2, which addresses the last element, local
    // 1, holding -2. The write to global 4 with index 2 lands in global 6, the fifth value. The
    // timer stands at 20 in the first frame, and the mission has set 33 before the launch
    // returned.
    EXPECT_THAT(std::vector(globals, globals + 8),
                ElementsAre(0x3F000000, 0x3F800000, 0x3F800100, -2, -256, 20, 33, 0));
    // The unknown number has only ended the turn.
    script.Step();
    EXPECT_EQ(globals[0], 0);
    EXPECT_THAT(log.lines, ElementsAre());
}

// The offset 11 holds the target of the first jump, which ends the globals: 40 in the script, so
// the next table starts at 48 in the file. The word at 62 is the number of named models, of 24
// bytes each; the table holds two, and a claim of three would run into the next jump.
TEST_F(ScriptFileTest, RefusesAFileWhoseTablesDoNotFit) {
    const Bytes good = HandLaidFile();
    const struct {
        size_t offset;
        int32_t word;
        const char* fault;
    } cases[] = {{0, 1000, "cut short"},
                 {4, -1, "too large"},
                 {11, 4, "globals do not fit"},
                 {11, 5000, "globals do not fit"},
                 {56, 0x40000000, "saved globals"},
                 {62, 306, "too many named models"},
                 {62, 3, "named models do not fit"},
                 {122, 0x00020007, "missions' own globals"},
                 {130, 151, "too many missions"},
                 {130, 2, "mission table"}};
    for (const auto& each : cases) {
        log.lines.clear();
        EXPECT_FALSE(script.StartFile(With(good, each.offset, each.word))) << each.fault;
        EXPECT_THAT(log.lines, ElementsAre(HasSubstr(each.fault)));
        // A refused file must not leave a script loaded, be it this one or that of the case
        // before.
        EXPECT_FALSE(CScriptEngine::IsLoaded());
    }
}

TEST_F(ScriptFileTest, ALoadBringsBackTheListedGlobalsOnly) {
    script.Start(kBusyScript);
    script.Step();
    script.Int("onMission") = 1;
    // One listed and one unlisted global are changed before the save, so that the load can show
    // the difference.
    script.Int("marks", 1) = 12;
    const Bytes block = Save();

    // Eight bytes lie before the first global and six globals of 4 bytes follow, which makes 32.
    // With three threads of 552 and the fixed 2000 the block has 3688 bytes, and the size word
    // says 3680 because it leaves out the first 8.
    constexpr size_t kGlobalsSize = 8 + 6 * 4;
    ASSERT_EQ(block.size(), kGlobalsSize + 3 * 552 + 2000);
    EXPECT_THAT(std::vector(block.begin(), block.begin() + 4), ElementsAre('S', 'C', 'R', 0));
    EXPECT_EQ(WordAt(block, 4), block.size() - 8);
    EXPECT_EQ(WordAt(block, 12 + kGlobalsSize), 1720);
    EXPECT_EQ(WordAt(block, 1980 + kGlobalsSize), 1);
    EXPECT_EQ(WordAt(block, 1996 + kGlobalsSize), 3);
    // The newest thread is the mission's: active, with no condition, and a mission.
    EXPECT_EQ(WordAt(block, 2000 + kGlobalsSize + 32), CScriptEngine::ActiveThreads->Ip);
    EXPECT_EQ(WordAt(block, 2000 + kGlobalsSize + 532), 0x00010001);

    script.Start(kBusyScript);
    script.Int("thing") = 5;
    EXPECT_FALSE(Load(With(block, 16, 1)));
    EXPECT_FALSE(Load(Bytes(block.begin(), block.end() - 1)));
    // The 5 was set after the restart, so finding it again shows that a refused block changes
    // nothing.
    EXPECT_EQ(script.Int("thing"), 5);

    // A save that claims more globals, and a first jump that leads elsewhere.
    Bytes larger = With(block, 8, kGlobalsSize + 200);
    larger[12 + 3] = 99;
    ASSERT_TRUE(Load(larger));
    // The range stops before count and shows the first five globals. Progress and marks come from
    // the block; onMission was saved as 1 and thing stood at 5, and both are 0 after the load.
    EXPECT_THAT(std::vector(&script.Int("progress"), &script.Int("count")), ElementsAre(7, 0, 12, 0, 0));
    script.Step();
    // The 7 is added a second time because the script begins again and launches the mission anew.
    // A mission resumed after its wait would have left 7.
    EXPECT_EQ(script.Int("progress"), 14);
}

TEST_F(ScriptFileTest, DamagedFilesAndBlocksDoNoHarm) {
    const Bytes good = test::ScriptRunner::Assemble(kBusyScript).file;
    for (size_t size = 0; size < good.size(); ++size) {
        // The file may be cut anywhere behind the main part, even inside a mission, and still
        // start; the 8 covers the two size words.
        const bool hasMainPart = size >= 8 + static_cast<size_t>(WordAt(good, 0));
        EXPECT_EQ(script.StartFile(Bytes(good.begin(), good.begin() + size)), hasMainPart);
        script.Step(2);
    }

    // The fixed seed gives the same damage in every run, so a failing round can be repeated.
    std::mt19937 random(16);
    const auto damage = [&](Bytes bytes, size_t within) {
        for (int i = 0; i < 3; ++i) {
            bytes[random() % within] = static_cast<uint8_t>(random());
        }
        return bytes;
    };
    for (int round = 0; round < 300; ++round) {
        script.StartFile(damage(good, good.size()));
        script.Step(3);
        if (CScriptEngine::IsLoaded()) {
            // Only the first 24 bytes are hit: the tag, the two sizes, the 8 bytes before the
            // globals and the first global. Whether the load succeeds is left open.
            Load(damage(Save(), 24));
        }
        // Scripts that got far enough have made crates, which would otherwise pile up over the 300
        // rounds.
        CWorldGrid::DestroyAllMovers();
    }
}

// The main pieces join as if no mission stood between them: 1, then 100 from the mission that runs
// at once, then 10 make 111. The first mission is never launched, so no 1000 appears. The second
// jumps to a label of the main part and goes on there.
TEST_F(ScriptFileTest, MainCodeGoesOnAfterAMission) {
    // Each file of a script may keep its threads and its missions together.
    script.Start(R"(
    global marks
        AddIntToVar marks 1
        LoadAndLaunchMission second
    mission first
        AddIntToVar marks 1000
    main
        AddIntToVar marks 10
    back:
        WaitMs 0
        Goto back
    mission second
        AddIntToVar marks 100
        Goto back
    main)");
    script.Step();
    EXPECT_EQ(CScriptEngine::MissionCount, 2);
    EXPECT_EQ(script.Int("marks"), 111);
}

TEST(ScriptAssemblerTest, NamesTheFileAndLineOfAFault) {
    const std::pair<std::string, std::string> cases[] = {
        {"Nop \n Jump 3", "test:2: there is no command 'Jump'"},
        {"WaitMs", "test:1: WaitMs takes 1 operands"},
        {"WaitMs 0.5", "test:1: expected a whole number"},
        {"\n\n Goto nowhere", "test:3: there is no label"},
        {"global a \n a:", "test:2: 'a' is declared twice"},
        {"global a[2] \n SetVar a[2] 0", "test:2: the index"},
        {"SetVar 1 2", "test:1: 1 is not a variable"},
        {"locals flag \n DeclareMissionFlag flag", "test:2: flag is not a global"},
        {"not WaitMs 0", "test:1: WaitMs is not a test"},
        {"Goto inside \n mission job \n inside:", "test:1: the label 'inside' is in a mission"},
        {"include \"test\"", "nest too deeply"},
    };
    for (const auto& each : cases) {
        EXPECT_THAT([&] { test::ScriptRunner::Assemble(each.first); },
                    testing::ThrowsMessage<std::runtime_error>(HasSubstr(each.second)));
    }
}

} // namespace
