// Getting a bike ready to be drawn: its lean, its wheels and forks, the marks and smoke it leaves.

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/camera/Camera.h"
#include "effects/OwnerKey.h"
#include "effects/marks/GroundShadows.h"
#include "effects/marks/SkidTrails.h"
#include "effects/particles/ParticlePool.h"
#include "effects/sky/WeatherCycle.h"
#include "peds/player/PlayerInfo.h"
#include "render/scene/SceneFrame.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/automobile/CarFrames.h"
#include "vehicles/bike/Bike.h"
#include "vehicles/bike/BikeControlStep.h"
#include "world/collision/CollisionModel.h"
#include "world/collision/SurfaceGripTable.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kKeepAfterSeenMs = 3000;
// Turns move speed into km/h: 0.5 units are 90 km/h.
constexpr float kKmhPerUnitSpeed = 180.0f;
constexpr int kRearTrail = 1;

/// Roll by `lean` with the slight nose-down pitch that a leaning bike shows.
CMatrix LocalLean(float lean) {
    // The pitch follows the size of the lean, not its side, so the nose dips on both. A lean of 15
    // degrees lowers it by 0.75 degrees.
    const float pitch = -0.05f * std::abs(lean);
    CMatrix local;
    // A positive lean takes the right side down. The three axes stay at right angles and of unit
    // length, so the result is a pure rotation and can be multiplied onto the bike's matrix
    // without stretching the model.
    local.right = {std::cos(lean), 0.0f, -std::sin(lean)};
    local.forward = {std::sin(pitch) * std::sin(lean), std::cos(pitch), std::sin(pitch) * std::cos(lean)};
    local.up = {std::sin(lean) * std::cos(pitch), -std::sin(pitch), std::cos(lean) * std::cos(pitch)};
    local.position = {};
    return local;
}

// The value is signed and goes negative when the bike rolls backwards, so tests of the form "above
// some speed" fail in reverse.
float ForwardKmh(const CBike& bike) {
    return bike.ForwardSpeed() * kKmhPerUnitSpeed;
}

// The seed shifts the frame count for each bike, so that effects that skip frames do not all fall
// on the same ones.
uint32_t OwnFrame(const CBike& bike) {
    return CFrameTimer::frameCounter + bike.randomSeed;
}

void LeaveRearMark(CBike& bike) {
    constexpr int kLine = 3;
    const int rear = BikeWheel::Rear;
    if (bike.wheelContacts[kLine].surfaceB == SurfaceKind::Water) {
        return;
    }
    // A rolling wheel makes no smoke. It only extends its trail while a skid is still active or
    // the ground is soft, and it uses the bare contact point.
    if (bike.wheelState[rear] == eWheelState::Rolling) {
        if (bike.skidTrailActive[rear] || bike.wheelOnSoftGround[rear]) {
            CSkidTrails::AddPoint(OwnerKeyOf(&bike, kRearTrail), bike.wheelContacts[kLine].point,
                                  bike.wheelSkidKind[rear], bike.skidTrailActive[rear], bike.GetForward().XY());
        }
        return;
    }
    if (bike.wheelContactTimer[kLine] <= 0.0f) {
        return;
    }
    CVector point = bike.wheelContacts[kLine].point;
    // When the other rear line touches too, the mark goes midway between both contacts. Otherwise
    // that line's contact point is not used.
    if (bike.prevSpringRatio[2] < 1.0f) {
        point = (point + bike.wheelContacts[2].point) * 0.5f;
    }
    // The physics body does not lean with the drawn bike, so the point is moved sideways to where
    // the drawn tyre meets the ground. With a box bottom of -0.6 and a lean of 0.5 radians, it
    // shifts by about 0.23 to the left.
    point += bike.GetRight() * (0.8f * bike.GetColModel().boundingBox.min.z * std::sin(bike.drawnLeanAngle));
    CParticlePool::AddParticle(eParticleType::TyreSmoke, point + CVector(0.0f, 0.0f, 0.25f), {}, {.size = 0.2f});
    CSkidTrails::AddPoint(OwnerKeyOf(&bike, kRearTrail), point, bike.wheelSkidKind[rear], bike.skidTrailActive[rear],
                          bike.GetForward().XY());
    const AdhesionGroup group = CSurfaceGripTable::GripGroup(bike.wheelContacts[kLine].surfaceB);
    // Burnout smoke needs a spinning wheel on a hard or road surface. One puff stays at the tyre
    // and the other rises, which gives the cloud some height.
    if (bike.wheelState[rear] == eWheelState::Spinning && IsAnyOf(group, AdhesionGroup::Hard, AdhesionGroup::Road)) {
        const CVector dust = point + CVector(0.0f, 0.0f, 0.25f);
        CParticlePool::AddParticle(eParticleType::BurnoutSmoke, dust, {});
        CParticlePool::AddParticle(eParticleType::BurnoutSmoke, dust, {0.0f, 0.0f, 0.05f});
    }
}

