// The chase view behind a vehicle. Like the view on foot, it trails a tow point.

#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "control/camera/CameraMath.h"
#include "control/camera/CameraObstruction.h"
#include "control/camera/CameraSituation.h"
#include "frontend/text/DrawSettings.h"
#include "peds/Ped.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/WheeledVehicle.h"
#include "world/collision/CollisionModel.h"

using namespace CameraMath;

namespace {

constexpr float kBaseDistance = 1.0f;
constexpr float kHeldLengths = 10.0f; ///< Beyond this many vehicle lengths the distance may go slack.
constexpr float kPitchSmoothing = 0.5f;
constexpr float kMostPitchChange = 1.0f; ///< Per time step.
constexpr float kWidestFov = 100.0f;

// The chase view keeps one copy of these, whichever view runs it, and a reset of the camera leaves them alone.
float smoothedSpeed = 0.0f; ///< Of the vehicle followed, in units per time step.
CAngleSteadier steadier;

// The values index `kTunings`, and their order carries meaning: `IsRoadClass` takes everything up
// to `Bike`, and `TiltsWithSteeringStick` everything up to `FireEngine`. A new class needs its own
// table row and a place that keeps both comparisons true.
enum class ChaseClass : uint8_t { Car = 0, FireEngine = 1, Bike = 2, Boat = 3, ToyCar = 4, ToyHeli = 5 };

// Pitches are in radians, positive when the view looks up. `mostPitchUp` may be negative: with
// -0.18 up and 0.7 down, the wanted pitch stays between -0.7 and -0.18, so the camera keeps
// looking down.
struct ChaseTuning {
    float heightFactor; ///< On the top of the vehicle's box.
    float heightOffset; ///< Units taken off again.
    float towDistance;  ///< Units.
    float rateSmoothing;
    float mostRate;
    float turnGain;
    float mostTurn; ///< Per time step.
    float stickFactor;
    float mostPitchUp;
    float mostPitchDown;
};

/// By `ChaseClass`.
constexpr ChaseTuning kTunings[] = {
    {1.3f, 0.4f, 15.0f, 0.85f, 0.2f, 0.075f, 0.05f, 0.8f, 0.785398f, 1.55334f},
    {1.3f, 0.4f, 15.0f, 0.85f, 0.2f, 0.075f, 0.05f, 0.8f, -0.18f, 0.7f},
    {1.1f, 0.1f, 11.0f, 0.85f, 0.2f, 0.075f, 0.05f, 0.75f, 0.785398f, 1.55334f},
    {0.9f, 0.1f, 15.0f, 0.9f, 0.05f, 0.005f, 0.05f, 1.0f, -0.2f, 1.22173f},
    {1.1f, 0.2f, 5.0f, 0.75f, 0.1f, 0.005f, 0.2f, 1.0f, 0.785398f, 1.55334f},
    {1.1f, 0.2f, 5.0f, 0.75f, 0.1f, 0.005f, 0.2f, 1.0f, 0.349066f, 1.22173f},
};

/// For the zoom settings from near to far.
constexpr float kBasePitches[][kNumCameraColumns] = {
    {0.12f, 0.08f, 0.15f, 0.08f, 0.08f},
    {0.1f, 0.08f, 0.3f, 0.08f, 0.08f},
    {0.065f, 0.05f, 0.15f, 0.06f, 0.08f},
};

// The model tests come first, so these models get their own tuning whatever `IsBike` or `IsBoat`
// answers for them.
ChaseClass ChaseClassOf(const CVehicle& vehicle) {
    if (vehicle.modelIndex == FixedModel::FireEngine) {
        return ChaseClass::FireEngine;
    }
    if (vehicle.modelIndex == FixedModel::ToyCar) {
        return ChaseClass::ToyCar;
    }
    if (IsToyHeliModel(vehicle.modelIndex)) {
        return ChaseClass::ToyHeli;
    }
    if (vehicle.IsBike()) {
        return ChaseClass::Bike;
    }
    return vehicle.IsBoat() ? ChaseClass::Boat : ChaseClass::Car;
}

// A remote-controlled vehicle uses the middle row whatever zoom the player has chosen. The range
// test also guards the table index: a zoom outside near to far gives no base pitch.
float BasePitchOf(const CVehicle& vehicle) {
    const int32_t zoom = vehicle.status == EntityStatus::RemoteControlled ? VehicleZoom::Middle : gCamera.m_vehicleZoom;
    if (zoom < VehicleZoom::Near || zoom > VehicleZoom::Far) {
        return 0.0f;
    }
    return kBasePitches[zoom - VehicleZoom::Near][CameraColumnOf(vehicle)];
}

// Zero for a vehicle without wheel data, which the callers then treat as having no wheel on the
// ground.
int WheelsOnGround(const CVehicle& vehicle) {
    const CWheeledVehicle* wheeled = vehicle.AsWheeled();
    return wheeled != nullptr ? wheeled->wheelsOnGround : 0;
}

// A plane needs one wheel down and a bike contact on all its lines. Handling classes without a
// case count as standing on the road, boats among them if they have a class of their own.
bool StandsOnRoad(const CVehicle& vehicle) {
    switch (vehicle.GetHandlingClass()) {
    case eHandlingClass::Heli:
        return false;
    case eHandlingClass::Plane:
        return WheelsOnGround(vehicle) > 0;
    case eHandlingClass::Bike:
        return WheelsOnGround(vehicle) >= CWheeledVehicle::kNumLines;
    default:
        return true;
    }
}

/// One frame of the view.
class ChaseFrame {
public:
    ChaseFrame(CCameraView& view, const CVehicle& vehicle) : view(view), vehicle(vehicle) {}

