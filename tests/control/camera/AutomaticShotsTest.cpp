// The cameras that run by themselves: cinematic shots, train nodes and a cutscene's path.

#include "frontend/text/DrawSettings.h"
#include "peds/player/PlayerPed.h"
#include "platform/File.h"
#include "render/scene/SceneCamera.h"
#include "streaming/modelinfo/FixedModels.h"
#include "support/CameraFixture.h"
#include "support/LogCapture.h"
#include "support/TempBundle.h"
#include "support/VectorMatchers.h"
#include "vehicles/Train.h"

namespace {

using test::IsNear;
using CinematicCamera = test::CameraFixture;

TEST_F(CinematicCamera, HoldsEachShotAndSkipsThoseThatAreImpossible) {
    CVehicle* car = Drive();
    gCamera.m_vehicleZoom = VehicleZoom::Cinematic;
    // Both ends count, so the shot from the car's body holds for 251 frames, and the next step is
    // the first that may choose another.
    for (int frame = 0; frame <= 250; ++frame) {
        Step();
        ASSERT_EQ(gCamera.ActiveMode(), eCamMode::OnVehicleBody);
    }

    // Nobody gives chase, so the overhead shot comes next; it lasts until the car is 48 units past it.
    car->moveSpeed = {0.0f, 1.0f, 0.0f};
    // The car goes 1 unit a frame. It stands at y = 1 when the overhead shot is placed 30 ahead of
    // it, at 31.
    Step();
    EXPECT_THAT(gCamera.GetPosition(), IsNear({8, 31, 17}));
    // The car is now at y = 78, 47 past the camera, and the shot still holds. The next frame makes
    // it 48, and the following shot is placed 20 ahead of the car, 79 + 20 = 99.
    Step(77);
    EXPECT_EQ(gCamera.m_shotKind, eCinematicShot::Overhead);
    Step();
    EXPECT_THAT(gCamera.GetPosition(), IsNear({3, 99, 1.5f}));
}

TEST_F(CinematicCamera, StaysWithAPursuer) {
    Drive();
    CVehicle* police = AddCar({0, -15, 1});
    // The police car is given the flag, the physics status and a wanted player before the body
    // shot runs out, since the choice of the next shot is made then.
    police->vehicleFlags.Set(VehicleFlag::Pursuer);
    police->status = EntityStatus::Physics;
    player->wanted.level = 1;
    gCamera.m_vehicleZoom = VehicleZoom::Cinematic;
    // The body shot takes 251 frames, the 252nd brings the chase, and 50 more show that it stays.
    Step(252 + 50);
    EXPECT_EQ(gCamera.m_shotKind, eCinematicShot::PursuerChase);
    EXPECT_EQ(gCamera.m_target.Get(), police);
    // The police car starts at y = -15 and looks north, so a camera below that is behind the
    // pursuer and not between the two cars.
    EXPECT_LT(gCamera.GetPosition().y, -15.0f);
}

TEST_F(CinematicCamera, FallsBackOnTheChaseViewWhenWalledIn) {
    Drive();
    // The two walls run along both sides of the car, 100 units long and 50 high, and leave no room
    // for the other shots. The chase view is what remains.
    world.AddBlock({2, -50, 0}, {3, 50, 50});
    world.AddBlock({-1.3f, -50, 0}, {-1.2f, 50, 50});
    gCamera.m_vehicleZoom = VehicleZoom::Cinematic;
    Step(2);
    EXPECT_EQ(gCamera.m_shotKind, eCinematicShot::Chase);
    EXPECT_EQ(gCamera.m_shotIndex, 14);
}

class CameraFiles : public test::CameraFixture {
protected:
    // Loads the text as a path and starts it with a cut. The one step afterwards shows the path at
    // time 0, so the caller's checks begin with the first key.
    void StartPath(std::string_view text) {
        gCamera.LoadSplineData(*Platform::File::Open(bundle.WriteText("path.dat", text), Platform::FileMode::Read));
        gCamera.StartSplinePath(eCamTransition::Cut);
        Step();
    }

