#pragma once

#include "display/VertexFormat.h"
#include "render/scene/PackedMesh.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class SceneGeometry;

/// The display format for a geometry's vertex flags; None when no shader could draw it.
Display::EVertexFormat ChooseVertexFormat(uint32_t vertexFlags);

/// The strips of one group; nothing when they leave the geometry's data or do not add up to the record's count.
std::optional<std::vector<PackedStrip>> GetRecordStrips(const SceneGeometry& geometry, const PackedMeshRecord& record);

/// Whether every bone that has a weight exists.
bool FitsSkin(const PackedStrip& strip, int boneCount);

struct UnpackedMesh {
    std::vector<uint8_t> vertices; ///< In the format that ChooseVertexFormat gives.
    std::vector<uint8_t> indices;  ///< Triangles of 16-bit indices.
};

/// Converts some of a geometry's groups into one triangle list. Together they have at most 65,536 vertices.
UnpackedMesh UnpackStrips(const SceneGeometry& geometry, std::span<const uint16_t> records);
