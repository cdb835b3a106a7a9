/*
 * Checks how CAnimStore turns animation files into tracks of half-float keys and groups of
 * templates, and how it holds to its limits when files are bad, too long or removed. HandLaidFile
 * supplies one small file byte by byte, with offsets at which the tests overwrite it. The
 * AnimStore fixture sets the store up for each test and shuts it down afterwards, so indices and
 * counts start from nothing. The last test streams a file in a loaded level instead, where
 * reference counts decide when its groups go.
 */
#include "base/ByteWriter.h"
#include "render/scene/SceneStream.h"
#include "sample/people/AnimationSet.h"
#include "sample/people/Figure.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/anim/AnimGroupTable.h"
#include "streaming/anim/AnimStoreTables.h"
#include "streaming/anim/BindingInstance.h"
#include "streaming/anim/ElementGroupAnimation.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/PedModelInfo.h"
#include "support/LevelFixture.h"
#include "support/LogCapture.h"
#include "support/ModelFixture.h"
#include "support/PedAnimations.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Ten mantissa bits are kept and the rest cut, not rounded: 1.0009 lies below the next step, 1 +
// 1/1024, and comes out as 1. The values below 2^-14 become a zero that keeps its sign, and those
// from 65536 up become 0x7C00 plus the sign.
TEST(HalfFloat, TruncatesAndHasNoSubnormals) {
    const std::pair<float, uint16_t> cases[] = {
        {1.0f, 0x3C00},     {-2.0f, 0xC000},  {1.0009f, 0x3C00},  {0.9999f, 0x3BFF},  {0x1p-14f, 0x0400},
        {0x1p-15f, 0x0000}, {-1e-6f, 0x8000}, {65535.0f, 0x7BFF}, {65536.0f, 0x7C00}, {-1e30f, 0xFC00},
    };
    for (const auto& [value, half] : cases) {
        EXPECT_EQ(FloatToHalf(value), half) << value;
    }
    // Reading back treats the exponents 0 and 31 like the others. 0x3555 is 2^-2 * (1 + 341/1024)
    // = 1365/4096, 0x0001 gives 2^-15 * (1 + 1/1024) and not a tiny subnormal, and 0xFC00 gives
    // -2^16 and not infinity.
    EXPECT_EQ(HalfToFloat(0x3555), 1365.0f / 4096.0f);
    EXPECT_EQ(HalfToFloat(0x0001), 0x1.004p-15f);
    EXPECT_EQ(HalfToFloat(0xFC00), -65536.0f);
}

/// A file laid out by hand, with the offsets of the fields that the tests spoil.
struct HandLaidFile {
    HandLaidFile() {
        ByteWriter out;
        const auto header = [&out](std::string_view tag, uint32_t size) {
            out.WriteText(tag);
            out.WriteU32(size);
        };
        const auto floats = [&out](std::initializer_list<float> values) {
            for (const float value : values) {
                out.WriteF32(value);
            }
        };
        // The info takes 28 + 4 + 8 = 40 bytes, or 44 with a bone id. Each call overwrites
        // keyCount, which so ends up in the last track; that track's size field lies 32 bytes
        // before it, 4 for itself and 28 for the name.
        const auto trackInfo = [&](std::string_view name, int32_t numKeys, std::optional<int32_t> boneId) {
            header("....", 0);
            header("....", boneId ? 44 : 40);
            out.WriteFixedString(name, 28);
            keyCount = out.Size();
            out.WriteI32(numKeys);
            out.WriteZeros(8);
            if (boneId) {
                out.WriteI32(*boneId);
            }
        };
        header("....", 0);
        // The content is padded to a multiple of four: the size says 9, but 4 + 8 = 12 bytes are
        // written, and the next header is read after those.
        header("....", 9);
        out.WriteI32(1);
        out.WriteFixedString("door", 8);
        header("....", 28);
        out.WriteText("abcdefghijklmnopqrstuvwxyz01");
        header("....", 0);
        header("....", 4);
        trackCount = out.Size();
        out.WriteI32(3);
        trackInfo("empty", 0, -1);
        trackInfo("hinge", 3, std::nullopt);
        header("KR00", 0);
        floats({0.5f, 0.5f, 0.5f, 0.5f, 0.25f, 0, 0, -1, -0.0f, 1.0f, 0, 0, 0, -1, 1.5f});
        trackInfo("", 1, 24);
        keyTag = out.Size();
        header("KRTS", 0);
        floats({0, 0, 0, 1, 1, 2, 3, 9, 9, 9, 2.0f});
        bytes = out.Take();
    }