    // The tow points left in the view by the last frame are read first, to find the direction, and
    // laid anew in `PlaceCamera` for the next frame. Distances must come before a restart, which
    // uses them to lay the points. `Turn` goes before `Tilt`, which hands both angles to the
    // steadier.
    void Run() {
        SetDistances();
        // Kept in a variable because the field of view needs the answer too, and
        // `StartBehindVehicle` clears `resetPending`.
        const bool restarting = view.resetPending || gCamera.HasSwingRequest() || CPad::Player().Extra2Held();
        WidenFovWithSpeed(restarting);
        if (restarting) {
            StartBehindVehicle();
        }
        // The tow point stayed where it was while the vehicle moved on, so this direction swings
        // round gradually. With a tow of 15 units, a sideways move of 1 unit turns it by about
        // 0.067 radians.
        towed = (lookPoint - view.orbitNear).Normalised();
        HoldDistance();
        const CVector2D stick = ReadSticks();
        const float mostPitchUp = MostPitchUp();
        // The base pitch is taken off here and added again when `PlaceCamera` lays the tow point.
        // With a level tow and a base pitch of 0.1, the camera looks down by 0.1 but the next tow
        // point is laid at 0. Without the second half the camera would climb further each frame.
        const float wantedPitch = std::max(std::min(SafeAsin(towed.z) - basePitch, mostPitchUp), -tuning.mostPitchDown);
        Turn(stick.x);
        Tilt(stick.y, wantedPitch, mostPitchUp);
        PlaceCamera(wantedPitch);
        PullIn();
        ClearLens();

        gCamera.ClearSwingRequests();
        if (chaseClass == ChaseClass::Boat) {
            view.source.z = std::max(view.source.z, 1.0f);
        }
        view.ApplyHeightFloor(vehicle.GetPosition().z);
        // Worked out again because the steps since `PlaceCamera` may have moved the source, and
        // the view must still point at the look point.
        view.front = lookPoint - view.source;
        view.RebuildUpVector();
    }

private:
    bool IsRoadClass() const { return chaseClass <= ChaseClass::Bike; }

    // For a car box reaching 2 behind and 1 up, with a zoom distance of 1, the distance starts at
    // 1 + 1 + 4 = 6. The height is 1.3 - 0.4 = 0.9, which raises the look point, makes the
    // distance 6.9 and adds 0.27 / 6.9, about 0.039, to the base pitch.
    void SetDistances() {
        distance = kBaseDistance + gCamera.m_vehicleZoomDist + length;
        // A helicopter that is not remote-controlled lifts the look point along its own up axis,
        // so the point leans with the body. Distance and base pitch stay as they are.
        if (vehicle.GetHandlingClass() == eHandlingClass::Heli && vehicle.status != EntityStatus::RemoteControlled) {
            lookPoint += vehicle.GetUp() * (0.6f * box.max.z);
        } else if (const float height = tuning.heightFactor * box.max.z - tuning.heightOffset; height > 0.0f) {
            lookPoint.z += height;
            distance += height;
            basePitch += distance > 0.0f ? 0.3f * height / distance : 0.0f;
        }
        view.minDistance = 3.5f;
        // Also read when looking behind or aside from this view, as the distance from the vehicle.
        view.maxDistance = distance;
        const bool shortTow = gCamera.m_vehicleZoom == VehicleZoom::Near && IsRoadClass();
        // A shorter tow swings round faster. At the near zoom a car's 15 units become 9.75, but
        // the tow is kept at least as long as the camera distance.
        towDistance = std::max(distance, tuning.towDistance * (shortTow ? 0.65f : 1.0f));
    }

