#pragma once

#include "base/Vector.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// What a cutscene's script file says. Lines beyond a list's limit are ignored, and names are cut to fit.
struct CutsceneScript {
    static constexpr size_t kMaxModels = 50;
    static constexpr size_t kMaxSubtitles = 64;
    static constexpr size_t kMaxAttachments = 54;
    static constexpr size_t kMaxRemovals = 50;
    static constexpr size_t kMaxEffects = 8;
    static constexpr size_t kMaxNameLength = 31;
    static constexpr size_t kMaxKeyLength = 7;

    /// One animation of a model line.
    struct ModelEntry {
        std::string modelName; ///< Lower case, like the next.
        std::string animName;
        bool isExtra = false;    ///< A further animation for the object of the entry before.
        int32_t modelIndex = -1; ///< Found at loading; -1 when there is no such model.
    };

    struct Subtitle {
        int32_t startMs = 0;
        int32_t durationMs = 0;
        std::string key; ///< Upper case.
    };

    /// The objects are counted in the order of the model lines.
    struct Attachment {
        int32_t parent = 0;
        int32_t child = 0;
        int32_t boneId = 0;
    };

    /// Buildings to hide.
    struct Removal {
        CVector point;
        std::string modelName;
    };

    /// A particle effect. The game keeps these and does not show them.
    struct Effect {
        std::string name;
        std::array<int32_t, 3> integers{};
        std::string secondName;
        std::array<float, 6> numbers{};
    };

    void AddUncompress(std::string_view animName);

    CVector origin{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<ModelEntry> models;
    std::vector<Subtitle> subtitles;
    std::vector<std::string> uncompress;
    std::vector<Attachment> attachments;
    std::vector<Removal> removals;
    std::vector<Effect> effects;
    std::optional<int32_t> colourOverride; ///< A script row of the time cycle.
};

/// The text ends at its first zero byte, if it has one. A line that does not fit its section is passed over.
CutsceneScript ParseCutsceneScript(std::string_view text);
