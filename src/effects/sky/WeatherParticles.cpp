// Drops on the lens, mist, dust and far-off birds.
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/camera/Camera.h"
#include "effects/GameClock.h"
#include "effects/particles/ParticlePool.h"
#include "effects/sky/WeatherCycle.h"
#include "frontend/text/ScreenSprite.h"
#include "host/GraphicsSettings.h"
#include "peds/player/PlayerInfo.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"

#include <cmath>

namespace {

constexpr int32_t kFramesOfSteam = 800;

// Counts calls of AddRainEffects, not time: it is refilled while rain falls and stands still while
// the weather is hidden or the camera is under a car roof.
int32_t gSteamFramesLeft = 0; ///< The ground steams for a while after rain.

/// A random place near what the camera follows, more often than not in view.
CVector PickNearbyPlace() {
    constexpr float kViewSpread = 0.8f;
    const CEntity* target = gCamera.m_target;
    // Without a target the camera's own position serves as the centre.
    const CVector centre = target ? target->GetPosition() : gCamera.GetPosition();

    // The distance may be negative, which puts the place on the opposite side of the centre from
    // the chosen angle.
    float distance = 40.0f * Random_Float() - 10.0f;
    distance += static_cast<float>(Random_Next() & 0xFF) / 255.0f;
    // Half the draws take any direction and half stay within 0.8 radians of the camera's heading,
    // which favours places in view.
    const float angle = (Random_Next() & 1) ? Random_Between(0.0f, kTwoPi)
                                            : gCamera.m_heading + Random_Between(-kViewSpread, kViewSpread);
    return centre + CVector(std::sin(angle), std::cos(angle), 0.0f) * distance;
}

void AddSteamAfterRain() {
    if (!CGameClock::HourInRange(7, 18)) {
        // Clearing the counter ends the steam for good, so an evening shower does not steam the
        // next morning.
        gSteamFramesLeft = 0;
        return;
    }
    for (int32_t i = 0; i < gGraphicsSettings.quality.weatherParticleCount; ++i) {
        CVector place = PickNearbyPlace();
        bool found = false;
        const float ground = CWorldGrid::GroundHeightBelow(place, &found);
        // Where no ground is found the mist still appears, a little above the height of the
        // centre. Dust is skipped in that case.
        place.z = found ? ground + 0.2f : place.z + 0.75f;
        CParticlePool::AddParticleFull(eParticleType::GroundMist, place, {0.0f, 0.0f, 0.015f}, {255, 255, 255, 24});
    }
}

void AddWindDust() {
    for (int32_t i = 0; i < gGraphicsSettings.quality.weatherParticleCount; ++i) {
        CVector place = PickNearbyPlace();
        bool found = false;
        place.z = CWorldGrid::GroundHeightBelow(place, &found) + 0.1f;
        if (found) {
            CParticlePool::AddParticleFull(eParticleType::GroundMist, place, {-0.002f, -0.002f, 0.015f},
                                           {255, 255, 255, 32});
        }
    }
}

void AddScreenRaindrop(float highestY, float lowestY) {
    const float x = Random_Between(0.0f, kVirtualScreenWidth);
    // Equal bounds mean a fixed height, which AddRainEffects uses to start drops at the very top
    // of the screen.
    const float y = highestY == lowestY ? highestY : Random_Between(highestY, lowestY);
    const float speed = Random_Between(30.0f, 40.0f);
    CParticlePool::AddParticle(eParticleType::ScreenRaindrop, {x, y, 0.0f}, {0.0f, speed, 0.0f},
                               {.size = Random_Between(0.1f, 0.75f)});
}

bool IsCameraUnderCarRoof() {
    const CVehicle* vehicle = GetCurrentPlayerVehicle();
    // The vehicle may be null, so it is tested before its roof.
    return gCamera.IsLookingAsideInCloseView() && vehicle && vehicle->HasClosedRoof();
}

} // namespace

CVector PickDistantPlace() {
    const size_t step = static_cast<size_t>(Random_Next()) % CParticlePool::kTableSize;
    const float sine = CParticlePool::SinTable[step];
    const float cosine = CParticlePool::CosTable[step];
    // Sine and cosine come from the same table step, so the offset has length sqrt(2) before
    // scaling. The place therefore lies about 127 to 212 units away in a straight line.
    return gCamera.GetPosition() + CVector(cosine - sine, cosine + sine, 0.0f) * Random_Between(90.0f, 150.0f);
}

void CWeatherCycle::AddRainEffects() {
    constexpr float kDustyWind = 1.1f;
    constexpr float kLightestLensRain = 0.1f;
    // Under a roof the drops already on the lens are removed too, and steam and dust are skipped
    // along with new drops.
    if (IsCameraUnderCarRoof()) {
        CParticlePool::RemoveAllOfSystem(eParticleType::ScreenRaindrop);
        return;
    }

    if (rain > 0.0f) {
        gSteamFramesLeft = kFramesOfSteam;
    } else if (gSteamFramesLeft > 0) {
        --gSteamFramesLeft;
        AddSteamAfterRain();
    }
    // Rainy blows at 1.0, so it takes a share of Storm to get past 1.1. Going from Cloudy to
    // Storm, 0.7 + 1.3 * t passes it at about t = 0.31.
    if (wind > kDustyWind) {
        AddWindDust();
    }
    // Rain of 0.5 asks for 2.5 rounds before the cast to a whole number. A round adds one drop in
    // the upper part, one in the lower part and one at the top edge.
    for (int round = rain > kLightestLensRain ? SaturatingCast<int>(rain * 5.0f) : 0; round > 0; --round) {
        AddScreenRaindrop(0.0f, 89.0f);
        AddScreenRaindrop(89.0f, 224.0f);
        AddScreenRaindrop(0.0f, 0.0f);
    }
}

void CWeatherCycle::AddDistantSunnyParticle() {
    constexpr uint32_t kFramesPerBird = 10;
    // The player must be on foot. One frame in ten gets this far, and a quarter of those are
    // dropped, which leaves about one bird in 13 frames.
    if (GetCurrentPlayerVehicle() || CFrameTimer::frameCounter % kFramesPerBird != 0 || Random_Below(4) == 0) {
        return;
    }
    CVector place = PickDistantPlace();
    place.z += Random_Between(7.5f, 30.0f);
    CParticlePool::AddParticle(eParticleType::DistantBird, place, {});
}
