#pragma once

#include "display/SceneConstants.h"

#include <array>
#include <cstdint>

class SceneElement;

/// The bone matrices of one skinned draw, each from packed positions to the space drawn in.
struct BonePalette {
    /// Empty unless the element has both a skin and a skeleton.
    void Build(const SceneElement& element);

    int32_t count = 0;
    std::array<float, Display::kMaxBones * Display::kFloatsPerBone> columns{}; ///< Three columns of four for each bone.
};
