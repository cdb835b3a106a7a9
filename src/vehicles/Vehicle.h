#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "audio/SoundEvent.h"
#include "base/FlagSet.h"
#include "base/Vector.h"
#include "gameplay/weapons/WeaponType.h"
#include "traffic/DrivingAI.h"
#include "vehicles/HandlingData.h"
#include "vehicles/VehicleFlags.h"
#include "vehicles/VehicleTypes.h"
#include "world/PointerWatch.h"
#include "world/collision/CollisionContact.h"
#include "world/physics/Physical.h"

class CAutomobile;
class CBike;
class CBoat;
class CCollisionModel;
class CFerry;
class CFire;
class CHeli;
class CPed;
class CPlane;
class CTrain;
class CVehicleModelInfo;
class CWheeledVehicle;
class SceneElement;
enum class AnimId : int32_t;

enum class eFlightModel : uint32_t { WingedCar = 0, ToyRotor = 2, Plane = 5, Rotor = 6 };

/// One wheel on the ground, as the tyre model needs it. Forces are accelerations.
struct WheelLoad {
    CVector forward;        ///< Unit direction in which the wheel rolls.
    CVector right;          ///< Unit direction of its axle.
    CVector contactSpeed;   ///< Of the contact point, in units per time step.
    CVector contactPoint;   ///< Relative to the vehicle's position, in world axes.
    int wheelsOnGround = 0; ///< How many wheels share the load.
    int wheel = 0;          ///< Which wheel this is.
    float drive = 0.0f;     ///< Engine force on the tyre, in units per time step; 0 for aircraft.
    float brake = 0.0f;     ///< Braking on this wheel, in units per time step.
    float grip = 0.0f;      ///< The most that the tyre can give per time step.
    bool burst = false;     ///< Its tyre is burst and grips less.
};

/// What the jacking of a driver leads to; both are null unless a cop has caught the player.
struct JackOutcome {
    CPed* arrested = nullptr; ///< The player, caught at the door.
    CPed* cop = nullptr;      ///< The officer who caught him.
};

/// What all cars, bikes, boats, aircraft, trains and ferries have in common.
/// Times are game milliseconds and angles radians unless said otherwise.
class CVehicle : public CPhysical {
public:
    static constexpr int kMaxPassengers = 8;
    static constexpr float kFullHealth = 1000.0f;
    static constexpr float kBurningHealth = 250.0f; ///< Below this the vehicle is on fire.
    static constexpr uint16_t kAlarmArmed = 0xFFFF;
    static constexpr uint8_t kNoExtra = 0xFF;

    /// A slot of the vehicle pool, or null when it is full.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* slot) noexcept;
    ~CVehicle() override;
    /// Whether the model is a vehicle with a filled handling record. Ask before making one.
    static bool CanBeBuilt(int model);

    // Kind. The casts give null for a vehicle of another kind.
    bool IsCar() const { return vehicleType == eVehicleType::Car; }
    bool IsBike() const { return vehicleType == eVehicleType::Bike; }
    bool IsBoat() const { return vehicleType == eVehicleType::Boat; }
    bool IsTrain() const { return vehicleType == eVehicleType::Train; }
    CAutomobile* AsCar();
    const CAutomobile* AsCar() const;
    CBike* AsBike();
    const CBike* AsBike() const;
    /// A car or a bike.
    CWheeledVehicle* AsWheeled();
    const CWheeledVehicle* AsWheeled() const;
    CBoat* AsBoat();
    const CBoat* AsBoat() const;
    CTrain* AsTrain();
    const CTrain* AsTrain() const;
    CHeli* AsHeli();
    const CHeli* AsHeli() const;
    CPlane* AsPlane();
    const CPlane* AsPlane() const;
    CFerry* AsFerry();
    const CFerry* AsFerry() const;
    eHandlingClass GetHandlingClass() const;
    bool IsSirenModel() const;
    bool IsPoliceModel() const;
    bool CanPassengersPanic() const;

    // Model and drawing.
    void SetModelIndex(int index) override;
    /// Every vehicle that `CanBeBuilt` has one.
    CVehicleModelInfo& GetVehicleInfo() const;
    void BeforeDraw() override {}
    bool PrepareLighting() override;
    void RestoreLighting(bool prepared) override;
    static void SetComponentAlpha(SceneElement& element, uint8_t alpha);

