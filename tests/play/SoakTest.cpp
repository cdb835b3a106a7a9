// A long game of random input: sticks, buttons, touches and typed cheats, on foot and at the wheel, with the police
// after the player now and then. Once a second of game time the world is audited; after each restart the pools must
// have emptied again. HALDEN_SOAK_SECONDS sets the length in seconds of game time and HALDEN_SOAK_SEED the input's
// seed, so that a run which found something can be played again exactly.

#include "base/MathUtil.h"
#include "control/camera/Camera.h"
#include "frontend/menus/FrontEnd.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "peds/population/PedPopulation.h"
#include "play/PlayInput.h"
#include "support/GameFixture.h"
#include "support/WorldAudit.h"
#include "traffic/TrafficManager.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <utility>

namespace {

using Desktop::Axis;
using Desktop::Button;
using test::GameFixture;

constexpr int kFps = GameFixture::kFramesPerSecond;
constexpr int kDefaultSeconds = 90;
constexpr uint32_t kDefaultSeed = 1;

struct SoakSettings {
    int seconds = kDefaultSeconds; ///< Of game time at 1/30 s a frame.
    uint32_t seed = kDefaultSeed;
};

SoakSettings ReadSettings() {
    SoakSettings settings;
    if (const char* seconds = std::getenv("HALDEN_SOAK_SECONDS")) {
        settings.seconds = std::max(1, std::atoi(seconds));
    }
    if (const char* seed = std::getenv("HALDEN_SOAK_SEED")) {
        settings.seed = static_cast<uint32_t>(std::strtoul(seed, nullptr, 0));
    }
    return settings;
}

/// The input's own random numbers, apart from the game's, and the same on every library.
class Dice {
public:
    explicit Dice(uint32_t seed) : engine(seed) {}

    int Below(int count) { return count > 0 ? static_cast<int>(engine() % static_cast<uint32_t>(count)) : 0; }
    float Between(float low, float high) {
        return low + (high - low) * static_cast<float>(engine()) / static_cast<float>(std::mt19937::max());
    }
    bool Chance(float probability) { return Between(0.0f, 1.0f) < probability; }
    int Frames(float lowSeconds, float highSeconds) {
        return std::max(1, static_cast<int>(Between(lowSeconds, highSeconds) * kFps));
    }

private:
    std::mt19937 engine;
};

struct CheatCode {
    std::string_view name;
    /// Face buttons by their letters, the d-pad as U, D, L and R, the shoulders as 1 and 2.
    std::string_view codes;
    int weight = 1;
};

constexpr CheatCode kKillPlayer = {"suicide", "1212DXDX"};

constexpr CheatCode kCheats[] = {
    {"weapons 1", "1212UUUU", 3},
    {"weapons 2", "1212UUUR", 3},
    {"weapons 3", "1212UUUD", 3},
    {"money", "1212UDUD"},
    {"armour", "1212UDLL"},
    {"health", "1212UDRR", 2},
    {"wanted up", "1212URUR", 6},
    {"wanted clear", "1212ULUL", 2},
    {"sunny", "1212DDUU"},
    {"extra sunny", "1212DDUR"},
    {"cloudy", "1212DDLL"},
    {"rainy", "1212DDDD"},
    {"foggy", "1212DDRR"},
    {"next vehicle", "1212LRLR", 4},
    {"works truck", "1212LRRL", 2},
    {"fast clock", "1212RRRR"},
    {"blow up cars", "1212LRDD", 2},
    {"random player model", "1212ULDR"},
    {"everyone hostile", "1212RDRD"},
    {"peds attack player", "1212RDLD"},
    {"armed civilians", "1212RDUU"},
    {"faster game", "1212RRUU"},
    {"slow motion", "1212LLDD"},
    {"strong grip", "1212LRUD"},
    {"chase score", "1212URRU"},
    {"green lights", "1212LUUR"},
    {"reckless traffic", "1212LDDR"},
    {"colour 68", "1212LLLU"},
    {"colour 0", "1212LLLD"},
    {"water driving", "1212LRUU"},
    {"passenger", "1212RULD", 2},
    {"civilians follow", "1212RUUL"},
    {"big heads", "1212UXUX"},
    {"bike wheels", "1212LXRX"},
    {"full shine", "1212UAUA"},
    kKillPlayer,
};

/// The left stick that walks the player along a world direction, as the player's movement reads the stick against
/// the camera's heading: the stick (x, y) points at heading atan2(-x, -y) less the camera's.
std::pair<float, float> StickTowards(const CVector& from, const CVector& to) {
    const float heading = CVector2D(to.x - from.x, to.y - from.y).Heading() + gCamera.m_heading;
    return {-std::sin(heading), -std::cos(heading)};
}

/// The nearest vehicle that a player could get into, within the range.
const CVehicle* NearestEnterableVehicle(const CVector& from, float range) {
    const CVehicle* nearest = nullptr;
    float best = range;
    for (const CVehicle* vehicle : CPools::VehiclePool->Descending()) {
        if (vehicle->IsWrecked() ||
            !IsAnyOf(vehicle->vehicleType, eVehicleType::Car, eVehicleType::Bike, eVehicleType::Boat)) {
            continue;
        }
        const float distance = (vehicle->GetPosition() - from).Length();
        if (distance < best) {
            best = distance;
            nearest = vehicle;
        }
    }
    return nearest;
}

/// Plays the game with random input, one frame at a time. Each activity lasts a few seconds and leaves nothing held.
class RandomPlayer {
public:
    RandomPlayer(GameFixture& game, uint32_t seed) : game(game), dice(seed) {}

