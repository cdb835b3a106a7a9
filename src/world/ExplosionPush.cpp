/*
 * Applies one explosion to the vehicles, peds and objects around it. ApplyExplosionPush packs its
 * arguments into a Blast and passes each entity in the nearby sectors to Hit, which drops those
 * out of range and scales the effect by distance. Resting bodies are loosened first, because only
 * what is no longer static gets pushed. Damage follows the push, and for peds it needs the push's
 * force to tell which side was struck.
 */
#include "control/camera/Camera.h"
#include "effects/particles/EffectEmitters.h"
#include "effects/scenery/GlassShards.h"
#include "gameplay/GameEventList.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/ModelIndices.h"
#include "vehicles/Vehicle.h"
#include "world/ModelTraits.h"
#include "world/WorldGrid.h"
#include "world/objects/Object.h"

#include <algorithm>

namespace {

/// The speed that an explosion gives at full effect is its strength times this.
constexpr float kSpeedPerStrength = 0.0007142857f;
// Keeps the division in Push from failing for a body right at the centre, which then gets no push.
constexpr float kMinDistance = 0.01f;
constexpr float kMaxPlayerLift = 1.0f;
constexpr CVector kPedLift = {0.0f, 0.0f, 2.0f};

// Damage at full effect. A strong explosion doubles the first two.
constexpr float kVehicleDamage = 1100.0f;
constexpr float kPedDamage = 250.0f;
constexpr float kObjectDamage = 300.0f;
/// For a ped that was attached to a vehicle which is now a wreck.
constexpr float kFatalDamage = 1000.0f;

constexpr int32_t kKnockDownMs = 2000;
constexpr uint32_t kEventMs = 10000;
constexpr uint16_t kFuseDivisor = 10;

struct Blast {
    CVector centre;
    float radius = 0.0f;
    float strength = 0.0f;
    WatchedPtr<CEntity> creator;
    bool shortensFuses = false;
    float damageFactor = 1.0f;
};

// Hit asks IsStatic again after this, so a body loosened here can be pushed by the same blast.
void KnockLoose(CPhysical& entity) {
    entity.flags.Clear(EntityFlag::AtRest);
    entity.LinkToMovingList();
}

void Uproot(CObject& object, const Blast& blast) {
    const int model = object.modelIndex;
    // An object holds when its limit equals the strength. The two barriers come loose at any
    // strength.
    if (object.uprootLimit >= blast.strength &&
        !CModelIndices::IsAnyOf(model, {ModelEntry::Barrier10, ModelEntry::Barrier12})) {
        return;
    }
    // Glass shatters where it stands and is not put on the moving list.
    if (IsWindowGlassModel(model)) {
        CGlassShards::BreakWindowsNearExplosion(object, blast.centre);
        return;
    }
    KnockLoose(object);
    // Tested before the mark is set below, so a hydrant starts to spout only once.
    if (CModelIndices::Is(model, ModelEntry::FireHydrant) && !object.objectFlags.Test(ObjectFlag::Hit)) {
        const CVector outlet = object.GetPosition() - CVector(0.0f, 0.0f, 0.5f);
        CEffectEmitters::CreateSimple(EmitterType::HydrantSpout, outlet, true);
        CEffectEmitters::CreateSimple(EmitterType::HydrantSpray, outlet, true);
    }
    // On an explosive object the mark means that it has gone off.
    if (!IsExplosiveObjectModel(model)) {
        object.objectFlags.Set(ObjectFlag::Hit);
    }
}

/// Returns the force applied.
CVector Push(CPhysical& entity, const Blast& blast, float effect) {
    const CVector away = entity.GetPosition() - blast.centre;
    // The mass is multiplied in so that light and heavy bodies gain the same speed: strength 1400
    // at full effect gives a force equal to the mass, a speed of 1.
    CVector force =
        away * (blast.strength * kSpeedPerStrength * effect * entity.mass / std::max(away.Length(), kMinDistance));
    // A blast from above pushes sideways only, never into the ground. The player's cap applies to
    // the force, mass included, not to the speed.
    force.z = std::max(force.z, 0.0f);
    if (&entity == GetCurrentPlayerPed()) {
        force.z = std::min(force.z, kMaxPlayerLift);
    }
    entity.AddMoveForceClamped(force);
    if (!entity.flags.Test(EntityFlag::PointMass)) {
        const float reach = entity.GetBoundRadius();
        // The force acts at the blast's height, kept within the body. With the centre 3 units
        // below a body of radius 2, the point lies 2 below its middle.
        entity.AddTurnForceAtPoint(force, {0.0f, 0.0f, std::clamp(-away.z, -reach, reach)});
    }
    return force;
}

void HurtPed(CPed& ped, const Blast& blast, float effect, const CVector& force) {
    // The push has already been applied by now; the player at a mounted gun is spared only the
    // injury and the knock-down.
    if (ped.IsPlayer() && ped.state == ePedState::ScopeAim && gCamera.m_playerMode == eCamMode::MountedGun) {
        return;
    }
    // The reversed force points back towards the blast, the side that was struck.
    const HitQuadrant side = ped.GetHitQuadrant(-force.XY());
    float damage = kPedDamage * blast.damageFactor * effect;
    // Only a ped attached to nothing is thrown up. One attached to an intact vehicle takes the
    // normal damage.
    if (const CEntity* carrier = ped.attachment.entity; carrier == nullptr) {
        ped.pedFlags.Clear(PedFlag::OnGround);
        ped.AddMoveForceClamped(kPedLift);
    } else if (carrier->IsVehicle() && carrier->status == EntityStatus::Wrecked) {
        damage = kFatalDamage;
    }
    ped.ApplyWeaponDamage(blast.creator, WeaponType::Explosion, HitPart::None, side, damage);
    // Checked after the damage, so that a ped it has just killed is not also knocked down.
    if (ped.state != ePedState::Dying) {
        ped.SetKnockedDown(kKnockDownMs, KnockDownAnim(side));
    }
    if (CPed* offender = blast.creator != nullptr ? blast.creator->AsPed() : nullptr) {
        CGameEventList::AddEntityEvent(ped.IsCop() ? GameEventKind::CopShot : GameEventKind::PedShot,
                                       EventEntityKind::Ped, &ped, offender, kEventMs);
        ped.LearnThreatFrom(offender);
    }
}

void DamageVehicle(CVehicle& vehicle, const Blast& blast, float effect) {
    // A vehicle on its curve is moved without physics, so it has to change over for the push to
    // show.
    if (vehicle.status == EntityStatus::Simple) {
        vehicle.status = EntityStatus::Physics;
        CDrivingAI::ResetTimers(vehicle);
    }
    vehicle.TakeWeaponDamage(blast.creator, WeaponType::Explosion, {}, kVehicleDamage * blast.damageFactor * effect);
    // 0 means no fuse. A timer of 5000 drops to 500, and one of 7 would divide to 0 but is held at
    // 1.
    if (blast.shortensFuses && vehicle.bombTimer != 0) {
        // A fuse that reached 0 would count as never lit.
        vehicle.bombTimer = std::max<uint16_t>(vehicle.bombTimer / kFuseDivisor, 1);
    }
}

void Hit(CPhysical& entity, const Blast& blast) {
    const float distance = Distance(entity.GetPosition(), blast.centre);
    // Written as a negation so that a distance that is not a number is rejected too. A radius of 0
    // also ends here, before the division below.
    if (!(distance < blast.radius)) {
        return;
    }
    // Runs before the proof test, so an explosive object goes off even when it is explosion-proof.
    CWeaponSlot::ExplodeIfExplosiveObject(&entity);
    if (entity.flags.Test(EntityFlag::ExplosionProof) || (entity.IsPed() && entity.AsPed()->inVehicle)) {
        return;
    }
    // Full effect reaches out to half the radius, then falls evenly to 0. With radius 10, a body
    // at 5 gets 1 and one at 7.5 gets 0.5.
    const float effect = std::min((blast.radius - distance) * 2.0f / blast.radius, 1.0f);
    CObject* object = entity.AsObject();
    if (entity.IsStatic() && object != nullptr) {
        Uproot(*object, blast);
    } else if (entity.IsStatic()) {
        KnockLoose(entity);
    }

    const bool pushed = !entity.IsStatic();
    const CVector force = pushed ? Push(entity, blast, effect) : CVector();
    // Objects take damage even when they stayed fixed; peds and vehicles only when they were
    // pushed.
    if (object != nullptr) {
        object->ApplyCollisionDamage(nullptr, kObjectDamage * effect);
    } else if (pushed && entity.IsPed()) {
        HurtPed(*entity.AsPed(), blast, effect, force);
    } else if (pushed && entity.IsVehicle()) {
        DamageVehicle(*entity.AsVehicle(), blast, effect);
    }
}

} // namespace

void CWorldGrid::ApplyExplosionPush(const CVector& centre, float radius, float strength, CEntity* creator,
                                    bool shortenBombCountdowns, bool strong) {
    const Blast blast = {centre, radius, strength, creator, shortenBombCountdowns, strong ? 2.0f : 1.0f};
    // The centre lists hold each entity once, so the victims' own reactions are free to run queries.
    const CSectorRange range =
        CSectorRange::Within(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius);
    ForEachSector(range, [&](const CSector& sector) {
        for (const SectorList list : {SectorList::Vehicles, SectorList::Peds, SectorList::Objects}) {
            // A hit can move or delete entities, so the list is read through a walk that survives
            // removals.
            for (CEntity* entity : CEntityListWalk(sector[list])) {
                Hit(*entity->AsPhysical(), blast);
            }
        }
    });
}
