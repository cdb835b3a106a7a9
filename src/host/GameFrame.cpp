/*
 * Draws one frame of the menu or of the world in a fixed order of passes. Game_Frame resets the
 * per-frame state, runs the menu or CGame::Process, then either clears the back buffer or renders
 * shadow map, sky and scene into the scene target. The fade overlay goes over that, the menu over
 * the overlay, and the late HUD part, texts and credits come last, before EndFrame presents. The
 * passes share gSceneCamera, gTimeCycle and the Display modes, so their order matters.
 */
#include "host/GameFrame.h"

#include "audio/SoundFrontEnd.h"
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/RgbaColour.h"
#include "control/camera/Camera.h"
#include "control/camera/CameraTypes.h"
#include "control/touch/TouchscreenControls.h"
#include "display/Display.h"
#include "display/DrawCalls.h"
#include "display/RenderModes.h"
#include "display/RenderState.h"
#include "display/SceneConstants.h"
#include "display/Texture.h"
#include "display/pgl/CommandBuffer.h"
#include "display/pgl/Jobs.h"
#include "effects/TimeCycle.h"
#include "effects/sky/CloudLayer.h"
#include "effects/sky/DynamicLights.h"
#include "effects/sky/SkyBackground.h"
#include "effects/sky/WeatherCycle.h"
#include "frontend/CreditsRoll.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/hud/ScreenMessages.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/menus/Options.h"
#include "frontend/text/DrawSettings.h"
#include "frontend/text/ScreenSprite.h"
#include "frontend/text/Text.h"
#include "frontend/text/TextPrinter.h"
#include "host/Game.h"
#include "host/GameState.h"
#include "host/GraphicsSettings.h"
#include "host/HostBridge.h"
#include "host/LevelState.h"
#include "host/LoadingScreen.h"
#include "host/SceneTargets.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/renderer/AttributeZones.h"
#include "render/renderer/RenderVisibility.h"
#include "render/renderer/SceneLights.h"
#include "render/renderer/ShadowMap.h"
#include "render/scene/SceneCamera.h"
#include "render/scene/SceneImmediate.h"
#include "render/scene/SceneRenderState.h"
#include "streaming/UmdStream.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr RgbaColour kMenuClearColour(28, 32, 28, 0);
constexpr RgbaColour kWhite(255, 255, 255);

/// From this brightness on the overlay darkens nothing.
constexpr int32_t kFullBrightness = 256;
// Lower settings are lifted to this. Without a fade it gives an overlay alpha of 253: 255 - 256 *
// 50 / 256 is 205, and the boost in GetOverlayColour adds 48.
constexpr int32_t kLowestBrightness = 50;

void ProjectOntoScreen() {
    SetSceneProjection(CDrawSettings::UpdateAspectRatio());
    CRenderVisibility::SetupFrame(gSceneCamera);
}

// Has to run before the menu or world update: a light added during CGame::Process would be lost if
// the lights were cleared after it.
void BeginFrameState() {
    Display::gDrawCounter = 0;
    SetVirtualScreenConstant();
    CScreenSprite::BeginFrame();
    CTextPrinter::InitPerFrame();
    CDynamicLights::Clear();
}

void BeginMenuFrame() {
    Host_BindBackBuffer();
    ProjectOntoScreen();
    gSceneCamera->BeginUpdate();
    gSceneCamera->Clear(kMenuClearColour, SceneClear::ColourDepth);
}

void RenderShadowMap() {
    if (const CPlayerPed* player = GetCurrentPlayerPed()) {
        gShadowFocus = player->GetPosition();
    }
    // The shadow pass runs RenderScene, which may leave other modes behind. They are saved here
    // and put back even if the pass did not begin, so that the sky and the visible scene start
    // from the state they would have had without shadows.
    const Display::EBlendMode blend = Display::GetBlendMode(0);
    const Display::ECullMode cull = Display::GetCullMode();
    const Display::EDepthMode depth = Display::GetDepthMode();
    if (ShadowMap_BeginPass()) {
        RenderScene();
        ShadowMap_EndPass();
    }
    Display::SetBlendMode(0, blend);
    Display::SetCullMode(cull);
    Display::SetDepthMode(depth);
    ReselectSceneTarget();
}

