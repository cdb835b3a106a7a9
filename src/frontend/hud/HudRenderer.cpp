/*
 * Loads the HUD's sprites, resets the shared static state and decides when and in what order the
 * drawing steps run. Draw moves the HUD's alpha, then draws the in-game elements, the blip markers
 * and the texts; DrawAfterFade adds the texts that stand over a screen fade. The brief line goes
 * to one of these two passes, chosen by briefAfterFade. Init has to come before the first Draw,
 * because it loads the sprites, and they stay loaded through Shutdown.
 */
#include "frontend/hud/HudRenderer.h"

#include "base/FrameTimer.h"
#include "control/camera/Camera.h"
#include "display/RenderState.h"
#include "frontend/hud/HudLayout.h"
#include "frontend/hud/HudPasses.h"
#include "frontend/hud/Radar.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/menus/MapView.h"
#include "frontend/menus/Options.h"
#include "frontend/text/TextPrinter.h"
#include "render/scene/SceneTexture.h"
#include "streaming/TexDictionaryPool.h"

#include <algorithm>

namespace {

using Hud = CHudRenderer;

// Must match the place of "hud_radardisc" in kSpriteNames, counted from 0; a name inserted before
// it would shift the slot.
constexpr int kRadarDiscSprite = 50;
constexpr int kNoRadar = 2;
constexpr int kBlipsOnly = 1;
constexpr uint8_t kDimmedAlpha = 100;
constexpr uint8_t kAlphaStep = 8;
constexpr float kClothesCountdownSeconds = 1.0f;

/// The HUD's pictures by sprite slot; null leaves a slot empty. The first 37 follow the weapon types.
constexpr const char* kSpriteNames[Hud::kNumSprites] = {
    "hud_fist",
    "hud_Brass-Knuckles",
    "hud_chisel",
    "hud_hockey",
    "hud_baton",
    "hud_knife",
    "hud_bat",
    "hud_axe",
    "hud_cleaver",
    "hud_machete",
    "hud_katana",
    "hud_chainsaw",
    "hud_grenade",
    "hud_rem_gren",
    "hud_teargas",
    "hud_molotov",
    nullptr,
    "hud_pistol",
    "hud_python",
    "hud_shotgun",
    "hud_spaz",
    "hud_stubbs",
    "hud_tec9",
    "hud_uzi2",
    "hud_mac_10",
    "hud_mp5",
    "hud_m4",
    "hud_ak47",
    "hud_sniper",
    "hud_sniper2",
    "hud_rpg",
    "hud_flame",
    "hud_m60",
    "hud_minigun",
    "hud_detonator",
    nullptr,
    "hud_camera",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "hud_siterocket",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "hud_radardisc",
    "hud_radardiscback",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "hud_bar_inside1dark",
    "hud_bar_inside2dark",
    "hud_numbers",
    "hud_bar_inside1",
    "hud_bar_inside2",
    "hud_bar_outline",
    "hud_sitesniper",
    "hud_siteM16",
    "hud_sitelaser",
    "hud_laserdot",
    "hud_viewfinder_128",
    "hud_spare",
    "hud_rem_gren",
};

// The reference is taken only when the dictionary is first loaded, so a repeated Init finds the
// slot and adds no second one.
int FindOrLoadHudDictionary() {
    int slot = CTexDictionaryPool::FindSlot("hud");
    if (slot == CTexDictionaryPool::kNoSlot) {
        slot = CTexDictionaryPool::AddSlot("hud");
        CTexDictionaryPool::LoadDictionaryFile(slot, "Models/HUD.TXD");
        CTexDictionaryPool::AddRef(slot);
    }
    return slot;
}

void ResetState() {
    Hud::ResetMessages();
    for (Hud::TextBuffer& buffer : Hud::bigTextLast) {
        buffer.fill(0);
    }
    // ResetMessages empties the texts but not the runs. A run left above 0 would make
    // SetBigMessageText refuse the first new text of that style.
    Hud::bigRun = {};
    Hud::bigRise = {};
    Hud::bigAlpha = {};
    Hud::presencePhase = HudPresencePhase::Starting;
    Hud::presenceHoldTime = 0;
    Hud::presenceOffset = 0.0f;
    Hud::presencePause = 0.0f;
    Hud::briefAfterFade = false;
    Hud::briefShown = false;
    Hud::cutsceneBriefMark = Hud::cutsceneBriefMarkAfterFade = false;
    Hud::hudShown = true;
    Hud::blipMarkersShown = true;
    Hud::helpOverWidescreen = false;
    Hud::aimingView = false;
    Hud::flashingElement = HudElement::None;
    Hud::clockAlarm = {};
    Hud::scopePulse = 0;
    Hud::dimFrames = 0;
    Hud::barFlashCountdown = 50;
    Hud::counterSeen = {};
    Hud::counterBlink = {};
    Hud::timerSeen = false;
    Hud::timerBlink = 0;
    Hud::chaseHold = 0;
    Hud::chaseLastText = nullptr;
}

/// The viewfinder pulls the HUD's alpha down; it climbs back afterwards.
void MoveHudAlpha() {
    // The sum is done in int and clamped before it goes back to a byte. From 209 the alpha takes
    // 14 frames to reach 100: thirteen steps lead to 105, and the last is cut at 100. The way back
    // also takes 14 frames, through 204 to 209.
    if (Hud::dimFrames > 0) {
        --Hud::dimFrames;
        if (Hud::hudAlpha > kDimmedAlpha) {
            Hud::hudAlpha = static_cast<uint8_t>(std::max<int>(Hud::hudAlpha - kAlphaStep, kDimmedAlpha));
        }
    } else if (Hud::hudAlpha < Hud::kFullAlpha) {
        Hud::hudAlpha = static_cast<uint8_t>(std::min<int>(Hud::hudAlpha + kAlphaStep, Hud::kFullAlpha));
    }
}

void DrawRadarDisc() {
    const HudArea radar = GetHudArea(HudAreaKind::Radar);
    // The disc reaches a little beyond the radar on each side, in proportion to its size: 2 units
    // for a radar 240 wide and 160 high.
    const float marginX = 2.0f * radar.width / 240.0f;
    const float marginY = 2.0f * radar.height / 160.0f;
    const float left = Hud::GetRadarLeft();
    const float top = Hud::GetRadarTop();
    Hud::hudSprites[kRadarDiscSprite].DrawRect(
        {left - marginX, top - marginY, left + Hud::GetRadarWidth() + marginX, top + Hud::GetRadarHeight() + marginY},
        {255, 255, 255, 255});
}

void DrawRadarPart() {
    if (gOptions.radarMode != kNoRadar && !Hud::aimingView) {
        // A flashing radar is left out for eight frames and drawn for the next eight; otherwise it
        // is drawn in every frame.
        if (Hud::flashingElement != HudElement::Radar || HudPass::FrameBit(3)) {
            CScreenSprite::ResetScale();
            CRadar::DrawRadar();
            CScreenSprite::ResetScale();
            // The disc comes after the radar and before the blips, so it cannot cover a blip. The
            // blips-only mode leaves out just this step.
            if (gOptions.radarMode != kBlipsOnly) {
                DrawRadarDisc();
            }
            CRadar::DrawAllBlips();
        }
    }
    // Stands outside the conditions so that it is cleared even when no radar is drawn. It has to
    // happen before DrawMessages, whose brief line reports itself through this flag.
    Hud::briefShown = false;
}

/// Everything but the texts, which the widescreen bars hide.
void DrawInGameElements() {
    HudPass::DrawScope();
    HudPass::DrawSummary();
    CTextPrinter::DrawNow();
    HudPass::DrawChaseRating();
    HudPass::DrawZoneName();
    HudPass::DrawVehicleName();
    if (Hud::valuesShown) {
        Hud::DrawClock();
    }
    HudPass::DrawMissionCounters();
    DrawRadarPart();
}

void DrawMessages() {
    HudPass::DrawScriptTexts(true);
    // DrawAfterFade makes the opposite test, so the line is not drawn twice in a frame.
    if (!Hud::briefAfterFade) {
        HudPass::DrawBriefLine(false);
    }
    HudPass::DrawHelpBox();
    HudPass::DrawBigMessages();
}

} // namespace

