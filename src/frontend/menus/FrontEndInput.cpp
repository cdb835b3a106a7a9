/*
 * Turns one frame of pad and touch input into menu changes. FrontEnd_ProcessInput gathers the
 * presses into a MenuInput, moves the selection, lets the title screens take the confirmation
 * while they last, and then handles confirm, back, sliders and left/right in that order. A
 * confirmation goes through Confirm to RunAction, which picks the work by the entry's action. The
 * rating prompt can cut in before a game is loaded, resumed or started; flags in gMenu record what
 * it interrupted, and CarryOnAfterRating picks that up. Option changes go straight into gOptions,
 * and Settings_Save is called separately to store them.
 */
#include "frontend/menus/FrontEnd.h"

#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "control/Cheats.h"
#include "control/GamePad.h"
#include "control/Pad.h"
#include "control/touch/TouchscreenControls.h"
#include "frontend/menus/MapView.h"
#include "frontend/menus/MenuState.h"
#include "frontend/menus/Options.h"
#include "host/GameState.h"
#include "host/HostBridge.h"
#include "host/LoadingImage.h"
#include "host/LoadingScreen.h"
#include "host/Telemetry.h"
#include "host/save/SaveGame.h"
#include "peds/player/PlayerInfo.h"
#include "script/ScriptEngine.h"
#include "streaming/DataFileLoader.h"

#include <cstdio>

