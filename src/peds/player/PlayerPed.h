#pragma once

#include <array>
#include <cstdint>

#include "peds/Ped.h"
#include "peds/player/WantedState.h"

class CPad;

class CCopPed;

/// The places around the player that others fight him from.
inline constexpr int kNumPlacesAroundPlayer = 6;
inline constexpr int kNumExtraTargets = 4;

struct PlayerStamina {
    float current = 150.0f;     ///< Sprinting drains it, down to -150.
    float maximum = 150.0f;     ///< Grows with practice, up to 2000.
    float sprintCounter = 0.0f; ///< Spent since the maximum last grew.
};

/// The lock-on and free aim. The target itself is the ped's `attack.target`.
struct PlayerTargeting {
    bool hasTarget = false;
    bool freeAim = false;             ///< The target is the aim marker, steered by hand.
    WatchedPtr<CObject> aimMarker;    ///< An invisible object that stands for the free aim point; owned.
    CVector aimPoint;                 ///< On the target, as of this frame.
    float freeAimTurn = 0.0f;         ///< Degrees from his heading to the marker, as last allowed.
    float aimPitch = 0.0f;            ///< Of the torso when there is no target, radians.
    float aimSway = 0.0f;             ///< Grows as he keeps firing and spoils his aim; also the strength of a throw.
    bool attackReleased = false;      ///< The attack button was let go during the attack.
    bool waitForTargetButton = false; ///< Weapons cannot be switched until it is let go.
    uint8_t shiftFrames = 0;          ///< Frames for which no new target is taken after one was dropped.
    bool deadTargetSeen = false;      ///< The next lock-on searches from where the last target died.
    CVector deadTargetPosition;
    /// Pool handles of objects that the script has made targets; -1 for none.
    std::array<int32_t, kNumExtraTargets> extraTargets = {-1, -1, -1, -1};
};

/// Who and what is around the player, kept for his enemies' use.
struct PlayerSurroundings {
    std::array<CVector, kNumPlacesAroundPlayer> coverPoints;       ///< Hiding places while he is wanted; x 0 for none.
    std::array<WatchedPtr<CPed>, kNumPlacesAroundPlayer> pursuers; ///< Who holds each cover point.
    /// Who attacks from each place; the player himself marks a blocked one.
    std::array<WatchedPtr<CPed>, kNumPlacesAroundPlayer> attackers;
    uint16_t slotUnderTest = 0; ///< The place to be tested next.
    bool surrounded = false;    ///< Every place but the one behind is blocked.
};

/// The spinning barrel of the minigun.
struct PlayerBarrel {
    SceneElement* instance = nullptr; ///< Owned; null while he holds anything else.
    float spinSpeed = 0.0f;           ///< Radians per time step, up to 0.45; it also drives the sound.
    float spinAngle = 0.0f;           ///< Radians.
};

/// The pedestrian that the player controls.
class CPlayerPed : public CPed {
public:
    CPlayerPed();
    ~CPlayerPed() override;

    /// Makes the ped of a player record and puts it into the world.
    static void Create(int playerIndex);
    static void RemoveFromWorld(int playerIndex);
    static void AddToWorld(int playerIndex);
    void ResetForNewLife();

    void UpdateControl() override;
    /// His own control mixes the move animations.
    void SelectMoveAnim() override {}

    void ForceWantedLevel(int level);
    void RaiseWantedLevel(int level);
    /// Sends nearby pedestrians and traffic out of his way.
    void MakeWay();
    void EndSlowMotion();
    /// Called when he drives over a bad-car pickup; it has nothing to do.
    void BadCarPickupHook(uint32_t durationMs);
    void ForgetAttacker(CPed* attacker);

    /// With `sameOnly`, a slot that holds another weapon refuses.
    bool CanTakeWeapon(WeaponType type, bool sameOnly) const;
    void ChangeWeapon(WeaponType type);
    bool GetShotFlag() const { return damageBoost; }

