#pragma once

#include "base/FlagSet.h"

#include <array>
#include <cstdint>

// Everything that streams has a resource number. A model's is its model number; the other kinds add the slot of their
// own store to these.
constexpr int kFirstTexDictResource = 4900;
constexpr int kFirstCollisionResource = 6100;
constexpr int kFirstAnimResource = 6115;
constexpr int kNumResources = 6175;
constexpr int kNoResource = -1;

enum class ResourceKind : uint8_t { Model, TexDictionary, Collision, Animation };

constexpr bool IsResourceNumber(int resource) {
    return resource >= 0 && resource < kNumResources;
}

constexpr ResourceKind KindOfResource(int resource) {
    if (resource < kFirstCollisionResource) {
        return resource < kFirstTexDictResource ? ResourceKind::Model : ResourceKind::TexDictionary;
    }
    return resource < kFirstAnimResource ? ResourceKind::Collision : ResourceKind::Animation;
}

enum class LoadState : uint8_t {
    NotLoaded = 0,
    Loaded = 1, ///< A resource without a file gets here too, so this does not promise a render object.
    Requested = 2,
    Reading = 3,
};

/// Bit numbers; each remark begins with the mask. A request without any flag lives for one frame.
enum class ResourceFlag : uint8_t {
    KeptByGame = 0,    ///< 0x01: not removable while set.
    KeptByMission = 1, ///< 0x02: the same, for the mission script's first owner.
    Wanted = 2,        ///< 0x04: read for its own sake, even when no requested model needs it.
    Priority = 3,      ///< 0x08: while one such request is pending, no other is read.
    ShowAtOnce = 4,    ///< 0x10: a simple model does not fade in.
    Permanent = 6,     ///< 0x40: was there before the streamer, and is never removed.
    KeptByScript = 7,  ///< 0x80: not removable while set, for the mission script's second owner.
};
using ResourceFlags = FlagSet<ResourceFlag, 8>;

/// What the streamer knows about one resource number.
struct CResourceSlot {
    bool IsKept() const {
        return flags.TestAny({ResourceFlag::KeptByGame, ResourceFlag::KeptByMission, ResourceFlag::KeptByScript});
    }
    bool IsWanted() const { return IsKept() || flags.Test(ResourceFlag::Wanted); }
    /// Whether its request outlives the frame.
    bool IsEssential() const { return IsWanted() || flags.Test(ResourceFlag::Priority); }

    int16_t next = kNoResource;     ///< Towards the tail of the one list that it is on.
    int16_t previous = kNoResource; ///< Towards the head.
    bool removable = false;         ///< On the removable list.
    LoadState state = LoadState::NotLoaded;
    ResourceFlags flags;
    uint8_t numFailures = 0; ///< Failed attempts to load its file since it last loaded.
    bool unusable = false;   ///< Its file has been given up on; requests are ignored.
    uint32_t position = 0;   ///< Its first sector in the archive.
    uint32_t size = 0;       ///< Sectors; 0 when the archive has no file for it.
};

/// The ends of a list that runs through the slots. New members join at the head.
struct CResourceList {
    int16_t head = kNoResource;
    int16_t tail = kNoResource;
};

/// Every resource's record. Plain data without pointers, so that it can come from a relocatable image.
struct CResourceTable {
    /// Puts a resource that is not loaded on the requested list, with exactly these flags.
    void AddRequest(int resource, ResourceFlags flags);
    /// Takes it off that list and drops its priority.
    void TakeRequest(int resource, LoadState newState);
    /// Joins the removable list as its most recently used member, or leaves it. Nothing happens when that is so.
    void SetRemovable(int resource, bool isRemovable);

    std::array<CResourceSlot, kNumResources> slots;
    CResourceList requested;   ///< Every resource in state Requested.
    CResourceList removable;   ///< Loaded resources that nothing keeps, most recently used first.
    int32_t numRequested = 0;  ///< Members of the requested list.
    int32_t numPriorities = 0; ///< Those of them that hold the others back.

private:
    void Link(CResourceList& list, int resource);
    void Unlink(CResourceList& list, int resource);
};
