/*
 * Feeds the HUD renderer with the text that follows the player about: the zone name, the vehicle
 * name and the scrolling ticker. Process does one round of this, in which the current vehicle is
 * stored before the vehicle name is worked out from it. The ticker keeps a queue whose front line
 * is the one on show; a line that has scrolled past its end makes way for the next. The names are
 * passed on at every round, with null when there is nothing to name.
 */
#include "frontend/hud/HudTrackers.h"

#include "base/FrameTimer.h"
#include "control/camera/Camera.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/text/Text.h"
#include "gameplay/MissionHudCounters.h"
#include "gameplay/MissionTaxiRide.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/Vehicle.h"
#include "world/ZoneTable.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr int kTitleStyle = 0;
constexpr int kPlayerFateStyle = 2;

// The second kind of zone is searched only when the first finds none, so the first takes
// precedence where both cover the point.
const TextChar* NameOfZoneAt(const CVector& point) {
    const CZone* zone = CZoneTable::FindMapOrInfoZoneAt(point, true, false);
    if (zone == nullptr) {
        zone = CZoneTable::FindMapOrInfoZoneAt(point, false, true);
    }
    return zone != nullptr ? CText::LookupGlobal(zone->name.data()) : nullptr;
}

/// The ticker stands still, ready to scroll in from the right, while something else fills the screen.
bool TickerHeld() {
    return gCamera.m_wideScreenOn || !CHudRenderer::hudShown || CHudRenderer::IsBigMessageShowing(kTitleStyle) ||
           CHudRenderer::IsBigMessageShowing(kPlayerFateStyle);
}

/// The window of the line that is shown, blank where the line has not yet come in.
void ComposeWindow(const TickerLine& line, std::span<TextChar> window) {
    CScreenMessages::TextBuffer text = {};
    CScreenMessages::InsertNumbers(line.text, line.numbers, text);
    const int32_t length = static_cast<int32_t>(TextString::Length(text.data()));
    size_t out = 0;
    // Stopping one short of the window's size leaves room for the terminator. With a scrollPos of
    // -3, a width of 5 and the text "AB", the window is three blanks, then A and B.
    for (int32_t i = 0; i < CScreenTicker::width && out + 1 < window.size(); ++i) {
        const int32_t position = line.scrollPos + i;
        if (position >= length) {
            break;
        }
        window[out++] = position < 0 ? u' ' : text[static_cast<size_t>(position)];
    }
    std::fill(window.begin() + static_cast<std::ptrdiff_t>(out), window.end(), TextChar{0});
}

} // namespace

void CScreenTicker::Init() {
    Clear();
    width = kDefaultWidth;
}

void CScreenTicker::Clear() {
    lines.fill({});
}

void CScreenTicker::Update() {
    if (lines[0].text == nullptr) {
        CHudRenderer::DrawTickerText(u"");
        return;
    }
    if (lines[0].scrollPos >= lines[0].endPos) {
        // Moving the lines forward leaves the last entry's old contents in place, so it is blanked
        // to keep that line from showing twice.
        std::move(lines.begin() + 1, lines.end(), lines.begin());
        lines.back() = {};
        if (lines[0].text != nullptr) {
            CScreenMessages::AddToPreviousBriefs(lines[0].text, lines[0].numbers, nullptr);
        }
    }
    TickerLine& line = lines[0];
    // The shift may have emptied the queue, so the front has to be tested again before its text is
    // used.
    if (line.text == nullptr) {
        CHudRenderer::DrawTickerText(u"");
        return;
    }
    CScreenMessages::TextBuffer window = {};
    ComposeWindow(line, window);
    CHudRenderer::DrawTickerText(window.data());
    const uint32_t now = CFrameTimer::gameTime;
    if (TickerHeld()) {
        // Starts the line over from beyond the right edge, so a line interrupted halfway is shown
        // again in full. Renewing the step time on each held call delays the first step by a whole
        // interval after release.
        line.scrollPos = static_cast<int16_t>(-static_cast<int16_t>(width) - kLeadIn);
        line.nextStepTime = now + line.stepInterval;
    } else if (now > line.nextStepTime) {
        // At most one character per call, timed from now and not from the missed moment, so a long
        // frame slows the text instead of making it jump.
        ++line.scrollPos;
        line.nextStepTime = now + line.stepInterval;
    }
}

void CHudTrackers::Init() {
    CMissionHudCounters::Init();
    CScreenTicker::Init();
    currentVehicle = nullptr;
}

void CHudTrackers::Process() {
    UpdateZoneName();
    CMissionHudCounters::TickClock();
    CScreenTicker::Update();
    const CPlayerPed* ped = GetCurrentPlayerPed();
    currentVehicle = ped != nullptr ? ped->OccupiedVehicle() : nullptr;
    UpdateVehicleName();
}

void CHudTrackers::UpdateZoneName() {
    const CPlayerInfo& player = GetCurrentPlayerInfo();
    // The position is asked for only when there is a ped.
    CHudRenderer::SetZoneName(player.ped != nullptr ? NameOfZoneAt(player.GetPosition()) : nullptr);
}

void CHudTrackers::UpdateVehicleName() {
    const CVehicle* vehicle = currentVehicle.Get();
    // The taxi of a taxi ride mission goes unnamed, just as being on foot does.
    if (vehicle == nullptr || CMissionTaxiRide::IsRideTaxi(*vehicle)) {
        CHudRenderer::SetVehicleName(nullptr);
        return;
    }
    const auto* info = static_cast<const CVehicleModelInfo*>(vehicle->GetModelInfo());
    CHudRenderer::SetVehicleName(info != nullptr ? CText::LookupGlobal(info->gameName) : nullptr);
}
