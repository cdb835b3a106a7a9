/*
 * Drives one shared camera through a frame: it settles the target and mode, runs the active view,
 * turns the result into a pose, corrects that pose and hands the final matrix to the render
 * camera. The pose is a copy, so the wall pull and the wobble alter the picture without feeding
 * back into the view. The shake comes later and moves only the finished matrix. The helpers share
 * state through the camera object, so their order in Tick matters: the field of view must be set
 * before the draw distance is worked out, and a look round is undone only once the picture is
 * placed.
 */
#include "control/camera/Camera.h"

#include "base/Convert.h"
#include "base/Random.h"
#include "control/camera/CameraBlend.h"
#include "control/camera/CameraMath.h"
#include "control/camera/CameraObstruction.h"
#include "effects/ScanLines.h"
#include "effects/particles/ParticlePool.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/menus/Options.h"
#include "frontend/text/DrawSettings.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/renderer/AttributeZones.h"
#include "render/scene/SceneCamera.h"
#include "render/scene/SceneFrame.h"
#include "streaming/cutscene/Cutscene.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"

#include <utility>

using namespace CameraMath;

CCamera gCamera;

namespace {

// About 17 degrees; a faster turn counts as a cut.
constexpr float kJumpCutTurn = 0.3f; ///< Radians in one frame.

/// What a reset of the camera leaves alone: the mode choice's memory, the shot sequences, the clip distances last
/// seen and the wobble's phase.
void KeepSessionState(CCamera& camera, const CCamera& old) {
    camera.m_chosenMode = old.m_chosenMode;
    camera.m_playerWasArrested = old.m_playerWasArrested;
    camera.m_arrestCameraArmed = old.m_arrestCameraArmed;
    camera.m_aimTransitionPlaced = old.m_aimTransitionPlaced;
    camera.m_cinematicRunning = old.m_cinematicRunning;
    camera.m_cinematicApplied = old.m_cinematicApplied;
    camera.m_vehicleSequence = old.m_vehicleSequence;
    camera.m_boatSequence = old.m_boatSequence;
    camera.m_nearClip = old.m_nearClip;
    camera.m_farClip = old.m_farClip;
    camera.m_wobblePhase = old.m_wobblePhase;
}

// Used only while the menu is active. Any other reset drops the fade and leaves the default, a
// solid screen with no fade running.
void KeepRunningFade(CCamera& camera, const CCamera& old) {
    camera.m_fading = old.m_fading;
    camera.m_hasFaded = old.m_hasFaded;
    camera.m_fadeDirection = old.m_fadeDirection;
    camera.m_fadeDuration = old.m_fadeDuration;
    camera.m_audioFading = old.m_audioFading;
    camera.m_audioFadeDirection = old.m_audioFadeDirection;
    camera.m_audioFadeLevel = old.m_audioFadeLevel;
}

// The camera's own target is filled first because the views borrow it. It stays null when there is
// no player ped, so later steps still test it.
void FillMissingTargets(CCamera& camera) {
    if (camera.m_target == nullptr) {
        camera.m_target = GetCurrentPlayerPed();
    }
    for (CCameraView* view : {&camera.ActiveView(), &camera.OtherView()}) {
        if (view->target == nullptr) {
            view->target = camera.m_target;
        }
    }
}

void UpdateWidescreen(CCamera& camera) {
    if (!camera.m_wideScreenOn) {
        return;
    }
    // Reading the request also clears it, so one request ends widescreen once.
    if (std::exchange(camera.m_wideScreenOffRequest, false)) {
        camera.m_wideScreenOn = false;
    }
    camera.m_letterboxAmount = 0.0f;
}

void RunActiveView(CCamera& camera) {
    CCameraView& view = camera.ActiveView();
    // Starting from the default each frame makes any lowering by the view last one frame only. The
    // script's override below comes after the view has run, so it wins over the view's choice.
    camera.SetNearClip(kDefaultNearClip);
    const float headingBefore = HeadingOf(view.front);
    view.RunMode();
    view.UpdateClearanceHeights();

    // The test is strict: a 1000 ms blend still runs at exactly 1000 ms and ends on the first
    // frame after that. Since this precedes the pose, that frame already shows the plain view. The
    // look point's own duration plays no part in ending the blend.
    if (camera.m_interpolating && CFrameTimer::gameTime - camera.m_blendStartTime > camera.m_blendSourceDuration) {
        camera.m_interpolating = camera.m_blendFromOutput = camera.m_holdSwitch = false;
    }
    if (camera.m_nearClipOverride) {
        camera.SetNearClip(camera.m_nearClipOverrideValue);
    }
    // Headings of 3.1 and -3.1 differ by 6.2, but wrapped that is a turn of only about 0.08, so
    // crossing the seam is no cut. The flag is only raised here; Tick clears it at the start of
    // the frame.
    if (std::abs(WrapRadiansClamped(HeadingOf(view.front) - headingBefore)) > kJumpCutTurn) {
        camera.m_jumpCut = true;
    }
}

// Looking round in a vehicle shows the view directly even during a blend. The blend is not
// cancelled, and its clock runs on meanwhile.
CCameraPose PoseOfFrame(CCamera& camera) {
    const CCameraView& view = camera.ActiveView();
    const bool looksRoundInVehicle =
        camera.m_target != nullptr && camera.m_target->IsVehicle() && view.lookDirection != eLookDirection::Forward;
    if (camera.m_interpolating && !looksRoundInVehicle) {
        return StepCameraBlend(camera);
    }
    CCameraPose pose{view.source, view.front, view.up, view.fov};
    // The order matters: the source moves first, the front is then aimed from the new place so the
    // look point stays centred, and the up vector is fitted to that front last.
    if (camera.m_pushActive) {
        pose.source += camera.m_pushVector;
        pose.front = (view.lookAt - pose.source).Normalised();
        pose.up = UpFromHint(pose.front, pose.up);
    }
    return pose;
}

/// The views keep out of walls by themselves, but the path between two of them does not.
void PullBlendOutOfWalls(CCamera& camera, CCameraPose& pose) {
    // Cameras with a fixed place or look point, and those the player does not control, are left
    // where they were put.
    if (!camera.m_interpolating || camera.m_useFixedLookPoint || !camera.m_playerControlled ||
        CAttributeZones::IsPlayerInFixedCameraZone() || camera.m_zoneCameraActive || camera.m_target == nullptr) {
        return;
    }
    if (const auto hit =
            FindCameraHit(camera.m_target->GetPosition(), pose.source, {.buildings = true, .objects = true})) {
        // The camera now sits on the surface it hit, so the near clip has to shrink or close
        // geometry would be cut open. The direction of view is kept.
        pose.source = hit->point;
        camera.SetNearClip(kNearestClip);
    }
}

void ApplyWobble(CCamera& camera, CCameraPose& pose) {
    constexpr float kDegreesPerFrame = 5.0f;
    constexpr float kWidestFov = 170.0f;
    constexpr int kTableSize = CParticlePool::kTableSize;

    const float amount = camera.m_screenFilter.effectAmount;
    // Written this way round, the test also rejects a NaN, which would otherwise reach the table
    // index.
    if (!(amount > 0.0f)) {
        return;
    }
    // Degrees become a table position: a phase of 90 gives a quarter of the table. The remainder
    // keeps the index inside the table. At 5 degrees a frame a full cycle takes 72 frames, and the
    // phase stands still while the effect is off.
    const int index = SaturatingCast<int>(camera.m_wobblePhase * kTableSize / 360.0f) % kTableSize;
    camera.m_wobblePhase = std::fmod(camera.m_wobblePhase + kDegreesPerFrame, 360.0f);
    const float sine = CParticlePool::SinTable[index];
    const float cosine = CParticlePool::CosTable[index];

    // Only the picture widens: a view that carries its field of view over would compound the factor.
    pose.fov = std::min(pose.fov * (1.0f + amount), kWidestFov);
    pose.source -= CVector(cosine, 0.0f, sine) * (0.02f * amount);
    pose.up = (pose.up + CVector(cosine, sine, 0.0f) * (0.05f * amount)).Normalised();
    pose.front = (pose.front - CVector(cosine, sine, 0.0f) * (0.1f * amount)).Normalised();
}

void ApplyShake(CCamera& camera) {
    constexpr float kDecayPerMs = 0.00028f;
    constexpr int32_t kWeakestFilter = 25;
    constexpr int32_t kStrongestFilter = 150;

    const auto elapsed = static_cast<float>(CFrameTimer::gameTime - camera.m_shakeStartTime);
    // The decay is linear and the stored strength is never changed here. A shake of 1.0 is down to
    // 0.72 after one second and gone after about 3.6 seconds.
    const float strength = std::clamp(camera.m_shakeStrength - kDecayPerMs * elapsed, 0.0f, CCamera::kMaxShake);
    const float unitsPerStep = strength * 0.1f;
    // One random number serves all three axes, four bits each. Every group of bits gives -7 to 8
    // steps, so at strength 1.0 an axis moves between -0.7 and 0.8 units.
    const int32_t bits = Random_Next();
    for (int axis = 0; axis < 3; ++axis) {
        camera.m_matrix.position[axis] += static_cast<float>(((bits >> (4 * axis)) & 15) - 7) * unitsPerStep;
    }

    CScreenFilter& filter = camera.m_screenFilter;
    // The aiming filter takes precedence over the shake's. Strength 0.4 gives an alpha of 102 + 25
    // = 127, and from about 0.49 upwards it stays at 150.
    if (unitsPerStep > 0.0f && filter.presetIndex != eFilterPreset::Aiming) {
        filter.presetIndex = eFilterPreset::Shake;
        filter.alpha = std::min(SaturatingCast<int32_t>(strength * 255.0f) + kWeakestFilter, kStrongestFilter);
    } else if (filter.presetIndex == eFilterPreset::Shake) {
        filter.presetIndex = eFilterPreset::None;
        filter.alpha = -1;
    }
}

void PlaceRenderCamera(CCamera& camera) {
    const CMatrix& matrix = camera.m_matrix;
    // Recorded even without a render camera, so GetPosition still answers.
    camera.m_renderPosition = matrix.position;
    SceneFrame* frame = camera.m_renderCamera != nullptr ? camera.m_renderCamera->GetFrame() : nullptr;
    if (frame != nullptr) {
        // Rebuilding each row from x, y and z keeps the fourth component of the camera's vectors
        // out of the frame.
        const auto row = [](const CVector& v) { return CVector(v.x, v.y, v.z); };
        frame->localMatrix = {row(matrix.right), row(matrix.up), row(matrix.forward), row(matrix.position)};
        frame->MarkDirty();
    }
}

bool IsPlayerFlying() {
    const CVehicle* vehicle = GetCurrentPlayerVehicle();
    return vehicle != nullptr &&
           (vehicle->handling->Has(HandlingFlag::Heli) || vehicle->handling->Has(HandlingFlag::Plane));
}

/// Zooming in and flying high both bring distant things into view.
void UpdateDrawDistance(CCamera& camera) {
    constexpr float kFlyingHeight = 55.0f;
    constexpr float kHeightToDouble = 60.0f;
    constexpr float kLargestMultiplier = 2.0f;

    float multiplier = 1.0f;
    if (!CutsceneRunning || CutsceneScalesDrawDistance) {
        // Half the default field of view doubles the distance in widescreen. Without widescreen
        // the default view already gives 4/3.
        multiplier = kDefaultFov / CDrawSettings::fieldOfView * (gOptions.wideScreen ? 1.0f : 4.0f / 3.0f);
        const CPlayerPed* player = GetCurrentPlayerPed();
        const float height = (camera.m_matrix.position.z - kFlyingHeight) / kHeightToDouble;
        if ((height > 0.0f && IsPlayerFlying()) || (player != nullptr && player->attachment.entity != nullptr)) {
            // A camera at height 85 gives (85 - 55) / 60 = 0.5, so the multiplier grows by half.
            // An attached player gets here at any height, hence the floor of 0, which stops a low
            // camera from shrinking the distance.
            multiplier += multiplier * std::max(height, 0.0f);
            // A near clip that an earlier step has lowered is left alone.
            if (camera.GetNearClip() >= kDefaultNearClip) {
                camera.SetNearClip(kDefaultNearClip + kDefaultNearClip * std::min(height, 1.0f));
            }
        }
        multiplier = std::min(multiplier, kLargestMultiplier);
    }
    camera.m_rawLodMultiplier = multiplier;
    camera.m_lodMultiplier = multiplier;

    if (camera.m_renderCamera != nullptr) {
        camera.m_nearClip = camera.m_renderCamera->GetNearClip();
        camera.m_farClip = camera.m_renderCamera->GetFarClip();
    }
}

void SampleMovement(CCamera& camera) {
    const CVector& position = camera.m_matrix.position;
    // The exchange stands first so that the request is used up even on a frame with a jump cut.
    // Restarting from the present position keeps the jump itself out of the sum.
    if (std::exchange(camera.m_resetMovement, false) || camera.m_jumpCut) {
        camera.m_lastSamplePosition = position;
        camera.m_movementSum = 0.0f;
        camera.m_speedCount = 0;
    }
    camera.m_movementSum += Distance(position, camera.m_lastSamplePosition);
    camera.m_lastSamplePosition = position;
    // Movements of 0.1, 0.2, 0.3 and 0.2 over four frames average 0.2. Between samples the
    // previous average stands.
    if (++camera.m_speedCount >= camera.m_speedPeriod) {
        camera.m_averageMovement = camera.m_movementSum / static_cast<float>(camera.m_speedCount);
        camera.m_movementSum = 0.0f;
        camera.m_speedCount = 0;
    }
}

/// A look round lasts one frame: the views go on from where they stood, and the player steers as before.
void UndoLookRound(CCamera& camera) {
    CCameraView& view = camera.ActiveView();
    CCameraView& other = camera.OtherView();
    if (view.mode == eCamMode::TopDownOnFoot) {
        return;
    }
    // Worked out once, so if both cases below apply they set the same heading instead of turning
    // it twice.
    const float reversedHeading = camera.m_heading + kPi;
    if (view.lookDirection != eLookDirection::Forward) {
        view.source = view.previousSource;
        camera.m_heading = reversedHeading;
    }
    if (camera.m_interpolating && other.target != nullptr && !other.target->IsVehicle() && camera.m_target != nullptr &&
        camera.m_target->IsPed() && other.lookDirection != eLookDirection::Forward) {
        other.source = view.previousSource;
        camera.m_heading = reversedHeading;
    }
}

} // namespace

