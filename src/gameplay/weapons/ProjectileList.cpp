/*
 * Runs the grenades, tear gas, molotovs and rockets in flight. A fixed table of records holds
 * weapon, owner and end time, and s_objects holds the world object at the same index, so the two
 * must change together. Launch works out speed and placement, and Add puts the result in the first
 * free record. Update then looks after each active record and lets time, a hit or the edge of the
 * world end it. Explode adds the blast and passes on to End, which frees the record and destroys
 * the object.
 */
#include "gameplay/weapons/ProjectileList.h"

#include "base/FrameTimer.h"
#include "control/camera/Camera.h"
#include "control/camera/CameraView.h"
#include "effects/particles/ParticlePool.h"
#include "gameplay/weapons/ExplosionList.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/Ped.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/Heli.h"
#include "vehicles/Plane.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"
#include "world/objects/Projectile.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kGrenadeLifeMs = 2100;
constexpr uint32_t kTearGasLifeMs = 20000;
constexpr uint32_t kShortLifeMs = 2000;   // Molotovs and rockets.
constexpr uint32_t kTearGasQuietMs = 500; // A tear gas canister starts to hiss this long after the throw.
constexpr float kGrenadeTurnMass = 10000.0f;
constexpr float kThrownElasticity = 0.5f;
constexpr float kBottleElasticity = 0.75f;
constexpr float kSettledElasticity = 0.03f;
constexpr float kSettleSpeed = 0.05f;
constexpr float kWorldEdge = 1990.0f;
constexpr float kGasBoxHalfSize = 6.0f;
constexpr float kTrailSpacing = 0.7f;
constexpr float kRocketSpeed = 0.35f;
constexpr float kRocketAcceleration = 1.07f;      // Per update, however long the frame.
constexpr float kSafeThrowDistanceSquared = 2.0f; // A molotov cannot burst this near its thrower.
constexpr uint32_t kGasBit = 1u << 9;             // Peds choke in the half seconds that have this bit of the time.

/// Game times wrap, so they are compared by their signed difference.
bool IsBefore(uint32_t moment, uint32_t other) {
    // With moment 0xFFFFFFF0 and other 0x10 the difference is -32, so the moment before the wrap
    // counts as earlier. Equal times are not before each other, and the two must lie less than
    // 2^31 ms apart.
    return static_cast<int32_t>(moment - other) < 0;
}

bool IsThrownGrenade(WeaponType weapon) {
    return weapon == WeaponType::Grenade || weapon == WeaponType::DetonateGrenade || weapon == WeaponType::TearGas;
}

int ModelOf(WeaponType weapon) {
    switch (weapon) {
    case WeaponType::TearGas:
        return FixedModel::TearGas;
    case WeaponType::Molotov:
        return FixedModel::Molotov;
    case WeaponType::Rocket:
        return FixedModel::Rocket;
    default:
        return FixedModel::Grenade;
    }
}

// Anything but a ped has heading 0, which is +y; a forward of +x gives minus a quarter turn.
// PlanThrow turns the angle back into a direction with -sin and cos.
float HeadingOf(const CEntity* owner) {
    if (owner == nullptr || !owner->IsPed()) {
        return 0.0f;
    }
    const CVector& forward = owner->GetForward();
    return forward.x == 0.0f && forward.y == 0.0f ? 0.0f : std::atan2(-forward.x, forward.y);
}

bool IsLiveOwner(const CEntity* owner) {
    return owner == nullptr || !owner->IsPed() || CPed::IsLivePedPointer(owner->AsPed());
}

/// The launch values of one projectile.
struct LaunchPlan {
    CMatrix placement;
    CVector velocity;
    bool falls = false;
    uint32_t endTime = 0;
    uint8_t response = 0;
    float elasticity = kBottleElasticity;
};