    // Parts, by the part ids of the kind.
    virtual bool HasComponent(int /*part*/) const { return false; }
    /// Leaves `position` alone when the part is missing.
    virtual void GetComponentWorldPosition(int /*part*/, CVector& /*position*/) const {}
    /// Only the turn about z is used.
    virtual void SetComponentRotation(int /*part*/, const CVector& /*degrees*/) {}

    // Doors: `part` is a CarPart and `door` a CarDoor.
    virtual void OpenDoor(int /*part*/, int /*door*/, float /*ratio*/) {}
    /// Moves a door in step with the animation of somebody who uses it.
    virtual void OpenDoorFromAnimation(int /*part*/, AnimId /*animation*/, float /*time*/) {}
    virtual bool CanUseDoor(int /*door*/) const { return false; }
    virtual bool IsDoorFullyOpen(int /*door*/) const { return false; }
    virtual bool IsDoorClosed(int /*door*/) const { return false; }
    virtual bool IsDoorMissing(int /*door*/) const { return false; }
    /// Whether there is room to get out there; `offset` may be null.
    virtual bool CanExitThroughDoor(eVehicleDoorId /*door*/, const CVector* /*offset*/) { return false; }
    virtual bool HasOpenRoof() const { return false; }
    bool HasClosedRoof() const;
    bool CanPedsOpenDoors() const;
    bool IsUnlocked() const;

    // Wheels.
    virtual void ForgetWheelContact(const CEntity* /*entity*/) {}
    /// Fills the model with one sphere for each wheel; false for a kind without wheels.
    virtual bool BuildWheelCollisionModel(CCollisionModel& /*model*/) { return false; }
    /// `wheelOrPiece` is a wheel's index or its collision piece.
    virtual void BurstTyre(int /*wheelOrPiece*/, bool /*push*/) {}
    /// Height of the origin when the vehicle stands on level ground.
    virtual float GetHeightAboveRoad() const;
    void ProcessWheel(const WheelLoad& load, eWheelState& state);
    void ProcessBikeWheel(const WheelLoad& load, float sideGripFactor, bool noSideForce, eWheelState& state);
    /// The angle by which a wheel turns in this frame.
    static float WheelRotationStep(eWheelState state, const CVector& direction, const CVector& speed, float radius);
    /// Bumps, and bloodies, the wheels that roll over a body.
    static void CheckWheelsOverPed(CPed& ped);

    // Flight.
    void FlyingControl(eFlightModel model);
    /// `axis` is 1, 2 or 3 for the matrix's right, forward or up row, and negative for its opposite.
    void RotorBladeHitTest(const CVector& centre, const CMatrix& placement, int axis, float radius, float damageFactor);
    static void DoRotorDownwash(CEntity* entity, int count, float radius, float groundHeight);

    // Occupants.
    void SetDriver(CPed* ped);
    void ClearDriver();
    bool SeatPassenger(CPed* ped, int seat);
    bool SeatPassengerAnywhere(CPed* ped);
    void UnseatPassenger(CPed* ped);
    /// Both return who is in the seat afterwards, or null.
    CPed* CreateDriver();
    CPed* CreatePassenger(int seat);
    /// Moves one passenger over, to make room at a door.
    bool ShufflePassengers();
    JackOutcome OnDriverJacked(CPed* victim, CPed* jacker);
    void KillOccupants();
    /// Deletes the vehicle.
    void DestroyWithOccupants();
    /// The passenger seats that its model has.
    std::span<const WatchedPtr<CPed>> Seats() const { return {passengers.data(), maxPassengers}; }
    /// Calls `visit(CPed&)` for the driver and then for each passenger.
    template <class Visit>
    void ForEachOccupant(Visit visit) const {
        if (driver) {
            visit(*driver);
        }
        for (const WatchedPtr<CPed>& passenger : Seats()) {
            if (passenger) {
                visit(*passenger);
            }
        }
    }
    bool IsDriver(const CPed* ped) const { return ped != nullptr && driver.Get() == ped; }
    /// The passenger seat that the ped has; -1 for none.
    int SeatOf(const CPed* ped) const;
    bool IsPassenger(const CPed* ped) const;
    bool HasPassengers() const;
    bool HasDriverOnly() const;
    bool HasDriverOfModel(int model) const;
    bool HasPassengerOfModel(int model) const;

