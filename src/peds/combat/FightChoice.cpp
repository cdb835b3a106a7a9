// Choosing the next fight move: the player's by his controls and the peds about him, the others' at random.

#include <cmath>

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/PedBehaviour.h"
#include "peds/combat/FightSteps.h"
#include "streaming/anim/AnimAssoc.h"

namespace {

// Both a ped's own choice and ClassifyPedsInReach use this limit, so changing it moves the AI's
// striking distance and the player-side reach test together.
constexpr float kCloseInDistance = 2.0f;
constexpr float kGroundBlowDistance = 1.2f;
// IsHeadAbove is asked with this height before a blow at a living ped on the ground. One whose
// head is higher is not treated as lying. ClassifyPedsInReach uses the lower kLyingHeadHeight
// instead.
constexpr float kHeadDownHeight = -0.3f;
constexpr float kLyingHeadHeight = -0.6f;
constexpr float kUnarmedReach = 2.0f;
constexpr float kSearchDistance = 3.5f;
constexpr uint32_t kLookHoldMs = 1500;
constexpr uint32_t kRecentAttackMs = 100;

bool IsOnTheGround(const CPed& ped) {
    return ped.state == ePedState::KnockedDown || ped.state == ePedState::GettingUp || ped.IsDyingOrDead();
}

// The result is unsigned, so a limit of 30 degrees in a caller means 30 to either side, a cone of
// 60. Wrapping the difference first keeps directions on both sides of the half-turn seam close
// together.
float AngleOff(const CPed& ped, const CPed& other) {
    return std::abs(WrapRadiansClamped(BearingTo(ped, other.GetPosition()) - ped.heading));
}

bool HasFlag(const CPed& ped, WeaponFlag flag) {
    return CWeaponData::Get(ped.CurrentWeapon().type).flags.Test(flag);
}

void Face(CPed& ped, const CPed& other) {
    // Both headings are set, so no earlier turn is left to pull the ped away from the victim, and
    // the matrix is rebuilt only after the new heading is in place.
    ped.heading = ped.targetHeading = BearingTo(ped, other.GetPosition());
    ped.SetHeadingMatrix();
}

FightMoveId RandomBlow() {
    // Sixteen equal draws are split by the thresholds below: 0 to 4 left hook, 5 to 7 headbutt, 8
    // to 10 right hook, 11 and 12 front kick, 13 and 14 uppercut, 15 roundhouse. The tests run
    // from the top down, so their order matters.
    const int r = Random_Next() & 15;
    if (r == 15) {
        return FightMoveId::Roundhouse;
    }
    if (r >= 13) {
        return FightMoveId::Uppercut;
    }
    if (r >= 11) {
        return FightMoveId::FrontKick;
    }
    if (r >= 8) {
        return FightMoveId::RightHook;
    }
    if (r >= 5) {
        return FightMoveId::Headbutt;
    }
    return FightMoveId::LeftHook;
}

FightMoveId WeaponGroundBlow(const CPed& ped) {
    // The second-blow flag wins when a weapon has both; a weapon with neither falls back to the
    // kick.
    if (HasFlag(ped, WeaponFlag::GroundAttackSecond)) {
        return FightMoveId::SecondWeaponBlow;
    }
    return HasFlag(ped, WeaponFlag::GroundAttackThird) ? FightMoveId::ThirdWeaponBlow : FightMoveId::GroundKick;
}

// Choosing this blow also turns the attacker and holds his gaze on the victim, so call it only
// when the blow will really be used.
FightMoveId GroundBlow(CPed& ped, CPed& victim, bool weaponFight) {
    Face(ped, victim);
    ped.SetLookAtEntity(&victim, false);
    ped.HoldLook(kLookHoldMs);
    return weaponFight ? WeaponGroundBlow(ped) : FightMoveId::GroundKick;
}

// With both flags set the swings run first, second, third, first. With AlternatesSwings alone they
// run first, second, first. Without it the first swing repeats.
FightMoveId NextWeaponBlow(const CPed& ped) {
    const bool third = HasFlag(ped, WeaponFlag::HasThirdSwing);
    if (ped.fight.previousMove == FightMoveId::SecondWeaponBlow) {
        return third ? FightMoveId::ThirdWeaponBlow : FightMoveId::FirstWeaponBlow;
    }
    if (ped.fight.previousMove == FightMoveId::FirstWeaponBlow && HasFlag(ped, WeaponFlag::AlternatesSwings)) {
        return FightMoveId::SecondWeaponBlow;
    }
    return FightMoveId::FirstWeaponBlow;
}

FightMoveId BySequence(const CPed& ped, bool weaponFight, float distance) {
    if (weaponFight) {
        const WeaponType weapon = ped.CurrentWeapon().type;
        const float range = CWeaponData::Get(weapon).range;
        if (weapon == WeaponType::Cleaver) {
            return distance >= 0.85f * range ? FightMoveId::StepForward : FightMoveId::FirstWeaponBlow;
        }
        // With a range of 2.0, a target at 1.4 gets the next swing in turn, one at 1.6 gets the
        // third swing if the weapon has it, and one at 2.0 makes the ped step forward. A
        // screwdriver takes this branch at any distance, so it does not enter the swing cycle
        // here.
        if (weapon == WeaponType::ScrewDriver || distance >= 0.75f * range) {
            return distance < range && HasFlag(ped, WeaponFlag::HasThirdSwing) ? FightMoveId::ThirdWeaponBlow
                                                                               : FightMoveId::StepForward;
        }
        return NextWeaponBlow(ped);
    }
    const FightMoveId move = ped.fight.move;
    const CAnimAssoc* anim = fight::FindMoveAnim(ped, move);
    const float chain = GetFightMove(move).chainTime;
    // A chain time of zero means the move cannot be chained, and a move whose animation is gone
    // counts as too late.
    const bool inTime = chain > 0.0f && anim != nullptr && anim->currentTime <= chain;
    if (move == FightMoveId::LeftHook || move == FightMoveId::RightHook) {
        // The follow-up is found by arithmetic on the move's value, so reordering FightMoveId
        // changes the combinations. From the hooks, a blow in time jumps three on and a late one
        // goes one on; from the headbutt and front kick, a blow in time goes three back.
        return inTime ? move + 3 : move + 1;
    }
    if (move == FightMoveId::Headbutt || move == FightMoveId::FrontKick) {
        return inTime ? move - 3 : move + 1;
    }
    return FightMoveId::LeftHook;
}

// What the player's scan of nearby peds has found so far. ChooseFightMovePlayer uses these in a
// fixed order: opponent, then ground, then approach.
struct Candidates {
    CPed* ground = nullptr;
    bool groundIsDead = false;
    CPed* approach = nullptr;
    CPed* opponent = nullptr;
};

/// Its next-attack time came within the last 100 ms.
bool IsNewlyFree(const CPed& ped, uint32_t now) {
    // The signed difference stays right when the clock wraps. At time 10050, a next-attack time of
    // 10000 gives 50 and passes, 9900 gives 150 and is too old, and 10100 gives -50 and is still
    // waiting.
    const int32_t sinceFree = static_cast<int32_t>(now - ped.attack.nextAttackTime);
    return sinceFree >= 0 && sinceFree <= static_cast<int32_t>(kRecentAttackMs);
}

void ConsiderNearby(const CPed& ped, CPed& other, float reach, Candidates& found) {
    const float distance = DistanceBetween(ped, other);
    const float angle = AngleOff(ped, other);
    const uint32_t now = CFrameTimer::gameTime;
    if (IsOnTheGround(other)) {
        const bool dead = other.IsDyingOrDead();
        if (distance < kGroundBlowDistance && angle < DegToRad(55.0f)) {
            // A dead ped replaces a living one found earlier, and the first dead one is then kept.
            if (dead && !found.groundIsDead) {
                found.ground = &other;
                found.groundIsDead = true;
            } else if (found.ground == nullptr && !other.IsHeadAbove(kHeadDownHeight)) {
                found.ground = &other;
            }
        } else if (angle < DegToRad(30.0f) && found.approach == nullptr) {
            found.approach = &other;
        }
        // A ped on the ground never becomes the opponent, even when it is too far off or too far
        // to the side to be struck.
        return;
    }
    if (angle >= DegToRad(45.0f)) {
        return;
    }
    if (distance >= reach) {
        if (angle < DegToRad(30.0f) && found.approach == nullptr) {
            found.approach = &other;
        }
        return;
    }
    // One that has just come to be free to strike is the likeliest to; the earliest of those wins.
    const bool recent = IsNewlyFree(other, now);
    const bool earlier = found.opponent != nullptr &&
                         static_cast<int32_t>(other.attack.nextAttackTime - found.opponent->attack.nextAttackTime) < 0;
    // Without a newly free ped, the first in the list stays. One free for 80 ms replaces one free
    // for 20 ms, since its next-attack time is earlier.
    if (found.opponent == nullptr || (recent && (!IsNewlyFree(*found.opponent, now) || earlier))) {
        found.opponent = &other;
    }
}

} // namespace

