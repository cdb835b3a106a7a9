// Object definition files, which define the models.

#include "base/Hash.h"
#include "base/Log.h"
#include "base/ScopedValue.h"
#include "peds/PedStats.h"
#include "peds/PedType.h"
#include "peds/PedTypeTable.h"
#include "platform/FileAccess.h"
#include "render/scene/SceneTexture.h"
#include "streaming/DataFileLoader.h"
#include "streaming/DataText.h"
#include "streaming/ModelIndices.h"
#include "streaming/ObjectDefinitionFlag.h"
#include "streaming/TexDictionaryPool.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/modelinfo/ElementGroupModelInfo.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/ObjectNameTable.h"
#include "streaming/modelinfo/PedModelInfo.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "world/collision/BuiltinModels.h"

namespace {

// A model flag is set when the line has at least one of the definition flags beside it. Additive
// stands in two rows, so an additive model is also drawn sorted.
constexpr std::pair<ObjectDefinitionFlags, SimpleModelFlag> kObjectFlags[] = {
    {{ObjectDefinitionFlag::Road}, SimpleModelFlag::Road},
    {{ObjectDefinitionFlag::NoFade}, SimpleModelFlag::NoFade},
    {{ObjectDefinitionFlag::DrawSorted, ObjectDefinitionFlag::Additive}, SimpleModelFlag::DrawSorted},
    {{ObjectDefinitionFlag::Additive}, SimpleModelFlag::Additive},
    {{ObjectDefinitionFlag::Underground}, SimpleModelFlag::Underground},
    {{ObjectDefinitionFlag::Unlit}, SimpleModelFlag::Unlit},
    {{ObjectDefinitionFlag::NoDepthWrite}, SimpleModelFlag::NoDepthWrite},
    {{ObjectDefinitionFlag::ReceivesNoShadows}, SimpleModelFlag::ReceivesNoShadows},
    {{ObjectDefinitionFlag::InEveryLevel}, SimpleModelFlag::InEveryLevel},
    {{ObjectDefinitionFlag::WindowGlass}, SimpleModelFlag::WindowGlass},
    {{ObjectDefinitionFlag::ModelledWindowGlass}, SimpleModelFlag::ModelledWindowGlass},
};

constexpr const char* kIncomplete = "the line is incomplete";

/// The columns with which every model's line starts.
struct ModelLine {
    // The name and dictionary are views into the line's text, so a ModelLine is of use only until
    // the next line is read.
    bool ReadIdentity(CFieldReader& fields) { return fields.Read(number, name, dictionary); }

    void Identify(CBaseModelInfo& model) const {
        model.SetName(name);
        model.SetTexDictionary(dictionary);
    }

    // Lets the index tables pick up the number of a model, or a dictionary, that they know by
    // name. Object and weapon lines call this; hierarchy and ped lines do not.
    void MatchModelIndices() const {
        CModelIndices::MatchModel(name, number);
        CModelIndices::MatchTexDictionary(dictionary);
    }

    int32_t number = -1;
    std::string_view name;
    std::string_view dictionary;
};

/// A line of an "objs" or a "tobj" section.
struct ObjectLine : ModelLine {
    bool Read(const CDataTextFile& file, std::string_view line) {
        CFieldReader fields(line);
        if (!ReadIdentity(fields) || !fields.Read(numElements)) {
            file.Reject(kIncomplete);
            return false;
        }
        // Must come before the loop, which writes one distance per element into an array of
        // kMaxElements.
        if (numElements < 1 || numElements > CSimpleModelInfo::kMaxElements) {
            file.Reject("a model has 1 to 3 elements");
            return false;
        }
        for (int i = 0; i < numElements; ++i) {
            if (!fields.Read(distances[i])) {
                file.Reject(kIncomplete);
                return false;
            }
        }
        // These columns are optional, so the result is not checked: a line that stops after the
        // distances has no flags and both hours 0.
        fields.Read(flags, hourOn, hourOff);
        return true;
    }

    /// The distances rise over the intact elements, and start again with the damaged ones.
    uint8_t FindFirstDamagedElement(bool equalStartsAgain) const {
        // Distances 100, 200, 80 give 2, because 80 falls below 200. For 50, 50 the result is 1
        // when equal distances start again, otherwise 0.
        for (uint8_t i = 1; i < numElements; ++i) {
            if (distances[i] < distances[i - 1] || (equalStartsAgain && distances[i] == distances[i - 1])) {
                return i;
            }
        }
        // Zero can stand for "no damaged elements" because element 0 is never the first damaged
        // one.
        return 0;
    }