    test::TempBundle bundle;
};

TEST_F(CameraFiles, TrainNodesTakeOverWhileTheTrainMoves) {
    // A node is a position, a look point, the two corners of its box, a spare value and a near
    // clip. The look point of 999 in the first node makes the camera follow the train itself. The
    // second has only thirteen numbers, so its 1.5 serves as the near clip too.
    bundle.WriteText("Data/Train.dat", "10,5,3, 999,999,999, -5,-5,-5, 5,20,5, 0, 0.5;\n"
                                       "-10,30,3, -10,99,3, -5,20,-5, 5,40,5, 1.5;\n");
    Step();
    CTrain* train = AddVehicle(new CTrain(FixedModel::Train, eVehicleCreationType::Permanent));
    train->moveSpeed = {0.0f, 1.0f, 0.0f};
    Board(train);
    // At 1 unit a frame the train is at y = 5, inside the first box, which reaches from -5 to 20.
    Step(5);
    EXPECT_THAT(gCamera.GetPosition(), IsNear({10, 5, 3}));
    EXPECT_THAT(view.lookAt, IsNear(train->GetPosition()));
    EXPECT_EQ(lens->GetNearClip(), 0.5f);
    EXPECT_TRUE(gCamera.m_wideScreenOn);

    // Now the train is at y = 25, in the second box, from 20 to 40. This node has a look point of
    // its own, straight north of the camera.
    Step(20);
    EXPECT_THAT(gCamera.GetPosition(), IsNear({-10, 30, 3}));
    EXPECT_THAT(gCamera.m_matrix.forward, IsNear({0, 1, 0}));
    EXPECT_EQ(lens->GetNearClip(), 1.5f);

    // A train that stands still gives up the node camera although the player is still aboard.
    // Control and the full picture are checked once he has left it.
    train->moveSpeed = {};
    Step();
    EXPECT_EQ(gCamera.ActiveMode(), eCamMode::FollowPed);
    player->inVehicle = false;
    Step();
    EXPECT_TRUE(gCamera.m_playerControlled);
    EXPECT_FALSE(gCamera.m_wideScreenOn);
}

TEST_F(CameraFiles, ANodeFileIsHeldToItsLimits) {
    // The digits at the end of the first number are too small for a float, so it has to read as
    // exactly 1. The twos behind it would fill far more nodes than the array has room for.
    std::string text = "1.0000000000000999999,";
    for (int number = 0; number < 20000; ++number) {
        text += "2,";
    }
    bundle.WriteText("Data/Train.dat", text);
    const LogCapture log;
    gCamera.LoadNodeFile("Train");
    EXPECT_EQ(gCamera.m_nodeCount, CCamera::kMaxNodes);
    EXPECT_EQ(gCamera.m_nodes[0].position, CVector(1, 2, 2));
    // There is no file of this name, and the nodes loaded before must not remain.
    gCamera.LoadNodeFile("Train2");
    EXPECT_EQ(gCamera.m_nodeCount, 0);

    // Only the first 16,384 bytes are read: a node that begins beyond them is not there.
    std::string cut = "1,2,3, 4,5,6, 7,8,9, 10,11,12, 13, 0.25;";
    // Spaces fill the text up to exactly the limit, so the second node starts on the first byte
    // that is not read. The spaces themselves make no node.
    cut.resize(16384, ' ');
    bundle.WriteText("Data/Train.dat", cut + "9,9,9, 9,9,9, 9,9,9, 9,9,9, 9, 9;");
    gCamera.LoadNodeFile("Train");
    ASSERT_EQ(gCamera.m_nodeCount, 1);
    EXPECT_EQ(gCamera.m_nodes[0].boxMax, CVector(10, 11, 12));
    EXPECT_EQ(gCamera.m_nodes[0].reservedValue, 13.0f);
    EXPECT_EQ(gCamera.m_nodes[0].nearClip, 0.25f);
}

TEST_F(CameraFiles, EveryCommaAndSemicolonEndsANumberAndASemicolonOnTheSpareValueEndsTheNode) {
    // Line 1: the comma ends the spare value, so the ';' ends an empty fourteenth number, a near clip of 0.
    // Line 2: the ';' ends the spare value itself, which is then the near clip too.
    // Line 3: a whole node, whose empty numbers read 0.
    bundle.WriteText("Data/Train.dat", "1,2,3, 4,5,6, 7,8,9, 10,11,12, 13,;\n"
                                       "21,22,23, 24,25,26, 27,28,29, 30,31,32, 2;\n"
                                       ",,, 4,5,6, 7,8,9, 10,11,12, 0.5, 0.7;");
    gCamera.LoadNodeFile("Train");
    ASSERT_EQ(gCamera.m_nodeCount, 3);
    EXPECT_EQ(gCamera.m_nodes[0].reservedValue, 13.0f);
    EXPECT_EQ(gCamera.m_nodes[0].nearClip, 0.0f);
    // The second node starts at 21, which shows that the first used up its fourteen numbers, the
    // empty one included.
    EXPECT_EQ(gCamera.m_nodes[1].position, CVector(21, 22, 23));
    EXPECT_EQ(gCamera.m_nodes[1].reservedValue, 2.0f);
    EXPECT_EQ(gCamera.m_nodes[1].nearClip, 2.0f);
    // The three leading commas each end an empty number, so the position is 0 and 4, 5, 6 still
    // falls to the look point.
    EXPECT_EQ(gCamera.m_nodes[2].position, CVector(0, 0, 0));
    EXPECT_EQ(gCamera.m_nodes[2].lookPoint, CVector(4, 5, 6));
    EXPECT_EQ(gCamera.m_nodes[2].nearClip, 0.7f);
}

TEST_F(CameraFiles, APathPassesThroughItsKeysAndBlocksRestores) {
    gCamera.SetSceneOffset({100, 0, 0});
    // A key of the path is a time in seconds, a point, the handle on its arriving side and the one
    // on its leaving side. Then come the points to look at, the roll and the field of view, the
    // last two with the value and its two handles for each key.
    StartPath("3,\n0, 0,0,5, 0,0,5, 0,0,5,\n2, 10,0,5, 10,0,5, 10,8,5,\n4, 20,0,5, 20,8,5, 20,0,5,\n;"
              "1,\n0, 20,1e2,5, 0,0,0, 0,0,0,\n;"
              "2,\n0,0,0,0,\n4,90,90,90;"
              "2,\n0,40,40,40,\n4,60,60,60,\n;");
    EXPECT_EQ(gCamera.GetSplineDuration(), 4000u);
    EXPECT_FALSE(player->flags.Test(EntityFlag::Visible));

    // A straight segment, then a curve that bulges by three quarters of its handles.
    for (const CVector& expected : {CVector(100, 0, 5), CVector(105, 0, 5), CVector(110, 0, 5), CVector(115, 6, 5)}) {
        EXPECT_THAT(gCamera.GetPosition(), IsNear(expected, 1e-3f));
        EXPECT_LT(gCamera.GetSplineProgress(), 1.0f);
        // The plain restore is called in the middle of the path and must not end it. Only the call
        // with true, after the loop, gets through.
        gCamera.RestoreWithJumpCut();
        Step(50);
    }
    EXPECT_EQ(gCamera.GetSplineProgress(), 1.0f);
    EXPECT_THAT(gCamera.GetPosition(), IsNear({120, 0, 5}, 1e-3f));
    // The camera looks north, at (120, 100, 5) with the offset, and the last roll key of 90
    // degrees lays its up direction over to the west.
    EXPECT_THAT(gCamera.m_matrix.up, IsNear({-1, 0, 0}));
    EXPECT_EQ(CDrawSettings::fieldOfView, 60.0f);

    gCamera.RestoreWithJumpCut(true);
    Step();
    EXPECT_EQ(gCamera.ActiveMode(), eCamMode::FollowPed);
}

TEST_F(CameraFiles, ABrokenPathStillComesToItsEnd) {
    std::string overlong = "5000,";
    for (int number = 0; number < 3000; ++number) {
        overlong += "0.1,";
    }
    const std::string paths[] = {
        "",
        ";;;;",
        "-3,1,2,3;",
        "900, 0, 1,1,1, 1,1,1, 1,1,1, 0.2, 2,2,2, 2,2,2, 2,2,2, 0.5, 3",
        "3, 0, 1,1,1, 1,1,1, 1,1,1, 0.2, 2,2,2, 2,2,2, 2,2,2, 0.2, 3,3,3, 3,3,3, 3,3,3;;;1,0,0,0,0;",
        overlong,
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path.substr(0, 20));
        StartPath(path);
        // Eleven frames are 220 ms, just past the last usable key at 0.2 seconds. In the fourth
        // path the key at 0.5 is cut off after one number; if it counted, the path would still be
        // running.
        Step(11);
        EXPECT_EQ(gCamera.GetSplineProgress(), 1.0f);
    }
}

} // namespace
