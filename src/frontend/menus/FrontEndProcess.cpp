/*
 * Runs one frame of the menu: FrontEnd_Process counts down the script's timers, lets
 * FrontEnd_HandlePauseButton open or close the menu, then either runs the current page or, while
 * the menu is closed, frees its pictures. Opening and closing normally go through openRequest and
 * closeRequest on CFrontEnd, which are raised by one function and carried out by
 * FrontEnd_HandlePauseButton. The Saving, Deleting and Loading pages do their work here as soon as
 * they are current and move on by changing currentPage. Touches are converted to virtual screen
 * units and leave touchBack and touchConfirm in gMenu before FrontEnd_ProcessInput runs in the
 * same frame.
 */
#include "frontend/menus/FrontEnd.h"

#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "control/Input.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "control/touch/TouchscreenControls.h"
#include "display/Display.h"
#include "display/Texture.h"
#include "frontend/menus/MapView.h"
#include "frontend/menus/MenuState.h"
#include "frontend/menus/Options.h"
#include "frontend/text/ScreenSprite.h"
#include "host/GameState.h"
#include "host/GraphicsSettings.h"
#include "host/save/SaveGame.h"
#include "platform/DetailSettings.h"
#include "platform/FileAccess.h"
#include "script/ScriptEngine.h"
#include "streaming/cutscene/Cutscene.h"

#include <cmath>

MenuGlobals gMenu;

CFrontEnd::CFrontEnd() = default;
CFrontEnd::~CFrontEnd() = default;
CFrontEnd::CFrontEnd(CFrontEnd&&) noexcept = default;
CFrontEnd& CFrontEnd::operator=(CFrontEnd&&) noexcept = default;

