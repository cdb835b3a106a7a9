#pragma once

// What the menus keep besides `CFrontEnd`: the title screens, the touch flags between drawing and input, the
// rating prompt, and the state of the carousel and the scrolling pages. Only the menus' own files include this.

#include "base/Vector.h"
#include "frontend/menus/MenuPages.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>

class CScreenSprite;
struct CFrontEnd;

namespace MenuSprite {
enum : int32_t {
    Bars = 0,
    SideFirst = 1,
    Background = 7,
    Logo = 8,
    TitleBar = 9,
    RadioFirst = 13,
    EmptyBar = 29,
    FullBar = 30,
    Nub = 31,
    LinkFirst = 32,
};
} // namespace MenuSprite

enum class MenuIcon : int32_t {
    BorderWhite = 0,
    Border = 1,
    BorderSelected = 2,
    Audio = 3,
    Brief = 4,
    Controls = 5,
    Delete = 6,
    Display = 7,
    Language = 8,
    Save = 9,
    Cheats = 10,
    Settings = 11,
    ResumeGame = 12,
    StartGame = 13,
    Stats = 14,
    Help = 15,
    Quit = 16,
    Menu = 17,
    Shopping = 18,
    Links = 19,
    Count = 20,
    None = -1,
};

enum class FrontEndSound : int32_t { Move = 195, Select = 196, Back = 197, Refused = 198 };

/// A finger dragging a carousel or a scrolling list.
struct MenuDrag {
    static constexpr int32_t kNoTouch = -1;

    int32_t touch = kNoTouch;     ///< The touch slot of the finger that drags; `kNoTouch` for none.
    float lastPosition = 0.0f;    ///< Along the drag, virtual-screen units.
    float amount = 0.0f;          ///< Moved in this frame.
    float lastDirection = 0.0f;   ///< Sign of the last movement; the ring settles on the card that way.
    float speed = 0.0f;           ///< Units a second.
    bool hasTarget = false;       ///< A fling or a tap has chosen a card, and the ring glides to it.
    float target = 0.0f;          ///< Card or row to move to.
    bool touchedSelected = false; ///< The tap was on the selected card, so arriving there confirms it.
    float padRepeat = 0.0f;       ///< Seconds since the pad last stepped the list.
};

struct MenuGlobals {
    // The title screens.
    bool ready = false;                          ///< The splash and the legal screens are done.
    bool splashShown = false;                    ///< The prompt has been drawn once.
    int32_t legalStage = 0;                      ///< 0 prompt, 1 and 2 the legal pictures, 3 done.
    float legalFade = 0.0f;                      ///< Seconds, from 1 down; 0 is none.
    float legalTimer = 0.0f;                     ///< Seconds that a legal picture has been up.
    float splashPhase = 0.0f;                    ///< -1 to 1.
    std::unique_ptr<CScreenSprite> legalPicture; ///< The legal picture being shown; null when none is.

    // Raised by the touch tests of drawing and processing, taken by the input.
    bool touchBack = false;    ///< The back button was touched.
    bool touchConfirm = false; ///< The selected card or row was touched.

    // The rating prompt.
    bool ratingShownThisRun = false; ///< It is asked at most once a run.
    bool resumeAfterRating = false;  ///< The prompt interrupted a resume, which goes on after it.
    bool loadAfterRating = false;    ///< It interrupted the loading of the last slot, likewise.

    std::array<uint8_t, 3> playerColour = {}; ///< Picked on the player page, which no path reaches.
    int32_t missionJump = 0;                  ///< Mission chosen on the mission-jump page; 0 none.
    bool menuToggled = false;          ///< The menu opened or closed in this frame, so back does not close it again.
    bool previewSilenced = false;      ///< The radio preview is stopped while the effects volume is chosen.
    bool previewPlaying = false;       ///< The radio preview plays; leaving the audio page stops it.
    bool vibrationStopPending = false; ///< The test vibration is to be stopped at `vibrationStopTime`.
    uint32_t vibrationStopTime = 0;    ///< Game ms.
    uint32_t lastSliderStep = 0;       ///< Game ms of the last d-pad step.
    bool stickMovedSlider = false;     ///< The stick is moving a slider; the settings are saved once it lets go.
    int32_t creditsPresses =
        0; ///< Confirm presses on the credits; every second one leaves them, and the prompt says which is next.

    std::array<float, MenuPage::Count> carouselScroll = {}; ///< Cards, by page.
    MenuDrag carousel;                                      ///< The ring of cards of a top page.
    MenuDrag scrollList;                                    ///< The rows of a scrolling page.
    std::array<float, MenuPage::Count> listScroll = {};     ///< Rows, by page.
    float lastScrollSet = 0.0f;                             ///< The shared scroll as the pad last left it.

