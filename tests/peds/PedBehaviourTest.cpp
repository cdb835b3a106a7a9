/*
 * Drives peds through short scripted scenes in a small test world and checks the state, timers,
 * gait and links they end up with. A scene places its peds and cars, sets the fields that a
 * decision reads, and then either steps frames or calls one decision method directly, so that
 * nothing else can interfere. Time is CFrameTimer::gameTime in milliseconds, and the frame counts
 * fit a step of 20 ms. The game's event list, speech blocks and road graph are static, so a scene
 * that fills one affects the peds that come after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/ScopedValue.h"
#include "control/camera/Camera.h"
#include "gameplay/GameEventList.h"
#include "peds/CivilianPed.h"
#include "peds/CopPed.h"
#include "peds/EmergencyPed.h"
#include "peds/PedBehaviour.h"
#include "peds/PedStats.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "sample/people/AnimationSet.h"
#include "streaming/anim/AnimAssoc.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "streaming/modelinfo/FixedModels.h"
#include "support/CarFixture.h"
#include "support/PedAnimations.h"
#include "traffic/AccidentList.h"
#include "traffic/RoadGraph.h"

namespace {

class PedBehaviour : public test::CarFixture {
protected:
    // Speech blocks belong to CPed as a class and not to one ped, so a phrase spoken in an earlier
    // test could silence the same phrase in this one.
    PedBehaviour() { CPed::ResetSpeechBlocks(); }

    // Places a CCivilianPed, for tests that need more than the plain CPed which AddPed gives.
    // Heading 0 looks along +y and positive angles turn to the left.
    static CCivilianPed* AddCivilian(const CVector& feet = {}, float heading = 0.0f) {
        return Place(new CCivilianPed(ePedType::CivMale, FixedModel::DefaultCivilian), feet, heading);
    }
    static CPlayerPed* AddPlayer(const CVector& feet) {
        CPlayerPed::Create(kCurrentPlayerIndex);
        // Teleport takes the ped's own position, which lies kPedFeetOffset above its feet, while
        // the helpers here are given the ground point.
        GetCurrentPlayerPed()->Teleport(feet + CVector(0.0f, 0.0f, kPedFeetOffset));
        return GetCurrentPlayerPed();
    }
    // Needs a player, whom it dereferences for the distance, so AddPlayer has to come first.
    static CCopPed* AddCop(const CVector& feet) {
        CCopPed* cop = Place(new CCopPed(CopKind::Street), feet);
        // The tests that use this helper call ProcessPursuit or UpdateControl without stepping a
        // frame first, so the distance is filled in by hand.
        cop->playerDistance = DistanceBetween(*cop, *GetCurrentPlayerPed());
        return cop;
    }
};

// The other ped stands about 14 degrees to the right, which is a yaw of roughly -0.24, so a turned
// head must read below -0.1. The look is held for 500 ms: 20 steps are 400 ms and still within it,
// and the next 10 carry it past its end.
TEST_F(PedBehaviour, AnEndedLookBarsUnforcedOnesForFourSeconds) {
    CPed* ped = AddPed();
    CPed* other = AddPed({1.0f, 4.0f, 0.0f});
    ped->SetLookAtEntity(other, true);
    ped->HoldLook(500);
    Step(20);
    EXPECT_LT(ped->ik.headYaw, -0.1f) << "the head turns to the right";
    ASSERT_TRUE(StepUntil([&] { return !ped->pedFlags.Test(PedFlag::Looking); }, 10));

    // 195 steps make 3.9 seconds, just short of the four-second bar, and the 10 below bring it to
    // 4.1. The same request is refused the first time and accepted the second.
    Step(195);
    ped->SetLookAtEntity(other, true);
    EXPECT_FALSE(ped->pedFlags.Test(PedFlag::Looking));
    Step(10);
    ped->SetLookAtEntity(other, true);
    EXPECT_TRUE(ped->pedFlags.Test(PedFlag::Looking));
}

TEST_F(PedBehaviour, ARudeGestureWaitsUntilTheHeadHasTurnedToItsTarget) {
    CPed* ped = AddPed();
    // Forty-five degrees to the left: three calls of the head's rate.
    CPed* other = AddPed({-3.0f, 3.0f, 0.0f});
    // The gesture flag is set only once there is a look target, because the gesture is held back
    // until the head points at that target.
    ped->SetLookAtEntity(other, true);
    ped->pedFlags.Set(PedFlag::GestureDue);
    Step();
    EXPECT_TRUE(ped->pedFlags.Test(PedFlag::GestureDue)) << "the head is still turning";
    EXPECT_TRUE(StepUntil([&] { return !ped->pedFlags.Test(PedFlag::GestureDue); }, 10));
}

TEST_F(PedBehaviour, ACriminalWaitsFiveSecondsBetweenLooksForTroubleWhateverItsDraw) {
    // A clock well above zero makes a glanceTime of 0 lie in the past, so the criminal is due to
    // look at once.
    CFrameTimer::gameTime = 50'000;
    CPed* criminal = AddPed({}, 0.0f, ePedType::Criminal);
    // Many draws, so that both the one in ten for a car and the one in eight for a victim come up.
    for (int draw = 0; draw < 100; ++draw) {
        // Resetting the timer makes the ped due again without moving the clock, so the expected
        // value stays 55000 on each pass. With independent draws, a chance of one in ten fails to
        // come up in a hundred passes only about three times in a hundred thousand.
        criminal->glanceTime = 0;
        criminal->DoIdleBehaviours();
        ASSERT_EQ(criminal->glanceTime, CFrameTimer::gameTime + 5000) << draw;
        // Nobody else and no car is in the scene, so a draw that goes looking finds nothing and
        // must leave the objective alone.
        ASSERT_EQ(criminal->objective.current, ePedObjective::None);
    }
}

// Ending an objective pulls a timer that is unset or still in the future back to one millisecond
// ago. One that is due now or already past keeps its value. With the clock at 50000, a timer of 0
// or 50500 becomes 49999, while 50000 and 49700 stay as they are.
TEST_F(PedBehaviour, AnEndedObjectiveLeavesItsTimerExpiredUnlessItRunsOutThisVeryFrame) {
    CFrameTimer::gameTime = 50'000;
    const uint32_t now = CFrameTimer::gameTime;
    const struct {
        uint32_t timer, after;
    } cases[] = {{0, now - 1}, {now + 500, now - 1}, {now, now}, {now - 300, now - 300}};
    CPed* ped = AddPed();
    for (const auto& test : cases) {
        ped->objective.current = ePedObjective::WaitOnFoot;
        ped->objective.endTime = test.timer;
        // The flag alone ends the objective here, whatever the timer says, which lets RunObjective
        // be tried with timers that have not run out.
        ped->pedFlags.Set(PedFlag::ObjectiveDone);
        ped->RunObjective();
        EXPECT_EQ(ped->objective.current, ePedObjective::None) << test.timer;
        EXPECT_EQ(ped->objective.endTime, test.after) << test.timer;
    }
}

// Both start with a wrong heading, 1 and 2 radians, so facing each other has to come from the chat
// itself. The second stands at +y of the first, so they should end at 0 and at half a turn.
TEST_F(PedBehaviour, ChatPartnersFaceEachOtherTakeTurnsAndPart) {
    CPed* first = AddPed({}, 1.0f);
    CPed* second = AddPed({0.0f, 1.5f, 0.0f}, 2.0f);
    first->StartChat(second, 2000);
    second->StartChat(first, 2000);
    // 50 steps are one second of a two-second chat, so both are still in it; the 55 further down
    // bring the total to 2.1 seconds and past its end.
    Step(50);
    EXPECT_NEAR(first->heading, 0.0f, 0.1f);
    // Plus and minus pi are the same direction, and the heading may settle on either side of it.
    EXPECT_NEAR(std::abs(second->heading), kPi, 0.1f);
    // Taking turns means that exactly one of the two is talking, but which one is left open.
    EXPECT_NE(first->pedFlags.Test(PedFlag::Talking), second->pedFlags.Test(PedFlag::Talking));
    Step(55);
    EXPECT_NE(first->state, ePedState::Chat);
    EXPECT_NE(second->state, ePedState::Chat);
}

TEST_F(PedBehaviour, EveryPassingWaitEndsByItselfAndRestoresTheTurnRate) {
    using enum ePedTimedWait;
    // Riot is not in this list, since it does not give way to other waits; the next tests end it
    // with None.
    for (const ePedTimedWait kind :
         {BeforeCrossing, LookBothWays, DeadEnd, HitWall, TurnAround, Startled, Stuck, LostTarget, Duck, Cower, Beckon,
          HandsUpAtGunpoint, CowerAtGunpoint, Talk, CatchBreath, SitDown, UseCashMachine, PlantBomb, HandsUp}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // A fresh ped for each kind keeps the state that one wait leaves behind out of the next.
        // It is destroyed at the end of the pass, so the next one does not share its spot.
        CPed* ped = AddPed();
        Step();
        ped->StartTimedWait(kind, 1000);
        Step();
        EXPECT_EQ(ped->waitKind, kind);
        // The limit of 4000 frames is far above the 1000 ms asked for, because a wait may end on
        // its own terms, such as the end of an animation, and not on the timer.
        EXPECT_TRUE(StepUntil([&] { return ped->waitKind == None; }, 4000));
        // A wait may change how fast the ped turns. If it did not put the rate back, the ped would
        // go on turning at the wait's speed afterwards.
        EXPECT_EQ(ped->headingRate, ped->pedStats->headingChangeRate);
        CWorldGrid::DestroyEntity(ped);
    }
}

TEST_F(PedBehaviour, APedFrightenedAtGunpointFleesAlongTheFootpathFromTheNodeItWasMakingFor) {
    CPedStatRecord bold = {.aggression = 90};
    // Stands in for the footpath node that the ped was heading to. The last check compares its
    // address, to prove that the flight keeps the node and does not pick a new one.
    const CRoadGraphNode ahead;
    CPed* ped = AddPed();
    CPed* gunman = AddPed({0.0f, 5.0f, 0.0f});
    gunman->pedStats = &bold;
    Step();
    ped->wander.nextNode = &ahead;
    ped->StartTimedWait(ePedTimedWait::HandsUpAtGunpoint);
    // The look target is the only link between the two peds, so this is where the wait learns whom
    // to flee from; the objective's ped must come out as the same gunman.
    ped->look.entity = gunman;
    ped->UpdateTimedWait(); // The gunman aims at nobody, so the wait ends at once.
    EXPECT_EQ(ped->waitKind, ePedTimedWait::None);
    EXPECT_EQ(ped->objective.current, ePedObjective::FleePedBriefly);
    EXPECT_EQ(ped->objective.ped.Get(), gunman);
    EXPECT_TRUE(ped->pedFlags.Test(PedFlag::UsesPathNodes));
    EXPECT_EQ(ped->gait, ePedGait::Run);
    EXPECT_EQ(ped->wander.nextNode, &ahead);
}

// A riot ignores a request for another wait, so Duck leaves it running. None is the one request
// that ends it.
TEST_F(PedBehaviour, ARiotGivesWayOnlyToNoWaitAndASingleAnimationRepeats) {
    CPed* ped = AddPed();
    ped->StartTimedWait(ePedTimedWait::Riot);
    ped->StartTimedWait(ePedTimedWait::Duck);
    EXPECT_EQ(ped->waitKind, ePedTimedWait::Riot);
    ped->StartTimedWait(ePedTimedWait::None);
    EXPECT_EQ(ped->waitKind, ePedTimedWait::None);

    CAnimAssoc* fading = ped->BlendAnim(AnimId::ScratchHead, 4.0f);
    // A negative blend delta makes the animation look as if it were fading out, as it would be
    // when the next one is chosen.
    fading->blendDelta = -1.0f;
    // With a count of 1 there is nothing else to choose, so the same animation must be picked
    // again even though it is still present. The positive delta below shows that it was turned
    // round to blend in, and not left to fade away.
    ped->PlayRandomGroupAnim(AnimGroupId::Man, AnimId::ScratchHead, 1);
    EXPECT_GT(ped->FindAnim(AnimId::ScratchHead)->blendDelta, 0.0f);
}

// A riot's animation has to be gone after the riot ends, and a second riot has to start a new one.
// Were the old one left behind faded, the second riot could find it and the ped would show
// nothing.
TEST_F(PedBehaviour, APedWhoseRiotWasEndedRiotsAgainWhenToldTo) {
    ASSERT_TRUE(test::LoadAnimations("riot", sample::people::MakeAnimations().GetFile("riot")));
    CPed* ped = AddPed();
    // Walks the ped's list of running animations and keeps those of the riot group, so that a
    // second copy would show as well as a missing one.
    const auto riotAnims = [&] {
        std::vector<const CAnimAssoc*> found;
        for (const CAnimAssoc* assoc = GetFirstAssoc(ped->GetElementGroup()); assoc != nullptr;
             assoc = assoc->GetNext()) {
            if (assoc->groupId == AnimGroupId::Riot) {
                found.push_back(assoc);
            }
        }
        return found;
    };
    ped->StartTimedWait(ePedTimedWait::Riot);
    Step(5);
    ASSERT_EQ(riotAnims().size(), 1u);

    ped->StartTimedWait(ePedTimedWait::None);
    Step(5);
    EXPECT_TRUE(riotAnims().empty()) << "the ended riot's animation is gone once faded";

    ped->StartTimedWait(ePedTimedWait::Riot);
    Step(5);
    ASSERT_EQ(riotAnims().size(), 1u);
    // Being in the list is not enough: an animation with a blend amount of zero would not be seen
    // on the ped.
    EXPECT_GT(riotAnims().front()->blendAmount, 0.0f);
}

TEST_F(PedBehaviour, ASeekerTurnsOnTheSpotAndThenWalksToThePoint) {
    CCivilianPed* ped = AddCivilian();
    // The point lies almost straight behind a ped that looks along +y, so it cannot simply set
    // off. Its height is that of a standing ped's position and not of the ground.
    const CVector goal(0.5f, -6.0f, kPedFeetOffset);
    ped->SetSeekPosition(goal, 0.5f);
    // After two frames most of the turn is still to come, and the ped must not yet move its feet.
    Step(2);
    EXPECT_EQ(ped->gait, ePedGait::Still);
    ASSERT_TRUE(StepUntil([&] { return ped->state != ePedState::SeekPosition; }));
    // The radius asked for is 0.5, and the extra 0.1 allows for where the last step happens to
    // stop.
    EXPECT_LT(Distance2D(ped->GetPosition(), goal), 0.6f);
}

// The objective gives a basic gait, a short distance lowers it, and hurrying raises it. RunToPoint
// runs at 3 units but walks at 1.5, and SprintToPoint at 1.5 units walks, or runs when hurrying. A
// large angle to the point then slows or stops the ped: hurrying with no objective at 1.5 units it
// runs straight ahead, but walks when the point is 110 degrees to the side.
TEST_F(PedBehaviour, ASeekersGaitComesFromItsOrderItsDistanceAndItsTurn) {
    using enum ePedObjective;
    using Gait = ePedGait;
    struct Case {
        ePedObjective objective = None;
        bool hurrying = false;
        float distance = 3.0f;
        float bearing = 0.0f; ///< Degrees from its heading to the point.
        Gait gait = Gait::None;
        Gait leaderGait = Gait::Still;
    };
    // One leader serves all the cases and stands well away from the seeker. Its gait is set anew
    // for each, since a follower copies it.
    CPed* leader = AddPed({20.0f, 0.0f, 0.0f});
    for (const Case& c : {
             Case{RunToPoint, false, 1.5f, 0.0f, Gait::Walk},
             Case{RunToPoint, false, 3.0f, 0.0f, Gait::Run},
             Case{WalkToPoint, false, 3.0f, 0.0f, Gait::Walk},
             Case{WalkToPoint, true, 3.0f, 0.0f, Gait::Run},
             Case{SprintToPoint, true, 3.0f, 0.0f, Gait::Sprint},
             Case{SprintToPoint, false, 1.5f, 0.0f, Gait::Walk},
             Case{SprintToPoint, true, 1.5f, 0.0f, Gait::Run},
             Case{AttackPedOnFoot, false, 3.0f, 0.0f, Gait::Run},
             Case{None, false, 3.0f, 0.0f, Gait::Walk},
             Case{None, true, 1.5f, 0.0f, Gait::Run},
             // A follower keeps its leader's pace from 2 units in, and runs to catch up from further out.
             Case{FollowInFormation, false, 2.0f, 0.0f, Gait::Walk, Gait::Walk},
             Case{FollowInFormation, false, 1.5f, 0.0f, Gait::Still, Gait::Still},
             Case{FollowInFormation, false, 2.5f, 0.0f, Gait::Run, Gait::Walk},
             Case{FollowInFormation, true, 1.5f, 0.0f, Gait::Run, Gait::Walk},
             Case{FollowInFormation, true, 1.5f, 0.0f, Gait::Sprint, Gait::Sprint},
             // A point well to the side slows it near by; one behind it, or a side point right at hand, stops it.
             Case{RunToPoint, false, 3.0f, 110.0f, Gait::Run},
             Case{None, true, 1.5f, 110.0f, Gait::Walk},
             Case{RunToPoint, false, 3.0f, 150.0f, Gait::Still},
             Case{RunToPoint, false, 0.8f, 100.0f, Gait::Still},
         }) {
        CPed* ped = AddPed();
        ped->objective.current = c.objective;
        ped->objective.ped = leader;
        leader->SetGait(c.leaderGait);
        if (c.hurrying) {
            ped->pedFlags.Set(PedFlag::Hurrying);
        }
        const float bearing = DegToRad(c.bearing);
        // Turns the bearing into a point around the ped: 0 degrees is +y and positive goes to the
        // left. For 110 degrees at 3 units the offset is about (-2.8, -1.0), to the left and a
        // little behind.
        ped->SetSeekPosition(ped->GetPosition() + CVector(-std::sin(bearing), std::cos(bearing), 0.0f) * c.distance,
                             0.5f);
        // False means that the ped has not arrived. Even the shortest distance in the table, 0.8,
        // is outside the radius of 0.5, so the gait is decided and not skipped.
        EXPECT_FALSE(ped->ProcessSeek());
        EXPECT_EQ(ped->gait, c.gait) << "objective " << static_cast<int>(c.objective) << ", hurrying " << c.hurrying
                                     << ", " << c.distance << " units at " << c.bearing << " degrees";
        // The next ped is placed on the same spot, so this one has to go first.
        delete ped;
    }
}

TEST_F(PedBehaviour, APedSwervesForOneThatItStepsAsideForRightAheadAndLooksAtIt) {
    // Fills the list of nearby peds by hand, so the outcome depends on this one neighbour and not
    // on a scan of the world or its timing.
    const auto walkTowards = [](CPed* walker, CPed* other) {
        walker->SetGait(ePedGait::Walk);
        walker->nearbyPeds[0] = other;
        walker->numNearbyPeds = 1;
        walker->AvoidPedAhead();
    };
    CPed* ahead = AddPed({0.3f, 1.25f, 0.0f}, kPi);
    CPed* walker = AddPed();
    const uint32_t now = CFrameTimer::gameTime;
    walkTowards(walker, ahead);
    // The other ped stands 0.3 to the right of the walker's line, so the walker turns 45 degrees
    // to the left, away from it.
    EXPECT_NEAR(walker->targetHeading, kQuarterPi, 1e-5f);
    // The delay has a random part: between 500 and 699 ms for the reaction, and between 500 and
    // 799 ms for the look.
    EXPECT_GE(walker->reactionTime, now + 500);
    EXPECT_LT(walker->reactionTime, now + 700);
    EXPECT_EQ(walker->look.entity.Get(), ahead);
    EXPECT_GE(walker->look.holdEnd, now + 500);
    EXPECT_LT(walker->look.holdEnd, now + 800);
    walkTowards(walker, ahead);
    EXPECT_NEAR(walker->targetHeading, kQuarterPi, 1e-5f) << "no second swerve while it still reacts";

    // None of these swerves: a gang member does not step aside for a civilian, a bold ped for anybody, nobody for
    // the ped it is after or for one that is not right ahead.
    CPed* gangMember = AddPed({}, 0.0f, ePedType::Gang1);
    CPedStatRecord boldStats;
    boldStats.aggression = 51;
    boldStats.fear = 50;
    CPed* bold = AddPed();
    bold->pedStats = &boldStats;
    CPed* chaser = AddPed();
    chaser->objective.ped = ahead;
    // Stands 1.5 units behind the origin, which puts it 2.75 short of the other ped, where the
    // walker that did swerve was only 1.25 away.
    CPed* farBehind = AddPed({0.0f, -1.5f, 0.0f});
    for (CPed* other : {gangMember, bold, chaser, farBehind}) {
        walkTowards(other, ahead);
        EXPECT_EQ(other->targetHeading, 0.0f);
        // An untouched reaction time shows that the ped did not react at all, and not merely that
        // it reacted and kept its heading.
        EXPECT_EQ(other->reactionTime, 0u);
    }
    delete bold; // Before its stats go.
}

// The ped stands west of the car and looks east, half a unit forward of the car's middle, so the
// way round the front is the shorter one. Once that way is blocked, the route has to go round the
// back, although it is longer.
TEST_F(PedBehaviour, ARouteGoesRoundAParkedCarByTheShorterOrTheOpenWay) {
    CAutomobile* car = AddCar(EntityStatus::Abandoned);
    CPed* ped = AddPed({-4.0f, 0.5f, 0.0f}, -kHalfPi);
    const CVector goal(4.0f, 0.5f, kPedFeetOffset);
    ASSERT_TRUE(ped->StartRouteTo(goal, ePedGait::Walk, car, nullptr, 20000, 1.0f));
    ASSERT_EQ(ped->route.numStops, 3);
    EXPECT_GT(ped->route.stops[0].position.y, 1.0f);
    // Asking again for the same goal, gait and car is refused, so a caller that repeats the
    // request in each frame does not restart the route.
    EXPECT_FALSE(ped->StartRouteTo(goal, ePedGait::Walk, car, nullptr, 20000, 1.0f)) << "nothing has changed";

    // The block starts 0.1 beyond the front of the car's bounding box, a gap too narrow for a ped,
    // and reaches 3 units out. It is measured from the model, so it fits whatever car the fixture
    // gives.
    const float front = car->GetColModel().boundingBox.max.y;
    world.AddBlock({-0.5f, front + 0.1f, 0.0f}, {0.5f, front + 3.0f, 3.0f});
    // The route is rebuilt directly, because StartRouteTo has just refused the same request.
    ASSERT_TRUE(ped->BuildRouteAroundEntity());
    EXPECT_LT(ped->route.stops[0].position.y, -1.0f);
    // 900 frames are 18 seconds, within the 20 seconds that the route was given.
    EXPECT_TRUE(StepUntil([&] { return Distance2D(ped->GetPosition(), goal) < 0.7f; }, 900));
}

// Fear of 90 and a threat mask that holds only the gun make this ped run from shots. The flight
// has to last at least ten seconds or so and must not end while the shooter is near.
TEST_F(PedBehaviour, AFearfulCivilianSprintsFromAShotUntilItIsSafe) {
    CCivilianPed* ped = AddCivilian({0.0f, 5.0f, 0.0f});
    CPed* shooter = AddPed();
    ped->threat.mask = MaskOf(ePedRelationBit::Gun);
    ped->pedStats->fear = 90;
    CGameEventList::AddEntityEvent(GameEventKind::ShotsFired, EventEntityKind::Ped, shooter, shooter, 1000);
    // 12 steps are 240 ms, just under the shortest reaction time.
    Step(12);
    EXPECT_FALSE(ped->IsFleeing()) << "it takes at least 250 ms to react";
    ASSERT_TRUE(StepUntil([&] { return ped->IsFleeing(); }, 60));
    EXPECT_EQ(ped->gait, ePedGait::Sprint);
    // With the shot gone from the list it cannot frighten the ped again, so what follows is the
    // course of one flight.
    CGameEventList::Clear();

    // 490 steps are 9.8 seconds, after which the ped must still be fleeing; the end has to come
    // within the 600 that follow.
    Step(490);
    EXPECT_TRUE(ped->IsFleeing());
    ASSERT_TRUE(StepUntil([&] { return !ped->IsFleeing(); }, 600));
    EXPECT_GE(DistanceBetween(*ped, *shooter), 30.0f);
}

// The same shot as above, but a ped created by a mission with DucksUnderThreat set stays where it
// is and ducks.
TEST_F(PedBehaviour, AMissionPedDucksFromAShotAndStandsUpAgainTenSecondsLater) {
    CCivilianPed* ped = AddCivilian({0.0f, 5.0f, 0.0f});
    CPed* shooter = AddPed();
    ped->createdBy = ePedCreationType::Mission;
    ped->pedFlags.Set(PedFlag::DucksUnderThreat);
    ped->threat.mask = MaskOf(ePedRelationBit::Gun);
    CGameEventList::AddEntityEvent(GameEventKind::ShotsFired, EventEntityKind::Ped, shooter, shooter, 1000);
    ASSERT_TRUE(StepUntil([&] { return ped->pedFlags.Test(PedFlag::Ducking); }, 60));
    CGameEventList::Clear();
    const uint32_t ducked = CFrameTimer::gameTime;

    ASSERT_TRUE(StepUntil([&] { return !ped->pedFlags.Test(PedFlag::Ducking); }, 700));
    // The ten seconds are met to within 100 ms, or five steps, either way, since the state is only
    // seen once per frame.
    EXPECT_GE(CFrameTimer::gameTime - ducked, 9900u);
    EXPECT_LE(CFrameTimer::gameTime - ducked, 10100u);
}

TEST_F(PedBehaviour, AJumpTakesOffInTheOpenAndBouncesOffAWall) {
    CPed* free = AddPed();
    CPed* walled = AddPed({10.0f, 0.0f, 0.0f});
    // The wall's near face is 0.45 in front of the second ped and the wall is 4 units high, too
    // close and too tall to jump. The first ped is 10 units to the side and has nothing before it.
    world.AddBlock({8.0f, 0.45f, 0.0f}, {12.0f, 2.0f, 4.0f});
    Step(2);
    for (CPed* ped : {free, walled}) {
        ped->SetState(ePedState::Jump);
        // Calls the callback that normally runs when the take-off animation ends, with no
        // animation, so the jump is decided at once and without waiting for frames.
        CPed::JumpTakeOffAnimDone(nullptr, ped);
    }
    EXPECT_TRUE(free->pedFlags.Test(PedFlag::Falling));
    EXPECT_NEAR(free->moveSpeed.y, 0.1f, 1e-4f);
    EXPECT_GT(free->moveSpeed.z, 0.0f);
    EXPECT_NE(walled->FindAnim(AnimId::HitWall), nullptr);
    // Both outcomes have to lead back to normal: the one ped by landing, the other by recovering
    // from the wall.
    EXPECT_TRUE(StepUntil([&] { return free->IsAliveAndActive() && walled->IsAliveAndActive(); }));
}

TEST_F(PedBehaviour, BloodyFeetMarkTwoJumpsOfAHundredFootprints) {
    CPed* ped = AddPed();
    Step(2);
    ped->injuries.bloodyFootprints = 100;
    ped->pedFlags.Set(PedFlag::BloodyFootprints);
    // The first jump takes 40 of the 100 prints. The second uses up the whole 60 that are left,
    // and the flag has to go when the count reaches zero.
    const std::pair<uint32_t, bool> afterJump[] = {{60u, true}, {0u, false}};
    for (const auto& [left, stillBloody] : afterJump) {
        ped->SetState(ePedState::Jump);
        CPed::JumpTakeOffAnimDone(nullptr, ped);
        EXPECT_EQ(ped->injuries.bloodyFootprints, left);
        EXPECT_EQ(ped->pedFlags.Test(PedFlag::BloodyFootprints), stillBloody);
    }
}

TEST_F(PedBehaviour, SpeechGoesByPrecedenceAndIsNotEchoed) {
    CPed* first = AddPed();
    CPed* second = AddPed({3.0f, 0.0f, 0.0f});
    // Hit has to win although it is asked for between the other two, so neither the first nor the
    // last request decides. Both peds ask for the same phrase in the same frame: the first speaks
    // it, and the second has its request dropped and stays silent.
    for (CPed* ped : {first, second}) {
        ped->RequestSpeech(SpeechPhrase::Chat);
        ped->RequestSpeech(SpeechPhrase::Hit);
        ped->RequestSpeech(SpeechPhrase::Lost);
        ped->ServiceSpeech();
        EXPECT_EQ(ped->speech.pendingSpeech, SpeechPhrase::None);
    }
    EXPECT_EQ(first->speech.lastSpeech, SpeechPhrase::Hit);
    EXPECT_EQ(second->speech.lastSpeech, SpeechPhrase::None);

    first->RequestSpeech(SpeechPhrase::Scream);
    first->ServiceSpeech();
    EXPECT_EQ(first->speech.pendingSpeech, SpeechPhrase::Scream) << "it waits out the speaker's silence";
    // Death does not wait for the silence that still holds back Scream, and it takes the place of
    // the pending phrase.
    first->RequestSpeech(SpeechPhrase::Death);
    first->ServiceSpeech();
    EXPECT_EQ(first->speech.lastSpeech, SpeechPhrase::Death);

    // Makes the camera count as moving fast until the test ends, when ScopedValue puts the old
    // value back. Under it HailTaxi ends up pending, although Scream was asked for first.
    const ScopedValue fastCamera(gCamera.m_averageMovement, 1.3f);
    second->RequestSpeech(SpeechPhrase::Scream);
    second->RequestSpeech(SpeechPhrase::HailTaxi);
    EXPECT_EQ(second->speech.pendingSpeech, SpeechPhrase::HailTaxi);
}

TEST_F(PedBehaviour, ACarKnocksDownOnlyFromAFirmBlowAndIsSlowedByIt) {
    CAutomobile* car = AddCar(EntityStatus::Abandoned, {0.0f, -4.0f, 0.0f});
    CPed* ped = AddPed();
    car->moveSpeed = {0.0f, 0.2f, 0.0f};
    // A blow of 2 leaves both sides as they were: the ped stays up and the car keeps its exact
    // speed.
    ped->KillPedWithCar(car, 2.0f);
    EXPECT_TRUE(ped->IsAliveAndActive());
    EXPECT_EQ(car->moveSpeed.y, 0.2f);

    ped->KillPedWithCar(car, 8.0f);
    EXPECT_EQ(ped->state, ePedState::KnockedDown);
    // The ped is thrown along with the car at 0.15, three quarters of the car's 0.2, and the car
    // loses some speed in return.
    EXPECT_NEAR(ped->moveSpeed.y, 0.15f, 1e-5f);
    EXPECT_LT(car->moveSpeed.y, 0.2f);
    // The car is still rolling towards the ped, and a ped under a car cannot get up.
    CWorldGrid::DestroyEntity(car);
    EXPECT_TRUE(StepUntil([&] { return ped->IsAliveAndActive(); }));
}

// The three stand close together, one ped on either side of the runner's line, so the collisions
// are alike and only the stats differ. The ped with the default stats is merely jolted, while the
// one with a damage factor of 1.6 goes down.
TEST_F(PedBehaviour, ARunnerBowlsOverTheFrail) {
    CPedStatRecord heavy = {.damageFactor = 2.0f};
    CPedStatRecord frail = {.damageFactor = 1.6f};
    CPed* runner = AddPed();
    CPed* sturdy = AddPed({0.3f, 0.6f, 0.0f});
    CPed* victim = AddPed({-0.3f, 0.6f, 0.0f});
    runner->pedStats = &heavy;
    victim->pedStats = &frail;
    runner->SetGait(ePedGait::Sprint);
    // Both collisions are called by hand, so they happen whether or not the bodies would touch in
    // a frame.
    runner->CollideWithPed(sturdy);
    runner->CollideWithPed(victim);
    EXPECT_NE(sturdy->FindAnim(AnimId::HitBack), nullptr);
    EXPECT_EQ(victim->state, ePedState::KnockedDown);
}

TEST_F(PedBehaviour, ADiveEndsOnTheGroundAndThenOnTheFeet) {
    CAutomobile* car = AddCar(EntityStatus::Abandoned, {0.0f, -20.0f, 0.0f});
    CPed* ped = AddPed();
    Step(2);
    // The car is far off and barely moves, so it gives the dive a direction without ever reaching
    // the ped.
    car->moveSpeed = {0.0f, 0.01f, 0.0f};
    ped->EvadeVehicle(car, true);
    EXPECT_EQ(ped->state, ePedState::EvasiveDive);
    // The car comes along +y, so the dive goes at a right angle to that, to the left or to the
    // right.
    EXPECT_NEAR(std::abs(ped->heading), kHalfPi, 1e-4f);
    ASSERT_TRUE(StepUntil([&] { return ped->state == ePedState::KnockedDown; }));
    EXPECT_TRUE(StepUntil([&] { return ped->IsAliveAndActive(); }));
}

// The first two cops fill both places although one is 60 units away. The one at 8 units then takes
// the farthest one's place, and the count stays at two.
TEST_F(PedBehaviour, ThePursuitKeepsTheNearestCopsAndNeverMoreThanAllowed) {
    CWantedState& wanted = AddPlayer({})->wanted;
    wanted.level = 1;
    wanted.maxCopsInPursuit = 2;
    CCopPed* middle = AddCop({50.0f, 0.0f, 0.0f});
    CCopPed* farthest = AddCop({60.0f, 0.0f, 0.0f});
    CCopPed* nearest = AddCop({8.0f, 0.0f, 0.0f});
    for (CCopPed* cop : {middle, farthest, nearest}) {
        cop->ProcessPursuit();
    }
    // The cop that was pushed out asks again and must be refused, as both places are held by cops
    // nearer than it.
    farthest->JoinPursuit(true);
    EXPECT_TRUE(middle->inPursuit && nearest->inPursuit);
    EXPECT_FALSE(farthest->inPursuit);
    EXPECT_EQ(wanted.copsInPursuit, 2);

    CWorldGrid::DestroyEntity(middle);
    EXPECT_EQ(wanted.copsInPursuit, 1);
    // A cop that is destroyed leaves the pursuit by itself, and the one that remains is found in
    // the first slot, without a gap before it.
    EXPECT_EQ(wanted.pursuingCops[0].Get(), nearest);
}

// The reach lies between 1.2 and 1.5 units. Two cops are within it, but only for one of them does
// the reaction time still lie ahead; a time equal to the current one counts as over.
TEST_F(PedBehaviour, ACopArrestsThePlayerAtACarDoorOnlyWithinReachAndWhileStillReacting) {
    CPlayerPed* player = AddPlayer({});
    player->state = ePedState::GetIn;
    CCopPed* near = AddCop({1.2f, 0.0f, 0.0f});
    CCopPed* tooLate = AddCop({0.0f, 1.2f, 0.0f});
    CCopPed* far = AddCop({-1.5f, 0.0f, 0.0f});
    for (CCopPed* cop : {near, tooLate, far}) {
        cop->objective.current = ePedObjective::AttackPedOnFoot;
        cop->objective.ped = player;
        cop->reactionTime = cop == tooLate ? CFrameTimer::gameTime : CFrameTimer::gameTime + 1000;
        cop->UpdateControl();
    }
    EXPECT_EQ(near->state, ePedState::Arresting);
    EXPECT_NE(tooLate->state, ePedState::Arresting);
    EXPECT_NE(far->state, ePedState::Arresting);
    EXPECT_EQ(player->arrestingCop.Get(), near);
    EXPECT_TRUE(player->pedFlags.Test(PedFlag::AttackAfterLeaving));
    EXPECT_EQ(player->state, ePedState::GetIn) << "he is held, not yet arrested";
}

// The same scene is played twice, with and without the body's head. The medic finishes the duty
// and signs off from the accident in both, but only the whole body comes back to life, with a
// health of 100.
TEST_F(PedBehaviour, AMedicRevivesOnlyABodyThatIsWhole) {
    for (const bool whole : {true, false}) {
        CPed* body = AddPed();
        body->health = 0.0f;
        body->StartDying();
        ASSERT_TRUE(StepUntil([&] { return body->state == ePedState::Dead; }));
        // Set after the death has run its course, so both bodies die in the same way.
        body->pedFlags.Set(PedFlag::HeadRemoved, !whole);

        CAccident accident = {.ped = body, .medics = 1};
        CEmergencyPed* medic = Place(new CEmergencyPed(ePedType::Emergency), {2.0f, 0.0f, 0.0f}, -kHalfPi);
        medic->accident = &accident;
        medic->patient = body;
        medic->duty = EmergencyDuty::Arrived;
        // 90 steps are 1.8 seconds, just short of the two that the medic needs at the least.
        Step(90);
        EXPECT_EQ(body->state, ePedState::Dead) << "the medic looks at the patient for two seconds at least";
        ASSERT_TRUE(StepUntil([&] { return medic->duty == EmergencyDuty::Ready; }));
        EXPECT_EQ(StepUntil([&] { return body->IsAliveAndActive(); }), whole);
        EXPECT_EQ(body->health, whole ? 100.0f : 0.0f);
        EXPECT_EQ(accident.medics, 0);
        // The medic holds a pointer to the accident, which is a local of this pass, so the medic
        // has to go before it does.
        CWorldGrid::DestroyAllMovers();
    }
}

TEST_F(PedBehaviour, AnUnknownKindOfCopIsAStreetOfficer) {
    EXPECT_EQ(Place(new CCopPed(static_cast<CopKind>(9)), {})->modelIndex, FixedModel::StreetCop);
}

// An undercover cop's variant picks a model counted from FirstScriptCop, so 3 gives the fourth. A
// variant outside the range, such as 8 or -1, falls back to the first, an unknown kind to the
// street cop, and an emergency ped of another type to the medic.
TEST_F(PedBehaviour, KindsOutsideTheTablesStillGetAModel) {
    const struct {
        CopKind kind;
        int variant;
        int model;
    } cops[] = {
        {CopKind::Undercover, 3, FixedModel::FirstScriptCop + 3},
        {CopKind::Undercover, 8, FixedModel::FirstScriptCop},
        {CopKind::Undercover, -1, FixedModel::FirstScriptCop},
        {static_cast<CopKind>(6), 0, FixedModel::StreetCop},
    };
    for (const auto& cop : cops) {
        EXPECT_EQ(Place(new CCopPed(cop.kind, cop.variant), {})->modelIndex, cop.model)
            << static_cast<int>(cop.kind) << " " << cop.variant;
    }
    EXPECT_EQ(Place(new CEmergencyPed(ePedType::Fireman), {})->modelIndex, FixedModel::Fireman);
    EXPECT_EQ(Place(new CEmergencyPed(ePedType::CivMale), {})->modelIndex, FixedModel::Medic);
}

// One call of UpdateControl moves the duty on by one stage: from Approaching to StandingBy, then
// Finished, then Ready. No frame is stepped, so the stages cannot run together.
TEST_F(PedBehaviour, AFiremanWithNoFireLeftStandsByBeforeGoingOffDuty) {
    CEmergencyPed* fireman = Place(new CEmergencyPed(ePedType::Fireman), {});
    fireman->duty = EmergencyDuty::Approaching;
    fireman->UpdateControl();
    EXPECT_EQ(fireman->duty, EmergencyDuty::StandingBy);
    EXPECT_EQ(fireman->state, ePedState::Idle);
    fireman->UpdateControl();
    EXPECT_EQ(fireman->duty, EmergencyDuty::Finished);
    fireman->UpdateControl();
    EXPECT_EQ(fireman->duty, EmergencyDuty::Ready);
    EXPECT_EQ(fireman->attendedFire, nullptr);
}

TEST_F(PedBehaviour, AnExplosionAStreetAwayDrawsOnlookersButNoGangMembers) {
    CPed* blownUp = AddPed();
    // Added once before the loop, so the civilian and the gang member meet the same event from the
    // same place, 25 units away.
    CGameEventList::AddEntityEvent(GameEventKind::VehicleDamaged, EventEntityKind::Ped, blownUp, blownUp, 10000);
    for (const ePedType type : {ePedType::CivMale, ePedType::Gang1}) {
        CCivilianPed* ped = Place(new CCivilianPed(type, FixedModel::DefaultCivilian), {0.0f, 25.0f, 0.0f});
        ped->threat.mask = MaskOf(ePedRelationBit::Explosion);
        ped->SetState(ePedState::Idle);
        Step(60);
        if (type == ePedType::CivMale) {
            EXPECT_EQ(ped->state, ePedState::WaitAtSpot);
            EXPECT_EQ(ped->spot.kind, PedSpotKind::Explosion);
            // The onlooker remembers where the explosion was in the plane and not its own place.
            EXPECT_EQ(ped->spot.position, blownUp->GetPosition().XY());
        } else {
            EXPECT_NE(ped->state, ePedState::WaitAtSpot);
        }
        EXPECT_FALSE(ped->IsFleeing());
        delete ped;
    }
}

// A car is taken only at good health and without a driver; passengers rule it out unless the thief
// accepts occupied cars. A driver rules it out even then, which the last case shows with no
// passenger to confuse it.
TEST_F(PedBehaviour, ACriminalTakesOnlyAnEmptySoundCarAndOneThatAllowsPassengersNeverADriversCar) {
    struct Case {
        const char* name;
        bool occupiedWillDo;
        bool driver;
        bool passenger;
        float health;
        bool taken;
    };
    const Case cases[] = {
        {"empty", false, false, false, 1000.0f, true},
        {"worn out", false, false, false, 800.0f, false},
        {"passenger", false, false, true, 1000.0f, false},
        {"passenger, will do", true, false, true, 1000.0f, true},
        {"driver, will do", true, true, false, 1000.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAutomobile* car = AddCar(EntityStatus::Abandoned, {0.0f, 4.0f, 0.0f});
        car->creationType = eVehicleCreationType::Parked;
        car->health = c.health;
        // Only the count is set, and the driver stands 20 units away, as the choice reads the
        // car's fields and needs nobody seated in it.
        car->numPassengers = c.passenger ? 1 : 0;
        CPed* driver = c.driver ? AddPed({20.0f, 0.0f, 0.0f}) : nullptr;
        car->driver = driver;
        auto* thief = Place(new CCivilianPed(ePedType::Criminal, FixedModel::DefaultCivilian), {}, 0.0f);
        // Filling the whole list with this car's model means that whichever entry the thief goes
        // by, it looks for this car.
        thief->stealModels.fill(car->modelIndex);
        thief->stealsOccupiedCars = c.occupiedWillDo;
        // A car that will not do has to be refused in all eight calls, while a suitable one must
        // have been chosen by the last.
        for (int frame = 0; frame < 8; ++frame) {
            thief->TryStealCar();
        }
        EXPECT_EQ(thief->objective.current == ePedObjective::EnterAsDriver, c.taken);
        EXPECT_EQ(thief->objective.vehicle == car, c.taken);
        delete thief;
        // The link is cut before either side is deleted, so neither is left pointing at the other.
        car->driver = nullptr;
        delete driver;
        delete car;
    }
}
} // namespace
