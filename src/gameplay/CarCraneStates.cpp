// A crane's frame: seek a car in the box, lower, lift, carry it to the drop point, set it down and return.

#include "gameplay/CarCranes.h"

#include "audio/SoundFrontEnd.h"
#include "audio/device/SampleManager.h"
#include "audio/manager/AudioManager.h"
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "control/camera/Camera.h"
#include "gameplay/garages/GarageSystem.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/world/WorldStream.h"
#include "streaming/ModelIndices.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionModel.h"
#include "world/objects/Object.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr float kTwoPi = 6.283f;
constexpr float kPi = 3.1415927f;
constexpr float kHalfAngleWrap = 3.1415f;
constexpr float kFarDistance = 150.0f;
constexpr float kIdleTurn = 0.002f;
constexpr float kTurnSpeed = 0.004f;
constexpr float kReachSpeed = 0.1f;
constexpr float kHeightSpeed = 0.06f;
constexpr float kLiftSpeed = 0.018f;
constexpr float kHeadingTurn = 0.0035f;
constexpr float kStillSpeed = 0.01f;
constexpr float kLeastHealth = 250.0f;
constexpr float kHookArrival = 0.5f;
constexpr float kHookSwingKept = 0.4f;
constexpr float kSwingPull = 0.001f;
constexpr float kSwingDamping = 0.98f;
constexpr float kRopeLength = 20.0f;
constexpr float kPlayerWaitDistance = 5.0f;
constexpr uint32_t kSearchPauseMs = 10000;
constexpr int32_t kDeliveryPay = 1500;
constexpr size_t kCraneWorldSlot = 6; ///< After the six slots of the lifting bridge.
constexpr int32_t kMagnetSample = 107;
constexpr uint8_t kMagnetVolume = 100;
constexpr float kMagnetHearingSq = 10'000.0f; ///< Squared distance from the camera at which the clank fades out.
constexpr float kMagnetAudibleSq = 9'999.0f;  ///< The clank is not played from farther away.
constexpr uint8_t kMagnetEmittingVolume = 35;
constexpr std::array<int16_t, 10> kRefusedByHeavy = {134, 138, 139, 158, 159, 161, 162, 164, 165, 179};

struct EmergencyModel {
    int16_t model;
    uint8_t bit;
};
// Each bit from 1 to 64 occurs once, and together they make 127, the full set that
// IsEmergencySetComplete tests for. Another model would need a bit of its own and a wider full
// set.
constexpr std::array<EmergencyModel, 7> kEmergencyModels = {
    {{138, 1}, {147, 2}, {148, 8}, {157, 64}, {158, 4}, {162, 16}, {163, 32}}};

// Returns 0 for a model outside the set, which a collecting crane takes as a reason to refuse the
// car.
uint8_t EmergencyBit(int model) {
    for (const EmergencyModel& entry : kEmergencyModels) {
        if (entry.model == model) {
            return entry.bit;
        }
    }
    return 0;
}

// Brings an angle into the range from 0 up to kTwoPi. A result of atan2 such as -1.0 becomes
// 5.283, and 7.0 becomes 0.717.
float WrapAngle(float angle) {
    while (angle >= kTwoPi) {
        angle -= kTwoPi;
    }
    while (angle < 0.0f) {
        angle += kTwoPi;
    }
    return angle;
}

// Returns the target itself once it is within a step, so callers may compare the result with the
// target for equality.
float Approach(float value, float target, float step) {
    return std::abs(target - value) <= step ? target : value + std::copysign(step, target - value);
}

