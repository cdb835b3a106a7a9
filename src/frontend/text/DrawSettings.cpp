/*
 * Recomputes the shared aspect ratio on request, so a changed wide-screen option takes effect at
 * the next call.
 */
#include "frontend/text/DrawSettings.h"

#include "display/Display.h"
#include "frontend/menus/Options.h"

float CDrawSettings::UpdateAspectRatio() {
    constexpr float kWideScreenAspectRatio = 1.7777778f;
    aspectRatio = gOptions.wideScreen ? kWideScreenAspectRatio : Display::GetAspectRatio();
    return aspectRatio;
}