namespace {

// The least time between two steps of a slider while the d-pad is held, which comes to fewer than
// seven steps a second.
constexpr uint32_t kSliderRepeatMs = 150;
constexpr float kLegalTimeout = 5.0f; ///< Seconds before a legal picture goes by itself.
constexpr int32_t kRatingEvery = 3;   ///< Launches between offers to rate the game.
constexpr int32_t kNumRadioStations = 11;
constexpr int32_t kLastRadioStation = kNumRadioStations - 1;
constexpr int32_t kNumLinks = 3;

/// From the entry's parameter to the cheat that it runs.
constexpr CheatPageEntry kCheatByParam[] = {
    CheatPageEntry::WeaponSet1,   CheatPageEntry::WeaponSet1,   CheatPageEntry::WeaponSet2,
    CheatPageEntry::WeaponSet3,   CheatPageEntry::WaterDriving, CheatPageEntry::Armour,
    CheatPageEntry::WantedUp,     CheatPageEntry::WantedClear,  CheatPageEntry::FasterGame,
    CheatPageEntry::SlowMotion,   CheatPageEntry::SunnyWeather, CheatPageEntry::CloudyWeather,
    CheatPageEntry::RainyWeather, CheatPageEntry::FoggyWeather, CheatPageEntry::FastClock,
    CheatPageEntry::SlowClock,
};

int32_t gMultiplayerOption = 0; ///< Of pages that no path reaches.
int32_t gGameType = 0;

// One frame's presses after the rules of ReadMenuInput, so the later steps need not ask again
// whether the map is open or the page is still fading.
struct MenuInput {
    bool down = false;
    bool up = false;
    bool confirm = false;
    bool back = false;
    bool left = false;
    bool right = false;
};

bool MapOpen() {
    return gMapView != nullptr && gMapView->active;
}

// Pages on which the A button does not confirm. A touch confirmation still does, because
// ReadMenuInput adds it after this test.
bool IsInformationPage(int32_t page) {
    return page == MenuPage::Statistics || page == MenuPage::Briefs || page == MenuPage::EditOnFoot ||
           page == MenuPage::EditDriving || page == MenuPage::ControlsHelp || page == MenuPage::HelpHistory;
}

// PlayConfirmationSound and Confirm share this test for cloud slots, so the refusal sound and the
// refusal itself agree.
bool CloudUsable() {
    return Account_IsSignedIn() && Account_IsNetworkReachable();
}

MenuInput ReadMenuInput(CFrontEnd& frontEnd) {
    CPad& pad = CPad::Player();
    MenuInput input;
    // Touch code leaves its taps in gMenu. Reading and clearing in one step makes each tap count
    // for one frame; a flag left set would act again on the next.
    const bool touchBack = std::exchange(gMenu.touchBack, false);
    const bool touchConfirm = std::exchange(gMenu.touchConfirm, false);
    if (touchBack) {
        // A tap on back ends any drag of the scroll list, so the list does not go on following
        // that touch.
        gMenu.scrollList.touch = MenuDrag::kNoTouch;
    }
    // The selection stays where it is during the title screens and while the map is open.
    const bool navigate = gMenu.ready && !MapOpen();
    input.down = navigate && (CPad::MenuStickDown() || pad.DPadDownPressed());
    input.up = navigate && (CPad::MenuStickUp() || pad.DPadUpPressed());
    const bool aPressed = pad.IsPressed(&CPadState::ButtonA);
    if (MapOpen()) {
        if (aPressed) {
            frontEnd.showMapLegend = !frontEnd.showMapLegend;
            FrontEnd_PlaySound(FrontEndSound::Select);
        }
    } else {
        // pageFade has to reach 255 first, so a press made while a page is still fading in is
        // dropped and cannot run on into the page that has just opened.
        input.confirm = aPressed && frontEnd.pageFade > 254 && !IsInformationPage(frontEnd.currentPage);
    }
    input.confirm = input.confirm || touchConfirm;
    if (frontEnd.currentPage == MenuPage::Credits && aPressed) {
        input.confirm = false;
        // On the credits page A goes back on every second press: a counter at 0 becomes 1 and
        // nothing happens, then 2 and the page is left. The confirmation is cleared so that the
        // page's entry does not run as well.
        input.back = ++gMenu.creditsPresses % 2 == 0;
    }
    const bool bPressed = pad.IsPressed(&CPadState::ButtonB) || pad.IsPressed(&CPadState::Select);
    // With the map open, B asks the map to close and leaves the page alone. On MainTop it does
    // nothing.
    if (bPressed && frontEnd.currentPage != MenuPage::MainTop) {
        if (MapOpen()) {
            gMapView->closeRequest = true;
        } else {
            input.back = true;
        }
    }
    input.back = input.back || touchBack;
    // Left and right are not held back by navigate; during the title screens FrontEnd_ProcessInput
    // returns before they are used.
    input.right = CPad::MenuStickRight() || pad.DPadRightPressed();
    input.left = CPad::MenuStickLeft() || pad.DPadLeftPressed();
    if (input.down || input.up) {
        FrontEnd_PlaySound(FrontEndSound::Move);
    }
    return input;
}

// Whether the selection may rest on an entry when it wraps upwards. Back entries are left out, as
// are the end mark, text lines and hidden entries.
bool IsSelectable(const CMenuEntry& entry) {
    return entry.action != eMenuAction::End && entry.action != eMenuAction::TextLine && !entry.IsBack() &&
           !FrontEnd_IsHiddenEntry(entry);
}

int32_t FirstSelectable(const CMenuPage& page) {
    return page.entries[0].action == eMenuAction::TextLine ? 1 : 0;
}

// Moves by one visible row and wraps at both ends. A negative selectedEntry means that no row is
// selected, and it stays that way.
void MoveSelection(CFrontEnd& frontEnd, const MenuInput& input) {
    if (frontEnd.currentPage == MenuPage::JoinGame || frontEnd.selectedEntry < 0) {
        return;
    }
    const CMenuPage& page = GetMenuPage(frontEnd.currentPage);
    const int32_t count = page.CountEntries();
    const int32_t first = FirstSelectable(page);
    if (input.down) {
        int32_t next = frontEnd.selectedEntry + 1;
        // Passes over hidden entries: with entry 3 hidden, down from 2 goes to 4.
        while (next < count && FrontEnd_IsHiddenEntry(page.entries[next])) {
            ++next;
        }
        // The two limits are tested before the entry is read, so the table is not read past its
        // end. A back entry counts as the end of the list.
        const bool wraps = next >= count || next >= static_cast<int32_t>(CMenuPage::kMaxEntries) ||
                           page.entries[next].action == eMenuAction::End || page.entries[next].IsBack();
        frontEnd.selectedEntry = wraps ? first : next;
    } else if (input.up) {
        if (frontEnd.selectedEntry <= first) {
            int32_t last = count - 1;
            // Looks for the last usable row from the bottom up. With text at 0, choices at 1 to 3
            // and a back entry at 4, up from 1 lands on 3.
            while (last > first && !IsSelectable(page.entries[last])) {
                --last;
            }
            // On a page with no usable row this falls back to first; a count of 0 would otherwise
            // give -1.
            frontEnd.selectedEntry = std::max(last, first);
        } else {
            int32_t previous = frontEnd.selectedEntry - 1;
            while (previous > first && FrontEnd_IsHiddenEntry(page.entries[previous])) {
                --previous;
            }
            frontEnd.selectedEntry = previous;
        }
    }
}

/// True while the title screens still take the confirmation.
bool RunLegalTimer(bool& confirm) {
    // A timer at 0 is stopped, and then only a confirmation moves the title screens on.
    // AdvanceLegalStage starts it when it loads a picture.
    if (gMenu.legalTimer > 0.0f) {
        gMenu.legalTimer += gTickSeconds;
    }
    const bool advance = confirm || gMenu.legalTimer > kLegalTimeout;
    if (advance) {
        gMenu.legalTimer = 0.0f;
    }
    if (gMenu.ready) {
        return false;
    }
    // Starts the fade that DrawTitleScreens runs down, and the stage changes at its middle. While
    // one fade is running, another press does not start it again.
    if (advance && gMenu.legalFade <= 0.0f) {
        gMenu.legalFade = 1.0f;
    }
    confirm = false;
    return true;
}

bool IsSlotEmpty(int32_t slot) {
    return SaveGame_GetSlotState(slot) == SaveSlotState::Empty;
}

void StartMissionJump(const CMenuEntry& entry) {
    gMenu.missionJump = entry.param;
    // Builds the name from the entry's number, so 12 gives MSSK12. snprintf keeps within the array
    // and ends the text with a zero.
    std::snprintf(CScriptEngine::JumpMissionName.data(), CScriptEngine::JumpMissionName.size(), "MSSK%d", entry.param);
}

/// The cheat and vehicle entries act before the page changes, and only in a game with a player.
void RunImmediateActions(CFrontEnd& frontEnd, const CMenuEntry& entry) {
    if (entry.action == eMenuAction::MissionJump) {
        StartMissionJump(entry);
    } else if (entry.action == eMenuAction::Cheat && Game_IsInGame() && entry.param >= 1 &&
               entry.param < static_cast<int32_t>(std::size(kCheatByParam))) {
        // The test above lets through 1 to 15; element 0 of the table only fills its place, so
        // that a parameter can be used as the index directly.
        CCheats::RunCheatByIndex(kCheatByParam[entry.param]);
        FrontEnd_Resume(frontEnd);
    } else if (entry.action == eMenuAction::Vehicle && Game_IsInGame() && GetCurrentPlayerPed() != nullptr) {
        // Must be set before the call below, which takes no argument.
        CCheats::nextVehicleModel = entry.param;
        CCheats::SpawnNextVehicle();
        FrontEnd_Resume(frontEnd);
    }
}

// Runs before the action and works out from the current page and slot states whether the choice
// will be refused. It changes no page itself, but stops the radio preview when the audio page is
// left through its own entry.
void PlayConfirmationSound(const CFrontEnd& frontEnd, const CMenuEntry& entry) {
    switch (entry.action) {
    // Sliders and the entries that act at once get no confirmation sound.
    case eMenuAction::Brightness:
    case eMenuAction::ViewDistance:
    case eMenuAction::MusicVolume:
    case eMenuAction::EffectsVolume:
    case eMenuAction::QuietStep:
    case eMenuAction::MshSlider:
    case eMenuAction::CameraPitchSlider:
    case eMenuAction::Silent:
    case eMenuAction::MissionJump:
    case eMenuAction::Cheat:
    case eMenuAction::Vehicle:
    case eMenuAction::DdSlider:
    case eMenuAction::SpareSlider:
    case eMenuAction::EnaSlider:
    case eMenuAction::LookSensitivity:
        return;
    default:
        break;
    }
    // Entries that lead out of the page are known by their text key, not by their action, so a
    // change of key has to be made here too.
    const bool leaving = entry.text == "FEDS_TB" || entry.text == "FESZ_CA";
    if ((entry.action == eMenuAction::OpenPage || entry.action == eMenuAction::RescanSlots) && leaving) {
        if (frontEnd.currentPage == MenuPage::Audio) {
            FrontEnd_StopRadioPreview();
        }
        return FrontEnd_PlaySound(FrontEndSound::Select);
    }
    bool refused = false;
    // Saving is refused for a cloud slot that cannot be reached, whether it is empty or not;
    // deleting and loading are refused for an empty slot.
    if (frontEnd.currentPage == MenuPage::SaveList && entry.IsSaveSlot()) {
        refused = IsCloudSlot(entry.SaveSlot()) && !CloudUsable();
    } else if ((frontEnd.currentPage == MenuPage::DeleteList && entry.IsSaveSlot()) ||
               entry.action == eMenuAction::ChooseLoadSlot) {
        refused = IsSlotEmpty(entry.SaveSlot());
    }
    FrontEnd_PlaySound(refused ? FrontEndSound::Refused : FrontEndSound::Select);
}

// Does nothing on a page without a parent. Otherwise the parent opens with the row that
// FrontEnd_ParentEntryOf names, not always at the top.
void GoToParent(CFrontEnd& frontEnd) {
    const CMenuPage& page = GetMenuPage(frontEnd.currentPage);
    const int32_t parent = FrontEnd_ParentOf(frontEnd, page);
    if (parent != CMenuPage::kNoParent) {
        FrontEnd_OpenPage(frontEnd, parent, FrontEnd_ParentEntryOf(frontEnd, page));
    }
}

void EnterEditor(int32_t page) {
    if (gTouchControls != nullptr &&
        (page == MenuPage::EditOnFoot || page == MenuPage::EditDriving || page == MenuPage::EditFlying)) {
        // Taken before the page opens, so it holds the layout as it was before any editing.
        gTouchControls->SnapshotLayout();
    }
}

/// Opens a page through an entry, with what some pages need on the way in.
void OpenTarget(CFrontEnd& frontEnd, int32_t target) {
    if (target == MenuPage::Loading) {
        // The continue entry picks no slot, so the last one used is filled in here. Coming from
        // LoadConfirm, the slot was chosen earlier.
        if (frontEnd.currentPage == MenuPage::MainTopContinue) {
            frontEnd.chosenSlot = gOptions.lastSaveSlot;
        }
        // Set before the prompt is tried, because an open prompt returns from here at once. If no
        // prompt comes up it is cleared again below; left set, it would make a later prompt load a
        // game nobody asked for.
        gMenu.loadAfterRating =
            frontEnd.currentPage == MenuPage::MainTopContinue || frontEnd.currentPage == MenuPage::LoadConfirm;
        if (FrontEnd_ShowRatingIfDue(frontEnd)) {
            return;
        }
        gMenu.loadAfterRating = false;
        LoadingBar_Reset();
        if (Game_IsInGame()) {
            LoadingImage_Show(true, 0.0f);
        }
    }
    EnterEditor(target);
    FrontEnd_OpenPage(frontEnd, target);
}

// link must be a valid index into kMenuLinks. The event carries the tile's text key, not its
// address.
void OpenLink(int32_t link) {
    const MenuLink& tile = kMenuLinks[static_cast<size_t>(link)];
    Host_OpenUrl(tile.address);
    GameEvents_SendLabel(GameEvent::MoreFromVNClickThrough, std::string(tile.textKey));
}

void RunOpenPage(CFrontEnd& frontEnd, const CMenuEntry& entry) {
    // A back entry goes to the parent worked out for the current state, and its own target is not
    // used.
    if (entry.text == "FEDS_TB") {
        return GoToParent(frontEnd);
    }
    if (entry.IsSaveSlot() &&
        (frontEnd.currentPage == MenuPage::DeleteList || frontEnd.currentPage == MenuPage::SaveList)) {
        // An empty slot has nothing to delete, so the confirmation page does not open and
        // chosenSlot keeps its old value.
        if (frontEnd.currentPage == MenuPage::DeleteList && IsSlotEmpty(entry.SaveSlot())) {
            return;
        }
        // Written before the page opens, since the save confirmation reads chosenSlot to pick its
        // wording.
        frontEnd.chosenSlot = entry.SaveSlot();
    }
    OpenTarget(frontEnd, entry.target);
}

void ChooseLanguage(CFrontEnd& frontEnd, eMenuAction action) {
    // Depends on the language actions standing in the same order as GameLanguage: the action two
    // after LanguageEnglish gives language 2.
    gOptions.language =
        static_cast<GameLanguage>(static_cast<int32_t>(action) - static_cast<int32_t>(eMenuAction::LanguageEnglish));
    frontEnd.applyLanguage = true;
    FrontEnd_ApplyLanguage(frontEnd);
    Settings_Save(frontEnd);
}

// direction is 1 or -1. The station wraps over 0 to 10: up from 10 gives 0, down from 0 gives 10.
void StepRadioStation(CFrontEnd& frontEnd, int direction) {
    // Kept as a signed number so that a step below 0 shows as -1 and can be wrapped before it is
    // narrowed to a byte.
    int32_t station = gOptions.radioStation + direction;
    station = station < 0 ? kLastRadioStation : (station > kLastRadioStation ? 0 : station);
    gOptions.radioStation = static_cast<uint8_t>(station);
    FrontEnd_PlaySound(FrontEndSound::Select);
    Settings_Save(frontEnd);
    CSoundFrontEnd::SetRadioStation(gOptions.radioStation);
    FrontEnd_StartRadioPreview(station);
}

// Used for resuming when no game is running. chosenSlot is set here because OpenTarget fills it in
// only when the current page is MainTopContinue.
void LoadLastSlotOrResume(CFrontEnd& frontEnd) {
    if (SaveGame_CheckSlotFile(gOptions.lastSaveSlot).has_value()) {
        frontEnd.chosenSlot = gOptions.lastSaveSlot;
        OpenTarget(frontEnd, MenuPage::Loading);
    } else {
        FrontEnd_Resume(frontEnd);
    }
}

void RunResume(CFrontEnd& frontEnd) {
    if (FrontEnd_ShowRatingIfDue(frontEnd)) {
        // The prompt is now open and the resume has not happened; this flag makes
        // CarryOnAfterRating finish it.
        gMenu.resumeAfterRating = true;
        return;
    }
    FrontEnd_ApplyDisplay(frontEnd);
    if (Game_IsInGame()) {
        FrontEnd_Resume(frontEnd);
    } else {
        LoadLastSlotOrResume(frontEnd);
    }
}

void StartNewGame(CFrontEnd& frontEnd) {
    // No flag is raised if the prompt cuts in: CarryOnAfterRating takes the absence of both flags
    // to mean a new game.
    if (!FrontEnd_ShowRatingIfDue(frontEnd)) {
        FrontEnd_EnterGame(frontEnd);
    }
}

/// After the rating prompt, what it interrupted.
void CarryOnAfterRating(CFrontEnd& frontEnd) {
    // FrontEnd_ShowRatingIfDue kept the interrupted page in previousPage, so the swap makes it
    // current again before the interrupted step runs.
    std::swap(frontEnd.currentPage, frontEnd.previousPage);
    frontEnd.selectedEntry = 0;
    // Reading and clearing together keeps the flag from being found again after a later prompt.
    if (std::exchange(gMenu.loadAfterRating, false)) {
        FrontEnd_ApplyDisplay(frontEnd);
        LoadingBar_Reset();
        // Opened directly, not through OpenTarget, which had already settled the slot before the
        // prompt appeared.
        FrontEnd_OpenPage(frontEnd, MenuPage::Loading);
    } else if (std::exchange(gMenu.resumeAfterRating, false)) {
        FrontEnd_ApplyDisplay(frontEnd);
        if (Game_IsInGame()) {
            FrontEnd_Resume(frontEnd);
        } else {
            LoadLastSlotOrResume(frontEnd);
        }
    } else {
        FrontEnd_EnterGame(frontEnd);
    }
}

void RestoreDefaults(CFrontEnd& frontEnd);

// Handles two ranges of actions by their numeric value, then the single ones by the switch.
// Actions with no case, such as sliders and toggles, do nothing here and are left to the other
// steps.
void RunAction(CFrontEnd& frontEnd, const CMenuEntry& entry) {
    const int32_t code = static_cast<int32_t>(entry.action);
    // Relies on the language actions being consecutive; an action added between them would be
    // taken for a language. The multiplayer range below has the same rule.
    if (code >= static_cast<int32_t>(eMenuAction::LanguageEnglish) &&
        code <= static_cast<int32_t>(eMenuAction::LanguageKorean)) {
        return ChooseLanguage(frontEnd, entry.action);
    }
    if (code >= static_cast<int32_t>(eMenuAction::MultiplayerOptionFirst) &&
        code <= static_cast<int32_t>(eMenuAction::GameTypeLast)) {
        // Anything in the range after MultiplayerOptionLast counts as a game type. What is stored
        // is the distance from the start of its group, so GameTypeFirst + 2 stores 2.
        const bool option = code <= static_cast<int32_t>(eMenuAction::MultiplayerOptionLast);
        (option ? gMultiplayerOption : gGameType) =
            code - static_cast<int32_t>(option ? eMenuAction::MultiplayerOptionFirst : eMenuAction::GameTypeFirst);
        Settings_Save(frontEnd);
        return OpenTarget(frontEnd, entry.target);
    }
    switch (entry.action) {
    case eMenuAction::RescanSlots:
        // The scan comes before the page opens, so the slot tests in RunOpenPage and the new page
        // work from fresh states.
        SaveGame_ScanSlots();
        [[fallthrough]];
    case eMenuAction::OpenPage:
        return RunOpenPage(frontEnd, entry);
    case eMenuAction::RadioStation:
        return StepRadioStation(frontEnd, 1);
    case eMenuAction::ChooseLoadSlot:
        // Only a valid slot goes on to the next page. It also becomes the last used slot, which a
        // later continue or resume will load.
        if (SaveGame_GetSlotState(entry.SaveSlot()) == SaveSlotState::Valid) {
            gOptions.lastSaveSlot = frontEnd.chosenSlot = entry.SaveSlot();
            OpenTarget(frontEnd, entry.target);
        }
        return;
    case eMenuAction::NewGame:
        return StartNewGame(frontEnd);
    case eMenuAction::DebugReloadMap:
        return CDataFileLoader::ReadMapDataFile("ZRK3.IDE");
    case eMenuAction::CloseMenu:
        return FrontEnd_Resume(frontEnd);
    case eMenuAction::OpenJoinPage:
        return OpenTarget(frontEnd, MenuPage::JoinGame);
    case eMenuAction::AssignControl:
        // Keeps the address after this call returns, so entry must be the one in the page table
        // and not a temporary copy.
        frontEnd.remapTarget = &entry;
        return;
    case eMenuAction::QuitConfirmed:
        return CSoundFrontEnd::Service();
    case eMenuAction::Resume:
        return RunResume(frontEnd);
    case eMenuAction::No:
        return GoToParent(frontEnd);
    case eMenuAction::OpenMultiplayerSetup:
        return OpenTarget(frontEnd, MenuPage::MultiplayerSetup);
    case eMenuAction::RestoreDefaults:
        return RestoreDefaults(frontEnd);
    case eMenuAction::OpenAudioPage:
        OpenTarget(frontEnd, MenuPage::Audio);
        return FrontEnd_StartRadioPreview(gOptions.radioStation);
    case eMenuAction::MissionFailedNo:
        // Cleared before the menu is left, so the choice not to retry is already in place when
        // play resumes.
        frontEnd.retryAfterFailure = false;
        return FrontEnd_Resume(frontEnd);
    case eMenuAction::MissionJump:
        return OpenTarget(frontEnd, entry.target);
    case eMenuAction::RateYes:
        Host_OpenUrl(kReviewAddress);
        // Makes FrontEnd_ShowRatingIfDue return false from now on. RateNo leaves it unset, and
        // then ratingShownThisRun is what holds the prompt back.
        gOptions.gameRated = true;
        return CarryOnAfterRating(frontEnd);
    case eMenuAction::RateNo:
        return CarryOnAfterRating(frontEnd);
    default:
        return;
    }
}

// Runs in a fixed order: sound, immediate actions, the refusals, the action itself, and last the
// toggle or cycle of an entry that stayed in place.
void Confirm(CFrontEnd& frontEnd) {
    const CMenuEntry* selected = FrontEnd_SelectedEntry(frontEnd);
    // This page works from selectedLink and not from a row, so it is handled before the test for a
    // missing entry.
    if (frontEnd.currentPage == MenuPage::Links) {
        FrontEnd_PlaySound(FrontEndSound::Select);
        return OpenLink(frontEnd.selectedLink);
    }
    if (selected == nullptr) {
        return;
    }
    // The page may change under the entry; a copy keeps the one that was confirmed.
    const CMenuEntry entry = *selected;
    // Must come before the action, which may change the page and slot that the choice of sound
    // depends on.
    PlayConfirmationSound(frontEnd, entry);
    RunImmediateActions(frontEnd, entry);
    if (entry.target == MenuPage::SaveConfirm && entry.IsSaveSlot() && IsCloudSlot(entry.SaveSlot()) &&
        !CloudUsable()) {
        return;
    }
    // From the main menu the new game starts at once, without the confirmation page.
    if (entry.target == MenuPage::NewGameConfirm && frontEnd.mainMenuMode) {
        return StartNewGame(frontEnd);
    }
    // Passes the entry in the table and not the copy, because AssignControl keeps its address.
    RunAction(frontEnd, *selected);
    // Only an entry that stayed on its page is changed further: one just opened is not stepped.
    if (FrontEnd_SelectedEntry(frontEnd) == selected) {
        FrontEnd_ToggleSelected(frontEnd);
        FrontEnd_CycleSelected(frontEnd, 1);
    }
}

// Must run before the parent page opens, as it looks at currentPage to see what is being left. The
// range test needs the option pages from Controls to Language to be numbered in a row.
void SaveAfterLeavingOptions(CFrontEnd& frontEnd) {
    const int32_t page = frontEnd.currentPage;
    if ((page >= MenuPage::Controls && page <= MenuPage::Language) || page == MenuPage::GameSettings) {
        Settings_Save(frontEnd);
        FrontEnd_ApplyDisplay(frontEnd);
    }
}

void GoBack(CFrontEnd& frontEnd) {
    FrontEnd_PlaySound(FrontEndSound::Back);
    // The number is kept because the calls below can change currentPage, while the later tests are
    // about the page being left.
    const int32_t page = frontEnd.currentPage;
    // On the pause menu back means returning to the game, unless gMenu.menuToggled is set.
    if (page == MenuPage::PauseTop && !frontEnd.mainMenuMode && Game_IsInGame() && !gMenu.menuToggled) {
        FrontEnd_ApplyDisplay(frontEnd);
        FrontEnd_Resume(frontEnd);
    } else if (page == MenuPage::SaveList) {
        FrontEnd_Resume(frontEnd);
    } else if (page == MenuPage::Audio) {
        // Puts the sound back on the stored station before the preview is stopped.
        CSoundFrontEnd::SetRadioStation(gOptions.radioStation);
        FrontEnd_StopRadioPreview();
    }
    SaveAfterLeavingOptions(frontEnd);
    const CMenuPage& table = GetMenuPage(page);
    if (FrontEnd_ParentOf(frontEnd, table) == CMenuPage::kNoParent) {
        return;
    }
    if (page == MenuPage::EditOnFoot || page == MenuPage::EditDriving || page == MenuPage::EditFlying) {
        Settings_Save(frontEnd);
    }
    GoToParent(frontEnd);
}

// A negative slider value marks an entry that is not a slider; 0 is a slider at its lowest end.
bool IsSliderEntry(const CMenuEntry* entry) {
    return entry != nullptr && FrontEnd_SliderValue(*entry) >= 0.0f;
}

// The d-pad moves a slider in separate steps and the left stick moves it smoothly. Both work from
// the held state, not from a fresh press.
void StepSliders(CFrontEnd& frontEnd) {
    const CMenuEntry* entry = FrontEnd_SelectedEntry(frontEnd);
    if (!IsSliderEntry(entry)) {
        return;
    }
    CPad& pad = CPad::Player();
    const int direction = pad.DPadRightHeld() ? 1 : (pad.DPadLeftHeld() ? -1 : 0);
    // The first step comes at once if the last one is at least 150 ms old; after that, holding the
    // button repeats at that interval.
    if (direction != 0 && CFrameTimer::nonPausingTime - gMenu.lastSliderStep >= kSliderRepeatMs) {
        gMenu.lastSliderStep = CFrameTimer::nonPausingTime;
        FrontEnd_StepSlider(frontEnd, static_cast<float>(direction));
    }
    if (GamePad_IsConnected(0) && FrontEnd_ControllerInUse()) {
        const float axis = static_cast<float>(pad.NewState.LeftStickX) / CPadState::kStickRange;
        if (axis != 0.0f) {
            // Scaled by the frame time, so the speed does not depend on the frame rate: a stick
            // fully over for half a second adds up to 0.5.
            FrontEnd_StepSlider(frontEnd, gTickSeconds * axis);
            gMenu.stickMovedSlider = true;
        } else if (std::exchange(gMenu.stickMovedSlider, false)) {
            // Saved once, on the first frame with the stick at rest, and not on each frame of the
            // movement.
            Settings_Save(frontEnd);
        }
    }
}

void StepLeftRight(CFrontEnd& frontEnd, const MenuInput& input) {
    // Right wins when both are pressed in the same frame.
    const int direction = input.right ? 1 : (input.left ? -1 : 0);
    if (direction == 0) {
        return;
    }
    if (const CMenuEntry* entry = FrontEnd_SelectedEntry(frontEnd)) {
        if (entry->action == eMenuAction::SaveOnStep) {
            Settings_Save(frontEnd);
        } else if (entry->action == eMenuAction::RadioStation) {
            StepRadioStation(frontEnd, direction);
        }
        FrontEnd_ToggleSelected(frontEnd);
        FrontEnd_CycleSelected(frontEnd, direction);
    }
    if (frontEnd.currentPage == MenuPage::Links) {
        // Adding kNumLinks keeps the sum from going negative: left from tile 0 gives (0 - 1 + 3) %
        // 3 = 2.
        frontEnd.selectedLink = (frontEnd.selectedLink + direction + kNumLinks) % kNumLinks;
    }
}

} // namespace

