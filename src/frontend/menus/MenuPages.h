#pragma once

// The pages of the title and pause menus: one fixed table, which the processing interprets and the drawing lays out.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

/// A text key of a menu entry or title; empty means none.
struct MenuKey {
    std::array<char, 8> chars = {};

    constexpr MenuKey() = default;
    /// Keeps at most 7 characters.
    constexpr MenuKey(const char* key) { // NOLINT(google-explicit-constructor)
        for (size_t i = 0; key != nullptr && key[i] != '\0' && i + 1 < chars.size(); ++i) {
            chars[i] = key[i];
        }
    }
    constexpr std::string_view View() const { return {chars.data(), std::string_view(chars.data()).size()}; }
    constexpr bool Empty() const { return chars[0] == '\0'; }
    constexpr bool operator==(std::string_view key) const { return View() == key; }
};

enum class eMenuPageKind : int32_t {
    None = 0,
    List = 1,
    ListWithoutEntries = 2,
    Carousel = 3, ///< The ring of icons of a top page.
    ScrollList = 4,
};

/// What confirming or stepping an entry does. The values are those of the page table. Those that only sound the
/// confirmation are named for what their entry's text offers.
enum class eMenuAction : int32_t {
    End = 0,
    TextLine = 1,
    OpenPage = 2,
    Vibration = 3,
    PadConfiguration = 4,
    SpareSwitch = 5,
    DisplaySwitch = 6,
    SecondDisplaySwitch = 7,
    ScreenFilter = 8,
    Subtitles = 9,
    WideScreen = 10,
    Brightness = 11,
    ViewDistance = 12,
    MusicVolume = 13,
    EffectsVolume = 14,
    RadioForNewVehicles = 15,
    RadioStation = 17,
    LanguageEnglish = 18, ///< The eight languages follow in the order of `GameLanguage`.
    LanguageFrench = 19,
    LanguageGerman = 20,
    LanguageItalian = 21,
    LanguageSpanish = 22,
    LanguageRussian = 23,
    LanguageJapanese = 24,
    LanguageKorean = 25,
    RescanSlots = 26,
    QuietStep = 28, ///< On no page; confirming it makes no sound.
    ChooseLoadSlot = 27,
    NewGame = 29,
    DebugReloadMap = 30,
    DebugReloadPlacements = 31, ///< Only sounds the confirmation.
    DebugRadarFlag = 32,
    DebugShowLights = 33,          ///< Only sounds the confirmation.
    DebugShowParticles = 34,       ///< Only sounds the confirmation.
    DebugShowScript = 35,          ///< Only sounds the confirmation.
    DebugShowScriptPositions = 36, ///< Only sounds the confirmation.
    MemoryCardSave = 47,           ///< Only sounds the confirmation.
    MemoryCardLoad = 48,           ///< Only sounds the confirmation.
    MemoryCardDelete = 49,         ///< Only sounds the confirmation.
    DebugShowPaths = 50,           ///< Only sounds the confirmation.
    NoSpaceBack = 51,              ///< Only sounds the confirmation.
    CloseMenu = 52,
    DebugShowShadows = 54, ///< Only sounds the confirmation.
    MultiplayerOptionFirst = 55,
    MultiplayerOptionLast = 62,
    GameTypeFirst = 63,
    GameTypeLast = 70,
    StartNetworkGame = 71, ///< Only sounds the confirmation.
    OpenJoinPage = 74,
    MultiplayerCard = 77, ///< Only sounds the confirmation.
    RandomColour = 78,
    PlayerName = 79,      ///< Only sounds the confirmation.
    NetworkGameName = 80, ///< Only sounds the confirmation.
    AssignControl = 81,
    CameraSwitch = 82,
    InvertLook = 84,
    QuitConfirmed = 85,
    NetworkPlayerCount = 86, ///< Only sounds the confirmation.
    MshSlider = 87,
    CameraPitchSlider = 88,
    FilterSpaces = 89,        ///< Only sounds the confirmation.
    FilterPing = 90,          ///< Only sounds the confirmation.
    FilterServers = 91,       ///< Only sounds the confirmation.
    FilterGameType = 93,      ///< Only sounds the confirmation.
    ConnectLocalNetwork = 94, ///< Only sounds the confirmation.
    ConnectInternet = 95,     ///< Only sounds the confirmation.
    Resume = 96,
    No = 97,
    Silent = 98,
    OpenMultiplayerSetup = 101, ///< Opens `MenuPage::MultiplayerSetup`.
    RestoreDefaults = 102,
    SaveOnStep = 103,
    AudioSwitch = 104,
    OpenAudioPage = 105,
    MissionTips = 106,
    EffectsSwitch = 107,
    DisplayMode = 109,
    TiltSteering = 110,
    SteeringScheme = 111,
    MirrorLayout = 112,
    DeveloperFirst = 113, ///< MM_INV.
    PlayerCarInvincible = 114,
    AllCarsInvincible = 115,
    DeveloperSpare = 116,
    Tutorials = 117,
    LayoutStyle = 118,
    Account = 119,
    ShowHud = 120,
    DebugCamera = 121,
    DeveloperDss = 122,
    DeveloperLast = 123, ///< FED_SPI.
    MissionFailedNo = 124,
    MissionJump = 126,
    Cheat = 127,
    AccelerateZone = 128,
    GameSwitch = 129,
    Vehicle = 130,
    FourthGameSwitch = 131,
    DdSlider = 132,
    ThirdGameSwitch = 133,
    Aiming = 134,
    LookButtons = 135,
    Quality = 136,
    ForceTouchRun = 137,
    ForceTouchBrake = 138,
    SpareSlider = 139,
    EnaSlider = 140,
    LookSensitivity = 141,
    RateYes = 142,
    RateNo = 143,
    ShadowsSwitch = 144,
    GraphicsLevel = 145,
    DetailLevel = 146,
};

