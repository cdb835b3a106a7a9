/*
 * Keeps the loading picture that is drawn inside a game frame, along with the names and the step
 * count that go with loading. LoadingScreen_Show replaces the picture and marks the screen as up,
 * and LoadingScreen_DrawForLevel does this for the current level and then draws one complete
 * frame. Releasing the picture does not clear the mark.
 */
#include "host/LoadingScreen.h"

#include "base/Random.h"
#include "base/RgbaColour.h"
#include "base/StringUtil.h"
#include "display/Texture.h"
#include "frontend/text/ScreenSprite.h"
#include "frontend/text/TextPrinter.h"
#include "host/GameFrame.h"
#include "host/LevelState.h"
#include "host/LoadingImage.h"
#include "render/scene/SceneRenderState.h"
#include "render/scene/SceneTexture.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>

namespace {

constexpr float kSmallSteps = 55.0f;
constexpr float kBigSteps = 11.0f;

/// Each turn has two numbers to choose from.
constexpr uint8_t kScreenNumbers[][2] = {{1, 2}, {3, 0}, {1, 2}, {3, 0}, {1, 2}, {3, 0}};
// Indexed by level. The null for level 0 makes LoadingScreen_Show keep the picture that it has.
constexpr const char* kLevelSplashNames[] = {nullptr, "SPLASH1", "SPLASH2", "SPLASH3", "LOADSC0"};

std::unique_ptr<CScreenSprite> gPicture;
size_t gNameTurn = 0;
float gProgress = 0.0f;

} // namespace

CScreenSprite* LoadingScreen_Show(const char* name) {
    gLoadingScreenUp = true;
    if (name != nullptr) {
        // Not the game's own generator: a loading screen must not change what happens in play.
        const std::string file = FormatString("Loading_Screen_%d", std::rand() % kNumLoadingPictures + 1);
        gPicture = std::make_unique<CScreenSprite>();
        // Changed for this load only and put back straight after, so that textures loaded later do
        // not inherit it.
        Display::SetTextureSamplerDefaults(false, false, true);
        gPicture->LoadPng(file.c_str());
        Display::ResetTextureSamplerDefaults();
    }
    return gPicture.get();
}

// Stricter than the pointer that LoadingScreen_Show returns: a picture whose texture has nothing
// to display counts as none, and the frame then stays black.
CScreenSprite* LoadingScreen_GetPicture() {
    const SceneTexture* texture = gPicture != nullptr ? gPicture->GetTexture() : nullptr;
    return texture != nullptr && texture->displayTexture != nullptr ? gPicture.get() : nullptr;
}

void LoadingScreen_Release() {
    gPicture.reset();
}

const char* LoadingScreen_NextName() {
    static std::string name;
    // The first turn gives LOADSC1 or LOADSC2, the second LOADSC3 or LOADSC0, and so on by turns,
    // so no name comes twice running.
    name = FormatString("LOADSC%d", kScreenNumbers[gNameTurn][Random_Scaled(2)]);
    gNameTurn = (gNameTurn + 1) % std::size(kScreenNumbers);
    return name.c_str();
}

const char* LoadingScreen_LevelSplashName() {
    return gCurrentLevel >= 0 && gCurrentLevel < std::ssize(kLevelSplashNames) ? kLevelSplashNames[gCurrentLevel]
                                                                               : nullptr;
}

void LoadingScreen_DrawForLevel() {
    constexpr RgbaColour kBlack(0, 0, 0);
    LoadingScreen_Show(LoadingScreen_LevelSplashName());
    // When no frame can begin, nothing is drawn, yet the new picture and the mark stay.
    if (!BeginScreenFrame(kBlack, kBlack, 255)) {
        return;
    }
    CScreenSprite::InitPerFrame();
    CScreenSprite::BeginFrame();
    CTextPrinter::InitPerFrame();
    SetDefaultRenderStates();

    CScreenSprite::DrawSolidRect(kWholeScreen, kBlack);
    if (const CScreenSprite* picture = LoadingScreen_GetPicture()) {
        picture->DrawRect(kWholeScreen, {255, 255, 255});
    }
    CTextPrinter::DrawNow();
    EndFrame();
}

void LoadingBar_Reset() {
    gProgress = 0.0f;
}

void LoadingBar_Step(const char* /*caption*/, const char* /*line*/, const char* /*screenName*/, bool bigStep) {
    const float limit = bigStep ? kBigSteps : kSmallSteps;
    // Both step sizes share one count. After 20 small steps a big one gives min(21, 11) = 11, so
    // the fraction never passes 1.
    gProgress = std::min(gProgress + 1.0f, limit);
    LoadingImage_Show(false, gProgress / limit);
}
