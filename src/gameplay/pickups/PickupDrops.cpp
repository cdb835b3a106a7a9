// What a dying pedestrian leaves behind: its money scattered as cash pickups, and its weapons as timed drops.
#include "gameplay/pickups/PickupSystem.h"

#include "base/Random.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/Ped.h"
#include "peds/player/PlayerInfo.h"
#include "streaming/ModelIndices.h"
#include "world/WorldGrid.h"

#include <algorithm>
#include <cmath>

namespace {

using PS = CPickupSystem;

constexpr int32_t kShareSize = 30; ///< Money per cash pickup, before the count is capped.
constexpr int32_t kMaxShares = 4;
constexpr float kByteToRadians = 0.024543693f; ///< 2 pi / 256.
constexpr float kScatterStep = 1.5f;
constexpr float kAboveGround = 0.5f;
constexpr int32_t kMinDroppedMoney = 9; ///< Peds with this much or less drop nothing.
constexpr int kNumDropTries = 32;
constexpr int kLastCarefulTry = 16; ///< Up to here a drop keeps clear of the player and other pickups.
constexpr int kLastObjectTestTry = 15;
constexpr float kPlayerClearance = 2.0f;
constexpr float kPickupClearance = 1.3f;
constexpr float kSegmentStartLift = 0.3f;
constexpr float kSegmentOvershoot = 0.4f;
constexpr float kVehicleClearance = 1.2f;
constexpr float kFallbackLift = 0.4f;
constexpr float kWeaponLift = 0.3f;
constexpr float kTopUpRange = 7.5f;
constexpr int kFirstFamilyModel = 1; ///< Models 1 to 6 never drop money.
constexpr int kLastFamilyModel = 6;

float RandomAngle() {
    return static_cast<float>(Random_Next() & 0xFF) * kByteToRadians;
}

/// Moves `point` one scatter step in a random direction and puts it just above the ground there; false, with the
/// point moved but its height kept, where there is no ground.
bool ScatterOntoGround(CVector& point) {
    point.x += kScatterStep * std::sin(RandomAngle());
    point.y += kScatterStep * std::cos(RandomAngle());
    bool found = false;
    const float ground = CWorldGrid::GroundHeightBelow(point, &found);
    if (!found) {
        return false;
    }
    point.z = ground + kAboveGround;
    return true;
}

bool CandidateIsClear(const CVector& point, int attempt) {
    if (attempt > kLastCarefulTry) {
        return true;
    }
    if (Distance2D(point, GetCurrentPlayerPosition()) <= kPlayerClearance) {
        return false;
    }
    return std::none_of(PS::pickups.begin(), PS::pickups.end(), [&](const CPickup& pickup) {
        return DistanceSquared(pickup.position, point) < kPickupClearance * kPickupClearance;
    });
}

bool SegmentIsClear(const CPed& ped, const CVector& point, int attempt) {
    const CVector start = ped.GetPosition() + CVector{0.0f, 0.0f, kSegmentStartLift};
    CVector direction = point - start;
    const float length = direction.Length();
    const CVector end = length > 0.0f ? point + direction * (kSegmentOvershoot / length) : point;
    CWorldFilter filter;
    filter.buildings = true;
    filter.vehicles = attempt <= kLastObjectTestTry;
    filter.objects = attempt <= kLastObjectTestTry;
    return CWorldGrid::TestLineOfSight(start, end, filter);
}

bool NoVehicleThere(const CVector& point) {
    CWorldFilter filter;
    filter.vehicles = true;
    return CWorldGrid::FindEntityTouchingSphere(point, kVehicleClearance, nullptr, filter) == nullptr;
}

/// A dropped amount already lying near enough takes the new one instead.
bool TopUpNearbyDrop(int model, const CVector& point, int32_t amount) {
    for (CPickup& pickup : PS::pickups) {
        if (pickup.type == ePickupType::TimedDrop && pickup.ModelIndex() == model &&
            DistanceSquared(pickup.position, point) < kTopUpRange * kTopUpRange) {
            pickup.amount += static_cast<uint32_t>(amount);
            return true;
        }
    }
    return false;
}

} // namespace

void CPickupSystem::DropMoney(const CVector& position, int amount) {
    const int model = CModelIndices::Get(ModelEntry::Money);
    // An amount of 0 still makes one pickup of up to 3; a negative one would wrap into a fortune.
    if (model < 0 || amount < 0) {
        return;
    }
    const int count = amount / kShareSize < 3 ? amount / kShareSize + 1 : kMaxShares;
    const int share = amount / count;
    CVector point = position;
    for (int i = 0; i < count; ++i) {
        if (!ScatterOntoGround(point)) {
            continue;
        }
        GeneratePickup(point, model, static_cast<uint8_t>(ePickupType::Cash),
                       static_cast<uint32_t>(share + (Random_Next() & 3)), 0, false, nullptr);
    }
}

void CPickupSystem::DropPedMoney(CPed& ped) {
    const bool family = ped.modelIndex >= kFirstFamilyModel && ped.modelIndex <= kLastFamilyModel;
    const bool keptMission = !ped.IsNotMissionPed() && !ped.pedFlags.Test(PedFlag::DropsScriptedCash);
    if (family || keptMission || ped.inVehicle || ped.cash <= kMinDroppedMoney) {
        return;
    }
    DropMoney(ped.GetPosition(), ped.cash);
    ped.cash = 0;
}

CVector CPickupSystem::FindDropPosition(const CPed& ped) {
    for (int attempt = 0; attempt < kNumDropTries; ++attempt) {
        CVector point = ped.GetPosition();
        if (!ScatterOntoGround(point)) {
            continue;
        }
        if (!CandidateIsClear(point, attempt) || !SegmentIsClear(ped, point, attempt)) {
            continue;
        }
        if (attempt > kLastCarefulTry || NoVehicleThere(point)) {
            return point;
        }
    }
    return ped.GetPosition() + CVector{0.0f, 0.0f, kFallbackLift};
}

void CPickupSystem::DropPedWeapons(CPed& ped) {
    if (ped.inVehicle) {
        return;
    }
    for (const CWeaponSlot& slot : ped.weapons.slots) {
        if (slot.type == WeaponType::Unarmed || slot.type == WeaponType::Detonator ||
            static_cast<int>(slot.type) >= kNumWeaponTypes || (slot.ammoTotal <= 0 && !slot.IsMelee())) {
            continue;
        }
        const int weaponType = static_cast<int>(slot.type);
        const int model = ModelForWeapon(weaponType);
        if (model < 0) {
            continue; // No pickup for a weapon without a model.
        }
        const CVector point = FindDropPosition(ped) + CVector{0.0f, 0.0f, kWeaponLift};
        const int32_t amount = std::min(slot.ammoTotal, PickupTables::DroppedAmount(weaponType) / 2);
        if (!TopUpNearbyDrop(model, point, amount)) {
            GeneratePickup(point, model, static_cast<uint8_t>(ePickupType::TimedDrop), static_cast<uint32_t>(amount), 0,
                           false, nullptr);
        }
    }
    ped.RemoveAllWeapons(true);
}
