#include "sample/people/People.h"

#include "base/StringUtil.h"
#include "sample/Bundle.h"
#include "sample/Level.h"
#include "sample/city/Palette.h"
#include "sample/people/AnimationSet.h"
#include "sample/people/Figure.h"
#include "sample/writers/PvrWriter.h"
#include "sample/writers/TexDictionaryWriter.h"
#include "streaming/modelinfo/FixedModels.h"

namespace sample {
namespace {

using namespace city;

struct Person {
    int number;
    const char* name;
    const char* pedType;
    const char* stats;
    const char* animGroup;
    people::Outfit outfit;
};

constexpr Person kPeople[] = {
    {FixedModel::Player, "player", "PLAYER1", "STAT_PLAYER", "player", {kOchre, kIron}},
    {FixedModel::StreetCop, "officer", "COP", "STAT_OFFICER", "man", {kNavy, kNavy}},
    {FixedModel::DefaultCivilian, "townsman", "CIVMALE", "STAT_TOWNSMAN", "man", {kSage, kSlate}},
    {FixedModel::TaxiDriver, "cabbie", "CIVMALE", "STAT_CABBIE", "man", {kOxblood, kTimber}},
};

/// In the generic dictionary, where the characters that are loaded by name find it too.
void AddCloth(Bundle& bundle, Level& level) {
    bundle.AddFile(FormatString("Textures_PVR/generic/%s.pvr", people::kClothTexture), WritePvr(Image(8, 8, kWhite)));
    level.AddGenericTextures("people", WriteTexDictionary({{people::kClothTexture}}));
}

} // namespace

void AddPeople(Bundle& bundle, Level& level) {
    AddCloth(bundle, level);
    for (const Person& person : kPeople) {
        level.definitions.Add(
            PedDefinition{{person.number, person.name}, person.pedType, person.stats, person.animGroup});
        level.AddStreamedModel(person.name, WriteModel(people::MakeFigure(person.name, person.outfit)));
    }
    people::MakeAnimations().Write(bundle, level);
}

} // namespace sample