void AddTyreEffects(CBike& bike) {
    // One line stands for each wheel: 0 for the front and 2 for the rear. A wheel whose line did
    // not touch is skipped.
    for (const int line : {0, 2}) {
        const int wheel = line == 0 ? BikeWheel::Front : BikeWheel::Rear;
        if (bike.prevSpringRatio[line] >= 1.0f) {
            continue;
        }
        const CCollisionContact& contact = bike.wheelContacts[line];
        const bool soft =
            IsAnyOf(contact.surfaceB, SurfaceKind::Grass, SurfaceKind::Mud, SurfaceKind::Sand, SurfaceKind::Beach);
        const float speedSquared = bike.moveSpeed.LengthSquared();
        // Compared with the square of the speed, so 0.01 is 0.1 units or 18 km/h. The steps to two
        // and four sparks, 0.04 and 0.16, come at 36 and 72 km/h. A burst tyre on soft ground
        // falls through to the dirt below.
        if (bike.tyreStatus[wheel] == eWheelStatus::Burst && !soft && speedSquared > 0.01f) {
            const CVector flat = (bike.moveSpeed - contact.normal * DotProduct(bike.moveSpeed, contact.normal)) * 0.25f;
            // The rim's sparks, as under a car: one, a second when faster, two more when faster still.
            const int sparks = speedSquared > 0.16f ? 4 : (speedSquared > 0.04f ? 2 : 1);
            for (int k = 0; k < sparks; ++k) {
                CParticlePool::AddParticle(eParticleType::ScrapeSpark, contact.point, flat);
            }
        } else if (soft && (ForwardKmh(bike) > 0.2f || bike.wheelState[wheel] == eWheelState::Spinning)) {
            // Rolling backwards does not get here unless the wheel spins, because the forward
            // speed is then negative.
            bike.AddWheelDirt(contact);
        }
    }
}

/// Spins the wheels with the ground under them; a spinning rear wheel turns at its fixed rate.
void RollWheels(CBike& bike) {
    const CCollisionArray<CCollisionLine>& lines = bike.GetColModel().lines;
    const float radius = 0.5f * bike.GetVehicleInfo().wheelScale;
    // The lines are indexed up to 3 below, so a model with fewer must leave here. A zero radius
    // has no meaningful rolling rate.
    if (lines.size() < static_cast<size_t>(CWheeledVehicle::kNumLines) || radius <= 0.0f) {
        return;
    }
    const CVector steered = CMatrix::RotationAbout(bike.GetUp(), bike.forkSteerAngle).RotateVector(bike.GetForward());
    for (const int wheel : {BikeWheel::Front, BikeWheel::Rear}) {
        const int first = wheel == BikeWheel::Front ? 0 : 2;
        // With both contact timers run out the wheel is in the air, and it keeps its last angle
        // and spin rate.
        if (bike.wheelContactTimer[first] <= 0.0f && bike.wheelContactTimer[first + 1] <= 0.0f) {
            continue;
        }
        // The smaller ratio belongs to the more compressed line, which is the one that carries the
        // wheel.
        const float ratio = std::min(bike.prevSpringRatio[first], bike.prevSpringRatio[first + 1]);
        // This is the bottom of the tyre in the bike's own axes: the line's start, less the
        // suspension's current length, less the radius. It is then rotated but not translated,
        // because GetPointSpeed takes an offset from the bike's position.
        const CVector local{0.0f, 0.5f * (lines[first].start.y + lines[first + 1].start.y),
                            lines[first].start.z - ratio * bike.suspensionTravel[first] - radius};
        const CVector speed = bike.GetPointSpeed(bike.matrix.RotateVector(local));
        // The front wheel always turns at the speed of the ground along its steered direction,
        // whatever its stored state. Only the rear wheel can spin or lock in the drawing.
        const eWheelState state = wheel == BikeWheel::Front ? eWheelState::Rolling : bike.wheelState[wheel];
        bike.wheelSpinRate[wheel] =
            CVehicle::WheelRotationStep(state, wheel == BikeWheel::Front ? steered : bike.GetForward(), speed, radius);
        bike.wheelRotation[wheel] += bike.wheelSpinRate[wheel];
    }
}

