// Rain is drawn as a few large sheets that fall past the camera.
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/Random.h"
#include "control/camera/Camera.h"
#include "effects/EffectDrawing.h"
#include "effects/TimeCycle.h"
#include "effects/WorldSprite.h"
#include "effects/particles/ParticlePool.h"
#include "effects/sky/WeatherCycle.h"
#include "host/GraphicsSettings.h"
#include "peds/player/PlayerInfo.h"
#include "render/scene/SceneImmediate.h"
#include "streaming/cutscene/Cutscene.h"

#include <algorithm>
#include <array>

namespace {

constexpr size_t kMaxStreaks = 25;
constexpr float kLifetime = 4.0f; ///< In units of 1,024 ms.
// Over a life of 4 units a streak falls 48.
constexpr CVector kFallVelocity{0.0f, 0.0f, -12.0f};

/// A lit centre, then four dark tips: top, left, right, bottom.
constexpr size_t kVerticesPerStreak = 5;
// Four triangles around the centre, vertex 0, so that the light runs out to nothing at the tips.
constexpr uint16_t kStreakIndices[] = {0, 1, 2, 0, 3, 1, 0, 2, 4, 0, 4, 3};

struct RainStreak {
    CVector start;
    uint32_t startTime = 0; ///< Game milliseconds; 0 marks a free slot.
};

struct StreakBatch {
    std::array<SceneVertex3D, kMaxStreaks * kVerticesPerStreak> vertices{};
    std::array<uint16_t, kMaxStreaks * std::size(kStreakIndices)> indices{};
    size_t count = 0;
};

std::array<RainStreak, kMaxStreaks> gStreaks;

/// Ahead of where the camera is going, so that it passes through the rain.
void StartStreak(RainStreak& streak) {
    const CVector& camera = gCamera.GetPosition();
    streak.start = camera + gCamera.m_matrix.forward * 6.0f + CVector(0.0f, 0.0f, 8.0f);
    // A cutscene's camera moves apart from the player, so there the lead comes from the camera's
    // own last movement.
    if (CutsceneRunning) {
        streak.start += (camera - gCamera.m_previousPosition) * 20.0f;
    } else {
        streak.start += CVector(GetCurrentPlayerVelocity().XY() * 54.0f, 0.0f);
    }
    // Spreads the starts by -5.12 to 5.08 units along each axis.
    streak.start.x += static_cast<float>((Random_Next() & 0xFF) - 128) * 0.04f;
    streak.start.y += static_cast<float>((Random_Next() & 0xFF) - 128) * 0.04f;
    streak.startTime = CFrameTimer::gameTime;
}

float BrightnessAtAge(float age) {
    constexpr float kFadeTime = 0.3f;
    // Counts from the nearer end of the life, so one slope serves to fade in and out. It meets the
    // plateau at 0.3, as 0.8333 * 0.3 is 0.25; the three numbers go together.
    const float fromEnd = std::min(age, kLifetime - age);
    return fromEnd < kFadeTime ? 0.8333f * fromEnd : 0.25f;
}

void AddRainStreakGeometry(StreakBatch& batch, const CVector& centre, float brightness) {
    const CVector offset = centre - gCamera.GetPosition();
    // Zero when the camera is straight above or below; the sheet then has no width.
    const CVector2D away = offset.XY().NormalisedOr({});
    const CVector up = CVector(away * -0.1f, 1.0f).Normalised() * 11.0f;
    // At right angles to the level direction from the camera, so the sheet faces it.
    const CVector side = CVector(away.y, -away.x, 0.0f) * 9.0f;
    // 1 up to 8 units away, 0.75 at 12 and 0.5 from 16, so less of the texture is spread over a
    // distant sheet.
    const float uvScale = std::clamp(1.0f + (8.0f - offset.Length()) / 16.0f, 0.5f, 1.0f);
    const CVector2D halfUv = CVector2D(5.0f, 9.0f) * uvScale;

    // At full strength in mid-life, 63.75 * 3.5 gives 223; then `warm` is 74 and blue 111.
    const int level = SaturatingCast<uint8_t>(brightness * 3.5f);
    const auto warm = static_cast<uint8_t>(level * 170 / 512);
    const auto vertex = [](const CVector& at, float u, float v, RgbaColour colour = {0, 0, 0, 0}) {
        return SceneVertex3D{u, v, colour, at.x, at.y, at.z};
    };
    const size_t first = batch.count * kVerticesPerStreak;
    batch.vertices[first] = vertex(centre, halfUv.x, halfUv.y, {warm, warm, static_cast<uint8_t>(level / 2), 127});
    batch.vertices[first + 1] = vertex(centre + up, halfUv.x, 0.0f);
    batch.vertices[first + 2] = vertex(centre - side, 0.0f, halfUv.y);
    batch.vertices[first + 3] = vertex(centre + side, 2.0f * halfUv.x, halfUv.y);
    batch.vertices[first + 4] = vertex(centre - up, halfUv.x, 2.0f * halfUv.y);
    // The index pattern counts from the streak's own first vertex, so with two streaks in the
    // batch the next starts at 10.
    std::transform(std::begin(kStreakIndices), std::end(kStreakIndices),
                   &batch.indices[batch.count * std::size(kStreakIndices)],
                   [first](uint16_t index) { return static_cast<uint16_t>(first + index); });
    ++batch.count;
}

void DrawBatch(const StreakBatch& batch) {
    BeginEffectStates({.blend = EffectBlend::Additive});
    BindEffectTexture(CParticlePool::GetRainTexture());
    CWorldSprite::UseProjectedShader();
    // End pairs with a Transform that worked, but the effect states are ended either way.
    if (SceneImmediate3D::Transform(std::span(batch.vertices).first(batch.count * kVerticesPerStreak))) {
        SceneImmediate3D::DrawIndexed(ScenePrimitive::TriangleList,
                                      std::span(batch.indices).first(batch.count * std::size(kStreakIndices)));
        SceneImmediate3D::End();
    }
    EndEffectStates();
}

} // namespace

