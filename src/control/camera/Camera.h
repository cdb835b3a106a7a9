#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/Matrix.h"
#include "base/RgbaColour.h"
#include "base/Vector.h"
#include "control/camera/CameraTypes.h"
#include "control/camera/CameraView.h"
#include "render/renderer/ScreenFilter.h"
#include "world/PointerWatch.h"

class CEntity;
class CGarage;
class IFile;
class SceneCamera;

/// A fixed place from which a passing train is filmed.
struct CCameraNode {
    CVector position{0.0f, 0.0f, 0.0f, 1.0f};  ///< Where the camera stands.
    CVector lookPoint{0.0f, 0.0f, 0.0f, 1.0f}; ///< (999, 999, 999) means the train itself.
    CVector boxMin{0.0f, 0.0f, 0.0f, 1.0f};    ///< The node applies while the train is inside this box.
    CVector boxMax{0.0f, 0.0f, 0.0f, 1.0f};    ///< The box's other corner.
    float reservedValue = 0.0f;                ///< Kept as the file gives it; nothing reads it.
    float nearClip = 0.0f;                     ///< Units.
};

/// How far a sequence of cinematic shots has got.
struct CShotSequenceState {
    int32_t position = -1;      ///< One past the last shot stands for the fallback.
    uint32_t shotStartTime = 0; ///< When the running shot began.
};

/// The one game camera: it chooses a mode and a target, blends between views, and owns the screen fade, the shake
/// and the widescreen bars. Angles are radians and times game milliseconds unless said otherwise.
class CCamera {
public:
    static constexpr int kMaxNodes = 50;
    static constexpr int32_t kNoShot = 21;
    static constexpr float kMaxShake = 2.0f;

    // Life cycle.
    void ResetAll();
    void BindRenderCamera(SceneCamera* camera);
    void Tick();
    void ProcessScreenFilter();

    // What the player sees.
    const CVector& GetPosition() const { return m_renderPosition; }
    CCameraView& ActiveView() { return m_views[m_activeView]; }
    const CCameraView& ActiveView() const { return m_views[m_activeView]; }
    CCameraView& OtherView() { return m_views[1 - m_activeView]; }
    eCamMode ActiveMode() const { return ActiveView().mode; }
    bool HadJumpCut() const { return m_jumpCut; }
    bool SphereInView(const CVector& centre, float radius) const;
    bool SphereInFrustumOfMatrix(const CVector& centre, const CMatrix& viewMatrix, float radius) const;
    /// `Forward` in every mode that has no look controls.
    eLookDirection GetLookDirection() const;
    bool IsLookingAsideInCloseView() const;
    bool IsLookingForwardInCloseView() const;

    // Aiming.
    /// The ray through the crosshair, from its point nearest to `from`. False while the player looks behind.
    bool GetAimRay(const CVector& from, CVector& start, CVector& end, float range) const;
    float GetAimPitch() const;
    void RequestPlayerMode(eCamMode mode, int16_t param1 = 0, int16_t param2 = 0);
    void ClearPlayerModeRequest();
    bool IsAimingModeRequested() const { return IsFirstPersonAimMode(m_playerMode); }
    /// The mode that the player's weapon asks for; `None` for none.
    eCamMode RequestedPlayerMode() const { return m_playerMode; }
    void SetPlayerAimPoint(const CVector& point) { m_playerAimPoint = point; }

    // Taking the camera over, and giving it back.
    /// A null entity means the player, or the player's vehicle.
    void SetTarget(CEntity* entity, eCamMode mode, eCamTransition transition, eCamRequester requester);
    void SetTargetPoint(const CVector& point, eCamTransition transition, eCamRequester requester);
    void SetFixedSource(const CVector& position, const CVector& tilt);
    void SetNearClipOverride(float nearClip);
    void SetCustomBlend(int32_t durationMs, float firstPercent, float secondPercent);
    void SetScriptValue(float value) {
        m_scriptValue = value;
        m_scriptValueSet = true;
    }
    void SetScriptZoom(int level);
    void SetScriptOnFootZoom(int level);
    /// Back to the player, with a blend where the modes allow one.
    void Restore();
    /// Back to the player at once. Only `force` interrupts a spline path.
    void RestoreWithJumpCut(bool force = false);
    void RequestBehindPlayer() { m_behindPlayerRequest = true; }
    void RequestFrontOfPlayer() { m_frontRequest = true; }

