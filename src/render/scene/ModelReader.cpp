/*
 * Builds one element group from a chunk stream, taking the chunks in the order in which they are
 * stored: the element count, the frames with their extensions, the elements with their geometries,
 * and whatever trails them, which may hold a skin. Frames are gathered in file order, because
 * parents and elements refer to them by index. A step that fails ends the reading, and the
 * half-built group is dropped with its reader. On success the stream stands before the next group
 * or at its end.
 */
#include "base/Log.h"
#include "render/scene/ChunkReader.h"
#include "render/scene/SceneElementGroup.h"
#include "render/scene/SceneFrame.h"
#include "render/scene/SceneGeometry.h"
#include "render/scene/SceneMeshSet.h"

#include <vector>

namespace {

constexpr size_t kShortGroupStructSize = 4;
constexpr size_t kGroupStructSize = 12;
constexpr size_t kFrameRecordSize = 56;
constexpr size_t kElementStructSize = 16;
constexpr size_t kSkinNodeRecordSize = 12;
constexpr size_t kUsedBoneRecordSize = 8;
/// Frame trees are walked by recursion, which this keeps shallow.
constexpr size_t kMaxFrames = 1024;

/// Reads one element group.
class ModelReader : public ChunkReader {
public:
    using ChunkReader::ChunkReader;

    SceneOwner<SceneElementGroup> Read();

private:
    std::optional<uint32_t> ReadElementCount();
    bool ReadFrameList();
    bool ReadFrame(ByteReader& record);
    bool ReadFrameExtension(SceneFrame& frame);
    bool ReadSkinHierarchy(ByteReader payload, SceneFrame& frame);
    bool ReadElement();
    SceneRef<SceneGeometry> ReadGeometry();
    bool ReadTrailingChunks();
    bool ReadSkin();

