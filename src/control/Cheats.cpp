// The button sequences, the cheat page, and the cheats that only throw a switch.

#include "control/Cheats.h"

#include "audio/SoundFrontEnd.h"
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "control/CheatSupport.h"
#include "control/Pad.h"
#include "effects/sky/WeatherCycle.h"
#include "frontend/CreditsRoll.h"
#include "frontend/Stats.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/text/Text.h"
#include "peds/Ped.h"
#include "peds/population/PedPopulation.h"
#include "script/ScriptEngine.h"
#include "streaming/cutscene/Cutscene.h"
#include "streaming/modelinfo/FixedModels.h"

#include <algorithm>
#include <utility>

namespace {

// Its 64-bit type makes the addition in ConfirmAndCountCheat a 64-bit one, so the sum can pass the
// int32_t range before it is clamped.
constexpr int64_t kPenalty = 1000;
// FasterGame doubles the time scale while it is below this and then wraps to 1; SlowMotion stops
// halving at kSlowestGame.
constexpr float kFastestGame = 4.0f;
constexpr float kSlowestGame = 0.25f;

using Effect = void (*)();

// The switch is a template argument, so each one gets a plain function whose address fits the
// Effect pointers in the tables. It must therefore be a variable with static storage.
template <bool& Switch>
void Toggle() {
    Switch = !Switch;
    ConfirmAndCountCheat();
}

// Entering the sequence again leaves the switch on, though it is confirmed and charged again. The
// switches used with it here are cleared by ResetAll.
template <bool& Switch>
void SwitchOn() {
    Switch = true;
    ConfirmAndCountCheat();
}

// Writes both flags each time, so choosing one colour cancels the other. Repeating a choice
// doesn't bring the normal paint back; ResetAll does, by clearing both.
template <bool Zero>
void PaintAllCars() {
    CCheats::allCarsColourZero = Zero;
    CCheats::allCarsColour68 = !Zero;
    ConfirmAndCountCheat();
}

void ShowChaseScore() {
    gStats.showChaseOnHud = true;
    ConfirmAndCountCheat();
}

// Calls ConfirmCheat alone, so turning the picture neither marks the game as cheated nor adds to
// the rating penalty.
void ToggleInvertedControls() {
    CCheats::InvertControls = !CCheats::InvertControls;
    ConfirmCheat();
}

void ForceWeather(WeatherType type) {
    CWeatherCycle::ForceWeatherNow(type);
    ConfirmAndCountCheat(CheatText::kWeather);
}

// Some sequences are kept free for later use; the spare ones are confirmed and charged, the reserved ones silent.
void Spare() {
    ConfirmAndCountCheat();
}

void Reserved() {}

// One typed cheat. PushButtonCode compares the codes from last to first, because the pad's history
// starts with the newest press.
struct CheatSequence {
    /// As typed: the face buttons by their letters, the d-pad as U, D, L and R, the left and right shoulder as 1 and 2.
    std::string_view codes;
    Effect effect = nullptr;
};

// All have one length and differ, so none contains another.
constexpr CheatSequence kSequences[] = {
    {"1212UUUU", CCheats::WeaponSet1},
    {"1212UUUR", CCheats::WeaponSet2},
    {"1212UUUD", CCheats::WeaponSet3},
    {"1212UDUD", CCheats::Money},
    {"1212UDLL", CCheats::Armour},
    {"1212UDRR", CCheats::Health},
    {"1212URUR", CCheats::WantedUp},
    {"1212ULUL", CCheats::WantedClear},
    {"1212DDUU", CCheats::ForceWeather0},
    {"1212DDUR", CCheats::ForceWeather4},
    {"1212DDLL", CCheats::ForceWeather1},
    {"1212DDDD", CCheats::ForceWeather2},
    {"1212DDRR", CCheats::ForceWeather3},
    {"1212LRLR", CCheats::SpawnNextVehicle},
    {"1212RRRR", Toggle<CCheats::fastClock>},
    {"1212LRDD", CCheats::BlowUpCars},
    {"1212ULDR", CCheats::RandomPlayerModel},
    {"1212RDRD", CCheats::EveryoneHostile},
    {"1212RDLD", CCheats::PedsAttackPlayer},
    {"1212RDUU", Toggle<CPedPopulation::pedsArmed>},
    {"1212RRUU", CCheats::FasterGame},
    {"1212LLDD", CCheats::SlowMotion},
    {"1212XXXU", Reserved},
    {"1212LRUD", Toggle<CCheats::strongGripOn>},
    {"1212URRU", ShowChaseScore},
    {"1212XXXD", Reserved},
    {"1212DXDX", CCheats::KillPlayer},
    {"1212LUUR", SwitchOn<CCheats::allLightsGreen>},
    {"1212LDDR", SwitchOn<CCheats::aggressiveTraffic>},
    {"1212LLLU", PaintAllCars<false>},
    {"1212LLLD", PaintAllCars<true>},
    {"1212LRRL", [] { CCheats::SpawnVehicle(FixedModel::WorksTruck); }},
    {"1212RLRL", ToggleInvertedControls},
    {"1212DUDU", ToggleInvertedControls},
    {"1212LRUU", Toggle<CCheats::waterDrivingOn>},
    {"1212RULD", CCheats::Passenger},
    {"1212XXXL", Reserved},
    {"1212RUUL", SwitchOn<CCheats::civiliansFollow>},
    {"1212UXUX", Toggle<CPed::bigHeads>},
    {"1212XAXU", Spare},
    {"1212XAXD", Spare},
    {"1212XAXL", Spare},
    {"1212XAXR", Spare},
    {"1212LXRX", CCheats::BikeWheelSize},
    {"1212UAUA", Toggle<CCheats::fullShine>},
    {"1212DADA", [] { CCreditsRoll::Start(0); }},
};

// Evaluated by the compiler, so a bad table stops the build. The size test matters because
// PushButtonCode compares as many history entries as a sequence has codes and would otherwise read
// past the end. Comparing addresses skips only the entry itself: two rows with the same codes
// still fail.
constexpr bool SequencesAreDistinct() {
    for (const CheatSequence& a : kSequences) {
        for (const CheatSequence& b : kSequences) {
            if (a.codes.size() > CPad::kCheatHistorySize || (&a != &b && a.codes.find(b.codes) != a.codes.npos)) {
                return false;
            }
        }
    }
    return true;
}
static_assert(SequencesAreDistinct());

struct PageRow {
    CheatPageEntry entry = CheatPageEntry::WeaponSet1;
    Effect effect = nullptr;
};

// RunCheatByIndex searches by the entry's value, so the order of the rows is free. The slow clock
// has a row here but no sequence in kSequences.
constexpr PageRow kPageRows[] = {
    {CheatPageEntry::WeaponSet1, CCheats::WeaponSet1},
    {CheatPageEntry::WeaponSet2, CCheats::WeaponSet2},
    {CheatPageEntry::WeaponSet3, CCheats::WeaponSet3},
    {CheatPageEntry::WaterDriving, Toggle<CCheats::waterDrivingOn>},
    {CheatPageEntry::Armour, CCheats::Armour},
    {CheatPageEntry::SlowMotion, CCheats::SlowMotion},
    {CheatPageEntry::WantedUp, CCheats::WantedUp},
    {CheatPageEntry::WantedClear, CCheats::WantedClear},
    {CheatPageEntry::AllCarsColourZero, PaintAllCars<true>},
    {CheatPageEntry::AllCarsColour68, PaintAllCars<false>},
    {CheatPageEntry::BlowUpCars, CCheats::BlowUpCars},
    {CheatPageEntry::EveryoneHostile, CCheats::EveryoneHostile},
    {CheatPageEntry::FasterGame, CCheats::FasterGame},
    {CheatPageEntry::SunnyWeather, CCheats::ForceWeather0},
    {CheatPageEntry::CloudyWeather, CCheats::ForceWeather1},
    {CheatPageEntry::RainyWeather, CCheats::ForceWeather2},
    {CheatPageEntry::FoggyWeather, CCheats::ForceWeather3},
    {CheatPageEntry::FastClock, Toggle<CCheats::fastClock>},
    {CheatPageEntry::SlowClock, Toggle<CCheats::slowClock>},
};

} // namespace