namespace {

constexpr int32_t kMusicTrackMenu = 65; ///< While it plays, the menu hands back mode 1.
constexpr float kCarouselSnapHigh = 6.5f;
constexpr float kCarouselSnapLow = 5.5f;
constexpr float kUpperHalf = 223.0f;
constexpr bool kClampWrap = false; ///< Of the sampler defaults: repeat or clamp.
constexpr bool kLinearFilter = true;
// Touches at or beyond both of these coordinates, in virtual units, count as the back corner.
constexpr float kBackCornerX = 599.0f;
constexpr float kBackCornerY = 407.0f;

// The position in this table is the index into menuSprites, so an entry cannot move without
// changing which picture a sprite number draws. A null name leaves that slot empty.
const char* const kMenuSpriteNames[CFrontEnd::kNumMenuSprites] = {
    "menu_bars",     "menu_sub_1",      "menu_sub_2",   "menu_sub_3",
    "menu_sub_4",    nullptr,           nullptr,        "Sub_menu_background",
    "menu_NTRLogo",  "menu_OptionsBar", nullptr,        nullptr,
    nullptr,         "radio_00",        "radio_01",     "radio_02",
    "radio_03",      "radio_04",        "radio_05",     "radio_06",
    "radio_07",      "radio_08",        "radio_09",     "radio_10",
    nullptr,         nullptr,           nullptr,        nullptr,
    nullptr,         "menu_EmptyBar",   "menu_FullBar", "menu_Nub",
    "appstore_icon", "vorlan_icon",     "tavira_icon",  nullptr,
};

/// Script timers: the first of each pair raises its flag when it runs out, the second lowers it.
void CountDownSelectionTimers(CFrontEnd& frontEnd, float seconds) {
    for (DelayedSelectionFlag* flag :
         {&frontEnd.buySelection, &frontEnd.firstConfirmSelection, &frontEnd.secondConfirmSelection}) {
        // Raising is handled before lowering, so when both timers run out in the same frame the
        // flag ends up lowered.
        for (const bool raise : {true, false}) {
            float& timer = raise ? flag->raiseTimer : flag->lowerTimer;
            // A negative timer is idle. A timer set to exactly 0 still counts as running and fires
            // on the next call.
            if (timer < 0.0f) {
                continue;
            }
            timer -= seconds;
            if (timer <= 0.0f) {
                timer = DelayedSelectionFlag::kStopped;
                flag->raised = raise;
            }
        }
    }
}

// Works like the selection timers but has no lowering half: clothesChanged is raised once when the
// countdown ends and is not cleared here.
void CountDownClothes(CFrontEnd& frontEnd, float seconds) {
    if (frontEnd.clothesCountdown < 0.0f) {
        return;
    }
    frontEnd.clothesCountdown -= seconds;
    if (frontEnd.clothesCountdown <= 0.0f) {
        frontEnd.clothesCountdown = DelayedSelectionFlag::kStopped;
        frontEnd.clothesChanged = true;
    }
}

void LoadMenuSprites(CFrontEnd& frontEnd) {
    for (size_t i = 0; i < CFrontEnd::kNumMenuSprites; ++i) {
        // A sprite that is already loaded is kept, so calling this again fills just the empty
        // slots.
        if (kMenuSpriteNames[i] != nullptr && frontEnd.menuSprites[i] == nullptr) {
            frontEnd.menuSprites[i] = CScreenSprite::NewFromName(kMenuSpriteNames[i]);
        }
    }
}

// Leaves the fades alone, unlike FrontEnd_OpenPage. The time noted here is what AfterInput
// measures the load failure message against.
void ChangePageTo(CFrontEnd& frontEnd, int32_t page) {
    frontEnd.previousPage = frontEnd.currentPage;
    frontEnd.currentPage = page;
    frontEnd.selectedEntry = 0;
    frontEnd.pageChangeTime = CFrameTimer::nonPausingTime;
}

/// A save or delete that fails keeps its page and is tried again the next frame, until it works or the player backs
/// out.
void RunSaveAndDelete(CFrontEnd& frontEnd) {
    if (frontEnd.currentPage == MenuPage::Deleting) {
        if (SaveGame_DeleteSlot(frontEnd.chosenSlot)) {
            // The slots are scanned again before the page changes, so the next page already sees
            // the new slot states.
            SaveGame_ScanSlots();
            ChangePageTo(frontEnd, MenuPage::Deleted);
        }
    } else if (frontEnd.currentPage == MenuPage::Saving) {
        const bool saved = SaveGame_SaveToSlot(frontEnd.chosenSlot);
        // Scanned after a failed save as well, since the slot may no longer hold what the last
        // scan found.
        SaveGame_ScanSlots();
        if (saved) {
            ChangePageTo(frontEnd, MenuPage::Saved);
        }
    }
}

// Closes the menu within the current frame: FrontEnd_Resume raises the close request and the
// direct call of FrontEnd_HandlePauseButton carries it out. CloseMenu then sets the page to Top,
// which keeps RunLoadingPage from loading a second time.
void StartLoading(CFrontEnd& frontEnd) {
    FrontEnd_ApplyDisplay(frontEnd);
    // Sound is serviced by hand, because startGame makes FrontEnd_Process skip its own service
    // call in this frame.
    CSoundFrontEnd::Service();
    frontEnd.startGame = true;
    FrontEnd_Resume(frontEnd);
    FrontEnd_HandlePauseButton(frontEnd);
    frontEnd.loadPending = true;
    gSaveLoadPending = true;
    // The fade volumes go to zero after FrontEnd_Resume, which has just changed the music mode.
    CSoundFrontEnd::SetEffectsFadeVolume(0);
    CSoundFrontEnd::SetMusicFadeVolume(0);
    CSoundFrontEnd::ResetAllSounds(CFrameTimer::gameTime);
    if (gTouchControls != nullptr) {
        gTouchControls->ResetGroups();
    }
}

/// A slot that does not open shows the load failure once, and the menu stays usable.
void RunLoadingPage(CFrontEnd& frontEnd) {
    if (frontEnd.currentPage != MenuPage::Loading) {
        return;
    }
    if (gMenu.missionJump != 0) {
        // Taken once: a later visit of the loading page loads a saved game again.
        gMenu.missionJump = 0;
        if (!Game_IsInGame()) {
            FrontEnd_EnterGame(frontEnd);
        }
        // Still needed after FrontEnd_EnterGame, which clears menuActive but leaves the page on
        // Loading. The close request raised here makes the next FrontEnd_HandlePauseButton run
        // CloseMenu, which saves the settings and returns the page to Top.
        FrontEnd_Resume(frontEnd);
        return;
    }
    if (frontEnd.retryAfterFailure) {
        // Through the shell, which locks the script's saves so that ending the mission cannot save over the
        // game about to be loaded.
        Game_EndMissionForLoad();
        frontEnd.chosenSlot = kAutoSaveSlot;
        // Cleared before the load is tried, so a slot that does not open cannot end the mission a
        // second time.
        frontEnd.retryAfterFailure = false;
    }
    if (SaveGame_SelectLoadSlot(frontEnd.chosenSlot)) {
        StartLoading(frontEnd);
    } else {
        ChangePageTo(frontEnd, MenuPage::LoadFailedList);
    }
}

// Silences the radio preview while the effects volume row is selected and brings it back when the
// selection moves off. previewSilenced remembers which side of that change we are on; without it
// the preview would be started or stopped again every frame.
void RunAudioPagePreview(CFrontEnd& frontEnd) {
    if (frontEnd.currentPage != MenuPage::Audio) {
        return;
    }
    const CMenuEntry* entry = FrontEnd_SelectedEntry(frontEnd);
    const bool effectsSelected = entry != nullptr && entry->action == eMenuAction::EffectsVolume;
    if (effectsSelected && !gMenu.previewSilenced) {
        FrontEnd_StopRadioPreview();
        gMenu.previewSilenced = true;
    } else if (!effectsSelected && gMenu.previewSilenced) {
        FrontEnd_StartRadioPreview(gOptions.radioStation);
        gMenu.previewSilenced = false;
    }
}

bool PageShowsBack(const CFrontEnd& frontEnd) {
    return frontEnd.currentPage == MenuPage::PauseTop || GetMenuPage(frontEnd.currentPage).HasBackEntry();
}

// An active map is left alone, because a reset would throw away the state it is being used with.
void OpenPauseMapFromMenu() {
    if (gMapView != nullptr && !gMapView->active) {
        MapView_Reset(*gMapView);
    }
}

void RunTouchTests(CFrontEnd& frontEnd, float seconds) {
    if (gMapView != nullptr && gMapView->active) {
        return;
    }
    // The kind is taken before the carousel and list handlers run, while pageHasBack is worked out
    // after them, so the back test follows the page that is current by then.
    const eMenuPageKind kind = GetMenuPage(frontEnd.currentPage).kind;
    if (kind == eMenuPageKind::Carousel) {
        FrontEnd_CarouselInput(frontEnd, seconds);
    } else if (kind == eMenuPageKind::ScrollList) {
        FrontEnd_ScrollListInput(frontEnd, seconds);
    }
    frontEnd.pageHasBack = PageShowsBack(frontEnd);
    for (int32_t slot = 0; slot < Input_MaxTouches(); ++slot) {
        float x = 0.0f;
        float y = 0.0f;
        if (!FrontEnd_GetTouch(slot, x, y)) {
            continue;
        }
        const InputState state = Input_GetTouchState(slot);
        if (state == InputState::Released && frontEnd.pageHasBack && x >= kBackCornerX && y >= kBackCornerY) {
            gMenu.touchBack = true;
        }
        // FrontEnd_GetTouch drops fractions, so a limit of 223 takes in everything above 224: a
        // touch at 223.9 arrives as 223 and passes.
        if (state == InputState::Pressed && y <= kUpperHalf && kind == eMenuPageKind::Carousel) {
            OpenPauseMapFromMenu();
        }
    }
    if (kind == eMenuPageKind::Carousel && CPad::Player().IsPressed(&CPadState::ButtonY)) {
        OpenPauseMapFromMenu();
    }
    // Until the menu is ready, lifting the first finger anywhere counts as a confirm, provided the
    // splash has been shown.
    if (!gMenu.ready && gMenu.splashShown && Input_GetTouchState(0) == InputState::Released) {
        gMenu.touchConfirm = true;
    }
}

void AfterInput(CFrontEnd& frontEnd) {
    constexpr uint32_t kLoadFailedShowMs = 2000;
    if (frontEnd.currentPage == MenuPage::LoadFailed &&
        CFrameTimer::nonPausingTime - frontEnd.pageChangeTime > kLoadFailedShowMs) {
        // The message steps back to the page it came from. The swap leaves selectedEntry and
        // pageChangeTime as they were, unlike FrontEnd_SwapPages.
        std::swap(frontEnd.currentPage, frontEnd.previousPage);
    }
    // The signed difference keeps the test right when the clock wraps. With a stop time of 0x10
    // and a clock of 0xFFFFFFF0 it gives -32, so the vibration goes on, where a plain comparison
    // would stop it at once.
    if (gMenu.vibrationStopPending &&
        static_cast<int32_t>(CFrameTimer::nonPausingTime - gMenu.vibrationStopTime) >= 0) {
        CPad::StopAllVibration();
        gMenu.vibrationStopPending = false;
    }
}

void CloseMenu(CFrontEnd& frontEnd) {
    const bool mapOpen = gMapView != nullptr && gMapView->active;
    frontEnd.menuActive = false;
    // An open map still needs the game paused, so the pause outlives the menu in that case.
    if (!mapOpen) {
        CFrameTimer::ClearUserPause();
    }
    Settings_Save(frontEnd);
    frontEnd.remapTarget = nullptr;
    frontEnd.openRequest = frontEnd.closeRequest = false;
    for (const int pad : {0, 1}) {
        CPad::PadByIndex(pad).WaitForRelease();
        CPad::PadByIndex(pad).Reset(false);
    }
    frontEnd.currentPage = MenuPage::Top;
    // From here on FrontEnd_Process may reset the pages to Top again while the menu is closed.
    frontEnd.openedForSaving = false;
}

/// Without force touch, every option that needs it falls back to its nearest neighbour.
void DropForceTouchOptions() {
    if (FrontEnd_HasForceTouch()) {
        return;
    }
    if (gOptions.autoTarget == AutoTarget::OnHardPress) {
        gOptions.autoTarget = AutoTarget::On;
    }
    if (gOptions.lookButtonMode == LookButtonMode::Pressure) {
        gOptions.lookButtonMode = LookButtonMode::Toggle;
    }
    gOptions.forceTouchRun = gOptions.forceTouchBrake = false;
    if (gOptions.steeringScheme == SteeringScheme::PressureButtons) {
        gOptions.steeringScheme = SteeringScheme::Analogue;
    }
}

void OpenMenu(CFrontEnd& frontEnd) {
    // Done before the menu becomes active, so its pages start from options that this device
    // supports.
    DropForceTouchOptions();
    frontEnd.menuActive = true;
    CFrameTimer::SetUserPause();
}

// Besides raising the request, remembers the music mode that FrontEnd_Resume will restore. When
// the menu track itself is playing, the game mode is stored instead, otherwise resuming would
// bring the menu's music back.
void RequestMenuOpen(CFrontEnd& frontEnd) {
    frontEnd.openRequest = true;
    frontEnd.savedMusicMode = static_cast<uint8_t>(
        CSoundFrontEnd::IsPlayingTrack(kMusicTrackMenu) ? eMusicMode::Game : CSoundFrontEnd::GetMusicMode());
    GameTick_RequestThreadMode(false, false);
}

} // namespace

