// What a spinning rotor does to the world around it.

#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "base/ScopedValue.h"
#include "effects/TimeCycle.h"
#include "effects/particles/ParticlePool.h"
#include "effects/water/WaterSurface.h"
#include "peds/Ped.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/PedModelInfo.h"
#include "vehicles/automobile/Automobile.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionModel.h"
#include "world/collision/CollisionTests.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDiscHalfThickness = 0.05f;
constexpr float kBladeDamage = 1000.0f;
// About 0.033 per unit of mass, so a craft of mass 3000 takes an impulse of at least 100 before
// the damage factor.
constexpr float kStrikePerMass = 100.0f * 0.00033333333f; ///< The least damage impulse of a strike, per unit of mass.

/// A rotor's disc in the world.
struct Rotor {
    // The references point at objects that `RotorBladeHitTest` holds or was given, so a `Rotor`
    // must not outlive that call.
    CVehicle& vehicle;
    const CMatrix& placement;
    const CCollisionModel& model;
    // The hub and the axis are in world space, while `model` is in the space that `placement` maps
    // from.
    CVector centre;
    CVector axis;
    float damageFactor = 1.0f;
};

void CutDownPed(CVehicle& vehicle, CPed& ped) {
    const CVector position = ped.GetPosition();
    // A horizontal unit vector from the ped to the craft; its negative below throws him away from
    // the craft, with an equal push upwards.
    const CVector2D toVehicle = (vehicle.GetPosition() - position).XY().Normalised();
    const HitQuadrant side = ped.GetHitQuadrant(toVehicle);
    // A ped attached to something is not thrown, but he still takes the damage.
    if (!ped.attachment.entity) {
        ped.pedFlags.Clear(PedFlag::OnGround);
        ped.AddMoveForceClamped({toVehicle * -5.0f, 5.0f});
    }
    ped.ApplyWeaponDamage(&vehicle, WeaponType::RunOver, HitPart::None, side, kBladeDamage);
    if (ped.IsOnScreen()) {
        for (int i = 0; i < 16; ++i) {
            CParticlePool::AddParticle(eParticleType::BloodDrop, position, {toVehicle * 0.01f, 0.01f});
        }
        CParticlePool::AddParticle(eParticleType::BloodMist, position, {0.0f, 0.0f, 0.02f}, {.size = 0.1f});
        CParticlePool::AddParticle(eParticleType::BloodMist, position + CVector(0.0f, 0.0f, 0.2f), {0.0f, 0.0f, -0.01f},
                                   {.size = 0.1f});
    }
}

/// A fast rotor kicks the craft and slows; a slow one bounces back.
void CheckRotor(CAutomobile& craft, const CCollisionContact& contact, const CVector& arm, const CVector& bladeSpeed,
                float& impulse) {
    // A reference, so the assignments below change the craft's rotor itself.
    float& speed = craft.RotorSpeed();
    if (speed > CAutomobile::kFlyingRotorSpeed) {
        craft.SimpleImpulseAgainstFixed(contact, impulse);
        // The force opposes the blade's motion, so a strike twists the craft the other way.
        craft.AddTurnForceAtPoint(bladeSpeed * (-0.001f * craft.turnMass), arm);
        // The test above is strict, so landing exactly on this speed keeps the other contacts of
        // the same strike from kicking again.
        speed = CAutomobile::kFlyingRotorSpeed;
    } else if (speed > 0.0f && speed < CAutomobile::kIdleRotorSpeed) {
        // The test asks for a positive speed, so a second contact does not flip it back. Between
        // idle and flying speed the rotor is left alone.
        speed = -speed;
    }
}

void StrikeObstacle(const Rotor& rotor, CEntity& obstacle, std::span<const CCollisionContact> contacts) {
    CVehicle& vehicle = rotor.vehicle;
    const ScopedValue bounce(vehicle.elasticity, 1.0f);
    float impulse = 0.0f;
    bool struck = false;
    for (const CCollisionContact& contact : contacts) {
        const CVector offset = contact.point - rotor.centre;
        const float height = DotProduct(offset, rotor.axis);
        // The collision shape is a full ball, and this cuts it down to a disc: a contact is
        // dropped when it lies off the plane both absolutely and relative to its offset along the
        // normal. At height 0.2, an offset of 0.5 allows 0.15 and the contact is dropped; an
        // offset of 1 allows 0.3 and it is kept.
        if (std::abs(height) > 0.1f && std::abs(height) > 0.3f * std::abs(DotProduct(contact.normal, offset))) {
            continue;
        }
        struck = true;
        // Without its part along the axis, the offset lies in the plane of the disc.
        const CVector arm = offset - rotor.axis * height;
        // Blade speed grows with distance from the hub: 5 units out it is 0.2 * 5 = 1, at right
        // angles to the arm.
        const CVector bladeSpeed = CrossProduct(rotor.axis * 0.2f, arm);
        for (int i = 0; i < 4; ++i) {
            CParticlePool::AddParticle(eParticleType::ScrapeSpark, rotor.centre + arm,
                                       (vehicle.moveSpeed + bladeSpeed) * 0.5f);
            CParticlePool::AddParticle(eParticleType::ImpactSpark, rotor.centre + arm, contact.normal * 0.1f);
        }
        if (CAutomobile* craft = vehicle.AsCar()) {
            CheckRotor(*craft, contact, arm, bladeSpeed, impulse);
        }
        // The mass sets a floor, so a strike that gave no impulse still does damage: at mass 3000,
        // an impulse of 40 counts as 100.
        const float damage = std::max(kStrikePerMass * vehicle.mass, impulse) * rotor.damageFactor;
        // Only a harder hit than the one already recorded replaces it, so the strongest contact
        // decides the entity, normal and piece.
        if (damage > vehicle.damageImpulse) {
            vehicle.damageImpulse = damage;
            vehicle.damageEntity = &obstacle;
            vehicle.damageNormal = contact.normal;
            vehicle.damagePiece = VehiclePiece::Body;
        }
    }
    // One sound report for the whole strike, however many contacts it had.
    if (struck) {
        CSoundFrontEnd::ReportCollision(&vehicle, &obstacle, SurfaceKind::VehiclePanel, SurfaceKind::Road, 50.0f,
                                        0.09f);
    }
}