    void WidenFovWithSpeed(bool restarting) {
        constexpr float kFastSpeed = 0.4f;
        if (restarting) {
            view.fov = kDefaultFov;
            return;
        }
        // Forward speed above 0.4 widens the view while the line after this draws it back to the
        // default, so it settles where the two balance. At speed 0.6 the gain is 0.2 per time
        // step. Other vehicles only drift back.
        if (vehicle.IsCar() || vehicle.IsBike()) {
            view.fov += step * std::max(DotProduct(vehicle.moveSpeed, vehicle.GetForward()) - kFastSpeed, 0.0f);
        }
        view.fov = std::clamp(Lerp(kDefaultFov, view.fov, Decay(0.98f)), kDefaultFov, kWidestFov);
    }

    void StartBehindVehicle() {
        view.resetPending = false;
        view.probeThisFrame = true;
        view.headingRate = view.pitchRate = 0.0f;
        view.resetTimeMs = CFrameTimer::gameTime;
        // After a zone camera the present heading and pitch are kept and only the tow points are
        // laid anew, so the view carries on from where it looks.
        if (gCamera.m_zoneCameraEnded) {
            SetOrbit(view.pitch);
            return;
        }
        view.heading = HeadingBehind(vehicle.GetForward()) + (gCamera.m_frontRequest ? kPi : 0.0f);
        SetOrbit(0.0f);
        // A level tow leads `Run` to a wanted pitch of minus the base pitch, so starting there
        // leaves `Tilt` nothing to correct unless a limit steps in.
        view.pitch = -basePitch;
    }

    // Lays both points on one ray behind the look point. Despite the names, `orbitNear` is the tow
    // point and lies at least as far out as `orbitFar`, which marks the camera's unobstructed
    // place.
    void SetOrbit(float pitch) {
        const CVector front = OrbitFront(view.heading, pitch);
        view.orbitNear = lookPoint - front * towDistance;
        view.orbitFar = lookPoint - front * distance;
    }

    // Lets a vehicle come towards the camera without pushing it back. For a vehicle 1 unit long
    // and a distance of 14, a held distance of 12 is used as it is, while 8 is raised to 10. A
    // vehicle 4 long would need a distance above 40.
    void HoldDistance() {
        heldDistance = Distance(lookPoint, view.orbitFar);
        if (distance > kHeldLengths * length && heldDistance < distance) {
            distance = std::max(kHeldLengths * length, heldDistance);
        }
    }

    /// Beside a slow vehicle the camera may go only as low as keeps it above the road.
    float MostPitchUp() const {
        const CVector& forward = vehicle.GetForward();
        // The limit is for speeds below 0.2 (0.04 squared) and a view that rises against the
        // vehicle's own up direction. Otherwise the tuning decides.
        if (chaseClass == ChaseClass::FireEngine || vehicle.moveSpeed.LengthSquared() >= 0.04f ||
            !StandsOnRoad(vehicle) || DotProduct(UpFromHint(forward, kWorldUp), towed) <= 0.0f) {
            return tuning.mostPitchUp;
        }
        const float fromBehind = view.heading - HeadingBehind(forward);
        float slant = SafeAsin(std::abs(std::sin(fromBehind)));
        float reach = 1.5f - box.min.y;
        // Past the corner of the box the view crosses the vehicle's side, so angle and reach are
        // measured from there. With a half width of 1 and 2.5 behind, the corner is at about 22
        // degrees; a camera 60 degrees round gets a slant of 30 and a reach of 2.2 instead of 4.
        if (slant > std::atan2(box.max.x, -box.min.y)) {
            slant = std::max(kHalfPi - slant, 0.0f);
            reach = box.max.x + 1.2f;
        }
        const float height = lookPoint.z - vehicle.GetPosition().z + vehicle.GetHeightAboveRoad();
        // The vehicle's pitch stands in for the slope of the road: it counts fully from behind,
        // not at all from the side, and reversed from the front.
        float limit = std::atan2(height, 1.2f * reach / std::cos(slant)) + PitchOf(forward) * std::cos(fromBehind);
        // Sideways slope is added only with two wheels down and hardly any roll, since a car that
        // is tipping over says nothing about the road.
        if (vehicle.IsCar() && WheelsOnGround(vehicle) >= 2 &&
            std::abs(DotProduct(forward, vehicle.turnSpeed)) < 0.05f) {
            limit += PitchOf(vehicle.GetRight()) * std::cos(fromBehind + kHalfPi);
        }
        return limit;
    }

