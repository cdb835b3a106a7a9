#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/FlagSet.h"
#include "peds/PedFlags.h"
#include "peds/PedIK.h"
#include "peds/PedRecords.h"
#include "peds/PedType.h"
#include "streaming/anim/AnimIds.h"
#include "vehicles/VehicleTypes.h"
#include "world/physics/Physical.h"

class CAnimAssoc;
class CFire;
class CPedAttractor;
class CPlayerPed;
struct CAccident;
struct CFightMove;
struct CPedStatRecord;
struct SceneMatrix;
enum class SceneCombine : int32_t;

using PedFlags = FlagSet<PedFlag, kNumPedFlags>;

/// A person in the world, the player included. Every kind lives in the pedestrian pool.
///
/// The record comes first, then the operations by topic. Times are game time in milliseconds and angles radians.
/// A pedestrian is *active* while it is on foot and free to act (`IsAliveAndActive`); most of the operations that
/// start a state do nothing to one that is not. Animation callbacks take the pedestrian as their data, and several
/// are also called directly, with no association.
class CPed : public CPhysical {
public:
    // ---- Who it is ----

    ePedType pedType = ePedType::CivMale; ///< Player, civilian, police, gang and so on; fixes its relation bit.
    ePedCreationType createdBy = ePedCreationType::Random; ///< The population or the script; who may remove it.
    CPedStatRecord* pedStats = nullptr;                    ///< Its temperament, shared with others; set with the model.
    /// Its standing habits and passing conditions, one bit each; see `PedFlag`.
    PedFlags pedFlags = {
        PedFlag::ReactsToThreats, PedFlag::DrawnInVehicle,   PedFlag::MedicsMayAttend,      PedFlag::CanDrown,
        PedFlag::AutoAims,        PedFlag::ExposedInVehicle, PedFlag::IgnoresPlayerAttacks, PedFlag::PleadsWhenTrapped};
    float health = 100.0f;      ///< It dies at 1 or less.
    float maxHealth = 100.0f;   ///< The script sets it with the health; a target marker dims as health falls below it.
    float armour = 0.0f;        ///< Taken before health.
    uint16_t cash = 0;          ///< Dropped at death; drawn at construction.
    uint16_t gangMask = 0xFFFF; ///< One bit for each gang whose members will shoot at it.
    uint32_t offScreenTime = 0; ///< The population keeps it until then, however far away and unseen.
    /// A four-bit number of the record's small word, kept apart from that word's single-bit flags: 4 once the ped
    /// has been made idle at once, or the player has stepped out of a vehicle. No behaviour reads it.
    uint8_t restMark = 0;
    static constexpr uint8_t kRestMarkIdle = 4; ///< The value both of those write.

    // ---- What it is doing ----

    ePedState state = ePedState::Idle;            ///< What it is doing now; each state has its own process step.
    ePedState storedState = ePedState::None;      ///< Returned to by `RevertState`.
    ePedGait gait = ePedGait::Still;              ///< The pace it means to move at.
    ePedGait animGait = ePedGait::None;           ///< The gait that the move animation was last chosen for.
    ePedGait storedGait = ePedGait::None;         ///< Goes with the stored state.
    ePedTimedWait waitKind = ePedTimedWait::None; ///< The timed wait in progress; `None` for none.
    uint32_t waitEnd = 0; ///< End of the timed wait; without one, of the idle spell or the fight stance.
    /// Until then a swerve holds, and bumps and alarms start nothing new. While the ped hangs in the air against
    /// something, it counts those frames instead, from 1 to `kMaxAirborneStuckCount`.
    uint32_t reactionTime = 0;
    uint32_t glanceTime = 0;     ///< End of a chat or a solicit; else the next idle behaviour or change of mind.
    uint32_t knockedDownEnd = 0; ///< It gets up then; may be `kPedNoEndTime`.
    uint32_t knockDownTime = 0;  ///< When it was last knocked down; 0 for never.
    uint32_t duckEnd = 0;        ///< It stands up then; may be `kPedNoEndTime`.
    PedObjectiveState objective; ///< The standing order that chooses its states.
    PedScriptRoute scriptRoute;  ///< Its walk along a route that the script laid down.
    WatchedPtr<CPed> leader;     ///< Of the group it belongs to.