    void PlayFrame() {
        if (--activityFrames <= 0 && scheduled.empty()) {
            ChooseActivity();
        }
        Act();
        PostDueEvents();
        game.Step();
        ++frame;
    }

    /// Types the cheat on foot as soon as the current activity allows, leaving the vehicle first.
    void RequestCheat(const CheatCode& cheat) { requested = &cheat; }

    int frame = 0;
    int cheatsTyped = 0;
    int menusClosed = 0;
    int drives = 0;

private:
    enum class Activity : uint8_t { Wander, SeekVehicle, Drive, Cheat, Touch };

    void ChooseActivity() {
        ReleaseAll();
        if (gFrontEnd.menuActive) {
            // Something opened the menu; leave it as a player would.
            Schedule(0, Desktop::ButtonEvent{Button::Pause, true});
            Schedule(3, Desktop::ButtonEvent{Button::Pause, false});
            ++menusClosed;
            activityFrames = kFps;
            return;
        }
        const bool driving = GetCurrentPlayerVehicle() != nullptr;
        if (requested != nullptr && driving) {
            // The requested cheats are meant for the player on foot.
            Tap(Button::Y);
            activity = Activity::Cheat;
            activityFrames = 2 * kFps;
            return;
        }
        if (requested != nullptr) {
            TypeCheat(*std::exchange(requested, nullptr));
            return;
        }
        const int roll = dice.Below(100);
        if (roll < 30) {
            TypeCheat(PickCheat());
        } else if (roll < 40) {
            StartTouch();
        } else if (driving) {
            StartDrive();
        } else if (roll < 70) {
            StartSeekVehicle();
        } else {
            StartWander();
        }
    }

    void Act() {
        switch (activity) {
        case Activity::Wander:
            ActWander();
            break;
        case Activity::SeekVehicle:
            ActSeekVehicle();
            break;
        case Activity::Drive:
            ActDrive();
            break;
        case Activity::Cheat:
        case Activity::Touch:
            break;
        }
    }

    // Walking about.
    void StartWander() {
        activity = Activity::Wander;
        activityFrames = dice.Frames(2.0f, 12.0f);
    }

    void ActWander() {
        if (dice.Chance(1.0f / kFps)) {
            const float angle = dice.Between(0.0f, 6.2831853f);
            const float length = dice.Between(0.2f, 1.0f);
            SetStick(length * std::cos(angle), length * std::sin(angle));
        }
        if (dice.Chance(0.5f / kFps)) {
            Hold(Button::A, !held[ButtonIndex(Button::A)]); // Sprint.
        }
        if (dice.Chance(0.3f / kFps)) {
            Hold(Button::RightShoulder, !held[ButtonIndex(Button::RightShoulder)]); // Aim.
        }
        if (dice.Chance(0.6f / kFps)) {
            Tap(dice.Chance(0.7f) ? Button::B : Button::X); // Attack or jump.
        }
        if (dice.Chance(0.3f / kFps)) {
            Move(Axis::RightX, dice.Between(-1.0f, 1.0f));
        }
        if (dice.Chance(0.1f / kFps)) {
            Tap(Button::Y); // Whatever is near.
        }
    }