void ConfirmCheat(std::string_view key) {
    CHudRenderer::SetHelpMessage(CText::LookupGlobal(key), true, false);
}

void ConfirmAndCountCheat(std::string_view key) {
    ConfirmCheat(key);
    CCheats::CheatsUsed = true;
    // Clamps instead of wrapping: a penalty of 2147483000 plus 1000 is stored as 2147483647.
    gStats.ratingPenalty = SaturatingCast<int32_t>(gStats.ratingPenalty + kPenalty);
}

// Turns the presses of one call into codes. Buttons pressed together are pushed in the order of
// this list, so Y with d-pad up enters the history as Y, then U. The whole list is read before the
// first code is pushed, so a cheat that runs midway can't change which presses count.
void CPad::FeedCheatHistory() {
    const std::pair<char, bool> presses[] = {
        {'Y', IsPressed(&CPadState::ButtonY)},
        {'B', IsPressed(&CPadState::ButtonB)},
        {'A', IsPressed(&CPadState::ButtonA)},
        {'X', IsPressed(&CPadState::ButtonX)},
        {'U', DPadUpPressed()},
        {'D', DPadDownPressed()},
        {'L', DPadLeftPressed()},
        {'R', DPadRightPressed()},
        {'1', IsPressed(&CPadState::LeftShoulder1)},
        {'2', IsPressed(&CPadState::RightShoulder1)},
    };
    for (const auto& [code, pressed] : presses) {
        if (pressed) {
            CCheats::PushButtonCode(*this, code);
        }
    }
}