    // ---- Body and movement ----

    float heading = 0.0f;                     ///< The way it faces.
    float targetHeading = 0.0f;               ///< It turns towards this.
    float headingRate = 15.0f;                ///< Degrees per time step; normally that of its stats.
    AnimGroupId animGroup = AnimGroupId::Man; ///< Its way of walking.
    CAnimAssoc* specialAnim = nullptr;        ///< The door, seat, arrest or first-aid animation that is playing.
    CVector rootMotion;      ///< This frame's movement in its own frame, written by the animation system.
    CVector2D animMoveSpeed; ///< The same in the world, in units per time step.
    std::array<CAnimFrameNode*, kPedBoneTableSize> bones = {}; ///< Indexed by `PedBodyPart`.
    CPedIK ik{this};                                           ///< Turns its head, torso and arms to look and aim.
    PedGround ground;                                          ///< What it stands on.
    PedAirborne airborne;                                      ///< The fall or jump it is in.
    uint8_t stuckFrames = 0;          ///< Frames, up to 50, in which it walked but got nowhere.
    WatchedPtr<CEntity> lastCollider; ///< What hit it or threw it off; ignored until the two are apart.
    bool briefMark = false;           ///< A mark that lapses by itself at `briefMarkEnd`.
    uint32_t briefMarkEnd = 0;        ///< Game time in ms.
    bool collisionOff = false;        ///< Collisions are suspended after a rescue from below the map.
    uint32_t collisionOffEnd = 0;     ///< They come back then, once it stands idle.

    // ---- Getting about ----

    PedSeek seek;                       ///< The point or entity it makes for.
    PedWander wander;                   ///< Its walk from node to node of the footpaths.
    PedRoute route;                     ///< The short route of the state `FollowRoute`.
    PedAvoid avoid;                     ///< What it steers round after a bump.
    PedFlee flee;                       ///< What it runs from, and for how long.
    PedSpot spot;                       ///< The spot of the state `WaitAtSpot`.
    PedPayphone payphone;               ///< The pay phone it walks to or talks on.
    CPedAttractor* attractor = nullptr; ///< The one it is registered with.
    int32_t queueIndex = -1;            ///< Its place in that attractor's queue; -1 for none.

    // ---- What it notices ----

    /// Nearest first. A deleted ped leaves a null entry until the list is next pruned.
    std::array<WatchedPtr<CPed>, kMaxNearbyPeds> nearbyPeds;
    uint16_t numNearbyPeds = 0;     ///< Filled entries of that list, 0 to `kMaxNearbyPeds`.
    PedThreat threat;               ///< What it fears, and the threat it has found.
    PedLook look;                   ///< Where its head is turned.
    uint8_t carWarningReaction = 0; ///< 1: it runs from a player who drives at it; else it stands and stares.

    // ---- Vehicles ----

    WatchedPtr<CVehicle> vehicle;                      ///< The one it is in, is entering or regards as its own.
    bool inVehicle = false;                            ///< Seated in it.
    eVehicleDoorId doorId = eVehicleDoorId::FrontLeft; ///< The door it uses or last used.
    PedVehicleEntry entry;                             ///< Its way in through the door.
    PedAttachment attachment;                          ///< Riding fixed to another entity, as a gunner.

    // ---- Violence ----

    PedWeapons weapons;                   ///< What it carries, and what is in its hand.
    PedAttack attack;                     ///< The target and pace of its attacks.
    PedFight fight;                       ///< The fist fight it is in.
    PedInjuries injuries;                 ///< The marks and record of harm done to it.
    CFire* fire = nullptr;                ///< Burning it; the fire clears this when it goes out.
    CAccident* accidentSlot = nullptr;    ///< Its entry in the accident list.
    WatchedPtr<CVehicle> accidentVehicle; ///< The car of the staged accident it died in.

    PedSpeech speech; ///< What it has said and is to say.

    // ---- Settings shared by all; the mission clean-up puts the first two back to 1 ----

    static inline int16_t vehicleSearchFactor = 1; ///< Objectives look for vehicles within 30 units times this.
    static inline int16_t scanRangeFactor = 1;     ///< The nearby list reaches 30 units times this.
    static inline bool bigHeads = false;           ///< A cheat.

    // ---- Life cycle ----