    // Distances past numElements are left alone. Each model flag in the table is written either
    // way, so reading a model's line again also clears flags that the new line lacks.
    void SetDistancesAndFlags(CSimpleModelInfo& model) const {
        std::copy_n(distances.begin(), numElements, model.lodDistances.begin());
        for (const auto& [sources, modelFlag] : kObjectFlags) {
            model.flags.Set(modelFlag, ObjectDefinitionFlags::FromRaw(static_cast<uint32_t>(flags)).TestAny(sources));
        }
    }

    void Define(CSimpleModelInfo& model, ObjectNameTable& names) const {
        // SetupBigModel gets this table once the whole file is read; a model that is not entered
        // here cannot be found through it.
        names.Add(name, number);
        Identify(model);
        model.numElements = static_cast<uint8_t>(numElements);
        // Relies on the type that the model already has when it comes from the store. In a timed
        // model, two elements with the same distance both count as intact.
        model.firstDamagedElement = FindFirstDamagedElement(model.type != ModelInfoType::Time);
        SetDistancesAndFlags(model);
        MatchModelIndices();
    }

    int32_t numElements = 0;
    std::array<float, CSimpleModelInfo::kMaxElements> distances = {};
    int32_t flags = 0;
    int32_t hourOn = 0;
    int32_t hourOff = 0;
};

void ReadObjectLine(const CDataTextFile& file, std::string_view text, ObjectNameTable& names) {
    ObjectLine line;
    // The model is added only after the line has been read in full, so a rejected line leaves no
    // half-filled model behind. A null from the store drops the line without a message here.
    if (CSimpleModelInfo* model = line.Read(file, text) ? CModelInfoStore::AddSimpleModel(line.number) : nullptr) {
        line.Define(*model, names);
    }
}

void ReadTimedObjectLine(const CDataTextFile& file, std::string_view text, ObjectNameTable& names) {
    ObjectLine line;
    CTimeModelInfo* model = line.Read(file, text) ? CModelInfoStore::AddTimeModel(line.number) : nullptr;
    if (model == nullptr) {
        return;
    }
    line.Define(*model, names);
    model->hourOn = line.hourOn;
    model->hourOff = line.hourOff;
    // Sets the link on the partner's side, pointing at this model. When no partner is found, as
    // may happen for the first of the two lines, nothing is linked here.
    if (CTimeModelInfo* twin = model->FindDayNightPartner(line.name)) {
        twin->otherTimeModel = line.number;
    }
}

void UpdateObjectLine(const CDataTextFile& file, std::string_view text) {
    ObjectLine line;
    CSimpleModelInfo* model = line.Read(file, text) ? CModelInfoStore::GetSimple(line.number) : nullptr;
    // A line that does not fit is ignored without a message. The name must match by its key, so a
    // reused number does not change a different model, and the element count must match so that
    // the new distances replace the old ones one for one.
    if (model != nullptr && model->type == ModelInfoType::Simple && model->nameKey == NameKeyUpperCrc(line.name) &&
        model->numElements == line.numElements) {
        line.SetDistancesAndFlags(*model);
    }
}

// The models point at one built-in shape rather than at copies, so a change made through one model
// would show in the others that share it.
void ShareCollision(CBaseModelInfo& model, BuiltinCollision shape) {
    model.SetColModel(&GetBuiltinCollisionModel(shape), false);
}

void ReadWeaponLine(const CDataTextFile& file, std::string_view text) {
    CFieldReader fields(text);
    ModelLine line;
    std::string_view animFile;
    // Read only to get to the distance behind it; the model is given one element whatever this
    // column says.
    int32_t unusedElementCount = 0;
    float distance = 0.0f;
    if (!line.ReadIdentity(fields) || !fields.Read(animFile, unusedElementCount, distance)) {
        file.Reject(kIncomplete);
    } else if (CWeaponModelInfo* model = CModelInfoStore::AddWeaponModel(line.number)) {
        line.Identify(*model);
        model->numElements = 1;
        model->lodDistances[0] = distance;
        model->SetAnimFileName(animFile);
        ShareCollision(*model, BuiltinCollision::Weapon);
        line.MatchModelIndices();
    }
}

void ReadHierarchyLine(const CDataTextFile& file, std::string_view text) {
    CFieldReader fields(text);
    ModelLine line;
    // Only the three identity columns are read, and whatever follows them on the line is ignored.
    if (!line.ReadIdentity(fields)) {
        file.Reject(kIncomplete);
    } else if (CElementGroupModelInfo* model = CModelInfoStore::AddElementGroupModel(line.number)) {
        line.Identify(*model);
        ShareCollision(*model, BuiltinCollision::Prop);
    }
}

// Compares whole names exactly, upper and lower case included. An unknown name is not an error: it
// gives kNoAnimGroup and the ped is still defined.
AnimGroupId FindAnimGroup(std::string_view name) {
    for (int group = 0; group < kNumAnimGroups; ++group) {
        if (CAnimStore::GetGroupName(static_cast<AnimGroupId>(group)) == name) {
            return static_cast<AnimGroupId>(group);
        }
    }
    return CPedModelInfo::kNoAnimGroup;
}

void ReadPedLine(const CDataTextFile& file, std::string_view text) {
    CFieldReader fields(text);
    ModelLine line;
    std::string_view pedType;
    std::string_view stats;
    std::string_view animGroup;
    uint32_t carDrivingFlags = 0;
    std::string_view animFile;
    // The reads run from left to right and must keep the order of the columns. The driving flags
    // are hexadecimal, so "10" means 16, and need their own call between the others.
    if (!line.ReadIdentity(fields) || !fields.Read(pedType, stats, animGroup) || !fields.ReadHex(carDrivingFlags) ||
        !fields.Read(animFile)) {
        file.Reject(kIncomplete);
    } else if (CPedModelInfo* model = CModelInfoStore::AddPedModel(line.number)) {
        line.Identify(*model);
        model->SetAnimFileName(animFile);
        ShareCollision(*model, BuiltinCollision::StandingPed);
        model->pedType = CPedTypeTable::FindTypeByName(pedType);
        // The copy supplies the terminator that a view into the line does not have.
        model->statsIndex = CPedStatTable::FindByName(std::string(stats).c_str());
        model->animGroup = FindAnimGroup(animGroup);
        model->carDrivingFlags = carDrivingFlags;
        // Goes on behind the animation file's name. Both stations are optional, and a missing one
        // leaves the model's value as it was.
        fields.Read(model->firstRadioStation, model->secondRadioStation);
    }
}

/// Cuts the text up to the closing quote off `rest`.
std::optional<std::string_view> TakeQuoted(std::string_view& rest) {
    // From "a" "b" 5, quotes included, the first call returns a and leaves the rest from the blank
    // before "b". Without a complete pair of quotes nothing is returned and the rest stays as it
    // was. An empty pair gives an empty text, which differs from none.
    const size_t open = rest.find('"');
    const size_t close = open != std::string_view::npos ? rest.find('"', open + 1) : open;
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view quoted = rest.substr(open + 1, close - open - 1);
    rest.remove_prefix(close + 1);
    return quoted;
}

/// A line of a "2dfx" section.
struct EffectLine {
    bool Read(std::string_view line) {
        CFieldReader fields(line);
        RgbaColour& colour = effect.colour;
        uint8_t type = 0;
        if (!fields.Read(model, effect.position, colour.red, colour.green, colour.blue, colour.alpha, type)) {
            return false;
        }
        effect.type = static_cast<ModelEffectType>(type);
        switch (effect.type) {
        case ModelEffectType::Light:
            // Gets the whole line rather than the remaining fields, because the quoted names are
            // found by their quotes and a name may contain blanks, which would split it into
            // several words.
            return ReadLight(line);
        case ModelEffectType::Particle:
            return fields.Read(effect.particle.kind, effect.particle.direction, effect.particle.scale);
        case ModelEffectType::PedPoint:
            return fields.Read(effect.pedPoint.kind, effect.pedPoint.direction, effect.pedPoint.level);
        case ModelEffectType::PedAttractor:
            return fields.Read(effect.attractor.kind, effect.attractor.queueDirection, effect.attractor.useDirection);
        default:
            // A type without columns of its own here is accepted with just its model, position and
            // colour.
            return true;
        }
    }

