// Two minutes on the corner of a junction with traffic lights, watching the street go by.

#include "audio/SoundEvent.h"
#include "audio/manager/AudioManager.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "control/camera/Camera.h"
#include "peds/Ped.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "support/GameFixture.h"
#include "support/OnFootDriver.h"
#include "traffic/TrafficLightControl.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

constexpr int kFps = test::GameFixture::kFramesPerSecond;
constexpr CVector2D kJunction{1060.0f, -985.0f}; // Lit, the nearest to where a new game starts.
constexpr CVector kCorner{1050.0f, -975.0f, 3.15f};
constexpr float kBox = 7.0f;          ///< Half the side of the square that the two roads share.
constexpr float kCrossings = 14.0f;   ///< The zebra crossings lie across each road this near the centre.
constexpr float kWatched = 45.0f;     ///< Units from the junction's centre on each side.
constexpr float kCarriageway = 6.0f;  ///< Half a road's width; the pavement lies beyond.
constexpr uint32_t kAmberMs = 4000;   ///< A car may still be crossing on the amber after a green.
constexpr float kVisibleStep = 0.02f; ///< Units in a frame.

bool InBox(const CVector& at) {
    return std::abs(at.x - kJunction.x) < kBox && std::abs(at.y - kJunction.y) < kBox;
}

bool Watched(const CVector& at) {
    return std::abs(at.x - kJunction.x) < kWatched && std::abs(at.y - kJunction.y) < kWatched;
}

/// On the carriageway of one of the two roads, clear of the junction and of its crossings.
bool OnCarriagewayBeyondTheCrossings(const CVector& at) {
    const float dx = std::abs(at.x - kJunction.x);
    const float dy = std::abs(at.y - kJunction.y);
    return (dx < kCarriageway && dy > kCrossings) || (dy < kCarriageway && dx > kCrossings);
}

/// Pursuers and the few aggressive drivers that traffic brings steer their own way and run the lights.
bool MindsTheLights(const CVehicle& car) {
    return !car.vehicleFlags.Test(VehicleFlag::Pursuer) &&
           IsAnyOf(car.drivingAI.style, eDrivingStyle::Careful, eDrivingStyle::Hurried);
}

/// The ped or vehicle a sound belongs to, or null.
const CEntity* OwnerOf(const CSoundRequest& sound) {
    if (sound.entityIndex < 0 || sound.entityIndex >= static_cast<int32_t>(gAudioManager.entities.size())) {
        return nullptr;
    }
    const CAudioEntity& entity = gAudioManager.entities[static_cast<size_t>(sound.entityIndex)];
    if (!entity.inUse || entity.type != static_cast<int32_t>(eAudioEntityType::Physical)) {
        return nullptr;
    }
    return static_cast<const CEntity*>(entity.owner);
}

struct Watch {
    int carsThrough = 0;
    int throughOnRed = 0;
    int wrongSide = 0;
    int laneSamples = 0;
    int pedsOnRoad = 0;
    int pedSamples = 0;
    int pedsCrossing = 0;
    int overlaps = 0;
    int jitters = 0;
    int engineFrames = 0;
    int footstepFrames = 0;
    std::map<int32_t, CVector> lastAt; ///< By pool handle, which tells a car from a later one in its slot.
    std::map<int32_t, CVector> lastStep;
    std::map<int32_t, bool> wasInBox;
};

