/*
 * Checks that a sound kept by a script holds a pool record until it is removed, and that mission
 * clean-up resets the sound switch. The pool is shared, so the tests compare counts or give back
 * what they took.
 */
#include "audio/PositionalSound.h"
#include "audio/SoundFrontEnd.h"
#include "script/ScriptEngine.h"
#include "support/ScriptRunner.h"
#include "support/TestWorld.h"
#include "world/Pools.h"

#include <gmock/gmock.h>

#include <vector>

namespace {

class ScriptSoundCommandsTest : public testing::Test {
protected:
    test::TempBundle bundle;
    test::TestWorld world;
    test::ScriptRunner script{bundle};
};

TEST_F(ScriptSoundCommandsTest, AKeptSoundHasAHandleUntilItIsRemoved) {
    const int32_t used = CPools::AudioScriptObjectPool->CountUsed();
    script.Start("global sound \n AddSoundAt 10 20 30 18 sound");
    script.Step();
    const CPositionalSound* record = CPools::AudioScriptObjectPool->GetFromHandle(script.Int("sound"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->soundId, ePositionalSoundId::Tick);
    EXPECT_EQ(record->position.y, 20.0f);
    EXPECT_EQ(CPools::AudioScriptObjectPool->CountUsed(), used + 1);

    // A new script has fresh globals, so the handle is carried over as a number. The second
    // RemoveSound meets a handle that is no longer valid and must not free anything more.
    script.Start("global sound \n SetVar sound " + std::to_string(script.Int("sound")) +
                 "\n RemoveSound sound \n RemoveSound sound");
    script.Step();
    EXPECT_EQ(CPools::AudioScriptObjectPool->CountUsed(), used);
}

TEST_F(ScriptSoundCommandsTest, NoSoundIsKeptWhenEveryRecordIsTaken) {
    std::vector<CPositionalSound*> taken;
    // The allocation gives null once the pool is full, which ends the loop.
    while (auto* record = new CPositionalSound) {
        taken.push_back(record);
    }
    // PlaySoundAt runs against the full pool too. The 5 shows that -1 was written.
    script.Start("global sound \n SetVar sound 5 \n AddSoundAt 10 20 30 18 sound \n PlaySoundAt 1 2 3 18");
    script.Step();
    EXPECT_EQ(script.Int("sound"), -1);
    for (CPositionalSound* record : taken) {
        delete record;
    }
}

TEST_F(ScriptSoundCommandsTest, TheMissionsCleanUpClearsTheScriptsSoundSwitch) {
    script.Start("IgnoreTwoOperands1255 7 1");
    script.Step();
    EXPECT_TRUE(CSoundFrontEnd::scriptSoundSwitch);
    // The switch is seen on first, so the false below is the work of the clean-up.
    CScriptEngine::MissionCleanup();
    EXPECT_FALSE(CSoundFrontEnd::scriptSoundSwitch);
}

} // namespace
