#pragma once

#include <array>
#include <cstdint>

#include "vehicles/VehicleDamageState.h"
#include "vehicles/VehicleDoor.h"
#include "vehicles/WheeledVehicle.h"

class CEntityList;
class CObject;
class SceneFrame;

/// Which built-in model lends its shape to a part that comes off.
enum class eFlyingPartKind : int32_t { Bumper = 0, Wheel = 1, Door = 2, Bonnet = 3, Boot = 4, Panel = 5 };

/// A four-wheeled road vehicle, or an aircraft built on a car's body.
class CAutomobile : public CWheeledVehicle {
public:
    static constexpr float kNoTargetHeading = -1.0f;
    // Rotor speeds, in radians per time step.
    static constexpr float kIdleRotorSpeed = 0.075f;  ///< Above this it stirs the air.
    static constexpr float kFlyingRotorSpeed = 0.15f; ///< Above this it lifts the craft.
    static constexpr float kFullRotorSpeed = 0.22f;
    /// Heavier cars get no more help from the stick, in the air or in a burn-out.
    static constexpr float kMaxAssistedTurnMass = 3000.0f;

    template <typename T>
    using PerWheel = std::array<T, CarWheel::Count>;

    /// The model must be one that `CanBeBuilt`.
    CAutomobile(int model, eVehicleCreationType creation);

    // Model and placement.
    void SetModelIndex(int index) override;
    void BuildSuspensionLines();
    void DestroyInstance() override;
    /// Its model's, unless the script has given it the player's special one.
    const CCollisionModel& GetActiveColModel() const;
    void Teleport(CVector position) override;
    /// Tilts the car to the road under its ends and stands it there.
    void SettleOnGround();

    // Control and physics.
    void UpdateControl() override;
    void ProcessPlayerControls(int pad) override;
    int CollideWithEntity(CEntity& other, CContactBuffer& contacts) override;
    bool BuildWheelCollisionModel(CCollisionModel& model) override;
    void UpdateRandomHorn() override;
    /// A computer driver complains when he is held up by anything but a traffic light.
    void HootIfBlocked();
    void UpdateInWater();
    void FindGroundOnWater();
    void CheckAlarmForPolice();
    void UpdateTankTurret();
    void CrushTouchedVehicles();
    /// Whether another car's wheel is on top of this one.
    bool IsTouchedByVehicle();
    bool IsRunOverByCarInList(const CEntityList& list);
    /// For a remote-controlled car: blows it up at the fire button, and the toy car on contact too.
    void CheckRemoteDetonation();
    /// For a car that is allowed to jump.
    void JumpOnHorn();
    void UpdateEngineFire();
    // These four do nothing for a car of another sort.
    void AddRotorWash() const;
    /// Flies the car or drives its rotor.
    void UpdateFlight();
    void UpdateGunshipWeapons();
    void UpdateRotorsAndCrash();

    // Drawing.
    void BeforeDraw() override;
    void Draw() override;
    /// True when the surface lets tyre smoke show.
    bool AddWheelDirt(const CCollisionContact& contact, bool slow);
    void AddDamageSmoke();
    void SetRoofSignLight(bool on) { autoFlags.Set(AutoFlag::RoofSignLit, on); }

    // Parts and doors.
    /// Null for a part that the model lacks, or that does not exist.
    SceneFrame* GetPartFrame(int part) const { return part >= 0 && part < CarPart::Count ? partFrames[part] : nullptr; }
    bool HasComponent(int part) const override;
    void GetComponentWorldPosition(int part, CVector& position) const override;
    void SetComponentRotation(int part, const CVector& degrees) override;
    void OpenDoor(int part, int door, float ratio) override;
    void OpenDoorFromAnimation(int part, AnimId animation, float time) override;
    bool CanUseDoor(int door) const override;
    bool IsDoorFullyOpen(int door) const override;
    bool IsDoorClosed(int door) const override;
    bool IsDoorMissing(int door) const override;
    bool CanExitThroughDoor(eVehicleDoorId door, const CVector* offset) override;
    bool HasOpenRoof() const override;
    void ProcessSwingingDoor(int part, int door);
    void CloseAllDoors();
    void PopBoot();
    void SetBootToSecondLimit();
    /// A bus's doors, which shut by themselves after `durationMs`.
    void StartTimedDoors(uint32_t durationMs, bool alreadyOpen);
    void UpdateTimedDoors();