uint32_t HudPass::FrameMs() {
    return CFrameTimer::TimeStepMs();
}

// Bit n changes every 2 to the power n frames, so bit 3 gives eight frames off and eight on.
bool HudPass::FrameBit(int bit) {
    return (CFrameTimer::frameCounter >> bit & 1) != 0;
}

bool HudPass::WidescreenOn() {
    return gCamera.m_wideScreenOn;
}

float HudPass::NarrowScale(float normal, float narrowed) {
    return gOptions.wideScreen ? narrowed : normal;
}

// The colour's own alpha is replaced, not scaled.
RgbaColour HudPass::WithHudAlpha(RgbaColour colour) {
    colour.alpha = Hud::hudAlpha;
    return colour;
}

void CHudRenderer::Init() {
    // LoadPng gets only a name, so the HUD's dictionary has to be the current one while the
    // sprites load. The push and the pop belong together: they give the caller its own dictionary
    // back.
    CTexDictionaryPool::PushCurrent();
    CTexDictionaryPool::SetCurrent(FindOrLoadHudDictionary());
    for (int slot = 0; slot < kNumSprites; ++slot) {
        if (kSpriteNames[slot] != nullptr) {
            hudSprites[slot].LoadPng(kSpriteNames[slot]);
        }
    }
    ResetState();
    // Shutdown keeps the texture, so a later Init skips the search and takes no further reference.
    if (laserDotTexture == nullptr) {
        laserDotTexture = SceneTexture::Find("laserdot", TextureLoadMode::Immediate);
    }
    CTexDictionaryPool::PopCurrent();
}

void CHudRenderer::Shutdown() {
    ResetState();
}

void CHudRenderer::Draw() {
    // Leaving here also halts MoveHudAlpha, so a dimming under way resumes where it stopped once
    // the HUD is drawn again. The return comes before the sampler is changed, so there is nothing
    // to restore.
    if ((gMapView != nullptr && gMapView->active) || !gOptions.showHud) {
        return;
    }
    // Clamping stops filtering at a sprite's edge from picking up pixels of the opposite edge. The
    // repeating mode is set again at the end for whatever is drawn next.
    Display::SetSamplerMode(0, Display::ESamplerMode::ClampLinear);
    MoveHudAlpha();
    if (!HudPass::WidescreenOn() && hudShown) {
        DrawInGameElements();
    }
    if (blipMarkersShown && !HudPass::WidescreenOn()) {
        CRadar::PlaceBlipMarkers();
    }
    // A pause by the user hides the texts here and in DrawAfterFade, while the other elements are
    // still drawn.
    if (!CFrameTimer::userPause) {
        DrawMessages();
    }
    Display::SetSamplerMode(0, Display::ESamplerMode::RepeatLinear);
}

void CHudRenderer::DrawAfterFade() {
    if (CFrameTimer::userPause) {
        return;
    }
    if (briefAfterFade) {
        HudPass::DrawBriefLine(true);
    }
    HudPass::DrawScriptTexts(false);
    HudPass::DrawBigMessagesAfterFade();
}

void CHudRenderer::StartClothesCountdown() {
    gFrontEnd.clothesCountdown = kClothesCountdownSeconds;
}
