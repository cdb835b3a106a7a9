#pragma once

#include "base/Vector.h"
#include "sample/Bytes.h"
#include "sample/writers/PathSegment.h"
#include "world/ZoneTable.h"

#include <string>

namespace sample {

struct Placement {
    int model = -1;
    CVector position = {};
    float angle = 0.0f;                ///< Radians anticlockwise about `axis`: with the default axis, its heading.
    CVector axis = {0.0f, 0.0f, 1.0f}; ///< Of unit length.
    int area = 0;                      ///< The interior that it shows in; 0 is outdoors and 13 everywhere.
};

struct ZonePlacement {
    std::string name; ///< At most 7 characters; the text key of a map zone.
    ZoneType type = ZoneType::Map;
    CVector min = {};
    CVector max = {};
    int level = kLevelIndustrial;
};

struct AttributeBox {
    CVector min = {};
    CVector max = {};
    int flags = 0;
    int extra = 0;
};

/// A box that hides what lies behind it.
struct OccluderPlacement {
    CVector bottomCentre = {};
    float length = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float headingDegrees = 0.0f;
};

/// Builds a placement file. Anything that the game would refuse or misread throws.
class PlacementWriter {
public:
    void Add(const Placement& placement);
    void Add(const ZonePlacement& zone);
    void Add(const AttributeBox& box);
    void Add(const OccluderPlacement& occluder);
    /// A path in world space.
    void AddPath(const PathSegment& segment);

    const std::vector<Placement>& GetPlacements() const { return placements; }

    Bytes Write() const;

private:
    std::vector<Placement> placements;
    std::string zones;
    std::string attributeBoxes;
    std::string occluders;
    std::string paths;
};

} // namespace sample
