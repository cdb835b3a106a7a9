#include "frontend/menus/FrontEnd.h"
#include "frontend/CreditsRoll.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/hud/HudTrackers.h"
#include "frontend/hud/Radar.h"
#include "frontend/hud/ScreenMessages.h"

void CScreenMessages::ClearAll() {}

void FrontEnd_RequestOpen(CFrontEnd&) {}

void FrontEnd_Init(CFrontEnd&) {}

void FrontEnd_Process(CFrontEnd&) {}

void CRadar::RemoveEntityBlips(BlipKind, int32_t) {}

void FrontEnd_EnterGame(CFrontEnd&) {}

void FrontEnd_SwapPages(CFrontEnd&) {}

void CScreenMessages::Process() {}

void CCreditsRoll::Init() {}

void CCreditsRoll::Stop() {}

void CCreditsRoll::Render() {}

void CHudRenderer::Init() {}

void CHudRenderer::Shutdown() {}

void CHudRenderer::Draw() {}

void CHudRenderer::DrawAfterFade() {}

void CHudTrackers::Init() {}

void CHudTrackers::Process() {}

void CScreenMessages::Init() {}

void CScreenMessages::Display() {}

void CScreenMessages::RefreshBrief() {}

