/*
 * Flies the flame shots and sets alight the peds, vehicles and objects they pass. `Add` claims a
 * free record in a fixed table, and `Update` then moves each active shot, burns around its new
 * position and frees the record once its time is up. `Init` has to run first, because it also
 * fills the spread table from which `Add` draws its random deviations; until then those entries
 * are all zero. A shot keeps its shooter only as long as that entity is valid, and without a
 * shooter it no longer burns peds.
 */
#include "gameplay/weapons/AreaShots.h"

#include "base/FrameTimer.h"
#include "base/Random.h"
#include "gameplay/Fires.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/Ped.h"
#include "world/WorldGrid.h"

#include <algorithm>
#include <cmath>

namespace {

// Twenty entries in steps of 0.005 run from -0.05 to about 0.045, so the spread is not quite
// symmetrical around zero.
constexpr float kSpreadStart = -0.05f;
constexpr float kSpreadStep = 0.005f;
constexpr float kSlowDownPerStep = 0.96f;
constexpr float kGrowthPerStep = 0.075f;
// A squared distance, like the reach it is compared with.
constexpr float kMinReach = 1.0f;
constexpr int32_t kFleeMs = 10000;
constexpr float kFlameSize = 0.8f;
constexpr float kBurnBoxHalfSize = 2.0f;
// Must be a power of two, because `Update` uses it less one as a bit mask.
constexpr uint32_t kBurnEveryFrames = 4; // Vehicles and objects are tested on one frame in four for each shot.

float RandomSpread(const std::array<float, CAreaShots::kSpreadTableSize>& table) {
    return table[static_cast<size_t>(Random_Below(CAreaShots::kSpreadTableSize))];
}

// No owner, or one that is not a ped, counts as live. Only ped pointers are checked against the
// living.
bool IsLiveOwner(const CEntity* owner) {
    return owner == nullptr || !owner->IsPed() || CPed::IsLivePedPointer(owner->AsPed());
}

// The player burns but keeps control; other peds also run from the shooter.
void SetAlight(CPed& ped, CEntity* owner) {
    if (!ped.IsPlayer()) {
        ped.SetFleeFromEntity(owner, kFleeMs);
        ped.pedFlags.Set(PedFlag::UsesPathNodes);
        ped.SetGait(ePedGait::Sprint);
    }
    CFires::IgniteEntity(&ped, owner, kFlameSize);
}

/// Only the peds that the shooter has noticed nearby can be reached.
void BurnNearbyPeds(const CAreaShot& shot) {
    CEntity* owner = shot.owner;
    CPed* shooter = owner != nullptr ? owner->AsPed() : nullptr;
    if (shooter == nullptr) {
        return;
    }
    const float reach = std::max(shot.reach, kMinReach);
    // The stored count is held to the size of the array, so the loop cannot read past its end.
    const auto count = std::min<size_t>(shooter->numNearbyPeds, shooter->nearbyPeds.size());
    for (size_t index = 0; index < count; ++index) {
        CPed* ped = shooter->nearbyPeds[index];
        // The pointer check comes first because a listed ped may be gone, and the tests after it
        // read the ped. The reach is already squared: 4 means 2 units.
        if (!CPed::IsLivePedPointer(ped) || !ped->IsAliveAndActive() || ped->flags.Test(EntityFlag::FireProof) ||
            DistanceSquared(ped->GetPosition(), shot.position) >= reach) {
            continue;
        }
        SetAlight(*ped, owner);
    }
}

} // namespace

void CAreaShots::Init() {
    for (CAreaShot& shot : s_shots) {
        shot.active = false;
        shot.weaponType = WeaponType::Colt45;
        shot.position = {0.0f, 0.0f, 0.0f, 1.0f};
        shot.owner = nullptr;
        shot.expiryTime = 0.0f;
        shot.reach = 1.0f;
    }
    // Summed step by step, in single precision, as the spread has always been.
    float entry = kSpreadStart;
    for (float& spread : s_spread) {
        spread = entry;
        entry += kSpreadStep;
    }
}

bool CAreaShots::Add(CEntity* owner, WeaponType weapon, const CVector& muzzle, const CVector& aim) {
    const auto free = std::find_if(s_shots.begin(), s_shots.end(), [](const CAreaShot& shot) { return !shot.active; });
    if (free == s_shots.end()) {
        return false;
    }
    const CWeaponDataEntry& data = CWeaponData::Get(weapon);
    free->active = true;
    free->weaponType = weapon;
    free->position = muzzle;
    CVector direction = aim - muzzle;
    free->reach = data.radius;
    // The deviation is added to the unscaled line to the aim point, so the same entry turns a shot
    // less when that point is farther off. With a spread of 2, an entry of 0.03 shifts x by 0.06;
    // z takes its entry unscaled.
    if (data.spread != 0.0f) {
        direction.x += data.spread * RandomSpread(s_spread);
        direction.y += data.spread * RandomSpread(s_spread);
        direction.z += RandomSpread(s_spread);
    }
    direction = direction.Normalised();
    const float speed = data.flags.Test(WeaponFlag::RandomShotSpeed) ? data.speed + RandomSpread(s_spread) : data.speed;
    free->velocity = direction * speed;
    free->owner = owner;
    free->expiryTime = static_cast<float>(CFrameTimer::gameTime) + std::trunc(data.lifeSpan);
    return true;
}

void CAreaShots::Update() {
    const float now = static_cast<float>(CFrameTimer::gameTime);
    const float step = CFrameTimer::timeStep;
    for (size_t index = 0; index < s_shots.size(); ++index) {
        CAreaShot& shot = s_shots[index];
        if (!IsLiveOwner(shot.owner)) {
            shot.owner = nullptr;
        }
        if (!shot.active) {
            continue;
        }
        // No `continue` here: the expired shot still moves and burns below, and the next update
        // skips it.
        if (shot.expiryTime < now) {
            shot.active = false;
        }
        const CWeaponDataEntry& data = CWeaponData::Get(shot.weaponType);
        if (data.flags.Test(WeaponFlag::ShotsSlowDown)) {
            // The power makes the slowing independent of the frame rate: two steps of 1 and one
            // step of 2 both leave 0.9216 of the speed.
            shot.velocity *= std::pow(kSlowDownPerStep, step);
        }
        if (data.flags.Test(WeaponFlag::ShotsGrow)) {
            shot.reach += kGrowthPerStep * step;
        }
        shot.position += shot.velocity * step;
        BurnNearbyPeds(shot);
        // Adding the index staggers the shots. Shot 0 has its turn on frames 0, 4 and 8, shot 3 on
        // frames 1, 5 and 9.
        if (((CFrameTimer::frameCounter + index) & (kBurnEveryFrames - 1)) == 0) {
            CWorldGrid::IgniteVehiclesInBox(shot.owner, shot.position, kBurnBoxHalfSize);
            CWorldGrid::MarkObjectsBurntInBox(shot.position, kBurnBoxHalfSize);
        }
    }
}
