// Posing a car's moving parts, and drawing it.

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/Cheats.h"
#include "effects/marks/GroundShadows.h"
#include "effects/marks/WhipLines.h"
#include "effects/particles/ParticlePool.h"
#include "effects/water/WaterJets.h"
#include "effects/water/WaterSurface.h"
#include "render/scene/SceneElement.h"
#include "render/scene/SceneFrame.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/automobile/Automobile.h"
#include "vehicles/automobile/CarFrames.h"
#include "vehicles/automobile/CarLooks.h"
#include "world/WorldGrid.h"

#include <algorithm>
#include <cmath>

namespace {

// Sets a car's wheels, rotors and other moving frames to match its physics state, sends out the
// effects that go with them and draws the model. BeforeDraw adds particles, lights and shadow and
// then poses the frames; Draw renders them, so it has to come second for the pose to be current.
// The posing helpers read wheel heights, spins and steering from the car and write them to the
// scene frames. Some models reuse a part slot for another moving piece, and the propeller and fan
// keep their angle in rotorSoundAngle, which posing them advances.
constexpr uint32_t kKeepAfterSeenMs = 3000;

// A helicopter has a solid and a blurred copy of each rotor.
constexpr int kMainRotor = CarPart::Bonnet;
constexpr int kBlurredMainRotor = CarPart::Windscreen;
constexpr int kTailRotor = CarPart::Boot;
constexpr int kBlurredTailRotor = CarPart::RearBumper;

void AddDownwash(CAutomobile& craft) {
    constexpr float kMinRotorSpeed = 0.1125f;
    const CVector& position = craft.GetPosition();
    // The height limit is on world z, not on height above the ground, so over high land the wash
    // stops sooner.
    if (craft.RotorSpeed() <= kMinRotorSpeed || position.z >= 30.0f) {
        return;
    }
    // With no water below, 0 stands in, so the ground cannot come out under 0. The reset covers
    // whatever the failed call left in the variable.
    float water = 0.0f;
    if (!CWaterSurface::GetWaterLevel(water, false, position)) {
        water = 0.0f;
    }
    const float ground = std::max(CWorldGrid::GroundHeightBelow(position), water);
    // The circle shrinks as the craft climbs: 4 above the ground gives 10 - 4 = 6, while a toy at
    // that height gives -1 and no wash.
    const float radius = (IsToyHeliModel(craft.modelIndex) ? 3.0f : 10.0f) - (position.z - ground);
    if (radius > 0.0f) {
        // Longer time steps get fewer particles per call. At rotor speed 0.2 and time step 1 the
        // count is 12 * 9.302326 * 0.0875, about 9.8, so 10; at time step 3 it is 4 * 0.81, so 4.
        const float atFullSpeed = std::trunc(std::max(16.0f - 4.0f * CFrameTimer::timeStep, 2.0f));
        const float count = std::ceil(atFullSpeed * 9.302326f * (craft.RotorSpeed() - kMinRotorSpeed));
        CVehicle::DoRotorDownwash(&craft, SaturatingCast<int>(count), radius, ground);
    }
}

bool IsSkimmingWater(const CAutomobile& car, int wheel) {
    return CCheats::waterDrivingOn && car.prevSpringRatio[wheel] < 1.0f &&
           car.wheelContacts[wheel].surfaceB == SurfaceKind::Water;
}

void SprayFromFlatWheel(const CAutomobile& car, int wheel) {
    constexpr RgbaColour kSpray(255, 255, 255, 32);
    const CVector& point = car.wheelContacts[wheel].point;
    const CVector outwards = CarWheel::IsLeft(wheel) ? -car.GetRight() : car.GetRight();
    // Even frames give steam to the rear wheels and a splash to the front ones, odd frames the
    // reverse, so a wheel alternates between the two.
    if ((CFrameTimer::frameCounter % 2 == 0) != CarWheel::IsFront(wheel)) {
        CParticlePool::AddParticleFull(eParticleType::Steam, point, car.moveSpeed * 0.5f + outwards * 0.1f, kSpray,
                                       {.size = 0.4f});
        return;
    }
    const CVector velocity = car.moveSpeed * 0.3f + outwards * 0.15f + CVector(0.0f, 0.0f, 0.1f);
    CParticlePool::AddParticleFull(eParticleType::WaterSplash, point, velocity, kSpray,
                                   {.size = 0.15f,
                                    .rotationSpeed = static_cast<int16_t>(Random_Scaled(10)),
                                    .angle = static_cast<int16_t>(Random_Scaled(90)),
                                    .startFrame = 1});
}

/// The wheel on the inside of a bend turns further than the outer one, and a flat tyre wobbles.
float WheelYaw(const CAutomobile& car, int wheel, float spin) {
    // A positive angle steers left. At 0.5 the front left wheel gets 0.5 and the front right 0.3;
    // at 0 both products are 0, so it does not matter which counts as inner.
    const bool inner = CarWheel::IsLeft(wheel) == (car.steerAngle > 0.0f);
    const float steer = CarWheel::IsFront(wheel) ? car.steerAngle * (inner ? 1.0f : 0.6f) : 0.0f;
    return car.damageState.GetWheelStatus(wheel) == eWheelStatus::Burst ? steer + 0.3f * std::sin(spin) : steer;
}

/// About the car's forward axis. On water every wheel lies flat the same way up.
float WheelTilt(const CAutomobile& car, int wheel) {
    if (IsSkimmingWater(car, wheel)) {
        return kHalfPi;
    }
    if (car.status != EntityStatus::Player) {
        return 0.0f;
    }
    // Half the wheel scale less the hub's height over the road. With scale 0.7, wheel height -0.3
    // and height above road 0.55 it is 0.35 - 0.25 = 0.1, a lean of about 0.1 radians, mirrored on
    // the left. The clamp keeps asin within its domain.
    const float droop = 0.5f * car.GetVehicleInfo().wheelScale - (car.wheelHeight[wheel] + car.heightAboveRoad);
    return std::asin(std::clamp(CarWheel::IsLeft(wheel) ? -droop : droop, -1.0f, 1.0f));
}

float WheelWidth(const CAutomobile& car, int wheel) {
    if (CarWheel::IsFront(wheel)) {
        return car.handling->Has(HandlingFlag::NarrowFrontWheels) ? 0.7f : 1.0f;
    }
    return car.handling->Has(HandlingFlag::WideRearWheels) ? 1.15f : 1.0f;
}

/// All wheels share one mesh, which is turned round for the left-hand side.
void PoseWheel(CAutomobile& car, int part, int wheel) {
    SceneFrame* frame = car.partFrames[part];
    if (frame == nullptr) {
        return;
    }
    const bool left = CarWheel::IsLeft(wheel);
    // The tank's front wheels neither steer nor lean, but the left one still gets its half turn.
    const bool rigid = car.modelIndex == FixedModel::Tank && CarWheel::IsFront(wheel);
    // The half turn reverses the axle, so the left spin is negated to make both sides roll the
    // same way.
    const float spin = left ? -car.wheelRotation[wheel] : car.wheelRotation[wheel];
    const float yaw = (rigid ? 0.0f : WheelYaw(car, wheel, spin)) + (left ? kPi : 0.0f);
    const float tilt = rigid ? 0.0f : WheelTilt(car, wheel);
    const float scale = car.GetVehicleInfo().wheelScale;
    frame->localMatrix.position.z = car.wheelHeight[wheel];
    PoseFrame(frame, CMatrix::RotationY(tilt) * CMatrix::Rotation(spin, 0.0f, yaw) *
                         CMatrix::Scaling(scale * WheelWidth(car, wheel), scale, scale));
    // Middle wheels are posed with a rear wheel's index; without the part test that one contact
    // would spray twice.
    if (part == kWheelParts[wheel] && IsSkimmingWater(car, wheel)) {
        SprayFromFlatWheel(car, wheel);
    }
}

void PoseWingedCar(CAutomobile& car) {
    PoseWheel(car, CarPart::WheelFrontRight, CarWheel::FrontRight);
    float& propeller = car.rotorSoundAngle;
    PoseFrame(car.partFrames[CarPart::Windscreen], CMatrix::RotationY(propeller));
    // Posed first, then advanced by a fixed step per call: 6.28 / 0.2325926 makes 27 calls a turn
    // with the pedal at 0, and 13 with it pressed either way.
    propeller = std::fmod(propeller + (car.gasPedal == 0.0f ? 0.2325926f : 0.48307693f), 6.28f);
    if (!car.IsDoorMissing(CarDoor::Boot)) {
        const float lean = std::sin(car.steerAngle) * 0.38397247f;
        PoseFrame(car.partFrames[CarPart::Boot], CMatrix::Rotation(0.0f, lean, car.steerAngle));
    }
}

void PoseRotors(CAutomobile& craft) {
    PoseFrame(craft.partFrames[kMainRotor], CMatrix::RotationZ(craft.MainRotorAngle()));
    PoseFrame(craft.partFrames[kBlurredMainRotor], CMatrix::RotationZ(-craft.MainRotorAngle()));
    PoseFrame(craft.partFrames[kTailRotor], CMatrix::RotationX(craft.TailRotorAngle()));
    PoseFrame(craft.partFrames[kBlurredTailRotor], CMatrix::RotationX(-craft.TailRotorAngle()));
}

void PoseFrames(CAutomobile& car) {
    PoseWheel(car, CarPart::WheelRearRight, CarWheel::RearRight);
    PoseWheel(car, CarPart::WheelRearLeft, CarWheel::RearLeft);
    // The middle wheels borrow the rear wheels' height, spin and tilt. On a model that lacks them
    // the frame is null and PoseWheel returns at once.
    PoseWheel(car, CarPart::WheelMiddleRight, CarWheel::RearRight);
    PoseWheel(car, CarPart::WheelMiddleLeft, CarWheel::RearLeft);
    if (car.modelIndex == FixedModel::WingedCar) {
        PoseWingedCar(car);
    } else if (car.GetHandlingClass() == eHandlingClass::Heli) {
        PoseRotors(car);
    } else {
        PoseWheel(car, CarPart::WheelFrontRight, CarWheel::FrontRight);
        PoseWheel(car, CarPart::WheelFrontLeft, CarWheel::FrontLeft);
    }

    if (car.modelIndex == FixedModel::Tank) {
        PoseFrame(car.partFrames[CarPart::Bonnet], CMatrix::RotationZ(car.turretHeading));
    } else if (car.modelIndex == FixedModel::RearEngineCar && car.status == EntityStatus::Player) {
        float& fan = car.rotorSoundAngle;
        // The step follows the time step here, so the fan turns at the same rate whatever the
        // frame rate.
        fan = std::fmod(fan + (car.gasPedal == 0.0f ? 0.1f : 0.2f) * CFrameTimer::timeStep, kTwoPi);
        PoseFrame(car.partFrames[CarPart::WingRearLeft], CMatrix::RotationY(fan));
    }
}

SceneElement* FirstElementOf(const CAutomobile& car, int part) {
    return car.HasComponent(part) ? car.partFrames[part]->GetFirstObject() : nullptr;
}

/// The blades give way to a blur as they speed up.
void FadeRotors(const CAutomobile& craft) {
    const float speed = craft.RotorSpeed();
    // The two alphas cross over. At speed 0 the blur is 0 and the solid blade 255; at 0.1 they are
    // 42 and 185; from about 0.21 the blur stays at 150 and the blade is gone. The saturating
    // casts absorb the values that fall outside a byte.
    const auto blurred = SaturatingCast<uint8_t>(std::min((6.818182f * speed - 0.4f) * 150.0f, 150.0f));
    const auto solid = SaturatingCast<uint8_t>((1.5f - speed * 7.727273f) * 255.0f);
    for (const int part : {kMainRotor, kTailRotor, kBlurredMainRotor, kBlurredTailRotor}) {
        if (SceneElement* element = FirstElementOf(craft, part)) {
            CVehicle::SetComponentAlpha(*element, IsAnyOf(part, kMainRotor, kTailRotor) ? solid : blurred);
        }
    }
}

void DrawWheelsOnly(const CAutomobile& car) {
    // Calling the elements' own render callbacks bypasses CEntity::Draw, which is what leaves the
    // body out.
    for (const int part : {CarPart::WheelRearRight, CarPart::WheelRearLeft, CarPart::WheelFrontRight,
                           CarPart::WheelFrontLeft, CarPart::WheelMiddleRight, CarPart::WheelMiddleLeft}) {
        if (SceneElement* wheel = FirstElementOf(car, part)) {
            wheel->renderCallback(wheel);
        }
    }
}

} // namespace

