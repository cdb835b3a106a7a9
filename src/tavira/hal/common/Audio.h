// Interface sounds by category and name, handed to the platform's player.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hal {

class Audio {
public:
    struct Category {
        std::string name;                ///< Compared case-sensitively.
        std::string categoryText;        ///< Handed to the platform with every sound of the category.
        int16_t volume = 100;            ///< Percent; scales the caller's volume.
        int16_t categoryNumber = 0;      ///< Handed to the platform with every sound of the category.
        std::vector<std::string> sounds; ///< The names of the category's sounds.
        std::vector<bool> soundFlags;    ///< One per sound, in the same order.
    };

    /// The registry, in look-up order. Nothing in the service fills it, so every request answers -1.
    static std::vector<std::shared_ptr<Category>>& categories();

    /// -1 when no category has that name; otherwise the platform's handle (0 with no player registered). A sound
    /// missing from its category is reported and still played, with the flag false.
    static int32_t playSound(const std::string& category, const std::string& sound, float volume);
};

} // namespace hal