LaunchPlan PlanThrow(const CEntity* owner, WeaponType weapon, const CVector& start, float power) {
    const uint32_t now = CFrameTimer::gameTime;
    // At power 1 a grenade gets 0.37 forwards and 0.296 upwards. At power 0 it gets no speed at
    // all and is simply dropped, whereas a molotov keeps at least 0.2 forwards and 0.08 upwards.
    const float throwSpeed = 0.15f + 0.22f * power;
    float horizontal = 0.0f;
    float vertical = 0.0f;
    LaunchPlan plan;
    if (weapon == WeaponType::Molotov) {
        horizontal = std::max(throwSpeed, 0.2f);
        vertical = horizontal * (0.4f + 0.2f * power);
        plan.endTime = now + kShortLifeMs;
        plan.response = static_cast<uint8_t>(CollisionResponseKind::Ordinary);
        plan.elasticity = kBottleElasticity;
    } else {
        horizontal = power == 0.0f ? 0.0f : throwSpeed;
        vertical = horizontal * (0.4f + 0.4f * power);
        plan.endTime = now + (weapon == WeaponType::TearGas ? kTearGasLifeMs : kGrenadeLifeMs);
        plan.response = static_cast<uint8_t>(CollisionResponseKind::Thrown);
        plan.elasticity = kThrownElasticity;
    }
    const float heading = HeadingOf(owner);
    plan.placement = CMatrix::RotationZ(heading);
    plan.placement.position = start;
    plan.velocity = CVector(-horizontal * std::sin(heading), horizontal * std::cos(heading), vertical);
    plan.falls = true;
    return plan;
}

/// A frame that looks along `forward`, with `up` square to it.
CMatrix FrameAlong(const CVector& forward, const CVector& up, const CVector& position) {
    return CMatrix(CrossProduct(forward, up), forward, up, position);
}

/// A computer ped aims its rocket at its target, in height too.
CMatrix AimedFrame(const CPed& ped, const CEntity& target, const CVector& start) {
    const CVector offset = target.GetPosition() - start;
    const float pitch = std::atan2(offset.z, offset.Length2D());
    // Only the pitch comes from the target; the heading is the ped's own, so a ped that faces
    // elsewhere shoots past it. forward and up share both angles, which keeps them square to each
    // other as FrameAlong needs.
    const float heading = ped.heading;
    const CVector forward(-std::sin(heading) * std::cos(pitch), std::cos(heading) * std::cos(pitch), std::sin(pitch));
    const CVector up(std::sin(heading) * std::sin(pitch), -std::cos(heading) * std::sin(pitch), std::cos(pitch));
    return FrameAlong(forward, up, start);
}

LaunchPlan PlanRocket(CEntity* owner, const CVector& start, float power) {
    LaunchPlan plan;
    plan.endTime = CFrameTimer::gameTime + kShortLifeMs;
    plan.falls = false;
    plan.elasticity = kBottleElasticity;
    plan.response = static_cast<uint8_t>(CollisionResponseKind::Ordinary);
    CMatrix frame;
    float speed = kRocketSpeed;
    const CPed* ped = owner != nullptr ? owner->AsPed() : nullptr;
    // The cases run from the most special to the most general: gunship, player, ped with a target,
    // anything else. The last uses the owner's own matrix, or a default one without an owner, and
    // the fixed speed.
    if (owner != nullptr && owner->modelIndex == FixedModel::Gunship && owner->IsVehicle()) {
        frame = owner->matrix;
        frame.position = start;
        const CVector& moveSpeed = owner->AsVehicle()->moveSpeed;
        // The gunship's own forward and upward motion is added to the rocket's speed; backward or
        // downward motion counts as 0. With 0.5 forwards and -0.1 upwards the speed is 0.85.
        speed = std::max(DotProduct(owner->GetForward(), moveSpeed), 0.0f) + kRocketSpeed +
                std::max(DotProduct(owner->GetUp(), moveSpeed), 0.0f);
    } else if (ped != nullptr && ped->IsPlayer()) {
        const CCameraView& view = gCamera.ActiveView();
        frame = FrameAlong(view.front, view.up, start);
    } else if (ped != nullptr && ped->attack.target != nullptr) {
        frame = AimedFrame(*ped, *ped->attack.target, start);
        speed = 0.15f + 0.35f * power;
    } else {
        if (owner != nullptr) {
            frame = owner->matrix;
        }
        frame.position = start;
    }
    plan.velocity = frame.forward * speed;
    plan.placement = frame;
    // Only the placement's forward axis is turned round; the flight keeps the direction of
    // `frame`.
    plan.placement.forward = -frame.forward;
    return plan;
}

