// The railway, the ferries, the airliners and the police helicopter in the running sample town.

#include "audio/manager/AudioManager.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "control/camera/Camera.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/menus/MenuState.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "play/PlayInput.h"
#include "support/GameFixture.h"
#include "support/OnFootDriver.h"
#include "vehicles/Ferry.h"
#include "vehicles/Heli.h"
#include "vehicles/Plane.h"
#include "vehicles/Train.h"
#include "world/Pools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

using Desktop::Button;

constexpr int kFps = test::GameFixture::kFramesPerSecond;
constexpr int kPageFrames = 15; ///< Until a menu page has faded in and takes a confirmation.

std::map<eVehicleType, int> CountVehicles() {
    std::map<eVehicleType, int> counts;
    for (CVehicle* vehicle : CPools::VehiclePool->Descending()) {
        ++counts[vehicle->vehicleType];
    }
    return counts;
}

void SaveIntoFirstSlot(test::GameFixture& game) {
    gFrontEnd.saveRequested = true;
    game.Step(2);
    ASSERT_EQ(gFrontEnd.currentPage, MenuPage::SaveList);
    game.Step(kPageFrames);
    game.Press(Button::A);
    game.Step(kPageFrames);
    game.Press(Button::DPadDown);
    game.Press(Button::A);
    game.Step(kPageFrames);
    ASSERT_EQ(gFrontEnd.currentPage, MenuPage::Saved);
    game.Press(Button::A);
    game.Step(kPageFrames);
}

/// Game time moves on to `ms` within the next lap of `lapMs` ms; the timetables read nothing else.
void JumpInLap(uint32_t lapMs, uint32_t ms) {
    CFrameTimer::gameTime = CFrameTimer::gameTime - CFrameTimer::gameTime % lapMs + lapMs + ms;
}

TEST(Play, TwelveCarriagesThreeAirlinersAndTwoFerriesRunFromTheStartAndAfterALoad) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    ASSERT_TRUE(game.StepUntil([] { return gCamera.m_fadeAlpha == 0.0f; }));
    std::map<eVehicleType, int> counts = CountVehicles();
    EXPECT_EQ(counts[eVehicleType::Train], 12);
    EXPECT_EQ(counts[eVehicleType::Plane], 3);
    EXPECT_EQ(counts[eVehicleType::Ferry], 2);

    SaveIntoFirstSlot(game);
    // A load resets the game and then restarts the level, and each makes the transport afresh.
    ASSERT_TRUE(game.LoadGame(0));
    game.Step(5);
    counts = CountVehicles();
    EXPECT_EQ(counts[eVehicleType::Train], 12);
    EXPECT_EQ(counts[eVehicleType::Plane], 3);
    EXPECT_EQ(counts[eVehicleType::Ferry], 2);
}