int32_t FrontEnd_ParentOf(const CFrontEnd& frontEnd, const CMenuPage& page) {
    return frontEnd.mainMenuMode ? page.parentMain : page.parentPause;
}

int32_t FrontEnd_ParentEntryOf(const CFrontEnd& frontEnd, const CMenuPage& page) {
    return frontEnd.mainMenuMode ? page.parentEntryMain : page.parentEntryPause;
}

void FrontEnd_OpenPage(CFrontEnd& frontEnd, int32_t page, int32_t entry) {
    ChangePageTo(frontEnd, page);
    // Must follow ChangePageTo, which sets the selection to 0. The fades restart at 0, so the new
    // page begins transparent.
    frontEnd.selectedEntry = entry;
    frontEnd.pageFade = frontEnd.carouselFade = 0;
}

// Does not close the menu itself. The close request waits for the next FrontEnd_HandlePauseButton,
// while the music mode, sound pause and thread mode change at once.
void FrontEnd_Resume(CFrontEnd& frontEnd) {
    frontEnd.closeRequest = true;
    CSoundFrontEnd::ChangeMusicMode(static_cast<eMusicMode>(frontEnd.savedMusicMode));
    CSoundFrontEnd::SetGamePaused(false);
    GameTick_RequestThreadMode(true, false);
    frontEnd.pageFade = frontEnd.carouselFade = 0;
}

