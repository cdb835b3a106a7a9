// Rises above the dead player, looking straight down and turning.

#include "control/camera/Camera.h"
#include "control/camera/CameraMath.h"
#include "control/camera/CameraObstruction.h"
#include "effects/water/WaterSurface.h"
#include "peds/Ped.h"
#include "world/collision/CollisionModel.h"

using namespace CameraMath;

namespace {

constexpr float kStartHeight = 2.0f;
constexpr float kLeastHeightOverWater = 1.5f;
constexpr float kRisePerStep = 0.04f;
constexpr float kMsPerTurn = 5000.0f;

// Expects a vehicle or a ped, which `KilledView` checks first. A ped without a render object has
// no bones to ask, so its position serves instead.
CVector PointOnBody(const CEntity& body) {
    if (body.IsVehicle()) {
        return Raised(body.GetPosition(), body.GetColModel().boundingBox.max.z);
    }
    return body.renderObject != nullptr ? body.AsPed()->GetBonePosition(PedBodyPart::Torso) : body.GetPosition();
}

} // namespace

void CCameraView::KilledView() {
    const CEntity* body = gCamera.m_target;
    if (body == nullptr || (!body->IsVehicle() && !body->IsPed())) {
        return;
    }
    lookAt = PointOnBody(*body);
    if (resetPending) {
        resetPending = false;
        // The turn is timed from here, so it starts at zero with each reset.
        gCamera.m_modeTimer = CFrameTimer::gameTime;
        source = Raised(lookAt, kStartHeight);
        if (float water = 0.0f; CWaterSurface::GetWaterLevelNoWaves(water, source.x, source.y)) {
            source.z = std::max(source.z, water + kLeastHeightOverWater);
        }
    } else if (CWorldGrid::FindEntityTouchingSphere(Raised(source, 0.2f), 0.3f, body, kAllButPeds) == nullptr) {
        // The camera climbs only while a small sphere just above it is free, and so stops under a
        // ceiling.
        source.z += kRisePerStep * CFrameTimer::timeStep;
    }

    // A quarter turn takes 1250 ms.
    const float turn = static_cast<float>(CFrameTimer::gameTime - gCamera.m_modeTimer) * kTwoPi / kMsPerTurn;
    // The view is exactly vertical, so world up cannot tell which way the picture stands. The
    // body's level right axis, turned by the angle, gives `up` instead.
    const CVector right = Flattened(CrossProduct(body->GetForward(), kWorldUp));
    front = -kWorldUp;
    up = UnitCross(CMatrix::RotationZ(turn).RotateVector(right), front);
    source = gCamera.AvoidObstructions(source, lookAt, fov);
    gCamera.m_pushActive = false;
}
