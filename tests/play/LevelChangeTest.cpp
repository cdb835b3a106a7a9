// Driving from the start over the bridge into Gullhaven, the city's second level, round one of its blocks and back.

#include "base/FrameTimer.h"
#include "base/ScopedValue.h"
#include "display/DrawCalls.h"
#include "host/LevelState.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "play/PlayInput.h"
#include "render/world/WorldStream.h"
#include "streaming/ResourceStreamer.h"
#include "support/GameFixture.h"
#include "support/OnFootDriver.h"
#include "traffic/TrafficManager.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"
#include "world/ZoneTable.h"
#include "world/collision/CollisionAreaStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <span>
#include <string_view>
#include <vector>

namespace {

using Desktop::Button;

/// Cars keep to the right, 3.5 from a street's centre line.
constexpr float kLane = 3.5f;
constexpr float kWestwards = -985.0f + kLane; ///< Along the bridge's street.
constexpr float kEastwards = -985.0f - kLane;
constexpr float kNorthwardsEast = 430.0f + kLane; ///< Up the district's eastern street.
constexpr float kWestwardsMiddle = -895.0f + kLane;
constexpr float kSouthwardsMiddle = 340.0f - kLane;

constexpr float kTownLeftAt = 488.0f;     ///< The west edge of the town's level.
constexpr float kDistrictLeftAt = 552.0f; ///< The east edge of the district's.

struct Waypoint {
    CVector2D point;
    float speed = 0.0f; ///< Units a frame to arrive with.
};

constexpr float kCruise = 0.8f;
constexpr float kCornering = 0.3f;
constexpr float kReach = 7.0f;

/// South from the parked saloon, west along the second street and over the bridge, north into the district.
const std::vector<Waypoint> kOutwards = {
    {{1056.0f, -975.0f}, kCornering},         {{1045.0f, kWestwards}, kCornering},
    {{780.0f, kWestwards}, kCruise},          {{445.0f, kWestwards}, kCornering},
    {{kNorthwardsEast, -965.0f}, kCornering}, {{kNorthwardsEast, -903.0f}, kCornering},
};
/// Round the block anticlockwise, and back east over the bridge into the town.
const std::vector<Waypoint> kBack = {
    {{420.0f, kWestwardsMiddle}, kCornering},   {{350.0f, kWestwardsMiddle}, kCornering},
    {{kSouthwardsMiddle, -905.0f}, kCornering}, {{kSouthwardsMiddle, -975.0f}, kCornering},
    {{350.0f, kEastwards}, kCornering},         {{820.0f, kEastwards}, kCruise},
};

float AngleBetween(float from, float to) {
    float turn = std::fmod(to - from, 2.0f * std::numbers::pi_v<float>);
    if (turn > std::numbers::pi_v<float>) {
        turn -= 2.0f * std::numbers::pi_v<float>;
    } else if (turn < -std::numbers::pi_v<float>) {
        turn += 2.0f * std::numbers::pi_v<float>;
    }
    return turn;
}

/// What the drive saw, frame by frame.
struct DriveLog {
    std::vector<int> levels;     ///< The current level, whenever it changed.
    float lowestCar = 1000.0f;   ///< Of the car's height.
    int firstDistrictFrame = -1; ///< When the district's level began.
    uint64_t fewestDistrictDraws = UINT64_MAX;
};

/// Steers by the stick and works the pedals as a driver would, towards each waypoint in turn.
class Driver {
public:
    explicit Driver(test::GameFixture& game) : game(game) {}

    /// False when the route is not finished in that many frames.
    bool Drive(const std::vector<Waypoint>& route, int maxFrames, DriveLog& log) {
        size_t next = 0;
        CVector last = GetCurrentPlayerVehicle()->GetPosition();
        for (int frame = 0; frame < maxFrames && next < route.size(); ++frame) {
            const CVehicle& car = *GetCurrentPlayerVehicle();
            const CVector position = car.GetPosition();
            const float speed = CVector2D(position.x - last.x, position.y - last.y).Length();
            last = position;
            const CVector2D offset = route[next].point - CVector2D(position.x, position.y);
            if (offset.Length() < kReach) {
                ++next;
                continue;
            }
            const float turn =
                AngleBetween(CVector2D(car.matrix.forward.x, car.matrix.forward.y).Heading(), offset.Heading());
            game.SetStick(-std::clamp(turn * 2.5f, -1.0f, 1.0f), 0.0f);
            const float wanted = offset.Length() < 30.0f ? route[next].speed : kCruise;
            Pedal(Button::A, speed < wanted && std::abs(turn) < 1.2f);
            Pedal(Button::X, speed > wanted + 0.15f);

            const uint64_t drawsBefore = Display::gDrawTotals.draws;
            game.Step();
            Record(log, frame, Display::gDrawTotals.draws - drawsBefore);
        }
        Stop();
        return next == route.size();
    }

