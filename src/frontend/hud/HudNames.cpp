// The names of the zone and the vehicle at the bottom right, and the chase rating.
#include "base/FrameTimer.h"
#include "frontend/Stats.h"
#include "frontend/hud/HudPasses.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/text/Text.h"
#include "frontend/text/TextPrinter.h"
#include "peds/player/PlayerInfo.h"
#include "script/ScriptEngine.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

using Hud = CHudRenderer;
using Printer = CTextPrinter;

constexpr int32_t kFullFade = 1000;
constexpr int32_t kShownMs = 10000;
// Maps the fade of 0 to 1000 onto an alpha of 0 to 255: a fade of 500 gives 127.5.
constexpr float kAlphaPerFade = 0.255f;
constexpr int kPickupStyle = 1;
constexpr int kPlayerFateStyle = 2;
constexpr int kCornerStyle = 6;
constexpr float kChaseShownAbove = 40.0f;
constexpr float kChaseShareOfBest = 0.7f;
constexpr int32_t kChaseNameFrames = 99;

// A name that is already fading out or switching does not count, so the other name's arrival
// leaves its state alone.
bool IsActive(const HudNameDisplay& name) {
    return name.state == HudNameState::Shown || name.state == HudNameState::FadingIn;
}

/// Steps the fade. Returns the alpha, 0 to 255; the caller ends a switch.
float StepFade(HudNameDisplay& name, bool resetsFadeWhenShown) {
    const int32_t ms = static_cast<int32_t>(HudPass::FrameMs());
    switch (name.state) {
    case HudNameState::Off:
        return 0.0f;
    case HudNameState::Shown:
        if (resetsFadeWhenShown) {
            name.fade = kFullFade;
        }
        // This frame still returns full alpha; the fade begins to sink on the next call.
        if (name.timer > kShownMs) {
            name.state = HudNameState::FadingOut;
        }
        return 255.0f;
    case HudNameState::FadingIn:
        name.fade += ms;
        // Overshoot is cut off: at a fade of 980, a frame of 33 ms gives 1013, which becomes 1000
        // and the state Shown.
        if (name.fade <= kFullFade) {
            return static_cast<float>(name.fade) * kAlphaPerFade;
        }
        name.fade = kFullFade;
        name.state = HudNameState::Shown;
        return 255.0f;
    // Both states sink alike and differ only at the end, where FadingOut stops and Switching turns
    // to FadingIn from 0. The text can thus be exchanged while nothing is visible.
    case HudNameState::FadingOut:
    case HudNameState::Switching:
        name.fade -= ms;
        if (name.fade >= 0) {
            return static_cast<float>(name.fade) * kAlphaPerFade;
        }
        name.fade = 0;
        name.state = name.state == HudNameState::Switching ? HudNameState::FadingIn : HudNameState::Off;
        return 0.0f;
    }
    return 0.0f;
}

bool BriefShowing() {
    return Hud::briefText[0] != 0;
}

void PrintName(const TextChar* text, float y, uint8_t alpha) {
    Printer::SetRightJustifyOn();
    Printer::SetRightJustifyWrap(0.0f);
    Printer::SetWrapX(kVirtualScreenWidth);
    Printer::SetPropOn();
    Printer::SetFontStyle(FontStyle::Display);
    Printer::SetScale(HudPass::NarrowScale(0.4752f, 0.42768f), 0.88f);
    Printer::SetColour({220, 220, 220, alpha});
    Printer::SetDropShadowPosition(1);
    // The shadow takes the alpha of the text, so that both fade together.
    Printer::SetDropColour({0, 0, 0, alpha});
    Printer::SetBackgroundColour({0, 0, 0, 0});
    Printer::PrintStringFromBottom(text, 610.0f, y);
}

// The clamp comes before the cast because converting a float outside the byte's range is undefined
// in C++. Fractions are dropped: 127.5 becomes 127.
uint8_t AlphaByte(float alpha) {
    return static_cast<uint8_t>(std::clamp(alpha, 0.0f, 255.0f));
}

// ---- Chase rating ----

void PrintChaseValues(float chase, float best) {
    std::array<char, 128> line = {};
    const char* title = TextString::ToNarrow(CText::LookupGlobal("CHSE"));
    const int32_t now = static_cast<int32_t>(chase);
    const int32_t top = static_cast<int32_t>(best);
    // The comparison uses whole numbers, so 85.2 against a best of 85.7 prints 85 once. A chase
    // value of 60 against a best of 80 prints "60 -80-" after the title.
    if (now == top) {
        std::snprintf(line.data(), line.size(), "%s %d", title, now);
    } else {
        std::snprintf(line.data(), line.size(), "%s %d -%d-", title, now, top);
    }
    std::array<TextChar, 128> text = {};
    TextString::FromAscii(line.data(), text);
    Printer::SetRightJustifyOn();
    Printer::SetRightJustifyWrap(0.0f);
    Printer::SetFontStyle(FontStyle::Compact);
    Printer::SetPropOn();
    Printer::SetScale(0.5f, 0.9f);
    Printer::SetDropShadowPosition(2);
    Printer::SetDropColour({0, 0, 0, 255});
    // Bit 9 changes every 512 units of game time: the darker colour from 0 to 511, the brighter
    // one from 512 to 1023, and so on.
    const bool bright = (CFrameTimer::gameTime >> 9 & 1) != 0;
    Printer::SetColour(bright ? RgbaColour{204, 0, 185, 180} : RgbaColour{178, 0, 162, 180});
    Printer::PrintString(text.data(), 461.0f, 105.46667f);
}

