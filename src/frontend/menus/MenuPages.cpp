/*
 * Builds the complete table of menu pages during program start and then answers lookups and simple
 * questions about it. MakePages lists the pages in an array whose index is the number by which
 * entries and parents refer to a page; SlotPage fills the save slot lists on the way, and
 * MakeFilledPages adds the long mission and vehicle lists afterwards. The result is kept in
 * menuPages, and building it also sets gMissionListLength as a side effect. GetMenuPage hands out
 * references into that shared array. CountEntries and HasBackEntry read a page's entries only up
 * to the first blank one, so each page has to be filled from index 0 without gaps.
 */
#include "frontend/menus/MenuPages.h"

#include "host/save/SaveGame.h"

#include <cstdio>
#include <initializer_list>

namespace {

// One entry as it is written in the page table, with the fields in the order the braces use. Its
// defaults, End with an empty text, are the pair that CountEntries takes as the end of a page's
// list, so an entry written in the table must set at least one of the two.
struct RawEntry {
    eMenuAction action = eMenuAction::End;
    const char* text = "";
    int32_t param = 0;
    int32_t target = 0;
};

// Turns one line of the table into a page. The number is a reading aid only: it is neither stored
// nor checked, and a page's real number is its position in the array that MakePages returns.
CMenuPage Page(int32_t /*number*/, const char* title, eMenuPageKind kind, int32_t parentMain, int32_t parentPause,
               int32_t parentEntryMain, int32_t parentEntryPause, int32_t sideImage, int32_t sideImageX,
               std::initializer_list<RawEntry> entries) {
    CMenuPage page;
    page.title = title;
    page.kind = kind;
    page.parentMain = parentMain;
    page.parentPause = parentPause;
    // The parent entry is an index counted from 0 in the parent page. Page 8, for example, has
    // parent 2 and parent entry 1, which is the GMLOAD entry of page 2, the one that leads to page
    // 8.
    page.parentEntryMain = parentEntryMain;
    page.parentEntryPause = parentEntryPause;
    page.sideImage = sideImage;
    page.sideImageX = sideImageX;
    size_t index = 0;
    // Copies the entries in table order to the front of the page and leaves the places behind them
    // at their defaults. The index is not compared with the size of the page's array, so a list in
    // the table must not be longer than that array.
    for (const RawEntry& raw : entries) {
        page.entries[index++] = {raw.action, raw.text, raw.param, raw.target};
    }
    return page;
}

/// The entry that chooses a game type, counted from 0.
constexpr eMenuAction GameTypeAction(int32_t type) {
    // Relies on the game type actions having consecutive values from GameTypeFirst on. Page 31
    // passes 0 to 6, so seven values in a row are taken; inserting another action among them would
    // make these entries trigger the wrong one.
    return static_cast<eMenuAction>(static_cast<int32_t>(eMenuAction::GameTypeFirst) + type);
}

// The shared way back for the pages that are filled by code. The table spells out its own back
// entries, because several of them open a page other than 0, such as 21 or 32.
const CMenuEntry kBackEntry{eMenuAction::OpenPage, "FEDS_TB", 0, 0};

/// Fills a page with the save slots, each doing `action` and opening page `target`: the automatic save first where
/// the page offers it, then the player's own slots, the two mirrored in the cloud, and the way back.
CMenuPage SlotPage(CMenuPage page, eMenuAction action, int32_t target, bool withAutoSave) {
    // Filling starts at index 0, so any entries already in the given page would be overwritten;
    // the callers pass pages with an empty list. The page is taken by value and returned, which
    // lets the call stand directly in the table.
    size_t index = 0;
    if (withAutoSave) {
        // The parameter is the slot number shifted by kSaveSlotParam, here and in the loop below,
        // so whoever reads it has to take the same offset off again to get the slot.
        page.entries[index++] = {action, "FEM_MTY", kAutoSaveSlot + CMenuEntry::kSaveSlotParam, target};
    }
    // kAutoSaveSlot is both the number of the automatic save and the count of the player's slots,
    // which are numbered from 0 up to just below it. Raising it therefore lengthens the list and
    // moves the automatic save as well.
    for (int32_t slot = 0; slot < kAutoSaveSlot; ++slot) {
        // Only the text differs for a cloud slot; action, parameter and target are the same as for
        // the others.
        const char* text = IsCloudSlot(slot) ? "FEM_CSE" : "FEM_MTY";
        page.entries[index++] = {action, text, slot + CMenuEntry::kSaveSlotParam, target};
    }
    // The index now points just past the last slot: kAutoSaveSlot + 1 with the automatic save,
    // kAutoSaveSlot without it. The page needs room for this entry too.
    page.entries[index] = kBackEntry;
    return page;
}

// Line by line: number, title, kind, parents in the title and the pause menu, the entries selected there on return,
// side picture and its offset, then the entries as action, text, parameter and page to open.
std::array<CMenuPage, MenuPage::Count> MakePages() {
    using enum eMenuAction;
    // Order matters here, since targets and parents are plain positions in this array. A page
    // inserted or removed in the middle shifts the later ones and breaks each number that points
    // at them, so a new page belongs at the end, together with a higher MenuPage::Count. The
    // loading path shows the linking: RescanSlots on page 2 names page 8, a slot there leads to
    // page 11, and its FEM_YES entry opens page 14 while FEM_NO goes back to 8.
    return {
        Page(0, "", eMenuPageKind::List, -1, -1, 0, 0, 0, 0, {}),
        Page(1, "FEP_STA", eMenuPageKind::List, 0, 0, 5, 2, 0, 0, {{OpenPage, "FEDS_TB", 0, 0}}),
        Page(2, "FET_SGA", eMenuPageKind::Carousel, 0, 0, 0, 1, 0, 0,
             {{OpenPage, "FEH_SGA", 0, 10},
              {RescanSlots, "GMLOAD", 0, 8},
              {RescanSlots, "FES_DGA", 0, 9},
              {OpenPage, "FEM_MM", 0, 0}}),
        Page(3, "FEP_BRI", eMenuPageKind::List, 0, 0, 6, 3, 0, 0, {{OpenPage, "FEDS_TB", 0, 0}}),
        Page(4, "FEB_CON", eMenuPageKind::List, 41, 41, 0, 0, 1, 0,
             {{OpenPage, "FET_CT1", 0, 35},
              {OpenPage, "FET_CTD", 0, 13},
              {LayoutStyle, "FET_CTL", 0, 4},
              {SteeringScheme, "FET_CT4", 0, 4},
              {TiltSteering, "FET_CT5", 0, 4},
              {MirrorLayout, "FET_CT6", 0, 4},
              {InvertLook, "FET_CT7", 0, 4},
              {LookSensitivity, "FEC_LKS", 0, 0},
              {RestoreDefaults, "FEMP_R", 0, 4},
              {OpenPage, "FEDS_TB", 0, 0}}),
        Page(5, "FEB_AUD", eMenuPageKind::List, 41, 41, 1, 1, 2, 0,
             {{MusicVolume, "FEA_MUS", 0, 5},
              {EffectsVolume, "FEA_SFX", 0, 5},
              {RadioForNewVehicles, "FEA_RAT", 0, 5},
              {RadioStation, "FEA_RSS", 0, 5},
              {RestoreDefaults, "FEMP_R", 0, 5},
              {OpenPage, "FEDS_TB", 0, 0}}),
        Page(6, "FEB_DIS", eMenuPageKind::List, 41, 41, 2, 2, 3, 0,
             {{Brightness, "FED_BRI", 0, 6},
              {Subtitles, "FED_SUB", 0, 6},
              {RestoreDefaults, "FEMP_R", 0, 6},
              {OpenPage, "FEDS_TB", 0, 0}}),
        Page(7, "FEB_LAN", eMenuPageKind::List, 41, 41, 3, 3, 4, 0,
             {{LanguageEnglish, "FEL_ENG", 0, 7},
              {LanguageFrench, "FEL_FRE", 0, 7},
              {LanguageGerman, "FEL_GER", 0, 7},
              {LanguageItalian, "FEL_ITA", 0, 7},
              {LanguageSpanish, "FEL_SPA", 0, 7},
              {LanguageRussian, "FEL_RUS", 0, 7},
              {LanguageJapanese, "FEL_JPN", 0, 7},
              {OpenPage, "FEDS_TB", 0, 0}}),
        SlotPage(Page(8, "GMLOAD", eMenuPageKind::List, 2, 2, 1, 1, 3, 0, {}), ChooseLoadSlot, 11, true),
        SlotPage(Page(9, "FES_DGA", eMenuPageKind::List, 2, 2, 2, 2, 2, 0, {}), OpenPage, 12, true),
        Page(10, "FES_NGA", eMenuPageKind::List, 2, 2, 0, 0, 1, 0,
             {{TextLine, "FESZ_QR", 0, 0}, {OpenPage, "FEM_NO", 0, 2}, {NewGame, "FEM_YES", 0, 10}}),
        Page(11, "GMLOAD", eMenuPageKind::List, 8, 8, 0, 0, 4, 0,
             {{TextLine, "FESZ_QL", 0, 0}, {OpenPage, "FEM_NO", 0, 8}, {OpenPage, "FEM_YES", 0, 14}}),
        Page(12, "FES_DGA", eMenuPageKind::List, 9, 9, 0, 0, 4, 0,
             {{TextLine, "FESZ_QD", 0, 0}, {OpenPage, "FEM_NO", 0, 9}, {OpenPage, "FEM_YES", 0, 45}}),
        Page(13, "", eMenuPageKind::List, 4, 4, 0, 0, 0, 0, {{TextLine, "FEC_OFI", 0, 0}}),
        Page(14, "GMLOAD", eMenuPageKind::List, -1, -1, 0, 0, 0, 0, {{TextLine, "FELD_WR", 0, 11}}),
        Page(15, "FET_DG", eMenuPageKind::List, -1, -1, 0, 0, 0, 0, {{TextLine, "FEDL_WR", 0, 0}}),
        Page(16, "GMLOAD", eMenuPageKind::List, -1, -1, 0, 0, 0, 0, {{TextLine, "FES_LOE", 0, 0}}),
        Page(17, "FET_DG", eMenuPageKind::List, -1, -1, 0, 0, 0, 0,
             {{TextLine, "FES_DEE", 0, 0}, {OpenPage, "FEM_OK", 0, 9}}),
        Page(18, "FED_DBG", eMenuPageKind::List, 0, 0, 4, 0, 0, 0,
             {{DebugReloadMap, "FED_RID", 0, 0},
              {DebugReloadPlacements, "FED_RIP", 0, 0},
              {DebugRadarFlag, "FED_DFL", 0, 0},
              {DebugShowLights, "FED_DLS", 0, 0},
              {DebugShowParticles, "FED_SPR", 0, 0},
              {DebugShowScript, "FED_SCR", 0, 0},
              {DebugShowScriptPositions, "FED_SCP", 0, 0},
              {DebugShowPaths, "FED_PAH", 0, 0},
              {DebugShowShadows, "FED_DSR", 0, 0},
              {OpenPage, "FEDS_TB", 0, 0}}),
        Page(19, "", eMenuPageKind::List, 4, 4, 0, 0, 0, 0, {{TextLine, "FEC_OFI", 0, 0}}),
        Page(20, "FEM_MC2", eMenuPageKind::List, 0, 0, 8, 0, 0, 0,
             {{MemoryCardSave, "FEM_TS", 0, 0}, {MemoryCardLoad, "FEM_TL", 0, 0}, {MemoryCardDelete, "FEM_TD", 0, 0}}),
        Page(21, "FEH_MP", eMenuPageKind::List, 0, 53, 1, 1, 0, 0,
             {{OpenJoinPage, "FEMP_JG", 0, 30},
              {OpenPage, "FEMP_HG", 0, 32},
              {OpenPage, "FEMP_PS", 0, 34},
              {OpenPage, "FEDS_TB", 0, 0}}),
        Page(22, "MCDNSP", eMenuPageKind::List, -1, -1, 0, 0, 0, 0, {{NoSpaceBack, "JAILB_U", 0, 0}}),
        Page(23, "MCGNSP", eMenuPageKind::List, -1, -1, 0, 0, 0, 0, {{NoSpaceBack, "JAILB_U", 0, 0}}),
        Page(24, "FET_SG", eMenuPageKind::List, -1, -1, 0, 0, 0, 0,
             {{TextLine, "FES_SCG", 0, 0}, {RescanSlots, "GMSAVE", 0, 26}, {CloseMenu, "FESZ_CA", 0, 0}}),
        Page(25, "FES_NOC", eMenuPageKind::List, -1, -1, 0, 0, 0, 0, {{CloseMenu, "FESZ_CA", 0, 0}}),
        SlotPage(Page(26, "FET_SG", eMenuPageKind::List, -1, -1, 0, 0, 1, 0, {}), OpenPage, 27, false),
        Page(27, "FET_SG", eMenuPageKind::List, 26, 26, 0, 0, 2, 0,
             {{TextLine, "FESZ_QO", 0, 0}, {OpenPage, "FEM_NO", 0, 26}, {OpenPage, "FEM_YES", 0, 43}}),
        Page(28, "MM_MARK", eMenuPageKind::List, 0, 0, 0, 0, 0, 0,
             {{Tutorials, "MM_TUTS", 0, 0},
              {CameraPitchSlider, "FEC_CMR", 0, 0},
              {DdSlider, "FEC_DD", 0, 0},
              {EnaSlider, "FEC_ENA", 0, 0},
              {PlayerCarInvincible, "MM_CINV", 0, 0},
              {AllCarsInvincible, "MM_ACIN", 0, 0},
              {OpenPage, "MM_CAR", 0, 61},
              {ShowHud, "FED_DHD", 0, 0},
              {DebugCamera, "FED_DCM", 0, 0},
              {DeveloperDss, "FED_DSS", 0, 0},
              {DeveloperLast, "FED_SPI", 0, 0},
              {OpenPage, "FEDS_TB", 0, 0}}),
        Page(29, "FET_CON", eMenuPageKind::List, 32, 32, 0, 0, 0, 0,
             {{ConnectLocalNetwork, "FEF_LAN", 0, 32},
              {ConnectInternet, "FEF_INT", 0, 32},
              {OpenPage, "FEDS_TB", 0, 32}}),
        Page(30, "FEMP_JG", eMenuPageKind::List, 21, 21, 0, 0, 0, 0, {{OpenPage, "FEDS_TB", 0, 21}}),
        Page(31, "GS_TYPE", eMenuPageKind::List, 32, 32, 1, 1, 0, 0,
             {{GameTypeAction(0), "GS_G1", 0, 32},
              {GameTypeAction(1), "GS_G2", 0, 32},
              {GameTypeAction(2), "GS_G3", 0, 32},
              {GameTypeAction(3), "GS_G4", 0, 32},
              {GameTypeAction(4), "GS_G5", 0, 32},
              {GameTypeAction(5), "GS_G6", 0, 32},
              {GameTypeAction(6), "GS_G7", 0, 32},
              {OpenPage, "FEDS_TB", 0, 32}}),
        Page(32, "FEH_MP", eMenuPageKind::List, 21, 21, 1, 1, 0, 0,
             {{OpenPage, "FEN_CON", 0, 29},
              {OpenPage, "GS_TYPE", 0, 31},
              {NetworkGameName, "FEN_GNA", 0, 0},
              {NetworkPlayerCount, "FEN_PLA", 0, 0},
              {StartNetworkGame, "FEMP_SN", 0, 0},
              {OpenPage, "FEDS_TB", 0, 21}}),
        Page(33, "FEN_STA", eMenuPageKind::ListWithoutEntries, 33, 33, 0, 0, 0, 0, {}),
        Page(34, "FET_PS", eMenuPageKind::List, 21, 21, 2, 2, 0, 0,
             {{PlayerName, "FEN_NAM", 0, 0},
              {RandomColour, "FEN_PLC", 1, 0},
              {RestoreDefaults, "FEMP_R", 0, 34},
              {OpenPage, "FEDS_TB", 0, 21}}),
        Page(35, "FET_CT1", eMenuPageKind::List, 4, 4, 0, 0, 0, 0, {{OpenPage, "FEDS_TB", 0, 0}}),
        Page(36, "FEB_CON", eMenuPageKind::List, 35, 35, 0, 0, 0, 0,
             {{AssignControl, "FEC_PLB", 0, 36},
              {AssignControl, "FEC_CWL", 0, 36},
              {AssignControl, "FEC_CWR", 0, 36},
              {AssignControl, "FEC_LKT", 0, 36},
              {AssignControl, "FEC_PJP", 0, 36},
              {AssignControl, "FEC_PSP", 0, 36},
              {AssignControl, "FEC_TLF", 0, 36},
              {AssignControl, "FEC_TRG", 0, 36},
              {AssignControl, "FEC_CCM", 0, 36},
              {OpenPage, "FEDS_TB", 0, 0}}),
        Page(37, "FEB_CON", eMenuPageKind::List, 35, 35, 1, 1, 0, 0,
             {{AssignControl, "FEC_LBH", 0, 37},
              {AssignControl, "FEC_LLF", 0, 37},
              {AssignControl, "FEC_LRG", 0, 37},
              {AssignControl, "FEC_HRN", 0, 37},
              {AssignControl, "FEC_HBR", 0, 37},
              {AssignControl, "FEC_ACC", 0, 37},
              {AssignControl, "FEC_BRK", 0, 37},
              {AssignControl, "FEC_CRD", 0, 37},
              {AssignControl, "FEC_TSM", 0, 37},
              {OpenPage, "FEDS_TB", 0, 0}}),
        Page(38, "FEB_CON", eMenuPageKind::List, 35, 35, 2, 2, 0, 0,
             {{AssignControl, "FEC_LUP", 0, 38},
              {AssignControl, "FEC_LDN", 0, 38},
              {AssignControl, "FEC_SMS", 0, 38},
              {CameraSwitch, "FEC_GSL", 0, 0},
              {OpenPage, "FEDS_TB", 0, 0}}),
        Page(39, "FEB_CON", eMenuPageKind::List, 35, 35, 3, 3, 0, 0,
             {{AssignControl, "FEC_CMS", 0, 39},
              {AssignControl, "FEC_PFR", 0, 39},
              {AssignControl, "FEC_ENT", 0, 39},
              {AssignControl, "FEC_PWL", 0, 39},
              {AssignControl, "FEC_PWR", 0, 39},
              {AssignControl, "FEC_PWF", 0, 39},
              {AssignControl, "FEC_PWT", 0, 39},
              {AssignControl, "FEC_NTW", 0, 39},
              {OpenPage, "FEDS_TB", 0, 0}}),
        Page(40, "FEC_DBG", eMenuPageKind::List, 35, 35, 3, 3, 0, 0,
             {{AssignControl, "FEC_TGD", 0, 40},
              {AssignControl, "FEC_TDO", 0, 40},
              {AssignControl, "FEC_TSS", 0, 40},
              {AssignControl, "FEC_SMS", 0, 40},
              {OpenPage, "FEDS_TB", 0, 0}}),
        Page(41, "FET_OPT", eMenuPageKind::Carousel, 0, 0, 1, 4, 0, 0,
             {{OpenPage, "FEB_CON", 0, 4},
              {OpenPage, "GAMSET", 0, 68},
              {OpenAudioPage, "FEB_AUD", 0, 5},
              {OpenPage, "FEB_DIS", 0, 6},
              {OpenPage, "FEB_LAN", 0, 7},
              {OpenPage, "FEM_MM", 0, 0}}),
        Page(42, "FEM_QT", eMenuPageKind::List, 0, 0, 2, 5, 1, -20,
             {{TextLine, "FES_LCG", 0, 0},
              {No, "FEM_NO", 0, 0},
              {QuitConfirmed, "FEM_YES", 0, 0},
              {OpenPage, "FEDS_TB", 0, 0}}),
        Page(43, "", eMenuPageKind::None, 0, 0, 0, 0, 0, 0, {}),
        Page(44, "FET_SG", eMenuPageKind::List, 26, 26, 0, 0, 3, 0,
             {{TextLine, "FES_SSC", 37, 0}, {CloseMenu, "FESZ_OK", 0, 26}}),
        Page(45, "FES_DEL", eMenuPageKind::List, 9, 9, 0, 0, 0, 0, {{TextLine, "FEDL_WR", 0, 0}}),
        Page(46, "FES_DGA", eMenuPageKind::List, 9, 9, 0, 0, 0, 0,
             {{TextLine, "FES_DSC", 0, 0}, {OpenPage, "FEM_OK", 0, 9}}),
        Page(47, "FET_SG", eMenuPageKind::List, 26, 26, 0, 0, 0, 0,
             {{TextLine, "FEC_SVU", 0, 0}, {OpenPage, "FEM_OK", 0, 26}}),
        Page(48, "GMLOAD", eMenuPageKind::List, 26, 26, 0, 0, 0, 0, {{TextLine, "FEC_SVU", 0, 0}}),
        Page(49, "GMLOAD", eMenuPageKind::List, 8, 8, 0, 0, 0, 0,
             {{TextLine, "FEC_LUN", 0, 0}, {OpenPage, "FEDS_TB", 0, 8}}),
        Page(50, "FIL_FLT", eMenuPageKind::List, 30, 30, 0, 0, 0, 0,
             {{FilterServers, "FIL_SRV", 0, 0},
              {FilterGameType, "FIL_TYP", 0, 31},
              {FilterSpaces, "FIL_SPC", 0, 0},
              {FilterPing, "FIL_PNG", 0, 0},
              {OpenPage, "FEDS_TB", 0, 21}}),
        Page(51, "", eMenuPageKind::Carousel, -1, -1, 0, 0, 0, 0,
             {{OpenPage, "FEMP_SG", 0, 2}, {OpenPage, "FET_OPT", 0, 41}, {OpenPage, "VN_MOFR", 0, 67}}),
        Page(52, "", eMenuPageKind::Carousel, -1, -1, 0, 0, 0, 0,
             {{Resume, "FEI_RES", 0, 0},
              {OpenPage, "FEMP_SG", 0, 2},
              {OpenPage, "FET_OPT", 0, 41},
              {OpenPage, "FEP_STA", 0, 1},
              {OpenPage, "FEP_BRI", 0, 3},
              {OpenPage, "MPHELP", 0, 62},
              {OpenPage, "VN_MOFR", 0, 67}}),
        Page(53, "FEH_SGA", eMenuPageKind::List, 0, 0, 0, 1, 0, 0,
             {{OpenPage, "FEH_SP", 0, 2}, {MultiplayerCard, "FEH_MP", 0, 21}, {OpenPage, "FEDS_TB", 0, 0}}),
        Page(54, "FET_PSU", eMenuPageKind::List, 41, 41, 4, 4, 0, 0, {{OpenPage, "FEDS_TB", 0, 21}}),
        Page(55, "FET_STI", eMenuPageKind::List, 35, 35, 1, 1, 0, 0, {{OpenPage, "FEDS_TB", 0, 35}}),
        Page(56, "FET_MTI", eMenuPageKind::List, 35, 35, 2, 2, 0, 0,
             {{MshSlider, "FEC_MSH", 0, 35},
              {InvertLook, "FEC_IVV", 0, 35},
              {MissionTips, "FET_MST", 0, 35},
              {OpenPage, "FEDS_TB", 0, 0}}),
        Page(57, "M_FAIL", eMenuPageKind::List, -1, -1, 0, 0, 2, -20,
             {{TextLine, "FESZ_RM", 0, 0}, {OpenPage, "FEM_YES", 0, 14}, {MissionFailedNo, "FEM_NO", 0, 0}}),
        Page(58, "MM_CHET", eMenuPageKind::List, 0, 0, -1, -1, 0, 0,
             {{DeveloperFirst, "MM_INV", 0, 0},
              {Cheat, "FM_MC1", 1, 58},
              {Cheat, "FM_MC2", 2, 58},
              {Cheat, "FM_MC3", 3, 58},
              {Cheat, "FM_MC4", 4, 58},
              {Cheat, "FM_MC5", 5, 58},
              {Cheat, "FM_MC7", 6, 58},
              {Cheat, "FM_MC8", 7, 58},
              {Cheat, "FM_MC23", 8, 58},
              {Cheat, "FM_MC6", 9, 58},
              {Cheat, "FM_MC24", 10, 58},
              {Cheat, "FM_MC25", 11, 58},
              {Cheat, "FM_MC26", 12, 58},
              {Cheat, "FM_MC27", 13, 58},
              {Cheat, "FM_MC28", 14, 58},
              {Cheat, "FM_MC29", 15, 58},
              {OpenPage, "FEDS_TB", 0, 0}}),
        Page(59, "MM_MJMP", eMenuPageKind::ScrollList, 28, 28, 1, 1, 0, -20, {{TextLine, "MM_MJMP", 0, 0}}),
        Page(60, "MM_CHET", eMenuPageKind::ScrollList, 58, 58, -1, -1, 0, 0, {{OpenPage, "FEDS_TB", 0, 0}}),
        Page(61, "MM_CAR", eMenuPageKind::ScrollList, 28, 28, 1, 1, 0, -20, {{TextLine, "MM_MJMP", 0, 0}}),
        Page(62, "MPHELP", eMenuPageKind::List, 0, 0, 6, 3, 0, 0, {{OpenPage, "FEDS_TB", 0, 0}}),
        Page(63, "", eMenuPageKind::List, 4, 4, 0, 0, 0, 0, {{TextLine, "FEC_OFI", 0, 0}}),
        Page(64, "FEH_SHP", eMenuPageKind::List, 0, 0, -1, -1, 2, 0,
             {{TextLine, "SHP_YES", 0, 0},
              {OpenPage, "FEM_YES", 0, 67},
              {No, "FEM_NO", 0, 0},
              {OpenPage, "FEDS_TB", 0, 0}}),
        Page(65, "FET_CDT", eMenuPageKind::List, 41, 41, -1, -1, 0, 0, {{OpenPage, "FEDS_TB", 0, 0}}),
        Page(66, "FEH_RTE", eMenuPageKind::List, 0, 0, -1, -1, 2, 0,
             {{TextLine, "T_RATE", 0, 0},
              {RateYes, "FEM_YES", 0, 0},
              {RateNo, "FEM_NO", 0, 0},
              {OpenPage, "FEDS_TB", 0, 0}}),
        Page(67, "VN_GAME", eMenuPageKind::List, 0, 0, 0, 0, 3, 0, {{OpenPage, "FEDS_TB", 0, 0}}),
        Page(68, "GAMSET", eMenuPageKind::List, 41, 41, 0, 0, 4, 0,
             {{Aiming, "FET_CTA", 0, 68},
              {LookButtons, "FET_CTC", 0, 68},
              {ForceTouchRun, "FET_3TR", 0, 68},
              {ForceTouchBrake, "FET_3TB", 0, 68},
              {Account, "ACC_OUT", 0, 68},
              {RestoreDefaults, "FEMP_R", 0, 68},
              {OpenPage, "FEDS_TB", 0, 0}}),
        Page(69, "", eMenuPageKind::Carousel, -1, -1, 0, 0, 0, 0,
             {{OpenPage, "FEI_RES", 0, 14},
              {OpenPage, "FEMP_SG", 0, 2},
              {OpenPage, "FET_OPT", 0, 41},
              {OpenPage, "VN_MOFR", 0, 67}}),
        Page(70, "GAMSET", eMenuPageKind::List, 41, 41, 0, 0, 4, 0,
             {{InvertLook, "FET_CT7", 0, 4},
              {LookSensitivity, "FEC_LKS", 0, 0},
              {Account, "ACC_OUT", 0, 70},
              {RestoreDefaults, "FEMP_R", 0, 70},
              {OpenPage, "FEDS_TB", 0, 0}}),
        Page(71, "FET_OPT", eMenuPageKind::Carousel, 0, 0, 1, 4, 0, 0,
             {{OpenPage, "GAMSET", 0, 70},
              {OpenAudioPage, "FEB_AUD", 0, 5},
              {OpenPage, "FEB_DIS", 0, 6},
              {OpenPage, "FEB_LAN", 0, 7},
              {OpenPage, "FEM_MM", 0, 0}}),
    };
}

/// A mission's row: its title's key and its number; 0 makes the row a heading.
struct MissionRow {
    MenuKey key;
    int32_t mission = 0;
};

// The 18 headings plus the 70 missions numbered 2 to 71. The four constants and the group sizes in
// MakeMissionList must agree: too few rows here would let the list write past the array, and too
// many would leave blank rows that FillMissionJumpPage turns into headings without text.
constexpr int32_t kNumMissionRows = 88;
constexpr int32_t kNumHeadings = 18;
constexpr int32_t kFirstMission = 2;
constexpr int32_t kLastMission = 71;

/// Eighteen contacts and groups, each heading its missions in story order: sixteen of four, then two of three.
std::array<MissionRow, kNumMissionRows> MakeMissionList() {
    std::array<MissionRow, kNumMissionRows> rows = {};
    size_t row = 0;
    // The number runs on across the groups instead of restarting. Heading 1 gets missions 2 to 5,
    // heading 2 gets 6 to 9, heading 16 gets 62 to 65, heading 17 gets 66 to 68 and heading 18
    // gets 69 to 71.
    int32_t mission = kFirstMission;
    for (int32_t heading = 1; heading <= kNumHeadings; ++heading) {
        // Eight bytes hold the longest key made here, six characters such as MJH_18, plus the
        // terminating zero. The same buffer is reused for the missions below and ends with this
        // pass, so a row's key has to hold the characters themselves and not just the pointer.
        std::array<char, 8> key = {};
        std::snprintf(key.data(), key.size(), "MJH_%02d", heading);
        // Mission 0 marks the heading. It cannot clash with a real mission because the numbers
        // start at 2.
        rows[row++] = {key.data(), 0};
        // Sixteen groups of four make 64 missions and two of three make 6, together the 70 that
        // the range holds.
        const int32_t count = heading <= 16 ? 4 : 3;
        // With these counts the last group ends exactly on mission 71, so the second condition
        // cuts nothing off. It keeps the numbers within the range if a group is made larger.
        for (int32_t i = 0; i < count && mission <= kLastMission; ++i, ++mission) {
            std::snprintf(key.data(), key.size(), "MJ_%02d", mission);
            rows[row++] = {key.data(), mission};
        }
    }
    return rows;
}

struct VehicleRow {
    const char* key = "";
    int32_t model = 0;
};

// With the first model at 130, these rows cover models 130 to 185 without a gap.
constexpr int32_t kNumVehicleRows = 56;
constexpr int32_t kFirstVehicleModel = 130;

// Makes the text keys CAR130 to CAR185, one for each model. The key at index i belongs to model
// kFirstVehicleModel + i, and FillVehiclePage depends on that pairing. Six characters and the
// terminating zero fit in the eight bytes.
std::array<std::array<char, 8>, kNumVehicleRows> MakeVehicleKeys() {
    std::array<std::array<char, 8>, kNumVehicleRows> keys = {};
    for (int32_t i = 0; i < kNumVehicleRows; ++i) {
        std::snprintf(keys[i].data(), keys[i].size(), "CAR%03d", kFirstVehicleModel + i);
    }
    return keys;
}

// Writes the mission rows behind entry 0 of the page and counts the missions on the way. Entry 0
// stays as MakePages left it and must not be blank, because CountEntries would stop there and
// report an empty page.
void FillMissionJumpPage(CMenuPage& page) {
    const std::array<MissionRow, kNumMissionRows> rows = MakeMissionList();
    // Starting from zero keeps the count right if the page is ever filled again. It ends at 70,
    // since headings, entry 0 and the way back are not counted.
    gMissionListLength = 0;
    for (int32_t i = 0; i < kNumMissionRows; ++i) {
        // Rows are shifted by one to spare entry 0. Row 0, the first heading, lands in entry 1,
        // and row 1, mission 2, in entry 2; the next heading is row 5 and so entry 6.
        CMenuEntry& entry = page.entries[i + 1];
        entry.text = rows[i].key;
        if (rows[i].mission != 0) {
            // The mission number travels as the entry's parameter, so the action does not need to
            // work it out from the position, which the headings in between would throw off.
            entry = {eMenuAction::MissionJump, rows[i].key, rows[i].mission, MenuPage::Loading};
            ++gMissionListLength;
        } else {
            // A heading becomes a plain text line with neither parameter nor target.
            entry = {eMenuAction::TextLine, rows[i].key, 0, 0};
        }
    }
    // The rows take entries 1 to 88, so the way back goes into entry 89 and the page's array needs
    // at least 90 places.
    page.entries[kNumMissionRows + 1] = kBackEntry;
}

// Lists the vehicles behind entry 0 in the same way as the missions, but without headings, so
// entry i + 1 always holds model kFirstVehicleModel + i.
void FillVehiclePage(CMenuPage& page) {
    // The keys are static because the entries are given pointers into this array; it outlives the
    // call, so those pointers remain valid. It is built once, on the first call.
    static const std::array<std::array<char, 8>, kNumVehicleRows> keys = MakeVehicleKeys();
    for (int32_t i = 0; i < kNumVehicleRows; ++i) {
        // Key and model come from the same index: i = 0 gives CAR130 with parameter 130 in entry
        // 1, and i = 55 gives CAR185 with parameter 185 in entry 56.
        page.entries[i + 1] = {eMenuAction::Vehicle, keys[i].data(), kFirstVehicleModel + i, MenuPage::Loading};
    }
    // Entry 57, directly after the last vehicle, so that the list has no gap.
    page.entries[kNumVehicleRows + 1] = kBackEntry;
}

// The table has to come first, because the two fill functions add to pages it has already made;
// they rely on its entry 0 and replace the entries after it.
std::array<CMenuPage, MenuPage::Count> MakeFilledPages() {
    std::array<CMenuPage, MenuPage::Count> pages = MakePages();
    FillMissionJumpPage(pages[MenuPage::MissionJump]);
    FillVehiclePage(pages[MenuPage::Vehicles]);
    return pages;
}

} // namespace

