#include "frontend/menus/FrontEnd.h"
#include "frontend/hud/ScreenMessages.h"

void CScreenMessages::ClearAll() {}

void FrontEnd_RequestOpen(CFrontEnd&) {}

void FrontEnd_Init(CFrontEnd&) {}

void FrontEnd_Process(CFrontEnd&) {}

void FrontEnd_EnterGame(CFrontEnd&) {}

void FrontEnd_SwapPages(CFrontEnd&) {}

void CScreenMessages::Process() {}