    explicit CPed(ePedType type);
    ~CPed() override;
    /// Null when the pool is full.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* slot) noexcept;
    /// Loads the type table, the fight moves and the vehicle animation offsets.
    static void InitData();

    void SetModelIndex(int index) override;
    void DestroyInstance() override;
    void UpdateControl() override;
    void Teleport(CVector position) override;
    void BeforeDraw() override;
    void Draw() override;
    bool PrepareLighting() override;
    void RestoreLighting(bool prepared) override;
    void ScheduleRemoval() override;
    int CollideWithEntity(CEntity& other, CContactBuffer& contacts) override;
    /// Blends in the move animation of the gait.
    virtual void SelectMoveAnim();

    void AssignStats(int statIndex);
    /// Between these two it is out of the world and has no model; the caller loads the requested one.
    void BeginModelSwap(const char* modelName);
    void EndModelSwap();

    // ---- Questions ----

    bool IsPlayer() const { return pedType == ePedType::Player1; }
    /// Null for anybody but the player.
    CPlayerPed* AsPlayer();
    const CPlayerPed* AsPlayer() const;
    bool IsCop() const { return pedType == ePedType::Cop; }
    bool IsGangType() const { return IsGangPedType(pedType); }
    bool IsNotMissionPed() const { return createdBy != ePedCreationType::Mission; }
    bool IsDisposable() const { return !inVehicle && IsNotMissionPed(); }
    bool IsDyingOrDead() const { return state == ePedState::Dying || state == ePedState::Dead; }
    bool IsLyingDown() const {
        return state == ePedState::KnockedDown || state == ePedState::EvasiveDive || IsDyingOrDead();
    }
    bool IsEnteringVehicle() const { return state == ePedState::OpenDoor || state == ePedState::GetIn; }
    bool IsNotDeadOrHeld() const {
        return !IsDyingOrDead() && !IsEnteringVehicle() && state != ePedState::Held && state != ePedState::Arrested;
    }
    /// On its own feet or off them, but neither busy with a vehicle or an arrest nor dying.
    bool IsAtLarge() const { return state < ePedState::BoardTrain; }
    bool IsAliveAndActive() const {
        return state <= ePedState::LastOnFoot && !pedFlags.Test(PedFlag::Falling) && !pedFlags.Test(PedFlag::Landing) &&
               health > 0.0f;
    }
    bool IsFleeing() const { return state == ePedState::FleeFromPoint || state == ePedState::FleeFromEntity; }
    /// The frame counter shifted by its seed, so that periodic work is spread over the pedestrians.
    uint32_t FramePhase() const;
    bool HasAttractor() const { return attractor != nullptr; }
    /// The vehicle it sits in, or null on foot.
    CVehicle* OccupiedVehicle() const { return inVehicle ? vehicle.Get() : nullptr; }
    CWeaponSlot& CurrentWeapon() { return weapons.slots[weapons.currentSlot]; }
    const CWeaponSlot& CurrentWeapon() const { return weapons.slots[weapons.currentSlot]; }
    CAnimFrameNode* Bone(PedBodyPart part) const { return bones[static_cast<size_t>(part)]; }

    /// Both are false for null. The first wants the ped itself to be linked into the world, or to be the player;
    /// the second also accepts one whose vehicle is.
    static bool IsLivePedPointer(const CPed* ped);
    static bool IsPresentInWorld(const CPed* ped);
    /// `ePedState::None` for anything but a pedestrian.
    static ePedState GetStateOfEntity(const CEntity* entity);

    // ---- Animations; each answers null when there is no such animation ----

    CAnimAssoc* FindAnim(AnimId anim) const;
    /// Starts it at full weight, beside those that play.
    CAnimAssoc* AddAnim(AnimId anim, AnimGroupId group = AnimGroupId::Man);
    /// Fades it in, and the others of its kind out.
    CAnimAssoc* BlendAnim(AnimId anim, float delta, AnimGroupId group = AnimGroupId::Man);
    /// Has the callback called when the animation ends; at once, with no association, when there is none to wait for.
    void FinishAnimWith(CAnimAssoc* assoc, void (*callback)(CAnimAssoc* assoc, void* ped));

    // ---- States and movement ----

