/*
 * Ties the current allocation category to a C++ scope: construction pushes it and destruction pops
 * it, so nested scopes end in reverse order.
 */
#pragma once

#include "render/scene/SceneHooks.h"

enum class MemoryCategory : int {
    World = 2,
    Animation = 3,
    Models = 5,
    Textures = 12,
    Script = 16,
    Traffic = 17,
    RenderEngine = 18,
};

/// Books what is allocated during its life under one heading.
class MemoryCategoryScope {
public:
    explicit MemoryCategoryScope(MemoryCategory category) { PushMemoryCategory(static_cast<int>(category)); }
    // A copy would pop a second time for one push.
    MemoryCategoryScope(const MemoryCategoryScope&) = delete;
    MemoryCategoryScope& operator=(const MemoryCategoryScope&) = delete;
    ~MemoryCategoryScope() { PopMemoryCategory(); }
};
