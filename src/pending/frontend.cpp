#include "frontend/menus/FrontEnd.h"
#include "base/FrameTimer.h"
#include "control/Pad.h"
#include "frontend/CreditsRoll.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/hud/HudTrackers.h"
#include "frontend/hud/Radar.h"
#include "frontend/hud/ScreenMessages.h"
#include "frontend/menus/MapView.h"
#include "frontend/text/ScreenSprite.h"
#include "frontend/text/TextPrinter.h"

void CScreenMessages::ExpireBriefsAndTitle() {}

void CScreenMessages::ClearSmallMessages() {}

void CScreenMessages::AddMessageNext(const TextChar*, uint32_t, uint16_t) {}

void CScreenMessages::AddMessage(const TextChar*, uint32_t, uint16_t) {}

void CScreenMessages::ClearAll() {}

void FrontEnd_RequestOpen(CFrontEnd& frontEnd) {
    frontEnd.openRequest = true;
}

void FrontEnd_Init(CFrontEnd&) {}

// Just enough of a menu to play: it opens when asked to, and A starts a new game from it.
void FrontEnd_Process(CFrontEnd& frontEnd) {
    frontEnd.menuActive |= std::exchange(frontEnd.openRequest, false);
    if (frontEnd.menuActive && CPad::Player().NewState.ButtonA != 0 && CPad::Player().OldState.ButtonA == 0) {
        FrontEnd_EnterGame(frontEnd);
    }
}

void CRadar::RemoveEntityBlips(BlipKind, int32_t) {}

void FrontEnd_EnterGame(CFrontEnd& frontEnd) {
    frontEnd.menuActive = false;
    frontEnd.startGame = true;
    CFrameTimer::ClearUserPause();
}

void FrontEnd_SwapPages(CFrontEnd&) {}

void CScreenMessages::Process() {}

void CCreditsRoll::Init() {}

void CCreditsRoll::Stop() {}

void CCreditsRoll::Render() {}

void CHudRenderer::Init() {}

void CScreenMessages::AddBigMessage(const char16_t*, uint32_t, int) {}

void CHudRenderer::Shutdown() {}

void CHudRenderer::Draw() {}

void CHudRenderer::DrawAfterFade() {}

void CHudTrackers::Init() {}

void CHudTrackers::Process() {}

void CScreenMessages::Init() {}

void CScreenMessages::AddMessageJumpQ(const char16_t*, uint32_t, uint16_t, bool, bool) {}

void CScreenMessages::ClearMessages() {}

void CScreenMessages::Display() {}

bool CHudRenderer::IsBigMessageShowing(int) {
    return false;
}

void CScreenMessages::RefreshBrief() {}

void CRadar::Initialise() {}

void CRadar::LoadSprites() {}

void CRadar::ReleaseAllTiles() {}

void CRadar::AddWaypointBlip(const CVector&) {}

void CScreenMessages::InsertNumbers(const TextChar*, std::initializer_list<int32_t>, std::span<TextChar>) {}

void FrontEnd_Draw(CFrontEnd&) {
    CTextPrinter::SetFontStyle(FontStyle::Standard);
    CTextPrinter::SetCentreOn();
    CTextPrinter::SetCentreSize(kVirtualScreenWidth);
    CTextPrinter::SetBackgroundOff();
    CTextPrinter::SetScale(0.6f, 1.2f);
    CTextPrinter::SetColour({255, 255, 255, 255});
    CTextPrinter::PrintString(u"Press Enter for a new game", kVirtualScreenWidth / 2.0f, kVirtualScreenHeight / 2.0f);
    CTextPrinter::DrawNow();
}

void FrontEnd_DrawLoadingMessage(const char*) {}

void FrontEnd_ReleaseSprites(CFrontEnd&) {}

void FrontEnd_UpdateRenderScale(CFrontEnd&) {}

void CScreenMessages::ClearBigMessageStyle(int) {}

void Settings_Load(CFrontEnd&) {}

void Settings_Save(CFrontEnd&) {}

void CHudRenderer::SetHelpMessage(const TextChar*, bool, bool) {}

void CCreditsRoll::Start(int) {}

void CHudRenderer::ClearBigText(int) {}

void MapView_Update(CMapView&, float) {}

void MapView_Draw(CMapView&) {}