CMatrix WheelPose(const CBike& bike, int wheel, float wobble) {
    CMatrix pose = CMatrix::RotationX(bike.wheelRotation[wheel]);
    if (bike.tyreStatus[wheel] == eWheelStatus::Burst) {
        // The tilt follows the sine of the wheel's own rotation, so a burst wheel swings once to
        // each side per turn and holds still when the wheel does. A wobble of 0.05 is just under 3
        // degrees.
        pose = CMatrix::RotationZ(wobble * std::sin(bike.wheelRotation[wheel])) * pose;
    }
    return pose;
}

// A model may lack any of these parts, so a null frame is skipped. A null position leaves the part
// where it already is and changes only its rotation. Writing the position directly needs
// MarkDirty, or the change may not reach the drawn matrices.
void PlaceFrame(SceneFrame* frame, const CMatrix& rotation, const CVector* position) {
    if (frame == nullptr) {
        return;
    }
    PoseFrame(frame, rotation);
    if (position != nullptr) {
        frame->localMatrix.position = *position;
        frame->MarkDirty();
    }
}

void PoseFrames(CBike& bike) {
    const CVehicleModelInfo& info = bike.GetVehicleInfo();
    const CCollisionArray<CCollisionLine>& lines = bike.GetColModel().lines;
    const float rake = DegToRad(info.bikeAngle);
    // The steering axis points down along the raked fork, which is why the angle is negated. With
    // no rake the axis is straight down, and the result equals a turn by the plain angle about the
    // up axis.
    const CMatrix steer = CMatrix::RotationAbout(
        CVector(0.0f, std::sin(rake), -std::cos(rake)).NormalisedOr({0.0f, 0.0f, 1.0f}), -bike.forkSteerAngle);
    PlaceFrame(bike.partFrames[BikePart::FrontForks], steer, nullptr);
    const bool unridden = IsAnyOf(bike.status, EntityStatus::Abandoned, EntityStatus::Wrecked);
    PlaceFrame(bike.partFrames[BikePart::Handlebars], unridden ? steer : CMatrix(), nullptr);
    // A model whose swing arm has no length keeps its rear forks as they are.
    if (bike.swingArmLength > 0.0f) {
        // Rise of the wheel over the length of the arm gives the sine of the arm's angle: 0.05
        // over 0.5 is 0.1, or about 5.7 degrees. The clamp covers travel that exceeds the arm,
        // where asin would give a NaN.
        const float sine =
            (bike.wheelHeight[BikeWheel::Rear] - bike.wheelRestHeight[BikeWheel::Rear]) / bike.swingArmLength;
        PlaceFrame(bike.partFrames[BikePart::RearForks], CMatrix::RotationX(std::asin(std::clamp(sine, -1.0f, 1.0f))),
                   nullptr);
    }
    if (lines.size() >= static_cast<size_t>(CWheeledVehicle::kNumLines)) {
        const int front = BikeWheel::Front;
        // The wheel slides along a raked fork, so as it rises it also moves back. Risen by 0.1
        // with a forkRake of 0.5, it sits 0.05 further back. Both values are measured from the
        // fork's pivot, not from the bike's origin.
        const CVector hub{0.0f,
                          (bike.wheelRestHeight[front] - bike.wheelHeight[front]) * bike.forkRake +
                              0.5f * (lines[0].start.y + lines[1].start.y) - bike.forkPivotY,
                          bike.wheelHeight[front] - bike.forkPivotZ};
        if (SceneFrame* wheel = bike.partFrames[BikePart::FrontWheel]) {
            const CVector place{wheel->localMatrix.position.x, hub.y, hub.z};
            CMatrix pose = WheelPose(bike, front, 0.05f);
            // The scale is a static member, so it changes the front wheel of every bike that is
            // drawn. It is applied before the spin, in the wheel's own axes.
            if (CBike::frontWheelScale != 1.0f) {
                const float scale = CBike::frontWheelScale;
                pose = pose * CMatrix::Scaling(scale, scale, scale);
            }
            PlaceFrame(wheel, pose, &place);
        }
        if (SceneFrame* guard = bike.partFrames[BikePart::Mudguard]) {
            const CVector place{guard->localMatrix.position.x, hub.y, hub.z};
            CMatrix turned;
            // The mudguard follows the hub but does not spin with the wheel. This model's part
            // needs a constant turn onto other axes; the rest use the default matrix.
            if (bike.modelIndex == FixedModel::SportBike) {
                turned.right = {0.0f, -1.0f, 0.0f};
                turned.forward = {0.0f, 0.0f, 1.0f};
                turned.up = {-1.0f, 0.0f, 0.0f};
            }
            PlaceFrame(guard, turned, &place);
        }
    }
    PlaceFrame(bike.partFrames[BikePart::RearWheel], WheelPose(bike, BikeWheel::Rear, 0.07f), nullptr);
    if (SceneFrame* chassis = bike.partFrames[BikePart::Chassis]) {
        const float lean = bike.drawnLeanAngle;
        // The box bottom is below the origin, so the product is negative and lowers the chassis as
        // it leans, which keeps the tyres near the ground. With a bottom of -0.6 and a lean of 30
        // degrees it drops by about 0.07.
        const CVector place{chassis->localMatrix.position.x, chassis->localMatrix.position.y,
                            0.9f * bike.GetColModel().boundingBox.min.z * (1.0f - std::cos(lean))};
        PlaceFrame(chassis, LocalLean(lean), &place);
    }
}

