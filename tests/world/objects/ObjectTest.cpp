/*
 * Exercises world objects from their table of constants to their removal. ParseObjectData links
 * models to rows, and objects copy their constants from there when they are created. After that
 * come the takeover from dummies, breaking, sweeps by owner, attachment, and the special motion of
 * bombs, cutscene objects and beach balls. The tests share static state such as the object pool,
 * the model store, the timer and the count of temporary objects, so counts are compared with a
 * value taken beforehand.
 */
#include "base/FrameTimer.h"
#include "base/ScopedValue.h"
#include "base/StringUtil.h"
#include "frontend/Stats.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/scene/SceneFrame.h"
#include "sample/writers/ObjectDataWriter.h"
#include "streaming/ModelIndices.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "support/LogCapture.h"
#include "support/ModelFixture.h"
#include "support/PhysicsWorld.h"
#include "support/VectorMatchers.h"
#include "world/Pools.h"
#include "world/objects/BeachBall.h"
#include "world/objects/CutsceneObject.h"
#include "world/objects/ObjectData.h"
#include "world/objects/Projectile.h"

#include <gtest/gtest.h>

namespace {

using test::IsNear;

class Objects : public testing::Test, protected test::PhysicsWorld {
protected:
    int AddNamed(std::string_view name) { return AddModel(sample::CollisionShape().AddSphere({}, 0.5f), name); }
    // The row the model was linked to, or -1 when it has none.
    static int RecordOf(int model) { return CModelInfoStore::Get(model)->objectDataIndex; }