bool HasLoadedDetonator(const CPed& player) {
    const int slot = CWeaponData::Get(WeaponType::Detonator).slot;
    if (slot < 0 || slot >= kNumWeaponSlots) {
        return false;
    }
    const CWeaponSlot& held = player.weapons.slots[static_cast<size_t>(slot)];
    return held.type == WeaponType::Detonator && held.ammoTotal > 0;
}

bool LeavesWorld(const CProjectile& object) {
    // Looks one step ahead, so the object is ended before it crosses the edge. The negated form
    // also counts a NaN position as outside.
    const CVector next = object.GetPosition() + object.moveSpeed * CFrameTimer::timeStep;
    return !(next.x > -kWorldEdge && next.x < kWorldEdge && next.y > -kWorldEdge && next.y < kWorldEdge);
}

void Settle(CProjectile& object) {
    const CVector& speed = object.moveSpeed;
    // Once slow on all three axes the grenade loses its bounce for good: 0.03 is below the 0.1 of
    // the test, so this happens once per throw.
    if (object.elasticity > 0.1f && std::abs(speed.x) < kSettleSpeed && std::abs(speed.y) < kSettleSpeed &&
        std::abs(speed.z) < kSettleSpeed) {
        object.elasticity = kSettledElasticity;
    }
}

void ReleaseGas(const CProjectileRecord& record, const CProjectile& object) {
    const uint32_t now = CFrameTimer::gameTime;
    // The throw time is not stored, so it is worked back from the end. Thrown at 10000, the
    // canister ends at 30000, and 30000 less 19500 lets gas out after 10500.
    if (!IsBefore(record.endTime - (kTearGasLifeMs - kTearGasQuietMs), now)) {
        return;
    }
    const CVector& position = object.GetPosition();
    CParticlePool::AddParticle(eParticleType::TearGas, position, {0.2f, 0.0f, 0.0f});
    CParticlePool::AddParticle(eParticleType::TearGas, position, {-0.2f, 0.0f, 0.0f});
    CParticlePool::AddParticle(eParticleType::TearGas, position, {});
    // Bit 9 changes every 512 ms: at 1000 it is set and peds choke, at 1100 it is clear and only
    // the particles go on.
    if ((now & kGasBit) != 0) {
        CWorldGrid::GasPedsInBox(record.owner, position, kGasBoxHalfSize);
    }
}

// Tests the whole stretch flown since the last update, so a fast object does not slip through
// something thin between two positions. It relies on Update to keep lastPosition one update
// behind.
bool PathBlocked(const CProjectileRecord& record, const CProjectile& object) {
    return !CWorldGrid::TestLineOfSight(record.lastPosition, object.GetPosition(),
                                        {.buildings = true, .vehicles = true, .peds = true, .objects = true});
}

bool MolotovHits(const CProjectileRecord& record, const CProjectile& object) {
    const CEntity* owner = record.owner;
    // Close to the thrower even a real collision is ignored, since the bottle starts out beside
    // him. The limit is on the squared distance, so it is about 1.41 units. The end time still
    // applies there.
    if (owner != nullptr && DistanceSquared(record.lastPosition, owner->GetPosition()) < kSafeThrowDistanceSquared) {
        return false;
    }
    return object.flags.Test(EntityFlag::Collided) || PathBlocked(record, object);
}

bool RocketHits(const CProjectileRecord& record, const CProjectile& object) {
    const CVector& position = object.GetPosition();
    return object.flags.Test(EntityFlag::Collided) || PathBlocked(record, object) ||
           CHeli::TestExplosionHitsHelis(position) || CPlane::TestShotHitsPlane(position);
}

/// The remote grenade's owner lost his detonator: it never goes off by time.
void KeepWaitingForDetonator(CProjectileRecord& record) {
    // An end time of 0 takes the record out of the timed branch in Update, and what is left to end
    // it is DetonateRemote, the world's edge or removal. While the player holds a loaded detonator
    // the time stays as it is and the question is asked again at the next update.
    const CEntity* owner = record.owner;
    const CPed* player = GetCurrentPlayerPed();
    if (owner != nullptr && owner == player && !HasLoadedDetonator(*player)) {
        record.endTime = 0;
    }
}

} // namespace