    // Damage.
    virtual void BlowUp(CEntity* /*culprit*/) {}
    void TakeWeaponDamage(CEntity* attacker, WeaponType weapon, const CVector& hitPoint, float damage);
    /// The occupants of a traffic car flee, fight back or call it in.
    void ReactToDamage(CEntity* attacker);
    void ExtinguishAndPatchUp();

    // Attitude and surroundings.
    float ForwardSpeed() const { return DotProduct(moveSpeed, GetForward()); }
    bool IsOverturned() const;
    bool IsLyingOnSide() const;
    bool IsAtRest(bool ignoreMoveSpeed = false) const;
    bool IsUprightAndNearlyStill() const;
    bool IsUprightAndMovingModerately() const;
    bool IsMovingWithFrontSeatFree() const;
    bool IsPointInsideBounds(const CVector& point, float margin) const;
    virtual bool IsSpaceAheadClear();

    // Standing in the world.
    bool IsWrecked() const { return status == EntityStatus::Wrecked; }
    bool IsAlarmSounding() const { return alarmTimer != 0 && alarmTimer != kAlarmArmed && !IsWrecked(); }
    bool IsRemovable() const;
    /// False for null.
    static bool IsPresentInWorld(const CVehicle* vehicle);
    void SetIsPursuer(bool pursuer);
    /// A dispatched ambulance or fire engine stops counting as one.
    void EndEmergencyDuty();

    // Steps of a frame, which the kinds' control calls as it needs them.
    virtual void ProcessPlayerControls(int /*pad*/) {}
    virtual void UpdateRandomHorn() {}
    void UpdateBombTimer();
    void UpdateAlarmTimer();
    void UpdateFade();
    void RecountPassengers();

    // Shared by all. Once any wheel has slid, the first frame of every later slide keeps its full grip.
    static inline bool carWheelSlid = false;
    static inline bool bikeWheelSlid = false;
    static inline float toyRotorHeightLimit = 60.0f; ///< Toy helicopters lose lift above it; the script sets it.

    // What it is.
    eVehicleType vehicleType = eVehicleType::Car; ///< Which kind of record this is; the checked casts test it.
    eVehicleCreationType creationType = eVehicleCreationType::Random; ///< Who made it, and so who may remove it.
    CHandlingData* handling = nullptr;                                ///< Shared by every vehicle of its handling id.
    CFlyingHandlingData* flyingHandling = nullptr; ///< The first flying record if it has none of its own.
    /// The first flag word; a new vehicle runs its engine, holds its gift and can be damaged.
    FlagSet<VehicleFlag> vehicleFlags{VehicleFlag::EngineOn, VehicleFlag::RewardPending, VehicleFlag::CanBeDamaged};
    /// What is happening to it now (drowning, on moving ground, tested by the physics) and a few standing traits;
    /// all clear on a new vehicle.
    FlagSet<VehicleStateFlag, 16> stateFlags;
    uint8_t primaryColour = 0;          ///< Index into the table of car colours.
    uint8_t secondaryColour = 0;        ///< Likewise.
    uint8_t extraComponent1 = kNoExtra; ///< An optional part of the model that this one carries.
    uint8_t extraComponent2 = kNoExtra; ///< A second one.

    // Seats and doors. Seat 0 is beside the driver, seat 1 behind him, seat 2 behind seat 0.
    WatchedPtr<CPed> driver;                                   ///< Null when nobody drives.
    std::array<WatchedPtr<CPed>, kMaxPassengers> passengers{}; ///< By seat; null where a seat is free.
    uint8_t numPassengers = 0;                                 ///< Seats taken, the driver not counted.
    uint8_t maxPassengers = kMaxPassengers;                    ///< The seats that its model has.
    uint8_t numGettingIn = 0;                                  ///< People on their way into a seat.
    uint8_t doorsGettingIn = 0;                                ///< DoorUse bits of the doors that they use.
    uint8_t doorsGettingOut = 0;              ///< DoorUse bits of the doors through which somebody is leaving.
    int8_t leaveMarker = -1;                  ///< An empty bike keeps its balance while this is not negative.
    eDoorLock doorLock = eDoorLock::Unlocked; ///< Who may open its doors.

