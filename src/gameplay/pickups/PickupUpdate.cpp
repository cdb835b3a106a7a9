// The pickups' frame: objects follow their pickups, revenue grows, the collected come back, mines arm and go off,
// crates fall and float, and timed drops expire.
#include "gameplay/pickups/PickupSystem.h"

#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "control/Pad.h"
#include "control/touch/TouchscreenControls.h"
#include "effects/water/WaterSurface.h"
#include "gameplay/weapons/ExplosionList.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/objects/Object.h"

#include <algorithm>

namespace {

using PS = CPickupSystem;

// Equal to the number of slot groups, so a press outlasts one full round: the counter reads 6, 5,
// 4, 3, 2 and 1 over six updates, and each group gets its turn while it is above zero.
constexpr uint8_t kTakeButtonFrames = 6;
constexpr int kNumGroups = 6;
// Six groups of 53 cover slots 0 to 317. The last group also takes 318 and 319, which makes up the
// 320 general slots.
constexpr int kGroupSize = 53;
constexpr int kLastGroupExtra = 318; ///< The last group also covers this slot and the next.
constexpr float kRevenueRange = 10.0f;
constexpr float kRevenuePerMs = 6.9444445e-7f; ///< One second amount per 1,440,000 ms.
constexpr float kShownRevenueFrom = 10.0f;
constexpr float kReturnDistanceSq = 100.0f; ///< In x and y, before a collected pickup comes back.
constexpr float kShopReturnDistanceSq = 2.4f;
constexpr float kMineArmMargin = 2.0f;
// Smaller than the arming margin, so a vehicle that has only just cleared a mine has to come
// closer again to set it off.
constexpr float kMineTriggerMargin = 1.5f;
constexpr uint32_t kMineFuseMs = 10'000;
constexpr float kWaterProbeHeight = 5.0f;
constexpr float kMineFloatHeight = 0.6f;
constexpr float kCrateGravity = 0.01f;

// Stores the pickup's handle, the slot in the low 16 bits and the generation in the high 16. Slot
// 5 in generation 2 gives 2 * 65,536 + 5 = 131,077. The list is a ring of 20, so the 21st
// collection overwrites the oldest.
void WriteCollected(int slot) {
    const CPickup& pickup = PS::pickups[static_cast<size_t>(slot)];
    PS::collected[PS::collectedIndex] = slot | static_cast<int32_t>(static_cast<uint32_t>(pickup.generation) << 16);
    PS::collectedIndex = static_cast<uint16_t>((PS::collectedIndex + 1) % PS::kNumCollected);
}

void VisitSlot(int slot, CPlayerPed* player, CVehicle* vehicle) {
    CPickup& pickup = PS::pickups[static_cast<size_t>(slot)];
    if (pickup.type != ePickupType::None && PS::UpdatePickup(pickup, player, vehicle, kCurrentPlayerIndex)) {
        WriteCollected(slot);
    }
}

// Tests every vehicle in the pool, not just the player's. Without a pool nothing touches, so an
// idle sea mine would then arm.
bool AnyVehicleTouches(const CVector& point, float margin) {
    if (CPools::VehiclePool == nullptr) {
        return false;
    }
    for (CVehicle* vehicle : CPools::VehiclePool->Descending()) {
        if (vehicle->IsPointInsideBounds(point, margin)) {
            return true;
        }
    }
    return false;
}

// Works from the time since the last visit, so the rate does not depend on how often the slot
// comes up. With a second amount of 1,000, a gap of 72,000 ms adds 1,000 * 72,000 / 1,440,000 =
// 50.
void GrowRevenue(CPickup& pickup, const CVector& playerPosition) {
    const uint32_t now = CFrameTimer::gameTime;
    const float elapsed = static_cast<float>(now - pickup.timer);
    // Moved on even when the player is too near for growth. Otherwise the time spent beside the
    // pickup would be paid out in one go on leaving.
    pickup.timer = now;
    if (DistanceSquared(playerPosition, pickup.position) > kRevenueRange * kRevenueRange) {
        pickup.revenue += elapsed * static_cast<float>(pickup.secondAmount) * kRevenuePerMs;
    }
    pickup.revenue = std::min(pickup.revenue, static_cast<float>(pickup.amount));
    if (pickup.object != nullptr) {
        // Sums below 10 show as 0. The cap at 32,767 keeps the conversion to 16 bits in range.
        pickup.object->displayedAmount =
            pickup.revenue >= kShownRevenueFrom ? static_cast<int16_t>(std::min(pickup.revenue, 32'767.0f)) : 0;
    }
}

// Needs both the return time to have passed and the player to be away. The limits are squared: 100
// means 10 units and the shop's 2.4 about 1.55. Height is ignored, so standing straight above the
// spot does not count as away.
void ComeBackWhenAway(CPickup& pickup, const CVector& playerPosition) {
    if (pickup.timer >= CFrameTimer::gameTime) {
        return;
    }
    const float reachSq = pickup.type == ePickupType::Shop ? kShopReturnDistanceSq : kReturnDistanceSq;
    if (DistanceSquared2D(playerPosition, pickup.position) > reachSq) {
        // Back even without its objects: the next update tries to make them again.
        PS::CreateObject(pickup);
        pickup.hidden = false;
    }
}

// The blast takes its place from the object, so it is added before the pickup is removed. The
// object must exist.
void Explode(CPickup& pickup) {
    CExplosionList::Add(nullptr, nullptr, eExplosionType::MineBlast, pickup.object->GetPosition());
    PS::Remove(pickup);
}

// An armed mine goes off when its ten seconds run out, even if nothing has come near it.
void ExplodeIfTouched(CPickup& pickup) {
    if (pickup.timer < CFrameTimer::gameTime || AnyVehicleTouches(pickup.object->GetPosition(), kMineTriggerMargin)) {
        Explode(pickup);
    }
}

// Keeps x and y and moves only the height. The probe starts 5 units above the object, and where no
// water is found the object stays as it is. The pickup's own position is not changed, so this has
// to be repeated after each update has put the object back.
void Float(CPickup& pickup, float offset) {
    CObject& object = *pickup.object;
    float level = 0.0f;
    const CVector at = object.GetPosition();
    if (CWaterSurface::GetWaterLevel(level, false, {at.x, at.y, at.z + kWaterProbeHeight})) {
        object.SetPosition({at.x, at.y, level + offset});
        object.UpdateRenderFrame();
    }
}

void FallAsCrate(CPickup& pickup) {
    CObject& object = *pickup.object;
    const float step = CFrameTimer::timeStep;
    // The speed changes before the move, so the new speed already applies to this step. From rest
    // with a time step of 2, it becomes -0.02 and the crate drops 0.04.
    object.moveSpeed.z -= kCrateGravity * step;
    object.SetPosition(object.GetPosition() + object.moveSpeed * step);
    // The crate's own position follows the object, or the next update would put the object back where it was.
    pickup.position = object.GetPosition();
    float level = 0.0f;
    const CVector at = object.GetPosition();
    if (CWaterSurface::GetWaterLevel(level, false, {at.x, at.y, at.z + kWaterProbeHeight}) && level >= at.z) {
        pickup.type = ePickupType::FloatingCrate;
    }
}

/// The kinds that lie in wait or float; true when the pickup was collected.
bool UpdateSpecialKind(CPickup& pickup, CVehicle* vehicle) {
    // Read before any floating. The sea kinds and the floating crate ask the object again after
    // `Float`, because its height may have changed.
    const CVector position = pickup.object->GetPosition();
    switch (pickup.type) {
    case ePickupType::LandMineIdle:
        // Only the player's own vehicle is looked at here. While the player is on foot the mine
        // stays idle.
        if (vehicle != nullptr && !vehicle->IsPointInsideBounds(position, kMineArmMargin)) {
            pickup.type = ePickupType::LandMineArmed;
            pickup.timer = CFrameTimer::gameTime + kMineFuseMs;
        }
        return false;
    case ePickupType::LandMineArmed:
        ExplodeIfTouched(pickup);
        return false;
    case ePickupType::SeaMineIdle:
        Float(pickup, kMineFloatHeight);
        // Any vehicle within the margin holds back the arming, so the mine does not go off under
        // the one that laid it.
        if (!AnyVehicleTouches(pickup.object->GetPosition(), kMineArmMargin)) {
            pickup.type = ePickupType::SeaMineArmed;
            pickup.timer = CFrameTimer::gameTime + kMineFuseMs;
        }
        return false;
    case ePickupType::SeaMineArmed:
        Float(pickup, kMineFloatHeight);
        ExplodeIfTouched(pickup);
        return false;
    case ePickupType::DroppedCrate:
        FallAsCrate(pickup);
        return false;
    case ePickupType::FloatingCrate:
        Float(pickup, 0.0f);
        if (vehicle != nullptr && vehicle->IsPointInsideBounds(pickup.object->GetPosition(), kMineArmMargin)) {
            PS::Remove(pickup);
            CSoundFrontEnd::PlayFrontEndSound(eSoundEvent::PickupFloatingPackage);
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool IsSpecialKind(ePickupType type) {
    // Relies on the order of the enum: the kinds 9 to 14 must stay together.
    return type >= ePickupType::LandMineIdle && type <= ePickupType::FloatingCrate;
}

bool Expires(ePickupType type) {
    return type == ePickupType::TimedDrop || type == ePickupType::LongTimedDrop || type == ePickupType::Cash ||
           type == ePickupType::TimedBySeconds;
}

void ExpireIfDue(CPickup& pickup) {
    // A pickup is still there in the millisecond its timer names and goes on a later one. Hidden
    // pickups are left to their return timer.
    if (pickup.hidden || !Expires(pickup.type) || pickup.timer >= CFrameTimer::gameTime) {
        return;
    }
    // The weapon swap prompt is withdrawn only if this pickup was showing its message, so another
    // pickup's prompt stays up.
    if ((pickup.flags & CPickup::kMessageShowing) != 0 && gTouchControls != nullptr &&
        gTouchControls->phoneState == TouchPhoneState::SwapWeapon) {
        gTouchControls->phoneState = TouchPhoneState::None;
    }
    PS::Remove(pickup);
}

} // namespace

void CPickupSystem::UpdateAll() {
    const CPad& pad = CPad::Player();
    if (pad.LeftShoulder1Pressed()) {
        takeButtonFrames = kTakeButtonFrames;
    } else if (takeButtonFrames > 0) {
        --takeButtonFrames;
    }
    CPlayerPed* player = GetCurrentPlayerPed();
    CVehicle* vehicle = GetCurrentPlayerVehicle();
    // General slots take turns, one group a frame. On frame 11 the group is 11 % 6 = 5, which
    // visits slots 265 to 317 and then 318 and 319.
    const int group = static_cast<int>(CFrameTimer::frameCounter % kNumGroups);
    for (int slot = kGroupSize * group; slot < kGroupSize * group + kGroupSize; ++slot) {
        VisitSlot(slot, player, vehicle);
    }
    if (group == kNumGroups - 1) {
        VisitSlot(kLastGroupExtra, player, vehicle);
        VisitSlot(kLastGroupExtra + 1, player, vehicle);
    }
    // The 16 slots above the general ones are visited on every frame.
    for (int slot = kNumGeneralSlots; slot < kNumPickups; ++slot) {
        VisitSlot(slot, player, vehicle);
    }
}

// True when the pickup was collected on this visit, which makes `VisitSlot` record its handle.
// Revenue comes before the hidden test, so it grows for a hidden pickup too.
bool CPickupSystem::UpdatePickup(CPickup& pickup, CPlayerPed* player, CVehicle* vehicle, int playerIndex) {
    const CVector playerPosition = GetCurrentPlayerPosition();
    if (pickup.object != nullptr) {
        pickup.object->SetPosition(pickup.position);
        if (pickup.secondObject != nullptr) {
            pickup.secondObject->SetPosition(pickup.position);
        }
    }
    if (pickup.type == ePickupType::Revenue) {
        GrowRevenue(pickup, playerPosition);
    }
    if (pickup.hidden) {
        ComeBackWhenAway(pickup, playerPosition);
        return false;
    }
    if (pickup.object == nullptr) {
        // Creation can fail. The pickup then waits for its next visit and is neither taken nor
        // expired meanwhile, since the special kinds use the object without a test.
        CreateObject(pickup);
        if (pickup.object == nullptr) {
            return false;
        }
    }
    bool collected = false;
    // The special kinds run without a player ped, while touching needs one.
    if (IsSpecialKind(pickup.type)) {
        collected = UpdateSpecialKind(pickup, vehicle);
    } else if (player != nullptr) {
        collected = TouchAndTake(pickup, player, vehicle, playerIndex);
    }
    // Comes after the taking, so a drop that is already due can still be collected on this visit.
    ExpireIfDue(pickup);
    return collected;
}