    /// Leaves the node route, if it is on one, and takes the state.
    void SetState(ePedState newState);
    /// Sets the target heading, expressed within half a turn of the present heading.
    void SetTargetHeading(float wanted);
    void SetGait(ePedGait newGait) { gait = newGait; }
    void UpdateHeading();
    void ApplyAnimMoveSpeed();
    void SetHeadingMatrix();
    void ResetTurnRate();
    static void ResetTurnRateAnimCB(CAnimAssoc* assoc, void* ped);
    void StorePreviousState();
    /// The same, even when a state is stored already.
    void ReplaceStoredState();
    void RevertState();
    void GoIdle();
    /// Two to four seconds from now; a timed wait keeps its own end.
    void RestartIdleTimer();
    /// Also cuts every animation short.
    void GoIdleNow();
    void ResetToNoState();
    /// True when a footpath node was found.
    bool StartWandering(int direction);
    /// Its own place across the width of the footpath at that node.
    CVector SpreadPositionOf(const CRoadGraphNode& node) const;
    void PauseAnims();
    void ResumeAnims();
    void ProcessWater();
    void ProcessFootsteps();
    static void SprayFootstepDust(SurfaceKind surface, const CVector& point);

    // ---- Timed waits and calm states ----

    /// Without a duration the wait chooses its own.
    void StartTimedWait(ePedTimedWait kind, std::optional<uint32_t> durationMs = {}, bool loop = false);
    void UpdateTimedWait();
    void EndTimedWait();
    void PlayRandomGroupAnim(AnimGroupId group, AnimId first, int count);
    static void WaitAnimDone(CAnimAssoc* assoc, void* ped);
    static void LieIdleAnimDone(CAnimAssoc* assoc, void* ped);
    void ProcessIdle();
    void ProcessWander();
    void DoIdleBehaviours();
    void GlanceAtWomen();
    void LookAtExpensiveCar();
    void StartChat(CEntity* partner, uint32_t durationMs);
    void ProcessChat();
    void EndChat();
    void SetWaitAtSpot(PedSpotKind kind, uint32_t durationMs, const CVector2D& position, float radius,
                       float spotHeading = 0.0f);
    void ProcessWaitAtSpot();
    void EndWaitAtSpot();
    void ProcessHarass();
    void StartSolicit(uint32_t durationMs);
    void ProcessSolicit();

    // ---- Phones ----

    /// False when no pay phone is free nearby.
    bool RunToPayphone(uint32_t callEndTime);
    /// True once it faces the phone.
    bool FacePayphone();
    /// True when the call is over.
    bool ProcessPayphoneCall();
    void StartPhoneCall();
    void ProcessPhoneCall();
    void EndPhoneCall();
    static void PhoneTakeOutAnimDone(CAnimAssoc* assoc, void* ped);
    static void PhonePutAwayAnimDone(CAnimAssoc* assoc, void* ped);

    // ---- Noticing others ----

    /// Every frame: the list is rebuilt on one frame in sixteen, and pruned on every frame.
    void UpdateNearbyPeds();
    /// Gathers the ten nearest pedestrians afresh, whatever the frame.
    void RebuildNearbyPeds();
    /// Returns a relation bit; `threat.ped` or `threat.eventEntity` tells whether anything was found.
    uint32_t FindThreat();
    void ScanForThreats();
    void ValidateThreats();
    bool FindExplosionThreat(CVector2D& position);
    bool HasClearViewOf(const CEntity* target, bool objectsBlock = false) const;
    bool IsHeadingAlignedWith(const CEntity* other, float angle) const;

    // ---- Looking and aiming ----

    void SetLookAtEntity(CEntity* entity, bool persist, bool force = false);
    void SetLookAtHeading(float lookHeading, bool persist, bool force = false);
    /// Stops to look: a state of its own.
    void StartLookingAt(CEntity* entity);
    void ClearLookAt();
    /// Seated, ducking and with some ways of walking, a look leaves the torso alone.
    bool LooksWithHeadOnly() const;
    /// Has no effect while a hold is running. `kPedNoEndTime` holds for ever.
    void HoldLook(uint32_t durationMs);
    /// True when it faces the look target.
    bool TurnTowardsLookTarget();
    void UpdateLook();
    void SetAimHeading(float aimHeading);
    void SetAimAtEntity(CEntity* entity);
    void StopAiming();
    void UpdateAim();
    bool CurrentWeaponAimsWithArm() const;

