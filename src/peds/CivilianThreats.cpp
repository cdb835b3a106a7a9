// How a civilian answers bodies, explosions, gunfire and people that it fears.

#include <utility>

#include "base/MathUtil.h"
#include "peds/CivilianPed.h"
#include "peds/PedBehaviour.h"
#include "peds/PedStats.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"

namespace {

constexpr uint32_t kStareMs = 500;
constexpr float kBodyShockRange = 5.0f;
constexpr float kKillerNearBodyRange = 10.0f;
constexpr float kBlastPanicRange = 20.0f;
constexpr float kBlastNoticeRange = 40.0f;
constexpr float kGunPanicRange = 30.0f;
constexpr float kBoldGunPanicRange = 20.0f;
constexpr int32_t kShortFlightMs = 5000;
constexpr int32_t kLongFlightMs = 10000;
constexpr int32_t kStartledFlightMs = 2000;
// Onlookers stay at a scene for this long.
constexpr uint32_t kGawpAtBodyMs = 20000;
constexpr uint32_t kGawpAtBlastMs = 30000;
constexpr uint32_t kDuckMs = 10000;

// Only a ped that fails IsNotMissionPed and carries the flag ducks. The reactions to bodies,
// blasts and gunfire test this first, so for such a ped ducking replaces flight.
bool Ducks(const CPed& ped) {
    return !ped.IsNotMissionPed() && ped.pedFlags.Test(PedFlag::DucksUnderThreat);
}

bool IsWantedPlayer(const CPed& ped) {
    return ped.IsPlayer() && ped.AsPlayer()->wanted.level > 0;
}

bool HatesPlayer(const CPed& ped) {
    return ped.IsGangType() && ped.pedFlags.Test(PedFlag::GangAttacksPlayer);
}

// The gait is set only if the call has really left the ped fleeing; a ped that did not take up the
// flight keeps the pace it had.
void Flee(CPed& ped, CEntity& from, int32_t durationMs, ePedGait gait) {
    FleeAlongPaths(ped, &from, durationMs);
    if (ped.IsFleeing()) {
        ped.SetGait(gait);
    }
}

// The scream is requested before the flight and does not depend on it starting.
void FleeScreaming(CPed& ped, CEntity& from, int32_t durationMs, ePedGait gait) {
    ped.pedFlags.Set(PedFlag::ScreamDue);
    Flee(ped, from, durationMs, gait);
}

void StareAt(CPed& ped, CEntity& entity) {
    ped.SetLookAtEntity(&entity, true);
    ped.HoldLook(kStareMs);
}

void StareAtExplosion(CPed& ped) {
    ped.SetLookAtHeading((ped.threat.position - ped.GetPosition().XY()).Heading(), true);
    ped.HoldLook(kStareMs);
}

// The order of the cases matters. At 3 units an ordinary civilian runs for 5 s, but a gang member
// beside one of its own dead, or anybody beside a drowned ped, runs for just 2 s. At 8 units the
// civilian goes to watch instead, provided that the body's threat.ped is gone or at least 10 units
// away from it.
void ReactToBody(CPed& ped, CPed& body) {
    const bool near = Distance2D(ped.GetPosition(), body.GetPosition()) < kBodyShockRange;
    if (near && Ducks(ped)) {
        DuckFor(ped, kDuckMs);
    } else if (body.pedFlags.Test(PedFlag::Drowning) || (ped.IsGangType() && ped.pedType == body.pedType)) {
        if (near) {
            Flee(ped, body, kStartledFlightMs, ePedGait::Run);
        }
    } else if (near && !ped.IsGangType()) {
        Flee(ped, body, kShortFlightMs, ePedGait::Run);
    } else if (body.threat.ped == nullptr ||
               Distance2D(body.threat.ped->GetPosition(), body.GetPosition()) >= kKillerNearBodyRange) {
        ped.SetWaitAtSpot(PedSpotKind::DeadBody, kGawpAtBodyMs, body.GetPosition().XY(), 1.0f);
    }
}

// Works in rings around the blast: under 20 units the ped ducks or flees, from 20 up to 40 it
// walks off or watches, and from 40 on it does nothing.
void ReactToExplosion(CPed& ped) {
    const CVector2D offset = ped.GetPosition().XY() - ped.threat.position;
    const float distance = offset.Length();
    if (distance < kBlastPanicRange && Ducks(ped)) {
        DuckFor(ped, kDuckMs);
    } else if (distance < kBlastPanicRange) {
        ped.pedFlags.Set(PedFlag::ScreamDue);
        // It flees from a point, as a blast has no ped to run from.
        FleeAlongPaths(ped, ped.threat.position, kStartledFlightMs);
        StareAtExplosion(ped);
    } else if (distance >= kBlastNoticeRange) {
        return;
    } else if (!ped.pedFlags.Test(PedFlag::FollowingEvent)) {
        // The offset runs from the blast to the ped, so its heading leads away from the blast.
        ped.StartWandering(HeadingOctant(offset.x, offset.y));
    } else if (ped.IsNotMissionPed() && !ped.IsGangType()) {
        ped.SetWaitAtSpot(PedSpotKind::Explosion, kGawpAtBlastMs, ped.threat.position, 6.0f);
    }
}

// Even a bold ped runs if it is busy with an objective or holds a melee weapon: screaming at 15
// units, at a walk at 25. Otherwise it attacks, unless the shooter is a wanted player and the ped
// is no gang member set against him.
void AnswerGunfireBoldly(CPed& ped, CPed& shooter, float distance) {
    if (ped.objective.current != ePedObjective::None || ped.CurrentWeapon().IsMelee()) {
        if (distance < kBoldGunPanicRange) {
            FleeScreaming(ped, shooter, kShortFlightMs, ePedGait::Run);
        } else {
            Flee(ped, shooter, kShortFlightMs, ePedGait::Walk);
        }
    } else if (!IsWantedPlayer(shooter) || HatesPlayer(ped)) {
        ped.SetObjectiveWithTarget(ePedObjective::AttackPedOnFoot, &shooter);
    } else {
        Flee(ped, shooter, kShortFlightMs, distance < kGunPanicRange ? ePedGait::Run : ePedGait::Walk);
    }
}

void ReactToGunfire(CPed& ped, CPed& shooter) {
    if (Ducks(ped)) {
        DuckFor(ped, kDuckMs);
        return;
    }
    const CPedStatRecord& stats = *ped.pedStats;
    const float distance = Distance2D(ped.GetPosition(), shooter.GetPosition());
    // Fear is weighed against lawfulness before aggression counts. With lawfulness 30, fear 50 and
    // aggression 80 the ped still sprints away; with lawfulness 60 the same ped answers boldly.
    if (stats.lawfulness < stats.fear) {
        if (distance < kGunPanicRange) {
            FleeScreaming(ped, shooter, kLongFlightMs, ePedGait::Sprint);
        } else {
            Flee(ped, shooter, kShortFlightMs, ePedGait::Run);
        }
    } else if (stats.fear < stats.aggression) {
        // Left for the last case are peds that are neither timid nor bold. They try a payphone if
        // the shooter is the player, and flee if he is not or if the call to RunToPayphone fails.
        AnswerGunfireBoldly(ped, shooter, distance);
    } else if (!shooter.IsPlayer() || !ped.RunToPayphone(0)) {
        if (distance < kGunPanicRange) {
            FleeScreaming(ped, shooter, kLongFlightMs, ePedGait::Run);
        } else {
            FleeAlongPaths(ped, shooter.GetPosition().XY(), kShortFlightMs);
            ped.SetGait(ePedGait::Walk);
        }
    }
    // Reached after every answer but ducking, so a ped that runs or attacks also looks at the
    // shooter.
    StareAt(ped, shooter);
}

void ReactToFearedPed(CPed& ped, CPed& feared) {
    // A feared ped with aggression 60 leaves 40 to compare: a ped with fear 40 stands its ground,
    // one with fear 41 walks away. A cop fails this test whatever his figures, but a ped that
    // stays put or is attached to something stands even then.
    const bool standsGround = (100 - feared.pedStats->aggression >= ped.pedStats->fear && !feared.IsCop()) ||
                              ped.pedFlags.Test(PedFlag::StaysPut) || ped.attachment.entity != nullptr;
    if (!standsGround) {
        // What follows applies to peds that stand. One with a melee weapon facing a gun does
        // nothing; the others attack, except that a wanted player makes them flee if they already
        // had an attack objective.
        Flee(ped, feared, kLongFlightMs, ePedGait::Walk);
    } else if (!feared.CurrentWeapon().IsMelee() && ped.CurrentWeapon().IsMelee()) {
        return;
    } else if (HatesPlayer(ped)) {
        // A sworn enemy of the player goes for him, whoever it was that frightened it.
        if (CPlayerPed* player = GetCurrentPlayerPed()) {
            ped.SetObjectiveWithTarget(ePedObjective::AttackPedOnFoot, player);
        }
    } else if (!IsWantedPlayer(feared)) {
        ped.SetObjectiveWithTarget(ePedObjective::AttackPedOnFoot, &feared);
    } else if (HasAttackObjective(ped)) {
        FleeAlongPaths(ped, &feared, kLongFlightMs);
    }
}

/// The threat that it has had time to take in, which is then no longer pending.
ePedRelationBit TakeThreat(CPed& ped) {
    ped.ScanForThreats();
    ped.ValidateThreats();
    // A threat whose time has not come stays in threat.found, so a later call can still deliver
    // it.
    if (ped.threat.found == 0 || !HasPassed(ped.threat.actTime)) {
        return ePedRelationBit::None;
    }
    ped.threat.actTime = 0;
    // The exchange clears the threat as it is read, so that one sighting gets one answer.
    return static_cast<ePedRelationBit>(std::exchange(ped.threat.found, 0));
}

void GlanceAtThreat(CPed& ped) {
    const bool fightsPlayer = HasAttackObjective(ped) && ped.objective.ped != nullptr && ped.objective.ped->IsPlayer();
    // Returning before TakeThreat leaves the threat pending. Past this line it is used up, even if
    // the ped gives it no more than a look.
    if (fightsPlayer || ped.objective.current == ePedObjective::GuardSpot || !HasPassed(ped.look.holdEnd)) {
        return;
    }
    const ePedRelationBit kind = TakeThreat(ped);
    if (kind == ePedRelationBit::Explosion) {
        StareAtExplosion(ped);
    } else if (kind == ePedRelationBit::Gun && ped.threat.ped != nullptr) {
        StareAt(ped, *ped.threat.ped);
    }
}

} // namespace

void CCivilianPed::ReactToThreat() {
    // A ped that is already fleeing, or busy with an objective and not flagged to react, just
    // turns its eyes to the threat and keeps its task.
    if (!IsAliveAndActive() || CFrameTimer::gameTime < flee.endTime ||
        (objective.current != ePedObjective::None && !pedFlags.Test(PedFlag::ReactsToThreats))) {
        GlanceAtThreat(*this);
        return;
    }
    const ePedRelationBit kind = TakeThreat(*this);
    if (kind == ePedRelationBit::DeadPeds) {
        if (CPed* body = AsPedOrNull(threat.eventEntity)) {
            ReactToBody(*this, *body);
        }
    } else if (kind == ePedRelationBit::Explosion) {
        // Bodies and explosions are handled before threat.ped is tested for null, because they are
        // described by threat.eventEntity and threat.position and need no living ped.
        ReactToExplosion(*this);
    } else if (kind == ePedRelationBit::None || threat.ped == nullptr) {
        return;
    } else if (kind == ePedRelationBit::Gun) {
        ReactToGunfire(*this, *threat.ped);
    } else {
        ReactToFearedPed(*this, *threat.ped);
    }
}
