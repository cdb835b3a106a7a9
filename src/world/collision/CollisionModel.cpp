/*
 * Manages the arrays of a collision model and the triangle planes worked out from them. The planes
 * are lent from a small shared cache: UsePlanes claims the least recently used entry, and model
 * and entry refer to each other until ReleasePlanes breaks the link. Code that changes or frees
 * triangles has to release first, because held planes are reused without a check. Models can also
 * be written to an image, and MarkLoadedFromImage then prepares the loaded copy for use.
 */
#include "world/collision/CollisionModel.h"

#include "base/Convert.h"
#include "base/RelocBlobWriter.h"
#include "world/collision/CollisionAreaStore.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

struct CCollisionPlaneCacheEntry {
    const CCollisionModel* owner = nullptr;      ///< Null while the entry is free.
    uint64_t lastUse = 0;                        ///< Value of the use counter; 0 while the entry is free.
    std::vector<CCollisionTrianglePlane> planes; ///< Keeps its memory between owners, so play soon stops allocating.
};

struct CCollisionPlaneCache {
    std::array<CCollisionPlaneCacheEntry, CCollisionModel::kPlaneCacheSize> entries;
    uint64_t useCounter = 0;
};

/// Never destroyed, because static models give their entries back at exit.
CCollisionPlaneCache& PlaneCache() {
    static auto* const cache = new CCollisionPlaneCache;
    return *cache;
}

CVector TriangleNormal(const CCompressedVertex& a, const CCompressedVertex& b, const CCompressedVertex& c) {
    // Taking c before b decides which side the normal points to: corners (0, 0, 0), (0, 1, 0) and
    // (1, 0, 0) give (0, 0, 1).
    const CVector normal = CrossProduct(c.Get() - a.Get(), b.Get() - a.Get());
    const float length = normal.Length();
    // Corners on one line give a zero vector, which is returned as it is to avoid dividing by
    // zero.
    return length > 0.0f ? normal / length : normal;
}

bool LiesAlongYOrZ(const CCompressedVertex& a, const CCompressedVertex& b, const CCompressedVertex& c) {
    return a.x == b.x && a.x == c.x && ((a.y == b.y && a.y == c.y) || (a.z == b.z && a.z == c.z));
}

} // namespace

CCompressedVertex CCompressedVertex::Compress(const CVector& point) {
    // A coordinate too large for 16 bits is pinned to the nearest limit instead of wrapping round
    // to the far side.
    return {SaturatingCast<int16_t>(point.x * kStepsPerUnit), SaturatingCast<int16_t>(point.y * kStepsPerUnit),
            SaturatingCast<int16_t>(point.z * kStepsPerUnit)};
}

DominantAxis DominantAxisOf(const CVector& normal) {
    const float x = std::abs(normal.x);
    const float y = std::abs(normal.y);
    const float z = std::abs(normal.z);
    // Ties go to the later axis: (0.7, 0.7, 0) gives PlusY and (0, 0.7, 0.7) gives PlusZ. A zero
    // vector ends as MinusZ.
    if (x > y && x > z) {
        return normal.x > 0.0f ? DominantAxis::PlusX : DominantAxis::MinusX;
    }
    if (y > z) {
        return normal.y > 0.0f ? DominantAxis::PlusY : DominantAxis::MinusY;
    }
    return normal.z > 0.0f ? DominantAxis::PlusZ : DominantAxis::MinusZ;
}

void CCollisionTrianglePlane::Calculate(const CCompressedVertex& a, const CCompressedVertex& b,
                                        const CCompressedVertex& c) {
    // Corners on one line along y or z have no normal of their own, so they get a fixed one, with
    // axis MinusY and distance 0. The low and high corners still follow the real vertices.
    const bool degenerate = LiesAlongYOrZ(a, b, c);
    const CVector normal = degenerate ? CVector(0.0f, -1.0f, 0.0f) : TriangleNormal(a, b, c);
    normalX = SaturatingCast<int16_t>(normal.x * kNormalSteps + 0.5f);
    normalY = SaturatingCast<int16_t>(normal.y * kNormalSteps + 0.5f);
    normalZ = SaturatingCast<int16_t>(normal.z * kNormalSteps + 0.5f);
    // Uses the raw vertex numbers, so the distance is in compressed steps, not world units: a
    // level triangle facing up at a.z = 640 lies at 640.
    distance = degenerate ? 0 : SaturatingCast<int32_t>(DotProduct(normal, CVector(a.x, a.y, a.z)) + 0.5f);
    axis = DominantAxisOf(normal);
    low = {std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::min({a.z, b.z, c.z})};
    high = {std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y}), std::max({a.z, b.z, c.z})};
}