    /// Where the vehicle has no use for it, the left stick pushed fully up or down tilts the camera too.
    bool TiltsWithSteeringStick() const {
        const bool driven = vehicle.driver != nullptr && vehicle.driver->state == ePedState::InVehicle;
        CPad& pad = CPad::Player();
        // The sideways bound keeps ordinary steering from tilting the camera. A toy car needs no
        // driver inside; a car or fire engine does.
        return (chaseClass == ChaseClass::ToyCar || (chaseClass <= ChaseClass::FireEngine && driven)) &&
               std::abs(pad.SteerY()) > 125 && std::abs(pad.SteerX()) < 20;
    }

    /// The rates of heading (x) and pitch (y) that the player asks for.
    CVector2D ReadSticks() const {
        if (view.lookDirection != eLookDirection::Forward) {
            return {};
        }
        const CPad& pad = CPad::Player();
        CVector2D stick(SignedSquare(-pad.LookX()) * kStickHeadingRate, SignedSquare(pad.LookY()) * kStickPitchRate);
        if (TiltsWithSteeringStick()) {
            stick.y += SignedSquare(pad.SteerY()) * kStickPitchRate * 0.5f;
        }
        // While the gun is held, vertical stick input is dropped, and that includes the steering
        // stick's share added above. Turning still works.
        if (chaseClass == ChaseClass::FireEngine && pad.VehicleGunHeld()) {
            stick.y = 0.0f;
        }
        // Scaling by the field of view makes a wide picture turn faster in angle, so the stick
        // feels alike at any width.
        return stick * view.fov;
    }

    /// The towed heading, turned towards the line of travel as far as the vehicle moves across the picture.
    float WantedHeading() const {
        const CVector& velocity = vehicle.moveSpeed;
        const float towedHeading = HeadingBehind(towed);
        const float turn =
            velocity.Length2D() > 0.02f ? WrapRadiansClamped(HeadingBehind(velocity) - towedHeading) : 0.0f;
        // Speed along the line of sight asks for no turn, even in reverse. With the view along y
        // and a velocity of (0.3, 0.4), 0.3 goes across; a car's gain at step 1 gives a share of
        // 0.0225, and of a turn of 0.64 radians about 0.014 is taken, under the cap of 0.05.
        const float speedAcross = (velocity - towed * DotProduct(velocity, towed)).Length();
        const float share = std::min(tuning.turnGain * step * speedAcross, 1.0f);
        return WrapNear(towedHeading + ClampSize(share * turn, tuning.mostTurn * step), view.heading);
    }

    void Turn(float stick) {
        // Dividing by at least 1 keeps a short step from inflating the rate. At step 0.5 a gap of
        // 0.1 asks for a rate of 0.1 and so closes by half.
        const float wantedRate = (WantedHeading() - view.heading) / std::max(step, 1.0f) + tuning.stickFactor * stick;
        view.headingRate =
            DropTinyRate(Lerp(ClampSize(wantedRate, tuning.mostRate), view.headingRate, Decay(tuning.rateSmoothing)));
        // After a zone camera the heading follows the tow directly, without the rate or its limit.
        view.heading =
            WrapHeading(gCamera.m_zoneCameraEnded ? HeadingOf(towed) + kPi : view.heading + view.headingRate * step);
    }

    void Tilt(float stick, float wantedPitch, float mostPitchUp) {
        float wantedRate = (stick > 0.0f ? 0.5f * stick : stick) * tuning.stickFactor;
        // Draws the camera down towards the wanted pitch only when the vehicle is grounded and has
        // not come closer to the camera's last place.
        if (IsRoadClass() && distance <= heldDistance && wantedPitch < view.pitch && WheelsOnGround(vehicle) >= 2) {
            wantedRate += (wantedPitch - view.pitch) * 0.075f;
        }
        // Upward tilt gets half the rate, as it gets half the stick: 0.1 against 0.2 for a car.
        const float mostRate = wantedRate > 0.0f ? 0.5f * tuning.mostRate : tuning.mostRate;
        view.pitchRate =
            DropTinyRate(ClampSize(Lerp(wantedRate, view.pitchRate, Decay(tuning.rateSmoothing)), mostRate));
        // The pitch rate is not added here. `PlaceCamera` puts it into the next tow point, so the
        // stick shows a frame later through the wanted pitch, which this step approaches.
        view.pitch += ClampSize((wantedPitch - view.pitch) * (1.0f - Decay(kPitchSmoothing)), kMostPitchChange * step);
        view.LimitPitch(tuning.mostPitchDown, mostPitchUp);
        steadier.Steady(view.pitch, view.heading);
    }