void RenderSky() {
    SceneRenderState::SetTexture(nullptr);
    if (CWeatherCycle::lightningFlash && !CAttributeZones::IsPlayerSheltered()) {
        CSkyBackground::Render(kWhite, kWhite);
    } else {
        CSkyBackground::Render(gTimeCycle->skyTop, gTimeCycle->skyBottom);
    }
    SetSceneDefaults();
    SetVirtualScreenConstant();
    CCloudLayer::Render();
    CSkyBackground::RenderHorizon();
}

void RenderWorldFrame() {
    SelectSceneTarget();
    BeginWorldFrame();
    if (gGraphicsSettings.shadowsOn) {
        RenderShadowMap();
    }
    RenderSky();
    RenderScene();
}

void DrawMenuLayer() {
    if (!gFrontEnd.menuActive) {
        return;
    }
    SceneRenderState::Set(SceneState::BlendEnable, true);
    SceneRenderState::Set(SceneState::SrcBlend, SceneBlend::SrcAlpha);
    SceneRenderState::Set(SceneState::DestBlend, SceneBlend::InvSrcAlpha);
    FrontEnd_Draw(gFrontEnd);
    CScreenSprite::DrawSolidRect(kWholeScreen, kWhite.WithAlpha(0));
    gTouchControls->FlushQueuedSprites();
}

void StreamingPause_Update() {
    // Until the texts and the level are there, codePause keeps its last value; from then on it
    // follows the stream on each finished frame.
    if (CText::Global().IsLoaded() && CText::Global().HasKey("CDERROR") && gLevelInitialised) {
        CFrameTimer::codePause = UmdIsBusy();
    }
}

// The HUD part and the texts are drawn after the overlay, so it does not darken them. All drawing
// has to precede EndFrame, which ends the camera's update, and the pause is decided before the
// timer moves on.
void FinishFrame() {
    CHudRenderer::DrawAfterFade();
    StreamingPause_Update();
    CTextPrinter::DrawNow();
    CCreditsRoll::Render();
    EndFrame();
    CFrameTimer::Update();
    ++gGameFrameCount;
}

} // namespace

void Game_Frame(bool menuMode) {
    BeginFrameState();
    if (menuMode) {
        FrontEnd_Process(gFrontEnd);
    } else {
        CGame::Process();
    }
    if (!gFrontEnd.loadPending) {
        CSoundFrontEnd::Service();
    }
    CSceneLights::SetFromTimeCycle();

    // Under a solid fade nothing of the world would show, so even during play the frame then takes
    // the cheaper menu path below.
    const bool fadedOut = gCamera.FadeState() == eFadeState::Solid;
    if (fadedOut) {
        CScreenMessages::RefreshBrief();
    }
    // The title menu's last frame has closed the menu, but there is no world to show yet.
    if (gFrontEnd.menuActive || fadedOut || !gLevelInitialised || gWorldSceneHidden) {
        BeginMenuFrame();
    } else {
        RenderWorldFrame();
    }
    DrawFadeOverlay();
    DrawMenuLayer();
    // With a load pending the frame is left open: nothing is presented, the timer does not move on
    // and gGameFrameCount does not rise. Coming from the title menu, RunTitleMenu then starts the
    // level within the same tick.
    if (!gFrontEnd.loadPending) {
        FinishFrame();
    }
}

void SetSceneProjection(float aspectRatio) {
    // The field of view is in degrees and the camera wants the tangent of half of it, hence 360
    // and not 180: 90 degrees gives tan(pi / 4), which is 1.
    gSceneCamera->SetViewWindowForAspect(std::tan(CDrawSettings::fieldOfView * std::numbers::pi_v<float> / 360.0f),
                                         aspectRatio);
}

void SetSceneDefaults() {
    SetDefaultRenderStates();
    gSceneCamera->SetFarClip(gTimeCycle->farClip);
    gSceneCamera->SetFogDistance(gTimeCycle->fogStart);
}

void SetVirtualScreenConstant() {
    const auto width = static_cast<float>(GetScreenWidth());
    const auto height = static_cast<float>(GetScreenHeight());
    Display::SetSceneConstant(Display::EVertexConstant::ScreenDimensions,
                              {width, height, kVirtualScreenWidth, kVirtualScreenHeight});
}