TEST(Play, TrainsLapToTheirTimetableAndSlideTheirDoorsOpenAtAStation) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    TrainSystem* trains = CTrain::GetSystem();
    ASSERT_NE(trains, nullptr);
    ASSERT_TRUE(trains->trackA && trains->trackB);

    // A lap of the elevated line takes 131,072 ms and one of the line below 262,144 ms; trains follow each other
    // 65,536 ms apart on both.
    const uint32_t start = CFrameTimer::gameTime;
    CTrain::UpdateTrains();
    const TrainSystem before = {.distanceA = trains->distanceA, .distanceB = trains->distanceB};
    CFrameTimer::gameTime = start + 65536;
    CTrain::UpdateTrains();
    EXPECT_NEAR(trains->distanceA[0], before.distanceA[1], 0.01f);
    EXPECT_NEAR(trains->distanceB[0], before.distanceB[1], 0.01f);
    EXPECT_NEAR(trains->distanceB[2], before.distanceB[3], 0.01f);
    EXPECT_GT(std::fabs(trains->distanceB[0] - before.distanceB[0]), 100.0f);
    CFrameTimer::gameTime = start + 131072;
    CTrain::UpdateTrains();
    EXPECT_NEAR(trains->distanceA[0], before.distanceA[0], 0.01f);
    EXPECT_GT(std::fabs(trains->distanceB[0] - before.distanceB[0]), 100.0f);
    CFrameTimer::gameTime = start + 262144;
    CTrain::UpdateTrains();
    EXPECT_NEAR(trains->distanceB[0], before.distanceB[0], 0.01f);

    // The leading carriage of the first train, just before it comes to rest at the first station.
    CTrain* carriage = nullptr;
    for (CVehicle* vehicle : CPools::VehiclePool->Descending()) {
        CTrain* train = vehicle->AsTrain();
        if (train != nullptr && !train->onTrackB && train->carriageIndex == 0) {
            carriage = train;
        }
    }
    ASSERT_NE(carriage, nullptr);
    const TrainTrack& track = *trains->trackA;
    const float stop = track.schedule[2].startTime;
    JumpInLap(131072, static_cast<uint32_t>(stop / track.cycleDuration * 131072.0f) - 500);
    ASSERT_TRUE(game.StepUntil([&] { return carriage->doorState == eTrainDoorState::Opening; }, 60));
    // Each step of the carriage puts its doors at the share of the 0.8 slide that has passed of the 1,000 ms. The
    // world's steps see the time from before the frame's clock advance.
    const uint32_t end = carriage->doorEndTime;
    float lastPosition = carriage->doors[0].position;
    int steps = 0;
    ASSERT_TRUE(game.StepUntil(
        [&] {
            const uint32_t now = CFrameTimer::previousGameTime;
            if (carriage->doorState == eTrainDoorState::Opening && carriage->doors[0].position != lastPosition) {
                lastPosition = carriage->doors[0].position;
                ++steps;
                EXPECT_NEAR(lastPosition, 0.8f * (1.0f - static_cast<float>(end - now) * 0.001f), 1e-4f);
                EXPECT_NEAR(carriage->doors[1].position, -lastPosition, 1e-6f);
            }
            return carriage->doorState == eTrainDoorState::Open;
        },
        90));
    EXPECT_GT(steps, 0);
    EXPECT_GE(CFrameTimer::previousGameTime, end);
    EXPECT_FLOAT_EQ(carriage->doors[0].position, 0.8f);
    EXPECT_FLOAT_EQ(carriage->doors[1].position, -0.8f);
}

TEST(Play, FerriesRunHalfALoopApartOpenTheirRampsInTenSecondsAndStayAtAStopTheySkipTo) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    game.Step(30);
    FerrySystem* system = CFerry::GetSystem();
    ASSERT_TRUE(system != nullptr && system->route);
    ASSERT_TRUE(system->ferries[0] && system->ferries[1]);
    CFerry& first = *system->ferries[0];
    CFerry& second = *system->ferries[1];
    ASSERT_EQ(first.cycleTimer, second.cycleTimer);

    // The first ferry, put half a loop on, is where the second one is.
    const uint32_t timer = first.cycleTimer;
    first.cycleTimer = timer + 131072;
    CFerry::UpdateFerries();
    EXPECT_NEAR(system->distance[0], system->distance[1], 0.01f);
    first.cycleTimer = second.cycleTimer;
    game.Step();

    // Held by the script, the ferry opens the ramps at the end nearer the player in exactly 10,000 ms.
    system->paused = true;
    const uint32_t asked = CFrameTimer::gameTime;
    first.OpenRamps();
    uint32_t lastMoving = asked;
    ASSERT_TRUE(game.StepUntil(
        [&] {
            if (!first.AreRampsOpen()) {
                lastMoving = CFrameTimer::previousGameTime;
            }
            return first.AreRampsOpen();
        },
        15 * test::GameFixture::kFramesPerSecond));
    // The world's steps see the time from before the frame's clock advance.
    EXPECT_LT(lastMoving, asked + 10000);
    EXPECT_GE(CFrameTimer::previousGameTime, asked + 10000);
    const int door = first.rampSide ? FerryPart::FrontDoor : FerryPart::BackDoor;
    const CVehicleDoor& ramp = first.ramps[static_cast<size_t>(door - 1)];
    EXPECT_FLOAT_EQ(ramp.angle, ramp.GetOpenAngle());

    // Sent on, it is at its next stop at once and still there a frame later.
    system->paused = false;
    first.SkipToNextStop();
    game.Step();
    const float atStop = system->distance[0];
    const bool stopA = std::fabs(atStop - system->route->schedule[FerryRoute::kFirstStop].startDistance) < 0.01f;
    const bool stopB = std::fabs(atStop - system->route->schedule[FerryRoute::kSecondStop].startDistance) < 0.01f;
    EXPECT_TRUE(stopA || stopB) << atStop;
    EXPECT_FLOAT_EQ(system->speed[0], 0.0f);
    game.Step();
    EXPECT_FLOAT_EQ(system->distance[0], atStop);
}

