#pragma once

#include "world/collision/Shapes.h"
#include "world/collision/SurfaceKind.h"

#include <cstddef>
#include <cstdint>
#include <span>

class cRelocBlobWriter;

struct CCollisionSphere : CSphere3D {
    void Set(const CVector& newCentre, float newRadius, SurfaceKind newSurface, uint8_t newPiece) {
        *this = {{newCentre, newRadius}, newSurface, newPiece};
    }

    SurfaceKind surface = SurfaceKind::Default; ///< What it is made of.
    uint8_t piece = 0;                          ///< The part of the model, handed on in contacts.
};

struct CCollisionBox : CBox3D {
    void Set(const CVector& newMin, const CVector& newMax, SurfaceKind newSurface, uint8_t newPiece) {
        *this = {{newMin, newMax}, newSurface, newPiece};
    }

    SurfaceKind surface = SurfaceKind::Default; ///< What it is made of.
    uint8_t piece = 0;                          ///< The part of the model, handed on in contacts.
};

/// A mesh vertex in fixed point, which reaches 256 units from the model's origin.
struct CCompressedVertex {
    static constexpr float kStepsPerUnit = 128.0f;

    /// Truncates towards zero.
    static CCompressedVertex Compress(const CVector& point);
    CVector Get() const { return {x / kStepsPerUnit, y / kStepsPerUnit, z / kStepsPerUnit}; }
    bool operator==(const CCompressedVertex&) const = default;

    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
};

/// The front is the side from which a, b, c run clockwise.
struct CCollisionTriangle {
    uint16_t a = 0; ///< Indices into the model's vertices.
    uint16_t b = 0;
    uint16_t c = 0;
    SurfaceKind surface = SurfaceKind::Default; ///< What it is made of.
    uint8_t piece = 0;                          ///< Contacts report piece 0 whatever this is.
};

/// The bounds of a run of triangles. The tests use groups only when a model has two or more.
struct CCollisionTriangleGroup : CBox3D {
    int16_t firstTriangle = 0; ///< Index of the first triangle of the run.
    int16_t lastTriangle = 0;  ///< Index of the last, inclusive.
};

/// The axis along which a normal mostly points.
enum class DominantAxis : uint8_t { PlusX = 0, MinusX = 1, PlusY = 2, MinusY = 3, PlusZ = 4, MinusZ = 5 };

DominantAxis DominantAxisOf(const CVector& normal);

/// What the tests work out about a triangle once and keep in the plane cache.
struct CCollisionTrianglePlane {
    static constexpr float kNormalSteps = 4096.0f;

    void Calculate(const CCompressedVertex& a, const CCompressedVertex& b, const CCompressedVertex& c);
    CVector Normal() const { return {normalX / kNormalSteps, normalY / kNormalSteps, normalZ / kNormalSteps}; }
    float Distance() const { return static_cast<float>(distance) / CCompressedVertex::kStepsPerUnit; }

    int32_t distance = 0; ///< From the origin along the normal, in vertex steps.
    int16_t normalX = 0;  ///< The unit normal in fixed point.
    int16_t normalY = 0;
    int16_t normalZ = 0;
    CCompressedVertex low; ///< The corners of the triangle's bounding box.
    CCompressedVertex high;
    DominantAxis axis = DominantAxis::PlusZ; ///< Decides how the triangle is projected.
};

/// One of a model's arrays: either its own, or borrowed from static storage or a loaded image.
template <class T>
class CCollisionArray {
public:
    CCollisionArray() = default;
    CCollisionArray(const CCollisionArray&) = delete;
    CCollisionArray& operator=(const CCollisionArray&) = delete;
    ~CCollisionArray() { Free(); }

    /// Replaces the contents by `count` default items of its own.
    void Allocate(size_t count) {
        Free();
        if (count > 0) {
            m_items = new T[count];
            m_count = static_cast<uint32_t>(count);
            m_owned = true;
        }
    }
    /// Replaces the contents by a copy of the items.
    void Assign(std::span<const T> items) {
        Allocate(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            m_items[i] = items[i];
        }
    }
    /// Points at items that outlive this array.
    void Borrow(std::span<T> items) {
        Free();
        m_items = items.data();
        m_count = static_cast<uint32_t>(items.size());
    }
    void Free() {
        if (m_owned) {
            delete[] m_items;
        }
        m_items = nullptr;
        m_count = 0;
        m_owned = false;
    }

    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    T* data() const { return m_items; }
    T* begin() const { return m_items; }
    T* end() const { return m_items + m_count; }
    T& operator[](size_t index) const { return m_items[index]; }

private:
    friend class CCollisionModel;

    T* m_items = nullptr;
    uint32_t m_count = 0;
    bool m_owned = false;
};

/// The shape with which a model collides, in model space.
class CCollisionModel {
public:
    static constexpr int kPlaneCacheSize = 50;

    CCollisionModel() = default;
    ~CCollisionModel();

    /// Stands in for a missing model; nobody fills it.
    static CCollisionModel& Empty();
    /// Empties the plane cache and creates the collision-area store, at level start.
    static void InitPlaneCache();

    /// Drops the primitives and planes; the bounds and the area slot stay.
    void FreeData();
    /// Takes a copy of another model's bounds and primitives.
    void CopyFrom(const CCollisionModel& other);
    bool HasPrimitives() const { return !spheres.empty() || !boxes.empty() || !triangles.empty(); }

    /// One plane for each triangle, valid until other models push this one out of the cache.
    std::span<const CCollisionTrianglePlane> UsePlanes() const;
    /// Gives the cache entry back. Needed after changing the mesh.
    void ReleasePlanes() const;
    bool HoldsPlanes() const { return m_planeCacheSlot >= 0; }

    /// Adds the arrays, and if asked the model itself, to a relocatable image.
    void WriteImage(cRelocBlobWriter& writer, bool withModel);
    /// For a model that came out of an image: its arrays belong to that image and are never freed.
    void MarkLoadedFromImage();

    CSphere3D boundingSphere = {{}, 0.0001f};        ///< Holds every primitive.
    CBox3D boundingBox;                              ///< Holds every primitive.
    CCollisionArray<CCollisionSphere> spheres;       ///< The only primitives with which a moving body collides.
    CCollisionArray<CCollisionLine> lines;           ///< Suspension probes.
    CCollisionArray<CCollisionBox> boxes;            ///< Aligned with the model's axes.
    CCollisionArray<CCollisionTriangleGroup> groups; ///< Runs of triangles that can be skipped together.
    CCollisionArray<CCompressedVertex> vertices;     ///< Of the triangles.
    CCollisionArray<CCollisionTriangle> triangles;   ///< The mesh.
    uint8_t areaSlot = 0;                            ///< The collision area that streams it in, 0 for none.

private:
    template <class Visit>
    void ForEachArray(Visit visit) {
        visit(spheres);
        visit(lines);
        visit(boxes);
        visit(groups);
        visit(vertices);
        visit(triangles);
    }
    void CalculatePlanes() const;

    mutable int8_t m_planeCacheSlot = -1; ///< Its entry in the plane cache, -1 for none.
};