// Forgets the objects without destroying them, so RemoveAll must come first if projectiles are
// still in the world.
void CProjectileList::Init() {
    for (int index = 0; index < kMaxProjectiles; ++index) {
        CProjectileRecord& record = s_records[static_cast<size_t>(index)];
        record.active = false;
        record.weaponType = WeaponType::Grenade;
        record.owner = nullptr;
        record.endTime = 0;
        s_objects[static_cast<size_t>(index)] = nullptr;
    }
}

// Returns false for a weapon that is not thrown or launched here and for a full table. `power`
// raises throwing speeds but has no effect on a player's rocket.
bool CProjectileList::Launch(CEntity* owner, WeaponType weapon, const CVector& start, bool big, float power) {
    LaunchPlan plan;
    if (IsThrownGrenade(weapon) || weapon == WeaponType::Molotov) {
        plan = PlanThrow(owner, weapon, start, power);
    } else if (weapon == WeaponType::Rocket) {
        plan = PlanRocket(owner, start, power);
    } else {
        return false;
    }
    return Add(weapon, owner, plan.placement, plan.velocity, plan.falls, plan.endTime, plan.response, big,
               plan.elasticity, false) != kNotAdded;
}

uint8_t CProjectileList::Add(WeaponType weapon, CEntity* owner, const CMatrix& placement, const CVector& velocity,
                             bool falls, uint32_t endTime, uint8_t collisionResponse, bool big, float elasticity,
                             bool inert) {
    const auto free = std::find_if(s_records.begin(), s_records.end(),
                                   [](const CProjectileRecord& record) { return !record.active; });
    if (free == s_records.end()) {
        return kNotAdded;
    }
    auto* object = new CProjectile(ModelOf(weapon), inert);
    if (object == nullptr) {
        return kNotAdded;
    }
    if (weapon == WeaponType::Grenade || weapon == WeaponType::DetonateGrenade) {
        object->turnMass = kGrenadeTurnMass;
    }
    const auto index = static_cast<size_t>(free - s_records.begin());
    CProjectileRecord& record = *free;
    record.weaponType = weapon;
    record.owner = owner;
    object->matrix = placement;
    object->moveSpeed = velocity;
    if (falls) {
        object->physicsFlags.Set(PhysicsFlag::Gravity);
    } else {
        object->physicsFlags.Clear(PhysicsFlag::Gravity);
    }
    object->elasticity = elasticity;
    object->specialResponse = static_cast<CollisionResponseKind>(collisionResponse);
    record.endTime = endTime;
    record.active = true;
    record.big = big;
    record.detonationId = kEveryDetonator;
    // The first path test starts from the launch point; a position left by the record's previous
    // use would draw a line from somewhere else.
    record.lastPosition = object->GetPosition();
    s_objects[index] = object;
    CWorldGrid::AddEntity(object);
    if (CPed* ped = owner != nullptr ? owner->AsPed() : nullptr;
        ped != nullptr && ped->attack.lastProjectile == nullptr) {
        ped->attack.lastProjectile = object;
    }
    return static_cast<uint8_t>(index);
}

void CProjectileList::Update() {
    const uint32_t now = CFrameTimer::gameTime;
    for (int index = 0; index < kMaxProjectiles; ++index) {
        CProjectileRecord& record = s_records[static_cast<size_t>(index)];
        if (!record.active) {
            continue;
        }
        if (!IsLiveOwner(record.owner)) {
            record.owner = nullptr;
        }
        CProjectile* object = s_objects[static_cast<size_t>(index)];
        if (object == nullptr) {
            record.active = false;
            continue;
        }
        if (IsThrownGrenade(record.weaponType)) {
            Settle(*object);
        }
        // Comes before gas, trail and hits because End destroys the object, which must not be
        // touched afterwards; the later endings also go straight on to the next record.
        if (LeavesWorld(*object)) {
            End(index);
            continue;
        }
        if (record.weaponType == WeaponType::TearGas) {
            ReleaseGas(record, *object);
        }
        if (record.weaponType == WeaponType::Rocket) {
            CParticlePool::AddParticleLine(eParticleType::RocketTrail, record.lastPosition, object->GetPosition(), {},
                                           kTrailSpacing);
        }
        // An end time of 0 means no time limit. Tear gas also ends here: Explode has no blast for
        // it and just removes it.
        if (record.endTime != 0 && IsBefore(record.endTime, now)) {
            if (record.weaponType == WeaponType::DetonateGrenade) {
                KeepWaitingForDetonator(record);
            } else {
                Explode(record, *object);
                continue;
            }
        } else {
            bool hit = false;
            {
                // The line test looks at objects too and would otherwise find the projectile
                // itself. The inner block ends the scope before Explode runs.
                const CLineOptionsScope ignoreSelf({.ignoreEntity = object});
                if (record.weaponType == WeaponType::Molotov) {
                    hit = MolotovHits(record, *object);
                } else if (record.weaponType == WeaponType::Rocket) {
                    hit = RocketHits(record, *object);
                    if (!hit) {
                        object->moveSpeed *= kRocketAcceleration;
                    }
                }
            }
            if (hit) {
                Explode(record, *object);
                continue;
            }
        }
        // Must come last: trail and path test above need the position of the previous update.
        record.lastPosition = object->GetPosition();
    }
}