void FrontEnd_ApplyDisplay(CFrontEnd& frontEnd) {
    gOptions.displaySwitchApplied = gOptions.displaySwitch;
    CDetailSettings::SetTiers(gGraphicsSettings.detailLevel);
    frontEnd.displayDirty = true;
}

void FrontEnd_PlaySound(FrontEndSound sound) {
    CSoundFrontEnd::PlayFrontEndSound(static_cast<eSoundEvent>(sound));
}

void FrontEnd_StartRadioPreview(int32_t station) {
    CSoundFrontEnd::StartRadioPreview(static_cast<uint8_t>(station));
    gMenu.previewPlaying = true;
}

void FrontEnd_StopRadioPreview() {
    CSoundFrontEnd::StopRadioPreview();
    gMenu.previewPlaying = false;
}

bool FrontEnd_HasForceTouch() {
    return Input_IsForceTouchAvailable();
}

// A hidden entry keeps its index in the page, so code that walks the entries has to skip it and
// must not renumber the rest.
bool FrontEnd_IsHiddenEntry(const CMenuEntry& entry) {
    return !FrontEnd_HasForceTouch() &&
           (entry.action == eMenuAction::ForceTouchRun || entry.action == eMenuAction::ForceTouchBrake);
}

// The index is checked against the size of the entry array, not against the number of filled rows,
// so the entry returned can be an empty one.
const CMenuEntry* FrontEnd_SelectedEntry(const CFrontEnd& frontEnd) {
    if (frontEnd.selectedEntry < 0 || frontEnd.selectedEntry >= static_cast<int32_t>(CMenuPage::kMaxEntries)) {
        return nullptr;
    }
    return &GetMenuPage(frontEnd.currentPage).entries[frontEnd.selectedEntry];
}