struct StationWay {
    const char* name = "";
    CVector2D start;    ///< On the street or the quay.
    CVector2D foot;     ///< Just short of the bottom step.
    CVector2D platform; ///< On the platform, at the footbridge's end.
};

// The platforms' floor is 16.9 up, and each has a flight of steps and a footbridge straight on to it.
constexpr float kPlatformFloor = 16.9f;
const StationWay kStationWays[] = {
    {"East", {1362.0f, -612.0f}, {1372.4f, -619.43f}, {1392.0f, -619.43f}},
    {"North", {850.0f, -511.0f}, {859.14f, -511.0f}, {859.14f, -488.0f}},
    {"South", {905.0f, -1110.0f}, {905.0f, -1136.5f}, {905.0f, -1176.0f}},
};

class StationSteps : public testing::TestWithParam<StationWay> {};

TEST_P(StationSteps, TakeThePlayerFromTheStreetUpOnToThePlatform) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    ASSERT_TRUE(game.StepUntil([] { return gCamera.m_fadeAlpha == 0.0f; }));
    CPlayerPed& player = *GetCurrentPlayerPed();
    player.Teleport({GetParam().start.x, GetParam().start.y, -100.0f});
    game.Step(kFps);
    ASSERT_LT(player.GetPosition().z, 13.5f + kPedFeetOffset) << "he starts at the foot";

    ASSERT_TRUE(test::RunPlayerTo(game, GetParam().foot, 0.3f, 20 * kFps));
    const bool arrived = test::RunPlayerTo(game, GetParam().platform, 0.5f, 30 * kFps);
    const CVector at = player.GetPosition();
    ASSERT_TRUE(arrived) << "stopped at " << at.x << ", " << at.y << ", " << at.z;
    game.Step(kFps / 2);
    EXPECT_NEAR(player.GetPosition().z, kPlatformFloor + kPedFeetOffset, 0.1f);
    EXPECT_TRUE(player.pedFlags.Test(PedFlag::OnGround));
    EXPECT_EQ(player.health, player.maxHealth) << "no fall on the way";
}

INSTANTIATE_TEST_SUITE_P(Play, StationSteps, testing::ValuesIn(kStationWays),
                         [](const testing::TestParamInfo<StationWay>& info) { return info.param.name; });

// The ferry's docks face each other across the outer harbour; a docked ferry lies with its middle here.
constexpr float kDockLine = -1216.0f;
constexpr float kWestDockedAt = 886.2f;
constexpr float kEastDockedAt = 1272.8f;
constexpr float kWestDockFace = 862.0f;
constexpr float kDeckHeight = 3.15f; ///< The car deck and the docks' aprons.

/// Where a point lies in the ferry's own frame.
CVector OnFerry(const CFerry& ferry, const CVector& point) {
    const CVector offset = point - ferry.GetPosition();
    return {DotProduct(offset, ferry.GetRight()), DotProduct(offset, ferry.GetForward()), offset.z};
}