    // Damage.
    /// An impulse of 0 stands for the collision that the physics recorded in this frame.
    void ApplyCollisionDamage(int piece, float impulse);
    void AddCollisionEffects(const CVector& position, float impulse);
    void BurstTyre(int wheelOrPiece, bool push) override;
    void BlowUp(CEntity* culprit) override;
    void Fix() override;
    /// The damage state of a new car.
    void ResetDamageState();
    /// These four make a part look as its damage state says; `noSpawn` keeps a lost part from flying off.
    void SetBumperState(int part, int panel, bool noSpawn = false);
    void SetDoorState(int part, int door, bool noSpawn = false);
    void SetPanelState(int part, int panel, bool noSpawn = false);
    /// True when the part's look changed. Bumpers and wings then mark the car as looking damaged; the windscreen
    /// does not.
    bool ShowPanelStatus(int part, int panel, eFlyingPartKind kind, bool noSpawn = false);
    /// Null when no object can be made.
    CObject* SpawnFlyingPart(int part, eFlyingPartKind kind);
    /// The bonnet as a loose object, if it was hanging open; else null.
    CObject* TryLoseBonnet();
    /// Throws the ped out through the door and returns it.
    CPed* EjectPed(WeaponType reason, eVehicleDoorId door, CPed* ped);

    // Aircraft. A helicopter keeps its rotors in the places of the rear wheels.
    bool IsAircraft() const;
    /// Has the helicopter or the plane flag, whatever other class flags the handling has.
    bool HasFlightFlag() const;
    float& RotorSpeed() { return wheelSpinRate[CarWheel::RearLeft]; }
    float RotorSpeed() const { return wheelSpinRate[CarWheel::RearLeft]; }
    float& MainRotorAngle() { return wheelRotation[CarWheel::RearLeft]; }
    float& TailRotorAngle() { return wheelRotation[CarWheel::RearRight]; }
    void SetTargetHeading(float heading) { targetHeading = heading; }
    void ClearTargetHeading() { targetHeading = kNoTargetHeading; }
    /// Both hand the aircraft to the computer and return `missionHeading`.
    float SetMission20Target(int8_t speed, const CVector& target);
    float SetMission22Target(int8_t speed, const CVector& target);

    FlagSet<AutoFlag, 16> autoFlags{AutoFlag::CrushesVehicles}; ///< The car's own state word.

    // Body.
    CVehicleDamageState damageState;                      ///< Engine, wheels, doors, lights and panels.
    std::array<SceneFrame*, CarPart::Count> partFrames{}; ///< Null where the model has no such part.
    std::array<CVehicleDoor, CarDoor::Count> doors{};     ///< The swinging parts, by `CarDoor` index.
    std::array<float, CarDoor::Count> doorJitter{};       ///< One random value in [-0.15, 0.15] per door, from birth.
    std::array<float, 2> driveByDoorRatio{}; ///< How far the left and right front doors are open for shooting.
    uint32_t busDoorStartTime = 0;           ///< When the timed doors opened; 0 while they are shut.
    uint32_t busDoorEndTime = 0;             ///< When they will have shut.

    // Wheels.
    PerWheel<eWheelState> wheelState{};   ///< Rolling, spinning, skidding or locked.
    PerWheel<float> wheelRotation{};      ///< Radians rolled.
    PerWheel<float> wheelSpinRate{};      ///< Radians per time step.
    PerWheel<float> wheelHeight{};        ///< Where the wheel is drawn, in model space.
    PerWheel<eSkidKind> wheelSkidKind{};  ///< The mark that the ground under it takes.
    PerWheel<bool> skidTrailActive{};     ///< It has rolled over a body and leaves blood.
    PerWheel<bool> wheelOnSoftGround{};   ///< It stands on sand, and leaves a mark even when rolling.
    uint8_t drivenWheelsOnGround = 0;     ///< Driven wheels that touch the ground, in this frame.
    uint8_t prevDrivenWheelsOnGround = 0; ///< In the previous frame.

    // Clutch.
    float revsRatio = 0.0f;    ///< Place within the current gear's range, 0 to 1.
    float clutchFactor = 0.0f; ///< Share of the drive that gets through, 0.1 to 1.

    // Turret and water cannon, in radians relative to the body.
    float turretHeading = 0.0f; ///< 0 to 2 pi.
    float cannonYaw = 0.0f;     ///< -pi to pi.
    float cannonPitch = 0.0f;   ///< -0.06 to 0.3.

    // Flight, in radians.
    float missionHeading = 0.0f;            ///< The computer pilot's heading; 0 until he takes over.
    float targetHeading = kNoTargetHeading; ///< The heading that a helicopter is told to hold.
    float planeTurnRate = 0.0f;             ///< Of a computer-flown plane, per time step.
    bool pilotHoldsHeight = false;          ///< A computer-flown helicopter leaves its height alone.
    float rotorSoundAngle = 0.0f;           ///< The rotor at its last blade sound; else a fan's or propeller's angle.
};