// Moves angle, reach and height at the same time, each at its own rate scaled by `speed` and the
// frame's time step. Returns true only in a frame in which all three have arrived, so a state
// handler calls it every frame until then.
bool MoveArmTowards(CCarCrane& crane, float angle, float distance, float height, float speed) {
    float difference = angle - crane.armAngle;
    // The arm takes the shorter way round. From 6.0 to 0.2 the difference is -5.8, which becomes
    // 0.483, so the arm turns forward through zero instead of almost a full circle back.
    while (difference > kHalfAngleWrap) {
        difference -= kTwoPi;
    }
    while (difference < -kHalfAngleWrap) {
        difference += kTwoPi;
    }
    const float turn = speed * kTurnSpeed * CFrameTimer::timeStep;
    crane.armAngle = WrapAngle(std::abs(difference) <= turn ? angle : crane.armAngle + std::copysign(turn, difference));
    crane.hookDistance = Approach(crane.hookDistance, distance, speed * kReachSpeed * CFrameTimer::timeStep);
    crane.hookHeight = Approach(crane.hookHeight, height, speed * kHeightSpeed * CFrameTimer::timeStep);
    return std::abs(difference) <= turn && crane.hookDistance == distance && crane.hookHeight == height;
}

// The point where the hook would hang at rest, from the arm's polar position around the crane's
// base. The real hook lags behind it, and that offset drives SwingHook and tilts the car in
// HangCarFromHook.
CVector HookTarget(const CCarCrane& crane) {
    const CVector& base = crane.crane->GetPosition();
    return {base.x + crane.hookDistance * std::cos(crane.armAngle),
            base.y + crane.hookDistance * std::sin(crane.armAngle), crane.hookHeight};
}

bool IsStill(const CVehicle& vehicle) {
    const CVector& speed = vehicle.moveSpeed;
    return std::abs(speed.x) < kStillSpeed && std::abs(speed.y) < kStillSpeed && std::abs(speed.z) < kStillSpeed;
}

/// A car being hooked is let go only once it moves faster than a car that may be taken.
bool IsMoving(const CVehicle& vehicle) {
    const CVector& speed = vehicle.moveSpeed;
    return std::abs(speed.x) > kStillSpeed || std::abs(speed.y) > kStillSpeed || std::abs(speed.z) > kStillSpeed;
}

// The edges do not count as inside, and the test ignores height.
bool IsInBox(const CCarCrane& crane, const CVector& position) {
    return position.x > crane.boxMinX && position.x < crane.boxMaxX && position.y > crane.boxMinY &&
           position.y < crane.boxMaxY;
}

// One flag on the vehicle serves all the messages, so a car refused for one reason does not show a
// second message for another while the flag is set.
void RefuseOnce(CVehicle& vehicle, const char* key) {
    if (!vehicle.vehicleFlags.Test(VehicleFlag::CraneRefusalShown)) {
        vehicle.vehicleFlags.Set(VehicleFlag::CraneRefusalShown);
        CGarageSystem::ShowMessage(key, -1, CGarageSystem::kMessageMs, -1);
    }
}

// Picks a car that is empty, still, undamaged enough and inside the box, then applies the rules of
// the crane's mode. The loop does not stop at a match, so the last suitable vehicle met is the one
// the crane goes for.
void FindCarToCollect(CCarCrane& crane, const CEntityList& list) {
    for (CEntity* entity : list) {
        auto* vehicle = static_cast<CVehicle*>(entity);
        // Stamp comes first, so it runs on every vehicle met, even on those that the later tests
        // turn down. A vehicle may stand in the lists of several sectors.
        if (!CWorldGrid::Stamp(*vehicle) || !IsInBox(crane, vehicle->GetPosition()) || vehicle->driver != nullptr ||
            !IsStill(*vehicle) || !(vehicle->IsCar() || vehicle->IsBike()) || vehicle->IsWrecked() ||
            vehicle->health < kLeastHealth) {
            continue;
        }
        const int model = vehicle->modelIndex;
        if (crane.heavy && std::find(kRefusedByHeavy.begin(), kRefusedByHeavy.end(), model) != kRefusedByHeavy.end()) {
            RefuseOnce(*vehicle, "CR_1");
            continue;
        }
        if (crane.collecting) {
            const uint8_t bit = EmergencyBit(model);
            if (bit == 0) {
                RefuseOnce(*vehicle, "GA_19");
                continue;
            }
            // Each emergency model is taken once; its bit is set when SetCarDown delivers it.
            if ((CCarCranes::emergencyMask & bit) != 0) {
                RefuseOnce(*vehicle, "GA_20");
                continue;
            }
        }
        crane.car = vehicle;
        crane.state = eCraneState::LoweringOntoCar;
    }
}

