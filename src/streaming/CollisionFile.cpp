/*
 * Turns collision records into collision models and gives them to the model infos they name. A
 * record is a tag, a size, a name and a body. LoadCollisionFile reads a file by its name, while
 * the two ReadCollRecords methods walk data already in memory for one area; all three end in
 * GiveToModel. A body is parsed completely into a ParsedBody before the model is touched, so a bad
 * one leaves the model as it was. The readers mark errors in the ByteReader and carry on, and
 * ParseBody asks once at the end whether all went well.
 */
#include "base/ByteReader.h"
#include "base/Log.h"
#include "platform/FileAccess.h"
#include "streaming/DataFileLoader.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "world/collision/CollisionAreaStore.h"
#include "world/collision/CollisionModel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::string_view kRecordTag = "COLL";
// Four bytes of tag and four of size.
constexpr size_t kHeaderSize = 8;
constexpr size_t kNameSize = 24;
constexpr size_t kMaxBodySize = 102400;
/// A foreign tag closer than this to the end of a streamed file is its sector padding.
constexpr size_t kPaddingLimit = 2056;

// Bytes of each kind of entry.
constexpr size_t kSphereSize = 20;
constexpr size_t kLineSize = 24;
constexpr size_t kBoxSize = 28;
constexpr size_t kVertexSize = 12;
constexpr size_t kTriangleSize = 16;

constexpr float kMinBoundingRadius = 0.1f;
constexpr float kRadiusMargin = 0.01f;
constexpr float kMaxCoordinate = 256.0f;
/// Twice the area below which a triangle is dropped.
constexpr float kMinCrossLength = 0.001f;

/// A body as it was read, before any model is touched.
struct ParsedBody {
    CSphere3D boundingSphere;
    CBox3D boundingBox;
    std::vector<CCollisionSphere> spheres;
    std::vector<CCollisionBox> boxes;
    std::vector<CCompressedVertex> vertices;
    std::vector<CCollisionTriangle> triangles;
};

// The name is a copy, but the body is a view into the bytes being read, so a record must not
// outlive them.
struct Record {
    std::string name;
    std::span<const uint8_t> body;
};

// An infinite value or a NaN fails the reader but is still returned; ParseBody later throws the
// whole body away.
float ReadNumber(ByteReader& in) {
    const float value = in.ReadF32();
    if (!std::isfinite(value)) {
        in.Fail();
    }
    return value;
}

// Values in braces are evaluated from left to right, which keeps the reads in the order x, y, z.
CVector ReadPoint(ByteReader& in) {
    return {ReadNumber(in), ReadNumber(in), ReadNumber(in)};
}

/// No count that fits into a body can pass the limits of the model's fields.
size_t ReadCount(ByteReader& in, size_t entrySize) {
    const int32_t count = in.ReadI32();
    // Checked against the bytes that are left before anything is allocated, so a senseless count
    // cannot ask for huge memory. Ten spheres need 200 bytes. A failure gives 0, and the caller's
    // loop does not run.
    if (count < 0 || !in.CanRead(count, entrySize)) {
        in.Fail();
        return 0;
    }
    return count;
}

template <class Primitive>
void ReadSurfaceAndPiece(ByteReader& in, Primitive& primitive) {
    primitive.surface = in.Read<SurfaceKind>();
    primitive.piece = in.ReadU8();
    // Two bytes fill the entry up to its size: a sphere has 4 for the radius, 12 for the centre, 1
    // for the surface, 1 for the piece and these 2, which makes 20.
    in.Skip(2);
}

void ReadSpheres(ByteReader& in, ParsedBody& body) {
    body.spheres.resize(ReadCount(in, kSphereSize));
    for (CCollisionSphere& sphere : body.spheres) {
        sphere.radius = ReadNumber(in);
        sphere.centre = ReadPoint(in);
        ReadSurfaceAndPiece(in, sphere);
        // Keeps the bounding radius from being smaller than that of any sphere: a sphere of 5 in a
        // bounding radius of 3 raises it to 5.01.
        if (sphere.radius > body.boundingSphere.radius) {
            body.boundingSphere.radius = sphere.radius + kRadiusMargin;
        }
    }
}

/// The vehicles make their own lines.
void SkipLines(ByteReader& in) {
    // Only the low byte of the count is used, as a signed number: 256 counts as 0, and 200 becomes
    // -56 and fails.
    const auto count = static_cast<int8_t>(in.ReadI32());
    if (count < 0) {
        in.Fail();
    } else {
        // The lines are not kept, but their bytes must be passed over because the boxes follow
        // them.
        in.Skip(count * kLineSize);
    }
}

