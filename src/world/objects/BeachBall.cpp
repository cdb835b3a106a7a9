/*
 * Runs the ball's play once per update: it first turns some level speed into lift, then checks
 * whether the player on foot is placed to kick or head it. Both strikes change the ball's speed
 * and spin and play a sound. They share `kickCounter`, which headers start and kicks only
 * continue, and each new count is shown above the ball and passed to the stats.
 */
#include "world/objects/BeachBall.h"

#include "audio/PositionalSound.h"
#include "base/FrameTimer.h"
#include "base/Random.h"
#include "effects/FloatingTexts.h"
#include "frontend/Stats.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "world/objects/Object.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

/// The share of its level speed that the ball keeps per time step; the rest lifts it.
constexpr float kDriftDamping = 0.95f;

// Heights are those of the player's origin above the ball.
constexpr float kKickHeight = 1.5f;
constexpr float kKickReach = 1.0f;
constexpr float kMaxKickableSpeed = 0.05f;
constexpr float kMinKickerSpeed = 0.1f;
constexpr float kKickSpeed = 0.4f;
constexpr float kKickLift = 0.12f;

// Negative because the ball is above the player's origin, by 0.6 to 1.05 units.
constexpr float kHeaderLowest = -1.05f;
constexpr float kHeaderHighest = -0.6f;
constexpr float kHeaderReach = 0.9f;
constexpr float kHeaderLift = 0.3f;
constexpr float kMinHeaderSpeed = 0.2f;
// Keeps the count within the `uint8_t` it is cast to.
constexpr int kMaxHeaders = 250;

constexpr int kKeepUpScoreIndex = 3;
constexpr RgbaColour kCountColour = {255, 50, 0};
constexpr float kCountScale = 0.6f;
constexpr float kCountAlphaFactor = 0.5f;

/// One of `steps` evenly spaced values around 0.
float Scatter(int steps, float spacing) {
    // With 16 steps of 0.1, draws of 0 to 15 become -0.7 to 0.8.
    return static_cast<float>(Random_Below(steps) - (steps / 2 - 1)) * spacing;
}

void Strike(CObject& ball) {
    CPositionalSound::Create(ePositionalSoundId::BallBounce, ball.GetPosition());
    ball.turnSpeed.x += Scatter(16, 0.1f);
    ball.turnSpeed.y += Scatter(16, 0.1f);
}

void ShowCount(const CObject& ball) {
    CFloatingTexts::Add(ball.GetPosition(), std::to_string(ball.kickCounter), kCountColour, kCountScale,
                        kCountAlphaFactor);
    gStats.RegisterHighestScore(kKeepUpScoreIndex, ball.kickCounter);
}

/// A kick adds to a run of headers, but does not start one.
void Kick(CObject& ball, const CPed& player) {
    ball.moveSpeed = {player.moveSpeed.XY().Normalised() * kKickSpeed, kKickLift};
    Strike(ball);
    // The first test leaves a count of 0 alone; the second shows nothing if the increment wraps
    // round to 0.
    if (ball.kickCounter != 0 && ++ball.kickCounter != 0) {
        ShowCount(ball);
    }
}

void Head(CObject& ball) {
    // A ball falling at -0.05 leaves at 0.25; one falling at -0.25 would reach only 0.05 and is
    // raised to 0.2.
    ball.moveSpeed.z = std::max(ball.moveSpeed.z + kHeaderLift, kMinHeaderSpeed);
    ball.moveSpeed.x += Scatter(8, 0.01f);
    ball.moveSpeed.y += Scatter(8, 0.01f);
    Strike(ball);
    ball.kickCounter = static_cast<uint8_t>(std::min(ball.kickCounter + 1, kMaxHeaders));
    ShowCount(ball);
}

} // namespace

void UpdateBeachBall(CObject& ball) {
    const float levelSpeed = ball.moveSpeed.Length2D();
    // The power makes the damping follow elapsed time: two steps of 1 keep 0.9025 of the level
    // speed, as does one step of 2.
    const float kept = std::pow(kDriftDamping, CFrameTimer::timeStep);
    ball.moveSpeed = {ball.moveSpeed.XY() * kept, ball.moveSpeed.z + levelSpeed * (1.0f - kept)};

    const CPed* player = GetCurrentPlayerPed();
    if (player == nullptr || GetCurrentPlayerVehicle() != nullptr) {
        return;
    }
    const float height = player->GetPosition().z - ball.GetPosition().z;
    const float distance = Distance2D(player->GetPosition(), ball.GetPosition());
    // `levelSpeed` dates from before the damping. A kick sets it to 0.4, so the ball must slow
    // down below 0.05 before it can be kicked again.
    if (height > 0.0f && height < kKickHeight && distance < kKickReach && levelSpeed < kMaxKickableSpeed &&
        player->moveSpeed.Length() > kMinKickerSpeed) {
        Kick(ball, *player);
    } else if (height > kHeaderLowest && height < kHeaderHighest && distance < kHeaderReach &&
               ball.moveSpeed.z < 0.0f) {
        Head(ball);
    }
}