// Brings the arm above the pickup point and searches only when it is there and the pause set by
// ReturnArm is over. The hook waits 4 units above the pickup height, or 8.5 for a heavy crane.
void SeekCar(CCarCrane& crane) {
    const float height = crane.pickupHeight + 4.0f + (crane.heavy ? 4.5f : 0.0f);
    if (!MoveArmTowards(crane, crane.pickupAngle, crane.pickupDistance, height, 1.0f) ||
        CFrameTimer::gameTime <= crane.nextSearch) {
        return;
    }
    // A sector is 40 units wide and coordinate 0 falls in sector 50. The clamp keeps a box beyond
    // the map's edge inside the 100 by 100 grid: 2000 gives 100, which becomes 99.
    auto index = [](float coordinate) { return std::clamp(SaturatingCast<int>(0.025f * coordinate + 50.0f), 0, 99); };
    // A new scan code must come before the search, or the stamps of an earlier one would hide
    // vehicles from it.
    CWorldGrid::AdvanceScanCode();
    CWorldGrid::ForEachSector({index(crane.boxMinY), index(crane.boxMaxY), index(crane.boxMinX), index(crane.boxMaxX)},
                              [&](CSector& sector) {
                                  FindCarToCollect(crane, sector[SectorList::Vehicles]);
                                  FindCarToCollect(crane, sector[SectorList::VehiclesOverlap]);
                              });
}

/// Every way of letting go of a car gives it its collisions back, so that it does not fall through the world.
void ReleaseCar(CCarCrane& crane) {
    if (CVehicle* car = crane.car) {
        car->flags.Set(EntityFlag::Collidable);
    }
    crane.car = nullptr;
}

void DropCarAndSeek(CCarCrane& crane) {
    ReleaseCar(crane);
    crane.state = eCraneState::Seeking;
}

/// The magnet's clank as it takes hold, heard only near the camera.
void ClankMagnet(const CVector& at) {
    const float distanceSq = CAudioManager::GetDistanceSquared(at);
    if (distanceSq > kMagnetAudibleSq) {
        return;
    }
    const uint8_t volume = CAudioManager::ComputeVolume(kMagnetVolume, kMagnetHearingSq, distanceSq);
    if (volume != 0) {
        CSoundFrontEnd::PlayStereoSample(kMagnetSample, 0, 1,
                                         static_cast<int32_t>(CSampleManager::GetSampleFrequency(kMagnetSample)),
                                         volume, kMagnetEmittingVolume);
    }
}

// Follows the car's roof with the hook. Until the hook takes hold the car is still free, so every
// condition is tested again in each frame, and a driver, movement or a player getting in sends the
// crane back to seeking.
void LowerOntoCar(CCarCrane& crane) {
    CVehicle* car = crane.car;
    const CPlayerPed* player = GetCurrentPlayerPed();
    if (car == nullptr || !IsInBox(crane, car->GetPosition()) || car->driver != nullptr || IsMoving(*car) ||
        (player != nullptr && player->state == ePedState::GetIn && player->objective.vehicle.Get() == car)) {
        DropCarAndSeek(crane);
        return;
    }
    const CVector& base = crane.crane->GetPosition();
    const CVector& position = car->GetPosition();
    // The hook aims at the top of the bounding box: a car at height 10 whose box reaches 0.8 up is
    // gripped at 10.8.
    const float top = position.z + car->GetColModel().boundingBox.max.z;
    const float angle = WrapAngle(std::atan2(position.y - base.y, position.x - base.x));
    const float distance = (position.XY() - base.XY()).Length();
    // The arm's arrival is not enough, because the hook swings behind it. The hook must also be
    // within half a unit of the roof, or the car would jump to it when HangCarFromHook takes over.
    if (MoveArmTowards(crane, angle, distance, top, 1.0f) &&
        (crane.hookPosition - CVector(position.x, position.y, top)).Length() < kHookArrival) {
        crane.state = eCraneState::Lifting;
        // Part of the swing is kept, so the load goes on swaying a little as it leaves the ground.
        crane.hookVelocity = crane.hookVelocity * kHookSwingKept;
        car->vehicleFlags.Clear(VehicleFlag::LightsOn);
        // Collisions stay off while the car hangs, and whatever ends the hold must go through
        // ReleaseCar or its counterpart for new commands to switch them on again.
        car->flags.Clear(EntityFlag::Collidable);
        if (crane.heavy) {
            car->flags.Set(EntityFlag::CollisionProof);
        }
        ClankMagnet(crane.hookPosition);
    }
}