    // Walking to a vehicle and getting in.
    void StartSeekVehicle() {
        activity = Activity::SeekVehicle;
        activityFrames = dice.Frames(10.0f, 20.0f);
        Hold(Button::A, dice.Chance(0.6f));
    }

    void ActSeekVehicle() {
        const CPlayerPed* player = GetCurrentPlayerPed();
        if (player == nullptr || GetCurrentPlayerVehicle() != nullptr) {
            activityFrames = std::min(activityFrames, 1);
            return;
        }
        const CVehicle* target = NearestEnterableVehicle(player->GetPosition(), 80.0f);
        if (target == nullptr) {
            StartWander();
            return;
        }
        const auto [x, y] = StickTowards(player->GetPosition(), target->GetPosition());
        if (frame % 10 == 0) {
            SetStick(x, y);
        }
        if ((target->GetPosition() - player->GetPosition()).Length() < 6.0f && frame % 20 == 0) {
            Tap(Button::Y);
        }
    }

    // At the wheel.
    void StartDrive() {
        activity = Activity::Drive;
        activityFrames = dice.Frames(3.0f, 20.0f);
        ++drives;
        Hold(Button::A, dice.Chance(0.8f));
    }

    void ActDrive() {
        if (GetCurrentPlayerVehicle() == nullptr) {
            activityFrames = std::min(activityFrames, 1);
            return;
        }
        if (dice.Chance(2.0f / kFps)) {
            SetStick(dice.Between(-1.0f, 1.0f), dice.Chance(0.2f) ? dice.Between(-1.0f, 1.0f) : 0.0f);
        }
        if (dice.Chance(0.4f / kFps)) {
            Hold(Button::A, !held[ButtonIndex(Button::A)]); // Accelerate.
        }
        if (dice.Chance(0.2f / kFps)) {
            Hold(Button::X, !held[ButtonIndex(Button::X)]); // Brake and reverse.
        }
        if (dice.Chance(0.3f / kFps)) {
            Tap(Button::RightShoulder); // Handbrake.
        }
        if (dice.Chance(0.3f / kFps)) {
            Tap(Button::B); // Fire from the car.
        }
        if (dice.Chance(0.2f / kFps)) {
            Move(Axis::RightTrigger, dice.Chance(0.5f) ? dice.Between(0.0f, 1.0f) : 0.0f);
        }
        if (activityFrames == 1 && dice.Chance(0.3f)) {
            Tap(Button::Y); // Out.
        }
    }

    // Cheats.
    const CheatCode& PickCheat() {
        int total = 0;
        for (const CheatCode& cheat : kCheats) {
            total += cheat.weight;
        }
        int roll = dice.Below(total);
        for (const CheatCode& cheat : kCheats) {
            if ((roll -= cheat.weight) < 0) {
                return cheat;
            }
        }
        return kCheats[0];
    }

    void TypeCheat(const CheatCode& cheat) {
        activity = Activity::Cheat;
        int at = 0;
        for (const char code : cheat.codes) {
            Tap(test::CheatButton(code), at);
            at += 4;
        }
        activityFrames = at + kFps;
        ++cheatsTyped;
        std::cout << "  at " << frame / kFps << " s: cheat '" << cheat.name << "'\n";
    }

    // Fingers on the screen, kept off the radar in the top left corner, which opens the menu.
    void StartTouch() {
        activity = Activity::Touch;
        const int fingers = 1 + dice.Below(2);
        int longest = 0;
        for (int finger = 0; finger < fingers; ++finger) {
            longest = std::max(longest, Gesture(finger));
        }
        activityFrames = longest + 2;
    }