    void StopTargeting();
    void EndAimViewIfAiming();
    /// Whether the target is the aim marker.
    bool IsTargetLocked() const;
    void AddTargetObject(int32_t objectHandle);
    /// Keeps the handle in the first free slot of `recordedObjects`; nothing when all four hold live objects.
    void AddObjectSlot(int32_t objectHandle);
    bool FindAutoTarget();
    bool ShiftTarget(bool toLeft);
    /// The point is on the virtual screen. True when a target lies there, and outside `testOnly` when it is a new one.
    bool FindTargetOnScreen(bool testOnly, float x, float y);
    /// Replaces the best candidate and its score when this one does better.
    void ScoreTarget(CEntity* candidate, bool threatening, CEntity*& best, float& bestScore) const;
    bool IsInWeaponCone(const CVector& point) const;
    void LimitTurnToTarget();
    CVector GetAimPoint() const;
    void UpdateFreeAim();
    /// Puts the aim marker there and makes it the target.
    void AimFreelyAt(CVector point);

    // The steps of `UpdateControl`.
    void UpdateCoverPoints();
    void UpdateAttackerPlaces();
    /// Lets admirers and streetwalkers notice him.
    void DrawAttention();
    /// Where the stick points, in radians from his heading; a released stick keeps its last direction.
    float ReadWalkDirection();
    void MoveByStick(CPad& pad);
    void MoveFacingCamera(CPad& pad);
    void MoveInFightStance(CPad& pad);
    /// Mixes the move animations by `moveBlend`, and sets the gait to match.
    void UpdateMoveAnims();
    void UpdateIdleAnims(CPad& pad);
    void MatchAnimGroupToWeapon();
    void UpdateWeaponChoice(CPad& pad);
    void UpdateTargeting(CPad& pad);
    void UpdateLock(CPad& pad, bool targetPressed);
    void FaceTarget();
    /// Through a sight: the first fires for as long as the button is held, the second once for each press.
    void FireScoped(CPad& pad);
    void FireAimed(CPad& pad);

    CWantedState wanted;
    bool playerControl = true; ///< False in safe mode, when nothing can hurt him.
    bool arrestNoted = false;  ///< An officer has begun to arrest him.
    WatchedPtr<CCopPed> arrestingCop;

    float moveBlend = 0.0f;         ///< 0 standing, 1 walking, 1.8 running, 2.5 sprinting; follows the stick.
    float lastWalkDirection = 0.0f; ///< Of the stick when it was last pushed, radians from his heading.
    PlayerStamina stamina;
    bool standingStill = false;    ///< Has hardly moved for half a second.
    uint32_t stillSince = 0;       ///< Game time from which that holds, ms; 0 while he moves.
    uint8_t evadeFrames = 0;       ///< Frames in which a jump becomes a dive.
    WatchedPtr<CEntity> evadeFrom; ///< What he would dive from.
    int32_t boardingScore = 0;     ///< 5 for each passenger who boarded his bus; the script collects it.

    int8_t selectedSlot = kUnarmedSlot; ///< Becomes the current slot once he is free to change.
    uint32_t lastAttackTime = 0;   ///< Of his last attack or shot, game ms; a weapon pickup waits a moment after it.
    bool damageBoost = false;      ///< His weapons do four times their damage.
    bool beheadsWithBlade = false; ///< His sword's first two blows always take the head.
    PlayerTargeting targeting;
    PlayerSurroundings surroundings;
    PlayerBarrel barrel;

    bool slowMotionOn = false;       ///< Adrenaline: it also gives his blows their full force.
    uint32_t slowMotionEnd = 0;      ///< Game time, ms.
    uint8_t screenEffectFrames = 0;  ///< The strength of the screen filter, out of 255.
    bool screenEffectFading = false; ///< That strength counts down, one a frame.

    /// Objects that the script has noted as his; 0 for none. Kept for the script, which alone writes them.
    std::array<int32_t, 4> recordedObjects = {};
    float scriptValue = 1.0f; ///< Set by the script, which alone uses it; back to 1 when a mission ends.
};