// Turns the hanging car a little each frame and returns true once it is lined up. It also returns
// true when there is no car or the drop heading is not above zero, so that SetCarDown is not held
// up.
bool TurnCarToDropHeading(CCarCrane& crane) {
    CVehicle* car = crane.car;
    if (crane.dropHeading <= 0.0f || car == nullptr) {
        return true;
    }
    const CVector& forward = car->GetForward();
    float difference = crane.dropHeading - WrapAngle(std::atan2(forward.y, forward.x));
    // Steps of half a turn leave the car parallel to the heading, facing either way. With heading
    // 3.0 and a car at 0.2 the difference of 2.8 becomes -0.34, so the car turns slightly back and
    // ends up reversed.
    while (difference > kPi / 2.0f) {
        difference -= kPi;
    }
    while (difference < -kPi / 2.0f) {
        difference += kPi;
    }
    const float step = kHeadingTurn * CFrameTimer::timeStep;
    if (std::abs(difference) <= step) {
        return true;
    }
    const CMatrix turn = CMatrix::RotationZ(std::copysign(step, difference));
    // All three axes get the same turn, which keeps them square to each other. The position is
    // left to HangCarFromHook.
    car->matrix.right = turn.RotateVector(car->matrix.right);
    car->matrix.forward = turn.RotateVector(car->matrix.forward);
    car->matrix.up = turn.RotateVector(car->matrix.up);
    return false;
}

/// The hook keeps moving in the frame in which the car is lost; the crane then seeks again.
void DropCarIfLost(CCarCrane& crane) {
    // This runs last in LiftCar and CarryCar, so a lost car overrides the next state that they may
    // have chosen in the same frame.
    if (crane.car == nullptr || crane.car->driver != nullptr) {
        DropCarAndSeek(crane);
    }
}

// Raises the hook straight up, with angle and reach unchanged, before CarryCar may swing the load
// sideways. The result of the turn is ignored here, as it can finish in the later states.
void LiftCar(CCarCrane& crane) {
    TurnCarToDropHeading(crane);
    const float height = crane.pickupHeight + (crane.heavy ? 7.0f : 4.0f);
    crane.hookHeight = Approach(crane.hookHeight, height, kLiftSpeed * CFrameTimer::timeStep);
    if (crane.hookHeight == height) {
        crane.state = eCraneState::Carrying;
    }
    DropCarIfLost(crane);
}

void CarryCar(CCarCrane& crane) {
    TurnCarToDropHeading(crane);
    if (MoveArmTowards(crane, crane.dropAngle, crane.dropDistance, crane.dropHeight + (crane.heavy ? 5.0f : 2.0f),
                       0.3f)) {
        crane.state = eCraneState::LoweringAtDrop;
    }
    DropCarIfLost(crane);
}

