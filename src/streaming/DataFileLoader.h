#pragma once

#include <string_view>

/// Turns the level's text files into model information and placed entities.
class CDataFileLoader {
public:
    /// Defines a vehicle model from a line of a "cars" section. A bad line is logged and defines nothing.
    static void ReadVehicleLine(std::string_view line);
};