    // The spline path of a cutscene.
    void LoadSplineData(IFile& file);
    void FreeSplineData();
    void StartSplinePath(eCamTransition transition);
    void FinishSpline();
    uint32_t GetSplineDuration() const;
    float GetSplineProgress() const { return m_splineProgress; }
    void SetSceneOffset(const CVector& offset) { m_sceneOffset = offset; }

    // Fades, shake and widescreen.
    void BeginFade(eFadeDirection direction, float seconds);
    void ProcessFade();
    void SetFadeColour(uint8_t red, uint8_t green, uint8_t blue);
    eFadeState FadeState() const;
    eFadeDirection GetFadeDirection() const;
    bool IsFading() const { return m_fading; }
    bool GetFadeStarted() const { return m_hasFaded; }
    void Shake(float strength);
    /// Weaker with the distance from the point; nothing from 100 units on.
    void ShakeAt(float strength, const CVector& point);
    void SetWidescreenOn();
    void SetWidescreenOff();
    void DrawLetterboxBars() const;

    // For the views. Until a render camera is bound, the clip distances are only remembered.
    float GetNearClip() const;
    void SetNearClip(float distance);
    void SetFarClip(float distance);
    /// The place from which `lookAt` can be seen, as near to `wanted` as buildings and objects allow. Also lowers the
    /// near clip, and works out the push that frees the lens.
    CVector AvoidObstructions(const CVector& wanted, const CVector& lookAt, float fov);
    bool HasSwingRequest() const { return m_behindPlayerRequest || m_frontRequest; }
    void ClearSwingRequests() { m_behindPlayerRequest = m_frontRequest = false; }
    /// Turns a pedestrian target to face along a direction of view.
    void TurnTargetPedAlong(const CVector& direction);

    // The steps of Tick.
    void UpdateTarget();
    void ChooseModeAndTarget();
    /// Starts a blend from the present picture to a mode.
    void SwitchMode(eCamMode mode);
    /// Hands the target and the fixed points to the active view.
    void PassRequestToView();
    void ProcessAudioFade();
    void UpdateViewMatrix();
    void UpdateHeadroom();
    void NearClipForNearbyPed();
    /// False when the shot is impossible now. While the script holds the camera, a possible shot is not taken.
    bool RunCinematicShot(eCinematicShot kind);
    bool ShotFinished(eCinematicShot kind, uint32_t startTime);
    void RunVehicleSequence();
    void RunBoatSequence();
    void EnterTrainMode();
    void LoadNodeFile(std::string_view name);

    // The final camera of this frame.
    CMatrix m_matrix;                      ///< Its "right" row is up x front, which points to the picture's left.
    CMatrix m_viewMatrix;                  ///< The inverse of `m_matrix`.
    CVector m_renderPosition;              ///< The position given to the render camera.
    CVector m_previousPosition;            ///< That of the previous frame.
    CVector2D m_forward2D;                 ///< Unit direction of view on the ground plane.
    float m_heading = 0.0f;                ///< atan2(forward.x, forward.y).
    std::array<CVector, 4> m_sidePlanes{}; ///< Normals of the frustum's sides, in camera space.
    SceneCamera* m_renderCamera = nullptr; ///< Not owned.
    float m_nearClip = kDefaultNearClip;   ///< The render camera's, in units, as of the last Tick.
    float m_farClip = 1000.0f;             ///< Likewise.
    float m_wobblePhase = 0.0f;            ///< Degrees.
    CScreenFilter m_screenFilter;          ///< The colour filter laid over the picture.
    bool m_jumpCut = false;                ///< The view jumped in this frame.
    float m_lodMultiplier = 1.0f;          ///< Scales every draw distance.
    float m_rawLodMultiplier = 0.0f;       ///< The same before the global scales; traffic and population use it.
    float m_crosshairX = 0.53f;            ///< Share of the screen's width.
    float m_crosshairY = 0.47f;            ///< Share of the screen's height, from the top.