void SetCarDown(CCarCrane& crane) {
    // The turn is made before the condition and kept in a variable, so that arm and car both move
    // on in every frame, whichever is ready first.
    const bool turned = TurnCarToDropHeading(crane);
    if (!(MoveArmTowards(crane, crane.dropAngle, crane.dropDistance, crane.dropHeight, 0.3f) && turned)) {
        return;
    }
    CVehicle* car = crane.car;
    // While the player is within 5 units the state does not change, so the car stays on the hook
    // and the test is repeated in the next frame.
    if (crane.waitForPlayer && car != nullptr &&
        (GetCurrentPlayerPosition() - car->GetPosition()).Length() < kPlayerWaitDistance) {
        return;
    }
    // A car lost on the way leaves nothing to wait for: the crane returns.
    crane.state = eCraneState::Returning;
    if (car == nullptr) {
        return;
    }
    ++crane.delivered;
    const bool collecting = crane.collecting;
    // The model is read before the car is let go and, for a collecting crane, deleted.
    const uint8_t bit = EmergencyBit(car->modelIndex);
    ReleaseCar(crane);
    if (collecting) {
        CCarCranes::emergencyMask |= bit;
        // The new bit is already in the mask, so the car that completes the set earns nothing
        // here: a mask of 63 with bit 64 becomes 127, and both payment and message are skipped.
        if (!CCarCranes::IsEmergencySetComplete()) {
            GetCurrentPlayerInfo().money += kDeliveryPay;
            CGarageSystem::ShowMessage("GA_10", kDeliveryPay, CGarageSystem::kMessageMs, -1);
        }
        // The car leaves the world before it is deleted, so that the world's lists do not keep a
        // pointer to freed memory.
        CWorldGrid::RemoveEntity(car);
        delete car;
    }
}

// Raises the empty hook above the drop point and starts the ten-second pause. SeekCar swings the
// arm back to the pickup point during that pause.
void ReturnArm(CCarCrane& crane) {
    if (MoveArmTowards(crane, crane.dropAngle, crane.dropDistance, crane.dropHeight + (crane.heavy ? 7.0f : 2.0f),
                       crane.heavy ? 0.6f : 0.3f)) {
        crane.state = eCraneState::Seeking;
        crane.nextSearch = CFrameTimer::gameTime + kSearchPauseMs;
    }
}

void TurnIdly(CCarCrane& crane) {
    // The phase changes every 2048 ms and repeats after 16 steps, about 33 seconds. Phases 0 to 3
    // turn the arm one way, 6 to 11 the other, and the rest let it stand. The seed keeps cranes
    // from moving in unison.
    const uint32_t phase = (crane.crane->randomSeed + CFrameTimer::gameTime / 2048) & 15;
    if (phase <= 3) {
        crane.armAngle = WrapAngle(crane.armAngle - kIdleTurn * CFrameTimer::timeStep);
    } else if (phase >= 6 && phase <= 11) {
        crane.armAngle = WrapAngle(crane.armAngle + kIdleTurn * CFrameTimer::timeStep);
    }
    // The hook is put exactly under the arm and stopped, so no old swing is left when the crane
    // starts to work.
    crane.hookPosition = HookTarget(crane);
    crane.hookVelocity = {};
}

// Treats the hook as a damped pendulum in the horizontal plane: the pull grows with the distance
// from the rest point, so 10 units add 0.01 to the speed in a step of 1. The height follows the
// arm directly.
void SwingHook(CCarCrane& crane) {
    const CVector target = HookTarget(crane);
    const float step = CFrameTimer::timeStep;
    crane.hookVelocity.x += kSwingPull * step * (target.x - crane.hookPosition.x);
    crane.hookVelocity.y += kSwingPull * step * (target.y - crane.hookPosition.y);
    // The power makes the damping independent of the frame rate: two steps of 1 keep 0.9604 of the
    // speed, as does one step of 2.
    crane.hookVelocity = crane.hookVelocity * std::pow(kSwingDamping, step);
    crane.hookPosition.x += step * crane.hookVelocity.x;
    crane.hookPosition.y += step * crane.hookVelocity.y;
    crane.hookPosition.z = crane.hookHeight;
}