// The history holds the newest code at index 0. After 1212UDLL it begins L, L, D, U, 2, 1, 2, 1,
// which is the sequence read backwards, so a match means that this very press completed it.
void CCheats::PushButtonCode(CPad& pad, char code) {
    auto& history = pad.CheatHistory;
    // Moves each code one place towards the end and drops the oldest, which frees index 0 for the
    // new one.
    std::shift_right(history.begin(), history.end(), 1);
    history[0] = code;
    // Codes are still recorded during a cutscene, but no cheat runs. A sequence completed there is
    // lost, since the next press shifts it out of place; one only begun there can be finished
    // afterwards.
    if (CutsceneRunning) {
        return;
    }
    for (const CheatSequence& sequence : kSequences) {
        if (std::equal(sequence.codes.rbegin(), sequence.codes.rend(), history.begin())) {
            // Replaces the last code before the effect runs, so the history no longer holds the
            // completed sequence.
            history[0] = CPad::kNoCheatCode;
            sequence.effect();
            return;
        }
    }
}

// Skips the button history and the cutscene test. The sound plays even for an entry without a row,
// which then has no other effect.
void CCheats::RunCheatByIndex(CheatPageEntry entry) {
    CSoundFrontEnd::PlayFrontEndSound(eSoundEvent::MenuBack);
    for (const PageRow& row : kPageRows) {
        if (row.entry == entry) {
            row.effect();
        }
    }
}

// A new switch that should end with the game has to be added to this list, even if it belongs to
// another class. CheatsUsed is not touched here.
void CCheats::ResetAll() {
    CWeatherCycle::ReleaseForcedWeather();
    // Undoes both FasterGame and SlowMotion, which share this one scale.
    CFrameTimer::timeScale = 1.0f;
    for (bool* flag :
         {&fastClock, &civiliansFollow, &aggressiveTraffic, &allLightsGreen, &allCarsColourZero, &allCarsColour68,
          &strongGripOn, &waterDrivingOn, &flyingCarsOn, &flyingBoatsOn, &wheelsOnlyOn,
          &CScriptEngine::remoteFireDetonationOff, &CScriptEngine::remoteContactDetonationOff,
          &CScriptEngine::hornJumpModelsOn, &CPedPopulation::pedsArmed, &CPed::bigHeads, &gStats.showChaseOnHud}) {
        *flag = false;
    }
    CCreditsRoll::Stop();
}

void CCheats::ForceWeather0() {
    ForceWeather(WeatherType::Sunny);
}

void CCheats::ForceWeather1() {
    ForceWeather(WeatherType::Cloudy);
}

void CCheats::ForceWeather2() {
    ForceWeather(WeatherType::Rainy);
}

void CCheats::ForceWeather3() {
    ForceWeather(WeatherType::Foggy);
}

void CCheats::ForceWeather4() {
    ForceWeather(WeatherType::ExtraSunny);
}

void CCheats::FasterGame() {
    // From 1 the scale goes to 2, then 4, then back to 1. After slow motion it climbs from 0.25
    // through 0.5 to 1 first.
    CFrameTimer::timeScale = CFrameTimer::timeScale < kFastestGame ? CFrameTimer::timeScale * 2.0f : 1.0f;
    ConfirmAndCountCheat();
}

void CCheats::SlowMotion() {
    // Halves 1 to 0.5 and then 0.25, where it stays. A further use changes nothing but is still
    // confirmed and charged.
    if (CFrameTimer::timeScale > kSlowestGame) {
        CFrameTimer::timeScale /= 2.0f;
    }
    ConfirmAndCountCheat();
}