    // ---- Bones ----

    /// In the world, as of the last update of the bone matrices. Null without a skeleton.
    SceneMatrix* GetBoneMatrix(PedBodyPart part) const;
    /// Turns a bone on top of this frame's pose.
    void TurnBone(PedBodyPart part, const CVector& axis, float angle, SceneCombine combine);
    CVector GetBonePosition(PedBodyPart part) const;
    /// False, with the origin, for a number that names no part.
    bool GetBodyPartPosition(CVector& position, PedBodyPart part) const;
    /// Whether the head is more than `height` above the ped's origin.
    bool IsHeadAbove(float height) const;
    void GetTargetExtents(CVector& top, CVector& bottom, bool widen) const;

    // ---- Seeking, routes and fleeing ----

    void SetSeekPosition(const CVector& point, float radius);
    void SetSeekEntity(CEntity* entity, float radius);
    /// True on arrival.
    bool ProcessSeek();
    void EndSeek();
    void AvoidPedAhead();
    /// False when the running route stays as it is, or none was found.
    bool StartRouteTo(const CVector& point, ePedGait routeGait, CEntity* around, CEntity* follow, uint32_t durationMs,
                      float arriveDistance);
    void ProcessFollowRoute();
    bool BuildNodeRoute();
    bool BuildRouteAroundEntity();
    /// The position of the stop being walked to, or nothing when the route is used up.
    std::optional<CVector> NextRouteNode();
    /// Empties the list of stops; the route's entities stay.
    void ClearRoute();
    /// In the state `FollowRoute`, forgets the obstacle and the stops. Call it before setting another state.
    void LeaveRoute();
    /// A duration below 1 means no limit.
    void SetFleeFromEntity(CEntity* entity, int32_t durationMs);
    void SetFleeFromPoint(const CVector2D& point, int32_t durationMs);
    void ProcessFlee(const CVector2D& from);

    // ---- Collisions and evasion ----

    HitQuadrant GetHitQuadrant(const CVector2D& direction) const;
    /// Answers the strongest collision of the last frame.
    void ReactToCollision();
    /// Puts its feet at that height; under a low ceiling, only downwards.
    void StandAtHeight(float groundZ);
    void CollideWithPed(CPed* other);
    void KillPedWithCar(CVehicle* striker, float impulse);
    void PlanPathAroundVehicle(CEntity* entity);
    bool CanVaultObstacle(const CVector& normal) const;
    void StepAwayFromVehicle(CEntity* entity, PedStepAway mode);
    void EvadeVehicle(CEntity* entity, bool forced);
    static void EvasiveAnimDone(CAnimAssoc* assoc, void* ped);

    // ---- Jumping, falling and dying ----

    void StartJump();
    static void JumpTakeOffAnimDone(CAnimAssoc* assoc, void* ped);
    static void JumpBlockedAnimDone(CAnimAssoc* assoc, void* ped);
    bool IsGroundMissing();
    void StartFalling();
    void ProcessFalling();
    /// For a frame in which it hit something while off the ground.
    void ProcessStuckInAir();
    void StartLanding();
    static void LandAnimDone(CAnimAssoc* assoc, void* ped);
    static void PlayerLandAnimDone(CAnimAssoc* assoc, void* ped);
    /// A duration of -1 keeps it down. Unless forced, only an active ped falls.
    void SetKnockedDown(int32_t durationMs, AnimId anim, bool force = false);
    void ProcessKnockedDown();
    void StartGettingUp();
    static void GetUpAnimDone(CAnimAssoc* assoc, void* ped);
    /// A speed of 0 leaves the animation's own.
    void StartDying(AnimId anim = AnimId::KoShotFront, float blendDelta = 4.0f, float speed = 0.0f);
    static void DeathAnimDone(CAnimAssoc* assoc, void* ped);
    void SetStateDead();
    void ProcessDeadBody();
    void DripBlood();
    void RescueFromBelowMap();

    // ---- Finding room ----

