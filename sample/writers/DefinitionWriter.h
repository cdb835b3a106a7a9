#pragma once

#include "base/RgbaColour.h"
#include "base/Vector.h"
#include "sample/Bytes.h"
#include "sample/writers/PathSegment.h"
#include "streaming/ObjectDefinitionFlag.h"
#include "streaming/modelinfo/ModelEffect.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sample {

/// What every definition starts with.
struct ModelId {
    int number = -1;
    std::string name;                   ///< At most 23 characters.
    std::string dictionary = "generic"; ///< At most 19 characters.
};

struct ShownHours {
    int on = 0;
    int off = 0;
};

/// A building or a prop.
struct ObjectDefinition {
    ModelId id;
    std::vector<float> drawDistances = {100.0f}; ///< One for each element, 1 to 3. Above 300 makes a distant model.
    ObjectDefinitionFlags flags = {};
    std::optional<ShownHours> hours = std::nullopt; ///< Makes it a time model.
};

struct WeaponDefinition {
    ModelId id;
    std::string animFile = "null";
    float drawDistance = 50.0f;
};

/// A tree of frames that is neither ped nor vehicle. The game has room for ten.
struct HierarchyDefinition {
    ModelId id;
};

struct VehicleDefinition {
    ModelId id;
    std::string kind = "car";
    std::string handling;
    std::string gameName; ///< Text key.
    std::string animFile = "null";
    std::string vehicleClass = "normal";
    int frequency = 10;
    int levels = 7; ///< One bit for each level in whose traffic it appears.
    uint32_t componentRules = 0;
    int wheelModelOrAngle = -1; ///< A bike gives the rake of its steering here, in degrees.
    float wheelScale = 1.0f;
};

struct PedDefinition {
    ModelId id;
    std::string pedType = "CIVMALE";
    std::string stats;
    std::string animGroup = "man";
    uint32_t carDrivingFlags = 0; ///< One bit for each vehicle class.
    std::string animFile = "null";
    int firstRadioStation = 0;
    int secondRadioStation = 0;
};

struct EffectDefinition {
    int model = -1;
    CModelEffect effect;
    // A light's textures, in the "particle" dictionary.
    std::string coronaTexture = {};
    std::string shadowTexture = {};
};

/// Builds an object definition file. Anything that the game would refuse or misread throws.
class DefinitionWriter {
public:
    /// Each gives back the model number.
    int Add(const ObjectDefinition& object);
    int Add(const WeaponDefinition& weapon);
    int Add(const HierarchyDefinition& hierarchy);
    int Add(const VehicleDefinition& vehicle);
    int Add(const PedDefinition& ped);
    /// In any order; the file has each model's effects together.
    void Add(const EffectDefinition& effect);
    /// A path in the model's own space, which every placement of it carries.
    void AddPath(int model, const PathSegment& segment);

    /// Ignores case; null when there is none.
    const ModelId* Find(std::string_view name) const;
    const std::map<int, ModelId>& GetModels() const { return models; }

    Bytes Write() const;

private:
    /// Records the model, and gives the columns with which its line starts.
    std::string Define(const ModelId& id);

    std::map<int, ModelId> models;
    std::map<int, std::string> effects; ///< Lines, by model.
    std::string objects;
    std::string timedObjects;
    std::string weapons;
    std::string hierarchies;
    std::string vehicles;
    std::string peds;
    std::string paths;
};

} // namespace sample
