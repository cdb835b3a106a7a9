#include "peds/SpecialCharAnims.h"
#include "sample/people/AnimationSet.h"
#include "sample/writers/AnimationWriter.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/ResourceTable.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/modelinfo/FixedModels.h"
#include "support/LevelFixture.h"

#include <string>

namespace {

using Streamer = CResourceStreamer;

class SpecialCharAnimsThreadTest : public test::LevelFixture {
protected:
    /// Puts the story file of the group into the level's archive.
    void AddBlock(AnimGroupId group) {
        const std::string name(CAnimStore::GetGroupFileName(group));
        level.AddStreamedAnimations(name,
                                    sample::WriteAnimationFile(name, sample::people::MakeAnimations().GetFile(name)));
    }
};

TEST_F(SpecialCharAnimsThreadTest, ACharactersFileIsReadAtOnceAndFreedByAnyOfItsNumbers) {
    AddBlock(AnimGroupId::Tourist);
    AddBlock(AnimGroupId::StoryH);
    // Animation files are read only once the default pedestrian is in memory.
    level.definitions.Add(sample::ObjectDefinition{{FixedModel::DefaultCivilian, "anybody"}});
    LoadLevel();
    Streamer::RequestResource(FixedModel::DefaultCivilian, {ResourceFlag::KeptByGame});
    ASSERT_TRUE(Streamer::LoadAllRequested(false));
    ASSERT_TRUE(Streamer::IsLoaded(FixedModel::DefaultCivilian));
    const int tourist = CAnimStore::GetFileIndex(CAnimStore::GetGroupFileName(AnimGroupId::Tourist));
    ASSERT_GE(tourist, 0);

    RequestSpecialCharAnimBlock(80);
    EXPECT_TRUE(Streamer::IsLoaded(kFirstAnimResource + tourist)) << "no frame passes in between";
    EXPECT_TRUE(IsSpecialCharAnimBlockLoaded(79)) << "79 to 81 share the file";
    // Two numbers of one character load one file.
    RequestSpecialCharAnimBlock(56);
    EXPECT_TRUE(IsSpecialCharAnimBlockLoaded(58));

    // A number that is no story character's frees nothing.
    ReleaseSpecialCharAnimBlock(90);
    EXPECT_TRUE(IsSpecialCharAnimBlockLoaded(80));
    ReleaseSpecialCharAnimBlock(81);
    EXPECT_FALSE(IsSpecialCharAnimBlockLoaded(80));
    EXPECT_FALSE(IsSpecialCharAnimBlockLoaded(90));
}

TEST_F(SpecialCharAnimsThreadTest, AFileThatTheArchiveLacksRequestsNothing) {
    LoadLevel();
    ASSERT_LT(CAnimStore::GetFileIndex(CAnimStore::GetGroupFileName(AnimGroupId::Note)), 0);
    // Without the check, index -1 would name the last collision file, just below the animations.
    const LoadState neighbour = Streamer::GetState(kFirstAnimResource - 1);

    RequestSpecialCharAnimBlock(36);
    EXPECT_EQ(Streamer::GetNumRequested(), 0);
    EXPECT_EQ(Streamer::GetState(kFirstAnimResource - 1), neighbour);
    EXPECT_FALSE(IsSpecialCharAnimBlockLoaded(36));
    ReleaseSpecialCharAnimBlock(36);
}

} // namespace
