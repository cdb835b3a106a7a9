/*
 * Checks the script commands that request, query and remove an animation file by its name. Each
 * call of Holds runs a new script, but what it asked for stays with the streamer, which the test
 * then loads and inspects directly.
 */
#include "sample/people/AnimationSet.h"
#include "sample/writers/AnimationWriter.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/ResourceTable.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/modelinfo/FixedModels.h"
#include "support/LevelFixture.h"
#include "support/ScriptRunner.h"

#include <string>

namespace {

using Streamer = CResourceStreamer;

class AnimFileCommandsThreadTest : public test::LevelFixture {
protected:
    /// Sets `held` to 1 when the test holds.
    bool Holds(const std::string& test) {
        // When the last condition is false the jump skips SetVar and held stays 0.
        script.Start("global held \n" + test + "\n GotoIfFalse end \n SetVar held 1 \n end:");
        script.Step();
        return script.Int("held") == 1;
    }

    test::ScriptRunner script{folder};
};

TEST_F(AnimFileCommandsThreadTest, AFileIsStreamedByItsNameAndAnUnknownNameTouchesNothing) {
    const std::string name(CAnimStore::GetGroupFileName(AnimGroupId::Tourist));
    // The file and the pedestrian's definition both have to be in the level before LoadLevel reads
    // it.
    level.AddStreamedAnimations(name, sample::WriteAnimationFile(name, sample::people::MakeAnimations().GetFile(name)));
    // Animation files are read only once the default pedestrian is in memory.
    level.definitions.Add(sample::ObjectDefinition{{FixedModel::DefaultCivilian, "anybody"}});
    LoadLevel();
    Streamer::RequestResource(FixedModel::DefaultCivilian, {ResourceFlag::KeptByGame});
    ASSERT_TRUE(Streamer::LoadAllRequested(false));
    const int resource = kFirstAnimResource + CAnimStore::GetFileIndex(name);
    ASSERT_GE(resource, kFirstAnimResource);

    // Without a file, its number would be that of the last collision file, just below the animations.
    const LoadState belowAnimations = Streamer::GetState(kFirstAnimResource - 1);
    EXPECT_FALSE(Holds("RequestAnimFile \"NOSUCH\" \n RemoveAnimFile \"NOSUCH\" \n HasAnimFileLoaded \"NOSUCH\""));
    EXPECT_EQ(Streamer::GetState(kFirstAnimResource - 1), belowAnimations);
    EXPECT_EQ(Streamer::GetNumRequested(), 0);

    // A request only queues the file, so the query in the same script still says no;
    // LoadAllRequested below brings it in.
    EXPECT_FALSE(Holds("RequestAnimFile \"" + name + "\" \n HasAnimFileLoaded \"" + name + "\""));
    EXPECT_TRUE(Streamer::IsKept(resource));
    ASSERT_TRUE(Streamer::LoadAllRequested(false));
    EXPECT_TRUE(Holds("HasAnimFileLoaded \"" + name + "\""));
    // Removal takes effect at once: the query right after it already fails.
    EXPECT_FALSE(Holds("RemoveAnimFile \"" + name + "\" \n HasAnimFileLoaded \"" + name + "\""));
    EXPECT_FALSE(Streamer::IsLoaded(resource));
}

} // namespace
