/*
 * Gathers what the topics register for a level and turns it into bundle entries. Model, texture
 * and animation files go to the bundle at once, while collision records, definitions, placements
 * and object data are held back until Finish. Finish must therefore come after the last
 * registration, since whatever is added to those tables later does not reach the bundle.
 */
#include "sample/Level.h"

#include "base/StringUtil.h"
#include "sample/Bundle.h"
#include "streaming/modelinfo/FixedModels.h"

#include <algorithm>
#include <stdexcept>

namespace sample {
namespace {

void Append(Bytes& file, const Bytes& more) {
    file.insert(file.end(), more.begin(), more.end());
}

} // namespace

// The last number handed out is remembered, so two calls differ even if neither model has been
// defined yet. From 0 the first call gives 300 and the second 301; if 302 is already defined, the
// third gives 303.
int Level::NewMapModel() {
    do {
        lastMapModel = std::max<int>(lastMapModel + 1, FixedModel::FirstMapModel);
    } while (definitions.GetModels().contains(lastMapModel));
    return lastMapModel;
}

int Level::GetModel(std::string_view name) const {
    const ModelId* id = definitions.Find(name);
    if (id == nullptr) {
        throw std::invalid_argument("Model '" + std::string(name) + "' is not defined");
    }
    return id->number;
}

void Level::AddStreamedModel(std::string_view name, const Bytes& modelFile) {
    bundle.AddImageEntry(std::string(name) + ".dff", modelFile);
    // Recorded in lower case so that CheckReferences can match names whatever their spelling.
    // Animations are not recorded, as nothing checks them.
    streamedModels.insert(ToLower(name));
}

void Level::AddStreamedDictionary(std::string_view name, const Bytes& dictionaryFile) {
    bundle.AddImageEntry(std::string(name) + ".txd", dictionaryFile);
    streamedDictionaries.insert(ToLower(name));
}

void Level::AddStreamedAnimations(std::string_view name, const Bytes& animationFile) {
    bundle.AddImageEntry(std::string(name) + ".ifp", animationFile);
}

// Several topics may add to one area, and its image entry has to be whole, so the records wait
// here until Finish.
void Level::AddStreamedCollision(std::string_view area, const Bytes& records) {
    Append(collisionAreas[std::string(area)], records);
}

void Level::AddCollision(const Bytes& records) {
    Append(collision, records);
}

void Level::AddModelFile(std::string_view name, const Bytes& modelFile) {
    AddListedFile(files.modelFiles, "Models/" + std::string(name) + ".dff", modelFile);
}

void Level::AddHierarchyFile(std::string_view name, const Bytes& modelFile) {
    AddListedFile(files.hierarchyFiles, "Models/" + std::string(name) + ".dff", modelFile);
}

void Level::AddGenericTextures(std::string_view name, const Bytes& dictionaryFile) {
    AddListedFile(files.dictionaries, "Models/" + std::string(name) + ".txd", dictionaryFile);
}

// The list keeps the order of the calls, and the level file is written from it. If the bundle
// refuses the path, the throw comes before the list changes.
void Level::AddListedFile(std::vector<std::string>& list, const std::string& path, const Bytes& data) {
    bundle.AddFile(path, data);
    list.push_back(path);
}

void Level::CheckReferences() const {
    for (const auto& [number, id] : definitions.GetModels()) {
        const std::string dictionary = ToLower(id.dictionary);
        // Only models whose file was streamed need a streamed dictionary. A model "kiosk" with the
        // dictionary "Street" passes once "street" has been added, and "generic" is exempt because
        // its textures come from AddGenericTextures.
        if (streamedModels.contains(ToLower(id.name)) && dictionary != "generic" &&
            !streamedDictionaries.contains(dictionary)) {
            throw std::invalid_argument("Model '" + id.name + "' lacks its dictionary '" + id.dictionary + "'");
        }
    }
    for (const ObjectRow& row : objects.GetRows()) {
        if (definitions.Find(row.model) == nullptr) {
            throw std::invalid_argument("Model '" + row.model + "' has object data but is not defined");
        }
    }
    // Placements refer to models by number, unlike object data, which uses names.
    for (const Placement& placement : placements.GetPlacements()) {
        if (!definitions.GetModels().contains(placement.model)) {
            throw std::invalid_argument(FormatString("Model %d is placed but not defined", placement.model));
        }
    }
}

void Level::Finish() {
    // Comes first, so that a broken reference throws before any of the files below are added.
    CheckReferences();
    for (const auto& [area, records] : collisionAreas) {
        bundle.AddImageEntry(area + ".col", records);
    }
    // Without records there is neither a file nor a line for it in the level file.
    if (!collision.empty()) {
        AddListedFile(files.collisions, "Models/zrk3.col", collision);
    }
    // The game reloads draw distances and effects from a definition file of this very name.
    AddListedFile(files.definitions, "Data/Maps/ZRK3.IDE", definitions.Write());
    AddListedFile(files.placements, "Data/Maps/ZRK3.IPL", placements.Write());
    bundle.AddFile(ObjectDataWriter::kPath, objects.Write());
    // Has to be last, because the calls to AddListedFile above are still filling the lists that it
    // writes out.
    bundle.AddFile(kLevelFile, WriteLevelFile(files));
}

} // namespace sample
