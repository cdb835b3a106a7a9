// The name of the station on screen while the player tunes the radio or a new station starts.

#include <algorithm>
#include <array>
#include <iterator>

#include "audio/manager/AudioManager.h"
#include "audio/music/MusicState.h"
#include "base/FrameTimer.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/text/ScreenSprite.h"
#include "frontend/text/Text.h"
#include "frontend/text/TextPrinter.h"
#include "frontend/text/TextString.h"
#include "vehicles/Vehicle.h"

namespace {

using namespace music_manager;

/// Vehicles whose radio the player cannot tune: the police cars with their own channel and the radio-less ones.
constexpr int16_t kUntunableModels[] = {157, 158, 162, 196, 197, 199};
constexpr uint8_t kStationSteps = 12;
constexpr uint8_t kHighestNamed = 23;
constexpr uint8_t kNameHoldFrames = 60; ///< After a request ends, before the name may show again.
constexpr float kNameY = 22.0f;         ///< Virtual-screen units from the top.
constexpr RgbaColour kTuningColour{77, 155, 210, 255};
constexpr RgbaColour kNameColour{255, 255, 255, 255};
constexpr RgbaColour kShadowColour{0, 0, 0, 255};

constexpr const char* kStationKeys[] = {"FEA_FM0", "FEA_FM1", "FEA_FM2", "FEA_FM3", "FEA_FM4", "FEA_FM5",
                                        "FEA_FM6", "FEA_FM7", "FEA_FM8", "FEA_FM9", "FEA_MP3"};

const char* StationKey(uint8_t station) {
    return station < std::size(kStationKeys) ? kStationKeys[station] : "FEA_NON";
}

bool MayShowName() {
    return CHudRenderer::hudShown && !CFrameTimer::IsPaused() && !gFrontEnd.menuActive;
}

/// The station the player will hear once stepping stops, or above 23 for none.
uint8_t ShownStation(const State& s) {
    const CVehicle* vehicle = FindPlayerVehicleForAudio();
    if (vehicle == nullptr || std::find(std::begin(kUntunableModels), std::end(kUntunableModels),
                                        vehicle->modelIndex) != std::end(kUntunableModels)) {
        return kHighestNamed + 1;
    }
    const uint8_t base = IsAmbient(vehicle->radioStation) ? RadioStation::Off : vehicle->radioStation;
    return base > kHighestNamed ? base : static_cast<uint8_t>((base + s.stepCounter) % kStationSteps);
}

/// Counts the hold down, and up again while the script's track has slot 0; true once it has run out.
bool HoldRunsOut(State& s) {
    if (s.requested) {
        s.nameHold = kNameHoldFrames;
    } else if (s.nameHold > 0) {
        --s.nameHold;
    }
    return s.nameHold == 0 && s.fadeInCounter == kNoFadeIn;
}

void PrintName(uint8_t station, bool tuning) {
    std::array<TextChar, 64> text = {};
    TextString::Copy(text, CText::LookupGlobal(StationKey(station)));
    const bool userTrack = station == RadioStation::UserTracks;
    if (userTrack) {
        std::array<TextChar, 4> dots = {};
        TextString::FromAscii("...", dots);
        TextString::Append(text, dots.data());
    }
    CTextPrinter::SetBackgroundOff();
    CTextPrinter::SetCentreOn();
    CTextPrinter::SetPropOn();
    CTextPrinter::SetFontStyle(FontStyle::Heading);
    CTextPrinter::SetScale(userTrack ? 0.6f : 0.5f, userTrack ? 0.75f : 0.85f);
    CTextPrinter::SetDropShadowPosition(2);
    CTextPrinter::SetDropColour(kShadowColour);
    CTextPrinter::SetColour(tuning ? kTuningColour : kNameColour);
    CTextPrinter::PrintString(text.data(), kVirtualScreenWidth / 2.0f, kNameY);
}

} // namespace

void CMusicManager::DrawStationName() {
    State& s = Get();
    if (!s.initialised || !MayShowName()) {
        return;
    }
    const bool holdOver = HoldRunsOut(s);
    if (s.nameShow > 0) {
        --s.nameShow;
    }
    const uint8_t station = ShownStation(s);
    if (station > kHighestNamed || !holdOver || (s.nameShow == 0 && s.stepCountdown == 0)) {
        return;
    }
    PrintName(station, s.stepCountdown > 0);
}