    int Gesture(int finger) {
        const float x = dice.Between(0.05f, 0.95f);
        const float y = dice.Between(0.3f, 0.95f);
        const int length = dice.Chance(0.5f) ? 3 : dice.Frames(0.3f, 4.0f);
        const float dx = dice.Between(-0.2f, 0.2f);
        const float dy = dice.Between(-0.2f, 0.2f);
        using Desktop::TouchPhase;
        Schedule(0, Desktop::TouchEvent{finger, TouchPhase::Began, x, y});
        for (int step = 2; step < length; step += 2) {
            const float share = static_cast<float>(step) / static_cast<float>(length);
            Schedule(step, Desktop::TouchEvent{finger, TouchPhase::Moved, std::clamp(x + dx * share, 0.0f, 1.0f),
                                               std::clamp(y + dy * share, 0.3f, 1.0f)});
        }
        Schedule(length, Desktop::TouchEvent{finger, TouchPhase::Ended, std::clamp(x + dx, 0.0f, 1.0f),
                                             std::clamp(y + dy, 0.3f, 1.0f)});
        return length;
    }

    // The controller.
    static size_t ButtonIndex(Button button) { return static_cast<size_t>(button); }

    void Hold(Button button, bool down) {
        if (held[ButtonIndex(button)] != down) {
            held[ButtonIndex(button)] = down;
            Schedule(0, Desktop::ButtonEvent{button, down});
        }
    }

    /// Down and up again: long enough to be noticed, and let go long enough to be pressed again.
    void Tap(Button button, int after = 0) {
        if (!held[ButtonIndex(button)]) {
            Schedule(after, Desktop::ButtonEvent{button, true});
            Schedule(after + 2, Desktop::ButtonEvent{button, false});
        }
    }

    void SetStick(float x, float y) {
        Move(Axis::LeftX, std::clamp(x, -1.0f, 1.0f));
        Move(Axis::LeftY, std::clamp(y, -1.0f, 1.0f));
    }

    void Move(Axis axis, float value) { Schedule(0, Desktop::AxisEvent{axis, value}); }

    void ReleaseAll() {
        for (size_t button = 0; button < held.size(); ++button) {
            Hold(static_cast<Button>(button), false);
        }
        for (const Axis axis : {Axis::LeftX, Axis::LeftY, Axis::RightX, Axis::RightY, Axis::RightTrigger}) {
            Move(axis, 0.0f);
        }
    }

    void Schedule(int after, const Desktop::InputEvent& event) { scheduled.push_back({frame + after, event}); }

    void PostDueEvents() {
        std::stable_sort(scheduled.begin(), scheduled.end(),
                         [](const Timed& a, const Timed& b) { return a.frame < b.frame; });
        while (!scheduled.empty() && scheduled.front().frame <= frame) {
            game.Post(scheduled.front().event);
            scheduled.pop_front();
        }
    }

    struct Timed {
        int frame = 0;
        Desktop::InputEvent event;
    };

    GameFixture& game;
    Dice dice;
    Activity activity = Activity::Wander;
    int activityFrames = 0;
    std::array<bool, Desktop::kButtonCount> held = {};
    std::deque<Timed> scheduled;
    const CheatCode* requested = nullptr;
};

/// What a restart may leave in the pools beyond what the first restart left: mission and cutscene things, the
/// vehicles that a restart keeps, the wrecks that burn out later. The objects that stand for dummies come with the
/// place, so only the others are compared.
constexpr test::PoolUsage kRestartSlack = {
    .peds = 8, .vehicles = 8, .looseObjects = 24, .audioEntities = 16, .pointerWatches = 64, .fires = 8};

std::string DescribePeds() {
    std::string text;
    for (const CPed* ped : CPools::PedPool->Descending()) {
        const CVehicle* vehicle = ped->vehicle.Get();
        text +=
            "\n  type " + std::to_string(static_cast<int>(ped->pedType)) + ", state " +
            std::to_string(static_cast<int>(ped->state)) + ", made by " +
            std::to_string(static_cast<int>(ped->createdBy)) + ", objective " +
            std::to_string(static_cast<int>(ped->objective.current)) + ", " +
            std::to_string(static_cast<int>(Distance2D(ped->GetPosition(), GetCurrentPlayerPosition()))) +
            " units away" + (ped->inVehicle ? ", seated" : "") +
            (vehicle != nullptr ? ", vehicle made by " + std::to_string(static_cast<int>(vehicle->creationType)) : "");
    }
    return text;
}

/// Restarts empty the area around the player; whatever the pools still hold then is compared with the first.
class RestartWatch {
public:
    /// True on the frame on which a restart has emptied the area. The population then holds back for some frames,
    /// and fills the streets at once when they are over, which may be before the player has his controls back.
    bool Restarted() {
        const uint8_t delay = CPedPopulation::startDelay;
        return std::exchange(lastDelay, delay) < delay;
    }