    // The first header takes bytes 0 to 7 and the second starts at 8, so its size is at 12 and the
    // animation count right behind it at 16.
    static constexpr size_t kInfoSize = 12;
    static constexpr size_t kAnimCount = 16;
    size_t trackCount = 0;
    size_t keyCount = 0; ///< Of the last track, like the next.
    size_t keyTag = 0;
    std::vector<uint8_t> bytes;
};

// Members are built before the constructor's body, so log is already there when the store is set
// up and still there at Shutdown. Binding instances made in a test's body are gone by then.
class AnimStore : public test::ModelFixture {
protected:
    AnimStore() { CAnimStore::Initialise(); }
    ~AnimStore() override { CAnimStore::Shutdown(); }

    static bool Load(std::span<const uint8_t> bytes) { return CAnimStore::LoadFile(*SceneStream::Open(bytes)); }
    static std::vector<sample::Animation> Empty(size_t count) { return {count, {"still", {}}}; }

    LogCapture log;
};

TEST_F(AnimStore, ReadsAHandLaidFile) {
    ASSERT_TRUE(Load(HandLaidFile().bytes));
    const CAnimation* animation = CAnimStore::FindAnimInFile("ABCDEFGHIJKLMNOPQRSTUVWX", CAnimStore::FindFile("DOOR"));
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->numTracks, 3);
    EXPECT_EQ(animation->duration, 2.0f);
    EXPECT_TRUE(animation->tracks[0].flags.None());

    // Conjugated, with continuous signs, and with differences for times.
    const CAnimTrack& hinge = animation->tracks[1];
    EXPECT_EQ(hinge.flags.Raw(), 0x01);
    EXPECT_EQ(hinge.KeyRotation(0), CQuat(-0.5f, -0.5f, -0.5f, 0.5f));
    // The file's (0, 0, -1, -0) is conjugated to (0, 0, 1, -0). Its dot product with the key
    // before is -0.5, so it is negated. The third key's product with that result is 0, and it
    // keeps its sign.
    EXPECT_EQ(hinge.KeyRotation(1), CQuat(0, 0, -1, 0));
    EXPECT_EQ(hinge.KeyRotation(2), CQuat(0, 0, 0, -1));
    EXPECT_EQ(std::tuple(hinge.KeyTime(0), hinge.KeyTime(1), hinge.KeyTime(2)), std::tuple(0.25f, 0.75f, 0.5f));

    const CAnimTrack& hand = animation->tracks[2];
    EXPECT_EQ(hand.flags.Raw(), 0x13);
    EXPECT_EQ(hand.boneId, 24);
    EXPECT_EQ(hand.KeyTranslation(0), CVector(1, 2, 3));
}

TEST_F(AnimStore, KeysAreHalvesOfTheValuesInTheFile) {
    // The one key of the last track: its rotation's x, and its time.
    constexpr size_t kRotationX = 8;
    constexpr size_t kTime = 48;
    // The top ten mantissa bits, which count for ordinary numbers, would give 0x7E00. For a NaN
    // the low ten are taken: 0x7C00 with 0x155 is 0x7D55.
    constexpr uint32_t kNaN = 0x7FC00155;
    const struct {
        size_t field;
        uint32_t bits;
        int half;
        uint16_t expected;
    } cases[] = {
        {kRotationX, kNaN, 0, 0xFD55}, // conjugated: the sign flips, and the low ten bits stay
        {kTime, kNaN, 4, 0x7D55},
        {kTime, 0x80000000, 4, 0x8000},
    };
    const HandLaidFile good;
    for (const auto& row : cases) {
        std::vector<uint8_t> bytes = good.bytes;
        std::memcpy(&bytes[good.keyTag + row.field], &row.bits, sizeof(row.bits));
        ASSERT_TRUE(Load(bytes));
        const CAnimation* animation = CAnimStore::GetAnimations(*CAnimStore::FindFile("door")).data();
        EXPECT_EQ(animation->tracks[2].keys[row.half], row.expected) << row.field;
    }
}