void ReadBoxes(ByteReader& in, ParsedBody& body) {
    body.boxes.resize(ReadCount(in, kBoxSize));
    for (CCollisionBox& box : body.boxes) {
        box.min = ReadPoint(in);
        box.max = ReadPoint(in);
        ReadSurfaceAndPiece(in, box);
    }
}

void ReadVertices(ByteReader& in, ParsedBody& body) {
    body.vertices.resize(ReadCount(in, kVertexSize));
    for (CCompressedVertex& vertex : body.vertices) {
        const CVector point = ReadPoint(in);
        // A coordinate of exactly 256 still passes; anything farther out on any axis fails the
        // body.
        if (std::max({std::abs(point.x), std::abs(point.y), std::abs(point.z)}) > kMaxCoordinate) {
            in.Fail();
        }
        vertex = CCompressedVertex::Compress(point);
    }
}

// The length of the cross product is twice the area: sides of 2 and 3 at a right angle give 6. The
// compressed vertices are measured, so a triangle that collapses through compression is dropped as
// well.
bool HasArea(const CCollisionTriangle& triangle, const std::vector<CCompressedVertex>& vertices) {
    const CVector a = vertices[triangle.a].Get();
    return CrossProduct(vertices[triangle.b].Get() - a, vertices[triangle.c].Get() - a).Length() >= kMinCrossLength;
}

void ReadTriangles(ByteReader& in, ParsedBody& body) {
    const auto readIndex = [&] {
        const uint32_t index = in.ReadU32();
        if (index >= body.vertices.size()) {
            in.Fail();
        }
        // The narrowing loses nothing for a valid index: a body of at most 102400 bytes holds no
        // more than 8533 vertices of 12 bytes.
        return static_cast<uint16_t>(index);
    };
    const size_t count = ReadCount(in, kTriangleSize);
    for (size_t i = 0; i < count; ++i) {
        const CCollisionTriangle triangle = {readIndex(), readIndex(), readIndex(), in.Read<SurfaceKind>()};
        in.Skip(3);
        // The reader's state must be tested first. After a bad index HasArea would reach outside
        // the vertices.
        if (in.Ok() && HasArea(triangle, body.vertices)) {
            body.triangles.push_back(triangle);
        }
    }
}

// The calls follow the order of the sections in the data, since each reader starts where the last
// one stopped. The vertices must also come before the triangles, whose indices are checked against
// them.
std::optional<ParsedBody> ParseBody(std::span<const uint8_t> bytes) {
    if (bytes.size() > kMaxBodySize) {
        return std::nullopt;
    }
    ByteReader in(bytes);
    ParsedBody body;
    body.boundingSphere.radius = std::max(ReadNumber(in), kMinBoundingRadius);
    body.boundingSphere.centre = ReadPoint(in);
    body.boundingBox.min = ReadPoint(in);
    body.boundingBox.max = ReadPoint(in);
    ReadSpheres(in, body);
    SkipLines(in);
    ReadBoxes(in, body);
    ReadVertices(in, body);
    ReadTriangles(in, body);
    return in.Ok() ? std::optional(std::move(body)) : std::nullopt;
}

/// Reads what follows the tag. Nothing when the size does not fit the data.
std::optional<Record> ReadRecord(ByteReader& in, const std::string& source) {
    const size_t size = in.ReadU32();
    // The size covers the name as well as the body, so it is at least 24. A size of 124 leaves a
    // body of 100 bytes.
    if (size < kNameSize || !in.CanRead(size)) {
        LogError("%s: a collision record is cut short", source.c_str());
        return std::nullopt;
    }
    return Record{in.ReadFixedString(kNameSize), in.ReadSpan(size - kNameSize)};
}

/// An owned model is refilled where it is, because other models may share it. One that is not owned is left alone
/// and replaced. False, with nothing changed, for a bad record.
bool GiveToModel(CBaseModelInfo& info, const Record& record, int area, const std::string& source) {
    const bool refill = info.ownsColModel && info.GetColModel() != nullptr;
    std::unique_ptr<CCollisionModel> fresh = refill ? nullptr : std::make_unique<CCollisionModel>();
    // On failure a refilled model keeps its old contents, and a fresh one is freed with its
    // pointer.
    if (!CDataFileLoader::ReadCollisionModel(record.body, refill ? *info.GetColModel() : *fresh)) {
        LogError("%s: the collision record of '%s' is not valid", source.c_str(), record.name.c_str());
        return false;
    }
    // Only a fresh model gets its area slot here and passes into the ownership of the info. A
    // refilled one keeps the slot it had.
    if (fresh != nullptr) {
        fresh->areaSlot = static_cast<uint8_t>(area);
        info.SetColModel(fresh.release(), true);
    }
    return true;
}

