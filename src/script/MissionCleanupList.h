#pragma once

#include <array>
#include <cstdint>

class CPhysical;

enum class CleanupKind : uint8_t { Free = 0, Vehicle = 1, Ped = 2, Object = 3 };

/// The entities that the running mission has made or taken over, and will hand back to the world.
class CMissionCleanupList {
public:
    struct Entry {
        /// Null when it has gone.
        CPhysical* GetEntity() const;

        CleanupKind kind = CleanupKind::Free;
        int32_t handle = 0;
    };

    /// A full list adds nothing, and the entity then outlives the mission.
    void Add(CleanupKind kind, int32_t handle);
    /// Frees every such entry, and lets the entity move again.
    void Remove(CleanupKind kind, int32_t handle);
    /// Once a frame: holds the entities still wherever the ground under them is not loaded.
    void Process();

    std::array<Entry, 50> entries = {};
    uint8_t count = 0; ///< Entries in use.
};
