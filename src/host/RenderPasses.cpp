// The order in which a picture of the world is drawn.

#include "host/GameFrame.h"

#include "audio/music/MusicManager.h"
#include "base/RgbaColour.h"
#include "control/camera/Camera.h"
#include "control/camera/CameraTypes.h"
#include "control/touch/TouchscreenControls.h"
#include "display/Display.h"
#include "display/PassThrough.h"
#include "display/RenderModes.h"
#include "display/RenderState.h"
#include "display/SceneConstants.h"
#include "display/Shader.h"
#include "effects/ScanLines.h"
#include "effects/marks/GroundShadows.h"
#include "effects/marks/SkidTrails.h"
#include "effects/marks/WhipLines.h"
#include "effects/marks/WorldMarkers.h"
#include "effects/particles/ParticlePool.h"
#include "effects/scenery/GlassShards.h"
#include "effects/scenery/ScrollingBoards.h"
#include "effects/scenery/WindBlownLitter.h"
#include "effects/sky/CoronaList.h"
#include "effects/sky/DynamicLights.h"
#include "effects/sky/WeatherCycle.h"
#include "effects/water/WaterJets.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/hud/ScreenMessages.h"
#include "frontend/text/ScreenSprite.h"
#include "frontend/text/TextPrinter.h"
#include "gameplay/MissionHudCounters.h"
#include "gameplay/Rampage.h"
#include "gameplay/Ropes.h"
#include "gameplay/garages/GarageSystem.h"
#include "gameplay/pickups/PickupSystem.h"
#include "gameplay/weapons/TargetMarker.h"
#include "gameplay/weapons/WeaponType.h"
#include "host/SceneTargets.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/renderer/BromRenderer.h"
#include "render/renderer/DrawListPasses.h"
#include "render/renderer/Renderer.h"
#include "render/renderer/ShadowMap.h"
#include "render/scene/SceneCamera.h"
#include "render/scene/SceneRenderState.h"
#include "render/world/WorldStream.h"