    /// True when no ped or vehicle overlaps the sphere. Up to `maxFound` of those that do are written to `found`.
    static bool IsPositionClear(const CVector& point, float radius = 0.75f, int maxFound = 2,
                                CEntity** found = nullptr);
    static CVehicle* FindVehicleAtPoint(const CVector& point);
    /// Lifts or lowers the point to where a standing ped's origin would be; false when there is no ground.
    static bool SnapToGround(CVector& point, bool alsoObjects = false);
    bool PlaceOnShore();
    bool PlaceBesideVehicle();
    bool FindFreeSpotNearVehicle();
    bool FindFreeSpotNearby();

    // ---- Carrying weapons ----

    static int GetWeaponSlot(WeaponType type);
    /// Returns the slot.
    int AddWeapon(WeaponType type, int32_t ammo);
    /// Gives the weapon as soon as its models have loaded.
    void GiveDelayedWeapon(WeaponType type, int32_t ammo);
    void GiveStreamedWeapon();
    void AddWeaponAmmo(WeaponType type, int32_t ammo);
    void SetWeaponAmmo(WeaponType type, int32_t ammo);
    /// With `all` false only detonators go.
    void RemoveAllWeapons(bool all);
    void SelectWeaponSlot(int slot);
    void SelectWeapon(WeaponType type);
    /// False, with bare fists, when it has no loaded gun.
    bool SelectFirstUsableGun();
    void AttachWeaponModel(int modelId);
    /// -1 takes whatever is held.
    void DetachWeaponModel(int modelId);
    void StoreWeaponForVehicle();
    void RestoreWeaponAfterVehicle();

    // ---- Attacking ----

    void SetTargetEntity(CEntity* entity);
    void SetAimWeapon(CEntity* target);
    void UpdateAimAnim();
    void ClearFightAndAim();
    void StartAttack(CEntity* target);
    void ProcessAttack();
    void FinishAttack();
    void StopAttackAnim();
    void DelayNextAttack(uint32_t delayMs);
    void DelayNextShot(uint32_t delayMs);
    void BlendOutWeaponAnims(WeaponType type, float blendDelta);
    static void AttackAnimFinishedCB(CAnimAssoc* assoc, void* ped);
    static void AttackLoopAnimFinishedCB(CAnimAssoc* assoc, void* ped);
    MeleeTarget FindMeleeTargetInFront(const CPed* preferred, bool forPlayer) const;
    bool IsFightTargetInReach() const;
    PedInReach ClassifyPedsInReach(CPed** found = nullptr) const;
    PedAttackResult AttackTargetMelee(const CVector& toTarget);
    PedAttackResult AttackTargetWithGun(const CVector& toTarget);
    /// True while it is busy with cover.
    bool SeekCover();

    // ---- Fist fights ----

    /// Adopts a ready table of `kNumFightMoves` moves, or reads the file.
    static void LoadFightMoveTable(CFightMove* table = nullptr);
    void StartFight(uint8_t choice);
    void ProcessFight();
    void NextFightMove(bool weaponFight);
    FightMoveId ChooseFightMovePlayer(bool weaponFight);
    FightMoveId ChooseFightMoveAI(uint8_t choice, bool weaponFight);
    void EndFight(FightExit way);
    void FightHitTest(const CVector& point, bool weaponFight);
    void FightHitPed(CPed* victim, const CVector& point, const CVector& direction, HitPart part);
    void PlayFightBlowSound(CPed* victim);
    static void FightMoveAnimFinishedCB(CAnimAssoc* assoc, void* ped);

    // ---- Being attacked ----

    /// True when it was killed.
    bool ApplyWeaponDamage(CEntity* attacker, WeaponType type, HitPart part, HitQuadrant direction, float damage);
    void ReactToHit(CPed* attacker, HitQuadrant direction, FightHitLevel level);
    void RemoveBodyPart(PedBodyPart part);
    void RespondToAttacker(CEntity* attacker);
    void ReactToShooter(CPed* shooter);
    void LearnThreatFrom(CEntity* attacker);
    /// Whether members of the other's gang shoot at this ped.
    bool IsGangTypeThreat(const CPed* other) const;
    void IncreaseAggression(bool provoked);
    void StartDucking();
    void StopDucking(bool clearTimer);
    void UpdateCrouchAnim();
    /// Called by the update; it does nothing.
    void EmptyHook();

    // ---- Speech ----