void PuffExhaust(CBike& bike) {
    const CVector pipe = bike.GetVehicleInfo().positions[CarPosition::Exhaust];
    const float kmh = ForwardKmh(bike);
    // An exhaust position of exactly zero is taken to mean that the model has none. Speeds of 130
    // km/h or more leave no fumes.
    if (!bike.vehicleFlags.Test(VehicleFlag::EngineOn) || bike.handling->Has(HandlingFlag::NoExhaustSmoke) ||
        kmh >= 130.0f || pipe == CVector()) {
        return;
    }
    CVector velocity;
    if (kmh > 10.0f) {
        velocity = {bike.moveSpeed.x, bike.moveSpeed.y, 0.0f};
    } else {
        const CVector steered =
            CMatrix::RotationAbout(bike.GetUp(), bike.forkSteerAngle).RotateVector(bike.GetForward());
        // The random factor is negative, so at low speed, at rest or in reverse the fumes are
        // pushed backwards. Above 10 km/h they take the bike's own horizontal velocity instead.
        velocity = steered * Random_Between(-0.06f, -0.03f);
    }
    const float gas = 1.1f + bike.gasPedal;
    const bool twin = bike.handling->Has(HandlingFlag::TwinExhaust);
    for (const float side : {1.0f, -1.0f}) {
        if (side < 0.0f && !twin) {
            break;
        }
        // The chance of a puff grows with the gas. With the pedal released, 1.1 + 2.2 times the
        // random number passes 2 in about 59 percent of tries; at full gas the 2.1 passes by
        // itself. Each pipe draws its own number.
        if (gas + 2.0f * Random_Float() * gas > 2.0f) {
            const CVector point = bike.matrix.TransformPoint({pipe.x * side, pipe.y, pipe.z});
            CParticlePool::AddParticle(eParticleType::ExhaustFumes, point, velocity);
        }
    }
}

} // namespace

// Builds the leaning matrix once and then reuses it until BeginStep marks it invalid, so several
// callers in a frame cost one calculation. A change of drawnLeanAngle or of the bike's matrix
// after that is not seen until the next rebuild.
void CBike::CalculateLeanMatrix() {
    if (leanMatrixValid) {
        return;
    }
    const float lean = drawnLeanAngle;
    leanMatrix = matrix * LocalLean(lean);
    leanMatrix.position += GetUp() * (GetColModel().boundingBox.min.z * (1.0f - std::cos(lean)));
    leanMatrix.WriteAttached();
    leanMatrixValid = true;
}

void CBike::Draw() {
    timeVisibleUntil = CFrameTimer::gameTime + kKeepAfterSeenMs;
    // The model info is shared by all vehicles of the model, so the colours have to be set right
    // before this bike is drawn.
    GetVehicleInfo().SetVehicleColour(primaryColour, secondaryColour);
    CEntity::Draw();
}

void CBike::BeforeDraw() {
    CVehicle::BeforeDraw();
    LeaveRearMark(*this);
    SwitchHeadlights(kBikeDawnHour, CWeatherCycle::rain);
    ShowBikeLamps(*this);
    CalculateLeanMatrix();
    AddTyreEffects(*this);
    AddDamageSmoke();
    CGroundShadows::StoreVehicleShadow(*this, VehicleShadowKind::Bike);
    // Must come before PoseFrames, which turns the wheel parts by the rotation that this call adds
    // up.
    RollWheels(*this);
    PoseFrames(*this);
    PuffExhaust(*this);
}