    // Views and target.
    std::array<CCameraView, 3> m_views; ///< Each keeps its own mode, source and look point.
    uint8_t m_activeView = 0;           ///< Always the first view.
    WatchedPtr<CEntity> m_target;       ///< What the views follow: the player, his vehicle or the script's choice.
    bool m_targetIsBike = false;        ///< Bikes take the car views with their own distances.
    bool m_playerControlled = true;     ///< False while a script, a cutscene or an automatic shot holds the camera.

    eCamMode m_chosenMode = eCamMode::FollowPed; ///< What the player's situation last called for.
    bool m_playerWasArrested = false;            ///< At the last mode choice.
    bool m_arrestCameraArmed = false;            ///< An arrest has been filmed.
    bool m_followPlayer = false;                 ///< The player, not the camera, steers the on-foot heading.

    // Requests.
    eCamRequester m_requester = eCamRequester::Nobody; ///< Who asked for the pending mode.
    bool m_requestPending = false;                     ///< The requested mode waits for the next mode choice.
    eCamMode m_requestedMode = eCamMode::FollowPed;    ///< The mode asked for.
    eCamTransition m_requestedTransition = eCamTransition::Blend; ///< How to get there.
    bool m_restorePending = false;                    ///< A restore with a cut waits for the next mode choice.
    bool m_justRestored = false;                      ///< A restore happened since the last Tick.
    bool m_behindPlayerRequest = false;               ///< Swing behind the player at the next update.
    bool m_frontRequest = false;                      ///< Swing round to face the player at the next update.
    bool m_suppressBehindSwing = false;               ///< A cut does not ask for the swing behind the player.
    bool m_forcedHeadingOn = false;                   ///< The follow views take the view's `forcedHeading`.
    bool m_useFixedLookPoint = false;                 ///< Look at `m_fixedLookPoint` instead of the target.
    CVector m_fixedLookPoint;                         ///< World position looked at in the fixed-point mode.
    CVector m_fixedSource;                            ///< The camera's place in the fixed-point mode.
    CVector m_fixedUpTilt;                            ///< Added to world up in that mode.
    bool m_nearClipOverride = false;                  ///< The script sets the near clip.
    float m_nearClipOverrideValue = kDefaultNearClip; ///< Units.
    bool m_fovOverride = false;                       ///< The script sets the field of view.
    float m_fovOverrideValue = kDefaultFov;           ///< Degrees.

    // The mode that the player's weapon asks for.
    eCamMode m_playerMode = eCamMode::None; ///< `None` when the weapon asks for nothing.
    int32_t m_playerModeTimer = 0;          ///< 0 at each request.
    int16_t m_playerModeParam1 = -1;        ///< As given with the request.
    int16_t m_playerModeParam2 = 1;         ///< Likewise.
    CVector m_playerAimPoint;               ///< Where the player's target stands.
    bool m_holdSwitch = false;              ///< A switch between the two shoulder views is held back.
    bool m_aimTransitionPlaced = false;     ///< The aiming transition has its fixed source.
    bool m_forcedAim = false;               ///< The player aims and locks on as if the target button were held.
    float m_freeLookAngle = 0.0f;           ///< Radians that free look has turned the view; a touch lock-on zeroes it.

    // Zoom. Distances are units added to a follow view's own.
    int32_t m_onFootZoom = OnFootZoom::Middle;        ///< The player's setting on foot.
    int32_t m_onFootZoomApplied = OnFootZoom::Middle; ///< The setting in force in this frame.
    float m_onFootZoomDistTarget = 0.0f;              ///< The distance that setting asks for.
    float m_onFootZoomDist = 0.0f;                    ///< The distance now, easing towards that.
    int32_t m_vehicleZoom = VehicleZoom::Middle;      ///< The player's setting in a vehicle.
    float m_vehicleZoomDistTarget = 0.0f;             ///< The distance that setting asks for.
    float m_vehicleZoomDist = 0.0f;                   ///< The distance now, easing towards that.
    bool m_scriptOnFootZoom = false;                  ///< The script's distance replaces the player's.
    float m_scriptOnFootZoomDist = 0.0f;              ///< That distance.
    bool m_scriptVehicleZoom = false;                 ///< Likewise in a vehicle.
    float m_scriptVehicleZoomDist = 0.0f;             ///< That distance.
    bool m_scriptLockZoom = false;                    ///< The player cannot bring the on-foot camera closer.