    CObject* AddBreakable(DamageEffect effect) {
        CObject* object = AddBall({20, 20, 0});
        object->damageEffect = effect;
        // Impulses count double here, so 75 arrives as 150 and 75.1 as 150.2, just below and above
        // what it takes to break.
        object->damageMultiplier = 2.0f;
        return object;
    }
};

TEST_F(Objects, TakeTheirConstantsFromTheTable) {
    const int bin = AddNamed("bin");
    const int wall = AddNamed("wall");
    const int fence = AddNamed("fence");
    const int late = AddNamed("late");
    // Names match in any case, commas and tabs both separate, and a name without a model is passed
    // over. The line with * ends the table, so nothing after it is read.
    ParseObjectData("; a comment\r\n"
                    "nobody 1 1 1 1 1 1 1 1 1 1\n"
                    "  BIN, 20.0,\t25, 0.98, 0.3, 40, 75, 2.5, 91, 2, 1 ; another\r\n"
                    "wall  99999 5 0.5 0.7 10 0 1 0 0 2\n"
                    "fence 99999 5 0.5 0.9 10 0 1 0 4 0\n"
                    "*\n"
                    "late 1 1 1 1 1 1 1 1 1 1\n",
                    "test");
    // Rows 0 to 3 are shared, and rows of a model's own begin at 4. The wall and the fence use
    // shared rows because their numbers describe immovable things.
    EXPECT_EQ(RecordOf(bin), 4);
    EXPECT_EQ(RecordOf(wall), 1);
    EXPECT_EQ(RecordOf(fence), 2);
    EXPECT_EQ(RecordOf(late), -1);

    const CObject& loose = *new CObject(bin, false);
    EXPECT_THAT((std::array{loose.mass, loose.turnMass, loose.airResistance, loose.elasticity, loose.uprootLimit,
                            loose.damageMultiplier}),
                testing::ElementsAre(20.0f, 25.0f, 0.98f, 0.3f, 75.0f, 2.5f));
    EXPECT_FLOAT_EQ(loose.buoyancy, 0.4f);
    EXPECT_EQ(loose.damageEffect, DamageEffect::OrangeLitter);
    EXPECT_EQ(loose.specialResponse, CollisionResponseKind::Small);
    EXPECT_EQ(loose.lineOfSightClass, 1);

    const CObject& fixed = *new CObject(wall, false);
    // The file says 0.7, but the shared row's own elasticity wins.
    EXPECT_EQ(fixed.elasticity, 0.1f);
    EXPECT_EQ(fixed.physicsFlags, PhysicsFlags({PhysicsFlag::Immovable, PhysicsFlag::FixedObstacle}));
}

TEST_F(Objects, RowsThatThePhysicsCannotUseOrThatDoNotFitAreRefused) {
    std::string text;
    std::vector<int> refused;
    for (const char* numbers :
         {"0 1 1 0 50 0 1 0 0 0", "1 0 1 0 50 0 1 0 0 0", "1 1 1 0 0 0 1 0 0 0", "1 1 nan 0 50", ""}) {
        const std::string name = FormatString("bad%zu", refused.size());
        refused.push_back(AddNamed(name));
        text += name + " " + numbers + "\n";
    }
    text += std::string(5000, 'x') + "\n";
    int last = 0;
    // The 206 good rows fill indices 4 to 209, which leaves no room for the extra one.
    for (int i = 0; i < 206; ++i) {
        last = AddNamed(FormatString("good%d", i));
        text += FormatString("good%d 1 1 1 0 50\n", i);
    }
    refused.push_back(AddNamed("extra"));
    text += "extra 1 1 1 0 50";

    const LogCapture log;
    ParseObjectData(text, "test");
    EXPECT_EQ(RecordOf(last), 209);
    // One line for each refused model, five bad rows and the extra one; the overlong line adds
    // none.
    EXPECT_EQ(log.lines.size(), refused.size());
    for (const int model : refused) {
        EXPECT_EQ(RecordOf(model), -1);
    }
}

TEST_F(Objects, TheGeneratorsRowsAreReadBack) {
    const int cone = AddNamed("cone");
    const int gate = AddNamed("gate");
    sample::ObjectDataWriter writer;
    writer.Add({.model = "cone", .mass = 3.5f, .turnMass = 4.0f, .damageEffect = DamageEffect::SmallStripedDebris});
    writer.Add({.model = "gate", .blocksCamera = true});
    // The writer compares names without regard to case, as the parser does, so a second cone is a
    // duplicate.
    EXPECT_THROW(writer.Add({.model = "CONE"}), std::invalid_argument);
    const sample::Bytes file = writer.Write();
    ParseObjectData(std::string(file.begin(), file.end()), "test");
    EXPECT_EQ(CObjectData::GetTable()[RecordOf(cone)].mass, 3.5f);
    EXPECT_EQ(CObjectData::GetTable()[RecordOf(cone)].damageEffect, DamageEffect::SmallStripedDebris);
    EXPECT_EQ(RecordOf(gate), 1);
}

TEST_F(Objects, ADummyHandsOverItsPlaceAndItsInstance) {
    const CBuilding* ground = AddGround();
    const int lamp = AddNamed("lamppost2");
    CModelInfoStore::GetSimple(lamp)->SetLodElement(0, test::NewElement());
    CDummy* dummy = Place(new CDummy, lamp, {20, 21, 3}, 1.0f);
    dummy->CreateInstance();
    dummy->level = 2;
    const SceneObject* instance = dummy->renderObject;

    // The object has to be built while the dummy still exists, because it takes over the render
    // instance instead of making its own. The reference count of 1 shows that the instance was
    // neither copied nor released with the dummy.
    auto* object = new CObject(*dummy);
    CWorldGrid::DestroyEntity(dummy);
    EXPECT_EQ(object->renderObject, instance);
    EXPECT_EQ(CModelInfoStore::Get(lamp)->refCount, 1);
    EXPECT_EQ(object->homeMatrix.position, CVector(20, 21, 3));
    EXPECT_EQ(object->groundEntity.Get(), ground);
    EXPECT_EQ(object->level, 2);
    EXPECT_EQ(object->areaCode, 0);
    EXPECT_TRUE(object->IsStatic() && object->objectFlags.Test(ObjectFlag::SpecialFurniture));
    // The object is complete but not in the world yet; Teleport puts it there and moves the
    // instance's frame along.
    EXPECT_FALSE(CObject::IsValidPointer(object));
    object->Teleport({30, 30, 1});
    EXPECT_TRUE(CObject::IsValidPointer(object));
    EXPECT_EQ(instance->GetFrame()->localMatrix.position, CVector(30, 30, 1));
}

TEST_F(Objects, BreakOnlyAboveTheThresholdAndEachByItsEffect) {
    struct Case {
        int effect;
        int hitsToVanish; ///< 0 for never.
    };
    // Effect 21 takes two steps: the first hit marks the object as damaged and the second makes it
    // vanish. Effect 1 only ever marks it, while 0 and 7 change nothing that is checked here.
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{7, 0}, Case{3, 1}, Case{20, 1}, Case{21, 2}, Case{50, 1},
                          Case{94, 1}, Case{110, 1}, Case{132, 1}}) {
        CObject* object = AddBreakable(static_cast<DamageEffect>(c.effect));
        object->ApplyCollisionDamage(nullptr, 75.0f);
        EXPECT_FALSE(object->flags.Test(EntityFlag::Damaged));
        for (int hits = 1; hits <= 2; ++hits) {
            object->ApplyCollisionDamage(nullptr, 75.1f);
            const bool gone = c.hitsToVanish != 0 && hits >= c.hitsToVanish;
            // A vanished object is hidden, stops colliding and leaves the moving list, but it is
            // not deleted, so the pointer stays usable.
            EXPECT_EQ(object->IsCollidable(), !gone) << c.effect;
            EXPECT_EQ(object->flags.Test(EntityFlag::Visible), !gone) << c.effect;
            EXPECT_EQ(object->movingListNode == nullptr, gone) << c.effect;
        }
        EXPECT_EQ(object->flags.Test(EntityFlag::Damaged), c.effect == 1 || c.effect == 3 || c.effect == 21);
    }
}

