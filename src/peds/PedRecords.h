#pragma once

// The parts of a pedestrian's record that travel together. Times are game time in milliseconds, angles radians.

#include <array>
#include <cstdint>

#include "base/Vector.h"
#include "gameplay/weapons/WeaponSlot.h"
#include "peds/PedBones.h"
#include "peds/PedState.h"
#include "peds/SpeechPhrase.h"
#include "peds/combat/FightMoveId.h"
#include "peds/objectives/PedObjective.h"
#include "world/PointerWatch.h"
#include "world/collision/CollisionContact.h"

class CEntity;
class CObject;
class CPed;
class CPhysical;
class CVehicle;
class SceneElement;
struct CRoadGraphNode;

/// An end time that never comes.
inline constexpr uint32_t kPedNoEndTime = 0xFFFFFFFF;
/// A look heading that stands for none.
inline constexpr float kNoLookHeading = 999999.0f;
/// How far a standing pedestrian's origin lies above its feet.
inline constexpr float kPedFeetOffset = 1.04f;
/// A blend delta that takes effect within one frame.
inline constexpr float kInstantBlend = 1000.0f;
inline constexpr uint8_t kMaxPedStuckFrames = 50;
/// The longest count of frames held in the air; the count shares its field with the reaction time.
inline constexpr uint32_t kMaxAirborneStuckCount = 1000;
inline constexpr int kNumWanderDirections = 8;
inline constexpr int kMaxNearbyPeds = 10;
inline constexpr int kMaxPedRouteStops = 8;
/// The mark left in `PedVehicleEntry::transitionMark` when it has got in or out of a vehicle.
inline constexpr uint8_t kVehicleTransitionDone = 2;

/// What the pedestrian stands on.
struct PedGround {
    WatchedPtr<CPhysical> entity;   ///< A vehicle or object that carries it along; null on fixed ground.
    CVector offset;                 ///< The contact point, relative to that entity's position.
    CStoredTriangle triangle;       ///< The last ground triangle, which spares a full test on most frames.
    float distanceSinceTest = 0.0f; ///< World units walked since the last full ground test.
};

/// A fall or a jump.
struct PedAirborne {
    float fallDistance = 0.0f; ///< World units fallen so far.
    CVector stuckStart;        ///< Where the count of frames held in the air began (kept in the reaction time).
};

/// The standing order and its targets.
struct PedObjectiveState {
    ePedObjective current = ePedObjective::None;       ///< The order it follows now.
    ePedObjective previous = ePedObjective::None;      ///< Taken up when the current one ends.
    WatchedPtr<CPed> ped;                              ///< The target of an objective about a pedestrian.
    WatchedPtr<CVehicle> vehicle;                      ///< The target of an objective about a vehicle.
    CVector point;                                     ///< The destination.
    float radius = 1.0f;                               ///< Arrival distance from the point.
    float heading = 0.0f;                              ///< To be faced at an attractor's point.
    float headingTolerance = 0.1f;                     ///< How closely that heading must be met.
    CVector guardSpot;                                 ///< The centre of the guarded area.
    float guardRadius = 0.0f;                          ///< World units.
    uint32_t endTime = 0;                              ///< The objective's timer; 0 for none.
    uint32_t delayEnd = 0;                             ///< Entering, leaving and fleeing wait for this time.
    uint32_t nextVehicleSearch = 0;                    ///< When it may next look for a vehicle to steal.
    FormationSlot formationSlot = FormationSlot::None; ///< Its place round the leader it follows.
};

/// Progress along a route of the script's route table. The current point is `firstPoint + step + direction`.
struct PedScriptRoute {
    int16_t id = -1;                              ///< -1 for none.
    int16_t firstPoint = 0;                       ///< Index of the route's first point in the table.
    int16_t step = 0;                             ///< The point last reached, counted from the first.
    int16_t direction = 0;                        ///< +1 forwards, -1 backwards.
    ScriptRouteMode mode = ScriptRouteMode::None; ///< What happens at the route's last point.
};

/// The result of the threat search.
struct PedThreat {
    uint32_t mask = 0;               ///< The `ePedRelationBit`s it fears; starts as its type's.
    uint32_t found = 0;              ///< The relation bit of the pending threat; 0 for none.
    WatchedPtr<CPed> ped;            ///< The shooter or the feared pedestrian.
    WatchedPtr<CEntity> eventEntity; ///< The body, or what exploded.
    CVector2D position;              ///< Of an explosion or a fire.
    uint32_t actTime = 0;            ///< The threat is acted on from this time.
    uint32_t delay = 0;              ///< Its own reaction time, 250 to 999 ms, drawn at construction.
};

