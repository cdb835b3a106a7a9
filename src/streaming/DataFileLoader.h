#pragma once

#include <cstdint>
#include <span>
#include <string_view>

class CCollisionModel;

/// Turns the level's text files into model information and placed entities.
class CDataFileLoader {
public:
    /// Defines a vehicle model from a line of a "cars" section. A bad line is logged and defines nothing.
    static void ReadVehicleLine(std::string_view line);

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
