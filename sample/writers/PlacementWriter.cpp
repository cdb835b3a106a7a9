#include "sample/writers/PlacementWriter.h"

#include "base/Convert.h"
#include "base/StringUtil.h"
#include "sample/writers/DataColumns.h"

#include <cmath>

namespace sample {
namespace {

/// The game reads neither the model's name nor the scale, and turns by the inverse of the quaternion.
std::string FormatPlacement(const Placement& placement) {
    const float halfAngle = placement.angle / 2.0f;
    const CVector vectorPart = placement.axis * -std::sin(halfAngle);
    return FormatString("%d, model, %d, %s, 1, 1, 1, %s\n", placement.model, placement.area,
                        FormatColumns(placement.position).c_str(),
                        FormatColumns({vectorPart.x, vectorPart.y, vectorPart.z, std::cos(halfAngle)}).c_str());
}

} // namespace

void PlacementWriter::Add(const Placement& placement) {
    placements.push_back(placement);
}

void PlacementWriter::Add(const ZonePlacement& zone) {
    // A zone's line starts with its name, which could be taken for the end of the section.
    const std::string name = ToUpper(CheckedWord(zone.name, CZone::kNameSize - 1));
    zones += FormatString("%s, %d, %s, %s, %d\n", name.c_str(), ToUnderlying(zone.type),
                          FormatColumns(zone.min).c_str(), FormatColumns(zone.max).c_str(), zone.level);
}

void PlacementWriter::Add(const AttributeBox& box) {
    attributeBoxes +=
        FormatString("%s, %s, %s, %d, %d\n", FormatColumns((box.min + box.max) * 0.5f).c_str(),
                     FormatColumns(box.min).c_str(), FormatColumns(box.max).c_str(), box.flags, box.extra);
}

void PlacementWriter::Add(const OccluderPlacement& occluder) {
    occluders += FormatColumns(occluder.bottomCentre) + ", " +
                 FormatColumns({occluder.length, occluder.width, occluder.height, occluder.headingDegrees}) + "\n";
}

void PlacementWriter::AddPath(const PathSegment& segment) {
    paths += FormatPathSegment(segment, -1);
}

Bytes PlacementWriter::Write() const {
    std::string instances;
    for (const Placement& placement : placements) {
        instances += FormatPlacement(placement);
    }
    // The zones come first, because an instance takes its level from them.
    std::string file;
    AppendSection(file, "zone", zones);
    AppendSection(file, "inst", instances);
    AppendSection(file, "cull", attributeBoxes);
    AppendSection(file, "occl", occluders);
    AppendSection(file, "path", paths);
    return ToBytes(file);
}

} // namespace sample