FightMoveId CPed::ChooseFightMoveAI(uint8_t choice, bool weaponFight) {
    // A ped that holds a weapon but is not in a weapon fight gets the same punch each time,
    // without looking at its target or turning.
    if (!IsFistWeapon(CurrentWeapon().type) && !weaponFight) {
        return FightMoveId::LeftHook;
    }
    CPed* target = objective.ped.Get();
    if (choice == 0 || target == nullptr) {
        return FightMoveId::Stance;
    }
    heading = targetHeading = BearingTo(*this, target->GetPosition());
    const float distance = DistanceBetween(*this, *target);
    const bool down =
        target->state == ePedState::KnockedDown || target->state == ePedState::GettingUp || target->IsDyingOrDead();
    if (!down) {
        if (weaponFight) {
            // At exactly 2.0 the two kinds of fight differ: with a weapon the ped still steps
            // forward, with fists it already strikes.
            return distance >= kCloseInDistance ? FightMoveId::StepForward : NextWeaponBlow(*this);
        }
        return distance > kCloseInDistance ? FightMoveId::StepForward : RandomBlow();
    }
    if (!weaponFight) {
        return distance < kGroundBlowDistance ? FightMoveId::GroundKick : FightMoveId::StepForward;
    }
    // With a weapon the ped waits in its stance rather than closing in on someone down, and it
    // does not strike a downed player. A living target must also have its head low; a dead one
    // need not.
    if (distance >= kGroundBlowDistance || target->IsPlayer() ||
        (target->state != ePedState::Dead && target->IsHeadAbove(kHeadDownHeight))) {
        return FightMoveId::Stance;
    }
    return WeaponGroundBlow(*this);
}