TEST_F(AnimStore, ABadFileTakesNothing) {
    const HandLaidFile good;
    // Each row spoils one field. An animation count or key count of 2 asks for more than the bytes
    // hold, 501 animations are one more than the store takes, and 0xFFFFFFFF is -1 as a signed
    // count. 0x10001 keys would turn into 1 if cut to sixteen bits, and the file would pass. 48
    // replaces the last track's info size of 44.
    const std::pair<size_t, uint32_t> faults[] = {
        {good.kInfoSize, 260},    {good.kInfoSize, 0xFFFFFFFF},  {good.kInfoSize, 0},       {good.kAnimCount, 2},
        {good.kAnimCount, 501},   {good.kAnimCount, 0xFFFFFFFF}, {good.trackCount, 40000},  {good.keyCount, 2},
        {good.keyCount, 0x10001}, {good.keyCount - 32, 48},      {good.keyTag, 0x58585858},
    };
    for (const auto& [offset, value] : faults) {
        std::vector<uint8_t> bytes = good.bytes;
        std::memcpy(&bytes[offset], &value, sizeof(value));
        EXPECT_FALSE(Load(bytes)) << offset << " " << value;
    }
    EXPECT_EQ(log.lines.size(), std::size(faults));
    // Every shorter prefix must fail too, even one that lacks only the last byte. The log is
    // counted before this loop, so cut files may log what they like.
    for (size_t size = 0; size < good.bytes.size(); ++size) {
        EXPECT_FALSE(Load(std::span(good.bytes).first(size))) << size;
    }
    EXPECT_EQ(CAnimStore::GetNumFiles(), 0);
    EXPECT_EQ(CAnimStore::GetTables().numAnimations, 0);
}

TEST_F(AnimStore, FilesKeepTheirRangesWithinTheLimits) {
    ASSERT_TRUE(test::LoadAnimations("first", Empty(490)));
    EXPECT_FALSE(test::LoadAnimations("second", Empty(11)));
    EXPECT_EQ(CAnimStore::GetFileIndex("second"), -1);

    // Removal empties the record but keeps its name and its range of 490 slots. A file that comes
    // back with 3 animations cannot fill the range and is refused; one with 490 fits.
    CAnimStore::RemoveFile(0);
    EXPECT_FALSE(test::LoadAnimations("first", Empty(3)));
    EXPECT_FALSE(CAnimStore::GetFile(0)->loaded);
    EXPECT_TRUE(test::LoadAnimations("FIRST", Empty(490)));
    // A longer file fills the range that its record has, and takes no more.
    CAnimStore::RemoveFile(0);
    EXPECT_TRUE(test::LoadAnimations("first", Empty(491)));
    EXPECT_EQ(CAnimStore::GetFile(0)->numAnimations, 490);
    EXPECT_EQ(CAnimStore::GetTables().numAnimations, 490);

    ASSERT_TRUE(test::LoadAnimations("second", Empty(10)));
    // With true the record goes along with its 10 animations, which is why the next AddFile hands
    // out index 1 again.
    CAnimStore::UnloadLastFile(true);
    EXPECT_EQ(CAnimStore::GetTables().numAnimations, 490);

    EXPECT_EQ(CAnimStore::AddFile("a_name_of_more_than_twenty"), 1);
    EXPECT_EQ(CAnimStore::AddFile("a_name_of_more_than_twenty"), 1);
    for (int i = 2; i < CAnimStore::kMaxFiles; ++i) {
        EXPECT_EQ(CAnimStore::AddFile(std::to_string(i)), i);
    }
    EXPECT_FALSE(test::LoadAnimations("sixtyfirst", Empty(1)));
}