    void RequestSpeech(SpeechPhrase phrase);
    /// Ignored while another delayed phrase is waiting.
    void RequestDelayedSpeech(SpeechPhrase phrase, uint32_t delayMs);
    void ServiceSpeech();
    bool IsPendingSpeechUrgent() const { return speech.pendingSpeech == SpeechPhrase::Death; }
    void ClearPendingSpeech() { speech.pendingSpeech = SpeechPhrase::None; }
    /// Lets every phrase be said again at once, by anybody.
    static void ResetSpeechBlocks();

    // ---- Objectives and groups ----

    void SetObjective(ePedObjective next);
    void SetObjectiveWithTarget(ePedObjective next, CEntity* target);
    /// For `StayInVehicleThenLeave`; 0 means no limit.
    void SetObjectiveWithDuration(ePedObjective next, uint32_t durationMs);
    void SetObjectiveWithPoint(ePedObjective next, const CVector& point);
    void SetObjectiveWithPointAndRadius(ePedObjective next, const CVector& point, float radius);
    void SetObjectiveWithPointAndHeading(ePedObjective next, const CVector& point, float pointHeading);
    void SetObjectiveWithRoute(ePedObjective next, int16_t routeId, ScriptRouteMode mode);
    void SetAttractorObjective(CPedAttractor* target, const CVector& point, int place, float pointHeading,
                               float durationMs);
    void StartRoute(int16_t routeId, ScriptRouteMode mode);
    /// 0 clears the timer; a running one is not extended.
    void StartObjectiveTimer(uint32_t durationMs);
    void RevertObjective();
    void DropObjective();
    void RunObjective();
    // Its families. Each answers false when the objective must not be checked for completion in this frame.
    bool RunVehicleObjective(const CVector& toTarget);
    bool RunAttackObjective(const CVector& toTarget);
    bool RunMoveObjective(const CVector& toTarget);
    bool RunAttractorObjective();
    void AssignLeader(CPed* newLeader);
    void LeaveLeader();
    void UpdateLeaderFollow();
    bool CatchUpWithLeader();
    void SetFormationSlot(FormationSlot slot) { objective.formationSlot = slot; }
    CVector GetFormationPosition();
    bool FindDetourNode(CVector& point);
    bool WarpTowardsTarget(const CEntity* target);

    // ---- Doors and seats ----

    /// Where a ped stands to get in. `ped` may be null; it only shifts a bike's seat.
    static CVector GetVehicleDoorPosition(CVehicle* target, eVehicleDoorId door, const CPed* ped = nullptr);
    /// A factor of 1 is the door point and 0 the line of the seat.
    static CVector GetLocalDoorPosition(CVehicle* target, eVehicleDoorId door, const CPed* ped, bool keepLocal,
                                        float factor);
    static CVector GetEntryPathPosition(CVehicle* target, eVehicleDoorId door, const CPed* ped, float factor);
    /// Leaves the door and the position alone when neither front door has room.
    void ChooseDriverDoor(CVehicle* target, CVector& position);
    bool ChoosePassengerDoor(CVehicle* target, CVector& position);
    /// The nearest door that nobody else uses; false when there is none.
    bool ChooseFreeDoor(CVehicle* target);
    bool HasRoomToJackDriver() const;
    /// True when `point` was moved to a corner of the vehicle.
    bool FindPathAroundVehicle(CVector& point, CVehicle* target) const;
    void BikeSeatOffset(CVector& offset) const;
    void PositionInVehicleDoor(PedDoorPlacement mode);
    void MarkVehicleTransition() { entry.transitionMark = kVehicleTransitionDone; }

    // ---- Getting in ----