void CCamera::ResetAll() {
    // Everything not copied back below returns to its default, including the bound render camera,
    // which is null until BindRenderCamera is called again.
    const CCamera old = std::exchange(*this, CCamera());
    m_target = GetCurrentPlayerEntity();
    // Full alpha matches the default fade level of 255.
    m_fadeColour = old.m_fadeColour.WithAlpha(255);
    m_fadeHold = old.m_fadeHold;
    KeepSessionState(*this, old);
    m_screenFilter = old.m_screenFilter;
    m_screenFilter.Reset();
    if (gFrontEnd.menuActive) {
        KeepRunningFade(*this, old);
    }
    if (CScanLines::flashActive) {
        m_playerMode = old.m_playerMode;
        m_playerModeParam1 = old.m_playerModeParam1;
        m_playerModeParam2 = old.m_playerModeParam2;
    }
    ClearPlayerModeRequest();
}

// The camera is not owned. The screen filter is given the same pointer, so both change together.
void CCamera::BindRenderCamera(SceneCamera* camera) {
    m_renderCamera = camera;
    m_screenFilter.SetCamera(camera);
}

float CCamera::GetNearClip() const {
    return m_renderCamera != nullptr ? m_renderCamera->GetNearClip() : m_nearClip;
}

void CCamera::SetNearClip(float distance) {
    m_nearClip = distance;
    if (m_renderCamera != nullptr) {
        m_renderCamera->SetNearClip(distance);
    }
}

