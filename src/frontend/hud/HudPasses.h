// The HUD's drawing steps, each in the file of its topic. Only the HUD's own files include this.
#pragma once

#include "base/RgbaColour.h"

#include <cstdint>

namespace HudPass {

/// Milliseconds of this frame's time step, truncated.
uint32_t FrameMs();
/// Bit `bit` of the frame counter, which paces the HUD's blinking.
bool FrameBit(int bit);
bool WidescreenOn();
/// The text sizes that the wide-screen setting narrows.
float NarrowScale(float normal, float narrowed);
RgbaColour WithHudAlpha(RgbaColour colour);

void DrawBriefLine(bool afterFade);
void DrawHelpBox();
/// Styles 0, 7, 2 and 6.
void DrawBigMessages();
/// Styles 3, 4, 5 and 1.
void DrawBigMessagesAfterFade();

void DrawScope();
void DrawSummary();
void DrawChaseRating();
void DrawZoneName();
void DrawVehicleName();
void DrawMissionCounters();
/// The script's texts and rectangles that a fade covers, or the others.
void DrawScriptTexts(bool beforeFade);

} // namespace HudPass