// Shows a rating's name for 100 draws: the one that notices it and 99 more while chaseHold runs
// down. It sets no font, scale or colour, so it has to follow PrintChaseValues, whose settings it
// uses.
void PrintChaseName(float chase) {
    const TextChar* name = CText::LookupGlobal(CStats::GetChaseTextKey(chase));
    if (name != Hud::chaseLastText) {
        Hud::chaseLastText = name;
        Hud::chaseHold = kChaseNameFrames;
    } else if (Hud::chaseHold > 0) {
        --Hud::chaseHold;
    } else {
        return;
    }
    std::array<TextChar, 256> upper = {};
    TextString::ToUpper(upper, name);
    Printer::PrintString(upper.data(), 461.0f, 128.8f);
}

} // namespace

void HudPass::DrawZoneName() {
    const TextChar* name = Hud::zoneName;
    HudNameDisplay& zone = Hud::zone;
    if (name == nullptr) {
        return;
    }
    // Names are compared by pointer, not by their letters.
    if (name != Hud::zoneNameSeen) {
        if (zone.state == HudNameState::Off) {
            zone = {.shown = name, .state = HudNameState::FadingIn, .timer = 0, .fade = 0};
            // The two names give way to each other: whichever is announced from Off sends the
            // other one out.
            if (IsActive(Hud::vehicle)) {
                Hud::vehicle.state = HudNameState::FadingOut;
            }
        } else {
            // The old name stays in `shown` and sinks from its present fade. If the zone changes
            // again meanwhile, the newest name is the one that appears.
            zone.state = HudNameState::Switching;
            zone.timer = 5;
        }
        Hud::zoneNameSeen = name;
    }
    // Taken before StepFade, which may change the state. Switching before and FadingIn after marks
    // the one frame in which the old name has gone and the new one must be put in.
    const bool switching = zone.state == HudNameState::Switching;
    const float alpha = StepFade(zone, true);
    if (switching && zone.state == HudNameState::FadingIn) {
        zone.shown = name;
    }
    if (zone.state == HudNameState::Off && alpha == 0.0f) {
        return;
    }
    if (BriefShowing() || Hud::IsBigMessageShowing(kPickupStyle) || Hud::IsBigMessageShowing(kCornerStyle) ||
        Hud::IsBigMessageShowing(kPlayerFateStyle)) {
        // The fade goes on sinking on later draws even if the message has ended by then. As
        // zoneNameSeen already holds this name, it is not announced again until zoneName changes.
        zone.state = HudNameState::FadingOut;
        return;
    }
    // The time of fading in counts too, so the ten seconds are measured from the announcement and
    // not from full alpha.
    zone.timer += static_cast<int32_t>(FrameMs());
    if (!CScriptEngine::offMapFlag && zone.shown != nullptr) {
        PrintName(zone.shown, 434.0f, AlphaByte(alpha));
    }
}

void HudPass::DrawVehicleName() {
    const TextChar* name = Hud::vehicleName;
    HudNameDisplay& vehicle = Hud::vehicle;
    if (name == nullptr) {
        // Without a vehicle the name vanishes at once, with no fade. Forgetting the noticed name
        // lets the same one be announced again when the player next drives. A null zone name, by
        // contrast, leaves the zone's state untouched.
        Hud::vehicleNameSeen = nullptr;
        vehicle.timer = vehicle.fade = 0;
        vehicle.state = HudNameState::Off;
        return;
    }
    if (name != Hud::vehicleNameSeen) {
        if (vehicle.state == HudNameState::Off) {
            vehicle = {.shown = name, .state = HudNameState::FadingIn, .timer = 0, .fade = 0};
            // DrawInGameElements draws the zone first, so when both names are new in the same
            // frame and both were off, the vehicle's name wins and the zone's fades out again.
            if (IsActive(Hud::zone)) {
                Hud::zone.state = HudNameState::FadingOut;
            }
        } else {
            vehicle.state = HudNameState::Switching;
            vehicle.timer = 0;
        }
        Hud::vehicleNameSeen = name;
    }
    const bool switching = vehicle.state == HudNameState::Switching;
    const float alpha = StepFade(vehicle, false);
    if (switching && vehicle.state == HudNameState::FadingIn) {
        vehicle.shown = name;
        // Starting afresh at the exchange keeps the old name's fade-out from using up the new
        // name's ten seconds.
        vehicle.timer = 0;
    }
    if (vehicle.state == HudNameState::Off && alpha == 0.0f) {
        return;
    }
    // Only the brief line displaces this name; the big messages that push out the zone's name do
    // not.
    if (BriefShowing()) {
        vehicle.state = HudNameState::FadingOut;
        return;
    }
    vehicle.timer += static_cast<int32_t>(FrameMs());
    Printer::SetSlant(0.0f);
    PrintName(vehicle.shown, 416.4f, AlphaByte(alpha));
}

void HudPass::DrawChaseRating() {
    if (!gStats.showChaseOnHud) {
        return;
    }
    const float chase = GetCurrentPlayerInfo().chaseValue;
    const float best = gStats.bestChaseValue;
    // The rating must pass both limits. With a best of 100 it shows above 70; with a best of 50
    // the share is only 35, so the fixed limit of 40 decides.
    if (chase <= kChaseShownAbove || chase <= kChaseShareOfBest * best) {
        Hud::chaseHold = 0;
        return;
    }
    if (CScriptEngine::IsOnMission()) {
        // Hiding the rating ends the name's remaining time, but chaseLastText stays, so the same
        // name does not come up again when the rating returns.
        Hud::chaseHold = 0;
        return;
    }
    PrintChaseValues(chase, best);
    PrintChaseName(chase);
}
