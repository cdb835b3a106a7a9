/*
 * Turns one table of characters into everything the level needs to show them. Each row of kCast
 * becomes a ped definition, a streamed model, a streamed texture dictionary and a PVR texture,
 * tied together by a single name. The row's Look feeds both the mesh and the painted texture, so
 * the two stay in step. AddPeople walks the table first, then adds the restart outfit, the empty
 * special slots, the street furniture and the animations. The first row must be the player,
 * because PlayerLook and the restart outfit read it by position.
 */
#include "sample/people/People.h"

#include "base/StringUtil.h"
#include "sample/Bundle.h"
#include "sample/Level.h"
#include "sample/people/AnimationSet.h"
#include "sample/people/Figure.h"
#include "sample/people/StreetLife.h"
#include "sample/writers/PvrWriter.h"
#include "sample/writers/TexDictionaryWriter.h"
#include "streaming/modelinfo/FixedModels.h"

namespace sample {
namespace {

using namespace people;
using enum Build;
using enum Top;
using enum Bottom;
using enum Headwear;

// These three appear in kCast as the colour right after the build; the colour after that comes
// from the shades below.
constexpr RgbaColour kFair{236, 194, 166};
constexpr RgbaColour kTanned{208, 158, 120};
constexpr RgbaColour kDark{134, 92, 66};

constexpr RgbaColour kBlond{206, 172, 100};
constexpr RgbaColour kBrown{96, 66, 44};
constexpr RgbaColour kAuburn{150, 74, 42};
constexpr RgbaColour kCoal{42, 42, 48};
constexpr RgbaColour kSilver{190, 190, 192};
constexpr RgbaColour kCream{232, 226, 208};
constexpr RgbaColour kNavy{40, 54, 94};
constexpr RgbaColour kDenim{70, 98, 140};
constexpr RgbaColour kSky{140, 174, 210};
constexpr RgbaColour kSlate{92, 98, 108};
constexpr RgbaColour kOlive{94, 104, 66};
constexpr RgbaColour kPine{44, 116, 84};
constexpr RgbaColour kTeal{48, 132, 142};
constexpr RgbaColour kRust{188, 92, 44};
constexpr RgbaColour kRed{178, 46, 46};
constexpr RgbaColour kPlum{112, 62, 118};
constexpr RgbaColour kYellow{234, 196, 58};
constexpr RgbaColour kOrange{240, 128, 36};
constexpr RgbaColour kSand{186, 166, 126};

// All eight low bits set. Every row of kCast gets this same value, while the special character
// slots do not set it.
constexpr uint32_t kDrivesAnything = 0xFF;
// The rows take 10 to 16 from here, with the officeworker at 10 + 6 = 16, and go on at 30 to 34
// from kMoreTownspeople. A new row needs a number that no other definition uses.
constexpr int kFirstTownsperson = 10;
/// Past the numbers that have a behaviour of their own.
constexpr int kMoreTownspeople = 30;

// One row of the cast. The strings are literals, so the pointers stay valid for the whole run and
// rows can be constexpr.
struct Person {
    int model;
    // Names the model, its dictionary and its texture alike, so it must be unique; it also forms
    // the texture's path.
    const char* name;
    const char* pedType;
    const char* stats;
    // Chosen per person and not per type: both gangs use "gang1" for their first member and
    // "gang2" for their second, and the pickpocket shares "gang2".
    const char* animGroup;
    // Headwear, its colour and the last flag may be left out of a row, which then takes the
    // defaults of Look.
    Look look;
};

// clang-format off
constexpr Person kCast[] = {
    {FixedModel::Player, "player", "PLAYER1", "STAT_PLAYER", "player",
     {Man, kTanned, kBrown, Jacket, kRust, kCream, Trousers, kDenim}},
    {FixedModel::StreetCop, "constable", "COP", "STAT_OFFICER", "man",
     {Man, kFair, kBrown, Uniform, kSky, kYellow, Trousers, kNavy, PeakedCap, kNavy}},
    {FixedModel::TacticalCop, "tactical", "COP", "STAT_OFFICER", "man",
     {Man, kTanned, kCoal, Workwear, kNavy, kSlate, Trousers, kNavy, Helmet, kCoal}},
    {FixedModel::FederalAgent, "agent", "COP", "STAT_OFFICER", "man",
     {Man, kDark, kCoal, Suit, kCoal, kCream, Trousers, kCoal}},
    {FixedModel::Soldier, "soldier", "COP", "STAT_OFFICER", "man",
     {Man, kFair, kBlond, Uniform, kOlive, kSand, Trousers, kOlive, Helmet, kOlive}},
    {FixedModel::Medic, "paramedic", "EMERGENCY", "STAT_MEDIC", "man",
     {Man, kFair, kAuburn, Workwear, kRed, kCream, Trousers, kRed}},
    {FixedModel::Fireman, "firefighter", "FIREMAN", "STAT_FIREFIGHTER", "man",
     {Man, kTanned, kBrown, Workwear, kCoal, kYellow, Trousers, kCoal, Helmet, kYellow}},
    {FixedModel::DefaultCivilian, "townsman", "CIVMALE", "STAT_TOWNSMAN", "man",
     {Man, kFair, kBlond, Jumper, kNavy, kCream, Trousers, kSand}},
    {FixedModel::TaxiDriver, "cabbie", "CIVMALE", "STAT_CABBIE", "man",
     {HeavyMan, kTanned, kCoal, Jacket, kBrown, kSky, Trousers, kSlate, PeakedCap, kSlate}},
    {kFirstTownsperson, "townswoman", "CIVFEMALE", "STAT_TOWNSWOMAN", "woman",
     {Woman, kFair, kAuburn, Jumper, kTeal, kCream, Trousers, kDenim, LongHair}},
    {kFirstTownsperson + 1, "docker", "CIVMALE", "STAT_DOCKER", "man",
     {HeavyMan, kDark, kCoal, Workwear, kOrange, kSilver, Trousers, kNavy, Helmet, kCream}},
    {kFirstTownsperson + 2, "fisher", "CIVMALE", "STAT_FISHER", "man",
     {Man, kFair, kAuburn, Jacket, kYellow, kNavy, Trousers, kOlive, WoollyHat, kRed, true}},
    {kFirstTownsperson + 3, "clerk", "CIVMALE", "STAT_CLERK", "man",
     {Man, kFair, kBrown, Suit, kSlate, kCream, Trousers, kSlate}},
    {kFirstTownsperson + 4, "shopper", "CIVFEMALE", "STAT_SHOPPER", "shopping",
     {Woman, kTanned, kBlond, Jacket, kRed, kCream, Skirt, kCoal, LongHair}},
    {kFirstTownsperson + 5, "pensioner", "CIVMALE", "STAT_PENSIONER", "oldman",
     {Man, kFair, kSilver, Jacket, kSand, kSky, Trousers, kBrown, Bald, {}, true}},
    {kFirstTownsperson + 6, "officeworker", "CIVFEMALE", "STAT_OFFICEWORKER", "busywoman",
     {Woman, kDark, kCoal, Jacket, kNavy, kCream, Skirt, kNavy, LongHair}},
    {kMoreTownspeople, "sailor", "CIVMALE", "STAT_SAILOR", "man",
     {Man, kTanned, kCoal, Striped, kCream, kNavy, Trousers, kNavy, WoollyHat, kNavy}},
    {kMoreTownspeople + 1, "grandmother", "CIVFEMALE", "STAT_GRANDMOTHER", "oldwoman",
     {Woman, kFair, kSilver, Jumper, kPlum, kSilver, Skirt, kSlate}},
    {kMoreTownspeople + 2, "jogger", "CIVFEMALE", "STAT_JOGGER", "jogwoman",
     {Woman, kTanned, kBrown, TShirt, kYellow, kTeal, Shorts, kCoal, LongHair}},
    {kMoreTownspeople + 3, "visitor", "CIVMALE", "STAT_TOURIST", "fatman",
     {HeavyMan, kFair, kBlond, TShirt, kSky, kRed, Shorts, kSand, PeakedCap, kCream}},
    {kMoreTownspeople + 4, "pickpocket", "CRIMINAL", "STAT_PICKPOCKET", "gang2",
     {Man, kFair, kCoal, Jumper, kSlate, kCoal, Trousers, kCoal, WoollyHat, kCoal}},
    {FixedModel::FirstGangMember, "wharfgang_a", "GANG1", "STAT_GANG1", "gang1",
     {Man, kFair, kCoal, Jacket, kCoal, kRed, Trousers, kDenim, WoollyHat, kRed, true}},
    {FixedModel::FirstGangMember + 1, "wharfgang_b", "GANG1", "STAT_GANG1", "gang2",
     {HeavyMan, kTanned, kBrown, TShirt, kRed, kCoal, Trousers, kCoal, Bald}},
    {FixedModel::FirstGangMember + 2, "hillgang_a", "GANG2", "STAT_GANG2", "gang1",
     {Man, kTanned, kBlond, Jacket, kPine, kCream, Trousers, kCream}},
    {FixedModel::FirstGangMember + 3, "hillgang_b", "GANG2", "STAT_GANG2", "gang2",
     {Man, kDark, kCoal, Striped, kPine, kCream, Trousers, kSlate, PeakedCap, kPine}},
};
// clang-format on

/// The medic's first aid has a file of its own, which streams in with him.
std::string AnimFileOf(const Person& person) {
    // Tests the model number, so renaming the medic's row changes nothing here. Everybody else
    // gets the word "null" as text, not an empty string.
    return person.model == FixedModel::Medic ? "medic" : "null";
}

// Adds one person under one name in four places. The definition refers to the model and the
// dictionary by that name, so changing the name in one call alone would break the link.
void AddPerson(Bundle& bundle, Level& level, const Person& person) {
    const char* name = person.name;
    // The name stands twice: first for the model, then for its texture dictionary.
    level.definitions.Add(PedDefinition{{person.model, name, name},
                                        person.pedType,
                                        person.stats,
                                        person.animGroup,
                                        kDrivesAnything,
                                        AnimFileOf(person)});
    level.AddStreamedModel(name, WriteModel(MakeFigure(name, person.look)));
    // The dictionary is given just the texture's name; the pixels go into the PVR file added next.
    level.AddStreamedDictionary(name, WriteTexDictionary({{name}}));
    // For the sailor this gives Textures_PVR/sailor/sailor.pvr: folder and file both repeat the
    // name.
    bundle.AddFile(FormatString("Textures_PVR/%s/%s.pvr", name, name), WritePvr(PaintFigure(person.look)));
}

/// The player's own clothes under the name by which the game dresses him again when he is put back in play. Only the
/// archive has it; it is loaded into the player's slot by name.
void AddRestartOutfit(Bundle& bundle, Level& level) {
    constexpr const char* kName = "plr";
    // Stops the build if another row is moved to the front. PlayerLook depends on the same
    // position and has no check of its own.
    static_assert(kCast[0].model == FixedModel::Player);
    const Look& look = kCast[0].look;
    // Made from the same look as the player's own row, so a change of clothes there reaches this
    // copy too.
    level.AddStreamedModel(kName, WriteModel(MakeFigure(kName, look)));
    level.AddStreamedDictionary(kName, WriteTexDictionary({{kName}}));
    bundle.AddFile(FormatString("Textures_PVR/%s/%s.pvr", kName, kName), WritePvr(PaintFigure(look)));
}

/// Empty until the script loads somebody into them by name.
void AddSpecialCharacterSlots(Level& level) {
    // The end is exclusive: the number FirstCutsceneSlot itself stays free for the cutscenes.
    for (int model = FixedModel::FirstSpecialCharacter; model < FixedModel::FirstCutsceneSlot; ++model) {
        // Counts from 1 with two digits, so the first slot is special01 and the tenth special10.
        // Scripts that name a slot depend on this form.
        const std::string name = FormatString("special%02d", model - FixedModel::FirstSpecialCharacter + 1);
        // Type and stats match the townsman's row. The remaining fields keep their defaults, and
        // no model or texture is added for the slot.
        level.definitions.Add(PedDefinition{{model, name}, "CIVMALE", "STAT_TOWNSMAN"});
    }
}

} // namespace

people::Look PlayerLook() {
    return kCast[0].look;
}

// The level must already know the bench model when this runs, because AddStreetLife looks it up to
// attach seats.
void AddPeople(Bundle& bundle, Level& level) {
    for (const Person& person : kCast) {
        AddPerson(bundle, level, person);
    }
    AddRestartOutfit(bundle, level);
    AddSpecialCharacterSlots(level);
    AddStreetLife(bundle, level);
    // The animation set is a temporary that writes itself to both the bundle and the level, so
    // nothing of it has to be kept afterwards.
    MakeAnimations().Write(bundle, level);
}

} // namespace sample