/// Null for a ped that has no hit model.
const CCollisionModel* ShapeOf(CEntity& entity) {
    if (!entity.IsPed()) {
        return &entity.GetColModel();
    }
    CPedModelInfo* info = CModelInfoStore::GetPed(entity.modelIndex);
    return info != nullptr ? info->UpdateHitColModel(entity.GetElementGroup()) : nullptr;
}

void RotorBladeHitList(const Rotor& rotor, CEntityList& list) {
    for (CEntity* entity : CEntityListWalk(list)) {
        // An entity can be met in several sectors and lists; the stamp lets it through once per
        // scan. The craft's own body would otherwise be hit by its own rotor.
        if (entity == &rotor.vehicle || !entity->IsCollidable() || !CWorldGrid::Stamp(*entity)) {
            continue;
        }
        const CCollisionModel* shape = ShapeOf(*entity);
        // This buffer is shared, so the contacts must be used up before the next entity is tested.
        CContactBuffer& contacts = CWorldGrid::scratchContacts;
        const int count = shape != nullptr ? CCollisionTests::ModelVsModel(rotor.placement, rotor.model, entity->matrix,
                                                                           *shape, contacts)
                                           : 0;
        // Any contact is enough for a ped; the height filter in `StrikeObstacle` applies to other
        // things. Rockets are not struck at all.
        if (count > 0 && entity->IsPed()) {
            CutDownPed(rotor.vehicle, *entity->AsPed());
        } else if (count > 0 && entity->modelIndex != FixedModel::Rocket) {
            StrikeObstacle(rotor, *entity, std::span(contacts).first(count));
        }
    }
}

/// What lies under a point of the downwash ring.
struct WashedSurface {
    // Low enough for water to win in `FindWashedSurface` when the probe finds no ground.
    float height = -101.0f;
    SurfaceKind kind = SurfaceKind::Road;
    bool found = false;
};

WashedSurface FindWashedSurface(const CVector& point, float groundHeight) {
    WashedSurface surface;
    CCollisionContact contact;
    CEntity* hit = nullptr;
    // The probe reaches 10 units below the expected ground: for a ground height of 20 it ends at
    // 10.
    if (CWorldGrid::ProbeVertical(point, groundHeight - 10.0f, contact, hit, {.buildings = true, .dummies = true})) {
        surface = {contact.point.z, contact.surfaceB, true};
    }
    float level = 0.0f;
    // Water counts only when it stands above the ground that was hit, so a bed under water gives
    // spray and dry land gives dust.
    if (CWaterSurface::GetWaterLevel(level, false, point) && level > surface.height) {
        surface = {level, SurfaceKind::Water, true};
    }
    return surface;
}

RgbaColour DustColour(SurfaceKind kind) {
    switch (kind) {
    case SurfaceKind::Grass:
        return {10, 10, 3, 32};
    case SurfaceKind::Gravel:
        return {10, 8, 7, 32};
    case SurfaceKind::Mud:
        return {10, 6, 3, 32};
    case SurfaceKind::Sand:
    case SurfaceKind::Beach:
        return {10, 10, 7, 32};
    default:
        return {10, 10, 10, 32};
    }
}

void AddSpray(const CVector& point, CVector velocity, float size) {
    velocity.x += Random_Between(-0.1f, 0.1f);
    velocity.y += Random_Between(-0.1f, 0.1f);
    velocity.z += 0.5f;
    const auto rotationSpeed = static_cast<int16_t>(Random_Scaled(10));
    const auto angle = static_cast<int16_t>(Random_Scaled(90));
    // Tints the spray by the current light. 63.75 is a quarter of 255, so a light level of 1 gives
    // a colour level of about 64.
    const CVector light = (gTimeCycle->ambient + gTimeCycle->directional * 0.3f) * 63.75f;
    CParticlePool::AddParticleFull(eParticleType::WaterSplash, point, velocity,
                                   RgbaColour::FromLevels(light, static_cast<uint8_t>(8 + Random_Scaled(24))),
                                   {.size = size, .rotationSpeed = rotationSpeed, .angle = angle, .startFrame = 1});
}

} // namespace

