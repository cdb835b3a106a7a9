/*
 * Packs a mesh into one block of bytes: a header, a table of group records, then the strips of the
 * groups. The mesh is measured first, because the offset and scale must be known before a position
 * can be packed. Strips are then gathered into groups by material, and each group has one texture
 * scale and a limited size. Offsets and sizes are filled in last, once all groups are complete.
 */
#include "sample/writers/MeshPacker.h"

#include "base/ByteWriter.h"
#include "base/Convert.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace sample {
namespace {

/// World geometry stores a group's length in 15 bits.
constexpr size_t kMaxGroupSize = 2047 * kPackedGroupUnit;
/// Keeps the matrix of a flat mesh invertible.
constexpr float kMinHalfExtent = 0.01f;
/// Rounding may leave a texture coordinate this far on the wrong side of a whole number.
constexpr float kUvSlack = 0.001f;
constexpr float kByteMax = 255.0f;
// The bounds are inside out, so the first point that Grow sees sets both of them.
constexpr PackedBox kEmptyBox = {{INT16_MAX, INT16_MAX, INT16_MAX}, {INT16_MIN, INT16_MIN, INT16_MIN}};

struct Group {
    PackedMeshRecord record;
    ByteWriter strips;
};

template <typename T>
T Round(float value) {
    return SaturatingCast<T>(std::round(value));
}

void Grow(PackedBox& box, const std::array<int16_t, 3>& point) {
    for (size_t axis = 0; axis < point.size(); ++axis) {
        box.min[axis] = std::min(box.min[axis], point[axis]);
        box.max[axis] = std::max(box.max[axis], point[axis]);
    }
}

template <typename Visitor>
void ForAllVertices(const Mesh& mesh, Visitor visit) {
    for (const MeshStrip& strip : mesh.strips) {
        std::for_each(strip.vertices.begin(), strip.vertices.end(), visit);
    }
}

/// A header with the flags, the bounds and the scale of the positions.
PackedMeshHeader MeasureMesh(const Mesh& mesh) {
    PackedMeshHeader header;
    header.vertexFlags = ToUnderlying(mesh.kind);
    header.box = kEmptyBox;
    CVector centre;
    for (int axis = 0; axis < 3; ++axis) {
        float low = std::numeric_limits<float>::max();
        float high = std::numeric_limits<float>::lowest();
        ForAllVertices(mesh, [&](const MeshVertex& vertex) {
            low = std::min(low, vertex.position[axis]);
            high = std::max(high, vertex.position[axis]);
        });
        // A mesh without vertices gives 0 here, as the two limits cancel out; PackMesh rejects it
        // later for having no groups.
        centre[axis] = header.sphereCentre[axis] = header.offset[axis] = (low + high) / 2.0f;
        // Chosen so that the outermost vertex packs to INT16_MAX: with a half extent of 2, a
        // vertex 2 from the centre becomes 32767 and the centre 0.
        header.scale[axis] = std::max((high - low) / 2.0f, kMinHalfExtent) * kPackedPositionRange / INT16_MAX;
    }
    // Needs a second pass, since the distance depends on the centre of all three axes.
    ForAllVertices(mesh, [&](const MeshVertex& vertex) {
        header.sphereRadius = std::max(header.sphereRadius, Distance(vertex.position, centre));
    });
    return header;
}

/// Packed texture coordinates cannot be negative, so each strip moves by whole repeats to start in the first one.
CVector2D GetUvOrigin(const MeshStrip& strip) {
    CVector2D low(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    for (const MeshVertex& vertex : strip.vertices) {
        low = {std::min(low.x, vertex.uv.x), std::min(low.y, vertex.uv.y)};
    }
    // The slack keeps a strip that starts at 0.9995 from counting as part of the repeat before: it
    // gets origin 1, and the remaining -0.0005 rounds to 0. A strip from -2 to 1 gets origin -2
    // and reaches 3.
    return {std::floor(low.x + kUvSlack), std::floor(low.y + kUvSlack)};
}

/// How many byte values one repeat of a material's texture can have.
CVector2D GetUvSteps(const Mesh& mesh, size_t material) {
    // Starts at one repeat, so a smaller reach never yields more than 255 steps. All strips of the
    // material count, because its groups share the result.
    CVector2D reach(1.0f, 1.0f);
    for (const MeshStrip& strip : mesh.strips) {
        if (strip.material == material) {
            const CVector2D origin = GetUvOrigin(strip);
            for (const MeshVertex& vertex : strip.vertices) {
                const CVector2D uv = vertex.uv - origin;
                reach = {std::max(reach.x, uv.x - kUvSlack), std::max(reach.y, uv.y - kUvSlack)};
            }
        }
    }
    // Beyond 255 repeats the steps would round down to 0, and the texture scale is later divided
    // by them.
    if (reach.x > kByteMax || reach.y > kByteMax) {
        throw std::invalid_argument("a texture repeats too often on one strip: " + mesh.materials[material].texture);
    }
    // Whole steps let every whole repeat fall exactly on a byte value. A reach of 2 gives 127
    // steps, so 1 packs to 127 and 2 to 254.
    return {std::floor(kByteMax / reach.x), std::floor(kByteMax / reach.y)};
}

uint16_t PackColour(const RgbaColour& colour) {
    // Scales 0 to 255 down to 0 to 31, rounded: 128 becomes (3968 + 127) / 255 = 16. Red takes the
    // lowest five bits, and the top bit is set from alpha 128 upwards.
    const auto channel = [](uint8_t value) { return (value * 31 + 127) / 255; };
    return static_cast<uint16_t>(channel(colour.red) | channel(colour.green) << 5 | channel(colour.blue) << 10 |
                                 (colour.alpha >= 128 ? 0x8000 : 0));
}

std::vector<PackedMeshVertex> PackVertices(const MeshStrip& strip, const PackedMeshHeader& header, CVector2D uvSteps) {
    // Must be the same origin that GetUvSteps measured from, or the products below could exceed a
    // byte.
    const CVector2D origin = GetUvOrigin(strip);
    std::vector<PackedMeshVertex> vertices;
    for (const MeshVertex& vertex : strip.vertices) {
        PackedMeshVertex& packed = vertices.emplace_back();
        for (int axis = 0; axis < 3; ++axis) {
            const float share = (vertex.position[axis] - header.offset[axis]) / header.scale[axis];
            packed.position[axis] = Round<int16_t>(share * kPackedPositionRange);
            packed.normal[axis] = Round<int8_t>(vertex.normal[axis] * kPackedNormalRange);
        }
        const CVector2D uv = vertex.uv - origin;
        packed.texCoord = {Round<uint8_t>(uv.x * uvSteps.x), Round<uint8_t>(uv.y * uvSteps.y)};
        packed.colour = PackColour(vertex.colour);
        for (size_t i = 0; i < vertex.bones.size(); ++i) {
            // The index is cut to a byte, so it has to lie between 0 and 255.
            packed.bones[i] = static_cast<uint8_t>(vertex.bones[i].bone);
            packed.weights[i] = vertex.bones[i].weight;
        }
    }
    return vertices;
}

void PackMaterial(const Mesh& mesh, size_t material, PackedMeshHeader& header, std::vector<Group>& groups) {
    const CVector2D uvSteps = GetUvSteps(mesh, material);
    // Marks where this material begins, so that its first strip does not join the last group of
    // the material before.
    const size_t firstGroup = groups.size();
    for (const MeshStrip& strip : mesh.strips) {
        if (strip.material != material || strip.vertices.empty()) {
            continue;
        }
        const std::vector<PackedMeshVertex> vertices = PackVertices(strip, header, uvSteps);
        ByteWriter bytes;
        PackedStrip::Write(bytes, vertices, header.vertexFlags);
        // A strip is never split between groups, so it has to fit into one by itself.
        if (bytes.Size() > kMaxGroupSize) {
            throw std::invalid_argument("a strip is too long");
        }
        // Opens a group for the first strip of the material, and again whenever the next strip
        // would push the current one over the limit.
        if (groups.size() == firstGroup || groups.back().strips.Size() + bytes.Size() > kMaxGroupSize) {
            PackedMeshRecord& record = groups.emplace_back().record;
            // Uses the same steps as the vertices, so that scale and packed coordinates belong
            // together.
            record.uvScale = {kPackedTexCoordRange / uvSteps.x, kPackedTexCoordRange / uvSteps.y};
            record.materialIndex = static_cast<uint16_t>(material);
            record.box = kEmptyBox;
        }
        Group& group = groups.back();
        group.strips.WriteBytes(bytes.Bytes());
        group.record.vertexCount = static_cast<uint16_t>(group.record.vertexCount + vertices.size());
        header.vertexCount = SaturatingCast<uint16_t>(header.vertexCount + vertices.size());
        for (const PackedMeshVertex& vertex : vertices) {
            // The boxes are in packed units and grow from the rounded positions, so they enclose
            // exactly what is stored.
            Grow(group.record.box, vertex.position);
            Grow(header.box, vertex.position);
        }
    }
}

} // namespace

Bytes PackMesh(const Mesh& mesh) {
    PackedMeshHeader header = MeasureMesh(mesh);
    std::vector<Group> groups;
    for (size_t material = 0; material < mesh.materials.size(); ++material) {
        PackMaterial(mesh, material, header, groups);
    }

    ByteWriter data;
    for (Group& group : groups) {
        // Padding comes before the size is taken, which makes the length below a whole number of
        // units.
        group.strips.Align(kPackedGroupUnit);
        // Counted from the start of the group data, not of the whole block.
        group.record.dataOffset = static_cast<uint32_t>(data.Size());
        // The length covers the padded strips but not this prefix.
        data.WriteU32(static_cast<uint32_t>(group.strips.Size() / kPackedGroupUnit));
        data.Align(kPackedGroupPrefixSize);
        data.WriteBytes(group.strips.Bytes());
    }
    header.recordCount = static_cast<uint32_t>(groups.size());
    const size_t totalSize = header.GetTableSize() + data.Size();
    // Checked before the casts below, which would otherwise cut the values short: the data offset
    // has only 16 bits.
    if (groups.empty() || header.GetTableSize() > UINT16_MAX || totalSize > PackedMeshHeader::kMaxTotalSize) {
        throw std::invalid_argument("a mesh is empty or too large");
    }
    header.dataOffset = static_cast<uint16_t>(header.GetTableSize());
    header.totalSize = static_cast<uint32_t>(totalSize);

    ByteWriter out;
    // The header can be written only now that its counts, box and sizes are final.
    header.Write(out);
    for (const Group& group : groups) {
        group.record.Write(out);
    }
    out.WriteBytes(data.Bytes());
    return out.Take();
}

} // namespace sample
