/*
 * Collects paints and models as lines of text, which Build joins into a "col" and a "car" section.
 * Colours must be added before the models that use them, because AddModel checks each pair against
 * the number of colours so far.
 */
#include "sample/writers/CarColourWriter.h"

#include <stdexcept>

#include "base/StringUtil.h"

namespace sample {

uint8_t CarColourWriter::AddColour(const RgbaColour& colour) {
    if (numColours == VehicleColourBlock::kNumColours) {
        throw std::length_error("too many car colours");
    }
    colourLines += FormatString("%d,%d,%d\t# %d\n", colour.red, colour.green, colour.blue, numColours);
    return static_cast<uint8_t>(numColours++);
}

void CarColourWriter::AddModel(std::string_view modelName, std::span<const VehicleColourPair> pairs) {
    std::string line(modelName);
    if (pairs.size() > CVehicleModelInfo::kMaxColourPairs) {
        throw std::length_error("too many colour pairs for " + line);
    }
    for (const VehicleColourPair& pair : pairs) {
        if (pair.first >= numColours || pair.second >= numColours) {
            throw std::out_of_range("unknown colour for " + std::string(modelName));
        }
        line += FormatString(", %d,%d", pair.first, pair.second);
    }
    // Stored only after every pair has passed, so a throw leaves no half-written line behind.
    modelLines += line + '\n';
}

Bytes CarColourWriter::Build() const {
    return ToBytes("col\n" + colourLines + "end\ncar\n" + modelLines + "end\n");
}

} // namespace sample