    std::array<std::unique_ptr<CScreenSprite>, static_cast<size_t>(MenuIcon::Count)> icons; ///< By `MenuIcon`.
    bool iconsLoaded = false; ///< Loaded once, until the menu releases them.
};

extern MenuGlobals gMenu;

// Shared between the menus' files.
int32_t FrontEnd_ParentOf(const CFrontEnd& frontEnd, const CMenuPage& page);
int32_t FrontEnd_ParentEntryOf(const CFrontEnd& frontEnd, const CMenuPage& page);
void FrontEnd_OpenPage(CFrontEnd& frontEnd, int32_t page, int32_t entry = 0);
void FrontEnd_Resume(CFrontEnd& frontEnd);
void FrontEnd_ApplyDisplay(CFrontEnd& frontEnd);
void FrontEnd_PlaySound(FrontEndSound sound);
void FrontEnd_LoadMenuIcons();
void FrontEnd_ReleaseMenuIcons();
void FrontEnd_StartRadioPreview(int32_t station);
void FrontEnd_StopRadioPreview();
bool FrontEnd_HasForceTouch();
bool FrontEnd_IsHiddenEntry(const CMenuEntry& entry);
/// The selected entry, or null while none is (a carousel between cards).
const CMenuEntry* FrontEnd_SelectedEntry(const CFrontEnd& frontEnd);
/// Whether the rating prompt shows, and shows it.
bool FrontEnd_ShowRatingIfDue(CFrontEnd& frontEnd);
bool FrontEnd_ControllerInUse();
float FrontEnd_Aspect();
int32_t FrontEnd_PageAlpha(const CFrontEnd& frontEnd);
/// The first touch released this frame, in the virtual screen.
bool FrontEnd_GetReleasedTouch(float& x, float& y);
bool FrontEnd_GetTouch(int32_t slot, float& x, float& y);
/// The key of the text that shows the option of the entry; null for an entry without a value.
const char* FrontEnd_ValueKey(const CFrontEnd& frontEnd, const CMenuEntry& entry);
/// The slider's value 0 to 1, or a negative number for an entry without one.
float FrontEnd_SliderValue(const CMenuEntry& entry);
void FrontEnd_SetSliderValue(CFrontEnd& frontEnd, const CMenuEntry& entry, float value);
void FrontEnd_RestoreDisplayDefaults();

// Drawing pieces.
/// How the rows of a list page are set out.
struct RowLayout {
    CVector2D scale{0.75f, 1.0285714f};
    bool centre = false;
    float line = 32.0f;      ///< Height of a row.
    float x = 202.0f;        ///< Of the labels.
    float offset = 60.0f;    ///< Of the first row, below the page's top.
    float labelShift = 0.0f; ///< Further right, with a side picture.
};

bool FrontEnd_IsAnyPage(int32_t page, std::initializer_list<int32_t> pages);
RowLayout FrontEnd_RowLayoutOf(int32_t page, bool sidePicture);
/// The base scale of the page's message.
CVector2D FrontEnd_MessageScale(int32_t page);
/// The entries of a list page, from `y` down; the sliders are set by touch, and saved when let go.
void FrontEnd_DrawRows(CFrontEnd& frontEnd, const CMenuPage& page, float y, const RowLayout& layout);
void FrontEnd_DrawScreen(CFrontEnd& frontEnd);
void FrontEnd_DrawPage(CFrontEnd& frontEnd);
void FrontEnd_DrawCarousel(CFrontEnd& frontEnd);
void FrontEnd_CarouselInput(CFrontEnd& frontEnd, float seconds);
void FrontEnd_ScrollListInput(CFrontEnd& frontEnd, float seconds);
void FrontEnd_DrawScrollList(CFrontEnd& frontEnd);
void FrontEnd_DrawStatsPage(CFrontEnd& frontEnd);
void FrontEnd_DrawBriefsPage(CFrontEnd& frontEnd);
void FrontEnd_DrawHelpPage(CFrontEnd& frontEnd);
void FrontEnd_DrawCreditsPage(CFrontEnd& frontEnd);
void FrontEnd_DrawLinkTile(CFrontEnd& frontEnd, int32_t tile, float x, float y, float width, float height);
void FrontEnd_DrawControlsHelp(CFrontEnd& frontEnd);
void FrontEnd_DrawRadioLogos(CFrontEnd& frontEnd, float x, float y);
void FrontEnd_PrintOutlined(const char16_t* text, float x, float y);
void FrontEnd_LoadMapTextures();
void FrontEnd_ReleaseMapTextures();