void CAutomobile::BeforeDraw() {
    if (modelIndex == FixedModel::FireEngine) {
        CWaterJets::SprayFromVehicle(*this);
    } else if (modelIndex == FixedModel::ToyCar) {
        CWhipLines::Feed(OwnerKeyOf(this), GetUp(), matrix.TransformPoint({0.218f, -0.3f, 0.0f}), 1.0f);
    }
    AddTyreEffects(*this);
    AddRainSplashes(*this);
    AddDamageSmoke();
    AddExhaustFumes(*this);
    ShowRoofLights(*this);
    if (!IsAnyOf(modelIndex, FixedModel::Tank, FixedModel::WingedCar, FixedModel::ToyCar) &&
        GetHandlingClass() != eHandlingClass::Heli) {
        ShowHeadAndTailLights(*this);
    }
    // The handling flag decides shadow and downwash here and the fading in Draw, whereas the
    // lights and PoseFrames go by the handling class.
    const bool hasRotor = handling->Has(HandlingFlag::Heli);
    CGroundShadows::StoreVehicleShadow(*this, hasRotor ? VehicleShadowKind::Heli : VehicleShadowKind::Car);
    if (hasRotor) {
        AddDownwash(*this);
    }
    PoseFrames(*this);
}

void CAutomobile::Draw() {
    timeVisibleUntil = CFrameTimer::gameTime + kKeepAfterSeenMs;
    // The colours go to the model's info rather than to the car, so they are set just before this
    // car is rendered.
    GetVehicleInfo().SetVehicleColour(primaryColour, secondaryColour);
    if (handling->Has(HandlingFlag::Heli)) {
        FadeRotors(*this);
    }
    if (CCheats::wheelsOnlyOn) {
        DrawWheelsOnly(*this);
    } else {
        CEntity::Draw();
    }
}