    void Compare(const std::string& where) {
        const test::PoolUsage now = test::ReadPoolUsage();
        ++restarts;
        std::cout << "  " << where << ": restart " << restarts << " leaves " << now.peds << " peds, " << now.vehicles
                  << " vehicles, " << now.objects << " objects (" << now.looseObjects << " loose), "
                  << now.audioEntities << " sound entities, " << now.pointerWatches << " pointer watches, " << now.fires
                  << " fires\n";
        if (restarts == 1) {
            first = now;
            return;
        }
        EXPECT_LE(now.peds, first.peds + kRestartSlack.peds)
            << where << ": peds pile up across restarts:" << DescribePeds();
        EXPECT_LE(now.vehicles, first.vehicles + kRestartSlack.vehicles) << where << ": vehicles pile up";
        EXPECT_LE(now.looseObjects, first.looseObjects + kRestartSlack.looseObjects) << where << ": objects pile up";
        EXPECT_LE(now.audioEntities, first.audioEntities + kRestartSlack.audioEntities)
            << where << ": sound entities pile up";
        EXPECT_LE(now.pointerWatches, first.pointerWatches + kRestartSlack.pointerWatches)
            << where << ": pointer watches pile up";
        EXPECT_LE(now.fires, first.fires + kRestartSlack.fires) << where << ": fires pile up";
    }

    int restarts = 0;

private:
    uint8_t lastDelay = CPedPopulation::startDelay; ///< The level's own start is no restart.
    test::PoolUsage first;
};

void ReportProgress(const std::string& where) {
    const test::PoolUsage usage = test::ReadPoolUsage();
    const CPlayerPed* ped = GetCurrentPlayerPed();
    std::cout << "  " << where << ": " << usage.peds << " peds, " << usage.vehicles << " vehicles, " << usage.objects
              << " objects, " << usage.listNodes << " list nodes; wanted level " << (ped ? ped->wanted.level : -1)
              << ", " << CPedPopulation::counts.cops << " cops, " << CTrafficManager::numPursuers << " police cars; "
              << (GetCurrentPlayerVehicle() != nullptr ? "driving" : "on foot") << "\n";
}

TEST(Play, RandomPlayWithCheatsAndPoliceKeepsTheWorldSoundAndThePoolsBounded) {
    const SoakSettings settings = ReadSettings();
    std::cout << "soak: " << settings.seconds << " s of game time, seed " << settings.seed
              << " (HALDEN_SOAK_SECONDS, HALDEN_SOAK_SEED)\n";
    GameFixture game({.pixels = false});
    game.StartNewGame();
    RandomPlayer player(game, settings.seed);
    RestartWatch restarts;
    // A restart now and then, whatever the dice do, so that the pools are seen emptied at least twice.
    const int restartEvery = std::clamp(settings.seconds / 3, 20, 240) * kFps;
    int lastRestart = 0;

    const int frames = settings.seconds * kFps;
    while (player.frame < frames) {
        player.PlayFrame();
        const std::string where =
            "second " + std::to_string(player.frame / kFps) + " of seed " + std::to_string(settings.seed);
        if (restarts.Restarted()) {
            restarts.Compare(where);
            lastRestart = player.frame;
        }
        if (player.frame - lastRestart > restartEvery && GetCurrentPlayerInfo().IsPlaying()) {
            player.RequestCheat(kKillPlayer);
            lastRestart = player.frame;
        }
        if (player.frame % (60 * kFps) == 0) {
            ReportProgress(where);
        }
        if (player.frame % kFps == 0 && (!test::audit::World(where) || testing::Test::HasFailure())) {
            std::cout << "soak stopped at " << where << "; HALDEN_SOAK_SEED=" << settings.seed
                      << " HALDEN_SOAK_SECONDS=" << player.frame / kFps << " plays it again\n";
            break;
        }
    }
    std::cout << "soak: " << player.frame / kFps << " s played, " << player.cheatsTyped << " cheats, " << player.drives
              << " drives, " << restarts.restarts << " restarts, " << player.menusClosed << " menus closed\n";
    EXPECT_GE(restarts.restarts, settings.seconds >= 60 ? 2 : 0);
}

} // namespace