/// Where the head is turned.
struct PedLook {
    WatchedPtr<CEntity> entity; ///< Looked at, and turned to by an attacker.
    float heading = 0.0f;       ///< Looked or aimed along when there is no entity; may be `kNoLookHeading`.
    uint32_t holdEnd = 0;       ///< The look timer: a new look is refused, and a held one lasts, until then.
};

/// The point or entity being walked to.
struct PedSeek {
    CVector point;              ///< Sought when there is no entity.
    WatchedPtr<CEntity> entity; ///< Sought, aimed at or being arrested; also the vehicle whose door it makes for.
    float radius = 1.0f;        ///< Arrival distance.
};

/// The walk along the footpath network, whether wandering, fleeing or making a detour.
struct PedWander {
    uint8_t direction = 0;                        ///< Compass octant, 0 to 7; a pending or failed wander keeps 0 to 15.
    const CRoadGraphNode* previousNode = nullptr; ///< Last reached.
    const CRoadGraphNode* nextNode = nullptr;     ///< Being walked to; null to go straight.
};

struct PedRouteStop {
    const CRoadGraphNode* node = nullptr; ///< Null for a corner of an obstacle.
    CVector position;                     ///< In whole eighths of a unit, as the graph keeps it.
};

/// The short route of the state `FollowRoute`.
struct PedRoute {
    std::array<PedRouteStop, kMaxPedRouteStops> stops; ///< In walking order.
    int16_t numStops = 0;                              ///< Filled entries of that list.
    int16_t index = 0;                                 ///< The stop being walked to.
    const CRoadGraphNode* currentNode = nullptr;       ///< That stop's node; it outlasts a rebuild of the route.
    WatchedPtr<CEntity> aroundEntity;                  ///< The obstacle that the route goes round.
    WatchedPtr<CEntity> followEntity;                  ///< The entity at the route's end.
    CVector destination;                               ///< Where the route ends.
    float arriveDistance = 0.0f;                       ///< From the destination.
    ePedGait gait = ePedGait::None;                    ///< Walk or run.
    uint32_t endTime = 0;                              ///< 0 for no limit.
};

/// Steering round something that it has bumped into.
struct PedAvoid {
    WatchedPtr<CEntity> entity;                   ///< Bumped into, and steered round.
    uint32_t endTime = 0;                         ///< The entity is avoided, by the same corner, until then.
    CVector2D point;                              ///< Steered for until the reaction time; zero for none.
    PedAvoidCorner corner = PedAvoidCorner::None; ///< The corner of the entity it heads for.
};

struct PedFlee {
    CVector2D point;                    ///< Fled from, when there is no entity.
    WatchedPtr<CEntity> entity;         ///< Fled from.
    uint32_t endTime = 0;               ///< Also when a burning ped's fire goes out; 0 for no limit.
    WatchedPtr<CEntity> afterGettingUp; ///< To be fled from once it is on its feet.
};

/// The spot of the state `WaitAtSpot`.
struct PedSpot {
    PedSpotKind kind = PedSpotKind::None; ///< What kind of place it waits at.
    CVector2D position;                   ///< Where it waits.
    float radius = 0.0f;                  ///< Arrival distance.
    float heading = 0.0f;                 ///< To be faced there.
    uint32_t endTime = 0;                 ///< Afterwards: no new spot before this time.
    uint32_t nextAnimTime = 0;            ///< When the idle animation next changes.
    uint8_t visitStep = 0;                ///< At a cash machine or a sight: 0 looking round, 1 busy, 2 done.
};

struct PedPayphone {
    bool walkingTo = false;   ///< The point it seeks is a pay phone.
    int16_t index = -1;       ///< In the pay phone table; -1 for none.
    uint32_t callEndTime = 0; ///< It hangs up then.
};

/// The way in through a door.
struct PedVehicleEntry {
    CVector offset;                 ///< From where it stood to the door point, when the door phase began.
    uint32_t turnEndTime = 0;       ///< It slides and turns onto the door point until then.
    uint32_t barredUntil = 0;       ///< Having given up, it does not try again before this time.
    uint8_t transitionMark = 0;     ///< `kVehicleTransitionDone` once it has got in or out; nothing reads it yet.
    bool jackedSoundPlayed = false; ///< The sounds of being pulled out play once.
    bool holdsDoor = false;         ///< Its door bits are set in the vehicle, and it is counted as getting in.
};

/// Riding fixed to another entity, as a gunner.
struct PedAttachment {
    WatchedPtr<CEntity> entity; ///< Null when not attached.
    bool attached = false;      ///< Outlives a deleted carrier, so that the weapons can still be given back.
    CVector offset;             ///< In the entity's frame.
    PedAttachSide side = PedAttachSide::Front; ///< The side of the entity that it faces.
    float turnLimit = 0.0f;                    ///< How far it may turn from that side.
    WeaponType savedWeapon = WeaponType::None; ///< What the slot of the gunner's weapon held before.
    int32_t savedAmmo = 0;                     ///< That weapon's total.
};

