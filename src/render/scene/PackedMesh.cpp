/*
 * Reads and writes the packed mesh layout: the header, the group records and the triangle strips.
 * Each reader and its writer go through the same fields in the same order, so a change to one
 * needs the same change in the other. Both sides of a strip share the block constants for lead-ins
 * and entry sizes. Parsing a strip only checks and stores views of its blocks, so the bytes must
 * outlive it, and vertices are decoded one at a time on request.
 */
#include "render/scene/PackedMesh.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"

#include <algorithm>
#include <bit>

namespace {

constexpr uint32_t kRecordCountShift = 20;
constexpr size_t kRecordUnusedSize = 16; ///< At the start of a record.

constexpr size_t kStripAlignment = 4;
constexpr size_t kVertexCountOffset = 12;
constexpr uint32_t kStripMark = 1; ///< Any first word but 0 will do: world geometry skips zero words between strips.
constexpr size_t kStripEndSize = 4;

/// One block of a strip: a lead-in that carries nothing, then an entry for each vertex.
struct StripBlock {
    uint32_t flag = 0;
    size_t leadIn = 0;
    size_t entrySize = 0;
};
// The strip's own header takes 16 bytes, so the first position lies at 16 + 36 = 52.
constexpr StripBlock kPositionBlock = {PackedVertex::kPositions, 36, 6};
constexpr StripBlock kTexCoordBlock = {PackedVertex::kTexCoords, 32, 2};
constexpr StripBlock kColourBlock = {PackedVertex::kColours, 4, 2};
constexpr StripBlock kNormalBlock = {PackedVertex::kNormals, 4, 3};
constexpr StripBlock kSkinBlock = {PackedVertex::kSkin, 4, 16};

// A skin word is the weight as a float, whose low byte has made way for the bone index.
constexpr uint32_t kSkinWeightMask = 0xFFFFFF00;
constexpr uint32_t kSkinBoneShift = 2;
constexpr uint32_t kSkinBoneMask = PackedMeshVertex::kMaxBones - 1;

template <typename T, size_t N>
void ReadArray(ByteReader& reader, std::array<T, N>& values) {
    for (T& value : values) {
        value = reader.Read<T>();
    }
}

template <typename T, size_t N>
void WriteArray(ByteWriter& writer, const std::array<T, N>& values) {
    for (const T value : values) {
        writer.Write(value);
    }
}

std::span<const uint8_t> ReadBlock(ByteReader& reader, const StripBlock& block, uint32_t flags, size_t vertexCount) {
    if ((flags & block.flag) == 0) {
        // A block that is absent takes no bytes at all, not even its lead-in.
        return {};
    }
    // Offsets count from the start of the strip. With 5 vertices the positions end at 52 + 30 =
    // 82, the next block starts at 84 and its first texture coordinate lies at 84 + 32 = 116.
    reader.Align(kStripAlignment);
    reader.Skip(block.leadIn);
    return reader.ReadSpan(vertexCount * block.entrySize);
}

template <typename WriteEntry>
void WriteBlock(ByteWriter& writer, const StripBlock& block, uint32_t flags, std::span<const PackedMeshVertex> vertices,
                WriteEntry writeEntry) {
    if ((flags & block.flag) != 0) {
        writer.WriteZeros(block.leadIn);
        std::for_each(vertices.begin(), vertices.end(), writeEntry);
        // Padding goes after the block here, whereas reading aligns before the next one. Both give
        // the same offsets as long as the strip starts on a multiple of 4.
        writer.Align(kStripAlignment);
    }
}

/// Reads zeros from a block that the strip does not have.
ByteReader GetEntry(std::span<const uint8_t> entries, const StripBlock& block, uint32_t index) {
    ByteReader reader(entries);
    reader.Seek(index * block.entrySize);
    return reader;
}

} // namespace

PackedMeshHeader PackedMeshHeader::Read(ByteReader& reader) {
    PackedMeshHeader header;
    ReadArray(reader, header.sphereCentre);
    header.sphereRadius = reader.ReadF32();
    // One word holds both sizes, the total in the low 20 bits and the record count in the upper
    // 12: 0x2003E8 means 1,000 bytes and 2 records.
    const uint32_t sizes = reader.ReadU32();
    header.totalSize = sizes & kMaxTotalSize;
    header.recordCount = sizes >> kRecordCountShift;
    header.vertexFlags = reader.ReadU32();
    header.vertexCount = reader.ReadU16();
    header.dataOffset = reader.ReadU16();
    ReadArray(reader, header.box.min);
    ReadArray(reader, header.box.max);
    ReadArray(reader, header.scale);
    ReadArray(reader, header.offset);
    return header;
}

void PackedMeshHeader::Write(ByteWriter& writer) const {
    WriteArray(writer, sphereCentre);
    writer.WriteF32(sphereRadius);
    // The total must not exceed kMaxTotalSize, or its upper bits would run into the record count.
    // A count above kMaxRecords would lose its own upper bits.
    writer.WriteU32(totalSize | recordCount << kRecordCountShift);
    writer.WriteU32(vertexFlags);
    writer.WriteU16(vertexCount);
    writer.WriteU16(dataOffset);
    WriteArray(writer, box.min);
    WriteArray(writer, box.max);
    WriteArray(writer, scale);
    WriteArray(writer, offset);
}

size_t PackedMeshHeader::GetTableSize() const {
    return kSize + recordCount * PackedMeshRecord::kSize;
}

