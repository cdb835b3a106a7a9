/*
 * Turns the turret of the player's tank, fires its gun, and lets cars with the crushing flag blow
 * up the vehicles they touch. The turret step first changes the heading, then fires along it, then
 * poses the model with it, so that shell and barrel agree within the frame. The heading is kept on
 * the car in radians, but the time of the last shot is kept with the player. Crushing is a
 * separate step that shares none of this state and works from the car's list of touched entities.
 */
#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/Pad.h"
#include "effects/particles/ParticlePool.h"
#include "gameplay/GameEventList.h"
#include "gameplay/weapons/ExplosionList.h"
#include "gameplay/weapons/WeaponSlot.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/scene/SceneFrame.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/automobile/Automobile.h"
#include "world/WorldGrid.h"

#include <cmath>

namespace {

// The turret takes the windscreen's place among the part frames.
constexpr int kTurretPart = CarPart::Windscreen;
// In the tank's own axes. With the turret straight ahead, the muzzle is 4.344 - 1.394 = 2.95 in
// front of the tank's origin.
constexpr CVector kTurretPivot(0.0f, -1.394f, 1.97f);
constexpr float kBarrelLength = 4.344f;
constexpr float kShellRange = 60.0f;
constexpr uint32_t kReloadMs = 800;
constexpr float kCrushingSpeed = 0.1f;

void TurnTurret(CAutomobile& tank) {
    const float before = tank.turretHeading;
    // The sign makes a positive input lower the heading: an input of 100 at a time step of 1 turns
    // it by -0.015 radians.
    const float turn = -1.5e-4f * CFrameTimer::timeStep * static_cast<float>(CPad::Player().VehicleGunX());
    tank.turretHeading += turn;
    // One correction is enough, as a frame's turn is far less than a full circle. From 0.01, a
    // turn of -0.015 gives -0.005, which becomes about 6.278.
    if (tank.turretHeading < 0.0f) {
        tank.turretHeading += kTwoPi;
    } else if (tank.turretHeading > kTwoPi) {
        tank.turretHeading -= kTwoPi;
    }
    // The sound follows the turn itself, also where the heading wraps round.
    if (tank.turretHeading != before) {
        CSoundFrontEnd::AddEntityEvent(tank.audioHandle, eSoundEvent::TurretTurn, std::abs(turn));
    }
}

void ShowShot(const CAutomobile& tank, const CVector& muzzle, const CVector& target) {
    // One puff for each 4 units of the path, so 15 for the full range of 60. With no puffs the
    // loop does not run, and the division by their number never sees zero.
    const int numPuffs = SaturatingCast<int>(Distance(muzzle, target) / 4.0f);
    for (int i = 0; i < numPuffs; ++i) {
        const CVector point = Lerp(muzzle, target, static_cast<float>(i) / static_cast<float>(numPuffs));
        CParticlePool::AddParticle(eParticleType::BlownDust, point, {}, {.size = 0.1f});
    }

    constexpr int kNumSmokes = 15;
    const CVector direction = (target - muzzle).Normalised();
    for (int i = 0; i < kNumSmokes; ++i) {
        // The share grows from 0 towards 1, so later puffs are larger and faster, and the smoke
        // stretches out along the shot.
        const float share = static_cast<float>(i) / kNumSmokes;
        const CVector velocity = direction * (Random_Between(0.7f, 1.0f) * share);
        CParticlePool::AddParticle(eParticleType::GunSmoke, muzzle, velocity,
                                   {.size = share * Random_Between(1.0f, 1.5f), .startFrame = 3});
    }

    // On the move, the flashes start ahead so that the barrel does not overtake them.
    const bool moving = tank.moveSpeed.LengthSquared() > Square(0.08f);
    const CVector start = moving ? muzzle + CVector(tank.moveSpeed.XY() * 5.0f, 0.0f) : muzzle;
    constexpr struct { float distance, size; } kFlashes[] = {{0.0f, 0.4f}, {0.3f, 0.2f}, {0.4f, 0.15f}};
    for (const auto& flash : kFlashes) {
        CParticlePool::AddParticle(eParticleType::MuzzleFlash, start + direction * flash.distance, {},
                                   {.size = flash.size, .lifetimeMs = moving ? 125 : 250});
    }
}

// The shell is no moving object: a line test finds the hit in the same frame, and the explosion is
// placed there at once.
void FireShell(CAutomobile& tank) {
    const CVector localDirection = DirectionOfHeading(tank.turretHeading);
    const CVector direction = tank.matrix.RotateVector(localDirection);
    const CVector muzzle = tank.matrix.TransformPoint(kTurretPivot + localDirection * kBarrelLength);
    // The recoil changes the speed directly, against the shot and a little upwards, whatever the
    // tank's mass.
    tank.moveSpeed -= direction * 0.06f;
    tank.moveSpeed.z += 0.05f;

    CVector target = muzzle + direction * kShellRange;
    CWeaponSlot::AutoAimVehicleGun(&tank, tank.driver.Get(), muzzle, target);
    CCollisionContact contact;
    CEntity* hit = nullptr;
    const CWorldFilter everything{.buildings = true, .vehicles = true, .peds = true, .objects = true, .dummies = true};
    if (CWorldGrid::FindFirstHitOnLine(muzzle, target, contact, hit, everything)) {
        // Pulls the blast 4% of the way back to the muzzle, out of the surface that was hit: a hit
        // 50 units away explodes 2 units short of it. Without a hit, the shell explodes at the
        // target point.
        target = Lerp(contact.point, muzzle, 0.04f);
    }
    CExplosionList::Add(nullptr, GetCurrentPlayerPed(), eExplosionType::CannonShellBlast, target);
    ShowShot(tank, muzzle, target);
}

} // namespace