    void Stop() {
        game.SetStick(0.0f, 0.0f);
        Pedal(Button::A, false);
        Pedal(Button::X, true);
        game.StepUntil([] { return GetCurrentPlayerVehicle()->moveSpeed.Length() < 0.01f; });
        Pedal(Button::X, false);
        game.Step();
    }

private:
    void Pedal(Button button, bool down) {
        bool& held = button == Button::A ? accelerating : braking;
        if (held != down) {
            game.Post(Desktop::ButtonEvent{button, down});
            held = down;
        }
    }

    static void Record(DriveLog& log, int frame, uint64_t draws) {
        if (log.levels.empty() || log.levels.back() != gCurrentLevel) {
            log.levels.push_back(gCurrentLevel);
            if (gCurrentLevel == kLevelCommercial) {
                log.firstDistrictFrame = frame;
            }
        }
        log.lowestCar = std::min(log.lowestCar, GetCurrentPlayerVehicle()->GetPosition().z);
        // A few frames after the change, once the level's cells have come in.
        if (gCurrentLevel == kLevelCommercial && frame > log.firstDistrictFrame + 30) {
            log.fewestDistrictDraws = std::min(log.fewestDistrictDraws, draws);
        }
    }

    test::GameFixture& game;
    bool accelerating = false;
    bool braking = false;
};

bool IsAreaLoaded(const char* name) {
    const int slot = CCollisionAreaStore::FindArea(name);
    return slot > 0 && CCollisionAreaStore::GetArea(slot).loaded;
}

/// Gullhaven's kerbside parking places, as the sample script lays them out.
constexpr CVector2D kDistrictParking[] = {{295.0f, -978.8f}, {346.2f, -850.0f}, {295.0f, -798.8f}};

/// The parked cars that stand within a unit of each place.
std::vector<int> ParkedCarsAt(std::span<const CVector2D> places) {
    std::vector<int> counts(places.size(), 0);
    for (const CVehicle* vehicle : CPools::VehiclePool->Descending()) {
        for (size_t i = 0; i < places.size(); ++i) {
            if (vehicle->creationType == eVehicleCreationType::Parked &&
                (vehicle->GetPosition().XY() - places[i]).Length() < 1.0f) {
                ++counts[i];
            }
        }
    }
    return counts;
}

/// A new game, with the player in the saloon parked by the start.
void StartInTheSaloon(test::GameFixture& game) {
    game.StartNewGame();
    game.Step(30);
    game.Press(Button::Y);
    ASSERT_TRUE(game.StepUntil([] { return GetCurrentPlayerVehicle() != nullptr; }));
    game.Step(30);
}

TEST(Play, DrivingOverTheBridgeChangesToTheDistrictsLevelAndBack) {
    test::GameFixture game({.pixels = false});
    ASSERT_NO_FATAL_FAILURE(StartInTheSaloon(game));
    // No new traffic: a jam at a junction that the route crosses would hold the drive up, and the traffic is not what
    // this drive is about. The parked cars still come, from their generators.
    const ScopedValue noTraffic(CTrafficManager::densityMultiplier, 0.0f);
    ASSERT_EQ(gCurrentLevel, kLevelIndustrial);

    DriveLog log;
    Driver driver(game);
    ASSERT_TRUE(driver.Drive(kOutwards, 90 * test::GameFixture::kFramesPerSecond, log));

    // In the district: its own level, streamed world and collision, and the town's collision let go.
    EXPECT_EQ(gCurrentLevel, kLevelCommercial);
    EXPECT_EQ(cWorldStream::Instance().GetLevel(), kLevelCommercial);
    EXPECT_FALSE(cWorldStream::Instance().GetCurrentSet().GetInstances().empty());
    EXPECT_TRUE(IsAreaLoaded("gullhaven"));
    EXPECT_FALSE(IsAreaLoaded("town"));
    EXPECT_LT(GetCurrentPlayerPosition().x, kTownLeftAt);

    const auto homewards = kBack.end() - 1;
    ASSERT_TRUE(driver.Drive({kBack.begin(), homewards}, 90 * test::GameFixture::kFramesPerSecond, log));
    // Driving round the block has brought a car to each of the district's parking places, unseen at the edge of range.
    EXPECT_EQ(ParkedCarsAt(kDistrictParking), (std::vector<int>{1, 1, 1}));
    ASSERT_TRUE(driver.Drive({homewards, kBack.end()}, 90 * test::GameFixture::kFramesPerSecond, log));
    game.Step(30);

    EXPECT_EQ(log.levels, (std::vector<int>{kLevelIndustrial, kLevelCommercial, kLevelIndustrial}));
    EXPECT_GT(GetCurrentPlayerPosition().x, kDistrictLeftAt);
    EXPECT_EQ(gCurrentLevel, kLevelIndustrial);
    EXPECT_EQ(cWorldStream::Instance().GetLevel(), kLevelIndustrial);
    EXPECT_TRUE(IsAreaLoaded("town"));
    EXPECT_FALSE(IsAreaLoaded("gullhaven"));
    // The roads of both levels and the bridge between them held the car up the whole way.
    EXPECT_GT(log.lowestCar, 2.0f);
    EXPECT_GT(log.fewestDistrictDraws, 50u);
    // Nothing of the change is left over: the clock runs, the loading is over, the player still drives his car.
    EXPECT_EQ(CFrameTimer::suspendCount, 0);
    EXPECT_FALSE(CResourceStreamer::levelChangeLoading);
    ASSERT_NE(GetCurrentPlayerVehicle(), nullptr);
    EXPECT_FALSE(GetCurrentPlayerVehicle()->IsWrecked());
}

/// The town's hospital, where the sample script restarts a dead player.
constexpr CVector2D kHospital{910.0f, -776.0f};
constexpr std::string_view kKillCheat = "1212DXDX";

TEST(Play, ADeathInTheDistrictRestartsAtTheTownsHospitalOnTheTownsLevel) {
    test::GameFixture game({.pixels = false});
    ASSERT_NO_FATAL_FAILURE(StartInTheSaloon(game));
    DriveLog log;
    ASSERT_TRUE(Driver(game).Drive(kOutwards, 90 * test::GameFixture::kFramesPerSecond, log));
    ASSERT_EQ(gCurrentLevel, kLevelCommercial);

    test::TypeCheat(game, kKillCheat);
    ASSERT_TRUE(game.StepUntil([] { return GetCurrentPlayerInfo().IsKilled(); }));
    ASSERT_TRUE(
        game.StepUntil([] { return GetCurrentPlayerInfo().IsPlaying(); }, 20 * test::GameFixture::kFramesPerSecond));
    game.Step(60);

    const CVector at = GetCurrentPlayerPosition();
    EXPECT_LT((CVector2D(at.x, at.y) - kHospital).Length(), 2.0f);
    EXPECT_NEAR(at.z, 3.15f + 1.0f, 0.5f);
    EXPECT_EQ(gCurrentLevel, kLevelIndustrial);
    EXPECT_EQ(cWorldStream::Instance().GetLevel(), kLevelIndustrial);
    EXPECT_FALSE(cWorldStream::Instance().GetCurrentSet().GetInstances().empty());
    EXPECT_TRUE(IsAreaLoaded("town"));
    EXPECT_FALSE(IsAreaLoaded("gullhaven"));
    EXPECT_EQ(CFrameTimer::suspendCount, 0);
}

/// The bridge's northern pavement, on which a walker heads west into the district and back.
constexpr float kNorthPavement = -985.0f + 9.5f;
constexpr float kPavementTop = 3.15f;
constexpr float kPedAbovePavement = 1.0f; ///< A standing ped's position is this far above his feet.

TEST(Play, WalkingOverTheBridgeChangesLevelOnFootToo) {
    test::GameFixture game({.pixels = false});
    ASSERT_NO_FATAL_FAILURE(StartInTheSaloon(game));
    DriveLog log;
    const std::vector<Waypoint> toTheBridge(kOutwards.begin(), kOutwards.begin() + 3);
    ASSERT_TRUE(Driver(game).Drive(toTheBridge, 60 * test::GameFixture::kFramesPerSecond, log));
    game.Press(Button::Y);
    ASSERT_TRUE(game.StepUntil([] { return GetCurrentPlayerVehicle() == nullptr; }));
    game.Step(30);

    const auto onThePavement = [] { return std::abs(GetCurrentPlayerPosition().z - kPavementTop - kPedAbovePavement); };
    constexpr int kWalkFrames = 60 * test::GameFixture::kFramesPerSecond;
    ASSERT_TRUE(test::RunPlayerTo(game, {640.0f, kNorthPavement}, 1.5f, kWalkFrames));
    EXPECT_EQ(gCurrentLevel, kLevelIndustrial);
    ASSERT_TRUE(test::RunPlayerTo(game, {470.0f, kNorthPavement}, 1.5f, kWalkFrames));
    game.Step(10);
    EXPECT_EQ(gCurrentLevel, kLevelCommercial);
    EXPECT_LT(onThePavement(), 0.3f);
    ASSERT_TRUE(test::RunPlayerTo(game, {575.0f, kNorthPavement}, 1.5f, kWalkFrames));
    game.Step(10);
    EXPECT_EQ(gCurrentLevel, kLevelIndustrial);
    EXPECT_LT(onThePavement(), 0.3f);
    EXPECT_TRUE(GetCurrentPlayerInfo().IsPlaying());
}

} // namespace
