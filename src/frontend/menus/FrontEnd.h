#pragma once

#include <array>
#include <cstdint>
#include <memory>

class CScreenSprite;
struct CMenuEntry;

/// A flag that the mission script raises and lowers after a delay, to show a choice on the touch controls.
struct DelayedSelectionFlag {
    static constexpr float kStopped = -1.0f;

    bool raised = false;
    float raiseTimer = kStopped; ///< Seconds until the flag goes up.
    float lowerTimer = kStopped; ///< Seconds until it goes down.
};

/// The state of the title menu and the pause menu.
struct CFrontEnd {
    static constexpr size_t kNumMenuSprites = 36;

    CFrontEnd();
    ~CFrontEnd();
    CFrontEnd(CFrontEnd&&) noexcept;
    CFrontEnd& operator=(CFrontEnd&&) noexcept;

    bool AnySelectionFlag() const {
        return buySelection.raised || firstConfirmSelection.raised || secondConfirmSelection.raised;
    }

    // What the rest of the game watches.
    bool menuActive = false;      ///< The menu is open.
    bool mainMenuMode = false;    ///< It is the title menu, not the pause menu.
    bool transportFrozen = false; ///< Holds the ferries, trains and helicopters still, and the camera with them.
    DelayedSelectionFlag buySelection;
    DelayedSelectionFlag firstConfirmSelection;
    DelayedSelectionFlag secondConfirmSelection;
    float clothesCountdown = DelayedSelectionFlag::kStopped; ///< Seconds left after a change of clothes, or -1.
    bool clothesChanged = false;                             ///< Raised when that countdown runs out.

    // Requests to the menu.
    bool openRequest = false;
    bool closeRequest = false;
    bool saveRequested = false;   ///< The script wants the menu opened on the save list.
    bool openedForSaving = false; ///< That is why the menu is open.
    bool applyLanguage = false;   ///< Texts and fonts are to be reloaded.
    bool displayDirty = false;    ///< The render scale is to be worked out again.

    // Requests to the game.
    bool startGame = false;   ///< For this frame: the menu hands over to a new or loaded game.
    bool loadPending = false; ///< The restart is to load `chosenSlot`.
    int32_t chosenSlot = 0;   ///< Save slot, 0 to 8.

    // The page on show.
    int32_t currentPage = 0; ///< 0 is the top page of the title menu or of the pause menu.
    int32_t previousPage = 0;
    int32_t selectedEntry = 0;   ///< -1 while a carousel has no card in the centre.
    int32_t selectedLink = 0;    ///< Tile of the links page, 0 to 2.
    uint32_t pageChangeTime = 0; ///< Of the frame timer's clock that runs on while paused, ms.
    int32_t pageFade = 0;        ///< Alpha of the page; counts on past 255.
    int32_t carouselFade = 0;    ///< Alpha of a carousel's cards.
    float scroll = 0.0f;         ///< Of the statistics, the briefs or the help history, in screen units.
    bool pageHasBack = false;    ///< The page shows a touch button for going back.
    bool sliderMoved = false;    ///< The settings are to be saved when the slider is let go.
    bool spritesLoaded = false;
    uint8_t savedMusicMode = 0; ///< What the music returns to when the menu closes.
    uint8_t storedByte = 0;     ///< Carried through the settings file unchanged.

    // The pause map.
    bool drawingMap = false; ///< The radar is drawing the map rather than itself.
    bool mapBlocked = false; ///< Set by the script: a tap on the radar does not open the map.
    bool showMapLegend = true;
    float mapScale = 330.0f;        ///< Screen units for half the map.
    float mapCentreX = 280.0f;      ///< Screen units.
    float mapCentreY = 244.0f;      ///< Screen units.
    bool resumeSlotValid = false;   ///< The title menu can go on from the slot used last.
    bool retryAfterFailure = false; ///< The menu offers to try a failed mission again.

    const CMenuEntry* remapTarget = nullptr; ///< The control whose button is being chosen.
    /// By index: 0 bars, 1-4 side pictures, 7 background, 8 logo, 9 title bar, 13-23 station logos, 29-31 slider,
    /// 32-34 link tiles. The others stay empty.
    std::array<std::unique_ptr<CScreenSprite>, kNumMenuSprites> menuSprites;
};

inline CFrontEnd gFrontEnd;

/// Opens the menu in the next frame.
void FrontEnd_RequestOpen(CFrontEnd& frontEnd);
void FrontEnd_Init(CFrontEnd& frontEnd);
void FrontEnd_Process(CFrontEnd& frontEnd);
void FrontEnd_EnterGame(CFrontEnd& frontEnd);
/// Goes back to the previous page and saves the settings.
void FrontEnd_SwapPages(CFrontEnd& frontEnd);

void FrontEnd_Draw(CFrontEnd& frontEnd);
/// A box with the text of the key, over the loading picture.
void FrontEnd_DrawLoadingMessage(const char* key);
void FrontEnd_ReleaseSprites(CFrontEnd& frontEnd);
/// Once a tick; acts on `displayDirty`.
void FrontEnd_UpdateRenderScale(CFrontEnd& frontEnd);
void Settings_Load(CFrontEnd& frontEnd);
void Settings_Save(CFrontEnd& frontEnd);

// Called by the above, and by the touch controls and the music.
void FrontEnd_ProcessInput(CFrontEnd& frontEnd);
/// Opens and closes the menu.
void FrontEnd_HandlePauseButton(CFrontEnd& frontEnd);
void FrontEnd_ToggleSelected(CFrontEnd& frontEnd);
void FrontEnd_CycleSelected(CFrontEnd& frontEnd, int direction);
void FrontEnd_StepSlider(CFrontEnd& frontEnd, float amount);
/// Reloads texts and fonts when `applyLanguage` is set.
void FrontEnd_ApplyLanguage(CFrontEnd& frontEnd);
bool FrontEnd_GetInvertLook();
/// Values above 10 are ignored.
void FrontEnd_SetRadioStation(CFrontEnd& frontEnd, int32_t station);
/// Copies the pause map's view for the radar.
void FrontEnd_StoreMapView(CFrontEnd& frontEnd);
