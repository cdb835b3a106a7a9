#pragma once

// The loading picture that the game draws itself, through its fades. See also "host/LoadingImage.h".

#include <cstdint>

class CScreenSprite;

constexpr int32_t kNumLoadingPictures = 4;

/// The loading picture is up. The fade overlay keeps this true for as long as it draws it.
inline bool gLoadingScreenUp = false;

inline bool LoadingScreen_IsUp() {
    return gLoadingScreenUp;
}

inline void LoadingScreen_Clear() {
    gLoadingScreenUp = false;
}

/// Any name picks a new picture at random; null keeps the current one. Returns it, or null while there is none.
CScreenSprite* LoadingScreen_Show(const char* name);
CScreenSprite* LoadingScreen_GetPicture();
void LoadingScreen_Release();

/// Valid until the next call. Draws one of the game's random numbers.
const char* LoadingScreen_NextName();
/// Null for level 0.
const char* LoadingScreen_LevelSplashName();

/// One whole frame with nothing but the picture.
void LoadingScreen_DrawForLevel();

void LoadingBar_Reset();
/// Counts one step of a long operation. The texts say which; nothing shows them.
void LoadingBar_Step(const char* caption, const char* line, const char* screenName = nullptr, bool bigStep = false);