// The record has to be an element of s_records, since its index is found by pointer difference. A
// rocket from a vehicle is credited to the driver. An inert rocket gives no blast unless a vehicle
// owns it.
void CProjectileList::Explode(CProjectileRecord& record, CProjectile& object) {
    CEntity* owner = record.owner;
    const CVector position = object.GetPosition();
    switch (record.weaponType) {
    case WeaponType::Rocket:
        if (owner != nullptr && owner->IsVehicle()) {
            CExplosionList::Add(nullptr, owner->AsVehicle()->driver, eExplosionType::RocketBlast, position, 0, true);
        } else if (!object.inert) {
            CExplosionList::Add(nullptr, owner, eExplosionType::RocketBlast, position, 0, true);
        }
        break;
    case WeaponType::Molotov:
        CExplosionList::Add(nullptr, owner, eExplosionType::MolotovBurst, position);
        break;
    case WeaponType::Grenade:
    case WeaponType::DetonateGrenade:
        CExplosionList::Add(nullptr, owner, eExplosionType::GrenadeBlast, position, 0, true, record.big);
        break;
    default:
        break;
    }
    End(static_cast<int>(&record - s_records.data()));
}

void CProjectileList::End(int index) {
    const auto slot = static_cast<size_t>(index);
    // Record and pointer are cleared before the destruction, so a call to RemoveByObject made
    // during it would find nothing and not destroy twice.
    s_records[slot].active = false;
    if (CProjectile* object = s_objects[slot]) {
        s_objects[slot] = nullptr;
        CWorldGrid::DestroyEntity(object);
    }
}

// A blast without a projectile, so no record is used. DetonateGrenade and TearGas give nothing
// here.
void CProjectileList::ExplodeAt(CEntity* owner, WeaponType weapon, const CVector& position) {
    switch (weapon) {
    case WeaponType::Grenade:
        CExplosionList::Add(nullptr, owner, eExplosionType::GrenadeBlast, position);
        break;
    case WeaponType::Molotov:
        CExplosionList::Add(nullptr, owner, eExplosionType::MolotovBurst, position);
        break;
    case WeaponType::Rocket:
        CExplosionList::Add(nullptr, owner, eExplosionType::RocketBlast, position);
        break;
    default:
        break;
    }
}

// Several grenades can go off in one call; each Explode frees just its own record, so the loop can
// go on.
void CProjectileList::DetonateRemote(int id) {
    for (int index = 0; index < kMaxProjectiles; ++index) {
        CProjectileRecord& record = s_records[static_cast<size_t>(index)];
        CProjectile* object = s_objects[static_cast<size_t>(index)];
        if (!record.active || record.weaponType != WeaponType::DetonateGrenade || object == nullptr) {
            continue;
        }
        if (id == kEveryDetonator || record.detonationId == id) {
            Explode(record, *object);
        }
    }
}

void CProjectileList::RemoveAll() {
    for (int index = 0; index < kMaxProjectiles; ++index) {
        if (s_records[static_cast<size_t>(index)].active) {
            End(index);
        }
    }
}

// On true the object has been destroyed as well, so the caller must not use it again. Null finds
// nothing.
bool CProjectileList::RemoveByObject(CObject* object) {
    for (int index = 0; index < kMaxProjectiles; ++index) {
        const auto slot = static_cast<size_t>(index);
        if (s_records[slot].active && object != nullptr && static_cast<CObject*>(s_objects[slot].Get()) == object) {
            End(index);
            return true;
        }
    }
    return false;
}