    bool ReadLight(std::string_view rest) {
        // The order matters: the corona's name comes first on the line, and taking it moves the
        // rest on to the shadow's name and then to the numbers.
        coronaTexture = TakeQuoted(rest);
        shadowTexture = TakeQuoted(rest);
        ModelLightEffect& light = effect.light;
        // Read as plain bytes, since CFieldReader has no reader for the enumeration or the flag
        // set, and converted below.
        uint8_t flash = 0;
        uint8_t flags = 0;
        const bool complete =
            CFieldReader(rest).Read(light.coronaDistance, light.outerRange, light.coronaSize, light.innerRange,
                                    light.shadowIntensity, flash, light.wetReflection, light.lensFlare, flags);
        light.flash = static_cast<LightFlashKind>(flash);
        light.flags.SetRaw(flags);
        // The two fog flags exclude each other, and FogAlways wins when a line sets both.
        if (light.flags.Test(LightEffectFlag::FogAlways)) {
            light.flags.Clear(LightEffectFlag::FogWhenLit);
        }
        // Testing the second name covers the first as well: if the corona's quotes are incomplete,
        // the rest does not move and the second call fails on the same text.
        return complete && shadowTexture;
    }

    int32_t model = -1;
    CModelEffect effect;
    std::optional<std::string_view> coronaTexture;
    std::optional<std::string_view> shadowTexture;
};

/// The "particle" dictionary outlives the effects, so they hold no reference.
SceneTexture* FindLightTexture(std::optional<std::string_view> name) {
    // No name and an empty name both mean a light without that texture, and the dictionaries are
    // left alone.
    if (!name || name->empty()) {
        return nullptr;
    }
    CTexDictionaryPool::PushCurrent();
    // Runs after the search in the return statement has finished, so "particle" is current for the
    // search and the caller's dictionary is current again afterwards.
    const ScopeExit restore(CTexDictionaryPool::PopCurrent);
    CTexDictionaryPool::SetCurrent(CTexDictionaryPool::FindSlot("particle"));
    return SceneTexture::FindOrLoad(*name, TextureLoadMode::Immediate);
}

// The model must exist already, so an effect has to come after the line that defines its model.
// When the store gives no room for the effect, the line is dropped without a message here.
void ReadEffectLine(const CDataTextFile& file, std::string_view text) {
    EffectLine line;
    if (!line.Read(text)) {
        file.Reject(kIncomplete);
    } else if (CBaseModelInfo* model = CModelInfoStore::Get(line.model); model == nullptr) {
        file.Reject("no such model");
    } else if (CModelEffect* effect = CModelInfoStore::AddEffect(*model)) {
        *effect = line.effect;
        // Must follow the copy above, which would overwrite the pointers. Effects other than
        // lights carry no names, so both of their textures become null.
        effect->light.coronaTexture = FindLightTexture(line.coronaTexture);
        effect->light.shadowTexture = FindLightTexture(line.shadowTexture);
    }
}

} // namespace