TEST_F(AnimStore, TheSampleFillsEveryGroupAndLeavesRoomForACutscene) {
    const test::PedAnimations animations;
    for (const AnimGroupDesc& row : GetAnimGroupTable()) {
        if (CAnimStore::GetFileIndex(row.fileName) < 0) {
            animations.Load(std::string(row.fileName));
        }
    }
    // The message is evaluated only if the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    // The 50 slots left free match the largest number of models that a cutscene script yields. A
    // file record must be free as well.
    EXPECT_LE(CAnimStore::GetTables().numAnimations, CAnimStore::kMaxAnimations - 50);
    EXPECT_LT(CAnimStore::GetNumFiles(), CAnimStore::kMaxFiles);
    for (int group = 0; group < kNumAnimGroups; ++group) {
        for (const AnimDesc& anim : GetAnimGroupTable()[group].anims) {
            const CAnimAssoc* source = CAnimStore::GetGroupAssoc(static_cast<AnimGroupId>(group), anim.id);
            ASSERT_NE(source, nullptr) << anim.name;
            EXPECT_EQ(source->animId, anim.id);
            EXPECT_GT(source->GetDuration(), 0.0f) << anim.name;
        }
    }

    const auto man = [](AnimId id) { return CAnimStore::GetGroupAssoc(AnimGroupId::Man, id); };
    EXPECT_EQ(CAnimStore::GetTables().groups[0].numTemplates, 169);
    EXPECT_EQ(man(AnimId::KoShotFront)->animation, man(AnimId::KoShotRight)->animation);
    EXPECT_EQ(man(AnimId::Walk)->flags.Raw(), 0x162);
    EXPECT_EQ(man(AnimId::CarRollOutLeft)->flags.Raw(), 0x10D4);
    EXPECT_EQ(CAnimStore::GetGroupAssocByName(AnimGroupId::Man, "getUP"), man(AnimId::GetUp));
}

TEST_F(AnimStore, WhatIsMissingIsLoggedAndCannotBePlayed) {
    const test::PedAnimations animations;
    const auto ped = CreateBindingInstance(CModelInfoStore::Get(1));
    test::LoadAnimations("shotgun", {{"shotgun_fire", {}}});
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("shotgun_crouchfire"), std::string::npos);

    const std::pair<AnimGroupId, AnimId> cases[] = {
        {AnimGroupId::Shotgun, AnimId::WeaponCrouchFire},
        {AnimGroupId::Shotgun, AnimId::Walk},
        {AnimGroupId::Man, AnimId::None},
        {AnimGroupId::Uzi, AnimId::WeaponFire},
        {CPedModelInfo::kNoAnimGroup, AnimId::Walk},
        {static_cast<AnimGroupId>(-1), AnimId::Walk},
    };
    for (const auto& [group, id] : cases) {
        EXPECT_EQ(CAnimStore::AddAssoc(ped.get(), group, id), nullptr);
        EXPECT_EQ(CAnimStore::BlendAssoc(ped.get(), group, id, 4.0f), nullptr);
    }
    EXPECT_EQ(CAnimStore::AddAssoc(nullptr, AnimGroupId::Man, AnimId::Walk), nullptr);
    // The loop's twelve calls and the one without a ped add four lines to the one from loading, so
    // some refusals are silent.
    EXPECT_EQ(log.lines.size(), 5u);
}

