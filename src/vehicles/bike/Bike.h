#pragma once

#include <array>
#include <cstdint>

#include "base/Matrix.h"
#include "streaming/anim/AnimIds.h"
#include "vehicles/VehicleDamageState.h"
#include "vehicles/WheeledVehicle.h"

class SceneFrame;

/// A motorbike. Its body stays square to the ground; only the drawn bike and its riders lean.
/// Angles are radians and lengths units.
class CBike : public CWheeledVehicle {
public:
    template <typename T>
    using PerWheel = std::array<T, BikeWheel::Count>;

    /// The first line's start height while the lines still have to be made from the model's frames.
    static constexpr float kLinesNotSetUp = 99999.99f;
    /// Drawn size of every bike's front wheel against its model; 1 draws the wheel as modelled.
    static inline float frontWheelScale = 1.0f;

    CBike(int model, eVehicleCreationType creation);

    // Model and placement.
    void SetModelIndex(int index) override;
    void SetupSuspensionLines();
    void Teleport(CVector position) override;

    // Control and physics.
    void UpdateControl() override;
    void ProcessPlayerControls(int pad) override;
    int CollideWithEntity(CEntity& other, CContactBuffer& contacts) override;
    bool BuildWheelCollisionModel(CCollisionModel& model) override;
    void UpdateRandomHorn() override;
    void ProcessBuoyancy();

    // Drawing.
    void BeforeDraw() override;
    void Draw() override;
    /// Builds `leanMatrix`, at most once a frame.
    void CalculateLeanMatrix();
    void AddWheelDirt(const CCollisionContact& contact);
    void AddDamageSmoke();

    // Parts.
    bool HasComponent(int part) const override;
    void GetComponentWorldPosition(int part, CVector& position) const override;
    void SetComponentRotation(int part, const CVector& degrees) override;
    bool CanUseDoor(int /*door*/) const override { return true; }
    bool IsDoorMissing(int /*door*/) const override { return true; }

    // Riders.
    bool CanExitThroughDoor(eVehicleDoorId door, const CVector* offset) override;
    /// The world point of a seat plus an entry offset, as if the bike did not lean.
    CVector GetUprightSeatPoint(const CVector& base, const CVector& offset) const;
    /// Returns the ped. With `reevaluate` it may decide against getting back on.
    CPed* ThrowOffRider(WeaponType reason, HitQuadrant quadrant, CPed* ped, bool reevaluate);

    // Damage.
    /// An impulse of 0 stands for the collision that the physics recorded in this frame.
    void ApplyCollisionDamage(float impulse);
    void BurstTyre(int wheelOrPiece, bool push) override;
    void BlowUp(CEntity* culprit) override;
    void Fix() override;
    /// Leans the rider's poses with the steering and the throttle.
    void PoseRider(CPed& rider);

    FlagSet<BikeFlag, 16> bikeFlags;                       ///< The bike's own state word; all clear at first.
    CBikeHandlingData* bikeHandling = nullptr;             ///< Shared by every bike of its handling id.
    std::array<SceneFrame*, BikePart::Count> partFrames{}; ///< Null where the model has no such part.
    bool splashSoundPlayed = false;                        ///< It has sunk without a rider, and been heard.

    // Lean.
    CMatrix leanMatrix;                     ///< The body's matrix, tilted by `drawnLeanAngle`.
    bool leanMatrixValid = false;           ///< It has been built since the last control step.
    float leanAngle = 0.0f;                 ///< Sideways, as the control step works it out.
    float drawnLeanAngle = 0.0f;            ///< Sideways, as it is drawn.
    float leanInput = 0.0f;                 ///< The player's stick, -1 back to 1 forwards.
    CVector groundNormal{0.0f, 0.0f, 1.0f}; ///< Mean over the lines that touch.
    CVector groundRight{1.0f, 0.0f, 0.0f};  ///< Unit vector across the bike, along the ground.

    // The rider's pose.
    AnimGroupId riderAnimGroup = AnimGroupId::BikeStandard; ///< The rider's poses for this model.
    float riderLeanSideways = 0.0f;                         ///< Smoothed, -1 to 1.
    float riderLeanForwards = 0.0f;                         ///< Smoothed, -1 to 1.

    // Forks.
    float forkSteerAngle = 0.0f;   ///< How far the front wheel is really turned.
    float forkRake = 0.0f;         ///< Tangent of the forks' slant.
    float forkPivotY = 0.0f;       ///< The front forks' frame, in model space.
    float forkPivotZ = 0.0f;       ///< Likewise.
    float swingArmLength = 0.0f;   ///< From the rear forks' pivot to the rear wheel.
    float brakeWobblePhase = 0.0f; ///< Of the front end's shimmy under hard braking; 0 for none.

    // Wheels.
    PerWheel<eWheelStatus> tyreStatus{}; ///< Whole, burst or gone.
    PerWheel<eWheelState> wheelState{};  ///< Rolling, spinning, skidding or locked.
    PerWheel<float> wheelRotation{};     ///< Radians rolled.
    PerWheel<float> wheelSpinRate{};     ///< Radians per time step.
    PerWheel<float> wheelHeight{};       ///< Where the wheel is drawn, in model space.
    PerWheel<float> wheelRestHeight{};   ///< Where the model has it.
    PerWheel<eSkidKind> wheelSkidKind{}; ///< The mark that the ground under it takes.
    PerWheel<bool> skidTrailActive{};    ///< It has rolled over a body and leaves blood.
    PerWheel<bool> wheelOnSoftGround{};  ///< It stands on sand, and leaves a mark even when rolling.
    uint8_t rearOnGround = 0;            ///< Not 0 while the driven wheel touches.
    uint8_t prevRearOnGround = 0;        ///< In the previous frame.
};
