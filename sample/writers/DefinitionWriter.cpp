/*
 * Builds an object definition file as text, with one string of finished lines for each section.
 * The Add overloads for models pass their id through Define, which refuses bad or repeated ids,
 * records the model and returns the columns that start its line. Effects are kept apart by model
 * number and may arrive before their model, so Write checks them at the end. Write then joins the
 * sections in a fixed order, and can be called repeatedly because it changes nothing.
 */
#include "sample/writers/DefinitionWriter.h"

#include "base/Convert.h"
#include "base/StringUtil.h"
#include "sample/writers/DataColumns.h"
#include "streaming/TexDictionaryPool.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"

#include <stdexcept>

namespace sample {
namespace {

// One less than the capacity, which leaves room for a terminator.
constexpr size_t kMaxWordLength = CBaseModelInfo::kNameCapacity - 1;

const char* Word(const std::string& word) {
    // Points into the argument, so it is fit for use within a FormatString call but not for
    // keeping beyond the string's life.
    return CheckedWord(word, kMaxWordLength).c_str();
}

std::string FormatLight(const EffectDefinition& definition) {
    const ModelLightEffect& light = definition.effect.light;
    const std::string sizes =
        FormatColumns({light.coronaDistance, light.outerRange, light.coronaSize, light.innerRange});
    return FormatString("\"%s\", \"%s\", %s, %d, %d, %d, %d, %d", definition.coronaTexture.c_str(),
                        definition.shadowTexture.c_str(), sizes.c_str(), light.shadowIntensity,
                        ToUnderlying(light.flash), light.wetReflection, light.lensFlare, light.flags.Raw());
}

std::string FormatEffectDetails(const EffectDefinition& definition) {
    const CModelEffect& effect = definition.effect;
    // The type decides which member of the effect is read, so it must match the one that the
    // caller filled in. Types without a case here give no details.
    switch (effect.type) {
    case ModelEffectType::Light:
        return FormatLight(definition);
    case ModelEffectType::Particle:
        return FormatString("%d, %s, %s", effect.particle.kind, FormatColumns(effect.particle.direction).c_str(),
                            FormatColumns({effect.particle.scale}).c_str());
    case ModelEffectType::PedPoint:
        return FormatString("%d, %s, %d", effect.pedPoint.kind, FormatColumns(effect.pedPoint.direction).c_str(),
                            effect.pedPoint.level);
    case ModelEffectType::PedAttractor:
        return FormatString("%d, %s, %s", effect.attractor.kind, FormatColumns(effect.attractor.queueDirection).c_str(),
                            FormatColumns(effect.attractor.useDirection).c_str());
    default:
        return {};
    }
}

} // namespace

std::string DefinitionWriter::Define(const ModelId& id) {
    // Both ends of the built-in range are refused too.
    const bool builtIn = id.number >= FixedModel::FirstBuiltIn && id.number <= FixedModel::LastBuiltIn;
    if (id.number < 0 || id.number >= CModelInfoStore::kNumModels || builtIn) {
        throw std::invalid_argument(FormatString("Model '%s' cannot have number %d", id.name.c_str(), id.number));
    }
    // The name is looked up first, so a repeated name never reaches the map; emplace then fails if
    // the number is taken. Case does not count, which makes "Crate" and "crate" the same model.
    if (Find(id.name) != nullptr || !models.emplace(id.number, id).second) {
        throw std::invalid_argument(FormatString("Model %d, '%s', is defined twice", id.number, id.name.c_str()));
    }
    return FormatString("%d, %s, %s", id.number, Word(id.name),
                        CheckedWord(id.dictionary, CTexDictionaryPool::kMaxNameLength).c_str());
}

int DefinitionWriter::Add(const ObjectDefinition& object) {
    if (object.drawDistances.empty() || object.drawDistances.size() > CSimpleModelInfo::kMaxElements) {
        throw std::invalid_argument("Model '" + object.id.name + "' needs 1 to 3 draw distances");
    }
    // The number of distances comes first, so that a reader knows how many columns follow:
    // distances 100 and 300 with no flags give ", 2, 100, 300, 0".
    std::string line = Define(object.id) + FormatString(", %zu", object.drawDistances.size());
    for (const float distance : object.drawDistances) {
        line += ", " + FormatColumns({distance});
    }
    line += FormatString(", %u", object.flags.Raw());
    // A model with hours goes into the "tobj" section in place of "objs", with the two hours as
    // extra columns at the end.
    if (object.hours) {
        timedObjects += line + FormatString(", %d, %d\n", object.hours->on, object.hours->off);
    } else {
        objects += line + "\n";
    }
    return object.id.number;
}

int DefinitionWriter::Add(const WeaponDefinition& weapon) {
    weapons += Define(weapon.id) +
               FormatString(", %s, 1, %s\n", Word(weapon.animFile), FormatColumns({weapon.drawDistance}).c_str());
    return weapon.id.number;
}

int DefinitionWriter::Add(const HierarchyDefinition& hierarchy) {
    hierarchies += Define(hierarchy.id) + "\n";
    return hierarchy.id.number;
}

int DefinitionWriter::Add(const VehicleDefinition& vehicle) {
    // The component rules are written in hexadecimal without a prefix, so 255 becomes "ff"; the
    // other integers are decimal.
    vehicles += Define(vehicle.id) + FormatString(", %s, %s, %s, %s, %s, %d, %d, %x, %d, %s\n", Word(vehicle.kind),
                                                  Word(vehicle.handling), Word(vehicle.gameName),
                                                  Word(vehicle.animFile), Word(vehicle.vehicleClass), vehicle.frequency,
                                                  vehicle.levels, vehicle.componentRules, vehicle.wheelModelOrAngle,
                                                  FormatColumns({vehicle.wheelScale}).c_str());
    return vehicle.id.number;
}

int DefinitionWriter::Add(const PedDefinition& ped) {
    // The driving flags are hexadecimal as well: 16 is written as "10".
    peds += Define(ped.id) + FormatString(", %s, %s, %s, %x, %s, %d, %d\n", Word(ped.pedType), Word(ped.stats),
                                          Word(ped.animGroup), ped.carDrivingFlags, Word(ped.animFile),
                                          ped.firstRadioStation, ped.secondRadioStation);
    return ped.id.number;
}

void DefinitionWriter::Add(const EffectDefinition& definition) {
    const CModelEffect& effect = definition.effect;
    // Creates the model's entry on its first effect and appends after that, so the effects of one
    // model keep the order in which they were added. Whether the model exists is left to Write.
    effects[definition.model] +=
        FormatString("%d, %s, %d, %d, %d, %d, %d, %s\n", definition.model, FormatColumns(effect.position).c_str(),
                     effect.colour.red, effect.colour.green, effect.colour.blue, effect.colour.alpha,
                     ToUnderlying(effect.type), FormatEffectDetails(definition).c_str());
}

void DefinitionWriter::AddPath(int model, const PathSegment& segment) {
    paths += FormatPathSegment(segment, model);
}

const ModelId* DefinitionWriter::Find(std::string_view name) const {
    for (const auto& [number, id] : models) {
        if (EqualsIgnoreCase(id.name, name)) {
            // The pointer stays good while more models are added, since a std::map does not move
            // its elements and nothing here removes them.
            return &id;
        }
    }
    return nullptr;
}

Bytes DefinitionWriter::Write() const {
    std::string effectLines;
    for (const auto& [model, lines] : effects) {
        // This can only be checked now, because an effect may be added before the model it belongs
        // to.
        if (!models.contains(model)) {
            throw std::invalid_argument(FormatString("An effect belongs to model %d, which is not defined", model));
        }
        // The map is ordered by model number, so the lines come out in that order and not in the
        // order of adding.
        effectLines += lines;
    }
    std::string file;
    // A kind that was never added leaves no trace, as AppendSection skips empty sections.
    AppendSection(file, "objs", objects);
    AppendSection(file, "tobj", timedObjects);
    AppendSection(file, "weap", weapons);
    AppendSection(file, "hier", hierarchies);
    AppendSection(file, "cars", vehicles);
    AppendSection(file, "peds", peds);
    AppendSection(file, "path", paths);
    AppendSection(file, "2dfx", effectLines);
    return ToBytes(file);
}

} // namespace sample