void LookAtCars(Watch& watch) {
    std::map<int32_t, CVector> now;
    std::map<int32_t, CVector> steps;
    std::map<int32_t, bool> inBox;
    for (const CVehicle* car : CPools::VehiclePool->Descending()) {
        const CVector at = car->GetPosition();
        if (!car->IsCar() || car->creationType != eVehicleCreationType::Random || !Watched(at)) {
            continue;
        }
        const int32_t handle = CPools::GetVehicleHandle(car);
        now[handle] = at;
        inBox[handle] = InBox(at);
        const auto before = watch.lastAt.find(handle);
        if (before != watch.lastAt.end()) {
            // A shiver is a step back straight after a step forth, both big enough to see.
            const CVector step = at - before->second;
            const CVector last = watch.lastStep[handle];
            if (step.Length2D() > kVisibleStep && last.Length2D() > kVisibleStep &&
                DotProduct(CVector(step.x, step.y, 0.0f), CVector(last.x, last.y, 0.0f)) < 0.0f) {
                ++watch.jitters;
            }
            steps[handle] = step;
        }
        const bool entered = inBox[handle] && !watch.wasInBox[handle] && before != watch.lastAt.end();
        if (entered && MindsTheLights(*car)) {
            ++watch.carsThrough;
            const float degrees = RadToDeg(car->GetForward().Heading());
            const LightKind kind = CTrafficLightControl::KindOfHeading(degrees < 0.0f ? degrees + 360.0f : degrees);
            const uint32_t time = CFrameTimer::gameTime;
            if (!CTrafficLightControl::IsGreenForCars(kind, time) &&
                !CTrafficLightControl::IsGreenForCars(kind, time - kAmberMs)) {
                ++watch.throughOnRed;
            }
        }
        // Driving on the right: a car going north keeps east of the centre line, one going east south of it.
        const CVector forward = car->GetForward();
        const float dx = at.x - kJunction.x;
        const float dy = at.y - kJunction.y;
        if (car->moveSpeed.Length() > 0.05f && OnCarriagewayBeyondTheCrossings(at)) {
            ++watch.laneSamples;
            const float side = std::abs(dx) < kCarriageway ? dx * forward.y : -dy * forward.x;
            watch.wrongSide += side < 0.0f ? 1 : 0;
        }
    }
    for (auto a = now.begin(); a != now.end(); ++a) {
        for (auto b = std::next(a); b != now.end(); ++b) {
            watch.overlaps += Distance2D(a->second, b->second) < 1.5f ? 1 : 0;
        }
    }
    watch.lastAt = std::move(now);
    watch.lastStep = std::move(steps);
    watch.wasInBox = std::move(inBox);
}

void LookAtPeople(Watch& watch) {
    for (const CPed* ped : CPools::PedPool->Descending()) {
        const CVector at = ped->GetPosition();
        if (ped->IsPlayer() || ped->inVehicle || !ped->IsAliveAndActive() || !Watched(at)) {
            continue;
        }
        ++watch.pedSamples;
        watch.pedsOnRoad += OnCarriagewayBeyondTheCrossings(at) ? 1 : 0;
        const float dx = std::abs(at.x - kJunction.x);
        const float dy = std::abs(at.y - kJunction.y);
        watch.pedsCrossing +=
            (dx < kCarriageway && dy > kBox && dy < kCrossings) || (dy < kCarriageway && dx > kBox && dx < kCrossings);
    }
}

void Listen(Watch& watch) {
    bool engine = false;
    bool footstep = false;
    for (const CSoundRequest& sound : gAudioManager.channels) {
        const CEntity* owner = OwnerOf(sound);
        if (owner == nullptr || sound.sampleId == AudioSample::kNone || sound.volume == 0) {
            continue;
        }
        engine = engine || (owner->IsVehicle() && owner != GetCurrentPlayerVehicle());
        footstep = footstep || (owner->IsPed() && owner != GetCurrentPlayerPed());
    }
    watch.engineFrames += engine ? 1 : 0;
    watch.footstepFrames += footstep ? 1 : 0;
}

TEST(Play, AtAJunctionForTwoMinutesTheTrafficKeepsItsLanesAndLightsAndThePeopleThePavements) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    ASSERT_TRUE(game.StepUntil([] { return gCamera.m_fadeAlpha == 0.0f; }));
    ASSERT_TRUE(test::RunPlayerTo(game, kCorner.XY(), 1.0f, 30 * kFps));

    Watch watch;
    for (int frame = 0; frame < 120 * kFps; ++frame) {
        game.Step();
        LookAtCars(watch);
        LookAtPeople(watch);
        Listen(watch);
    }
    EXPECT_GT(watch.carsThrough, 5);
    EXPECT_EQ(watch.throughOnRed, 0);
    EXPECT_GT(watch.laneSamples, 100);
    EXPECT_LT(watch.wrongSide * 100, watch.laneSamples) << "hardly ever, as a car pulls out of a parking place";
    EXPECT_GT(watch.pedSamples, 100);
    EXPECT_LT(watch.pedsOnRoad * 50, watch.pedSamples) << "people keep to the pavements";
    EXPECT_GT(watch.pedsCrossing, 0);
    EXPECT_EQ(watch.overlaps, 0);
    EXPECT_EQ(watch.jitters, 0);
    EXPECT_GT(watch.engineFrames, 0);
    EXPECT_GT(watch.footstepFrames, 0);
}

} // namespace
