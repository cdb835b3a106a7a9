/*
 * Builds, combines and inverts placements held as rows, and keeps them in step with an attached
 * platform matrix. Rows are read once on attaching; after that the two sides drift apart until
 * `WriteAttached` or `ReadAttached` is called. An owned attachment has one owner, which frees it
 * on detaching or destruction.
 */
#include "base/Matrix.h"

#include "base/Quat.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

constexpr size_t kPlatformRowBytes = 4 * sizeof(float);

// Copies twelve of the row's sixteen bytes, so the platform's fourth float keeps its value.
void StoreRow(float* platformMatrix, size_t row, const CVector& value) {
    const float xyz[] = {value.x, value.y, value.z};
    std::memcpy(reinterpret_cast<char*>(platformMatrix) + row * kPlatformRowBytes, xyz, sizeof(xyz));
}

void LoadRow(const float* platformMatrix, size_t row, CVector& value) {
    float xyz[3];
    std::memcpy(xyz, reinterpret_cast<const char*>(platformMatrix) + row * kPlatformRowBytes, sizeof(xyz));
    value = {xyz[0], xyz[1], xyz[2], value.w};
}

/// The matrix that has these three vectors as its columns and sends `origin` to zero.
CMatrix FromColumns(const CVector& a, const CVector& b, const CVector& c, const CVector& origin) {
    // The last row is the origin measured along each vector and negated, so that mapping `origin`
    // itself cancels to zero.
    return {{a.x, b.x, c.x},
            {a.y, b.y, c.y},
            {a.z, b.z, c.z},
            {-DotProduct(origin, a), -DotProduct(origin, b), -DotProduct(origin, c)}};
}

/// The unit vector across `a` and `b`, with the w of the row that it replaces.
CVector UnitCross(const CVector& a, const CVector& b, const CVector& replaced) {
    CVector result = CrossProduct(a, b).Normalised();
    result.w = replaced.w;
    return result;
}

} // namespace

CMatrix CMatrix::Translation(const CVector& offset) {
    CMatrix result;
    result.position = offset;
    return result;
}

CMatrix CMatrix::Scaling(float x, float y, float z) {
    return {{x, 0.0f, 0.0f}, {0.0f, y, 0.0f}, {0.0f, 0.0f, z}, {}};
}

CMatrix CMatrix::RotationX(float angle) {
    const float sine = std::sin(angle);
    const float cosine = std::cos(angle);
    return {{1.0f, 0.0f, 0.0f}, {0.0f, cosine, sine}, {0.0f, -sine, cosine}, {}};
}

CMatrix CMatrix::RotationY(float angle) {
    const float sine = std::sin(angle);
    const float cosine = std::cos(angle);
    return {{cosine, 0.0f, -sine}, {0.0f, 1.0f, 0.0f}, {sine, 0.0f, cosine}, {}};
}

CMatrix CMatrix::RotationZ(float angle) {
    const float sine = std::sin(angle);
    const float cosine = std::cos(angle);
    return {{cosine, sine, 0.0f}, {-sine, cosine, 0.0f}, {0.0f, 0.0f, 1.0f}, {}};
}

// `GetMatrix` writes only the axes, so the position stays that of a default matrix.
CMatrix CMatrix::RotationAbout(const CVector& unitAxis, float angle) {
    CQuat rotation;
    rotation.SetFromAxisAngle(unitAxis, angle);
    CMatrix result;
    rotation.GetMatrix(result);
    return result;
}

CMatrix CMatrix::Rotation(float angleX, float angleY, float angleZ) {
    return RotationZ(angleZ) * RotationX(angleX) * RotationY(angleY);
}

CMatrix CMatrix::InverseOrthonormal() const {
    // For orthonormal axes the transpose is the inverse, so the rows can serve directly as
    // columns.
    return FromColumns(right, forward, up, position);
}

CMatrix CMatrix::Inverse() const {
    // Each column is the cross product of the other two axes over the triple product. With `right`
    // = (2, 0, 0) and the others unit, the product is 2 and the first column becomes (0.5, 0, 0).
    const CVector acrossRight = CrossProduct(forward, up);
    const float scale = 1.0f / DotProduct(right, acrossRight);
    // Flat axes have a triple product of zero, which makes the scale infinite.
    if (!std::isfinite(scale)) {
        return {};
    }
    return FromColumns(acrossRight * scale, CrossProduct(up, right) * scale, CrossProduct(right, forward) * scale,
                       position);
}

// `forward` keeps its direction and `right` takes the correction. The order matters: each step
// uses the axes already rebuilt, and the last cross product needs no normalising because `up` and
// `right` are by then unit and perpendicular.
void CMatrix::Orthonormalise() {
    up = UnitCross(right, forward, up);
    right = UnitCross(forward, up, right);
    const CVector across = CrossProduct(up, right);
    forward = {across.x, across.y, across.z, forward.w};
}

void CMatrix::Attach(float* platformMatrix, bool owned) {
    // Attaching the same matrix again must not detach first, or an owned block would be freed and
    // then read. The new `owned` flag replaces the old one even then.
    if (platformMatrix != attached) {
        Detach();
    }
    attached = platformMatrix;
    ownsAttached = owned && platformMatrix != nullptr;
    ReadAttached();
}

void CMatrix::Detach() {
    if (ownsAttached) {
        std::free(attached);
    }
    attached = nullptr;
    ownsAttached = false;
}

void CMatrix::TakeAttachment(CMatrix& other) {
    // Taking from itself would free the very block that is to be kept.
    if (&other != this) {
        Detach();
        // Clearing the other side leaves one owner, so the block is not freed twice.
        attached = std::exchange(other.attached, nullptr);
        ownsAttached = std::exchange(other.ownsAttached, false);
    }
}

void CMatrix::WriteAttached() const {
    if (attached != nullptr) {
        StoreRow(attached, 0, right);
        StoreRow(attached, 1, forward);
        StoreRow(attached, 2, up);
        StoreRow(attached, 3, position);
    }
}

void CMatrix::ReadAttached() {
    if (attached != nullptr) {
        LoadRow(attached, 0, right);
        LoadRow(attached, 1, forward);
        LoadRow(attached, 2, up);
        LoadRow(attached, 3, position);
    }
}

// The inner axes are only turned, while the inner position is also moved. If `outer` is a quarter
// turn about z at (10, 0, 0), an inner position of (1, 0, 0) turns to (0, 1, 0) and ends at (10,
// 1, 0).
CMatrix operator*(const CMatrix& outer, const CMatrix& inner) {
    return {outer.RotateVector(inner.right), outer.RotateVector(inner.forward), outer.RotateVector(inner.up),
            outer.RotateVector(inner.position) + outer.position};
}
