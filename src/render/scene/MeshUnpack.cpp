/*
 * Turns packed triangle strips into a vertex buffer and a list of 16-bit triangles. The geometry's
 * vertex flags pick one display format, each record's bytes are cut into strips, and the strips
 * are written vertex by vertex while their indices count on from a running base. The skin check
 * and the vertex output convert weights through the same function, so a bone that the check passes
 * over as weightless is also written with a weight of zero.
 */
#include "render/scene/MeshUnpack.h"

#include "base/ByteWriter.h"
#include "base/Convert.h"
#include "render/scene/SceneGeometry.h"

using Display::EVertexFormat;

namespace {

constexpr uint32_t kColourBits = 5;
constexpr uint32_t kColourMax = (1 << kColourBits) - 1;
constexpr uint32_t kColourOpaque = 0x8000;
constexpr float kFullWeight = 65535.0f;

void WriteColour(ByteWriter& out, uint16_t colour) {
    for (uint32_t channel = 0; channel < 3; ++channel) {
        const uint32_t value = (colour >> (channel * kColourBits)) & kColourMax;
        // Adding half the divisor rounds to nearest: 31 gives 255, and 16 gives (4080 + 15) / 31 =
        // 132.
        out.WriteU8(static_cast<uint8_t>((value * 255 + kColourMax / 2) / kColourMax));
    }
    out.WriteU8((colour & kColourOpaque) != 0 ? 255 : 0);
}

uint16_t ToWeight(float weight) {
    return SaturatingCast<uint16_t>(weight * kFullWeight);
}

void WriteSkin(ByteWriter& out, const PackedMeshVertex& vertex) {
    // Every index is below the shader's 64 bones, so one without weight is passed on as it stands.
    out.WriteBytes(vertex.bones);
    for (const float weight : vertex.weights) {
        out.WriteU16(ToWeight(weight));
    }
}

/// Every attribute is padded to four components.
void WriteVertex(ByteWriter& out, const PackedMeshVertex& vertex, EVertexFormat format) {
    for (const int16_t coordinate : vertex.position) {
        out.WriteI16(coordinate);
    }
    out.WriteI16(0);
    out.WriteBytes(vertex.texCoord);
    out.WriteU16(0);
    // The colour takes the place of the normal. A coloured vertex is 8 + 4 + 4 = 16 bytes, a lit
    // one 8 + 4 + 8 = 20 and a skinned one 32.
    if (format == EVertexFormat::ModelColoured) {
        WriteColour(out, vertex.colour);
        return;
    }
    for (const int8_t component : vertex.normal) {
        out.WriteI16(component);
    }
    out.WriteI16(0);
    if (format == EVertexFormat::ModelSkinned) {
        WriteSkin(out, vertex);
    }
}

} // namespace

EVertexFormat ChooseVertexFormat(uint32_t vertexFlags) {
    const auto has = [vertexFlags](uint32_t bits) { return (vertexFlags & bits) == bits; };
    if (!has(PackedVertex::kPositions | PackedVertex::kTexCoords)) {
        return EVertexFormat::None;
    }
    // Normals win over colours, so a geometry with both is drawn lit. Flags of 23 give the skinned
    // format and 13 the coloured one.
    if (has(PackedVertex::kNormals)) {
        return has(PackedVertex::kSkin) ? EVertexFormat::ModelSkinned : EVertexFormat::ModelLit;
    }
    return has(PackedVertex::kColours) ? EVertexFormat::ModelColoured : EVertexFormat::None;
}

std::optional<std::vector<PackedStrip>> GetRecordStrips(const SceneGeometry& geometry, const PackedMeshRecord& record) {
    std::span<const uint8_t> bytes = geometry.GetRecordData(record);
    if (bytes.size() < kPackedGroupPrefixSize) {
        return std::nullopt;
    }
    bytes = bytes.subspan(kPackedGroupPrefixSize);

    std::vector<PackedStrip> strips;
    for (uint32_t left = record.vertexCount; left > 0;) {
        const std::optional<PackedStrip> strip = PackedStrip::Parse(bytes, geometry.header.vertexFlags);
        // Compared before the subtraction, because the unsigned count would wrap. An empty strip
        // leaves the count as it is but still uses up at least 16 bytes, so the loop ends when the
        // data does.
        if (!strip || strip->GetVertexCount() > left) {
            return std::nullopt;
        }
        left -= strip->GetVertexCount();
        bytes = bytes.subspan(strip->GetSize());
        strips.push_back(*strip);
    }
    return strips;
}

bool FitsSkin(const PackedStrip& strip, int boneCount) {
    for (uint32_t index = 0; index < strip.GetVertexCount(); ++index) {
        const PackedMeshVertex vertex = strip.GetVertex(index);
        for (size_t i = 0; i < PackedMeshVertex::kBonesPerVertex; ++i) {
            // The converted weight decides: 0.000001 becomes about 0.07 and then 0, so its bone
            // index does not matter.
            if (ToWeight(vertex.weights[i]) != 0 && vertex.bones[i] >= boneCount) {
                return false;
            }
        }
    }
    return true;
}

UnpackedMesh UnpackStrips(const SceneGeometry& geometry, std::span<const uint16_t> records) {
    const EVertexFormat format = ChooseVertexFormat(geometry.header.vertexFlags);
    ByteWriter vertices;
    ByteWriter indices;
    uint32_t base = 0;
    for (const uint16_t record : records) {
        // A group that cannot be cut into strips adds neither vertices nor indices, and the base
        // of the groups after it stays right.
        const std::vector<PackedStrip> strips =
            GetRecordStrips(geometry, geometry.records[record]).value_or(std::vector<PackedStrip>());
        for (const PackedStrip& strip : strips) {
            for (uint32_t i = 0; i < strip.GetVertexCount(); ++i) {
                WriteVertex(vertices, strip.GetVertex(i), format);
            }
            for (uint32_t i = 0; i < strip.GetTriangleCount(); ++i) {
                for (const uint16_t corner : GetStripTriangle(base, i)) {
                    indices.WriteU16(corner);
                }
            }
            // After a strip of 4 vertices the next one starts at 4, and its first two triangles
            // are 4, 6, 5 and 5, 6, 7.
            base += strip.GetVertexCount();
        }
    }
    return {vertices.Take(), indices.Take()};
}
