#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// The packed mesh of model files and world geometry: a header, one record for each group of strips, then the groups.
// A group is a 16-byte prefix followed by triangle strips, and all its strips use one material.
//
//   position = int16 / 32,768 x scale + offset        texture coordinate = byte / 255 x 2 x uvScale
//   normal   = signed byte / 127                      colour = 5 bits each of red, green, blue, then an opaque bit

class ByteReader;
class ByteWriter;

/// Bits of PackedMeshHeader::vertexFlags: the blocks that each strip has.
namespace PackedVertex {
constexpr uint32_t kPositions = 0x01;
constexpr uint32_t kNormals = 0x02; ///< The geometry takes lighting.
constexpr uint32_t kTexCoords = 0x04;
constexpr uint32_t kColours = 0x08; ///< The geometry is pre-lit.
constexpr uint32_t kSkin = 0x10;
} // namespace PackedVertex

/// The combinations of those bits that can be drawn.
enum class PackedMeshKind : uint32_t {
    Rigid = 7,
    Coloured = 13, ///< Also the only kind that world geometry is built from.
    Skinned = 23,
    RigidMarked = 39, ///< Rigid, with a further bit that adds no data.
};

constexpr float kPackedPositionRange = 32768.0f;
constexpr float kPackedNormalRange = 127.0f;
constexpr float kPackedTexCoordRange = 255.0f / 2.0f; ///< Byte steps to one uvScale.

struct PackedBox {
    std::array<int16_t, 3> min{};
    std::array<int16_t, 3> max{};
};

struct PackedMeshHeader {
    static constexpr size_t kSize = 64;
    static constexpr uint32_t kMaxTotalSize = 0xFFFFF;
    static constexpr uint32_t kMaxRecords = 0xFFF;

    static PackedMeshHeader Read(ByteReader& reader);
    void Write(ByteWriter& writer) const;

    /// Bytes of the header and the records together.
    size_t GetTableSize() const;
    bool HasValidSize() const { return totalSize >= GetTableSize(); }
    PackedMeshKind GetKind() const { return static_cast<PackedMeshKind>(vertexFlags); }

    std::array<float, 3> sphereCentre{}; ///< Bounding sphere, in model space.
    float sphereRadius = 0.0f;
    uint32_t totalSize = 0; ///< Bytes of header, records and data.
    uint32_t recordCount = 0;
    uint32_t vertexFlags = 0;
    uint16_t vertexCount = 0;
    uint16_t dataOffset = 0; ///< From the start of the header to the data.
    PackedBox box;           ///< In packed units.
    std::array<float, 3> scale{};
    std::array<float, 3> offset{};
};

/// Describes one group of strips.
struct PackedMeshRecord {
    static constexpr size_t kSize = 48;

    static PackedMeshRecord Read(ByteReader& reader);
    void Write(ByteWriter& writer) const;

    std::array<float, 2> uvScale{};
    uint32_t textureSizeBias = 0; ///< Added to the texture's size word in world geometry.
    uint32_t dataOffset = 0;      ///< From the start of the data to the group's prefix.
    uint16_t vertexCount = 0;     ///< Sum over the group's strips.
    uint16_t materialIndex = 0;
    PackedBox box; ///< In packed units.
};

/// A group's prefix begins with the length of its strips, in the low 16 bits of a word and in units of this size.
constexpr size_t kPackedGroupPrefixSize = 16;
constexpr size_t kPackedGroupUnit = 16;

/// One vertex of a strip. Only the members whose blocks the strip has mean anything.
struct PackedMeshVertex {
    static constexpr size_t kBonesPerVertex = 4;
    static constexpr size_t kMaxBones = 64;

    std::array<int16_t, 3> position{};
    std::array<uint8_t, 2> texCoord{};
    uint16_t colour = 0;
    std::array<int8_t, 3> normal{};
    std::array<uint8_t, kBonesPerVertex> bones{};
    std::array<float, kBonesPerVertex> weights{};
};

/// A view of one strip inside packed data. Its blocks are known to lie within that data.
class PackedStrip {
public:
    /// The strip at the start of `bytes`; nothing when it does not fit.
    static std::optional<PackedStrip> Parse(std::span<const uint8_t> bytes, uint32_t vertexFlags);
    /// Appends a strip. The writer's size must be a multiple of 4.
    static void Write(ByteWriter& writer, std::span<const PackedMeshVertex> vertices, uint32_t vertexFlags);

    uint32_t GetVertexCount() const { return vertexCount; }
    uint32_t GetTriangleCount() const { return vertexCount > 2 ? vertexCount - 2 : 0; }
    /// Bytes from this strip to the next one, never more than those it was parsed from.
    size_t GetSize() const { return size; }
    PackedMeshVertex GetVertex(uint32_t index) const;

private:
    uint32_t vertexCount = 0;
    size_t size = 0;
    std::span<const uint8_t> positions;
    std::span<const uint8_t> texCoords;
    std::span<const uint8_t> colours;
    std::span<const uint8_t> normals;
    std::span<const uint8_t> skin;
};

/// The corners of triangle `index` of a strip whose first vertex is `base`. Every other one is turned over, so that
/// they all face the same way.
constexpr std::array<uint16_t, 3> GetStripTriangle(uint32_t base, uint32_t index) {
    const uint32_t first = base + index;
    const uint32_t odd = index & 1;
    return {static_cast<uint16_t>(first), static_cast<uint16_t>(first + 2 - odd),
            static_cast<uint16_t>(first + 1 + odd)};
}
