#pragma once

#include "peds/attractors/PedAttractorRegistry.h"

/// Walk up, draw money, walk away richer.
class CPedAtmAttractor final : public CPedAttractor {
public:
    CPedAtmAttractor(const CModelEffect* effect, const CMatrix& placement);
    eAttractorType GetType() const override { return eAttractorType::CashMachine; }
    void ApplyUseEffect(CPed& ped) override;
};

class CPedSeatAttractor final : public CPedAttractor {
public:
    CPedSeatAttractor(const CModelEffect* effect, const CMatrix& placement);
    eAttractorType GetType() const override { return eAttractorType::Seat; }
    void ApplyUseEffect(CPed&) override {}
};

class CPedStopAttractor final : public CPedAttractor {
public:
    CPedStopAttractor(const CModelEffect* effect, const CMatrix& placement);
    eAttractorType GetType() const override { return eAttractorType::BusStop; }
    void ApplyUseEffect(CPed&) override {}
};

class CPedPizzaAttractor final : public CPedAttractor {
public:
    static constexpr float kUseTimeMs = 2000.0f;

    CPedPizzaAttractor(const CModelEffect* effect, const CMatrix& placement);
    float GetUseTime() const override { return kUseTimeMs; }
    eAttractorType GetType() const override { return eAttractorType::Pizza; }
    void ApplyUseEffect(CPed& ped) override;
};

/// Everybody under the roof counts as served: each stands at a place of its own, facing anywhere.
class CPedShelterAttractor final : public CPedAttractor {
public:
    static constexpr int kNumPlaces = 5;

    CPedShelterAttractor(const CModelEffect* effect, const CMatrix& placement);
    eAttractorType GetType() const override { return eAttractorType::Shelter; }
    void ApplyUseEffect(CPed&) override {}
    bool IsPedAtQueueHead(const CPed*) const override { return true; }
    void GetQueuePosition(int index, CVector& point) const override;
    void GetQueueHeading(int index, float& heading) const override;
    bool RemovePedFromQueue(CPed* ped) override;

    /// One of the places that all shelters share, drawn once per run; index 0 to `kNumPlaces` - 1.
    static CVector GetShelterOffset(int index);
};

class CPedIceCreamVanAttractor final : public CPedAttractor {
public:
    CPedIceCreamVanAttractor(const CModelEffect* effect, const CMatrix& placement);
    ~CPedIceCreamVanAttractor() override;
    eAttractorType GetType() const override { return eAttractorType::IceCreamVan; }
    void ApplyUseEffect(CPed&) override {}
};

/// An attractor of that kind with its constants.
CPedAttractor* CreatePedAttractor(eAttractorType type, const CModelEffect* effect, const CMatrix& placement);