bool FrontEnd_ControllerInUse() {
    return gTouchControls != nullptr && gTouchControls->controllerInUse;
}

float FrontEnd_Aspect() {
    return Display::GetAspectRatio();
}

int32_t FrontEnd_PageAlpha(const CFrontEnd& frontEnd) {
    const int32_t page = frontEnd.currentPage;
    // These three pages skip the fade and show at full opacity from their first frame. Elsewhere a
    // pageFade of 300, for example, gives 255.
    if (page == MenuPage::Loading || page == MenuPage::Saving || page == MenuPage::Deleting) {
        return 255;
    }
    return std::min(frontEnd.pageFade, 255);
}

// Raises the request alone and leaves savedMusicMode and the thread mode as they are, unlike
// RequestMenuOpen.
void FrontEnd_RequestOpen(CFrontEnd& frontEnd) {
    frontEnd.openRequest = true;
}

// Called every frame while the menu is open. spritesLoaded turns all but the first call into a
// no-op until FrontEnd_ReleaseSprites clears it.
void FrontEnd_Init(CFrontEnd& frontEnd) {
    if (frontEnd.spritesLoaded) {
        return;
    }
    CSoundFrontEnd::ChangeMusicMode(eMusicMode::FrontEnd);
    frontEnd.selectedEntry = 0;
    CFileAccess::SelectDir("");
    CFrameTimer::StorePreviousTime();
    // The sampler defaults cover the sprites and the icons loaded below, and must be put back
    // afterwards so that other textures do not pick them up.
    Display::SetTextureSamplerDefaults(kClampWrap, kClampWrap, kLinearFilter);
    LoadMenuSprites(frontEnd);
    CFrameTimer::Update();
    frontEnd.spritesLoaded = true;
    FrontEnd_LoadMenuIcons();
    Display::ResetTextureSamplerDefaults();
}