bool CDataFileLoader::ReadObjectDefinitionFile(std::string_view fileName) {
    // Opened quietly because the message below also says what the missing file means; the header
    // promises a single line in the log.
    CDataTextFile file(fileName, CDataTextFile::IfMissing::Quiet);
    if (!file.IsOpen()) {
        LogError("%s: is missing: no level can start without its models", file.GetName().c_str());
        return false;
    }
    ObjectNameTable names;
    // Shared by the file's "path" sections, since it has to remember from one line to the next how
    // far a segment has got.
    CPathSectionReader paths(file, CPathSectionReader::Space::Model);
    int linesRead = 0;
    // Wraps a line reader so that the lines it is given are counted. Rejected lines count too, so
    // the total shows whether the sections held anything, not how many models were made.
    const auto counted = [&](auto read) {
        return [&linesRead, read](std::string_view line) {
            ++linesRead;
            read(line);
        };
    };
    const bool whole = file.ReadSections({
        {"objs", counted([&](std::string_view line) { ReadObjectLine(file, line, names); })},
        {"tobj", counted([&](std::string_view line) { ReadTimedObjectLine(file, line, names); })},
        {"weap", counted([&](std::string_view line) { ReadWeaponLine(file, line); })},
        {"hier", counted([&](std::string_view line) { ReadHierarchyLine(file, line); })},
        {"cars", counted(ReadVehicleLine)},
        {"peds", counted([&](std::string_view line) { ReadPedLine(file, line); })},
        {"path", counted([&](std::string_view line) { paths.ReadLine(line); })},
        {"2dfx", counted([&](std::string_view line) { ReadEffectLine(file, line); })},
    });
    // Waits until the whole file is read, because a model may belong with one defined further
    // down. The loop covers the entire store, including models from files read earlier, and also
    // runs when this file is cut short.
    for (CBaseModelInfo* model : CModelInfoStore::GetTable()) {
        if (model != nullptr && model->IsSimpleOrTime()) {
            model->AsSimple()->SetupBigModel(names);
        }
    }
    // A file that is cut short has been logged by ReadSections already, so this message is kept
    // for whole files without a line in any known section.
    if (whole && linesRead == 0) {
        LogError("%s: defines nothing: no level can start without its models", file.GetName().c_str());
    }
    return whole && linesRead > 0;
}

void CDataFileLoader::ReadMapDataFile(std::string_view fileName) {
    // Drops the effects of all models, not just of those that the file names. Effects that are to
    // remain need a "2dfx" line in this file, and they are gone even when it does not open.
    CModelInfoStore::ClearAllEffects();
    CFileAccess::ChangeSubDir("\\DATA\\MAPS\\");
    CDataTextFile file(fileName);
    // The folder matters only while the file is being opened. Going back at once means that the
    // texture searches for the effects below do not run from the maps folder.
    CFileAccess::ChangeSubDir("\\");
    const auto updateObject = [&](std::string_view line) { UpdateObjectLine(file, line); };
    // The result is ignored: a file that is cut short is logged, and the changes read up to there
    // stay in force.
    file.ReadSections({
        {"objs", updateObject},
        {"tobj", updateObject},
        {"2dfx", [&](std::string_view line) { ReadEffectLine(file, line); }},
    });
}