PackedMeshRecord PackedMeshRecord::Read(ByteReader& reader) {
    PackedMeshRecord record;
    // These 16 bytes and the 32 read below make up the 48 of a record. They are not kept, and
    // Write puts zeros in their place.
    reader.Skip(kRecordUnusedSize);
    ReadArray(reader, record.uvScale);
    record.textureSizeBias = reader.ReadU32();
    record.dataOffset = reader.ReadU32();
    record.vertexCount = reader.ReadU16();
    record.materialIndex = reader.ReadU16();
    ReadArray(reader, record.box.min);
    ReadArray(reader, record.box.max);
    return record;
}

void PackedMeshRecord::Write(ByteWriter& writer) const {
    writer.WriteZeros(kRecordUnusedSize);
    WriteArray(writer, uvScale);
    writer.WriteU32(textureSizeBias);
    writer.WriteU32(dataOffset);
    writer.WriteU16(vertexCount);
    writer.WriteU16(materialIndex);
    WriteArray(writer, box.min);
    WriteArray(writer, box.max);
}

std::optional<PackedStrip> PackedStrip::Parse(std::span<const uint8_t> bytes, uint32_t vertexFlags) {
    ByteReader reader(bytes);
    PackedStrip strip;
    reader.Skip(kVertexCountOffset);
    // The count is not checked by itself. When it is too large for a block, reading that block
    // runs past the data and the reader's state reports it below.
    strip.vertexCount = reader.ReadU32();
    // The blocks lie in this order, which is not that of the flag bits: normals have a lower bit
    // than texture coordinates but come after the colours.
    strip.positions = ReadBlock(reader, kPositionBlock, vertexFlags, strip.vertexCount);
    strip.texCoords = ReadBlock(reader, kTexCoordBlock, vertexFlags, strip.vertexCount);
    strip.colours = ReadBlock(reader, kColourBlock, vertexFlags, strip.vertexCount);
    strip.normals = ReadBlock(reader, kNormalBlock, vertexFlags, strip.vertexCount);
    strip.skin = ReadBlock(reader, kSkinBlock, vertexFlags, strip.vertexCount);
    if (!reader.Ok()) {
        return std::nullopt;
    }
    // With positions, texture coordinates and normals, 5 vertices end at byte 147. That is padded
    // to 148, and the end word makes the size 152.
    const size_t padded = (reader.Position() + kStripAlignment - 1) / kStripAlignment * kStripAlignment;
    // The last strip may lack its padding or its end word, and the limit keeps the caller's
    // subspan within the data.
    strip.size = std::min(padded + kStripEndSize, bytes.size());
    return strip;
}

void PackedStrip::Write(ByteWriter& writer, std::span<const PackedMeshVertex> vertices, uint32_t vertexFlags) {
    using Vertex = const PackedMeshVertex&;
    writer.WriteU32(kStripMark);
    // Fills the 8 bytes between the mark and the vertex count, which Parse expects at offset 12.
    writer.WriteZeros(kVertexCountOffset - sizeof(kStripMark));
    writer.WriteU32(static_cast<uint32_t>(vertices.size()));
    WriteBlock(writer, kPositionBlock, vertexFlags, vertices, [&](Vertex v) { WriteArray(writer, v.position); });
    WriteBlock(writer, kTexCoordBlock, vertexFlags, vertices, [&](Vertex v) { WriteArray(writer, v.texCoord); });
    WriteBlock(writer, kColourBlock, vertexFlags, vertices, [&](Vertex v) { writer.WriteU16(v.colour); });
    WriteBlock(writer, kNormalBlock, vertexFlags, vertices, [&](Vertex v) { WriteArray(writer, v.normal); });
    WriteBlock(writer, kSkinBlock, vertexFlags, vertices, [&](Vertex v) {
        for (size_t i = 0; i < PackedMeshVertex::kBonesPerVertex; ++i) {
            // The bone index fills bits 2 to 7 and the lowest two stay zero. A weight of 1.0 is
            // 0x3F800000, and with bone 5 the word becomes 0x3F800014. The weight loses its lowest
            // 8 bits, so it may come back slightly nearer to zero.
            writer.WriteU32((std::bit_cast<uint32_t>(v.weights[i]) & kSkinWeightMask) | (v.bones[i] & kSkinBoneMask)
                                                                                            << kSkinBoneShift);
        }
    });
    writer.WriteZeros(kStripEndSize);
}

// The index must be below the vertex count. Each call decodes the vertex anew from the views, and
// members whose blocks are absent come out as zero.
PackedMeshVertex PackedStrip::GetVertex(uint32_t index) const {
    PackedMeshVertex vertex;
    ByteReader position = GetEntry(positions, kPositionBlock, index);
    ReadArray(position, vertex.position);
    ByteReader texCoord = GetEntry(texCoords, kTexCoordBlock, index);
    ReadArray(texCoord, vertex.texCoord);
    vertex.colour = GetEntry(colours, kColourBlock, index).ReadU16();
    ByteReader normal = GetEntry(normals, kNormalBlock, index);
    ReadArray(normal, vertex.normal);
    if (!skin.empty()) {
        ByteReader words = GetEntry(skin, kSkinBlock, index);
        for (size_t i = 0; i < PackedMeshVertex::kBonesPerVertex; ++i) {
            const uint32_t word = words.ReadU32();
            vertex.bones[i] = static_cast<uint8_t>((word >> kSkinBoneShift) & kSkinBoneMask);
            vertex.weights[i] = std::bit_cast<float>(word & kSkinWeightMask);
        }
    }
    return vertex;
}
