/*
 * Checks how a sound request finds its category, scales the volume and reaches the current player,
 * and what is answered when the category or the player is missing. The category list and the
 * player are both global, so each test that sets them also clears them.
 */
#include "tavira/hal/common/Audio.h"

#include "tavira/hal/ios/iosAudio.h"

#include <gmock/gmock.h>

namespace hal {
namespace {

struct Played {
    std::string sound;
    float volume = 0.0f;
    std::string categoryText;
    int32_t categoryNumber = 0;
    bool flag = false;
};

class RecordingAudio final : public iosAudio {
public:
    // Answers 7 to stand apart from the -1 and 0 that playSound gives by itself.
    int32_t playAudioFile(const char* sound, float volume, const char* text, bool, int32_t number, bool flag) override {
        played.push_back({sound, volume, text, number, flag});
        return 7;
    }
    std::vector<Played> played;
};

class AudioRegistry : public testing::Test {
protected:
    void SetUp() override {
        auto frontEnd = std::make_shared<Audio::Category>();
        frontEnd->name = "FRONT_END";
        frontEnd->categoryText = "menu";
        frontEnd->volume = 50;
        frontEnd->categoryNumber = 3;
        frontEnd->sounds = {"NAV_DOWN", "NAV_UP"};
        // Matched to sounds by position: NAV_UP is second, so its flag is true.
        frontEnd->soundFlags = {false, true};
        Audio::categories().push_back(frontEnd);
    }
    void TearDown() override {
        Audio::categories().clear();
        iosAudioManager::Set(nullptr);
    }
};

TEST(Audio, TheEmptyRegistryAnswersMinusOneAndSendsNothing) {
    auto player = std::make_shared<RecordingAudio>();
    // With a player set, the -1 can only come from the missing category.
    iosAudioManager::Set(player);
    EXPECT_EQ(Audio::playSound("FRONT_END", "NAV_UP", 1.0f), -1);
    EXPECT_TRUE(player->played.empty());
    iosAudioManager::Set(nullptr);
}

TEST_F(AudioRegistry, ACategoryScalesTheVolumeAndPassesItsFields) {
    auto player = std::make_shared<RecordingAudio>();
    iosAudioManager::Set(player);
    EXPECT_EQ(Audio::playSound("FRONT_END", "NAV_UP", 1.0f), 7);
    // Category names are case-sensitive.
    EXPECT_EQ(Audio::playSound("front_end", "NAV_UP", 1.0f), -1);
    testing::internal::CaptureStderr();
    // An unlisted sound is logged but still played, with its flag false.
    EXPECT_EQ(Audio::playSound("FRONT_END", "CLICK", 1.0f), 7);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("Assert false failed"));

    ASSERT_EQ(player->played.size(), 2);
    // The category's 50 is a percentage: 1.0 x 50 / 100.
    EXPECT_EQ(player->played[0].volume, 0.5f);
    EXPECT_EQ(player->played[0].categoryText, "menu");
    EXPECT_EQ(player->played[0].categoryNumber, 3);
    EXPECT_TRUE(player->played[0].flag);
    EXPECT_EQ(player->played[1].sound, "CLICK");
    EXPECT_FALSE(player->played[1].flag);
}

TEST_F(AudioRegistry, WithoutAPlayerAKnownCategoryAnswersZero) {
    EXPECT_EQ(Audio::playSound("FRONT_END", "NAV_UP", 1.0f), 0);
}

} // namespace
} // namespace hal
