#pragma once

#include <cstdint>

#include "base/Vector.h"
#include "world/PointerWatch.h"

class CPed;

struct CAccident {
    WatchedPtr<CPed> ped;   ///< The victim; null marks a free slot.
    int32_t medics = 0;     ///< How many have been sent to it.
    int32_t treatments = 0; ///< How often it has been treated.
};

/// The dead and injured that an ambulance should come for.
class CAccidentList {
public:
    static constexpr int kMaxAccidents = 20;

    /// Takes up the first victim reported as dying in this frame.
    static void Update();
    /// Lists a dead pedestrian whom medics can reach; refuses anybody else, and every victim once the list is full.
    static void AddInjuredPed(CPed* ped);
    /// Null when every slot holds a victim.
    static CAccident* FindFreeSlot();
    static int CountListed();
    /// Null when every victim has a medic.
    static CAccident* ClosestUnattended(const CVector& position, float& distance);
    static bool AnyUnattended();
};