void FrontEnd_ReleaseSprites(CFrontEnd& frontEnd) {
    for (std::unique_ptr<CScreenSprite>& sprite : frontEnd.menuSprites) {
        sprite.reset();
    }
    FrontEnd_ReleaseMenuIcons();
    // The map opened from the HUD draws while the menu is closed; its pictures would be read again every frame.
    if (gMapView == nullptr || !gMapView->active) {
        FrontEnd_ReleaseMapTextures();
    }
    frontEnd.spritesLoaded = false;
}

void FrontEnd_Process(CFrontEnd& frontEnd) {
    const float seconds = gTickSeconds;
    CountDownSelectionTimers(frontEnd, seconds);
    CountDownClothes(frontEnd, seconds);
    // Cleared once per frame here, since FrontEnd_HandlePauseButton only adds to it and can run
    // twice in a frame, the second time from StartLoading.
    gMenu.menuToggled = false;
    frontEnd.startGame = false;
    FrontEnd_ApplyLanguage(frontEnd);
    if (!CutsceneRunning) {
        FrontEnd_HandlePauseButton(frontEnd);
    }
    if (frontEnd.menuActive) {
        FrontEnd_Init(frontEnd);
        RunSaveAndDelete(frontEnd);
        RunLoadingPage(frontEnd);
        RunAudioPagePreview(frontEnd);
        RunTouchTests(frontEnd, seconds);
        FrontEnd_ProcessInput(frontEnd);
        AfterInput(frontEnd);
    } else {
        FrontEnd_ReleaseSprites(frontEnd);
        // A menu requested for saving opens one frame late, and its SaveList page has to survive
        // this closed frame.
        if (!frontEnd.openedForSaving) {
            frontEnd.currentPage = frontEnd.previousPage = MenuPage::Top;
            float& scroll = gMenu.carouselScroll[MenuPage::PauseTop];
            // Settles a carousel left near its end on a whole position: 6.8 becomes 7, 6.2 becomes
            // 6, and 5.2 stays as it is.
            scroll = scroll > kCarouselSnapHigh ? 7.0f : (scroll > kCarouselSnapLow ? 6.0f : scroll);
            frontEnd.selectedEntry = 0;
        }
    }
    if (!frontEnd.startGame && (frontEnd.mainMenuMode || !Game_IsInGame())) {
        CSoundFrontEnd::Service();
    }
}