void CAutomobile::UpdateTankTurret() {
    CPlayerInfo& player = GetCurrentPlayerInfo();
    if (modelIndex != FixedModel::Tank || GetCurrentPlayerVehicle() != this || !player.IsPlaying()) {
        return;
    }
    TurnTurret(*this);
    // Fires when the button is let go, not when it is pressed. After a shot at 1000 ms, the next
    // can come at 1801 ms at the earliest.
    if (CPad::Player().VehicleGunReleased() && CFrameTimer::gameTime - player.lastTurretShotTime > kReloadMs) {
        player.lastTurretShotTime = CFrameTimer::gameTime;
        FireShell(*this);
    }
    if (SceneFrame* turret = partFrames[kTurretPart]) {
        // The pose is built anew from the absolute heading and keeps only the part's position, so
        // the turns of earlier frames do not add up in the matrix.
        CMatrix pose = CMatrix::RotationZ(turretHeading);
        pose.position = turret->localMatrix.position;
        turret->Transform(SceneMatrix::From(pose), SceneCombine::Replace);
    }
}

void CAutomobile::CrushTouchedVehicles() {
    constexpr uint32_t kEventMs = 2000;
    if (moveSpeed.LengthSquared() <= Square(kCrushingSpeed) || !autoFlags.Test(AutoFlag::CrushesVehicles)) {
        return;
    }
    for (CEntity* entity : Touched()) {
        CVehicle* victim = entity != nullptr ? entity->AsVehicle() : nullptr;
        // Skipping scorched vehicles keeps a wreck under the car from being blown up again while
        // it is still touched.
        if (!IsPresentInWorld(victim) || victim->modelIndex == FixedModel::Tank ||
            victim->flags.Test(EntityFlag::Scorched)) {
            continue;
        }
        victim->BlowUp(this);
        // The damage is reported as the player's deed only if he is in the crushing car; the
        // explosion itself happens either way.
        if (GetCurrentPlayerVehicle() == this) {
            CGameEventList::AddEntityEvent(GameEventKind::VehicleDamaged, EventEntityKind::Vehicle, victim,
                                           GetCurrentPlayerPed(), kEventMs);
        }
    }
}