/// Drives eastwards until the car is past `x`, then brakes to a stop some way on.
void DriveEastTo(test::GameFixture& game, const CVehicle& car, float x) {
    test::Hold(game, Button::A, true);
    const bool reached = game.StepUntil([&] { return car.GetPosition().x > x; }, 20 * kFps);
    test::Hold(game, Button::A, false);
    EXPECT_TRUE(reached) << car.GetPosition().x;
    test::Hold(game, Button::RightShoulder, true);
    EXPECT_TRUE(game.StepUntil([&] { return car.moveSpeed.Length() < 0.01f; }, 10 * kFps));
    test::Hold(game, Button::RightShoulder, false);
    game.Step(kFps / 2);
}

TEST(Play, AFerryHeldAtADockLowersTheRampAtTheQuaySideAndACarDrivesUpOnToItsDeck) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    ASSERT_TRUE(game.StepUntil([] { return gCamera.m_fadeAlpha == 0.0f; }));
    const CPlayerPed& player = *GetCurrentPlayerPed();
    game.Press(Button::Y);
    ASSERT_TRUE(game.StepUntil([&] { return player.state == ePedState::InVehicle; }));
    CVehicle& car = *GetCurrentPlayerVehicle();
    // On the western dock's apron, facing the berth.
    car.Teleport({kWestDockFace - 14.0f, kDockLine, kDeckHeight + 1.0f});
    car.SetHeading(-kPi / 2.0f);
    game.Step(kFps);
    const float standing = car.GetPosition().z - kDeckHeight; ///< Its height above the ground it stands on.
    ASSERT_GT(standing, 0.0f);
    ASSERT_LT(standing, 1.5f);

    // The ferries run half a loop apart, so one comes into each dock at the same moment.
    FerrySystem& system = *CFerry::GetSystem();
    ASSERT_TRUE(system.ferries[0] && system.ferries[1]);
    system.ferries[0]->SkipToNextStop();
    CFerry* docked = nullptr;
    ASSERT_TRUE(game.StepUntil(
        [&] {
            docked = CFerry::FindNearestFerry(kWestDockedAt, kDockLine);
            return system.paused && docked != nullptr && docked->AreRampsOpen();
        },
        15 * kFps));
    CFerry& ferry = *docked;
    EXPECT_NEAR(ferry.GetPosition().x, kWestDockedAt, 0.5f);
    EXPECT_NEAR(ferry.GetPosition().y, kDockLine, 0.5f);
    EXPECT_TRUE(ferry.IsStopped());
    // The ramp at the end towards the car is the one that came down.
    EXPECT_GT(OnFerry(ferry, CVector(kWestDockFace, kDockLine, 0.0f)).y * (ferry.rampSide ? 1.0f : -1.0f), 0.0f);

    // Up the ramp, which lies level with the apron, and on along the deck.
    DriveEastTo(game, car, kWestDockFace + 10.0f);
    const CVector aboard = OnFerry(ferry, car.GetPosition());
    EXPECT_LT(std::fabs(aboard.x), 5.5f) << car.GetPosition().x << ", " << car.GetPosition().y;
    EXPECT_LT(std::fabs(aboard.y), 20.0f) << car.GetPosition().x << ", " << car.GetPosition().y;
    EXPECT_NEAR(car.GetPosition().z, kDeckHeight + standing, 0.3f) << "on the car deck";

    // Held there, the ferry stays put under the car until the ramps have gone up again.
    ASSERT_TRUE(game.StepUntil([&] { return ferry.AreRampsClosed(); }, 40 * kFps));
    EXPECT_NEAR(ferry.GetPosition().x, kWestDockedAt, 0.5f);
    EXPECT_LT(Distance2D(car.GetPosition(), ferry.GetPosition()), 20.0f);
    ASSERT_TRUE(game.StepUntil([&] { return !system.paused; }, 2 * kFps));

    // Let go, the ferry carries the car across the harbour and into the eastern dock.
    ASSERT_TRUE(game.StepUntil([&] { return !ferry.IsStopped(); }, 10 * kFps));
    ASSERT_TRUE(game.StepUntil([&] { return system.paused && ferry.IsStopped(); }, 180 * kFps));
    EXPECT_NEAR(ferry.GetPosition().x, kEastDockedAt, 0.5f);
    EXPECT_NEAR(ferry.GetPosition().y, kDockLine, 0.5f);
    const CVector across = OnFerry(ferry, car.GetPosition());
    EXPECT_LT(std::fabs(across.x), 5.5f) << car.GetPosition().x << ", " << car.GetPosition().y;
    EXPECT_LT(std::fabs(across.y), 20.0f) << car.GetPosition().x << ", " << car.GetPosition().y;
    EXPECT_NEAR(car.GetPosition().z, kDeckHeight + standing, 0.3f) << "still on the car deck";
    EXPECT_EQ(GetCurrentPlayerVehicle(), &car);
}

