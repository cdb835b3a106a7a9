#pragma once

#include "sample/Bytes.h"
#include "sample/writers/DefinitionWriter.h"
#include "sample/writers/LevelFileWriter.h"
#include "sample/writers/ObjectDataWriter.h"
#include "sample/writers/PlacementWriter.h"

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace sample {

class Bundle;

constexpr std::string_view kLevelFile = "Data/ZRK_KT.DAT";

/// Where every topic registers its models and what it places. The order of the calls does not matter: `Finish` writes
/// the level's files in the order that the game needs. Every fault throws.
///
///     const int kiosk = level.definitions.Add(ObjectDefinition{{level.NewMapModel(), "kiosk", "street"}});
///     level.AddStreamedModel("kiosk", modelFile);
///     level.AddStreamedDictionary("street", dictionaryFile);
///     level.AddCollision(collisionRecord);
///     level.placements.Add(Placement{kiosk, {1060.0f, -800.0f, 10.0f}});
class Level {
public:
    explicit Level(Bundle& bundle) : bundle(bundle) {}

    /// A model number from 300 up that nobody has. People, vehicles and weapons have theirs in `FixedModel`.
    int NewMapModel();
    /// The number of a model that is defined already.
    int GetModel(std::string_view name) const;

    // Files of the image archive, which the game streams. The names have no extension.

    /// For the model of that name; without one it is a special character, which the script loads by name.
    void AddStreamedModel(std::string_view name, const Bytes& modelFile);
    void AddStreamedDictionary(std::string_view name, const Bytes& dictionaryFile);
    void AddStreamedAnimations(std::string_view name, const Bytes& animationFile);
    /// Appends records to a collision area, which is in memory only while the player is on its island.
    void AddStreamedCollision(std::string_view area, const Bytes& records);

    // What is read at level start and stays.

    /// Collision records, each named after its model.
    void AddCollision(const Bytes& records);
    /// Simple models, such as wheels, in one group whose frames are named after them: "wheel_l0".
    void AddModelFile(std::string_view name, const Bytes& modelFile);
    /// Groups whose root frames are named after their hierarchy models.
    void AddHierarchyFile(std::string_view name, const Bytes& modelFile);
    /// Textures for the "generic" dictionary, in which every model finds what its own does not have.
    void AddGenericTextures(std::string_view name, const Bytes& dictionaryFile);

    /// Checks that the pieces fit together and adds the level's files to the bundle.
    void Finish();

    DefinitionWriter definitions;
    PlacementWriter placements;
    /// What can be knocked about or broken: `level.objects.Add({.model = "crate", .mass = 30.0f, .turnMass = 30.0f})`.
    ObjectDataWriter objects;

private:
    void CheckReferences() const;
    void AddListedFile(std::vector<std::string>& list, const std::string& path, const Bytes& data);

    Bundle& bundle;
    LevelFileList files;
    int lastMapModel = 0;
    Bytes collision;
    std::map<std::string, Bytes> collisionAreas;
    // In lower case.
    std::set<std::string> streamedModels;
    std::set<std::string> streamedDictionaries;
};

} // namespace sample
