/*
 * Plays a named sound from a registered category by combining the category's settings with the
 * caller's volume and passing the result to the iOS player. An unknown category gives -1 and an
 * absent player gives 0.
 */
#include "tavira/hal/common/Audio.h"

#include "tavira/hal/common/Debug.h"
#include "tavira/hal/ios/iosAudio.h"

#include <algorithm>

namespace hal {
namespace {

constexpr float kPercent = 0.01f;

const Audio::Category* findCategory(const std::string& name) {
    for (const auto& category : Audio::categories()) {
        if (category != nullptr && category->name == name) {
            return category.get();
        }
    }
    return nullptr;
}

bool soundFlagOf(const Audio::Category& category, const std::string& sound) {
    const auto found = std::find(category.sounds.begin(), category.sounds.end(), sound);
    if (found == category.sounds.end()) {
        HAL_ASSERT(false);
        return false;
    }
    const auto position = static_cast<size_t>(found - category.sounds.begin());
    // Flags are matched to sounds by position; a sound beyond the end of a shorter flag list
    // counts as false.
    return position < category.soundFlags.size() && category.soundFlags[position];
}

} // namespace

std::vector<std::shared_ptr<Audio::Category>>& Audio::categories() {
    static std::vector<std::shared_ptr<Category>> registry;
    return registry;
}

int32_t Audio::playSound(const std::string& category, const std::string& sound, float volume) {
    const Category* found = findCategory(category);
    if (found == nullptr) {
        return -1;
    }
    const bool flag = soundFlagOf(*found, sound);
    const auto& player = iosAudioManager::Get();
    if (!player) {
        return 0;
    }
    // The category's volume is a percentage: at 50, a requested volume of 1.0 reaches the player
    // as 0.5.
    return player->playAudioFile(sound.c_str(), volume * kPercent * found->volume, found->categoryText.c_str(), false,
                                 found->categoryNumber, flag);
}

} // namespace hal