    void SetEnteringVehicle(CVehicle* target, eVehicleDoorId door);
    void ProcessGoToVehicle();
    void ProcessWaitAtVehicleDoor();
    void SetSeekEmptyVehicle(CVehicle* target);
    void UpdateSeekVehicleObjective();
    void ArriveAtVehicleDoor(CVehicle* target);
    void BeginEnterVehicle(CVehicle* target, eVehicleDoorId door, uint8_t doorMask);
    /// For a vehicle none of whose doors has room.
    void JumpIntoVehicle(CVehicle* target);
    void UpdateEntryPhase();
    void AbortEnterVehicle();
    /// Gives back what the door phase reserved, if it has reserved anything.
    void ReleaseEntryDoor();
    void ShuffleToDriverSeat();
    /// Seats it as its objective says: as driver or as passenger.
    void WarpIntoVehicle(CVehicle* target);
    /// Seat -1 is the first free one.
    void WarpIntoPassengerSeat(CVehicle* target, int seat);
    static void OnDoorAlignDone(CAnimAssoc* assoc, void* ped);
    static void OnDoorOpenAnimDone(CAnimAssoc* assoc, void* ped);
    static void OnGetInAnimDone(CAnimAssoc* assoc, void* ped);
    static void OnCloseDoorAnimDone(CAnimAssoc* assoc, void* ped);
    static void OnRollDoorAnimDone(CAnimAssoc* assoc, void* ped);
    /// The last step of every entry: takes the seat.
    static void GetInVehicleAnimDone(CAnimAssoc* assoc, void* ped);

    // ---- Riding ----

    void PlaceOnSeat();
    void PlaySitInVehicleAnim(CVehicle* target, bool asDriver);
    void UpdateInVehicleAnims();
    void StopDriveByAnims();
    void BlendOutDriveAnims();
    bool CanDriveOff();
    void SetRadioStationForDriver();
    /// Returns the entity, or null when refused.
    CEntity* AttachToEntity(CEntity* entity, const CVector& offset, PedAttachSide side, WeaponType weapon,
                            float turnLimit);
    void UpdateAttachedPosition();
    void DetachFromEntity();

    // ---- Pulling out and being pulled out ----

    void DragOutOccupant(CVehicle* target);
    void BeginJack(CVehicle* target, uint8_t doorMask);
    // Where the phases of an entry turn into a jacking.
    void JackAfterAligning();
    void JackAfterOpening(CPed* occupant);
    void QuickJack();
    void SetBeingPulledOut(CVehicle* from, eVehicleDoorId door, bool quick);
    void UpdateBeingPulledOut();
    void PlayJackedSounds();
    static void OnPullOutAnimDone(CAnimAssoc* assoc, void* ped);
    /// Unseats an occupant at the end of the animation in which it was pulled or knocked out.
    static void GetOutVehicleAnimDone(CAnimAssoc* assoc, void* ped);
    static void OnQuickJackedAnimDone(CAnimAssoc* assoc, void* ped);
    static void OnJackedAnimDone(CAnimAssoc* assoc, void* ped);

    // ---- Getting out ----

    /// With no door given it takes the one of its seat.
    void BeginLeaveVehicle(CVehicle* from, eVehicleDoorId door = eVehicleDoorId::None);
    void UpdateLeavingVehicle();
    void StepOutOfVehicle(CVehicle* from);
    static void OnGetOutAnimDone(CAnimAssoc* assoc, void* ped);
    /// The last step of every exit: it is on foot again.
    static void LeaveVehicleAnimDone(CAnimAssoc* assoc, void* ped);

    // ---- Trains ----

    bool FindTrainEntryPoint(CVehicle* carriage, CVector& point);
    void BeginBoardTrain(CVehicle* carriage);
    void BeginLeaveTrain(CVehicle* carriage);
    void PlaceAtTrainDoor();
    void UpdateTrainBoarding();
    void UpdateTrainLeaving();
    void UpdatePlayerTrainPhase();
    static void SitInTrain(CAnimAssoc* assoc, void* ped);
    static void OnTrainGetOutAnimDone(CAnimAssoc* assoc, void* ped);
    static void TurnAboutAnimCB(CAnimAssoc* assoc, void* ped);
};

/// Reads, from the door animations, how far each carries a pedestrian. A ready table is adopted instead.
void InitVehicleAnimOffsets(CVector* table = nullptr);

/// The side of something with this heading that `direction` points to.
HitQuadrant GetHitQuadrantForHeading(const CVector2D& direction, float heading);

/// The fall of a pedestrian knocked down from that side.
constexpr AnimId KnockDownAnim(HitQuadrant side) {
    return AnimId::KoSkidFront + static_cast<int>(side);
}

/// The flinch of a pedestrian shot from that side.
constexpr AnimId FlinchAnim(HitQuadrant side) {
    return AnimId::ShotFront + static_cast<int>(side);
}