    void PlaceCamera(float wantedPitch) {
        view.front = OrbitFront(view.heading, view.pitch);
        view.source = lookPoint - view.front * distance;
        view.lookAt = lookPoint;
        // Must be saved before `SetOrbit` overwrites the tow point.
        view.previousOrbitNear = view.orbitNear;
        SetOrbit(wantedPitch + basePitch + view.pitchRate * step);
    }

    /// At speed, traffic that crosses the line of sight is let pass.
    void PullIn() {
        // The slow average means a brief halt does not at once make other vehicles block the view.
        smoothedSpeed = Lerp(vehicle.moveSpeed.Length(), smoothedSpeed, Decay(0.99f));
        view.PullInToLineOfSight(lookPoint, distance,
                                 {.buildings = true,
                                  .vehicles = smoothedSpeed < 0.1f,
                                  .objects = true,
                                  .ignoreSeeThrough = true,
                                  .onlySolidObjects = true});
    }

    /// Narrows the near plane until it touches nothing; where that is not enough, moves in.
    void ClearLens() {
        constexpr int kMostPasses = 6;
        constexpr float kLeastNearClip = 0.1f;

        const float spread = TanHalfFov(view.fov) * 1.1f * CDrawSettings::aspectRatio;
        for (int pass = 0; pass < kMostPasses; ++pass) {
            const float nearClip = gCamera.GetNearClip();
            const float radius = nearClip * (pass == 0 ? spread : TanHalfFov(view.fov));
            const CVector centre = view.source + view.front * nearClip;
            if (CWorldGrid::FindEntityTouchingSphere(centre, radius, &vehicle, kAllButPeds) == nullptr) {
                return;
            }
            const CVector toContact = CWorldGrid::sphereContacts[0].point - view.source;
            // The near plane reaches sideways by its distance times the spread, so dividing by the
            // spread gives the distance at which its edge just meets the contact. With a spread of
            // 1 and a contact 0.2 off the axis, a near clip of 0.3 becomes 0.2.
            const float offAxis = (toContact - view.front * DotProduct(toContact, view.front)).Length();
            const float fitting = std::max(std::min(nearClip, offAxis / spread), kLeastNearClip);
            gCamera.SetNearClip(std::min(fitting, nearClip));
            // The exact comparison works because `std::max` hands back the constant itself. Each
            // such pass moves the camera 30 percent of the way to the look point.
            if (fitting == kLeastNearClip) {
                view.source = Lerp(view.source, lookPoint, 0.3f);
            }
        }
    }

    CCameraView& view;
    const CVehicle& vehicle;
    // The initialisers below build on one another in order of declaration: class, then tuning, and
    // box, then length. Reordering the members would read some before they are set.
    const ChaseClass chaseClass = ChaseClassOf(vehicle);
    const ChaseTuning& tuning = kTunings[ToUnderlying(chaseClass)];
    const CBox3D& box = vehicle.GetColModel().boundingBox;
    const float length = 2.0f * std::abs(box.min.y);
    const float step = CFrameTimer::timeStep;

    CVector lookPoint = vehicle.GetPosition();
    float basePitch = BasePitchOf(vehicle); ///< By which the camera rides above the line to the tow point.
    float distance = 0.0f;                  ///< Units from the look point to the camera.
    float towDistance = 0.0f;
    float heldDistance = 0.0f; ///< Units to where the camera would be had it not moved.
    CVector towed;             ///< Unit direction from the tow point to the look point.
};

} // namespace

// The frame object lives for one call, so what must last until the next frame is kept in the view
// or in the file's two variables. `target` must be set; one that is not a vehicle leaves the view
// unchanged.
void CCameraView::FollowVehicle() {
    if (const CVehicle* vehicle = target->AsVehicle()) {
        ChaseFrame(*this, *vehicle).Run();
    }
}