CCollisionModel::~CCollisionModel() {
    // Without this the cache would keep a pointer to a dead owner and call it when the entry is
    // next reassigned.
    ReleasePlanes();
}

CCollisionModel& CCollisionModel::Empty() {
    static CCollisionModel empty;
    return empty;
}

void CCollisionModel::InitPlaneCache() {
    for (const CCollisionPlaneCacheEntry& entry : PlaneCache().entries) {
        if (entry.owner != nullptr) {
            // Goes through the owner, so that the model's slot number is cleared together with the
            // entry.
            entry.owner->ReleasePlanes();
        }
    }
    CCollisionAreaStore::Init();
}

void CCollisionModel::FreeData() {
    ReleasePlanes();
    // Only the arrays go; the bounds and areaSlot keep their values.
    ForEachArray([](auto& array) { array.Free(); });
}

void CCollisionModel::CopyFrom(const CCollisionModel& other) {
    if (&other == this) {
        return;
    }
    // The cached planes belong to the old triangles. The area slot is not copied, so the model
    // stays with its own area.
    ReleasePlanes();
    boundingSphere = other.boundingSphere;
    boundingBox = other.boundingBox;
    spheres.Assign(other.spheres);
    lines.Assign(other.lines);
    boxes.Assign(other.boxes);
    groups.Assign(other.groups);
    vertices.Assign(other.vertices);
    triangles.Assign(other.triangles);
}

std::span<const CCollisionTrianglePlane> CCollisionModel::UsePlanes() const {
    if (triangles.empty()) {
        return {};
    }
    CCollisionPlaneCache& cache = PlaneCache();
    if (!HoldsPlanes()) {
        // Free entries have lastUse 0 and the counter starts handing out 1, so they are taken
        // before any entry in use. With 7, 0 and 9 the second is chosen.
        const auto oldest = std::ranges::min_element(cache.entries, {}, &CCollisionPlaneCacheEntry::lastUse);
        if (oldest->owner != nullptr) {
            // Has to happen before the entry gets its new owner, because releasing clears the
            // owner field.
            oldest->owner->ReleasePlanes();
        }
        oldest->owner = this;
        m_planeCacheSlot = static_cast<int8_t>(oldest - cache.entries.begin());
        CalculatePlanes();
    }
    CCollisionPlaneCacheEntry& entry = cache.entries[m_planeCacheSlot];
    entry.lastUse = ++cache.useCounter;
    // The span points into the entry, so it holds only until this model releases its planes or
    // another model takes the entry over.
    return entry.planes;
}

void CCollisionModel::CalculatePlanes() const {
    std::vector<CCollisionTrianglePlane>& planes = PlaneCache().entries[m_planeCacheSlot].planes;
    planes.resize(triangles.size());
    for (size_t i = 0; i < planes.size(); ++i) {
        const CCollisionTriangle& triangle = triangles[i];
        planes[i].Calculate(vertices[triangle.a], vertices[triangle.b], vertices[triangle.c]);
    }
}

void CCollisionModel::ReleasePlanes() const {
    if (HoldsPlanes()) {
        CCollisionPlaneCacheEntry& entry = PlaneCache().entries[m_planeCacheSlot];
        entry.owner = nullptr;
        entry.lastUse = 0;
        m_planeCacheSlot = -1;
    }
}

void CCollisionModel::WriteImage(cRelocBlobWriter& writer, bool withModel) {
    // Breaks the link to the cache first, so that the image does not record a slot number that
    // means nothing when it is loaded.
    ReleasePlanes();
    if (withModel) {
        writer.AddObject(this, sizeof(*this), alignof(CCollisionModel));
    }
    ForEachArray([&]<class T>(CCollisionArray<T>& array) {
        if (!array.empty()) {
            writer.AddObject(array.m_items, array.size() * sizeof(T), alignof(T));
            writer.AddPointer(&array.m_items);
        }
    });
}

void CCollisionModel::MarkLoadedFromImage() {
    // The arrays lie inside the image's block and are freed with it, so none of them may count its
    // memory as its own.
    ForEachArray([](auto& array) { array.m_owned = false; });
    m_planeCacheSlot = -1; // An entry of the cache that the image kept is none of this run's.
}
