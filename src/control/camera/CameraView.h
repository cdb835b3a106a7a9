#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "base/Vector.h"
#include "control/camera/CameraTypes.h"
#include "world/PointerWatch.h"

class CEntity;
class CPed;
class CVehicle;
struct CWorldFilter;

/// Keeps a view from trembling: an angle that has hardly changed stays exactly as it was.
struct CAngleSteadier {
    void Steady(float& pitch, float& heading);

    float lastPitch = -9999.0f;
    float lastHeading = -9999.0f;
};

/// The side from which the camera films an arrest.
enum class eArrestShot : uint8_t {
    None = 0,
    BehindCop = 1,
    BesideCop = 2,
    TrackRight = 3, ///< The four tracking shots start beside the cop and circle the player.
    TrackRightRising = 4,
    TrackLeft = 5,
    TrackLeftRising = 6,
    FromPost = 7,
};

/// One shot in progress: a mode, a target, and the camera that results.
/// Angles are radians, headings being atan2(y, x) in [0, 2 pi); rates are per time step.
class CCameraView {
public:
    /// The one place of the map that has a view of its own.
    static constexpr CVector2D kFixedLocation{474.3f, -1717.6f};

    /// One frame of the view: the mode's handler, then the player's look controls.
    void RunMode();
    void UpdateClearanceHeights();
    /// Normalises `front` and makes `up` square to it.
    void RebuildUpVector();
    /// Stops the pitch, and its rate, at either limit.
    void LimitPitch(float mostDown, float mostUp);
    /// Records how far each of these has changed since the last call.
    void TrackVelocities(const CVector& newSource, const CVector& newLookAt, const CVector& newUp, float newPitch,
                         float newFov, float newHeading);

    bool IsFollowingPlayer() const;
    bool TargetHasWeaponFlag() const;
    /// While the answer is false, also keeps `savedSource` up to date.
    bool IsTargetInWater();

    /// Where a ped who is seen over the shoulder aims from.
    CVector GetShoulderAimPoint(const CPed& ped) const;

    // The handlers, each in a file of its own. `point` is the target's position, or the fixed look point.
    void FollowPedOnFoot(const CVector& point);
    void FollowVehicle();
    void FollowAtFixedDistance(const CVector& point, float targetHeading);
    void SwingBehindVehicle(const CVehicle& vehicle, const CVector& point, float vehicleHeading);
    void VehicleCloseView(float targetHeading);
    void AimOverShoulder(const CVector& point);
    void AimFirstPerson();
    void AimTransition(const CVector& point);
    void FixedPoint(const CVector& point);
    void FixedLocationView(const CVector& point);
    void FollowSpline();
    void AttachedView();
    void KilledView();
    void ArrestedView();
    void WideSideShot();
    void SidePedView(const CVector& point, float targetHeading);
    void LookBehind();
    void LookLeft();
    void LookRight();

    // Keeping the lens out of things.
    /// Moves the camera until its near plane is clear of buildings. With `keepDirection` it does not turn for that.
    /// `keptNearClip` goes with `clearSource`. True when no clear place was found and the camera fell back on that one.
    bool SettleNearPlane(const CVector& point, bool keepDirection, float& keptNearClip);
    void ShrinkNearClipUntilClear(float minimum);
    void HidePedAtLens();
    /// Brings the camera in front of whatever hides `point`; a ped well before the lens is let be. Returns the unit
    /// normal of the surface that was hit.
    std::optional<CVector> PullInToLineOfSight(const CVector& point, float wantedDistance, const CWorldFilter& filter);
    /// So that the near plane does not cut into a target at `point` when the obstruction is that close to it.
    void LowerNearClipCloseTo(const CVector& point, const CVector& obstruction) const;
    /// Keeps the camera above the water, unless the target has sunk.
    void ApplyHeightFloor(float targetHeight);

    // What to show.
    eCamMode mode = eCamMode::FollowPed;
    WatchedPtr<CEntity> target;  ///< The entity followed; null becomes the player.
    bool resetPending = true;    ///< The next frame is the first of this mode.
    uint32_t resetTimeMs = 0;    ///< Game time at which a follow view last started afresh.
    bool useFixedTarget = false; ///< Look at `fixedTarget` instead of the target entity.
    CVector fixedTarget;         ///< The point looked at while `useFixedTarget` is set.
    CVector fixedSource;         ///< The camera's place in the fixed-point modes.
    CVector upOffset;            ///< Tilt that the fixed-point modes add to world up.

    // The result.
    CVector source;                   ///< The camera's place.
    CVector front{0.0f, 0.0f, -1.0f}; ///< Unit direction of view.
    CVector up{0.0f, 0.0f, 1.0f};     ///< Unit vector, square to `front`.
    CVector lookAt;                   ///< The point looked at.
    float fov = 0.0f;                 ///< Vertical field of view, in degrees.
    CVector previousSource;           ///< `source` before the look controls replaced it.
    float sourceHeading = 0.0f;       ///< Of the line from `lookAt` to `source`.
    float sourcePitch = 0.0f;         ///< Of the same line.