void CCamera::SetFarClip(float distance) {
    m_farClip = distance;
    if (m_renderCamera != nullptr) {
        m_renderCamera->SetFarClip(distance);
    }
}

void CCamera::Tick() {
    // Cleared before any step can raise it, because SampleMovement reads it later in the same
    // frame.
    m_jumpCut = false;
    // Must be taken before the matrix is rebuilt below.
    m_previousPosition = m_matrix.position;
    if (m_playerControlled || m_trainMode || m_requester == eCamRequester::Game) {
        UpdateTarget();
    }
    FillMissingTargets(*this);
    ChooseModeAndTarget();
    ProcessFade();
    ProcessAudioFade();
    UpdateWidescreen(*this);
    RunActiveView(*this);

    CCameraPose pose = PoseOfFrame(*this);
    PullBlendOutOfWalls(*this, pose);
    ApplyWobble(*this, pose);
    m_matrix = CMatrix(CrossProduct(pose.up, pose.front), pose.front, pose.up, pose.source);
    ApplyShake(*this);

    // The side planes are built from the field of view of the frame before.
    UpdateViewMatrix();
    // UpdateDrawDistance divides by this value, so it has to be set first.
    CDrawSettings::SetFieldOfView(pose.fov);
    PlaceRenderCamera(*this);
    UpdateHeadroom();
    UpdateDrawDistance(*this);
    SampleMovement(*this);
    UndoLookRound(*this);
    m_justRestored = false;
    // The push holds for one frame; left on, it would shift a later pose by an outdated vector.
    m_pushActive = false;
}

void CCamera::ProcessScreenFilter() {
    m_screenFilter.Process(m_renderCamera);
}
