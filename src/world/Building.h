#pragma once

#include "world/Entity.h"

#include <cstddef>

/// Static map geometry.
class CBuilding : public CEntity {
public:
    CBuilding();

    /// Null when the pool is full.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* record) noexcept;

    /// Whether the entity is a building or treadable that its pool has handed out.
    static bool IsValidPoolEntry(const CEntity* entity);

    virtual bool IsTreadable() const { return false; }

    /// Swaps the model; streaming gives the building its new render object.
    void ReplaceModel(int newModelIndex);
};

/// A building that carries a piece of the road graph.
class CTreadable : public CBuilding {
public:
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* record) noexcept;

    bool IsTreadable() const override { return true; }
};
