#pragma once

#include <array>
#include <cstdint>

/// The voices of pedestrians: which comment samples each kind of speaker has for each comment type.
namespace PedComments {

constexpr int32_t kMemberCount = 86;
constexpr int32_t kLastVoicedModel = 96;
constexpr int32_t kSpecialCharacters = 15;

enum class Fallback : uint8_t { Generic = 0, Generic2 = 1 };

/// A run of consecutive samples for one comment type.
struct CommentRun {
    uint8_t type = 0;   ///< Comment type, 103 to 158; 0 ends the list.
    uint8_t offset = 0; ///< From the member's first sample.
    uint8_t count = 0;  ///< Variants.
};

/// The samples of one voice: a block from its first sample.
struct CommentMember {
    int32_t firstSample = 0;
    std::array<CommentRun, 10> runs{};
    std::array<uint8_t, 11> silent{}; ///< Types that say nothing and forget the last comment; 0 ends.
    std::array<uint8_t, 7> kept{};    ///< Types that say nothing and keep it; 0 ends.
    Fallback fallback = Fallback::Generic;
};

/// Null for a model without a member of its own.
const CommentMember* MemberOfModel(int32_t model);
/// Special characters are numbered 1 to 15; null for 4 and 5 and outside.
const CommentMember* MemberOfSpecial(int32_t special);

} // namespace PedComments