TEST(Play, APlayerWhoWalksOnToADockedFerryRidesItToTheOtherDock) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    ASSERT_TRUE(game.StepUntil([] { return gCamera.m_fadeAlpha == 0.0f; }));
    CPlayerPed& player = *GetCurrentPlayerPed();
    player.Teleport({kWestDockFace - 8.0f, kDockLine, kDeckHeight + 1.0f});
    game.Step(kFps);
    FerrySystem& system = *CFerry::GetSystem();
    system.ferries[0]->SkipToNextStop();
    CFerry* docked = nullptr;
    ASSERT_TRUE(game.StepUntil(
        [&] {
            docked = CFerry::FindNearestFerry(kWestDockedAt, kDockLine);
            return system.paused && docked != nullptr && docked->AreRampsOpen();
        },
        15 * kFps));
    CFerry& ferry = *docked;
    // Up the ramp to the middle of the deck, and standing there while the ferry crosses.
    ASSERT_TRUE(test::RunPlayerTo(game, CVector2D(kWestDockedAt, kDockLine), 1.5f, 20 * kFps));
    ASSERT_TRUE(game.StepUntil([&] { return !system.paused; }, 40 * kFps));
    ASSERT_TRUE(game.StepUntil([&] { return !ferry.IsStopped(); }, 10 * kFps));
    ASSERT_TRUE(game.StepUntil([&] { return system.paused && ferry.IsStopped(); }, 180 * kFps));
    EXPECT_NEAR(ferry.GetPosition().x, kEastDockedAt, 0.5f);
    EXPECT_LT(Distance2D(player.GetPosition(), ferry.GetPosition()), 3.0f)
        << player.GetPosition().x << ", " << player.GetPosition().y;
    EXPECT_GT(player.GetPosition().z, kDeckHeight) << "on the deck, not in the sea";
    EXPECT_TRUE(player.IsAliveAndActive());
}

CHeli* FindHeli() {
    for (CVehicle* vehicle : CPools::VehiclePool->Descending()) {
        if (CHeli* heli = vehicle->AsHeli()) {
            return heli;
        }
    }
    return nullptr;
}

