/*
 * Plays built levels through the world stream and checks what is drawn while the camera, the clock
 * and the area variants change. The stream draws a current set and reads a next one ahead; after a
 * border is crossed, the new set's own parts fade in, then the old set's fade out. Most tests
 * place buildings, build, jump to a cell and compare pixels with Shows or entries in the draw
 * lists. The later tests damage files or interrupt reads, and expect the stream to become idle or
 * to play a good level again.
 */
#include "base/ScopedValue.h"
#include "control/camera/Camera.h"
#include "display/DrawList.h"
#include "display/Texture.h"
#include "effects/GameClock.h"
#include "frontend/hud/Radar.h"
#include "host/LevelState.h"
#include "render/scene/SceneTexture.h"
#include "render/world/WorldRender.h"
#include "sample/writers/TexDictionaryWriter.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/TexDictionaryPool.h"
#include "streaming/cutscene/Cutscene.h"
#include "support/CityFixture.h"
#include "support/LogCapture.h"

#include <zlib.h>

#include <cmath>
#include <numbers>
#include <thread>

namespace {

using namespace test;
using Bytes = std::vector<uint8_t>;

constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2.0f;
// The centres of the two cells are near (0, 35) and (100, 35). kBetween is about 67 units from
// both and lands in both sets, while the other two spots are 45 units from their own centre and
// 114 from the other.
constexpr CVector kWestOnly{-5.0f, 80.0f, 0.0f};
constexpr CVector kBetween{50.0f, 80.0f, 0.0f};
constexpr CVector kEastOnly{105.0f, 80.0f, 0.0f};

class WorldStreamThread : public CityFixture {
protected:
    /// An arm that reaches 30 units east from its origin.
    static sample::Mesh Arm() {
        return sample::Mesh(PackedMeshKind::Coloured).Use({"red"}).AddBox({0.0f, -2.0f, -5.0f}, {30.0f, 2.0f, 5.0f});
    }