TEST_F(AnimStore, AnAnimationWhoseFileGoesStillFinishes) {
    const test::PedAnimations animations;
    const auto ped = CreateBindingInstance(CModelInfoStore::Get(1));
    animations.Load("medic");
    CAnimAssoc* assoc = CAnimStore::AddAssoc(ped.get(), AnimGroupId::Medic, AnimId::FirstAid);
    int calls = 0;
    assoc->SetFinishCallback([](CAnimAssoc*, void* count) { ++*static_cast<int*>(count); }, &calls);

    // The association outlives the animation it plays. It loses its tracks but its time runs on to
    // the end, and loading the file again does not give the tracks back.
    CAnimStore::RemoveFile(CAnimStore::GetFileIndex("medic"));
    UpdateElementGroupAnimation(ped.get(), true, 0.01f);
    animations.Load("medic");
    assoc->SetCurrentTime(0.1f);
    EXPECT_FALSE(assoc->HasTracks());
    UpdateElementGroupAnimation(ped.get(), true, 60.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(AnimStore, TemplatesFindTheirModelsByName) {
    test::AddFigureModel(0, "plr12");
    const CPedModelInfo* outfit = test::AddFigureModel(20, "csplr12");
    test::AddFigureModel(21, "ferryman");
    EXPECT_EQ(FindModelForAnimName("CSQUON_A"), outfit);
    test::LoadAnimations("scene", {{"nobody", {}}, {"Wave", {}}, {"ferryman", {}}});

    CAnimAssocGroup group;
    group.CreateFromFile("scene");
    // An animation without a model still counts as a template, although FindByName does not return
    // it.
    EXPECT_EQ(group.numTemplates, 3);
    EXPECT_EQ(group.FindByName("nobody"), nullptr);
    EXPECT_NE(group.FindByName("Ferryman"), nullptr);

    // Of a list longer than the file, only as many entries as it has animations count.
    const AnimModelPair pairs[] = {
        {"wave", "ferryman"}, {"nobody", "missing"}, {"nobody", "ferryman"}, {"ferryman", "ferryman"}};
    // The group is built anew in place of the three templates. The pair with "wave" yields nothing
    // because the file spells it "Wave", and the second names a model that does not exist. The
    // third makes the one template, and the fourth lies past the file's three animations.
    group.CreateFromFileFiltered("scene", pairs);
    EXPECT_EQ(group.numTemplates, 1);
    EXPECT_NE(group.FindByName("nobody"), nullptr);
    EXPECT_EQ(group.FindByName("ferryman"), nullptr);
}

using AnimStoreThread = test::LevelFixture;

TEST_F(AnimStoreThread, AStreamedFileBuildsItsGroupsAndTakesThemAlong) {
    level.definitions.Add(sample::PedDefinition{{1, "officer"}, "COP", "STAT_OFFICER"});
    level.definitions.Add(sample::PedDefinition{{7, "anybody"}, "CIVMALE", "STAT_TOWNSMAN"});
    level.AddStreamedModel("officer", WriteModel(sample::people::MakeFigure("officer")));
    sample::people::MakeAnimations().Write(bundle, level);
    LoadLevel();
    {
        const LogCapture log;
        EXPECT_FALSE(CAnimStore::LoadPedAnims()) << "there is no model to bind to yet";
    }
    CResourceStreamer::RequestStartModels();
    CResourceStreamer::LoadAllRequested(false);
    ASSERT_TRUE(CAnimStore::LoadPedAnims());

    const auto isBuilt = [](AnimGroupId group) {
        return CAnimStore::GetGroupAssoc(group, AnimId::WeaponFire) != nullptr;
    };
    const int file = CAnimStore::GetFileIndex("baseball");
    EXPECT_FALSE(isBuilt(AnimGroupId::GolfClub));
    CResourceStreamer::RequestResource(kFirstAnimResource + file, {ResourceFlag::Wanted});
    CResourceStreamer::LoadAllRequested(false);
    EXPECT_TRUE(isBuilt(AnimGroupId::BaseballBat) && isBuilt(AnimGroupId::GolfClub));

    // Loading alone leaves the groups built with no reference held. The release that brings the
    // count back to 0 is what clears both groups made from the file, while Unarmed does not depend
    // on it.
    CAnimStore::AddRef(file);
    CAnimStore::AddRef(file);
    CAnimStore::Release(file);
    EXPECT_TRUE(isBuilt(AnimGroupId::GolfClub));
    CAnimStore::Release(file);
    EXPECT_FALSE(isBuilt(AnimGroupId::BaseballBat) || isBuilt(AnimGroupId::GolfClub));
    EXPECT_TRUE(isBuilt(AnimGroupId::Unarmed));
}

} // namespace