void CBike::AddDamageSmoke() {
    const bool fromSeat = GetCurrentPlayerVehicle() == this && gCamera.IsLookingForwardInCloseView();
    // Smoke appears from the burning limit up to 650 health; below that limit BurnEngine shows
    // flames instead. Bikes not driven by the player smoke in every second frame only, and the
    // player's view from the seat is kept clear.
    if (fromSeat || (status != EntityStatus::Player && OwnFrame(*this) % 2 != 0) || health >= 650.0f ||
        health < kBurningHealth) {
        return;
    }
    const CVector point =
        matrix.TransformPoint(GetVehicleInfo().positions[CarPosition::FrontSeat] - CVector(0.0f, 0.0f, 0.4f));
    CalculateLeanMatrix();
    const CVector right = leanMatrix.right;
    const bool evenFrame = CFrameTimer::frameCounter % 2 == 0;
    if (health < 320.0f) {
        CParticlePool::AddParticle(eParticleType::EngineSmokeThick, point, moveSpeed * 0.1f + right * 0.02f);
    } else if (health < 390.0f) {
        if (evenFrame) {
            CParticlePool::AddParticle(eParticleType::EngineSteam, point, moveSpeed * 0.5f + right * 0.05f);
        }
        CParticlePool::AddParticle(eParticleType::EngineSmoke, point, moveSpeed * 0.15f + right * 0.04f);
    } else if (health < 460.0f) {
        if (evenFrame) {
            CParticlePool::AddParticle(eParticleType::EngineSteam, point + right * 0.06f, moveSpeed * 0.5f);
        }
    } else {
        // The light steam comes in four bursts of uneven length, 99 frames out of each 256, so
        // that it looks irregular without a random draw.
        const uint32_t phase = OwnFrame(*this) % 256;
        const bool puffs = (phase >= 10 && phase <= 25) || (phase >= 70 && phase <= 100) ||
                           (phase >= 160 && phase <= 175) || (phase >= 200 && phase <= 235);
        if (!puffs) {
            return;
        }
        const bool lookingForward = gCamera.GetLookDirection() == eLookDirection::Forward;
        if (lookingForward && !evenFrame) {
            return;
        }
        const CVector velocity = lookingForward ? moveSpeed * 0.8f + right * 0.07f : moveSpeed * 0.5f + right * 0.08f;
        CParticlePool::AddParticle(eParticleType::EngineSteam, point, velocity + CVector(0.0f, 0.0f, 0.05f),
                                   {.size = 0.1f, .lifetimeMs = 1000});
    }
}

void CBike::AddWheelDirt(const CCollisionContact& contact) {
    const CVector velocity{-0.05f * moveSpeed.x, -0.05f * moveSpeed.y, 0.03f + 0.01f * Random_Float()};
    switch (contact.surfaceB) {
    case SurfaceKind::Grass:
    case SurfaceKind::Mud:
        // Four clods fly per call, but only below 90 km/h. Grass gives dark green ones between
        // 0.02 and 0.04 in size, mud gives brown ones of 0.02.
        if (ForwardKmh(*this) < 90.0f) {
            const bool grass = contact.surfaceB == SurfaceKind::Grass;
            for (int i = 0; i < 4; ++i) {
                const RgbaColour colour = grass ? RgbaColour{8, 24, 8, 255} : RgbaColour{64, 32, 16, 255};
                const float size = grass ? 0.02f + 0.02f * Random_Float() : 0.02f;
                CParticlePool::AddParticleFull(eParticleType::WheelDirt, contact.point, velocity, colour,
                                               {.size = size});
            }
        }
        break;
    case SurfaceKind::Sand:
    case SurfaceKind::Beach:
        // Testing the second bit gives two frames with sand and two without.
        if ((CFrameTimer::frameCounter & 2) == 0) {
            // Sand is carried along at three quarters of the bike's speed, unlike the clods, which
            // go backwards. Its size grows with speed too: at 0.5 units it is 0.4, and at a
            // standstill it is zero.
            const CVector sand{0.75f * moveSpeed.x, 0.75f * moveSpeed.y, 0.02f + 0.035f * Random_Float()};
            CParticlePool::AddParticleFull(eParticleType::WheelSand, contact.point, sand, {170, 165, 140, 255},
                                           {.size = 0.8f * moveSpeed.Length()});
        }
        break;
    default:
        break;
    }
}
