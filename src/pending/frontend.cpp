#include "base/FrameTimer.h"
#include "control/Pad.h"
#include "frontend/CreditsRoll.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/menus/MapView.h"
#include "frontend/text/ScreenSprite.h"
#include "frontend/text/TextPrinter.h"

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

void FrontEnd_EnterGame(CFrontEnd& frontEnd) {
    frontEnd.menuActive = false;
    frontEnd.startGame = true;
    CFrameTimer::ClearUserPause();
}

void FrontEnd_SwapPages(CFrontEnd&) {}

void CCreditsRoll::Init() {}

void CCreditsRoll::Stop() {}

void CCreditsRoll::Render() {}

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

void Settings_Load(CFrontEnd&) {}

void Settings_Save(CFrontEnd&) {}

void CCreditsRoll::Start(int) {}

void MapView_Update(CMapView&, float) {}

void MapView_Draw(CMapView&) {}