FightMoveId CPed::ChooseFightMovePlayer(bool weaponFight) {
    const float reach = weaponFight ? CWeaponData::Get(CurrentWeapon().type).range : kUnarmedReach;
    CPed* target = AsPedOrNull(attack.target.Get());
    // A locked target within reach is dealt with before anybody else. One out of reach loses that
    // precedence and is only weighed with the others in the scan below.
    if (target != nullptr && DistanceBetween(*this, *target) < reach) {
        const float distance = DistanceBetween(*this, *target);
        const bool lying = target->state == ePedState::KnockedDown || target->state == ePedState::GettingUp;
        if (distance < kGroundBlowDistance &&
            (target->IsDyingOrDead() || (lying && !target->IsHeadAbove(kHeadDownHeight)))) {
            return GroundBlow(*this, *target, weaponFight);
        }
        return BySequence(*this, weaponFight, distance);
    }
    Candidates found;
    for (size_t i = 0; i < numNearbyPeds; ++i) {
        CPed* other = nearbyPeds[i].Get();
        // This limit also holds for weapons, so a range above 3.5 does not widen the search.
        if (other != nullptr && DistanceBetween(*this, *other) < kSearchDistance) {
            ConsiderNearby(*this, *other, reach, found);
        }
    }
    if (found.opponent != nullptr) {
        Face(*this, *found.opponent);
        return BySequence(*this, weaponFight, DistanceBetween(*this, *found.opponent));
    }
    if (found.ground != nullptr) {
        return GroundBlow(*this, *found.ground, weaponFight);
    }
    if (found.approach != nullptr) {
        Face(*this, *found.approach);
        SetLookAtEntity(found.approach, false);
        HoldLook(kLookHoldMs);
        return FightMoveId::StepForward;
    }
    // With nobody found, the full reach stands in for the distance. A weapon's distance then
    // equals its range, which gives a step forward, while fists carry on their sequence in the
    // air.
    return BySequence(*this, weaponFight, reach);
}

// A ped standing in front or lying in reach ends the search at once, so list order decides between
// those two. Peds to the side and dead ones are only remembered until the whole list is read.
// `out` may be null and is left untouched when nobody is found.
PedInReach CPed::ClassifyPedsInReach(CPed** out) const {
    CPed* side = nullptr;
    CPed* dead = nullptr;
    for (size_t i = 0; i < numNearbyPeds; ++i) {
        CPed* other = nearbyPeds[i].Get();
        if (other == nullptr) {
            continue;
        }
        const float distance = DistanceBetween(*this, *other);
        if (distance >= kCloseInDistance) {
            continue;
        }
        const float angle = AngleOff(*this, *other);
        if (!IsOnTheGround(*other)) {
            // The cone narrows with distance. At 40 degrees, a ped 1.0 away is in front through
            // the second test, but one 1.5 away fails them all and is only kept as a side
            // candidate.
            const bool inFront = (distance < 0.8f && angle < DegToRad(75.0f)) ||
                                 (distance < 1.3f && angle < DegToRad(55.0f)) || angle < DegToRad(30.0f) ||
                                 (distance < 1.7f && angle < DegToRad(35.0f));
            if (inFront) {
                if (out != nullptr) {
                    *out = other;
                }
                return PedInReach::Standing;
            }
            if (angle < DegToRad(75.0f) && side == nullptr) {
                side = other;
            }
        } else if (angle < DegToRad(65.0f)) {
            if (other->state == ePedState::Dead) {
                dead = dead != nullptr ? dead : other;
            } else if (!other->IsHeadAbove(kLyingHeadHeight)) {
                if (out != nullptr) {
                    *out = other;
                }
                return PedInReach::Lying;
            }
        }
    }
    CPed* found = side != nullptr ? side : dead;
    if (out != nullptr && found != nullptr) {
        *out = found;
    }
    // Somebody standing to the side outranks a dead ped, whichever came first in the list.
    return side != nullptr ? PedInReach::Standing : dead != nullptr ? PedInReach::Dead : PedInReach::None;
}