// True means that the prompt is now the current page, and the caller must stop and leave the rest
// to CarryOnAfterRating.
bool FrontEnd_ShowRatingIfDue(CFrontEnd& frontEnd) {
    // The prompt is due when the launch count is a multiple of 3, such as 3 or 6, and at most once
    // in a run.
    if (gOptions.gameRated || gMenu.ratingShownThisRun || gOptions.launchCount % kRatingEvery != 0) {
        return false;
    }
    gMenu.ratingShownThisRun = true;
    const int32_t from = frontEnd.currentPage;
    FrontEnd_OpenPage(frontEnd, MenuPage::Rating);
    // Set after the page is opened, so that it holds the page that asked whatever
    // FrontEnd_OpenPage stored; CarryOnAfterRating swaps back to it.
    frontEnd.previousPage = from;
    return true;
}

void FrontEnd_ProcessInput(CFrontEnd& frontEnd) {
    MenuInput input = ReadMenuInput(frontEnd);
    MoveSelection(frontEnd, input);
    if (RunLegalTimer(input.confirm)) {
        return;
    }
    const int32_t page = frontEnd.currentPage;
    if (input.confirm) {
        Confirm(frontEnd);
    }
    // Back is dropped if the confirmation has already changed the page, so one frame cannot move
    // through two pages.
    if (input.back && frontEnd.currentPage == page) {
        GoBack(frontEnd);
    }
    StepSliders(frontEnd);
    StepLeftRight(frontEnd, input);
}

