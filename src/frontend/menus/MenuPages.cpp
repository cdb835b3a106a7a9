#include "frontend/menus/MenuPages.h"

#include <cstdio>
#include <initializer_list>

namespace {

struct RawEntry {
    int32_t action = 0;
    const char* text = "";
    int32_t param = 0;
    int32_t target = 0;
};

CMenuPage Page(int32_t /*number*/, const char* title, eMenuPageKind kind, int32_t parentMain, int32_t parentPause,
               int32_t parentEntryMain, int32_t parentEntryPause, int32_t sideImage, int32_t sideImageX,
               std::initializer_list<RawEntry> entries) {
    CMenuPage page;
    page.title = title;
    page.kind = kind;
    page.parentMain = parentMain;
    page.parentPause = parentPause;
    page.parentEntryMain = parentEntryMain;
    page.parentEntryPause = parentEntryPause;
    page.sideImage = sideImage;
    page.sideImageX = sideImageX;
    size_t index = 0;
    for (const RawEntry& raw : entries) {
        page.entries[index++] = {static_cast<eMenuAction>(raw.action), raw.text, raw.param, raw.target};
    }
    return page;
}

// Line by line: number, title, kind, parents in the title and the pause menu, the entries selected there on return,
// side picture and its offset, then the entries as action, text, parameter and page to open.
std::array<CMenuPage, MenuPage::Count> MakePages() {
    return {
        Page(0, "", eMenuPageKind::List, -1, -1, 0, 0, 0, 0, {}),
        Page(1, "FEP_STA", eMenuPageKind::List, 0, 0, 5, 2, 0, 0, {{2, "FEDS_TB", 0, 0}}),
        Page(2, "FET_SGA", eMenuPageKind::Carousel, 0, 0, 0, 1, 0, 0,
             {{2, "FEH_SGA", 0, 10}, {26, "GMLOAD", 0, 8}, {26, "FES_DGA", 0, 9}, {2, "FEM_MM", 0, 0}}),
        Page(3, "FEP_BRI", eMenuPageKind::List, 0, 0, 6, 3, 0, 0, {{2, "FEDS_TB", 0, 0}}),
        Page(4, "FEB_CON", eMenuPageKind::List, 41, 41, 0, 0, 1, 0,
             {{2, "FET_CT1", 0, 35},
              {2, "FET_CTD", 0, 13},
              {118, "FET_CTL", 0, 4},
              {111, "FET_CT4", 0, 4},
              {110, "FET_CT5", 0, 4},
              {112, "FET_CT6", 0, 4},
              {84, "FET_CT7", 0, 4},
              {141, "FEC_LKS", 0, 0},
              {102, "FEMP_R", 0, 4},
              {2, "FEDS_TB", 0, 0}}),
        Page(5, "FEB_AUD", eMenuPageKind::List, 41, 41, 1, 1, 2, 0,
             {{13, "FEA_MUS", 0, 5},
              {14, "FEA_SFX", 0, 5},
              {15, "FEA_RAT", 0, 5},
              {17, "FEA_RSS", 0, 5},
              {102, "FEMP_R", 0, 5},
              {2, "FEDS_TB", 0, 0}}),
        Page(6, "FEB_DIS", eMenuPageKind::List, 41, 41, 2, 2, 3, 0,
             {{11, "FED_BRI", 0, 6}, {9, "FED_SUB", 0, 6}, {102, "FEMP_R", 0, 6}, {2, "FEDS_TB", 0, 0}}),
        Page(7, "FEB_LAN", eMenuPageKind::List, 41, 41, 3, 3, 4, 0,
             {{18, "FEL_ENG", 0, 7},
              {19, "FEL_FRE", 0, 7},
              {20, "FEL_GER", 0, 7},
              {21, "FEL_ITA", 0, 7},
              {22, "FEL_SPA", 0, 7},
              {23, "FEL_RUS", 0, 7},
              {24, "FEL_JPN", 0, 7},
              {2, "FEDS_TB", 0, 0}}),
        Page(8, "GMLOAD", eMenuPageKind::List, 2, 2, 1, 1, 3, 0,
             {{27, "FEM_MTY", 10, 11},
              {27, "FEM_MTY", 2, 11},
              {27, "FEM_MTY", 3, 11},
              {27, "FEM_MTY", 4, 11},
              {27, "FEM_MTY", 5, 11},
              {27, "FEM_MTY", 6, 11},
              {27, "FEM_MTY", 7, 11},
              {27, "FEM_CSE", 8, 11},
              {27, "FEM_CSE", 9, 11},
              {2, "FEDS_TB", 0, 0}}),
        Page(9, "FES_DGA", eMenuPageKind::List, 2, 2, 2, 2, 2, 0,
             {{2, "FEM_MTY", 10, 12},
              {2, "FEM_MTY", 2, 12},
              {2, "FEM_MTY", 3, 12},
              {2, "FEM_MTY", 4, 12},
              {2, "FEM_MTY", 5, 12},
              {2, "FEM_MTY", 6, 12},
              {2, "FEM_MTY", 7, 12},
              {2, "FEM_CSE", 8, 12},
              {2, "FEM_CSE", 9, 12},
              {2, "FEDS_TB", 0, 0}}),
        Page(10, "FES_NGA", eMenuPageKind::List, 2, 2, 0, 0, 1, 0,
             {{1, "FESZ_QR", 0, 0}, {2, "FEM_NO", 0, 2}, {29, "FEM_YES", 0, 10}}),
        Page(11, "GMLOAD", eMenuPageKind::List, 8, 8, 0, 0, 4, 0,
             {{1, "FESZ_QL", 0, 0}, {2, "FEM_NO", 0, 8}, {2, "FEM_YES", 0, 14}}),
        Page(12, "FES_DGA", eMenuPageKind::List, 9, 9, 0, 0, 4, 0,
             {{1, "FESZ_QD", 0, 0}, {2, "FEM_NO", 0, 9}, {2, "FEM_YES", 0, 45}}),
        Page(13, "", eMenuPageKind::List, 4, 4, 0, 0, 0, 0, {{1, "FEC_OFI", 0, 0}}),
        Page(14, "GMLOAD", eMenuPageKind::List, -1, -1, 0, 0, 0, 0, {{1, "FELD_WR", 0, 11}}),
        Page(15, "FET_DG", eMenuPageKind::List, -1, -1, 0, 0, 0, 0, {{1, "FEDL_WR", 0, 0}}),
        Page(16, "GMLOAD", eMenuPageKind::List, -1, -1, 0, 0, 0, 0, {{1, "FES_LOE", 0, 0}}),
        Page(17, "FET_DG", eMenuPageKind::List, -1, -1, 0, 0, 0, 0, {{1, "FES_DEE", 0, 0}, {2, "FEM_OK", 0, 9}}),
        Page(18, "FED_DBG", eMenuPageKind::List, 0, 0, 4, 0, 0, 0,
             {{30, "FED_RID", 0, 0},
              {31, "FED_RIP", 0, 0},
              {32, "FED_DFL", 0, 0},
              {33, "FED_DLS", 0, 0},
              {34, "FED_SPR", 0, 0},
              {35, "FED_SCR", 0, 0},
              {36, "FED_SCP", 0, 0},
              {50, "FED_PAH", 0, 0},
              {54, "FED_DSR", 0, 0},
              {2, "FEDS_TB", 0, 0}}),
        Page(19, "", eMenuPageKind::List, 4, 4, 0, 0, 0, 0, {{1, "FEC_OFI", 0, 0}}),
        Page(20, "FEM_MC2", eMenuPageKind::List, 0, 0, 8, 0, 0, 0,
             {{47, "FEM_TS", 0, 0}, {48, "FEM_TL", 0, 0}, {49, "FEM_TD", 0, 0}}),
        Page(21, "FEH_MP", eMenuPageKind::List, 0, 53, 1, 1, 0, 0,
             {{74, "FEMP_JG", 0, 30}, {2, "FEMP_HG", 0, 32}, {2, "FEMP_PS", 0, 34}, {2, "FEDS_TB", 0, 0}}),
        Page(22, "MCDNSP", eMenuPageKind::List, -1, -1, 0, 0, 0, 0, {{51, "JAILB_U", 0, 0}}),
        Page(23, "MCGNSP", eMenuPageKind::List, -1, -1, 0, 0, 0, 0, {{51, "JAILB_U", 0, 0}}),
        Page(24, "FET_SG", eMenuPageKind::List, -1, -1, 0, 0, 0, 0,
             {{1, "FES_SCG", 0, 0}, {26, "GMSAVE", 0, 26}, {52, "FESZ_CA", 0, 0}}),
        Page(25, "FES_NOC", eMenuPageKind::List, -1, -1, 0, 0, 0, 0, {{52, "FESZ_CA", 0, 0}}),
        Page(26, "FET_SG", eMenuPageKind::List, -1, -1, 0, 0, 1, 0,
             {{2, "FEM_MTY", 2, 27},
              {2, "FEM_MTY", 3, 27},
              {2, "FEM_MTY", 4, 27},
              {2, "FEM_MTY", 5, 27},
              {2, "FEM_MTY", 6, 27},
              {2, "FEM_MTY", 7, 27},
              {2, "FEM_CSE", 8, 27},
              {2, "FEM_CSE", 9, 27},
              {2, "FEDS_TB", 0, 0}}),
        Page(27, "FET_SG", eMenuPageKind::List, 26, 26, 0, 0, 2, 0,
             {{1, "FESZ_QO", 0, 0}, {2, "FEM_NO", 0, 26}, {2, "FEM_YES", 0, 43}}),
        Page(28, "MM_MARK", eMenuPageKind::List, 0, 0, 0, 0, 0, 0,
             {{117, "MM_TUTS", 0, 0},
              {88, "FEC_CMR", 0, 0},
              {132, "FEC_DD", 0, 0},
              {140, "FEC_ENA", 0, 0},
              {114, "MM_CINV", 0, 0},
              {115, "MM_ACIN", 0, 0},
              {2, "MM_CAR", 0, 61},
              {120, "FED_DHD", 0, 0},
              {121, "FED_DCM", 0, 0},
              {122, "FED_DSS", 0, 0},
              {123, "FED_SPI", 0, 0},
              {2, "FEDS_TB", 0, 0}}),
        Page(29, "FET_CON", eMenuPageKind::List, 32, 32, 0, 0, 0, 0,
             {{94, "FEF_LAN", 0, 32}, {95, "FEF_INT", 0, 32}, {2, "FEDS_TB", 0, 32}}),
        Page(30, "FEMP_JG", eMenuPageKind::List, 21, 21, 0, 0, 0, 0, {{2, "FEDS_TB", 0, 21}}),
        Page(31, "GS_TYPE", eMenuPageKind::List, 32, 32, 1, 1, 0, 0,
             {{63, "GS_G1", 0, 32},
              {64, "GS_G2", 0, 32},
              {65, "GS_G3", 0, 32},
              {66, "GS_G4", 0, 32},
              {67, "GS_G5", 0, 32},
              {68, "GS_G6", 0, 32},
              {69, "GS_G7", 0, 32},
              {2, "FEDS_TB", 0, 32}}),
        Page(32, "FEH_MP", eMenuPageKind::List, 21, 21, 1, 1, 0, 0,
             {{2, "FEN_CON", 0, 29},
              {2, "GS_TYPE", 0, 31},
              {80, "FEN_GNA", 0, 0},
              {86, "FEN_PLA", 0, 0},
              {71, "FEMP_SN", 0, 0},
              {2, "FEDS_TB", 0, 21}}),
        Page(33, "FEN_STA", eMenuPageKind::ListWithoutEntries, 33, 33, 0, 0, 0, 0, {}),
        Page(34, "FET_PS", eMenuPageKind::List, 21, 21, 2, 2, 0, 0,
             {{79, "FEN_NAM", 0, 0}, {78, "FEN_PLC", 1, 0}, {102, "FEMP_R", 0, 34}, {2, "FEDS_TB", 0, 21}}),
        Page(35, "FET_CT1", eMenuPageKind::List, 4, 4, 0, 0, 0, 0, {{2, "FEDS_TB", 0, 0}}),
        Page(36, "FEB_CON", eMenuPageKind::List, 35, 35, 0, 0, 0, 0,
             {{81, "FEC_PLB", 0, 36},
              {81, "FEC_CWL", 0, 36},
              {81, "FEC_CWR", 0, 36},
              {81, "FEC_LKT", 0, 36},
              {81, "FEC_PJP", 0, 36},
              {81, "FEC_PSP", 0, 36},
              {81, "FEC_TLF", 0, 36},
              {81, "FEC_TRG", 0, 36},
              {81, "FEC_CCM", 0, 36},
              {2, "FEDS_TB", 0, 0}}),
        Page(37, "FEB_CON", eMenuPageKind::List, 35, 35, 1, 1, 0, 0,
             {{81, "FEC_LBH", 0, 37},
              {81, "FEC_LLF", 0, 37},
              {81, "FEC_LRG", 0, 37},
              {81, "FEC_HRN", 0, 37},
              {81, "FEC_HBR", 0, 37},
              {81, "FEC_ACC", 0, 37},
              {81, "FEC_BRK", 0, 37},
              {81, "FEC_CRD", 0, 37},
              {81, "FEC_TSM", 0, 37},
              {2, "FEDS_TB", 0, 0}}),
        Page(38, "FEB_CON", eMenuPageKind::List, 35, 35, 2, 2, 0, 0,
             {{81, "FEC_LUP", 0, 38},
              {81, "FEC_LDN", 0, 38},
              {81, "FEC_SMS", 0, 38},
              {82, "FEC_GSL", 0, 0},
              {2, "FEDS_TB", 0, 0}}),
        Page(39, "FEB_CON", eMenuPageKind::List, 35, 35, 3, 3, 0, 0,
             {{81, "FEC_CMS", 0, 39},
              {81, "FEC_PFR", 0, 39},
              {81, "FEC_ENT", 0, 39},
              {81, "FEC_PWL", 0, 39},
              {81, "FEC_PWR", 0, 39},
              {81, "FEC_PWF", 0, 39},
              {81, "FEC_PWT", 0, 39},
              {81, "FEC_NTW", 0, 39},
              {2, "FEDS_TB", 0, 0}}),
        Page(40, "FEC_DBG", eMenuPageKind::List, 35, 35, 3, 3, 0, 0,
             {{81, "FEC_TGD", 0, 40},
              {81, "FEC_TDO", 0, 40},
              {81, "FEC_TSS", 0, 40},
              {81, "FEC_SMS", 0, 40},
              {2, "FEDS_TB", 0, 0}}),
        Page(41, "FET_OPT", eMenuPageKind::Carousel, 0, 0, 1, 4, 0, 0,
             {{2, "FEB_CON", 0, 4},
              {2, "GAMSET", 0, 68},
              {105, "FEB_AUD", 0, 5},
              {2, "FEB_DIS", 0, 6},
              {2, "FEB_LAN", 0, 7},
              {2, "FEM_MM", 0, 0}}),
        Page(42, "FEM_QT", eMenuPageKind::List, 0, 0, 2, 5, 1, -20,
             {{1, "FES_LCG", 0, 0}, {97, "FEM_NO", 0, 0}, {85, "FEM_YES", 0, 0}, {2, "FEDS_TB", 0, 0}}),
        Page(43, "", eMenuPageKind::None, -1, -1, 0, 0, 0, 0, {}),
        Page(44, "FET_SG", eMenuPageKind::List, 26, 26, 0, 0, 3, 0, {{1, "FES_SSC", 37, 0}, {52, "FESZ_OK", 0, 26}}),
        Page(45, "FES_DEL", eMenuPageKind::List, 9, 9, 0, 0, 0, 0, {{1, "FEDL_WR", 0, 0}}),
        Page(46, "FES_DGA", eMenuPageKind::List, 9, 9, 0, 0, 0, 0, {{1, "FES_DSC", 0, 0}, {2, "FEM_OK", 0, 9}}),
        Page(47, "FET_SG", eMenuPageKind::List, 26, 26, 0, 0, 0, 0, {{1, "FEC_SVU", 0, 0}, {2, "FEM_OK", 0, 26}}),
        Page(48, "GMLOAD", eMenuPageKind::List, 26, 26, 0, 0, 0, 0, {{1, "FEC_SVU", 0, 0}}),
        Page(49, "GMLOAD", eMenuPageKind::List, 8, 8, 0, 0, 0, 0, {{1, "FEC_LUN", 0, 0}, {2, "FEDS_TB", 0, 8}}),
        Page(50, "FIL_FLT", eMenuPageKind::List, 30, 30, 0, 0, 0, 0,
             {{91, "FIL_SRV", 0, 0},
              {93, "FIL_TYP", 0, 31},
              {89, "FIL_SPC", 0, 0},
              {90, "FIL_PNG", 0, 0},
              {2, "FEDS_TB", 0, 21}}),
        Page(51, "", eMenuPageKind::Carousel, -1, -1, 0, 0, 0, 0,
             {{2, "FEMP_SG", 0, 2}, {2, "FET_OPT", 0, 41}, {2, "VN_MOFR", 0, 67}}),
        Page(52, "", eMenuPageKind::Carousel, -1, -1, 0, 0, 0, 0,
             {{96, "FEI_RES", 0, 0},
              {2, "FEMP_SG", 0, 2},
              {2, "FET_OPT", 0, 41},
              {2, "FEP_STA", 0, 1},
              {2, "FEP_BRI", 0, 3},
              {2, "MPHELP", 0, 62},
              {2, "VN_MOFR", 0, 67}}),
        Page(53, "FEH_SGA", eMenuPageKind::List, 0, 0, 0, 1, 0, 0,
             {{2, "FEH_SP", 0, 2}, {77, "FEH_MP", 0, 21}, {2, "FEDS_TB", 0, 0}}),
        Page(54, "FET_PSU", eMenuPageKind::List, 41, 41, 4, 4, 0, 0, {{2, "FEDS_TB", 0, 21}}),
        Page(55, "FET_STI", eMenuPageKind::List, 35, 35, 1, 1, 0, 0, {{2, "FEDS_TB", 0, 35}}),
        Page(56, "FET_MTI", eMenuPageKind::List, 35, 35, 2, 2, 0, 0,
             {{87, "FEC_MSH", 0, 35}, {84, "FEC_IVV", 0, 35}, {106, "FET_MST", 0, 35}, {2, "FEDS_TB", 0, 0}}),
        Page(57, "M_FAIL", eMenuPageKind::List, -1, -1, 0, 0, 2, -20,
             {{1, "FESZ_RM", 0, 0}, {2, "FEM_YES", 0, 14}, {124, "FEM_NO", 0, 0}}),
        Page(58, "MM_CHET", eMenuPageKind::List, 0, 0, -1, -1, 0, 0,
             {{113, "MM_INV", 0, 0},
              {127, "FM_MC1", 1, 58},
              {127, "FM_MC2", 2, 58},
              {127, "FM_MC3", 3, 58},
              {127, "FM_MC4", 4, 58},
              {127, "FM_MC5", 5, 58},
              {127, "FM_MC7", 6, 58},
              {127, "FM_MC8", 7, 58},
              {127, "FM_MC23", 8, 58},
              {127, "FM_MC6", 9, 58},
              {127, "FM_MC24", 10, 58},
              {127, "FM_MC25", 11, 58},
              {127, "FM_MC26", 12, 58},
              {127, "FM_MC27", 13, 58},
              {127, "FM_MC28", 14, 58},
              {127, "FM_MC29", 15, 58},
              {2, "FEDS_TB", 0, 0}}),
        Page(59, "MM_MJMP", eMenuPageKind::ScrollList, 28, 28, 1, 1, 0, -20, {{1, "MM_MJMP", 0, 0}}),
        Page(60, "MM_CHET", eMenuPageKind::ScrollList, 58, 58, -1, -1, 0, 0, {{2, "FEDS_TB", 0, 0}}),
        Page(61, "MM_CAR", eMenuPageKind::ScrollList, 28, 28, 1, 1, 0, -20, {{1, "MM_MJMP", 0, 0}}),
        Page(62, "MPHELP", eMenuPageKind::List, 0, 0, 6, 3, 0, 0, {{2, "FEDS_TB", 0, 0}}),
        Page(63, "", eMenuPageKind::List, 4, 4, 0, 0, 0, 0, {{1, "FEC_OFI", 0, 0}}),
        Page(64, "FEH_SHP", eMenuPageKind::List, 0, 0, -1, -1, 2, 0,
             {{1, "SHP_YES", 0, 0}, {2, "FEM_YES", 0, 67}, {97, "FEM_NO", 0, 0}, {2, "FEDS_TB", 0, 0}}),
        Page(65, "FET_CDT", eMenuPageKind::List, 41, 41, -1, -1, 0, 0, {{2, "FEDS_TB", 0, 0}}),
        Page(66, "FEH_RTE", eMenuPageKind::List, 0, 0, -1, -1, 2, 0,
             {{1, "T_RATE", 0, 0}, {142, "FEM_YES", 0, 0}, {143, "FEM_NO", 0, 0}, {2, "FEDS_TB", 0, 0}}),
        Page(67, "VN_GAME", eMenuPageKind::List, 0, 0, 0, 0, 3, 0, {{2, "FEDS_TB", 0, 0}}),
        Page(68, "GAMSET", eMenuPageKind::List, 41, 41, 0, 0, 4, 0,
             {{134, "FET_CTA", 0, 68},
              {135, "FET_CTC", 0, 68},
              {137, "FET_3TR", 0, 68},
              {138, "FET_3TB", 0, 68},
              {119, "ACC_OUT", 0, 68},
              {102, "FEMP_R", 0, 68},
              {2, "FEDS_TB", 0, 0}}),
        Page(69, "", eMenuPageKind::Carousel, -1, -1, 0, 0, 0, 0,
             {{2, "FEI_RES", 0, 14}, {2, "FEMP_SG", 0, 2}, {2, "FET_OPT", 0, 41}, {2, "VN_MOFR", 0, 67}}),
        Page(70, "GAMSET", eMenuPageKind::List, 41, 41, 0, 0, 4, 0,
             {{84, "FET_CT7", 0, 4},
              {141, "FEC_LKS", 0, 0},
              {119, "ACC_OUT", 0, 70},
              {102, "FEMP_R", 0, 70},
              {2, "FEDS_TB", 0, 0}}),
        Page(71, "FET_OPT", eMenuPageKind::Carousel, 0, 0, 1, 4, 0, 0,
             {{2, "GAMSET", 0, 70},
              {105, "FEB_AUD", 0, 5},
              {2, "FEB_DIS", 0, 6},
              {2, "FEB_LAN", 0, 7},
              {2, "FEM_MM", 0, 0}}),
    };
}

/// A mission's row: its title's key and its number; 0 makes the row a heading.
struct MissionRow {
    MenuKey key;
    int32_t mission = 0;
};

constexpr int32_t kNumMissionRows = 88;
constexpr int32_t kNumHeadings = 18;
constexpr int32_t kFirstMission = 2;
constexpr int32_t kLastMission = 71;

/// Eighteen contacts and groups, each heading its missions in story order: sixteen of four, then two of three.
std::array<MissionRow, kNumMissionRows> MakeMissionList() {
    std::array<MissionRow, kNumMissionRows> rows = {};
    size_t row = 0;
    int32_t mission = kFirstMission;
    for (int32_t heading = 1; heading <= kNumHeadings; ++heading) {
        std::array<char, 8> key = {};
        std::snprintf(key.data(), key.size(), "MJH_%02d", heading);
        rows[row++] = {key.data(), 0};
        const int32_t count = heading <= 16 ? 4 : 3;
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

constexpr int32_t kNumVehicleRows = 56;
constexpr int32_t kFirstVehicleModel = 130;

std::array<std::array<char, 8>, kNumVehicleRows> MakeVehicleKeys() {
    std::array<std::array<char, 8>, kNumVehicleRows> keys = {};
    for (int32_t i = 0; i < kNumVehicleRows; ++i) {
        std::snprintf(keys[i].data(), keys[i].size(), "CAR%03d", kFirstVehicleModel + i);
    }
    return keys;
}

const CMenuEntry kBackEntry{eMenuAction::OpenPage, "FEDS_TB", 0, 0};

void FillMissionJumpPage(CMenuPage& page) {
    const std::array<MissionRow, kNumMissionRows> rows = MakeMissionList();
    gMissionListLength = 0;
    for (int32_t i = 0; i < kNumMissionRows; ++i) {
        CMenuEntry& entry = page.entries[i + 1];
        entry.text = rows[i].key;
        if (rows[i].mission != 0) {
            entry = {eMenuAction::MissionJump, rows[i].key, rows[i].mission, MenuPage::Loading};
            ++gMissionListLength;
        } else {
            entry = {eMenuAction::TextLine, rows[i].key, 0, 0};
        }
    }
    page.entries[kNumMissionRows + 1] = kBackEntry;
}

void FillVehiclePage(CMenuPage& page) {
    static const std::array<std::array<char, 8>, kNumVehicleRows> keys = MakeVehicleKeys();
    for (int32_t i = 0; i < kNumVehicleRows; ++i) {
        page.entries[i + 1] = {eMenuAction::Vehicle, keys[i].data(), kFirstVehicleModel + i, MenuPage::Loading};
    }
    page.entries[kNumVehicleRows + 1] = kBackEntry;
}

std::array<CMenuPage, MenuPage::Count> MakeFilledPages() {
    std::array<CMenuPage, MenuPage::Count> pages = MakePages();
    FillMissionJumpPage(pages[MenuPage::MissionJump]);
    FillVehiclePage(pages[MenuPage::Vehicles]);
    return pages;
}

} // namespace

int32_t gMissionListLength = 0;

std::array<CMenuPage, MenuPage::Count> menuPages = MakeFilledPages();

const std::array<MenuLink, 3> kMenuLinks = {{
    {"https://apps.halden-game.example/more", 32, "VN_MOFR"},
    {"https://shop.halden-game.example/", 33, "VN_SHOP"},
    {"https://account.halden-game.example/", 34, "VN_ACCT"},
}};

const char* const kReviewAddress = "https://apps.halden-game.example/halden/review";

const CMenuPage& GetMenuPage(int32_t page) {
    return page >= 0 && page < MenuPage::Count ? menuPages[page] : menuPages[MenuPage::Top];
}

int32_t CMenuPage::CountEntries() const {
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].action == eMenuAction::End && entries[i].text.Empty()) {
            return static_cast<int32_t>(i);
        }
    }
    return static_cast<int32_t>(entries.size());
}

bool CMenuPage::HasBackEntry() const {
    for (int32_t i = 0; i < CountEntries(); ++i) {
        if (entries[i].IsBack()) {
            return true;
        }
    }
    return false;
}