/// The weapons carried and the one in the hand.
struct PedWeapons {
    std::array<CWeaponSlot, kNumWeaponSlots> slots; ///< One for each kind of weapon; the fists are always there.
    int32_t currentSlot = kUnarmedSlot;             ///< The slot of the weapon in the hand.
    WeaponType stored = WeaponType::None;           ///< Put away for a phone call, a ride or an attachment.
    int32_t storedAmmo = 0;                         ///< Its total, kept only by an attachment.
    WeaponType pending = WeaponType::None;          ///< Given, but its models are still loading.
    int32_t pendingAmmo = 0;                        ///< Rounds that come with it.
    SceneElement* handInstance = nullptr;           ///< The weapon or phone drawn in the hand; owned.
    int32_t handModel = -1;                         ///< Its model; -1 for none.
};

/// The pace and the target of its attacks.
struct PedAttack {
    WatchedPtr<CEntity> target;         ///< The weapon target; for the player, the lock-on.
    uint8_t grade = 0;                  ///< A rank of marksmanship that the police are issued with their kind.
    uint8_t accuracy = 75;              ///< 0 to 100; shots scatter by the shortfall.
    uint32_t nextAttackTime = 0;        ///< No attack starts before it.
    uint32_t nextShotTime = 0;          ///< The running attack is kept up until then.
    uint32_t shotMoment = 0;            ///< 100 ms after the last shot.
    uint32_t shotInterval = 0;          ///< The script's own delay between shots, ms; 0 for none.
    uint32_t attackInterval = 0;        ///< The script's own delay between attacks, ms; 0 for none.
    uint32_t blockedSince = 0;          ///< When its line of fire was last found blocked; 0 when clear.
    uint32_t blockedPatience = 0;       ///< It gives up this many ms after that; 0 for never.
    uint32_t nextCoverSearch = 0;       ///< The cover timer: it seeks no cover before this time.
    WatchedPtr<CVehicle> coverVehicle;  ///< The car it shelters behind.
    int8_t placeAroundPlayer = -1;      ///< Its attacker slot at the player; -1 for none.
    WatchedPtr<CObject> lastProjectile; ///< The first thing it threw that is still about.
};

/// The state of a fist fight.
struct PedFight {
    FightMoveId move = FightMoveId::None;             ///< The move being made.
    FightMoveId previousMove = FightMoveId::None;     ///< The one before, which a combination follows on from.
    uint8_t request = 0;                              ///< The fight choice asked for next; 0 for none.
    bool advance = false;                             ///< The player pushes the stick to walk out of the stance.
    FightHitState hitState = FightHitState::Untested; ///< Whether the move's blow has been tested and has landed.
    CVector hitPoint;                                 ///< Where the last blow landed.
};

/// The marks that harm has left.
struct PedInjuries {
    WeaponType lastWeapon = WeaponType::NoDamage; ///< The kind of the last damage.
    WatchedPtr<CEntity> lastDamager;              ///< Who or what did that damage.
    PedBodyPart removedPart = PedBodyPart::None;  ///< The part last shot off.
    uint8_t bloodDrops = 0;                       ///< Frames for which a cut goes on dripping.
    uint32_t bloodyFootprints = 0;                ///< Blood left on its shoes; a print takes 20, a frame 1.
    uint32_t nextFlinchTime = 0;                  ///< Bullets do not make the player flinch before it.
    uint32_t deathTime = 0;                       ///< When it died, or when a medic last found it dead.
    bool bloodPoolPlaced = false;                 ///< The pool under its body has stopped growing.
};

/// Speech as the game asks for it, and as the audio keeps track of it.
struct PedSpeech {
    /// The comment sample that stands for none: silence.
    static constexpr int32_t kNoCommentSample = 5662;

    SpeechPhrase pendingSpeech = SpeechPhrase::None; ///< Waits for its turn.
    SpeechPhrase lastSpeech = SpeechPhrase::None;    ///< The last phrase it was heard to say.
    uint32_t lastSpeechTime = 0;                     ///< When it said that.
    uint32_t nextSpeechTime = 0;                     ///< It says nothing before this time.
    SpeechPhrase delayedPhrase = SpeechPhrase::None; ///< To be requested at `delayedTime`.
    uint32_t delayedTime = 0;                        ///< Game time, ms.

    bool commentsAllowed = true;                  ///< The script can strike it dumb.
    int32_t lastCommentSample = kNoCommentSample; ///< Not picked twice in a row.
    uint32_t nextCommentTime = 0;   ///< The audio plays only cries of pain before it; `kPedNoEndTime` for good.
    uint32_t commentSpreadTime = 0; ///< That time plus up to three seconds, set by a sound reset.
};