    // Controls.
    float steerAngle = 0.0f;        ///< Positive turns left.
    float steerInput = 0.0f;        ///< The player's smoothed stick, -1 to 1.
    float gasPedal = 0.0f;          ///< -1 to 1; negative drives backwards.
    float brakePedal = 0.0f;        ///< 0 to 1.
    uint8_t playerControlState = 0; ///< Which way a wobbling steering pulls: 0 neither, 1 left, 2 right.
    bool forceStop = false;         ///< A garage holds it: the player's controls only brake.
    int8_t pendingAction = -1;      ///< A mark that lapses when its timer runs out; -1 for none.
    uint8_t pendingActionTimer = 0; ///< Frames.

    // Engine.
    uint8_t currentGear = 1;    ///< 0 is reverse.
    float driveForceSum = 0.0f; ///< Drive given since there last was none, in units per time step.
    float engineLoad = 0.0f;    ///< Smoothed wheel spin; above 1 the engine sounds strained.

    // The computer driver.
    CDrivingAI drivingAI;               ///< Mission, route and speed of the computer driver.
    uint16_t routeSeed = 0;             ///< If not 0, makes its choices at junctions repeatable.
    uint16_t timeBlockedByPlayer = 0;   ///< How long a chaser has stood at the player's halted vehicle.
    WatchedPtr<CEntity> groundEntity;   ///< The building that its wheels last rested on.
    CStoredTriangle frontGroundCache;   ///< The road under its front, while it moves without physics.
    CStoredTriangle rearGroundCache;    ///< Likewise under its rear.
    float frontGroundHeight = 0.0f;     ///< The last height found there.
    float rearGroundHeight = 0.0f;      ///< Likewise.
    bool roadBlockPlayerOnLeft = false; ///< The side on which the player was when the road block was set up.
    uint8_t numPedsInCover = 0;         ///< People who shelter behind it.

    // Damage.
    float health = kFullHealth;                         ///< `kFullHealth` when whole; below `kBurningHealth` it burns.
    CFire* fire = nullptr;                              ///< The fire that burns on it.
    WatchedPtr<CEntity> lastDamager;                    ///< Who last hurt it, for the blame.
    WeaponType lastDamageWeapon = WeaponType::NoDamage; ///< What that was done with.
    uint16_t bombTimer = 0;                             ///< Milliseconds until it blows up; 0 for never.
    WatchedPtr<CEntity> bombCulprit;                    ///< Who gets the blame for that.
    uint32_t timeBlownUp = 0;                           ///< 0 while it is whole.
    uint32_t timeVisibleUntil = 0;                      ///< The traffic does not remove it before this time.

    // Its own weapon.
    uint32_t timeLastFired = 0; ///< Game time of its last shot, in ms.
    uint8_t gunShotsLeft = 0;   ///< In the current burst.

    // Lights, horn and alarm.
    uint8_t lightsState = 0;      ///< Anything but 0 keeps the lights dark.
    bool sirenOn = false;         ///< With the roof lights; the ice-cream van's jingle.
    uint16_t alarmTimer = 0;      ///< Milliseconds of alarm left, or `kAlarmArmed`.
    uint32_t hornState = 0;       ///< Frames of horn left. During an alarm, the audio keeps its beat here.
    uint8_t hornPattern = 0;      ///< Which rhythm a computer driver hoots, 0 to 7.
    uint16_t randomHornTimer = 0; ///< Frames until a blocked driver complains again.

    // Kept for the audio.
    uint8_t radioStation = RadioStation::FirstBroadcast; ///< The station that plays while somebody is in it.
    bool rainSoundDue = false;                           ///< Rain on the roof sounds in every second frame.
    uint8_t rainSoundCounter = 0;                        ///< Tells the drops apart.

protected:
    CVehicle(eVehicleType kind, eVehicleCreationType creation);
};
