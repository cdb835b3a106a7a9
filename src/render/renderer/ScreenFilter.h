#pragma once

#include <cstdint>

#include "base/RgbaColour.h"

class SceneCamera;
class SceneTexture;

/// Fixed tints that replace the time cycle's. Those without a name are chosen by nothing but the script.
enum class eFilterPreset : int32_t { None = 0, Aiming = 1, Scripted = 3, Shake = 11 };

/// The tint over the whole picture. The game camera holds the only one.
struct CScreenFilter {
    void Init();
    /// Like `Init`, but keeps the texture, the effect amount, the skipped frame and the flashes.
    void Reset();
    void ReleaseTexture();
    void SetEffectAmount(float amount);
    /// Also returns the game to its normal speed.
    void ClearEffectAmount();
    RgbaColour GetColour() const;
    /// The filter draws over whatever camera is current.
    void SetCamera(SceneCamera* /*camera*/) {}
    void Process(SceneCamera* camera);

    int32_t red = -1; ///< The time cycle's tint, 0 to 255 a channel; a negative red means none.
    int32_t green = -1;
    int32_t blue = -1;
    int32_t alpha = 0;
    int32_t overrideRed = -1; ///< Replaces the tint's colour; a negative red means no override.
    int32_t overrideGreen = -1;
    int32_t overrideBlue = -1;
    eFilterPreset presetIndex = eFilterPreset::None;
    float effectAmount = 0.0f;       ///< 0 to 1: a white overlay, and the camera's wobble.
    bool skipNextFrame = false;      ///< The next `Process` draws nothing.
    int32_t flashCount = 0;          ///< Flashes to draw over the tint; nothing queues any, so it stays 0.
    SceneTexture* texture = nullptr; ///< Owned.
};