struct CMenuEntry {
    /// What a slot entry's parameter adds to the slot's number; the nine slots follow.
    static constexpr int32_t kSaveSlotParam = 2;
    static constexpr int32_t kNumSlotParams = 9;

    eMenuAction action = eMenuAction::End;
    MenuKey text;
    int32_t param = 0;  ///< A save slot + `kSaveSlotParam`, a cheat, a mission or a model.
    int32_t target = 0; ///< Page to open; 0 none.

    bool IsBack() const { return action == eMenuAction::OpenPage && target == 0; }
    bool IsSaveSlot() const { return param >= kSaveSlotParam && param < kSaveSlotParam + kNumSlotParams; }
    /// Meaningful only where `IsSaveSlot`.
    int32_t SaveSlot() const { return param - kSaveSlotParam; }
};

struct CMenuPage {
    static constexpr size_t kMaxEntries = 110;
    static constexpr int32_t kNoParent = -1;

    MenuKey title;
    eMenuPageKind kind = eMenuPageKind::None;
    int32_t parentMain = kNoParent;  ///< Where back goes in the title menu; 0 is the top page.
    int32_t parentPause = kNoParent; ///< The same in the pause menu.
    int32_t parentEntryMain = 0;     ///< Entry selected there on return.
    int32_t parentEntryPause = 0;
    int32_t sideImage = 0;  ///< 1 to 4: picture drawn at the left; 0 none.
    int32_t sideImageX = 0; ///< Its offset, virtual-screen units.
    std::array<CMenuEntry, kMaxEntries> entries = {};

    /// Index of the entry that ends the page.
    int32_t CountEntries() const;
    bool HasBackEntry() const;
};

namespace MenuPage {
enum : int32_t {
    Top = 0,
    Statistics = 1,
    StartGame = 2,
    Briefs = 3,
    Controls = 4,
    Audio = 5,
    Display = 6,
    Language = 7,
    LoadList = 8,
    DeleteList = 9,
    NewGameConfirm = 10,
    LoadConfirm = 11,
    DeleteConfirm = 12,
    EditOnFoot = 13,
    Loading = 14,
    LoadFailed = 16,
    DeleteFailed = 17,
    EditDriving = 19,
    SaveList = 26,
    SaveConfirm = 27,
    JoinGame = 30,
    PlayerSetup = 34,
    ControlsHelp = 35,
    Options = 41,
    Quit = 42,
    Saving = 43,
    Saved = 44,
    Deleting = 45,
    Deleted = 46,
    SaveFailed = 47,
    LoadFailedList = 49,
    MainTop = 51,
    PauseTop = 52,
    MultiplayerSetup = 54,
    MissionFailed = 57,
    MissionJump = 59,
    CheatList = 60,
    Vehicles = 61,
    HelpHistory = 62,
    EditFlying = 63,
    Credits = 65,
    Rating = 66,
    Links = 67,
    GameSettings = 68,
    MainTopContinue = 69,
    ControllerSettings = 70,
    ControllerOptions = 71,
    Count = 72,
};
} // namespace MenuPage

/// Read-only but for the mission-jump and vehicle pages, which start-up fills.
extern std::array<CMenuPage, MenuPage::Count> menuPages;

/// The page, or the empty page for a number outside the table.
const CMenuPage& GetMenuPage(int32_t page);

/// Missions listed on the mission-jump page (its headings not counted).
extern int32_t gMissionListLength;

struct MenuLink {
    const char* address = "";
    int32_t sprite = 0; ///< Index among the menu sprites.
    const char* textKey = "";
};

/// The tiles of the links page.
extern const std::array<MenuLink, 3> kMenuLinks;
/// Where the rating prompt sends a player who agrees to rate the game.
extern const char* const kReviewAddress;