    // Takes up a new variant without moving the camera. The reload is refused during a fade, so it
    // is retried frame by frame, and the finished set is then activated by hand. Both waits stop
    // after 30 frames, so a stream that is stuck fails the test instead of hanging it.
    void ChooseVariant(int area, int value) {
        Stream().SetAreaVariant(area, value);
        for (int frame = 0; frame < 30 && !Stream().ReloadCurrentCell(); ++frame) {
            Frame();
        }
        for (int frame = 0; frame < 30 && !Stream().IsIdle(); ++frame) {
            Frame();
        }
        Stream().ActivateNext();
        Frame();
    }
};

/// Whether the meshes are in the directory or in the chunks.
class WorldConditionThread : public WorldStreamThread, public testing::WithParamInterface<bool> {
protected:
    void WriteLevel() {
        // This has to come before the write, which decides where each mesh is stored.
        if (!GetParam()) {
            KeepNothingResident();
        }
        ASSERT_TRUE(Write());
    }
};
INSTANTIATE_TEST_SUITE_P(Resident, WorldConditionThread, testing::Bool());

TEST_F(WorldStreamThread, ATurnedBuildingShowsAtItsPlaceFromTwoCells) {
    // Turned half round, the green half is to the west.
    const sample::Mesh mesh = Arm().Use({"green"}).AddBox({30.0f, -2.0f, -5.0f}, {50.0f, 2.0f, 15.0f});
    Place(Define("pier", mesh), {75.0f, 80.0f, 0.0f}, 2.0f * kQuarterTurn);
    Build();
    for (const CVector& eye : {kWest, kEast}) {
        JumpTo(eye);
        EXPECT_EQ(Stream().GetCurrentSet().cell, WorldCell::At(eye));
        // Turned round, the red arm covers x from 45 to 75 and z up to 5, and the green part x
        // from 25 to 45 and z up to 15. Height 10 is therefore green at x = 33 but sky at x = 60,
        // and x = 85 lies behind the building's origin.
        EXPECT_TRUE(Shows({60.0f, 78.0f, 0.0f}, kRed));
        EXPECT_TRUE(Shows({33.0f, 78.0f, 10.0f}, kGreen));
        EXPECT_TRUE(Shows({60.0f, 78.0f, 10.0f}, kSky));
        EXPECT_TRUE(Shows({85.0f, 78.0f, 0.0f}, kSky));
    }
}

TEST_F(WorldStreamThread, CutOutsAreDrawnAfterWhatIsBehindThem) {
    const sample::Mesh fence =
        sample::Mesh(PackedMeshKind::Coloured)
            .Use({"fence"})
            .AddQuad({-10.0f, 0.0f, -10.0f}, {10.0f, 0.0f, -10.0f}, {10.0f, 0.0f, 10.0f}, {-10.0f, 0.0f, 10.0f});
    // The railing is placed before the house although it stands in front of it, so the order of
    // placing cannot produce the right picture by chance.
    Place(Define("railing", fence), {0.0f, 60.0f, 0.0f});
    Place(Define("house", Cube("red")), {0.0f, 75.0f, 0.0f});
    Build();
    JumpTo(kWest);
    // The fence's texture is clear on this side and solid on the other. If the fence were drawn
    // first and wrote depth for its clear half, the house would be missing here.
    EXPECT_TRUE(Shows({-5.0f, 60.0f, 0.0f}, kRed));
    EXPECT_TRUE(Shows({5.0f, 60.0f, 0.0f}, kGreen));
}

// A see-through texture that must not be cut out is blended instead, in the pass that its third flag picks.
TEST_F(WorldStreamThread, ABlendedPartWritesDepthOnlyWhenItsTexturesPassFlagIsClear) {
    const sample::Mesh fence =
        sample::Mesh(PackedMeshKind::Coloured)
            .Use({"fence"})
            .AddQuad({-10.0f, 0.0f, -10.0f}, {10.0f, 0.0f, -10.0f}, {10.0f, 0.0f, 10.0f}, {-10.0f, 0.0f, 10.0f});
    Place(Define("railing", fence), {0.0f, 60.0f, 0.0f});
    Build();
    JumpTo(kWest);
    ASSERT_EQ(drawn[EGameBlendMode::Opaque].size(), 1u) << "cut out while it has no properties";
    Display::Texture* texture = drawn[EGameBlendMode::Opaque][0].texture;
    texture->properties = std::make_unique<Display::TextureProperties>(Display::TextureProperties{.alphaBlend = true});

    const std::pair<bool, EGameBlendMode> cases[] = {{true, EGameBlendMode::AlphaNoWrite},
                                                     {false, EGameBlendMode::Alpha}};
    for (const auto& [flag, pass] : cases) {
        // A set flag picks the pass that writes no depth and a clear one the pass that does,
        // despite the field's name.
        texture->properties->depthWrite = flag;
        Frame();
        EXPECT_EQ(drawn[pass].size(), 1u) << flag;
        EXPECT_TRUE(drawn[EGameBlendMode::Opaque].empty());
    }
}

TEST_F(WorldStreamThread, CrossingABorderReadsAheadAndCrossFades) {
    Place(Define("old", Cube("red")), kWestOnly);
    Place(Define("both", Cube("green")), kBetween);
    Place(Define("new", Cube("blue")), kEastOnly);
    Gather();
    KeepNothingResident();
    ASSERT_TRUE(Write());
    // The border is at x = 50, so the camera is still 5 units inside the west cell. Facing east is
    // what makes the stream read the east cell ahead.
    JumpTo({45.0f, 35.0f, 0.0f});
    gCamera.m_matrix.forward = {1.0f, 0.0f, 0.0f};
    Frames(6);
    EXPECT_EQ(Stream().GetCurrentSet().cell, kWestCell);
    EXPECT_TRUE(Stream().GetNextSet().IsUsable() && Stream().GetNextSet().cell == kEastCell);

    MoveCamera({55.0f, 35.0f, 0.0f});
    // The values fit a counter that starts at 511 and loses 32 a frame. While it is at least 255
    // the alpha is 512 minus the counter, at most 255: 479 gives 33, 287 gives 225. Below that the
    // alpha is the counter itself, down to 31, and the next step gives the -1 that ends the fade.
    for (const int alpha : {33, 65, 97, 129, 161, 193, 225, 255, 223, 191, 159, 127, 95, 63, 31}) {
        Frame();
        ASSERT_EQ(drawn[EGameBlendMode::Fading].size(), 1u) << alpha;
        EXPECT_EQ(std::lround(drawn[EGameBlendMode::Fading][0].alpha * 255.0f), alpha);
        // One of the two is the green cube, which both sets share and which is drawn once and
        // never fades. The other is the old cube while the new one fades in, then the new cube
        // while the old one fades out.
        EXPECT_EQ(drawn[EGameBlendMode::Opaque].size(), 2u);
        EXPECT_TRUE(Shows(kBetween, kGreen));
        const bool fadingIn = Stream().GetFade() >= 255;
        EXPECT_TRUE(fadingIn ? Shows(kWestOnly, kRed) : Shows(kEastOnly, kBlue));
        EXPECT_FALSE(Shows(fadingIn ? kEastOnly : kWestOnly, kSky));
        EXPECT_FALSE(Stream().ReloadCurrentCell());
    }
    Frame();
    EXPECT_EQ(Stream().GetFade(), -1);
    EXPECT_TRUE(Shows(kWestOnly, kSky));

    // The way back needs no read, and behind a black screen no fade.
    Frames(4);
    gCamera.m_fadeAlpha = 255.0f;
    MoveCamera({45.0f, 35.0f, 0.0f});
    Frame();
    EXPECT_TRUE(Shows(kWestOnly, kRed) && Shows(kEastOnly, kSky));
}

TEST_F(WorldStreamThread, APartThatBecomesTooSmallFadesOutInTwentyFrames) {
    Place(Define("house", Cube("red")), kWestOnly);
    Build();
    JumpTo(kWest);
    // Only the height changes, so the camera stays in the same cell and the part vanishes because
    // of its size alone.
    MoveCamera(kWest + CVector(0.0f, 0.0f, 600.0f));
    scene.LookAt(gCamera.GetPosition(), kWestOnly);
    Frames(10);
    ASSERT_EQ(drawn[EGameBlendMode::Fading].size(), 1u);
    EXPECT_NEAR(drawn[EGameBlendMode::Fading][0].alpha, 0.5f, 0.001f);
    // Each frame takes off 1/20, so ten more bring the alpha to zero and the eleventh draws
    // nothing.
    Frames(11);
    EXPECT_TRUE(drawn[EGameBlendMode::Fading].empty() && drawn[EGameBlendMode::Opaque].empty());
}

TEST_P(WorldConditionThread, ANightBuildingShowsOnlyInItsHours) {
    // The hours run past midnight, from 22 to 6. The spot is in reach of both cells, so moving
    // from one to the other changes nothing but the hour.
    Place(Define("neon", Cube("blue"), {{}, {30.0f}, {}, sample::ShownHours{22, 6}}), kBetween);
    Gather();
    WriteLevel();
    JumpTo(kWest);
    EXPECT_TRUE(Shows(kBetween, kSky));
    CGameClock::hours = 23;
    Frames(4);
    JumpTo(kEast);
    EXPECT_TRUE(Shows(kBetween, kBlue));
    // With its mesh in the directory the night building needs no piece of its own. Otherwise its
    // resources arrive as a second piece beside the base.
    EXPECT_EQ(Stream().GetCurrentSet().pieces.size(), GetParam() ? 1u : 2u);
}

TEST_P(WorldConditionThread, ARecordedSwapShowsOnceItsVariantIsChosen) {
    // The fence share has alpha 0 and cannot be seen. It is there to split the model into two
    // instances, so that the swap has to replace both with one ruin.
    const int whole =
        Define("whole", Cube("red").Add(Cube("fence").Shade([](auto&) { return RgbaColour(0, 0, 0, 0); })));
    const int ruin = Define("ruin", Cube("green"));
    const int sign = Define("sign", Cube("blue"));
    Place(whole, kBetween);
    Place(sign, kWestOnly);
    Gather();
    // The changes come after the gather, because a variant is recorded as the difference between
    // the gathered city and its present state.
    FindBuilding(whole)->ReplaceModel(ruin);
    FindBuilding(sign)->flags.Clear(EntityFlag::Visible);
    Builder().RecordVariant(7, 2, false);
    WriteLevel();

    JumpTo(kWest);
    // Two shares of the old model, the sign and the ruin make four. All are in the set, and the
    // variant only decides which of them are drawn.
    EXPECT_EQ(Stream().GetCurrentSet().GetInstances().size(), 4u) << "one ruin for both shares of the old model";
    EXPECT_TRUE(Shows(kBetween, kRed) && Shows(kWestOnly, kBlue));
    // Area 50 is one that the builder refuses to record, and setting it here must not disturb the
    // choice for area 7.
    Stream().SetAreaVariant(50, 2);
    ChooseVariant(7, 2);
    EXPECT_TRUE(Shows(kBetween, kGreen) && Shows(kWestOnly, kSky));
    ChooseVariant(7, 0);
    EXPECT_TRUE(Shows(kBetween, kRed) && Shows(kWestOnly, kBlue));
}

TEST_F(WorldStreamThread, ANegatedVariantPinsTheStreamToItsOwnCell) {
    const int shut = Define("shut", Cube("red"));
    const int open = Define("open", Cube("green"));
    Place(shut, {10.0f, 70.0f, 0.0f});
    Gather();
    FindBuilding(shut)->ReplaceModel(open);
    Builder().RecordVariant(4, 1, true);
    ASSERT_TRUE(Write());
    JumpTo(kWest);
    EXPECT_TRUE(Shows({10.0f, 70.0f, 0.0f}, kRed));

    Stream().SetAreaVariant(4, 1);
    // x = 60 is beyond the border at 50, and 30 frames leave ample time for a read and a fade, so
    // only the variant can keep the west cell current.
    MoveCamera({60.0f, 35.0f, 0.0f});
    Frames(30);
    EXPECT_EQ(Stream().GetCurrentSet().cell, kWestCell);
    EXPECT_TRUE(Shows({10.0f, 70.0f, 0.0f}, kGreen));
}

TEST_F(WorldStreamThread, ADrivenSlotMovesItsInstance) {
    const CVector foot(15.0f, 80.0f, 0.0f);
    // Half a turn plus 0.3 radians points the arm west and slightly south. About 15.7 units along,
    // it passes near (0, 75.4), where the first pixel is tested.
    Place(Define("crusher_crane", Arm()), foot, 2.0f * kQuarterTurn + 0.3f);
    Build();
    JumpTo(kWest);
    WorldSlot& slot = Stream().slots[6];
    ASSERT_TRUE(slot.placed);
    EXPECT_TRUE(IsNear(slot.placement.position, foot, 0.01f));
    EXPECT_TRUE(Shows({0.0f, 75.0f, 0.0f}, kRed));

    slot.driven = true;
    // The matrix replaces the whole placement, not only its position. It has no turn, so the arm
    // now reaches east from x = 15 to 45, at height 20.
    slot.drawn = CMatrix::Translation(foot + CVector(0.0f, 0.0f, 20.0f));
    Frame();
    EXPECT_TRUE(Shows({0.0f, 75.0f, 0.0f}, kSky));
    EXPECT_TRUE(Shows({35.0f, 80.0f, 20.0f}, kRed));
}

TEST_F(WorldStreamThread, TheCityStaysInPlaceUnderACutscenesHeightShift) {
    const CVector spot(0.0f, 80.0f, 100.0f);
    Place(Define("tunnel", Cube("red"), {{}, {30.0f}, {ObjectDefinitionFlag::Underground}}), spot);
    gCurrentLevel = kLevelUnderground;
    Builder();
    Build();
    JumpTo(kWest + CVector(0.0f, 0.0f, 100.0f));
    for (const CutsceneLoadState state : {CutsceneLoadState::Ready, CutsceneLoadState::None}) {
        const ScopedValue playing(CutsceneState, state);
        Frame();
        // The second round checks that the shift is taken off again when the cutscene ends. The
        // building must stay at the same spot in the picture in both rounds.
        EXPECT_EQ(Stream().GetCurrentSet().zApplied, state == CutsceneLoadState::Ready ? 96.0f : 0.0f);
        EXPECT_TRUE(Shows(spot, kRed));
    }
}

TEST_F(WorldStreamThread, TheRadarTileArrivesWithItsTexture) {
    // kWest lies in cell {20, 23}, which falls into radar tile 28.
    level.AddStreamedDictionary("RADAR28", sample::WriteTexDictionary({{"radar28"}}));
    Place(Define("house", Cube("red")), kWestOnly);
    Build();
    const int slot = CRadar::tiles[28].dictionarySlot;
    ASSERT_NE(CTexDictionaryPool::GetDictionary(slot), nullptr);
    EXPECT_NE(CTexDictionaryPool::GetDictionary(slot)->firstTexture, nullptr) << "the build leaves it intact";
    // The dictionary is thrown out first, so the jump has to bring it back.
    CResourceStreamer::RemoveResource(kFirstTexDictResource + slot);
    ASSERT_EQ(CTexDictionaryPool::GetDictionary(slot), nullptr);

    JumpTo(kWest);
    ASSERT_NE(CTexDictionaryPool::GetDictionary(slot), nullptr);
    EXPECT_NE(CTexDictionaryPool::GetDictionary(slot)->FindTexture("radar28"), nullptr);
}

TEST_F(WorldStreamThread, MissingOrCutFilesAreReportedOnceAndLeaveNoGeometry) {
    Place(Define("house", Cube("red")), kWestOnly);
    Build();
    for (const char* name : {"Models/indust.lvz", "Models/indust.img"}) {
        const Bytes whole = scene.bundle.Read(name);
        for (const bool missing : {true, false}) {
            scene.bundle.Write(name, std::span(whole).first(100));
            if (missing) {
                std::filesystem::remove(scene.bundle.Path(name));
            }
            // A new stream starts without a loaded directory and without any memory of an earlier
            // report. Its buffers have to be set up again before use.
            cWorldStream::DestroyInstance();
            Stream().InitBuffers();
            const LogCapture log;
            JumpTo(kWest);
            // Further frames would add lines to the log if the failure were reported at each
            // attempt.
            Frames(3);
            EXPECT_TRUE(Stream().GetCurrentSet().IsEmpty() && Stream().IsIdle());
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_TRUE(log.lines[0].starts_with(name)) << log.lines[0];
        }
        // The intact file goes back before the next name is tried, so that each failure comes from
        // one file alone.
        scene.bundle.Write(name, whole);
    }
}

TEST_F(WorldStreamThread, NoSpoiltWordOfTheFilesCrashesIt) {
    Place(Define("house", Cube("red")), kWestOnly);
    Place(Define("neon", Cube("fence"), {{}, {30.0f}, {}, sample::ShownHours{6, 22}}), kWestOnly);
    Gather();
    // The meshes then lie in the chunk, where the second loop can damage them too.
    KeepNothingResident();
    ASSERT_TRUE(Write());
    const Bytes directory = scene.bundle.Read("Models/indust.dir");
    const Bytes archive = scene.bundle.Read("Models/indust.img");
    Bytes relocated = directory;
    // The fixup changes the bytes in place, so it works on a copy and directory keeps the contents
    // of the file.
    RelocBlob_Fixup(relocated);
    const size_t chunk = WorldLevel::Read(std::span(relocated).subspan(32))->FindChunk(kWestCell)->GetImageOffset();

    const LogCapture log;
    MoveCamera(kWest);
    const auto play = [&](const Bytes& newDirectory, const Bytes& newArchive) {
        // Leaving the level first makes the stream read both files afresh, so nothing survives
        // from the previous round.
        Stream().SelectLevel(kLevelNone);
        Bytes compressed(compressBound(newDirectory.size()));
        uLongf size = compressed.size();
        // The data is stored without compression because this runs once for every word of the
        // directory. It remains a valid zlib stream, and size is set to the length really used.
        compress2(compressed.data(), &size, newDirectory.data(), newDirectory.size(), Z_NO_COMPRESSION);
        scene.bundle.Write("Models/indust.lvz", std::span(compressed).first(size));
        scene.bundle.Write("Models/indust.img", newArchive);
        Stream().UpdateForPosition(kWest);
        Stream().SetupCellCamera();
        // Drawing and flushing are part of the trial, since a value that passes the loader may do
        // harm only when it is used.
        Stream().Draw(WorldPass::Everything);
        Stream().Draw(WorldPass::AfterEffects);
        Display::gWorldDrawList.Flush(Display::kAllPasses, true);
    };
    const auto spoil = [](Bytes bytes, size_t offset) {
        // By turns a small change, which most checks of range let through, and a huge one.
        bytes[offset + (offset / 4 % 3 == 0 ? 3 : 0)] ^= 0x88;
        return bytes;
    };
    for (size_t offset = 0; offset + 4 <= directory.size(); offset += 4) {
        play(spoil(directory, offset), archive);
    }
    for (size_t offset = 0; offset < 600; offset += 4) {
        play(directory, spoil(archive, chunk + offset));
    }
    // After all the damage an intact pair must still load in full, with the base and the daytime
    // piece.
    play(directory, archive);
    EXPECT_EQ(Stream().GetCurrentSet().pieces.size(), 2u);
}

TEST_F(WorldStreamThread, ALevelChangeOrResetDuringAReadEndsCleanly) {
    Place(Define("house", Cube("red")), kBetween);
    Place(Define("neon", Cube("blue"), {{}, {30.0f}, {}, sample::ShownHours{6, 22}}), kEastOnly);
    Gather();
    KeepNothingResident();
    ASSERT_TRUE(Write());
    const LogCapture log;
    for (int round = 0; round < 60; ++round) {
        MoveCamera(kWest);
        Stream().UpdateForPosition(kWest);
        // The forward vector has length 2 instead of 1, and the check after the update makes sure
        // that a read has really begun.
        gCamera.m_matrix.forward = {2.0f, 0.0f, 0.0f};
        Stream().Update();
        ASSERT_FALSE(Stream().IsIdle());
        // The delay grows from 0 to 295 microseconds over the rounds, so the interruption meets
        // the read at different stages.
        std::this_thread::sleep_for(std::chrono::microseconds(round * 5));
        // Even rounds reset the stream before the level changes, and odd ones change the level
        // with the read still running.
        if (round % 2 == 0) {
            Stream().Reset();
        }
        Stream().SelectLevel(kLevelCommercial);
        // The change of level must not return while a read is pending, because the worker could
        // still write into buffers of the level just left.
        ASSERT_TRUE(Stream().IsIdle());
    }
    JumpTo(kWest);
    EXPECT_TRUE(Shows(kBetween, kRed));
}

} // namespace