bool BeginWorldFrame() {
    ProjectOntoScreen();
    if (!gSceneCamera->BeginUpdate()) {
        return false;
    }
    gSceneCamera->Clear(CWeatherCycle::backgroundColour, SceneClear::All);
    gCamera.BindRenderCamera(gSceneCamera);
    return true;
}

bool BeginScreenFrame(RgbaColour bottom, RgbaColour top, uint8_t alpha) {
    // The camera exists from CGame::StartUpStage1 to Game_Shutdown; a frame asked for outside that
    // span is refused.
    if (gSceneCamera == nullptr) {
        return false;
    }
    bottom = bottom.WithAlpha(alpha);
    top = top.WithAlpha(alpha);
    // A frame of nothing but 2D: no world to set visibility up for.
    SetSceneProjection(CDrawSettings::UpdateAspectRatio());
    gSceneCamera->Clear(bottom, SceneClear::ColourDepth);
    if (!gSceneCamera->BeginUpdate()) {
        return false;
    }
    CScreenSprite::BeginFrame();
    if (alpha != 0) {
        CScreenSprite::DrawSolidRect4Colours(kWholeScreen, bottom, bottom, top, top);
    }
    return true;
}

void EndFrame() {
    gSceneCamera->EndUpdate();
    gSceneCamera->Present();
    SceneImmediate_NextFrame();
    pglEndFrame();
    // Bindings are forgotten before the delete list is flushed, so that none of them names a
    // texture that is gone.
    Display::ForgetAllBoundTextures();
    Display::FlushTextureDeleteList();
}

// Folds two layers into one rectangle: black for the brightness and the fade colour for the fade,
// each channel weighted by the fade's share of the cover. With brightness 128, fade 128 and a
// channel of 255, the cover is 256 and the channel becomes 127; alpha is 255 - 128 * 128 / 256 =
// 191, and the boost of 15/64 makes it 235.
RgbaColour GetOverlayColour(int32_t brightness, RgbaColour fadeColour, int32_t fadeAlpha) {
    brightness = std::clamp(brightness, kLowestBrightness, kFullBrightness);
    const int32_t cover = kFullBrightness - brightness + fadeAlpha;
    // Full brightness without a fade: there is nothing to cover, and share would divide by zero.
    if (cover == 0) {
        return {0, 0, 0, 0};
    }
    const auto share = [&](uint8_t channel) { return static_cast<uint8_t>(channel * fadeAlpha / cover); };
    const int32_t alpha = std::max(255 - (256 - fadeAlpha) * brightness / 256, 0);
    const auto boosted = static_cast<uint8_t>(std::min(alpha + alpha * 15 / 64, 255));
    return {share(fadeColour.red), share(fadeColour.green), share(fadeColour.blue), boosted};
}

void DrawFadeOverlay() {
    const auto fadeAlpha = SaturatingCast<uint8_t>(gCamera.m_fadeAlpha);
    const bool nothingToDraw = fadeAlpha == 0 && gOptions.brightness >= kFullBrightness;
    // If the loading picture was up at the last call, the rest runs even when paused or with
    // nothing to draw, because gLoadingScreenUp is worked out anew only further down.
    if (!gLoadingScreenUp && (CFrameTimer::IsPaused() || nothingToDraw)) {
        return;
    }
    const bool fadesToPicture = gCamera.m_fadeColourMarker;
    const int32_t brightness = gFrontEnd.menuActive ? kFullBrightness : gOptions.brightness;
    // When the fade goes to a picture, the overlay carries the brightness alone, and the picture
    // itself is blended in with the fade's alpha below.
    CScreenSprite::DrawSolidRect(kWholeScreen,
                                 GetOverlayColour(brightness, gCamera.m_fadeColour, fadesToPicture ? 0 : fadeAlpha));

    const CScreenSprite* picture = LoadingScreen_GetPicture();
    gLoadingScreenUp = fadeAlpha != 0 && picture != nullptr && fadesToPicture;
    if (gLoadingScreenUp) {
        picture->DrawRect(kWholeScreen, kWhite.WithAlpha(fadeAlpha));
    }
    // While frames are recorded, the queued loading work is finished under the cover of the overlay.
    if (pglIsRecording() && fadeAlpha != 0) {
        pglFlushAllJobs();
    }
}