TEST_F(Objects, ACarThatHitsATrafficLightLeavesFourPieces) {
    const int post = AddNamed("tlight_post");
    // All four piece models have to be known by name before the light can fall apart.
    for (const char* name : {"tlight_walk", "tlight_box1", "tlight_box2"}) {
        AddNamed(name);
    }
    CObject* light = AddBreakable(DamageEffect::FallApart);
    Rest(*light);
    const int before = CObject::numTemporaryObjects;
    test::BareCar* car = AddCar({19.1f, 20, 0});
    car->moveSpeed = {0.3f, 0, 0};
    car->CheckCollisionInOwnSectors();
    light->ApplyCollisionDamage(nullptr, 1000.0f);
    ASSERT_EQ(CObject::numTemporaryObjects, before + 4);
    for (const CObject* piece : *CPools::ObjectPool) {
        if (piece->modelIndex == post) {
            EXPECT_THAT(piece->GetPosition(), IsNear({22.957f, 20.285f, 0.341f}));
            // That is a fifth of the 0.3 the car arrived with.
            EXPECT_NEAR(piece->moveSpeed.Length(), 0.06f, 1e-4f);
            EXPECT_EQ(piece->removalTime, 20000u);
            EXPECT_NE(piece->movingListNode, nullptr);
        }
    }

    // Two of the four pieces lie within this radius, the post among them at about 0.45 from the
    // centre.
    CObject::RemoveTemporaryObjectsNear({23, 20, 0}, 2.0f);
    EXPECT_EQ(CObject::numTemporaryObjects, before + 2);
    // Nothing is closer than a negative radius, not even a piece at the centre.
    for (const CObject* piece : *CPools::ObjectPool) {
        if (piece->ownerKind == ObjectOwnerKind::Temporary) {
            CObject::RemoveTemporaryObjectsNear(piece->GetPosition(), -1.0f);
        }
    }
    EXPECT_EQ(CObject::numTemporaryObjects, before + 2);
    CObject* second = AddBreakable(DamageEffect::FallApart);
    // Creating an object yields null once the pool is full. The second light then has to break
    // with no room for its pieces, and the sweep must bring the count back to where it began.
    while (new CObject != nullptr) {
    }
    second->ApplyCollisionDamage(nullptr, 1000.0f);
    CObject::RemoveTemporaryObjects();
    EXPECT_EQ(CObject::numTemporaryObjects, before);
}

TEST_F(Objects, SweepsGoByOwnerAndReturnBorrowedColours) {
    CObject* part = AddBall({});
    part->ownerKind = ObjectOwnerKind::System;
    // Borrowing colours holds a reference on the other model, which must be given back when the
    // part is deleted.
    part->SetColourSourceModel(crateModel);
    // The watched pointers turn null when their object goes, so they can be examined after the
    // sweep. The projectile is swept together with the system object, while the plain ball stays.
    const WatchedPtr<CObject> grenade = new CProjectile(ballModel, false);
    const WatchedPtr<CObject> bystander = AddBall({});
    EXPECT_EQ(CModelInfoStore::Get(crateModel)->refCount, 1);
    CObject::RemoveSystemObjects();
    EXPECT_EQ(CModelInfoStore::Get(crateModel)->refCount, 0);
    EXPECT_EQ(grenade.Get(), nullptr);
    EXPECT_NE(bystander.Get(), nullptr);
}

