#pragma once

#include "base/Rect2D.h"
#include "base/Vector.h"
#include "world/PointerWatch.h"

#include <cstdint>

class CEntity;
class CPed;
class CVehicle;
struct CStoredCar;

/// What a garage does with what comes in.
enum class eGarageType : uint8_t {
    None = 0,             ///< A free record.
    MissionDropOff = 1,   ///< Takes the target car away once the player has left it inside.
    TimerBombShop = 2,    ///< Fits bomb kind 1.
    IgnitionBombShop = 3, ///< Fits bomb kind 2.
    RemoteBombShop = 4,   ///< Fits bomb kind 3 and gives the detonator.
    Respray = 5,
    Inert = 6,           ///< Nothing happens; not even its door moves.
    CollectListed1 = 7,  ///< Collects the listed models into the shared mask.
    CollectListed2 = 8,  ///< The same; the script's query answers from the shared mask.
    CollectOwnMask1 = 9, ///< Opens to the player on foot and never takes a car.
    CollectOwnMask2 = 10,
    AutomaticDoor = 11,    ///< Shuts when nothing touches the box; opens on command.
    CrusherRectangle = 12, ///< Crushes cars, tested against its rectangle.
    CrusherOriented = 13,  ///< Crushes cars, tested against its box.
    ParkingGarage = 14,    ///< Closes on the target car and opens again 2000 ms later.
    OneWayDoor = 15,       ///< Opens on command, never closes.
    Hideout1 = 16,         ///< Hideout slot 0.
    Hideout2 = 17,         ///< Slot 1.
    Hideout3 = 18,         ///< Slot 2.
    ScriptDoor = 19,       ///< Moves only on command.
    TargetCarGate = 20,    ///< Opens for the target car.
    LockUp = 21,           ///< Closes on the target car and keeps it.
    CollectOwnMask3 = 22,  ///< As kinds 9 and 10.
    ShutIn = 23,           ///< Closes on the target car once the player has left it.
    Hideout4 = 24,         ///< Slot 3; kinds 25 to 32 are slots 4 to 11.
    Hideout12 = 32,
};

enum class eGarageState : uint8_t {
    Closed = 0,
    Open = 1,
    Closing = 2,
    Opening = 3,
    OpenAfterService = 4, ///< Waits for the player's vehicle to leave.
    CarKept = 5,          ///< Closed on the delivered target car.
    CrusherResting = 6,
    CrusherHolding = 7,
};

/// A box of the map with up to two doors. The box is the prism over the parallelogram of the two sides.
class CGarage {
public:
    static constexpr float kPi = 3.1415927f;
    static constexpr float kHalfPi = 1.5707964f;

    bool IsBombShop() const { return type >= eGarageType::TimerBombShop && type <= eGarageType::RemoteBombShop; }
    bool IsHideout() const;
    bool IsCrusher() const { return type == eGarageType::CrusherRectangle || type == eGarageType::CrusherOriented; }
    /// The hideout slot, 0 to 11; 0 for a kind that is not a hideout.
    int HideoutSlot() const;
    float OpeningSpeed() const;
    float ClosingSpeed() const;

    // Doors.
    bool InitDoors();
    void ValidateDoors(bool force);
    void FindDoors();
    void PlaceDoors();
    void PlaceCrusherArm();
    /// Moves the door position by the opening speed; true on reaching the travel, with state Open and the sound.
    bool StepOpen(float speed, eGarageState reached = eGarageState::Open);
    /// Towards 0; true on reaching it.
    bool StepClose(float speed);
    /// Both doors collidable or, for a swing door, not where the player stands on one.
    void UpdateSwingDoorCollision();

    // Box tests.
    bool IsPointInside(const CVector& point, float growth = 0.0f) const;
    bool IsEntityInside(const CEntity& entity, float tolerance) const;
    bool IsEntityOutside(const CEntity& entity, float margin) const;
    bool IsEntityTouching(const CEntity& entity) const;
    bool IsEntityNotInside(const CEntity& entity, float margin) const;
    bool IsPlayerCarParked() const;
    bool AnyOtherCarTouching(const CVehicle* except) const;
    bool AnyOtherPedTouching(const CPed* except) const;
    bool AnyCarStickingOut() const;
    void PushOtherCarsOut(const CVehicle* except) const;
    void CentreCarInside(CVehicle& vehicle) const;
    void RemoveCarsStickingOut() const;
    void ClearWrecksFar() const;
    void ClearWrecksNear() const;
    /// Squared distance in x and y from the point to the rectangle; 0 inside it.
    float SquaredDistanceToRectangle(const CVector& point) const;

    // Hideouts.
    void StoreCarsInside(CStoredCar* records, int limit) const;
    static bool RestoreStoredCars(CStoredCar* records);
    /// Stores what stands inside and shuts the door at once.
    void CloseHideoutNow();

    // The state machines by family.
    void UpdateBombShop();
    void UpdateRespray();
    void UpdateCollecting();
    void UpdateCrusher();
    void UpdateHideout();
    void UpdateMissionGarage();

    WatchedPtr<CEntity> door1;      ///< An object or a dummy; null when there is none.
    WatchedPtr<CEntity> door2;      ///< Likewise; a crusher's arm.
    WatchedPtr<CVehicle> targetCar; ///< The car it works on or waits for.
    CVector baseCorner;             ///< Where both sides start; z is the floor.
    CVector2D side1Direction;       ///< Unit vector.
    CVector2D side2Direction;       ///< Unit vector.
    float topHeight = 0.0f;         ///< Of the ceiling.
    float side1Length = 0.0f;       ///< Units.
    float side2Length = 0.0f;       ///< Units.
    CRect2D rectangle;              ///< The axis-aligned bounds of the floor.
    uint32_t catchTime = 0;         ///< Game ms at which a crusher caught its car.
    float doorPosition = 0.0f;      ///< 0 closed; the doors' lift, or a crusher's arm angle in radians.
    float doorTravel = 0.0f;        ///< The open door position.
    CVector2D door1ClosedPosition;
    CVector2D door2ClosedPosition;
    float door1ClosedHeight = 0.0f;
    float door2ClosedHeight = 0.0f;
    uint32_t timer = 0; ///< Game ms at which the current wait ends.
    eGarageType type = eGarageType::None;
    eGarageState state = eGarageState::Closed;
    uint8_t capacity = 4;          ///< Cars a hideout may hold; above 4 counts as 4.
    bool closeEmpty = false;       ///< This closing began with no car to take.
    bool serviceDone = false;      ///< A respray finished; the script reads and clears it.
    uint8_t door1ReuseCounter = 0; ///< Of the door's pool slot when it was found.
    uint8_t door2ReuseCounter = 0;
    bool door1IsDummy = false; ///< In the dummy pool, not the object pool.
    bool door2IsDummy = false;
    bool refreshDoors = false;  ///< The next door check searches afresh.
    bool swingDoor = false;     ///< Lifts and tilts, more slowly than a sliding door.
    bool ignorePlayer = false;  ///< Not counted by the player-in-garage tracking.
    bool doorsFound = false;    ///< A door travel above 0 was found at creation.
    bool outOfService = false;  ///< A bomb shop kept shut.
    bool door1Expected = false; ///< A door 1 was found; a null one has since gone, say from dummy to object.
    bool door2Expected = false;
    bool controlsHeld = false; ///< This garage has taken the player's controls; it must give them back.
    bool padOnlyHold = false;  ///< The hold is the pad bit alone.
};
