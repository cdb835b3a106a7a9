// A camera bolted to its target, rolling slowly from side to side.

#include "control/camera/CameraMath.h"
#include "control/camera/CameraView.h"
#include "peds/Ped.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/Vehicle.h"
#include "world/collision/CollisionModel.h"

using namespace CameraMath;

namespace {

// In the target's frame.
constexpr CVector kPedOffset{-0.3f, -0.5f, 0.1f};
// Negative x is left of the target and negative y behind it, so this sits to the left, behind and
// slightly above.
constexpr CVector kAircraftOffset{-1.55f, -2.3f, 0.3f};
constexpr CVector kBehindHelmsman{-0.5f, -0.8f, 0.3f};
constexpr CVector kOverPoliceCabin{0.2f, -0.2f, 0.3f};
constexpr float kBehindCentre = 2.3f;
constexpr float kAboveCentre = 0.3f;

/// Sideways along the picture's level right, ahead along the boat, and upright, however the boat lies.
CVector BoatOffset(const CVehicle& boat, const CVector& offset) {
    // The cross product with world up has no vertical part and is scaled to unit length, so a
    // rolling boat neither tilts nor shortens the sideways offset.
    const CVector levelRight = UnitCross(boat.GetForward(), kWorldUp);
    return Raised(levelRight * offset.x + boat.GetForward() * offset.y, offset.z);
}

void PlaceOnBoat(CCameraView& view, const CVehicle& boat) {
    // With nobody at the helm, the place that PlaceOnVehicle has already set is kept and only
    // lifted, so that must be set before this call.
    if (boat.driver == nullptr) {
        view.source.z += 0.6f;
        return;
    }
    view.source = boat.driver->GetBonePosition(PedBodyPart::Head) + boat.moveSpeed * CFrameTimer::timeStep +
                  BoatOffset(boat, kBehindHelmsman);
    if (boat.modelIndex == FixedModel::PoliceBoat) {
        // Added to the helmsman's offset, not used in its place: together they make 0.3 left, 1.0
        // behind and 0.6 up from the head.
        view.source += BoatOffset(boat, kOverPoliceCabin);
    }
}

/// Returns what the picture's up is before the roll.
CVector PlaceOnVehicle(CCameraView& view, const CVehicle& vehicle) {
    const float leftSide = vehicle.GetColModel().boundingBox.min.x;
    const eHandlingClass kind = vehicle.GetHandlingClass();
    // A left side at -1.0 gives x = -1.33, just outside the body. Aircraft, bikes and boats with a
    // driver replace this below.
    view.source = vehicle.matrix.TransformPoint({leftSide - 0.33f, -kBehindCentre, kAboveCentre});
    view.front = vehicle.GetForward();
    if (kind == eHandlingClass::Heli || kind == eHandlingClass::Plane) {
        view.source = vehicle.matrix.TransformPoint(kAircraftOffset);
        return vehicle.GetUp();
    }
    if (vehicle.IsBike()) {
        // Up crossed with the bike's right is its heading made level, so a wheelie does not tip
        // the view.
        view.front = UnitCross(kWorldUp, vehicle.GetRight());
        view.source = Raised(
            vehicle.GetPosition() + vehicle.GetRight() * (leftSide - 0.2f) - view.front * kBehindCentre, kAboveCentre);
    } else if (vehicle.IsBoat()) {
        PlaceOnBoat(view, vehicle);
    }
    return kWorldUp;
}

} // namespace

void CCameraView::AttachedView() {
    constexpr uint32_t kMsPerRoll = 0x20000;
    constexpr float kMostRoll = 0.4f;

    fov = kDefaultFov;
    CVector upright = kWorldUp;
    if (const CVehicle* vehicle = target->AsVehicle()) {
        upright = PlaceOnVehicle(*this, *vehicle);
    } else {
        source = target->matrix.TransformPoint(kPedOffset);
        front = {1.0f, 0.0f, 0.0f};
    }
    // The modulo comes before the conversion to float, which would lose milliseconds in a large
    // clock value. One roll takes 131072 ms: 0.4 radians at 0, level at 32768, -0.4 at 65536, and
    // no jump at the wrap.
    const float roll =
        kMostRoll * std::cos(static_cast<float>(CFrameTimer::gameTime % kMsPerRoll) * kTwoPi / kMsPerRoll);
    up = UnitCross(front, upright) * std::sin(roll) + UpFromHint(front, upright) * std::cos(roll);
    lookAt = source + front * kBehindCentre;
}