/// Calls `use(record, source)` for each record of a streamed file.
template <class Use>
bool WalkAreaRecords(std::span<const uint8_t> data, int area, Use use) {
    const std::string source = std::string(CCollisionAreaStore::GetAreaName(area)) + ".col";
    ByteReader in(data);
    // Eight bytes or fewer at the end cannot hold a record with a name, so they end the walk as a
    // success.
    while (in.Remaining() > kHeaderSize) {
        // Measured before the tag is read, because reading moves the position. With 2055 bytes
        // left a foreign tag ends the walk quietly; with 2056 it is an error.
        const bool withinPadding = in.Remaining() < kPaddingLimit;
        if (in.ReadFixedString(kRecordTag.size()) != kRecordTag) {
            if (!withinPadding) {
                LogError("%s: a collision record has a foreign tag", source.c_str());
            }
            return withinPadding;
        }
        const std::optional<Record> record = ReadRecord(in, source);
        if (!record) {
            return false;
        }
        // Nothing is returned from `use`, so a record with an unknown name or a bad body does not
        // stop the walk.
        use(*record, source);
    }
    return true;
}

} // namespace

void CDataFileLoader::LoadCollisionFile(std::string_view fileName, int area) {
    const std::optional<std::vector<uint8_t>> bytes = CFileAccess::ReadWholeFile(fileName);
    if (!bytes) {
        return;
    }
    const std::string source(fileName);
    ByteReader in(*bytes);
    while (in.Remaining() >= kHeaderSize) {
        // The tag is skipped without being compared. The walk ends with the data or at the first
        // record whose size does not fit.
        in.Skip(kRecordTag.size());
        const std::optional<Record> record = ReadRecord(in, source);
        if (!record) {
            return;
        }
        // An unknown name is passed over; the reader already stands behind the body.
        if (CBaseModelInfo* info = CModelInfoStore::FindByName(record->name)) {
            GiveToModel(*info, *record, area, source);
        }
    }
}

bool CDataFileLoader::ReadCollRecords(std::span<const uint8_t> data, int area) {
    const CCollisionArea& range = CCollisionAreaStore::GetArea(area);
    return WalkAreaRecords(data, area, [&](const Record& record, const std::string& source) {
        // The lookup is limited to the area's own model range, which must therefore be known by
        // now; ReadCollRecordsCreating is what extends it.
        if (CBaseModelInfo* info = CModelInfoStore::FindByNameInRange(record.name, range.firstModel, range.lastModel)) {
            GiveToModel(*info, record, area, source);
        }
    });
}

bool CDataFileLoader::ReadCollRecordsCreating(std::span<const uint8_t> data, int area) {
    return WalkAreaRecords(data, area, [&](const Record& record, const std::string& source) {
        int modelIndex = 0;
        CBaseModelInfo* info = CModelInfoStore::FindByName(record.name, &modelIndex);
        if (info != nullptr && GiveToModel(*info, record, area, source)) {
            // Set here as well because GiveToModel leaves the slot of a refilled model alone. The
            // area's range grows only for records that were accepted.
            info->GetColModel()->areaSlot = static_cast<uint8_t>(area);
            CCollisionAreaStore::ExtendModelRange(area, modelIndex);
        }
    });
}

bool CDataFileLoader::ReadCollisionModel(std::span<const uint8_t> bytes, CCollisionModel& model) {
    const std::optional<ParsedBody> body = ParseBody(bytes);
    if (!body) {
        return false;
    }
    // The old data is released only once the new body has proved valid.
    model.FreeData();
    model.boundingSphere = body->boundingSphere;
    model.boundingBox = body->boundingBox;
    model.spheres.Assign(body->spheres);
    model.boxes.Assign(body->boxes);
    model.vertices.Assign(body->vertices);
    model.triangles.Assign(body->triangles);
    // Comes last, since the group is computed from the triangles and vertices just assigned.
    BuildTriangleGroup(model);
    return true;
}

// Puts all triangles into a single group with one box around them. A model without triangles gets
// no group.
void CDataFileLoader::BuildTriangleGroup(CCollisionModel& model) {
    if (model.triangles.empty()) {
        return;
    }
    model.groups.Allocate(1);
    CCollisionTriangleGroup& group = model.groups[0];
    // The box starts at a real vertex; started at zero, it would always include the origin.
    group.min = group.max = model.vertices[model.triangles[0].a].Get();
    // An index, not a count: 12 triangles give 11.
    group.lastTriangle = static_cast<int16_t>(model.triangles.size() - 1);
    for (const CCollisionTriangle& triangle : model.triangles) {
        for (const uint16_t index : {triangle.a, triangle.b, triangle.c}) {
            group.Include(model.vertices[index].Get());
        }
    }
}