TEST(Play, APoliceHelicopterComesForAPlayerWantedAtLevelThreeAndNotAtTwo) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    // He is kept alive: the officers who come for him shoot, and a death would restart him at the hospital, far from
    // the helicopter that came for him.
    const auto holdLevel = [](int level) {
        CPlayerPed* player = GetCurrentPlayerPed();
        if (player->wanted.level != level) {
            player->wanted.SetLevel(level);
        }
        player->health = player->maxHealth;
    };
    for (int frame = 0; frame < 20 * test::GameFixture::kFramesPerSecond; ++frame) {
        holdLevel(2);
        game.Step();
    }
    EXPECT_EQ(CHeli::PoliceHeliCount(), 0);
    EXPECT_EQ(FindHeli(), nullptr);

    ASSERT_TRUE(game.StepUntil(
        [&] {
            holdLevel(3);
            return CHeli::PoliceHeliCount() == 1;
        },
        30 * test::GameFixture::kFramesPerSecond));
    const CHeli* heli = FindHeli();
    ASSERT_NE(heli, nullptr);
    const CVector player = GetCurrentPlayerPed()->GetPosition();
    const float away = (heli->GetPosition() - player).Length2D();
    EXPECT_NEAR(away, 250.0f, 2.0f);
    EXPECT_NEAR(heli->GetPosition().z - player.z, 50.0f, 2.0f);

    for (int frame = 0; frame < 10 * test::GameFixture::kFramesPerSecond; ++frame) {
        holdLevel(3);
        game.Step();
    }
    EXPECT_EQ(CHeli::PoliceHeliCount(), 1);
    EXPECT_LT((heli->GetPosition() - GetCurrentPlayerPed()->GetPosition()).Length2D(), away - 20.0f);

    // Over a player standing in the open it lights him, and opens fire once he has been in the light for 10 s.
    ASSERT_TRUE(game.StepUntil(
        [&] {
            holdLevel(3);
            return heli->lastShotTime != 0;
        },
        60 * test::GameFixture::kFramesPerSecond));
    EXPECT_GE(heli->searchLightStrength, 0.9f);
    EXPECT_GT(heli->lastShotTime, heli->lastUnseenTime + 10000);
}

TEST(Play, APoliceHelicopterShotDownPaysAndHoldsBackTheNextForFiftySeconds) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    const auto holdLevel = [] {
        CPlayerPed* player = GetCurrentPlayerPed();
        if (player->wanted.level != 3) {
            player->wanted.SetLevel(3);
        }
    };
    const auto stepWanted = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            holdLevel();
            game.Step();
        }
    };
    ASSERT_TRUE(game.StepUntil(
        [&] {
            holdLevel();
            return CHeli::PoliceHeliCount() == 1;
        },
        30 * test::GameFixture::kFramesPerSecond));
    CHeli* heli = FindHeli();
    ASSERT_NE(heli, nullptr);

    // Shots straight down through it: 500 damage in all it takes, the next point brings it down.
    const auto shoot = [&](int32_t damage) {
        CVector hit;
        const CVector at = heli->GetPosition();
        return CHeli::TestLineHitsHelis(at + CVector{0.0f, 0.0f, 20.0f}, at - CVector{0.0f, 0.0f, 20.0f}, hit, damage);
    };
    ASSERT_TRUE(shoot(500));
    EXPECT_NE(heli->heliState, eHeliState::Crash);
    ASSERT_TRUE(shoot(1));
    ASSERT_EQ(heli->heliState, eHeliState::Crash);
    EXPECT_EQ(heli->crashExplodeTime, CFrameTimer::gameTime + 10000);
    // Every further hit as it falls starts the fall afresh, ten seconds from that hit.
    stepWanted(30);
    if (heli->heliState == eHeliState::Crash && CHeli::PoliceHeliCount() == 1) {
        shoot(100);
        EXPECT_EQ(heli->crashExplodeTime, CFrameTimer::gameTime + 10000);
    }

    const int32_t money = GetCurrentPlayerInfo().money;
    ASSERT_TRUE(game.StepUntil(
        [&] {
            holdLevel();
            return CHeli::PoliceHeliCount() == 0;
        },
        12 * test::GameFixture::kFramesPerSecond));
    const uint32_t downAt = CFrameTimer::gameTime;
    EXPECT_EQ(GetCurrentPlayerInfo().money, money + 250);
    stepWanted(45 * test::GameFixture::kFramesPerSecond);
    EXPECT_EQ(CHeli::PoliceHeliCount(), 0);
    ASSERT_TRUE(game.StepUntil(
        [&] {
            holdLevel();
            return CHeli::PoliceHeliCount() == 1;
        },
        20 * test::GameFixture::kFramesPerSecond));
    EXPECT_GE(CFrameTimer::gameTime - downAt, 50000u);
}