void CVehicle::RotorBladeHitTest(const CVector& centre, const CMatrix& placement, int axis, float radius,
                                 float damageFactor) {
    // The axis number is 1, 2 or 3 for x, y or z, and its sign gives the direction. For example,
    // -3 selects row 2 with a local axis of (0, 0, -1). Numbers outside that range are clamped, so
    // 0 acts as x.
    const int row = std::clamp(std::abs(axis), 1, 3) - 1;
    CVector extent(radius, radius, radius);
    // The bounding box is thin along the axis, although the sphere inside it has the full radius.
    extent[row] = kDiscHalfThickness;
    CCollisionSphere disc;
    disc.Set(centre, radius, SurfaceKind::Default, VehiclePiece::Body);
    CCollisionModel model;
    model.boundingSphere = disc;
    model.boundingBox.Set(centre - extent, centre + extent);
    // The model borrows `disc` instead of owning a sphere, so `disc` must live as long as `model`
    // is in use.
    model.spheres.Borrow({&disc, 1});

    CVector localAxis;
    localAxis[row] = axis < 0 ? -1.0f : 1.0f;
    const CVector hub = placement.TransformPoint(centre);
    const Rotor rotor{*this, placement, model, hub, placement.RotateVector(localAxis), damageFactor};

    // Has to come before the walk, or stamps left by an earlier scan could hide entities from this
    // one.
    CWorldGrid::AdvanceScanCode();
    const CSectorRange range = CSectorRange::Within(hub.x - radius, hub.y - radius, hub.x + radius, hub.y + radius);
    CWorldGrid::ForEachSector(range, [&rotor](CSector& sector) {
        using enum SectorList;
        for (const SectorList list :
             {Buildings, BuildingsOverlap, Vehicles, VehiclesOverlap, Peds, PedsOverlap, Objects, ObjectsOverlap}) {
            RotorBladeHitList(rotor, sector[list]);
        }
    });
}

void CVehicle::DoRotorDownwash(CEntity* entity, int count, float radius, float groundHeight) {
    constexpr int kRingPoints = 32;
    constexpr float kDustReach = 20.0f;
    if (entity == nullptr) {
        return;
    }
    const bool isToy = IsToyHeliModel(entity->modelIndex);
    // A toy ignores the caller's radius. Its spray size becomes 3 * 0.07 = 0.21.
    radius = isToy ? 3.0f : radius;
    const float spraySize = radius * (isToy ? 0.07f : 1.0f);
    const float height = entity->GetPosition().z;
    CVector2D centre = entity->GetPosition().XY();
    if (entity->IsVehicle() && entity->AsVehicle()->IsCar()) {
        // A tilted rotor blows at a slant, so the ring moves against the lean. With an up vector
        // leaning 0.2 along x, 20 units above the ground, it shifts by 0.2 * 0.5 * 20 = 2 the
        // other way.
        centre -= entity->GetUp().XY() * ((isToy ? 0.15f : 0.5f) * (height - groundHeight));
    }

    // One probe a frame serves the whole arc, which starts at another point of the ring each time.
    const auto outwardsAt = [radius](int index) {
        const float angle = static_cast<float>(index) * (kTwoPi / kRingPoints);
        return CVector2D(std::cos(angle), std::sin(angle)) * radius;
    };
    // Steps through eight starting points, four ring points apart: frame 10 gives 2 * 4 = 8, a
    // quarter of the way round. Indices past 32 simply go round again.
    const int first = static_cast<int>(CFrameTimer::frameCounter % 8) * 4;
    const WashedSurface surface = FindWashedSurface({centre + outwardsAt(first), height}, groundHeight);
    // Every particle of the arc uses the height and kind found at its first point; if nothing was
    // found there, none are made.
    for (int i = 0; surface.found && i < count; ++i) {
        const CVector2D outwards = outwardsAt(first + i);
        const CVector point(centre + outwards, surface.height);
        const CVector velocity(outwards * 0.01f, 0.01f);
        // Over water this alternates steam and spray and ends on spray: a count of 4 gives steam,
        // spray, steam, spray.
        const int left = count - 1 - i;
        if (surface.kind != SurfaceKind::Water) {
            // Dust needs the craft to be within 20 units of the surface; over water this function
            // sets no such limit.
            if (height - surface.height < kDustReach) {
                CParticlePool::AddParticleFull(eParticleType::BlownDust, point, velocity, DustColour(surface.kind),
                                               {.size = isToy ? 0.04f : 0.0f});
            }
        } else if (left % 2 != 0) {
            CParticlePool::AddParticleFull(eParticleType::Steam, point, velocity, {255, 255, 255, 32},
                                           {.size = 0.25f * spraySize});
        } else {
            AddSpray(point, velocity, 0.3f * spraySize);
        }
    }
}