    // Changes since the previous frame, which a blend carries on.
    CVector sourceVelocity;
    CVector lookAtVelocity;
    CVector upVelocity;
    float fovDelta = 0.0f;
    float headingDelta = 0.0f;
    float pitchDelta = 0.0f;

    struct Tracked {
        CVector source;
        CVector lookAt;
        CVector up;
        float pitch = 0.0f;
        float fov = 0.0f;
        float heading = 0.0f;
    };
    /// What those changes are measured from: one record for all three views, since none is tracked while the
    /// camera blends from one view to another.
    static inline std::optional<Tracked> tracked;

    // The player's look controls.
    eLookDirection lookDirection = eLookDirection::Forward;
    bool lookingBehind = false; ///< Set by the look controls in this frame, like the next two.
    bool lookingLeft = false;
    bool lookingRight = false;

    // World probes are costly, so some run only on one frame of a cycle.
    bool probeThisFrame = true;
    int32_t probePhase = 1;     ///< The frame of the cycle that probes.
    int32_t probePeriod = 9;    ///< Frames in the cycle.
    int32_t probeCounter = 0;   ///< The current frame of the cycle.
    bool probeHitTrain = false; ///< The last probe behind the target met a train.

    // Following and aiming.
    float heading = 0.0f; ///< Follow views: from the target to the camera. Others: the direction of view.
    float headingRate = 0.0f;
    float pitch = 0.0f; ///< Positive looks up.
    float pitchRate = 0.0f;
    float startHeading = 0.0f;  ///< Where a first-person view began.
    float forcedHeading = 0.0f; ///< Imposed by a mode switch.
    float zoomRate = 0.0f;      ///< Of a telescopic sight.
    float lookAtRaise = 0.5f;   ///< Units added to the look point in the aiming transition.
    CVector orbitNear;          ///< The point that tows the camera.
    CVector orbitFar;           ///< The towed point.
    CVector previousOrbitNear;  ///< `orbitNear` of the previous frame.
    CVector savedSource;        ///< The last place from which the target was seen above water.

    // On foot.
    CVector clearSource;          ///< The last place found free of obstruction; zero in other modes.
    float playerStepSpeed = 0.0f; ///< Units per time step of the player's steps while the stick steers them.
    CVector onFootResult;         ///< The on-foot view's final place.
    float footLift = 0.0f;        ///< Units that the camera is raised in a tight place.
    float footLiftRate = 0.0f;
    std::array<float, 3> zoomPitchOffset{0.06f, -0.1f, -0.07f}; ///< Extra pitch for each on-foot zoom setting.

    // Aiming.
    CVector aimTargetPoint;          ///< On the target; smoothed during a fist fight.
    CVector2D meleeOffset;           ///< Smoothed heading (x) and pitch (y) by which a fight is seen from the side.
    bool headViewObstructed = false; ///< The last probe found something close before the eyes.

    // In a vehicle.
    float vehicleLift = 0.0f; ///< Units that the camera is raised in a tight place.
    float vehicleLiftRate = 0.0f;
    float minDistance = 0.0f;        ///< Units: the near end of the band that the camera keeps to.
    float maxDistance = 0.0f;        ///< Units: its far end.
    float speedFactor = 0.0f;        ///< The target's smoothed forward speed, -0.5 to 1.
    float horizontalDistance = 0.0f; ///< Units to the target in the fixed-distance view.
    bool swingActive = false;        ///< The fixed-distance view is swinging to a new heading.

    float bumpHeight = 0.0f; ///< Units that the seat view has risen in an overturned vehicle.

    // Fixed shots.
    eArrestShot arrestShot = eArrestShot::None;
    WatchedPtr<CPed> arrestCop; ///< The one whom the camera stands behind.

    // The side view of a pedestrian.
    float sideHeading = 0.0f;
    float sideHeadingRate = 0.0f;
    float sideChosenHeading = 0.0f; ///< The side that the view has settled on.
    float sideDistance = 0.0f;      ///< Units from the pedestrian.
    float raise = 0.0f;             ///< Units that the camera is raised.
    float raiseRate = 0.0f;
    float sideVehicleHeight = 0.0f; ///< Units needed to see over a vehicle behind the target.
    float crowdHeight = 0.0f;       ///< Units needed to see over the people near the camera.

    // The spline path.
    uint32_t splineDurationMs = 0;
    float splineTimeMs = 0.0f;
    std::array<int32_t, SplineTrack::Count> splineKey{}; ///< For each track, the key that ends the current segment.
};