// This zero is a constant initialiser and is in place before menuPages is built at run time, so it
// does not wipe out the count that FillMissionJumpPage stores.
int32_t gMissionListLength = 0;

// Built by running code before main, after kBackEntry, which stands earlier in the same source and
// is needed for the filling. Static initialisers in other sources must not read the pages or
// gMissionListLength, as their order relative to this one is not fixed. The array is not const, so
// a change made to a page while the game runs is seen by everyone who looks it up later.
std::array<CMenuPage, MenuPage::Count> menuPages = MakeFilledPages();

// The last field is a text key. VN_MOFR is also the text of the entries on pages 51, 52 and 69
// that open page 67, so renaming the key means changing both places.
const std::array<MenuLink, 3> kMenuLinks = {{
    {"https://apps.halden-game.example/more", 32, "VN_MOFR"},
    {"https://shop.halden-game.example/", 33, "VN_SHOP"},
    {"https://account.halden-game.example/", 34, "VN_ACCT"},
}};

const char* const kReviewAddress = "https://apps.halden-game.example/halden/review";

// Never fails: a number outside the table, including the -1 that some pages have as their parent,
// gives the Top page. The result is a reference into menuPages and not a copy, so it stays valid
// but also shows later changes to the page.
const CMenuPage& GetMenuPage(int32_t page) {
    return page >= 0 && page < MenuPage::Count ? menuPages[page] : menuPages[MenuPage::Top];
}

// Finds the length by looking for the first blank entry, as the page stores no count. Anything
// behind a blank entry is ignored, even if it is filled.
int32_t CMenuPage::CountEntries() const {
    for (size_t i = 0; i < entries.size(); ++i) {
        // Both conditions are needed to end the list: an entry with the End action but a text
        // still counts, and so does one with an action but no text.
        if (entries[i].action == eMenuAction::End && entries[i].text.Empty()) {
            return static_cast<int32_t>(i);
        }
    }
    // No blank entry was found, so the page is full and each place counts.
    return static_cast<int32_t>(entries.size());
}

// Asks only the entries that CountEntries includes, so blank places at the end are not considered.
// A page without entries gives false.
bool CMenuPage::HasBackEntry() const {
    for (int32_t i = 0; i < CountEntries(); ++i) {
        if (entries[i].IsBack()) {
            return true;
        }
    }
    return false;
}
