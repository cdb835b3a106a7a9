#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Vector.h"
#include "streaming/modelinfo/ModelEffect.h"
#include "world/PointerWatch.h"

class CPed;
class CMatrix;
class CVehicle;

enum class eAttractorType : uint8_t { CashMachine = 0, Seat = 1, BusStop = 2, Pizza = 3, Shelter = 4, IceCreamVan = 5 };
inline constexpr int kNumAttractorTypes = 6;

/// One of a model's attractors, while pedestrians use it or queue for it. The first of the queue stands at the
/// effect; the others line up behind it along the queue direction.
class CPedAttractor {
public:
    /// The constants of one kind of attractor.
    struct Tuning {
        int32_t maxPeds = 5;           ///< Approaching and queued together stay below or at this.
        float spacing = 1.0f;          ///< World units between queue places.
        float walkTimeMs = 30000.0f;   ///< Objective timer of a ped sent to the end of the queue.
        float stepUpTimeMs = 3000.0f;  ///< Objective timer of a queued ped moved up one place.
        float arrivalRadius = 0.2f;    ///< World units, at a queue place.
        float headingTolerance = 0.1f; ///< Radians.
        float positionJitter = 0.1f;   ///< World units, in x and y, of the places behind the first.
        float headingJitter = 0.1f;    ///< Radians, of the places behind the first.
    };

    CPedAttractor(const CModelEffect* effect, const CMatrix& placement, const Tuning& tuning);
    CPedAttractor(const CPedAttractor&) = delete;
    CPedAttractor& operator=(const CPedAttractor&) = delete;

    /// Milliseconds that a ped at the head of the queue spends using it.
    virtual float GetUseTime() const { return 0.0f; }
    virtual ~CPedAttractor() = default;
    virtual eAttractorType GetType() const = 0;
    /// What using it does to the ped.
    virtual void ApplyUseEffect(CPed& ped) = 0;
    virtual bool IsPedAtQueueHead(const CPed* ped) const;
    virtual void GetQueuePosition(int index, CVector& point) const;
    virtual void GetQueueHeading(int index, float& heading) const;
    /// False when the ped is not in the queue.
    virtual bool RemovePedFromQueue(CPed* ped);

    /// Sends the ped to the end of the queue; false when it was walking here already, or the attractor is full.
    bool AddPed(CPed* ped);
    /// Takes a ped that is still on its way off the attractor; false when it was not on its way.
    bool RemovePed(CPed* ped);
    /// The ped has arrived and stands in line; false when it already did.
    bool MovePedToQueue(CPed* ped);

    bool HasPeds() const { return !approaching.empty() || !queue.empty(); }
    bool IsFull() const { return static_cast<int32_t>(approaching.size() + queue.size()) >= tuning.maxPeds; }
    bool IsApproaching(const CPed* ped) const;
    bool IsQueued(const CPed* ped) const;
    /// Whether the ped's objective is still this attractor's business.
    bool IsOwnObjective(const CPed& ped) const;

    const CModelEffect* effect = nullptr; ///< The effect it serves; not owned.
    std::vector<CPed*> approaching;       ///< Sent to the end of the queue and still walking.
    std::vector<CPed*> queue;             ///< Standing in line, the first at the attractor.
    Tuning tuning;                        ///< The constants of its kind.
    CVector worldPosition;                ///< The effect's position in the world when the attractor was made.
    CVector queueDirection;               ///< The effect's queue direction in the world.
    CVector useDirection;                 ///< The effect's use direction in the world.

protected:
    /// Unbinds the ped and, while its objective was this attractor's, sends it wandering that way.
    void ReleasePed(CPed& ped, const CVector2D& away, bool used);
    /// Sends every ped still approaching to the present end of the queue.
    void ResendApproaching();
    /// Gives the ped the objective of walking to that place of the queue.
    void SendToPlace(CPed& ped, int index, float durationMs) const;
};

/// Keeps track of the seats, cash machines, stops and stalls that pedestrians are using.
class CPedAttractorRegistry {
public:
    /// The four made-up attractor effects around an ice-cream van. A set never moves once it is made,
    /// because attractors hold its effects by address.
    struct VanEffectSet {
        WatchedPtr<CVehicle> van;            ///< Null once the van is gone.
        std::array<CModelEffect, 4> effects; ///< Left front, right front, left back, right back.
    };

    static CPedAttractorRegistry& Instance();
    ~CPedAttractorRegistry();

    /// The effect's position in the world when its entity has that placement.
    static void GetEffectPosition(const CModelEffect& effect, const CMatrix& placement, CVector& point);

    /// Null when the ped could not join.
    CPedAttractor* AddPedToAttractor(CPed* ped, const CModelEffect& effect, const CMatrix& placement);
    /// Null when the ped could not join.
    CPedAttractor* CreateOrJoinAttractor(CPed* ped, const CModelEffect& effect, const CMatrix& placement,
                                         eAttractorType type);
    bool HasPed(const CPed* ped) const;
    /// False when the ped was not registered with that attractor.
    bool DeregisterPed(CPed* ped, CPedAttractor* attractor);
    bool RegisterPedArrival(CPed* ped, CPedAttractor* attractor);
    /// Takes the ped out of its attractor's queue as one that has used it.
    static bool ReleasePedAfterUse(CPed& ped);
    bool IsPedAtQueueHead(const CPed* ped, const CPedAttractor* attractor) const;
    bool IsPedInQueue(const CPed* ped, const CPedAttractor* attractor) const;
    bool IsEffectUsable(const CModelEffect& effect, const CMatrix& placement, const CPed* ped) const;
    bool HasFreeSlot(const CModelEffect& effect) const;

    /// One of the four effects of the van's set, on the ped's side of the van; null for no van.
    const CModelEffect* GetVanEffect(CVehicle* van, const CVector& pedPosition);
    /// Null when no set holds the effect, or its van is gone.
    CVehicle* GetVanForEffect(const CModelEffect* effect) const;
    /// Whether the effect belongs to a van's set whose van no longer exists.
    bool IsVanEffectOrphaned(const CModelEffect* effect) const;
    /// Drops the set that holds the effect, once none of its effects is used by an attractor.
    void RemoveVanEffects(const CModelEffect* effect);

    const std::vector<CPedAttractor*>& Attractors(eAttractorType type) const {
        return attractors[static_cast<size_t>(type)];
    }
    size_t NumVanEffectSets() const { return vanSets.size(); }

private:
    CPedAttractorRegistry() = default;
    std::vector<CPedAttractor*>* ArrayOf(const CModelEffect& effect);
    const std::vector<CPedAttractor*>* ArrayOf(const CModelEffect& effect) const;
    bool IsEffectInUse(const VanEffectSet& set) const;
    /// Drops the sets of vans that are gone and that no attractor uses.
    void PruneVanEffects();

    std::array<std::vector<CPedAttractor*>, kNumAttractorTypes> attractors; ///< Owned, by `eAttractorType`.
    std::vector<std::unique_ptr<VanEffectSet>> vanSets;                     ///< Each set stays where it was made.
};
