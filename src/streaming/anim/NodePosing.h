#pragma once

#include <cstddef>
#include <span>

class CAnimAssoc;
class CElementGroupAnimData;

/// The most associations that take part in one pose.
inline constexpr size_t kMaxBlendedAssocs = 11;

/// Steps the associations' node states and blends them into the nodes and the root motion.
void PoseNodes(CElementGroupAnimData& data, std::span<CAnimAssoc* const> assocs, bool onScreen);
