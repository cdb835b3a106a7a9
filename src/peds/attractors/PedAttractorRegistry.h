#pragma once

class CPed;
class CPedAttractor;

/// Keeps track of the seats, cash machines, stops and stalls that pedestrians are using.
class CPedAttractorRegistry {
public:
    static CPedAttractorRegistry& Instance();

    /// False when the ped was not registered with that attractor.
    bool DeregisterPed(CPed* ped, CPedAttractor* attractor);
    bool IsPedInQueue(const CPed* ped, const CPedAttractor* attractor) const;
};
