#pragma once

#include <cstddef>
#include <type_traits>

class CEntity;

/// The untyped part of a watched pointer. While it points at an entity it is a link in that entity's list of
/// watches, so there is no table to fill up and no stale registration to prune.
class CPointerWatch {
protected:
    constexpr CPointerWatch() = default;
    CPointerWatch(const CPointerWatch& other) { Watch(other.m_entity, other.m_pointer); }
    CPointerWatch& operator=(const CPointerWatch& other) {
        Watch(other.m_entity, other.m_pointer);
        return *this;
    }
    ~CPointerWatch() {
        if (m_entity != nullptr) {
            Watch(nullptr, nullptr);
        }
    }

    void Watch(const CEntity* entity, const void* pointer);
    void* Pointer() const { return const_cast<void*>(m_pointer); }

private:
    friend class CEntity;

    const CEntity* m_entity = nullptr;   ///< The entity whose list holds this watch.
    const void* m_pointer = nullptr;     ///< The same entity as the kind that the owner keeps.
    CPointerWatch* m_previous = nullptr; ///< Neighbours in the entity's list.
    CPointerWatch* m_next = nullptr;     ///< The next watch on the same entity; null at the end.
};

/// A pointer to an entity that becomes null when the entity is destroyed. Every entity pointer that outlives a
/// frame is one of these. It may be copied, moved and kept anywhere; `T` may be incomplete except where a plain
/// pointer is assigned.
template <class T>
class WatchedPtr : private CPointerWatch {
public:
    constexpr WatchedPtr() = default;
    constexpr WatchedPtr(std::nullptr_t) {}
    WatchedPtr(T* entity) { Watch(entity, entity); }

    WatchedPtr& operator=(std::nullptr_t) {
        Watch(nullptr, nullptr);
        return *this;
    }
    WatchedPtr& operator=(T* entity) {
        Watch(entity, entity);
        return *this;
    }
    template <class Kind>
    requires(!std::is_same_v<Kind, T>) WatchedPtr& operator=(const WatchedPtr<Kind>& other) {
        return *this = other.Get();
    }

    T* Get() const { return static_cast<T*>(Pointer()); }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
};

class CPointerWatches {
public:
    /// Makes everything forget the player's vehicle and ped, as if both had been destroyed.
    static void ClearPlayerWatches();
    /// Drops the player's watches whose pointers have already gone null.
    static void PrunePlayerWatches();

    /// How many watched pointers are not null.
    static int NumInUse();
};