namespace {

void RestoreControlDefaults(CFrontEnd& frontEnd) {
    if (gTouchControls != nullptr) {
        gTouchControls->ResetLayoutHook();
    }
    gOptions.steeringScheme = SteeringScheme::Analogue;
    gOptions.adaptiveLayout = false;
    gOptions.tiltSteering = TiltSteering::Off;
    // The layout is turned back only if it is mirrored now, so this has to come before the option
    // is cleared.
    if (gOptions.mirroredLayout && gTouchControls != nullptr) {
        gTouchControls->MirrorLayout();
    }
    gOptions.mirroredLayout = false;
    gOptions.invertLook = false;
    gOptions.accelerateZone = false;
    gOptions.lookSensitivity = 0.5f;
    Settings_Save(frontEnd);
}

void RestoreAudioDefaults(CFrontEnd& frontEnd) {
    constexpr int32_t kDefaultVolume = 102;
    gOptions.musicVolume = gOptions.effectsVolume = kDefaultVolume;
    gOptions.radioStation = 0;
    gOptions.radioForNewVehicles = true;
    gOptions.audioStoredByte = 0;
    frontEnd.storedByte = 0;
    gOptions.audioSwitch = true;
    // The sound code is told of each value separately, since setting gOptions alone would leave
    // the old volumes and station playing.
    CSoundFrontEnd::SetMusicMasterVolume(static_cast<uint8_t>(gOptions.musicVolume));
    CSoundFrontEnd::SetEffectsMasterVolume(static_cast<uint8_t>(gOptions.effectsVolume));
    CSoundFrontEnd::SetRadioStation(gOptions.radioStation);
    FrontEnd_StartRadioPreview(gOptions.radioStation);
    Settings_Save(frontEnd);
}

} // namespace

namespace {

// The current page decides which group of options is reset. Controls, audio and display are saved
// at once. Game settings are only changed in memory here, and SaveAfterLeavingOptions saves them
// when the page is left with back.
void RestoreDefaults(CFrontEnd& frontEnd) {
    switch (frontEnd.currentPage) {
    case MenuPage::Controls:
        return RestoreControlDefaults(frontEnd);
    case MenuPage::Audio:
        return RestoreAudioDefaults(frontEnd);
    case MenuPage::Display:
        FrontEnd_RestoreDisplayDefaults();
        return Settings_Save(frontEnd);
    case MenuPage::GameSettings:
        gOptions.autoTarget = AutoTarget::On;
        gOptions.lookButtonMode = LookButtonMode::Toggle;
        gOptions.qualitySetting = 0;
        gOptions.forceTouchRun = gOptions.forceTouchBrake = false;
        return;
    case MenuPage::ControllerSettings:
        gOptions.invertLook = false;
        gOptions.lookSensitivity = 0.5f;
        return;
    default:
        return;
    }
}

} // namespace