    // Zones and garages.
    bool m_closeZone = false;                      ///< The camera is in a zone that wants it close.
    int32_t m_zoneTestPeriod = 6;                  ///< Frames between tests for such a zone.
    int32_t m_zoneTestCount = 0;                   ///< Frames since the last test.
    bool m_zoneCameraActive = false;               ///< A zone's or garage's fixed camera is on.
    bool m_zoneCameraEnded = false;                ///< It ended in this frame.
    bool m_zoneSourceValid = false;                ///< Its place has been worked out.
    CGarage* m_garage = nullptr;                   ///< The garage that holds the player; its update sets this.
    CGarage* m_garageBlockingZoneCamera = nullptr; ///< A garage that forbids a zone camera.
    bool m_forcedCloseView = false;                ///< A low roof has forced a tall vehicle into the close view.

    // The blend after a mode switch: the old camera first drifts on (P1), then eases to the new one (P2).
    bool m_interpolating = false;       ///< A blend is running.
    bool m_blendFromOutput = false;     ///< A new blend starts from the running blend instead of the view.
    uint32_t m_blendStartTime = 0;      ///< When it began.
    uint32_t m_blendSourceDuration = 0; ///< For position, up vector and field of view.
    uint32_t m_blendLookDuration = 0;   ///< For the look point.
    float m_sourceP1 =
        0.25f; ///< End of the drift for the position, as a share of the duration; likewise the next three.
    float m_sourceP2 = 0.75f;      ///< End of the ease for the position.
    float m_lookP1 = 0.0f;         ///< End of the drift for the look point.
    float m_lookP2 = 0.0f;         ///< End of the ease for the look point.
    CVector m_blendStartSource;    ///< The camera at the switch, with the next three.
    CVector m_blendStartLook;      ///< Its look point.
    CVector m_blendStartUp;        ///< Its up vector.
    float m_fovAtSwitch = 0.0f;    ///< Its field of view, degrees.
    CVector m_sourceDrift;         ///< Its motion per frame at the switch, with the next three.
    CVector m_lookDrift;           ///< Of the look point.
    CVector m_upDrift;             ///< Of the up vector.
    float m_fovDrift = 0.0f;       ///< Of the field of view, degrees.
    CVector m_phase1Source;        ///< Where the first phase ended, with the next three; zero when there was none.
    CVector m_phase1Look;          ///< Its look point.
    CVector m_phase1Up;            ///< Its up vector.
    float m_phase1Fov = 0.0f;      ///< Its field of view, degrees.
    CVector m_blendSource;         ///< The last blended camera, with the next four.
    CVector m_blendLook;           ///< Its look point.
    CVector m_blendUp;             ///< Its up vector.
    float m_blendHeading = 0.0f;   ///< Its heading.
    float m_blendPitch = 0.0f;     ///< Its pitch.
    bool m_customBlend = false;    ///< The script's three values replace the usual ones.
    float m_customP1 = 0.0f;       ///< The script's end of the drift.
    float m_customP2 = 0.0f;       ///< The script's end of the ease.
    int32_t m_customDuration = 0;  ///< The script's blend time, ms.
    float m_scriptValue = 0.0f;    ///< A value that the script hands the camera; no view reads it.
    bool m_scriptValueSet = false; ///< The script has set `m_scriptValue`.
    bool m_awaitsButtonA = false;  ///< Set by the script; a press of button A clears it.

    // Obstructions.
    bool m_pushActive = false;        ///< The lens touched something in this frame.
    CVector m_pushVector;             ///< Units that move the lens clear of it.
    float m_contactWeight = 0.0f;     ///< 0 to 1: eases the push in and out.
    float m_contactWeightRate = 0.0f; ///< Its change per frame.
    float m_sideStepAmount = 0.0f;    ///< How far the lens has stepped aside.
    float m_sideStepSign = 0.0f;      ///< To which side.
    float m_headroom = 0.0f;          ///< Smoothed units of clear space overhead, up to 20.
    float m_headroomNew = 0.0f;       ///< The latest sample.
    float m_headroomOld = 0.0f;       ///< The one before.

