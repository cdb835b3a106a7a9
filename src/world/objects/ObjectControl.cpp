#include "base/FrameTimer.h"
#include "base/Random.h"
#include "streaming/ModelIndices.h"
#include "vehicles/BuoyancyProbe.h"
#include "world/ModelTraits.h"
#include "world/objects/BeachBall.h"
#include "world/objects/Object.h"

#include <algorithm>
#include <cmath>

namespace {

/// The share of its speeds that a floating object keeps per time step.
constexpr float kWaterDamping = 0.97f;

/// An object that has blown up lingers for this many frames on average.
constexpr int kLingerFrames = 32;
constexpr int kVanishingRoll = 10;

constexpr float kTailFinForce = -0.05f;
constexpr float kTailFinDrag = 0.2f;

void FloatOnWater(CObject& object) {
    CVector point;
    CVector force;
    if (!CBuoyancyProbe::Process(object, point, force, object.buoyancy)) {
        return;
    }
    object.physicsFlags.Set(PhysicsFlag::InWater);
    object.flags.Clear(EntityFlag::AtRest);
    object.AddMoveForceClamped(force);
    object.AddTurnForceAtPoint(force, point);
    const float kept = std::pow(kWaterDamping, CFrameTimer::timeStep);
    object.moveSpeed *= kept;
    object.turnSpeed *= kept;
}

void VanishAfterBlowingUp(CObject& object) {
    if (object.objectFlags.Test(ObjectFlag::Hit) && object.flags.Test(EntityFlag::Visible) &&
        IsExplosiveObjectModel(object.modelIndex) && Random_Below(kLingerFrames) == kVanishingRoll) {
        object.flags.Clear({EntityFlag::Collidable, EntityFlag::Visible});
        object.flags.Set(EntityFlag::ExplosionProof);
        object.moveSpeed = {0.0f, 0.0f, 0.0f, 1.0f};
        object.physicsFlags.Clear(PhysicsFlag::Gravity);
    }
}

/// The air pushes on the tail, which turns the nose into the direction of flight.
void TrailTailFins(CObject& bomb) {
    bomb.AddTurnForceAtPoint(bomb.moveSpeed * (kTailFinForce * bomb.turnMass), -bomb.GetForward());
    const float keptPerStep = std::max(1.0f - kTailFinDrag * bomb.moveSpeed.LengthSquared(), 0.0f);
    bomb.moveSpeed *= std::pow(keptPerStep, CFrameTimer::timeStep);
}

} // namespace

void CObject::UpdateControl() {
    if (attachedTo != nullptr) {
        return;
    }
    if (damageEffect != DamageEffect::None) {
        ApplyCollisionDamage(nullptr, damageImpulse);
    }
    CPhysical::UpdateControl();
    FloatOnWater(*this);
    VanishAfterBlowingUp(*this);
    if (CModelIndices::Is(modelIndex, ModelEntry::RemoteBomb)) {
        TrailTailFins(*this);
    }
    if (CModelIndices::Is(modelIndex, ModelEntry::BeachBall)) {
        UpdateBeachBall(*this);
    }
    // What is seen from afar is in no sector, so the collision passes must leave it alone.
    if (flags.Test(EntityFlag::OnLevelList)) {
        flags.Set(EntityFlag::Moved);
    }
}
