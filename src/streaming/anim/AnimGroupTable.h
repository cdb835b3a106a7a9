#pragma once

#include "streaming/anim/AnimIds.h"

#include <cstdint>
#include <span>
#include <string_view>

/// One animation of a group.
struct AnimDesc {
    AnimId id = AnimId::None;
    std::string_view name; ///< In the group's file, in any case.
    uint16_t flags = 0;    ///< The masks of the `AssocFlag`s that it starts with.
};

/// Where the animations of one group come from.
struct AnimGroupDesc {
    std::string_view name;
    std::string_view fileName;
    std::span<const AnimDesc> anims; ///< Their ids are consecutive.
    int32_t modelIndex = 1;          ///< The model whose bones they are bound to.
};

/// Indexed by `AnimGroupId`.
std::span<const AnimGroupDesc, kNumAnimGroups> GetAnimGroupTable();