TEST_F(Objects, AnAttachedObjectRidesAlongUntilItsCarrierIsGone) {
    test::BareCar* car = AddCar({39, 20, 0});
    // A quarter turn takes the cargo's offset (0.5, 0, 2) to (0, 0.5, 2). After 20 steps of 0.25
    // the car is at x = 39 + 5 = 44, which puts the cargo at (44, 20.5, 2).
    car->SetHeading(1.5707964f);
    car->moveSpeed = {0.25f, 0, 0};
    CObject* cargo = AddCrate({});
    Rest(*cargo);
    cargo->AttachToEntity(car, {0.5f, 0, 2});
    Step(20);
    EXPECT_THAT(cargo->GetPosition(), IsNear({44, 20.5f, 2}));
    EXPECT_EQ(cargo->sectorLinks.first->sector, &CWorldGrid::GetSectorAt({44, 20, 0}));
    CWorldGrid::DestroyEntity(car);
    Step();
    // Without its carrier the cargo falls like any loose object, although it was at rest when
    // attached.
    EXPECT_LT(cargo->moveSpeed.z, 0.0f);
}

TEST_F(Objects, ARemoteBombTurnsIntoItsFlightAndNeverGetsAnUndefinedSpeed) {
    CObject* bomb = AddBall({20, 20, 0});
    CModelIndices::Set(ModelEntry::RemoteBomb, ballModel);
    // The speed is far above normal and the step is not a whole number. A speed that is not a
    // number would fail the comparison with zero, since it equals nothing.
    CFrameTimer::timeStep = 1.5f;
    bomb->moveSpeed = {3, 0, 0};
    bomb->UpdateControl();
    EXPECT_EQ(bomb->moveSpeed, CVector());
    // The flight goes along +x, to the right of the bomb's heading, so the turn is negative,
    // clockwise from above.
    EXPECT_THAT(bomb->turnSpeed, IsNear({0, 0, -0.15f}));
}

// The animation fills the speed with the root motion of one frame; a short step counts as half a frame.
TEST_F(Objects, ACutsceneObjectMovesByItsRootMotionScaledToTheStep) {
    const struct {
        float step;
        float moved; ///< Share of the frame's root motion.
    } kCases[] = {{1.0f, 1.0f}, {2.0f, 1.0f}, {0.5f, 1.0f}, {0.25f, 0.5f}};
    for (const auto& [step, moved] : kCases) {
        SCOPED_TRACE(step);
        const ScopedValue frameStep(CFrameTimer::timeStep, step);
        auto* actor = new CCutsceneObject;
        ASSERT_NE(actor, nullptr);
        actor->startPosition = {10.0f, 20.0f, 30.0f};
        actor->moveSpeed = {0.4f, 0.0f, -0.2f};
        actor->UpdateControl();
        EXPECT_THAT(actor->GetPosition(), IsNear(CVector{10.0f + 0.4f * moved, 20.0f, 30.0f - 0.2f * moved}));
        EXPECT_THAT(actor->animOffset, IsNear(CVector{0.4f * moved, 0.0f, -0.2f * moved}));
        delete actor;
    }
}

TEST_F(Objects, OnlyAHeaderStartsTheBeachBallCount) {
    CPlayerPed* player = new CPlayerPed;
    gPlayers[0].ped = player;
    player->SetPosition({20, 20, 1});
    player->moveSpeed = {0, 0.2f, 0};
    CObject* ball = AddBall({});
    // Places a falling ball half a unit in front of the player, plays one update and returns the
    // count. Position and speed are set anew each time but the counter is not, so the order of the
    // calls below matters.
    const auto playAt = [&](float height) {
        ball->SetPosition({20, 20.5f, height});
        ball->moveSpeed = {0, 0, -0.05f};
        UpdateBeachBall(*ball);
        return ball->kickCounter;
    };
    // A low kick sends the ball off at twice the player's speed but cannot begin a count. Once a
    // header has begun it, the same kick raises it from 1 to 2.
    EXPECT_EQ(playAt(0.4f), 0);
    EXPECT_THAT(ball->moveSpeed, IsNear({0, 0.4f, 0.12f}));
    EXPECT_EQ(playAt(1.8f), 1);
    EXPECT_FLOAT_EQ(ball->moveSpeed.z, 0.25f);
    EXPECT_EQ(playAt(0.4f), 2);
    // At this height the ball is out of reach, and the count is kept.
    EXPECT_EQ(playAt(3.0f), 2);
    // The count stops at 250, and the score takes the same value.
    ball->kickCounter = 250;
    EXPECT_EQ(playAt(1.8f), 250);
    EXPECT_EQ(gStats.highestScores[3], 250);
}

} // namespace