void CWeatherCycle::RenderRain() {
    constexpr float kFastestCamera = 1.75f; // Units a frame.
    constexpr int32_t kStartOdds = 16;
    if (IsHidden() || CFrameTimer::codePause || gCamera.m_averageMovement > kFastestCamera) {
        return;
    }
    // Cover takes away from the rain: with full rain, half cover leaves about 127 of 255.
    const int32_t strength = (CTimeCycle::kFullCover - gTimeCycle->coverCounter) *
                             SaturatingCast<uint8_t>(rain * 255.0f) / CTimeCycle::kFullCover;
    if (strength == 0) {
        return;
    }

    StreakBatch batch;
    // The setting may ask for more streaks than the arrays hold.
    const size_t slots = std::min(static_cast<size_t>(gGraphicsSettings.quality.rainStreakCount), kMaxStreaks);
    for (RainStreak& streak : std::span(gStreaks).first(slots)) {
        const float age = static_cast<float>(CFrameTimer::gameTime - streak.startTime) / 1024.0f;
        // Random starts keep the streaks from falling in step. One that starts now is first drawn
        // on a later call.
        if (streak.startTime == 0) {
            if (Random_Below(kStartOdds) == 0) {
                StartStreak(streak);
            }
        } else if (age > kLifetime) {
            streak.startTime = 0;
        } else {
            // The place follows from the age alone, so the frame rate does not change the fall: at
            // age 2 it is 24 units below the start.
            AddRainStreakGeometry(batch, streak.start + kFallVelocity * age,
                                  static_cast<float>(strength) * BrightnessAtAge(age));
        }
    }
    if (batch.count > 0) {
        DrawBatch(batch);
    }
}