TEST(Play, ThreeAirlinersFlyTheCircuitAThirdApartAndAreDrawnPlainFarAway) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    const CFlightPathManager* path = CPlane::GetFlightPath();
    ASSERT_TRUE(path != nullptr && !path->points.empty());
    ASSERT_TRUE(path->planes[0] && path->planes[1] && path->planes[2]);

    // A third of the 524,288 ms circuit later, each plane is where the next one was.
    const uint32_t start = CFrameTimer::gameTime;
    CPlane::UpdatePlanes();
    const auto before = path->planeDistance;
    CFrameTimer::gameTime = start + 174762;
    CPlane::UpdatePlanes();
    EXPECT_NEAR(path->planeDistance[0], before[1], 0.5f);
    EXPECT_NEAR(path->planeDistance[1], before[2], 0.5f);
    CFrameTimer::gameTime = start + 524288;
    CPlane::UpdatePlanes();
    EXPECT_NEAR(path->planeDistance[0], before[0], 0.5f);

    // Brought over the town, the first plane has its full model; the others, far off, their plain one.
    const CVector camera = gCamera.GetPosition();
    size_t nearest = 0;
    for (size_t k = 0; k < path->points.size(); ++k) {
        if ((path->points[k].position - camera).Length2D() < (path->points[nearest].position - camera).Length2D()) {
            nearest = k;
        }
    }
    ASSERT_LT((path->points[nearest].position - camera).Length2D(), 250.0f);
    for (uint32_t ms = 0; ms < 524288; ms += 100) {
        CFrameTimer::gameTime = start + 524288 + ms;
        CPlane::UpdatePlanes();
        // The distance to the camera is judged at the point 30 units ahead of the plane.
        if (std::fabs(path->planeDistance[0] + 30.0f - path->points[nearest].distance) < 10.0f) {
            break;
        }
    }
    game.Step(30);
    const CPlane& overhead = *path->planes[0];
    EXPECT_FALSE(overhead.farFromCamera);
    EXPECT_NE(overhead.GetElementGroup(), nullptr);
    for (size_t k = 1; k < CFlightPathManager::kNumPlanes; ++k) {
        const CPlane& plane = *path->planes[k];
        ASSERT_TRUE(plane.farFromCamera);
        EXPECT_NE(plane.renderObject, nullptr);
        EXPECT_EQ(plane.GetElementGroup(), nullptr);
    }
}

// Each airliner sounds its touch-down once a lap, as it crosses the runway's touch-down point.
TEST(Play, AnAirlinerSoundsItsTouchDownOnceALap) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    const CFlightPathManager* path = CPlane::GetFlightPath();
    ASSERT_TRUE(path != nullptr && path->planes[0]);
    CPlane& plane = *path->planes[0];
    ASSERT_NE(plane.audioHandle, kNoAudioEntity);
    CAudioEntity& entity = gAudioManager.entities[static_cast<size_t>(plane.audioHandle)];

    constexpr uint32_t kLap = 524288;
    constexpr uint32_t kStep = 100; // ms: the plane covers far less than the runway in a step.
    const uint32_t start = CFrameTimer::gameTime;
    int touchDowns = 0;
    for (uint32_t ms = 0; ms < 2 * kLap; ms += kStep) {
        CFrameTimer::gameTime = start + ms;
        CPlane::UpdatePlanes();
        entity.eventCount = 0;
        plane.UpdateControl();
        for (uint8_t k = 0; k < entity.eventCount; ++k) {
            touchDowns += entity.eventIds[k] == static_cast<uint16_t>(eSoundEvent::PlaneTouchDown) ? 1 : 0;
        }
    }
    entity.eventCount = 0;
    EXPECT_EQ(touchDowns, 2);
}

} // namespace
