#pragma once

#include "streaming/anim/AnimAssocGroup.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/anim/Animation.h"

#include <array>
#include <bitset>

/// All that the animation store holds, as a game-data snapshot hands it over.
struct CAnimStoreTables {
    std::array<CAnimation, CAnimStore::kMaxAnimations> animations;
    std::array<CAnimFileRecord, CAnimStore::kMaxFiles> files;
    int32_t numAnimations = 0; ///< The next free slot.
    int32_t numFiles = 0;
    bool hasGroups = false; ///< From the loading of the pedestrians' animations.
    std::array<CAnimAssocGroup, kNumAnimGroups> groups;
    /// Groups that were asked for an animation they lack, so that each is logged once and not in every frame.
    std::bitset<kNumAnimGroups + 1> reportedGroups;
};
