/*
 * Both HUD requests return at once and show nothing.
 */
#include "frontend/hud/HudRenderer.h"

void CHudRenderer::ShowPickupMoney(int32_t) {}

void CHudRenderer::StartClothesCountdown() {}
