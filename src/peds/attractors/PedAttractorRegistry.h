#pragma once

#include <cstdint>

class CPed;
class CMatrix;
struct CModelEffect;

enum class eAttractorType : uint8_t { CashMachine = 0, Seat = 1, BusStop = 2, Pizza = 3, Shelter = 4, IceCreamVan = 5 };

/// One of a model's attractors, while pedestrians use it or queue for it.
class CPedAttractor {
public:
    eAttractorType type = eAttractorType::CashMachine;
    float arrivalRadius = 0.5f;    ///< World units.
    float headingTolerance = 0.1f; ///< Radians.
};

/// Keeps track of the seats, cash machines, stops and stalls that pedestrians are using.
class CPedAttractorRegistry {
public:
    static CPedAttractorRegistry& Instance();

    /// False when the ped was not registered with that attractor.
    bool DeregisterPed(CPed* ped, CPedAttractor* attractor);
    bool HasFreeSlot(const CModelEffect& effect) const;
    bool IsEffectUsable(const CModelEffect& effect, const CMatrix& placement, const CPed* ped) const;
    /// Null when the ped could not join.
    CPedAttractor* AddPedToAttractor(CPed* ped, const CModelEffect& effect, const CMatrix& placement);
    bool IsPedInQueue(const CPed* ped, const CPedAttractor* attractor) const;
    static void ReleasePedAfterUse(CPed& ped);
};