    // A successful Read moves this out, so a reader serves for one group.
    SceneOwner<SceneElementGroup> group{SceneElementGroup::Create()};
    std::vector<SceneFrame*> frames; ///< In file order; the group owns them.
};

SceneOwner<SceneElementGroup> ModelReader::Read() {
    const std::optional<uint32_t> elementCount = ReadElementCount();
    if (!elementCount || !ReadFrameList()) {
        return nullptr;
    }
    for (uint32_t i = 0; i < *elementCount; ++i) {
        if (!ReadElement()) {
            return nullptr;
        }
    }
    if (!ReadTrailingChunks()) {
        return nullptr;
    }
    // Only now, because the vertices are checked against the skin, which comes last.
    group->ForAllElements([this](SceneElement* element) {
        const SceneRef<SceneMeshSet> meshSet(SceneMeshSet::Create());
        // A mesh that fails to build is logged and does not fail the model; its element gets the
        // mesh set all the same.
        if (!meshSet->StartBuild(*element->geometry)) {
            LogError("%s: a mesh does not fit its data, its materials or its skin", stream.GetName().c_str());
        }
        element->SetMeshSet(meshSet.get());
    });
    return std::move(group);
}

std::optional<uint32_t> ModelReader::ReadElementCount() {
    const std::optional<SceneChunkHeader> header = FindChunk(SceneChunkType::Struct);
    if (!header) {
        return std::nullopt;
    }
    // The version decides between the two layouts, and the size must match exactly.
    if (header->size != (header->GetVersion() > kSceneShortGroupVersion ? kGroupStructSize : kShortGroupStructSize)) {
        Fail("the group's struct has the wrong size");
        return std::nullopt;
    }
    // Both layouts begin with the element count. The block takes in the whole struct, so the other
    // 8 bytes of the longer one are passed over.
    return stream.ReadBlock(header->size).ReadU32();
}

bool ModelReader::ReadFrameList() {
    if (!FindChunk(SceneChunkType::FrameList)) {
        return false;
    }
    const std::optional<SceneChunkHeader> header = FindKnownChunk(SceneChunkType::Struct);
    if (!header) {
        return false;
    }
    ByteReader records = stream.ReadBlock(header->size);
    const size_t count = records.ReadU32();
    // The size must fit exactly, so that reading to the end of the block below makes just this
    // many frames. Three frames need 3 x 56 = 168 bytes after the count.
    if (count == 0 || count > kMaxFrames || records.Remaining() != count * kFrameRecordSize) {
        return Fail("the frame count is wrong");
    }
    while (!records.AtEnd()) {
        if (!ReadFrame(records)) {
            return false;
        }
    }
    // The extensions follow the whole list, one for each frame and in the same order, which is why
    // they need a second pass.
    for (SceneFrame* frame : frames) {
        if (!ReadFrameExtension(*frame)) {
            return false;
        }
    }
    return true;
}

bool ModelReader::ReadFrame(ByteReader& record) {
    // Braces evaluate their contents from left to right, so the four rows are read in file order.
    const SceneMatrix local = {record.ReadVector(), record.ReadVector(), record.ReadVector(), record.ReadVector()};
    const int32_t parent = record.ReadI32();
    // The last word of the record is not used: 4 x 12 + 4 + 4 = 56 bytes.
    record.Skip(sizeof(uint32_t));
    // A parent must already have been read, which also rules out cycles. The first frame can only
    // have a negative parent, as even 0 is out of range then.
    if (parent >= static_cast<int32_t>(frames.size())) {
        return Fail("a frame comes before its parent");
    }

    // Created only after the check, so that a failure leaves no frame without an owner.
    SceneFrame* frame = SceneFrame::Create();
    frame->Transform(local, SceneCombine::Replace);
    if (frames.empty()) {
        group->frame = frame;
    } else {
        // A group owns one tree, so a second root hangs on the first.
        frames[parent >= 0 ? static_cast<size_t>(parent) : 0]->AddChild(frame);
    }
    frames.push_back(frame);
    return true;
}

bool ModelReader::ReadFrameExtension(SceneFrame& frame) {
    const std::optional<SceneChunkHeader> extension = FindChunk(SceneChunkType::Extension);
    if (!extension) {
        return false;
    }
    const size_t end = stream.Tell() + extension->size;
    while (stream.Tell() < end) {
        const std::optional<SceneChunkHeader> header = stream.ReadChunkHeader();
        // A chunk may end exactly where the extension does, but not past it. An extension of size
        // 0 skips the loop and is valid.
        if (!header || stream.Tell() + header->size > end) {
            return Fail("a frame's extension is cut short");
        }
        // Taken from the stream whatever the type, so that chunks of other types are passed over.
        ByteReader payload = stream.ReadBlock(header->size);
        if (header->type == SceneChunkType::FrameName) {
            frame.name = payload.ReadFixedString(header->size);
        } else if (header->type == SceneChunkType::SkinHierarchy && !ReadSkinHierarchy(payload, frame)) {
            return false;
        }
    }
    return true;
}

bool ModelReader::ReadSkinHierarchy(ByteReader payload, SceneFrame& frame) {
    const int32_t version = payload.ReadI32();
    payload.Skip(sizeof(int32_t)); // The hierarchy's id.
    const uint32_t nodeCount = payload.ReadU32();
    const int32_t flags = payload.ReadI32();
    payload.Skip(sizeof(int32_t)); // The size of a keyframe.
    // The count is held against the payload before anything is allocated for it: 24 nodes need 24
    // x 12 = 288 bytes.
    if (version != kSkinHierarchyVersion || nodeCount == 0 || !payload.CanRead(nodeCount, kSkinNodeRecordSize)) {
        return Fail("a skeleton has the wrong version or node count");
    }

    std::vector<SceneSkinNode> nodes(nodeCount);
    for (SceneSkinNode& node : nodes) {
        node.id = static_cast<uint8_t>(payload.ReadU32());
        payload.Skip(sizeof(int32_t)); // The node's index, which is its position.
        node.nodeFlags = static_cast<uint8_t>(payload.ReadU32());
    }
    if (!SceneSkinHierarchy::FitsStack(nodes)) {
        return Fail("a skeleton branches too deeply");
    }
    frame.SetSkinHierarchy(SceneSkinHierarchy::Create(nodes, flags));
    return true;
}

bool ModelReader::ReadElement() {
    // Nothing in the element's own header is needed; without one, the struct is what goes missing.
    stream.FindChunk(SceneChunkType::Element);
    ByteReader fields = ReadStruct(kElementStructSize, kElementStructSize);
    const uint32_t frameIndex = fields.ReadU32();
    fields.Skip(sizeof(int32_t)); // A geometry index, but the geometry always follows.
    // Only the low byte is kept, and the fourth word of the struct is left unread.
    const auto flags = static_cast<uint8_t>(fields.ReadU32());
    // The range alone is not enough, because a failed read can give 0, which is a valid frame.
    if (!fields.Ok() || frameIndex >= frames.size()) {
        return Fail("an element's frame index is out of range");
    }
    const SceneRef<SceneGeometry> geometry = ReadGeometry();
    if (!geometry) {
        return false;
    }

    // Created once the geometry is complete, so that the failures above have no element to
    // release.
    SceneElement* element = SceneElement::Create();
    element->flags = flags;
    element->SetGeometry(geometry.get());
    element->SetFrame(frames[frameIndex]);
    group->AddElement(element);
    return true;
}

SceneRef<SceneGeometry> ModelReader::ReadGeometry() {
    if (!FindChunk(SceneChunkType::Geometry)) {
        return nullptr;
    }
    ByteReader headerBytes = stream.ReadBlock(PackedMeshHeader::kSize);
    const PackedMeshHeader header = PackedMeshHeader::Read(headerBytes);
    // The order matters: once the total is known to cover the header and records, the subtraction
    // cannot wrap. With 2 records the total must be at least 64 + 2 x 48 = 160.
    if (!headerBytes.Ok() || !header.HasValidSize() ||
        header.totalSize - PackedMeshHeader::kSize > stream.GetRemaining()) {
        Fail("a geometry has the wrong size");
        return nullptr;
    }

    SceneRef<SceneGeometry> geometry(SceneGeometry::Create(header));
    ByteReader records = stream.ReadBlock(header.recordCount * PackedMeshRecord::kSize);
    for (PackedMeshRecord& record : geometry->records) {
        record = PackedMeshRecord::Read(records);
    }
    stream.Read(geometry->data);
    // The material list follows the packed data directly, and a geometry whose list cannot be read
    // is given up.
    return ReadMaterialList(geometry->materials) ? std::move(geometry) : nullptr;
}

/// Runs up to the next group or to the end of the stream, through any padding.
bool ModelReader::ReadTrailingChunks() {
    while (const std::optional<SceneChunkHeader> header = stream.ReadChunkHeader()) {
        if (header->type == SceneChunkType::ElementGroup) {
            // Steps back over the header, so that the next read finds the group from its start.
            stream.Seek(stream.Tell() - SceneChunkHeader::kSize);
            break;
        }
        // Fixed before anything inside is read, because a skin may leave some of its chunk unread.
        const size_t end = stream.Tell() + header->size;
        if (header->type == SceneChunkType::Extension && header->size != 0) {
            // Only the first chunk of an extension is looked at; anything after it is skipped.
            const std::optional<SceneChunkHeader> first = stream.ReadChunkHeader();
            if (first && first->type == SceneChunkType::Skin && !ReadSkin()) {
                return false;
            }
        }
        SkipTo(end);
    }
    return true;
}

bool ModelReader::ReadSkin() {
    if (group->GetFirstElement() == nullptr) {
        return Fail("a skin has no element");
    }
    // Four bytes hold the bone count, the used bone count and a flag; the last one is not read.
    ByteReader counts = stream.ReadBlock(sizeof(uint32_t));
    const size_t boneCount = counts.ReadU8();
    const uint8_t usedBoneCount = counts.ReadU8();
    const bool hasUsedBones = counts.ReadU8() != 0;

    auto skin = std::make_unique<SceneSkin>();
    skin->usedBoneCount = usedBoneCount;
    // With the flag clear there is no table, even though the count above is kept. With it set, 5
    // used bones take 40 bytes.
    skin->usedBones.resize(hasUsedBones ? usedBoneCount * kUsedBoneRecordSize : 0);
    // One block spans the table and the matrices, so a single check covers both before anything is
    // copied.
    ByteReader payload = stream.ReadBlock(skin->usedBones.size() + boneCount * sizeof(SceneMatrix));
    if (!counts.Ok() || !payload.Ok()) {
        return Fail("a skin is cut short");
    }
    payload.ReadBytes(skin->usedBones.data(), skin->usedBones.size());
    skin->inverseBoneMatrices.resize(boneCount);
    for (SceneMatrix& matrix : skin->inverseBoneMatrices) {
        for (CVector* row : {&matrix.right, &matrix.up, &matrix.at, &matrix.position}) {
            *row = {payload.ReadF32(), payload.ReadF32(), payload.ReadF32(), payload.ReadF32()};
        }
    }

    // Animation and drawing index the skeleton by bone.
    const SceneSkinHierarchy* hierarchy = SceneFrame::FindHierarchy(group.get());
    // Matrices beyond the skeleton's nodes are dropped: 32 matrices with 30 nodes leave 30. The
    // whole payload has been read by now, so this does not shift the stream.
    if (hierarchy != nullptr && hierarchy->nodes.size() < boneCount) {
        skin->inverseBoneMatrices.resize(hierarchy->nodes.size());
    }
    // The skin goes to the geometry of the first element only, whatever else the group holds.
    group->GetFirstElement()->geometry->SetSkin(std::move(skin));
    return true;
}

} // namespace

// The caller owns the group that is returned. It is null when the reading failed, and the fault
// has then been logged.
SceneElementGroup* SceneStream::ReadElementGroup() {
    ModelReader reader(*this);
    SceneOwner<SceneElementGroup> group = reader.Read();
    if (!group) {
        reader.LogFault("model");
    }
    return group.release();
}