namespace {

constexpr int32_t kMatrixFloats = 16;

/// Collects the models that the step submits, and draws them.
void DrawAsModelList(void (*step)()) {
    CloseModelListPass();
    step();
    RenderModelDrawList();
}

// Takes the same three steps as DrawAsModelList, but for the part of the world that is kept back
// for the AfterEffects pass.
void DrawLateWorld() {
    CloseWorldListPass();
    cWorldStream::Instance().Draw(WorldPass::AfterEffects);
    RenderWorldDrawList(0);
}

void RenderWorldBegin() {
    SetVirtualScreenConstant();
    CBromRenderer::RenderFrame();
    SetDefaultRenderStates();
    CRenderer::RenderFloatingVehicles();
}

// CaptureScene splits this in two. With effects on, the frame shadows before it are part of the
// captured picture, while cached shadows, skid trails and litter go into the final target after it
// and are missing from the capture.
void RenderGroundMarks() {
    CGroundShadows::RenderFrameShadows();
    CaptureScene();
    CGroundShadows::RenderCachedShadows();
    CSkidTrails::Render();
    CWindBlownLitter::Render();
}

/// From inside a vehicle, its own windows are the nearest thing and so come last.
void RenderWorldAndEntities() {
    if (Render_IsCloseVehicleView()) {
        SetDefaultRenderStates();
        DrawAsModelList(CWorldMarkers::RenderMarkers);
        DrawLateWorld();
        DrawAsModelList(CRenderer::DrawVisibleLists);
    } else {
        DrawAsModelList(CRenderer::DrawVisibleLists);
        DrawLateWorld();
    }
}

void RenderGlassAndRain() {
    Display::SetSceneConstant(Display::EVertexConstant::View, gSceneViewMatrix.Data(), kMatrixFloats);
    DrawAsModelList(CGlassShards::Render);
    CWeatherCycle::RenderRain();
}

void RenderEffects() {
    CWhipLines::Render();
    DrawAsModelList(CWorldMarkers::RenderAll);
    CRopes::Render();
    CCoronaList::Render();
    CParticlePool::Render();
    CTargetMarker::Render();
    CDynamicLights::RenderGlows();
}

// A shadow pass draws only the world with its entities, the water jets, the scrolling boards and
// the first-person vehicle. Leaving out the ground marks also leaves out CaptureScene, so a shadow
// pass neither switches the render target nor touches the captured picture.
void Render3DPass() {
    if (!gShadowPassActive) {
        RenderGroundMarks();
    }
    RenderWorldAndEntities();
    if (!gShadowPassActive) {
        RenderGlassAndRain();
    }
    CWaterJets::RenderAll();
    if (!gShadowPassActive) {
        RenderEffects();
    }
    DrawAsModelList(CScrollingBoards::RenderAll);
    // Comes after the effects, so that the vehicle around the camera is drawn over them.
    DrawAsModelList(CRenderer::RenderFirstPersonVehicle);
}

// The colour is added to the picture, so a tint can only lighten it, and black changes nothing.
void DrawScreenTint(const Display::Float4& colour) {
    Display::SetBlendMode(0, Display::EBlendMode::Additive);
    // The depth of the world is still in the buffer at this point; with the test on, it could
    // reject parts of the quad.
    Display::SetDepthMode(Display::EDepthMode::Off);
    Display::GetPassThroughNoTexShader().Apply();
    Display::SetSceneConstant(Display::EFragmentConstant::Custom1, colour);
    Display::DrawPostProcessQuad(false);
}

// With depth off, the order of drawing alone decides what lies on top. Blending is by source
// alpha: at 0.25, a quarter of the new colour joins three quarters of the old. Render2DPass calls
// this again between groups, because the modules drawn in between may leave other states behind.
void Set2DRenderStates() {
    SceneRenderState::Set(SceneState::DepthTest, false);
    SceneRenderState::Set(SceneState::DepthWrite, false);
    SceneRenderState::Set(SceneState::BlendEnable, true);
    SceneRenderState::Set(SceneState::SrcBlend, SceneBlend::SrcAlpha);
    SceneRenderState::Set(SceneState::DestBlend, SceneBlend::InvSrcAlpha);
}

bool IsScopeView(eCamMode mode) {
    return mode == eCamMode::Sniper || mode == eCamMode::RocketLauncher || mode == eCamMode::MovingSniper ||
           mode == eCamMode::MovingRocketLauncher || mode == eCamMode::PhotoCamera;
}

/// Where the black bars of a scope end at the top and begin at the bottom of the 640 x 448 screen.
struct ScopeBars {
    // The defaults give two bars of no height, which leaves the whole screen open.
    float topEnd = 0.0f;
    float bottomStart = kVirtualScreenHeight;
};
// The launcher's bars are 44 and 448 - 394 = 54 high, leaving 350 open. The rifle's are 14 each,
// leaving 420.
constexpr ScopeBars kLauncherBars{44.0f, 394.0f};
constexpr ScopeBars kRifleBars{14.0f, 434.0f};

void DrawBars(const ScopeBars& bars) {
    constexpr RgbaColour kBlack(0, 0, 0);
    CScreenSprite::DrawSolidRect({0.0f, 0.0f, kVirtualScreenWidth, bars.topEnd}, kBlack);
    CScreenSprite::DrawSolidRect({0.0f, bars.bottomStart, kVirtualScreenWidth, kVirtualScreenHeight}, kBlack);
}

// The camera mode only allows bars; the weapon in hand picks them. In PhotoCamera mode, a weapon
// that is none of the three named here gets no bars.
void DrawScopeBars() {
    const CPlayerPed* player = GetCurrentPlayerPed();
    if (player == nullptr || !IsScopeView(gCamera.ActiveMode())) {
        return;
    }
    const WeaponType weapon = player->CurrentWeapon().type;
    if (weapon == WeaponType::Rocket) {
        DrawBars(kLauncherBars);
    } else if (weapon == WeaponType::SniperRifle || weapon == WeaponType::LaserScope) {
        DrawBars(kRifleBars);
    }
}

void Render2DPass() {
    SetVirtualScreenConstant();
    Set2DRenderStates();
    // The flag decides where the scan lines go: under the HUD when it is set, over it when it is
    // not.
    if (CScanLines::enabled) {
        CScanLines::Render();
    }
    CPickupSystem::DrawMessages();
    if (gCamera.m_wideScreenOn) {
        gCamera.DrawLetterboxBars();
    }
    DrawScopeBars();

    Set2DRenderStates();
    CMusicManager::DrawStationName();
    CRampage::DrawHud();
    CHudRenderer::Draw();
    if (!CScanLines::enabled) {
        CScanLines::Render();
    }
    CMissionHudCounters::PrepareStrings();
    CScreenMessages::Display();

    Set2DRenderStates();
    CGarageSystem::DrawMessage();
    CTextPrinter::DrawNow();
    // Set again in case the text drawing has changed it. The touch controls need it, and they come
    // last so that they lie over everything else.
    SetVirtualScreenConstant();
    gTouchControls->Draw();
}

} // namespace

bool Render_IsCloseVehicleView() {
    return gCamera.ActiveMode() == eCamMode::CloseVehicle;
}

// Draws one picture from start to end: the 3D passes, the camera's filter, the copy to the back
// buffer, the tint and the 2D pass. The scene target must be selected beforehand. A shadow pass
// ends after the 3D part, as it has no picture to bring to the screen.
void RenderScene() {
    SetSceneDefaults();
    RenderWorldBegin();
    Render3DPass();
    if (gShadowPassActive) {
        return;
    }
    // Must come before the resolve, so that the filter works on the scene and leaves the HUD
    // alone.
    gCamera.ProcessScreenFilter();
    // From here on drawing goes to the back buffer, so tint and HUD are not subject to the render
    // scale of the off-screen target.
    ResolveSceneTarget();
    if (gScreenTint) {
        DrawScreenTint(*gScreenTint);
    }
    // 1.0 is the far end, so a 2D step that turns the depth test on is not hidden behind the
    // world.
    Display::ClearDepth(1.0f);
    Render2DPass();
}
