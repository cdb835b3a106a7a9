#pragma once

#include <span>
#include <string>
#include <string_view>

#include "base/RgbaColour.h"
#include "sample/Bytes.h"
#include "streaming/modelinfo/VehicleModelInfo.h"

namespace sample {

/// Builds the car colour file: the table of paints, and the pairs of them that each vehicle model comes in.
class CarColourWriter {
public:
    static constexpr std::string_view kPath = "Data/CARCOLS.DAT";

    /// Returns the colour's number. Throws when the table is full.
    uint8_t AddColour(const RgbaColour& colour);
    /// Throws for too many pairs, and for a colour that has not been added yet.
    void AddModel(std::string_view modelName, std::span<const VehicleColourPair> pairs);

    Bytes Build() const;

private:
    int numColours = 0;
    std::string colourLines;
    std::string modelLines;
};

} // namespace sample
