#pragma once

#include <cstdint>
#include <span>
#include <string_view>

class CCollisionModel;
class SceneElement;
class SceneElementGroup;
class SceneStream;
class SceneTexDict;
class SceneTexture;

/// Turns the level's text files into model information and placed entities. Loading goes on through a bad line,
/// which is logged and skipped, and through a missing file of content; a level without its definitions or its model
/// archive stops.
class CDataFileLoader {
public:
    /// Reads the level file and all that it names, and sets the streamer up. The stores must be ready and empty.
    /// False, with one line logged, when no level can start from it: the file or a definition file that it names is
    /// empty, missing or cut short, or the model archive does not hold what its directory lists. Nothing is placed
    /// then, but the streamer is still set up.
    static bool ReadLevelFile(std::string_view fileName);
    /// False, with one line logged, when the file is missing, defines nothing or is cut short; whatever it did define
    /// stays defined.
    static bool ReadObjectDefinitionFile(std::string_view fileName);
    static void ReadPlacementFile(std::string_view fileName);
    /// Takes new draw distances, flags and effects from a definition file of the maps folder. Defines nothing.
    static void ReadMapDataFile(std::string_view fileName);
    static void ClearStreamBasePath();
    /// Defines a vehicle model from a line of a "cars" section. A bad line is logged and defines nothing.
    static void ReadVehicleLine(std::string_view line);

    // Model files. What belongs to no known model is dropped.
    /// One group whose elements are named after simple models.
    static void LoadModelFile(std::string_view fileName);
    static void AttachModelFileElement(SceneElement* element, SceneElementGroup& group);
    /// Groups whose root frames are named after their models.
    static void LoadHierarchyFile(std::string_view fileName);
    /// The file's first group, for the caller to own; null when it has none.
    static SceneElementGroup* LoadElementGroupFile(std::string_view fileName);
    // For the streamer. A file without a group is a sound simple model with nothing to draw.
    static bool LoadSimpleModel(SceneStream& stream, int modelIndex);
    static bool LoadElementGroupModel(SceneStream& stream, int modelIndex);

    /// For the caller to own; empty when the file cannot be read.
    static SceneTexDict* LoadTexDictionaryFile(std::string_view fileName);
    static void MoveTextureToDictionary(SceneTexture* texture, SceneTexDict* dictionary);

    // Collision files. Records of unknown models are skipped; a bad record is logged and changes no model.
    static void LoadCollisionFile(std::string_view fileName, int area);
    /// A streamed file of an area that knows its models. False when the records cannot be followed to the end.
    static bool ReadCollRecords(std::span<const uint8_t> data, int area);
    /// The same for the area's first load, from which it learns its models.
    static bool ReadCollRecordsCreating(std::span<const uint8_t> data, int area);
    /// Fills the model from the body of one record; false, with the model unchanged, for a bad one.
    static bool ReadCollisionModel(std::span<const uint8_t> bytes, CCollisionModel& model);
    static void BuildTriangleGroup(CCollisionModel& model);
};
