// Steps of the control that only some cars take, or only at some times.

#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "effects/particles/ParticlePool.h"
#include "gameplay/RemoteVehicle.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "script/ScriptEngine.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/automobile/Automobile.h"
#include "world/WorldGrid.h"

namespace {

constexpr float kAlarmEarshot = 20.0f;
constexpr float kBurnTimeMs = 5000.0f;
constexpr float kFireDamage = 2.0f; ///< For each frame.

/// From the driver's seat the flames are moved ahead, so that he can still see the road.
CVector FirePoint(const CAutomobile& car) {
    // The point is built up in the car's own axes and turned into a world position only at the
    // end, so the shifts follow the car as it turns.
    const CVehicleModelInfo* info = CModelInfoStore::GetVehicle(car.modelIndex);
    CVector point = info != nullptr ? info->positions[CarPosition::Headlights] : CVector();
    const bool bonnetOpen = car.damageState.GetDoorStatus(CarDoor::Bonnet) >= eDoorStatus::Swinging;
    point += bonnetOpen ? CVector(-0.5f, -0.3f, 0.0f) : CVector(-0.1f, -0.1f, 0.0f);
    if (GetCurrentPlayerVehicle() == &car && gCamera.IsLookingForwardInCloseView()) {
        point += car.modelIndex == FixedModel::FireEngine ? CVector(0.0f, 3.0f, -0.2f) : CVector(0.0f, 1.2f, -0.8f);
    }
    // This small lift comes after the transform, so the fire rises along the world's up direction
    // even when the car is tilted or on its roof.
    return car.matrix.TransformPoint(point) + CVector(0.0f, 0.0f, 0.15f);
}

void ShowEngineFire(const CVector& point) {
    CParticlePool::AddParticle(eParticleType::Flame, point, {0.0f, 0.0f, Random_Between(0.01125f, 0.09f)},
                               {.size = 0.63f});
    CVector smoke = point;
    smoke.x += Random_Between(-0.5625f, 0.5625f);
    smoke.y += Random_Between(-0.5625f, 0.5625f);
    smoke.z += Random_Between(0.5625f, 2.25f);
    CParticlePool::AddParticle(eParticleType::FireSmoke, smoke, {});
    CParticlePool::AddParticle(eParticleType::EngineSmokeThick, point, {}, {.size = 0.5f});
}

} // namespace

// This car is the one that listens, and the player's car is the one that sounds. If both are the
// same car, the distance is zero and the alarm counts.
void CAutomobile::CheckAlarmForPolice() {
    const CVehicle* stolen = GetCurrentPlayerVehicle();
    if (stolen != nullptr && stolen->IsCar() && stolen->IsAlarmSounding() &&
        DistanceSquared(stolen->GetPosition(), GetPosition()) < Square(kAlarmEarshot)) {
        GetCurrentPlayerPed()->RaiseWantedLevel(1);
    }
}

// The button sets off whichever car runs this step, while touch and water set off only the toy
// car. Scripts can switch off each of the two ways by its own flag.
void CAutomobile::CheckRemoteDetonation() {
    if (CPad::Player().VehicleGunPressed() && !CScriptEngine::remoteFireDetonationOff) {
        BlowUp(GetCurrentPlayerPed());
        CRemoteVehicle::End(true);
    }
    if (modelIndex == FixedModel::ToyCar && !CScriptEngine::remoteContactDetonationOff &&
        (IsTouchedByVehicle() || physicsFlags.Test(PhysicsFlag::InWater))) {
        CRemoteVehicle::End(true);
        BlowUp(GetCurrentPlayerPed());
    }
}

bool CAutomobile::IsTouchedByVehicle() {
    constexpr float kReach = 2.0f;
    const CVector& at = GetPosition();
    bool touched = false;
    CWorldGrid::AdvanceScanCode();
    CWorldGrid::ForEachSector(CSectorRange::Within(at.x - kReach, at.y - kReach, at.x + kReach, at.y + kReach),
                              [&](CSector& sector) {
                                  touched = touched || IsRunOverByCarInList(sector[SectorList::Vehicles]) ||
                                            IsRunOverByCarInList(sector[SectorList::VehiclesOverlap]);
                              });
    return touched;
}

void CAutomobile::JumpOnHorn() {
    // 0.04 is a squared speed, so the car must move faster than 0.2. A ratio below 1 means that
    // the front left wheel has contact; FinishWheelContacts sets the ratios back to 1, so this has
    // to be asked before that.
    if (status != EntityStatus::Player || moveSpeed.LengthSquared() <= 0.04f ||
        springRatio[CarWheel::FrontLeft] >= 1.0f || !CPad::Player().HornPressed()) {
        return;
    }
    CSoundFrontEnd::AddEntityEvent(audioHandle, eSoundEvent::SuspensionKickHigh);
    CSoundFrontEnd::AddEntityEvent(audioHandle, eSoundEvent::WheelBump);
    for (const float back : {0.0f, 1.0f}) {
        for (const int wheel : {CarWheel::FrontLeft, CarWheel::FrontRight}) {
            const CVector point = wheelContacts[wheel].point + GetUp() * 0.5f - GetForward() * back;
            CParticlePool::AddParticle(eParticleType::EngineSteam, point, moveSpeed * 1.3f, {.size = 2.5f});
            CParticlePool::AddParticle(eParticleType::EngineSmoke, point, moveSpeed * 1.2f, {.size = 2.0f});
        }
    }
    // Scaling by mass and turn mass gives light and heavy cars the same kick. The second push acts
    // ahead of the centre and so lifts the nose.
    AddMoveForceClamped({0.0f, 0.0f, mass * 0.4f});
    AddTurnForceAtPoint(GetUp() * (turnMass * 0.01f), GetForward());
}

void CAutomobile::UpdateEngineFire() {
    // Recovered health or a wreck clears the timer, so a later fire gets its full time. At 40 ms a
    // frame the timer reaches 5000 after 125 frames, and the car blows up on the 126th.
    if (health >= kBurningHealth || IsWrecked()) {
        engineFireTimer = 0.0f;
    } else {
        ShowEngineFire(FirePoint(*this));
        engineFireTimer += static_cast<float>(CFrameTimer::TimeStepMs());
        if (engineFireTimer > kBurnTimeMs) {
            BlowUp(fireCulprit);
        }
    }
    // A badly damaged engine drains health by itself down to the burning mark; once health is
    // below it, the branch above starts the fire on the next call. From 41 above the mark that
    // takes 21 frames.
    if (damageState.GetEngineStatus() > EngineStatus::Burning && health > kBurningHealth) {
        health -= kFireDamage;
    }
}