void FrontEnd_HandlePauseButton(CFrontEnd& frontEnd) {
    // Read once at the start: while the map is open, neither the Start button nor a pending
    // request opens or closes the menu.
    const bool mapOpen = gMapView != nullptr && gMapView->active;
    const bool wasActive = frontEnd.menuActive;
    if (gCamera.m_fadeAlpha == 0.0f && CPad::Player().IsPressed(&CPadState::Start) && !mapOpen) {
        if (!frontEnd.menuActive) {
            RequestMenuOpen(frontEnd);
        } else {
            frontEnd.closeRequest = true;
            FrontEnd_Resume(frontEnd);
        }
    }
    bool openedBySave = false;
    if ((frontEnd.openRequest || frontEnd.closeRequest) && !mapOpen) {
        // Closing wins when both requests are raised, and CloseMenu clears the two together.
        if (frontEnd.closeRequest) {
            CloseMenu(frontEnd);
        } else {
            OpenMenu(frontEnd);
        }
    }
    if (frontEnd.saveRequested) {
        frontEnd.saveRequested = false;
        // The open request stays raised, and the menu opens with it at the next frame.
        RequestMenuOpen(frontEnd);
        frontEnd.openedForSaving = true;
        // Pauses the game now, because OpenMenu, which would do it, does not run until the next
        // frame.
        CFrameTimer::SetUserPause();
        frontEnd.currentPage = MenuPage::SaveList;
        frontEnd.selectedEntry = 0;
        SaveGame_ScanSlots();
        openedBySave = true;
    }
    if (gMenu.previewPlaying && frontEnd.currentPage != MenuPage::Audio) {
        FrontEnd_StopRadioPreview();
    }
    // Combined with the earlier value, so a menu opened by one call and closed by another in the
    // same frame still counts as toggled.
    gMenu.menuToggled = gMenu.menuToggled || wasActive != frontEnd.menuActive;
    if (!openedBySave) {
        // Requests last for one call. Those held back by an open map are dropped here as well.
        frontEnd.openRequest = frontEnd.closeRequest = false;
    }
}

// Clears menuActive directly instead of raising a close request, so CloseMenu does not run from
// here.
void FrontEnd_EnterGame(CFrontEnd& frontEnd) {
    GameTick_RequestThreadMode(true, true);
    FrontEnd_ApplyDisplay(frontEnd);
    CSoundFrontEnd::Service();
    frontEnd.menuActive = false;
    frontEnd.startGame = true;
    if (gMapView == nullptr || !gMapView->active) {
        CFrameTimer::ClearUserPause();
    }
    CSoundFrontEnd::SetEffectsFadeVolume(0);
    CSoundFrontEnd::SetMusicFadeVolume(0);
    CSoundFrontEnd::ResetAllSounds(CFrameTimer::gameTime);
    CScriptEngine::JumpMissionName = {};
    for (DelayedSelectionFlag* flag :
         {&frontEnd.buySelection, &frontEnd.firstConfirmSelection, &frontEnd.secondConfirmSelection}) {
        flag->raised = false;
    }
    if (gTouchControls != nullptr) {
        gTouchControls->ResetGroups();
    }
}

// Goes back to the previous page. A second call returns to where the first one started.
void FrontEnd_SwapPages(CFrontEnd& frontEnd) {
    std::swap(frontEnd.currentPage, frontEnd.previousPage);
    frontEnd.selectedEntry = 0;
    frontEnd.pageFade = frontEnd.carouselFade = 0;
    frontEnd.pageChangeTime = CFrameTimer::nonPausingTime;
    Settings_Save(frontEnd);
}

bool FrontEnd_GetTouch(int32_t slot, float& x, float& y) {
    int px = 0;
    int py = 0;
    if (!Input_GetTouchPosition(slot, &px, &py)) {
        return false;
    }
    // A screen size of 0 is raised to 1 so that the division below stays defined. On failure x and
    // y are left untouched.
    const auto width = static_cast<float>(std::max(GetScreenWidth(), 1));
    const auto height = static_cast<float>(std::max(GetScreenHeight(), 1));
    x = std::trunc(static_cast<float>(px) * kVirtualScreenWidth / width);
    y = std::trunc(static_cast<float>(py) * kVirtualScreenHeight / height);
    return true;
}

// The lowest slot wins when several fingers lift in the same frame.
bool FrontEnd_GetReleasedTouch(float& x, float& y) {
    for (int32_t slot = 0; slot < Input_MaxTouches(); ++slot) {
        if (Input_GetTouchState(slot) == InputState::Released && FrontEnd_GetTouch(slot, x, y)) {
            return true;
        }
    }
    return false;
}