void HangCarFromHook(CCarCrane& crane) {
    CVehicle* car = crane.car;
    if (car == nullptr || !(crane.state == eCraneState::Carrying || crane.state == eCraneState::Lifting ||
                            crane.state == eCraneState::LoweringAtDrop)) {
        return;
    }
    const CVector target = HookTarget(crane);
    CVector position = crane.hookPosition;
    // The car's origin goes below the hook by the height of its box, so that the roof touches the
    // magnet.
    position.z -= car->GetColModel().boundingBox.max.z;
    car->SetPosition(position);
    car->moveSpeed = {0.0f, 0.0f, 0.0f, 1.0f};
    // The car leans along the rope towards the rest point. A hook 2 units off centre on a rope of
    // 20 tilts it by about 6 degrees.
    const CVector up =
        CVector(target.x - crane.hookPosition.x, target.y - crane.hookPosition.y, kRopeLength).Normalised();
    car->matrix.up = up;
    // The right axis is rebuilt from the old forward axis and the new up axis, and then forward
    // from these two. The order matters, because forward has to follow the tilt as well.
    car->matrix.right = CrossProduct(car->matrix.forward, up);
    car->matrix.forward = CrossProduct(up, car->matrix.right);
}

void TurnCraneToArm(CCarCrane& crane) {
    CEntity& entity = *crane.crane;
    // The model's right axis points along the arm, which is why the arm's tip in DrawRope is given
    // as an offset in x. The up axis is left alone.
    entity.matrix.right = {std::cos(crane.armAngle), std::sin(crane.armAngle), 0.0f};
    entity.matrix.forward = {-std::sin(crane.armAngle), std::cos(crane.armAngle), 0.0f};
    entity.UpdateRenderFrame();
}

void CopyToWorldSlot(const CCarCrane& crane) {
    if (!crane.heavy || !CModelIndices::Is(crane.crane->modelIndex, ModelEntry::CrusherCrane) ||
        crane.crane->GetPosition().y <= 0.0f) {
        return;
    }
    WorldSlot& slot = cWorldStream::Instance().slots[kCraneWorldSlot];
    if (slot.placed) {
        slot.drawn = crane.crane->matrix;
        slot.driven = true;
    }
}

// Runs one handler per frame. A state chosen by it gets its own handler in the next frame, though
// HangCarFromHook sees the new state at once.
void RunState(CCarCrane& crane) {
    switch (crane.state) {
    case eCraneState::Seeking:
        SeekCar(crane);
        break;
    case eCraneState::LoweringOntoCar:
        LowerOntoCar(crane);
        break;
    case eCraneState::Lifting:
        LiftCar(crane);
        break;
    case eCraneState::Carrying:
        CarryCar(crane);
        break;
    case eCraneState::LoweringAtDrop:
        SetCarDown(crane);
        break;
    case eCraneState::Returning:
        ReturnArm(crane);
        break;
    }
}

} // namespace

// The crane must have its entity; UpdateAll skips entries without one.
void CCarCranes::UpdateCrane(CCarCrane& crane) {
    const CVector& base = crane.crane->GetPosition();
    const CVector& camera = gCamera.GetPosition();
    // An activity of 0 counts as far, so a crane that no command has activated only turns idly. A
    // crane in the middle of a job goes on with it even when the camera is far away.
    const bool far = crane.activity == 0 || std::abs(camera.x - base.x) >= kFarDistance ||
                     std::abs(camera.y - base.y) >= kFarDistance;
    if (far && crane.state == eCraneState::Seeking) {
        TurnIdly(crane);
    } else {
        // The order matters: the state sets arm and height, the hook swings after them, and the
        // car is hung from the hook's new position. In another order the car would trail the hook
        // by a frame.
        RunState(crane);
        SwingHook(crane);
        HangCarFromHook(crane);
    }
    TurnCraneToArm(crane);
    CopyToWorldSlot(crane);
    PlaceHook(crane);
}
