#pragma once

#include "base/FlagSet.h"
#include "world/Entity.h"
#include "world/Sector.h"
#include "world/collision/CollisionContact.h"

#include <array>
#include <cstdint>
#include <span>

enum class PhysicsFlag : uint8_t {
    Heavy = 0,             ///< Counts double in a collision and sinks faster; the script's heavy vehicles.
    Gravity = 1,           ///< Falls.
    Immovable = 2,         ///< No collision impulse moves it.
    FixedObstacle = 3,     ///< Other bodies bounce off it as off a building.
    InWater = 4,           ///< Set by the kinds while they float; all but peds lose it in each control step.
    NearTrain = 6,         ///< At the front of a moving train or ferry, so its touched list (kept only with
                           ///< `EntityFlag::RecordsTouches`) is searched for one.
    PairExcluded = 7,      ///< The pair being tested gets no response, so wheels and feet do not probe it.
    Frozen = 8,            ///< Neither position nor rotation advances.
    NeverWaitsForArea = 9, ///< The script wants it to move even where the ground is not loaded.
    BeingShifted = 10,     ///< A vehicle inside the shift pass, whose wheels do not probe.
    TestOnly = 11,         ///< The collision pass stops at the first contact and does not answer it.
};

using PhysicsFlags = FlagSet<PhysicsFlag, 16>;

constexpr float kGravity = 0.008f; ///< World units per time step squared.
constexpr float kMaxSpeed = 4.0f;  ///< Limit on each component of the move and turn speeds.

/// An entity that moves under physics. Speeds are in world units or radians per time step, forces and
/// impulses are mass times speed, and points are relative to the position, in world axes.
class CPhysical : public CEntity {
public:
    static constexpr int kMaxTouched = 6;

    CPhysical();
    ~CPhysical() override;

    // Sectors and the moving list.
    CRect2D Bounds2D() const override;
    bool LinkIntoSectors() override;
    void UnlinkFromSectors() override;
    /// Follows a move; brings vehicles and random peds back that have left the grid.
    void RelinkIntoSectors();
    void LinkToMovingList();
    void UnlinkFromMovingList();

    // The steps of a frame.
    void UpdateControl() override;
    /// In place of the control step, for a body that stands still: only the last frame's collisions are forgotten.
    void SkipControl();
    void MoveAndCollide() override;
    void DampAndShift() override;
    virtual void AdvancePosition();
    virtual void AdvanceRotation();

    // Forces.
    void AddMoveForceClamped(const CVector& force);
    void AddTurnForceAtPoint(const CVector& force, const CVector& point);
    void ApplyGravity();
    /// Speed of a point of the body, with the queued friction counted as already applied.
    CVector GetPointSpeed(const CVector& point) const {
        return moveSpeed + CrossProduct(turnSpeed + turnFriction, point) + moveFriction;
    }
    /// Puts `target` at a point fixed to `source`, moving along with it.
    static void PlaceAtOffsetOf(const CPhysical& source, CPhysical& target, const CVector& offset);

    // Finding collisions.
    /// Returns the number of contacts with `other`, and records the collision when there are any.
    virtual int CollideWithEntity(CEntity& other, CContactBuffer& contacts);
    bool CheckCollisionInOwnSectors();
    bool CollideWithSectorLists(CSector& sector);
    bool CollideWithSectorSimple(CSector& sector);
    bool ShiftOutOfSector(CSector& sector);

    // The entities touched this frame.
    void RecordCollisionWith(CEntity& other);
    std::span<const WatchedPtr<CEntity>> Touched() const { return {touched.data(), numTouched}; }
    bool IsInTouchedList(const CEntity* entity) const;
    void ForgetTouchedEntity(const CEntity* entity);

    // Answering one contact. Each is false when the bodies are already parting.
    bool ImpulseAgainstFixed(CEntity& other, const CCollisionContact& contact, float& impulse, CVector& moveChange,
                             CVector& turnChange);
    bool SimpleImpulseAgainstFixed(const CCollisionContact& contact, float& impulse);
    bool ExchangeImpulse(CPhysical& other, CCollisionContact& contact, float& impulseOnThis, float& impulseOnOther);
    bool FrictionAgainstFixed(const CCollisionContact& contact, float adhesion);
    bool ContactFriction(CPhysical& other, const CCollisionContact& contact, float adhesion);

    // Suspension. A compression of 1 is a spring at full length.
    bool ApplySpringForce(const CVector& direction, const CVector& point, float& force, float strength,
                          float compression, float bias);
    /// Pushes along the ground's normal, which is flipped when it points along the spring.
    bool ApplySpringCollision(const CVector& direction, const CVector& point, const CVector& normal, float& force,
                              float strength, float compression, float bias);
    bool ApplySpringDampening(const CVector& direction, const CVector& point, const CVector& contactSpeed,
                              float damping, float springForce);

    // Motion.
    CVector moveSpeed;        ///< Linear velocity.
    CVector turnSpeed;        ///< Angular velocity about the world axes.
    CVector moveFriction;     ///< Change of move speed queued for the next control step.
    CVector turnFriction;     ///< The same for the turn speed.
    CVector averageMoveSpeed; ///< Running average, for rest detection.
    CVector averageTurnSpeed; ///< The same for the turn speed.

    // Material.
    CVector centreOfMass;             ///< In model space.
    float mass = 0.1f;                ///< Kilograms.
    float turnMass = 0.1f;            ///< Moment of inertia, the same about every axis.
    float accelerationDivisor = 1.0f; ///< Vehicles divide their drive by it.
    float airResistance = 0.0f;       ///< Above 0.1 the share of speed kept per step; otherwise a drag factor.
    float elasticity = 0.0f;          ///< Share of the approach speed that a bounce gives back.
    float buoyancy = 0.0f;            ///< Upward force per step when wholly under water.

    // State.
    PhysicsFlags physicsFlags = {PhysicsFlag::Gravity}; ///< A new body only falls.
    bool collisionResponse = true;                      ///< False: overlaps are found but never answered.
    SurfaceKind groundSurface = SurfaceKind::Default;   ///< What it last stood on.
    uint8_t restCounter = 0;                            ///< Control steps in a row spent almost still.
    float distanceMoved = 0.0f;                         ///< World units covered in the last move.
    uint32_t lastCollisionTime = 0;                     ///< Game time in ms.
    CSectorLinks sectorLinks;                           ///< The sector lists it is in.
    CEntityListNode* movingListNode = nullptr;          ///< Null while it is off the moving list.

    // The strongest collision since the last control step.
    CVector damageNormal;             ///< Contact normal.
    float damageImpulse = 0.0f;       ///< 0 when there was none.
    uint16_t damagePiece = 0;         ///< The piece of this entity that was hit.
    WatchedPtr<CEntity> damageEntity; ///< What hit it.

    uint8_t numTouched = 0;                                    ///< Entries in use of `touched`.
    std::array<WatchedPtr<CEntity>, kMaxTouched> touched = {}; ///< Touched this frame; null once destroyed.
};
