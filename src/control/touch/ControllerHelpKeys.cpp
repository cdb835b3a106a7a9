/*
 * Swaps the key of a touch help text for that of its controller counterpart while a controller is
 * in use. A fixed table of pairs is searched from the top, and a key without a pair comes back
 * unchanged, so callers can pass any help key through.
 */
#include "base/StringUtil.h"
#include "control/touch/TouchscreenControls.h"

namespace {

struct HelpKeyPair {
    std::string_view touch;
    std::string_view controller;
    // Set for a pair whose touch key may arrive in any mix of cases. "tvhelp" finds "CNTR70",
    // whereas "help4" finds nothing and is returned as it is.
    bool anyCase = false;
};

/// The keys from "MHELP1" to "MHELP14" are for the story missions' own hints.
constexpr HelpKeyPair kHelpKeys[] = {
    {"HELP00", "CNTR1"},   {"HELP0", "CNTR2"},    {"HELP3A", "CNTR4"},        {"HELP4", "CNTR5"},
    {"HELP5", "CNTR6"},    {"HELP6", "CNTR7"},    {"HELP7", "CNTR8"},         {"HELP8", "CNTR9"},
    {"HELP16", "CNTR10"},  {"HELP19A", "CNTR11"}, {"HELP19D", "CNTR12"},      {"HELP24", "CNTR13"},
    {"HELP25", "CNTR14"},  {"HELP26", "CNTR15"},  {"HELP27", "CNTR16"},       {"HELP29", "CNTR17"},
    {"HELP30", "CNTR18"},  {"HELP34", "CNTR19"},  {"HELP40", "CNTR20"},       {"HELP58", "CNTR21"},
    {"HELP59", "CNTR22"},  {"TANK", "CNTR23"},    {"ANSWER", "CNTR24"},       {"S_TRN_1", "CNTR25"},
    {"TUBE_2", "CNTR26"},  {"MHELP1", "CNTR28"},  {"MHELP2", "CNTR29"},       {"FERR_SK", "CNTR30"},
    {"FERR_C1", "CNTR31"}, {"FERR_C2", "CNTR32"}, {"A_H1", "CNTR33"},         {"MHELP3", "CNTR34"},
    {"MHELP4", "CNTR35"},  {"H_WE_02", "CNTR36"}, {"PU_CF", "CNTR37"},        {"CLOTHA", "CNTR38"},
    {"SIREN_1", "CNTR39"}, {"FHOSE_1", "CNTR40"}, {"FHOSE_2", "CNTR41"},      {"PHOTO1", "CNTR42"},
    {"PHOTO2", "CNTR43"},  {"PHOTO3", "CNTR44"},  {"ATUTOR", "CNTR45"},       {"CTUTOR", "CNTR46"},
    {"FTUTOR", "CNTR47"},  {"TRATUT1", "CNTR48"}, {"TTUTOR", "CNTR49"},       {"RCHELP", "CNTR50"},
    {"PIZ1_06", "CNTR51"}, {"GA_6", "CNTR53"},    {"GA_7", "CNTR54"},         {"GA_6B", "CNTR55"},
    {"GA_7B", "CNTR56"},   {"MHELP5", "CNTR57"},  {"MHELP6", "CNTR58"},       {"PBOAT_1", "CNTR59"},
    {"MHELP7", "CNTR60"},  {"MHELP8", "CNTR61"},  {"MHELP9", "CNTR62"},       {"TUP_AD", "CNTR63"},
    {"TT1_A0", "CNTR64"},  {"MHELP10", "CNTR65"}, {"L_TRN_1", "CNTR66"},      {"HELP2", "CNTR67"},
    {"MHELP11", "CNTR68"}, {"MHELP12", "CNTR69"}, {"TVHelp", "CNTR70", true}, {"HELP42", "CNTR71"},
    {"RCRHELP", "CNTR72"}, {"CAN_CON", "CNTR73"}, {"FEC_HBB", "CNTR74"},      {"HELP28", "CNTR75"},
    {"MHELP13", "CNTR76"}, {"MHELP14", "CNTR77"}, {"HELP21", "CNTR78"},       {"HELPBK", "CNTR80"},
};

} // namespace

// A replacement points to a literal and lives as long as the program. An unchanged key still
// points to the caller's characters, so the result must not outlive them.
std::string_view TouchscreenControls::ControllerHelpKey(std::string_view key) const {
    if (!controllerInUse) {
        return key;
    }
    for (const HelpKeyPair& pair : kHelpKeys) {
        // Whole keys are compared, so "HELP0" does not catch "HELP00" and the order of the rows is
        // free as long as no touch key appears twice.
        if (pair.anyCase ? EqualsIgnoreCase(key, pair.touch) : key == pair.touch) {
            return pair.controller;
        }
    }
    return key;
}
