/*
 * Collects object rows and writes them as lines of text. Add tests a row against those already
 * held, so Write only has to format them, in the order they were added.
 */
#include "sample/writers/ObjectDataWriter.h"

#include "base/Convert.h"
#include "base/StringUtil.h"
#include "world/objects/ObjectData.h"

#include <algorithm>
#include <stdexcept>

namespace sample {

void ObjectDataWriter::Add(const ObjectRow& row) {
    // Negating the whole test also refuses NaN, for which no comparison holds.
    if (!(row.mass > 0.0f && row.turnMass > 0.0f && row.percentSubmerged > 0.0f)) {
        throw std::invalid_argument("Object '" + row.model + "' needs a mass, a turn mass and a percentage above 0");
    }
    if (std::ranges::any_of(rows, [&](const ObjectRow& other) { return EqualsIgnoreCase(other.model, row.model); })) {
        throw std::invalid_argument("Object '" + row.model + "' is listed twice");
    }
    // The built-in records take up part of the table, so the rows may fill only the remainder.
    if (rows.size() == CObjectData::kNumRecords - CObjectData::kNumBuiltIn) {
        throw std::length_error("No room for object '" + row.model + "'");
    }
    rows.push_back(row);
}

Bytes ObjectDataWriter::Write() const {
    std::string text = "; model, mass, turn mass, air resistance, elasticity, % submerged, uproot limit,\n"
                       "; damage multiplier, damage effect, collision response, line-of-sight class\n";
    for (const ObjectRow& row : rows) {
        // %g keeps six significant digits: 99999 is written in full, but 1234567 would become
        // 1.23457e+06.
        text += FormatString("%s, %g, %g, %g, %g, %g, %g, %g, %d, %d, %d\n", row.model.c_str(), row.mass, row.turnMass,
                             row.airResistance, row.elasticity, row.percentSubmerged, row.uprootLimit,
                             row.damageMultiplier, ToUnderlying(row.damageEffect), ToUnderlying(row.response),
                             row.blocksCamera ? CObject::kSolidSightClass : 0);
    }
    return ToBytes(text + "*\n");
}

} // namespace sample
