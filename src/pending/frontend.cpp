#include "frontend/menus/FrontEnd.h"

void FrontEnd_RequestOpen(CFrontEnd&) {}

void FrontEnd_Init(CFrontEnd&) {}

void FrontEnd_Process(CFrontEnd&) {}

void FrontEnd_EnterGame(CFrontEnd&) {}

void FrontEnd_SwapPages(CFrontEnd&) {}