    // How fast the camera moves.
    float m_averageMovement = 0.0f; ///< Units per frame over the last sample.
    float m_movementSum = 0.0f;     ///< Units so far in the current sample.
    int32_t m_speedPeriod = 4;      ///< Frames in a sample.
    int32_t m_speedCount = 0;       ///< Frames so far in the current one.
    bool m_resetMovement = true;    ///< Start a new sample at the next update.
    CVector m_lastSamplePosition;   ///< Where the current sample began.

    // Cinematic shots and train cameras.
    bool m_vehicleCinematic = false;                  ///< The cinematic sequence is selected in this frame.
    int32_t m_shotIndex = kNoShot;                    ///< The running shot's place in its sequence.
    eCinematicShot m_shotKind = eCinematicShot::None; ///< The shot that holds the camera.
    bool m_cinematicRunning = false;                  ///< A sequence ran in the last mode choice.
    bool m_cinematicApplied = false;                  ///< A sequence started afresh in this mode choice.
    CShotSequenceState m_vehicleSequence;             ///< The cinematic shots of cars and bikes.
    CShotSequenceState m_boatSequence;                ///< Helicopters use it too.
    bool m_trainMode = false;                         ///< The train cameras are in charge.
    bool m_trainNodesLoaded = false;                  ///< The nodes are those of the first track.
    bool m_train2NodesLoaded = false;                 ///< The nodes are those of the second track.
    std::array<CCameraNode, kMaxNodes> m_nodes{};     ///< The train cameras of the loaded track.
    int32_t m_nodeCount = 0;                          ///< Entries in use of `m_nodes`.
    int32_t m_currentNode = 0;                        ///< The one filming now.
    uint32_t m_modeTimer = 0;                         ///< When the nodes were loaded, or a timed view began.

    // The spline path.
    std::array<std::vector<float>, SplineTrack::Count> m_splineData; ///< The numbers of each track, as read.
    CVector m_sceneOffset;                                           ///< Added to the path's points.
    bool m_splineRunning = false;                                    ///< Blocks the restores.
    bool m_splineStarted = false;                                    ///< The view has begun the path.
    bool m_finishSpline = false;                                     ///< The path is held at its end.
    float m_splineProgress = 0.0f;                                   ///< 0 to 1.

    // The screen fade. A level starts black.
    bool m_fading = false;   ///< A screen fade is running.
    bool m_hasFaded = false; ///< From a fade's start until the first step after its end.
    eFadeDirection m_fadeDirection = eFadeDirection::ToColour; ///< Towards the colour or back to the picture.
    float m_fadeDuration = 0.0f;                               ///< Seconds.
    float m_fadeAlpha = 255.0f;                                ///< 0 clear to 255 solid.
    float m_fadeHold = 0.0f;          ///< Seconds of solid colour left before a fade back begins.
    RgbaColour m_fadeColour{0, 0, 0}; ///< Its alpha is `m_fadeAlpha` as a byte.
    bool m_fadeColourMarker = false;  ///< The colour is (2, 2, 2), which asks for the loading screen.

    // The sound's fade, which follows the screen's.
    bool m_audioFading = false;                                     ///< A sound fade is running.
    bool m_noAudioFade = false;                                     ///< Screen fades leave the sound alone.
    bool m_restoreAudio = false;                                    ///< The script wants the full volume back.
    eFadeDirection m_audioFadeDirection = eFadeDirection::ToColour; ///< Towards silence or back.
    float m_audioFadeDuration = 0.0f;                               ///< Seconds.
    float m_audioFadeLevel = 0.0f;                                  ///< 0 full volume to 255 silent.

    // Shake and widescreen.
    float m_shakeStrength = 0.0f;        ///< At its start, 0 to 2.
    uint32_t m_shakeStartTime = 0;       ///< When it began.
    bool m_suspensionWorking = false;    ///< The player's vehicle sets it on a bumpy road.
    bool m_wideScreenOn = false;         ///< The bars are shown.
    bool m_wideScreenOffRequest = false; ///< Widescreen ends at the next update.
    float m_letterboxAmount = 0.0f;      ///< Per cent by which the bars have grown.
    float m_scopeSway = 0.0f;            ///< How much a sight wanders; more as the player tires.
};

extern CCamera gCamera;
