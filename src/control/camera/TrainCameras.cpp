// Shows the player's train from fixed places along its track.

#include "base/FrameTimer.h"
#include "control/camera/Camera.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "vehicles/Train.h"

namespace {

// A marker in the node data, compared exactly: the camera follows the train instead of looking at
// a fixed point.
constexpr CVector kLookAtTrain{999.0f, 999.0f, 999.0f};
constexpr float kStandingSpeed = 0.001f; ///< Units per time step.

// One track's nodes are held at a time, so loading either list clears the other's flag. The
// current node returns to 0, because the old index belonged to the old list.
void LoadNodesOfTrack(CCamera& camera, bool trackB) {
    if (trackB ? camera.m_train2NodesLoaded : camera.m_trainNodesLoaded) {
        return;
    }
    camera.LoadNodeFile(trackB ? "Train2" : "Train");
    camera.m_trainNodesLoaded = !trackB;
    camera.m_train2NodesLoaded = trackB;
    camera.m_modeTimer = CFrameTimer::gameTime;
    camera.m_currentNode = 0;
}

/// Where boxes overlap, the node in use keeps the train.
const CCameraNode* FindNode(CCamera& camera, const CTrain& train) {
    // Starts at the current node and wraps round: with 5 nodes and node 3 in use, the order is 3,
    // 4, 0, 1, 2. An empty list skips the loop, and with it the division by zero.
    for (int32_t tried = 0; tried < camera.m_nodeCount; ++tried) {
        const int32_t index = (camera.m_currentNode + tried) % camera.m_nodeCount;
        const CCameraNode& node = camera.m_nodes[index];
        if (train.InsideBox(node.boxMin.x, node.boxMin.y, node.boxMin.z, node.boxMax.x, node.boxMax.y, node.boxMax.z)) {
            camera.m_currentNode = index;
            return &node;
        }
    }
    return nullptr;
}

void FilmFromNode(CCamera& camera, const CCameraNode& node, CTrain& train) {
    camera.SetFixedSource(node.position, {});
    if (node.lookPoint == kLookAtTrain) {
        camera.SetTarget(&train, eCamMode::FixedPoint, eCamTransition::Cut, eCamRequester::Script);
    } else {
        camera.SetTargetPoint(node.lookPoint, eCamTransition::Cut, eCamRequester::Script);
    }
    // As an override, because the frame's near clip is set afresh after the mode choice.
    camera.SetNearClipOverride(node.nearClip > 0.0f ? node.nearClip : kDefaultNearClip);
}

void FilmPassenger(CCamera& camera, const CTrain& train) {
    camera.SetTarget(GetCurrentPlayerPed(), eCamMode::FollowPed, eCamTransition::Cut, eCamRequester::Script);
    // Drops the near clip that FilmFromNode may have set for an earlier shot.
    camera.m_nearClipOverride = false;
    // Undoes the widescreen that EnterTrainMode switched on just before, so this must run after
    // it.
    if (train.doors[0].IsFullyOpen()) {
        camera.SetWidescreenOff();
    }
}

} // namespace

void CCamera::EnterTrainMode() {
    CVehicle* vehicle = m_target != nullptr ? m_target->AsVehicle() : nullptr;
    CTrain* train = vehicle != nullptr ? vehicle->AsTrain() : nullptr;
    // Nothing has been changed yet if the target is not a train.
    if (train == nullptr) {
        return;
    }
    m_fovOverride = true;
    m_trainMode = true;
    LoadNodesOfTrack(*this, train->onTrackB);

    const CCameraNode* node = FindNode(*this, *train);
    if (node != nullptr) {
        SetWidescreenOn();
    }
    // The speed is taken along the train's forward direction, so a train rolling backwards counts
    // as standing too. A moving train outside every box leaves the previous shot in place.
    if (DotProduct(train->moveSpeed, train->GetForward()) < kStandingSpeed) {
        FilmPassenger(*this, *train);
    } else if (node != nullptr) {
        FilmFromNode(*this, *node, *train);
    }
}
