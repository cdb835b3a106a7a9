#pragma once

#include "base/Vector.h"

/// A placement: three axes and a position, as rows. A point maps to x * right + y * forward + z * up + position.
///
/// A matrix may be attached to a platform matrix (sixteen floats, four rows of four), as a rule that of an entity's
/// render frame. Copying and assigning take the rows only: each matrix keeps its own attachment.
class CMatrix {
public:
    CVector right{1.0f, 0.0f, 0.0f};   ///< The model's x axis.
    CVector forward{0.0f, 1.0f, 0.0f}; ///< The model's y axis.
    CVector up{0.0f, 0.0f, 1.0f};      ///< The model's z axis.
    CVector position;

    CMatrix() = default;
    CMatrix(const CVector& right, const CVector& forward, const CVector& up, const CVector& position)
        : right(right), forward(forward), up(up), position(position) {}
    CMatrix(const CMatrix& other) : CMatrix(other.right, other.forward, other.up, other.position) {}
    ~CMatrix() {
        if (ownsAttached) {
            Detach();
        }
    }

    CMatrix& operator=(const CMatrix& other) {
        CopyRotation(other);
        position = other.position;
        return *this;
    }

    static CMatrix Translation(const CVector& offset);
    static CMatrix Scaling(float x, float y, float z);

    // Right-handed turns about the origin.
    static CMatrix RotationX(float angle);
    static CMatrix RotationY(float angle);
    static CMatrix RotationZ(float angle);
    static CMatrix RotationAbout(const CVector& unitAxis, float angle);
    /// Turns about y, then x, then z: roll, pitch and heading of a model that faces +y.
    static CMatrix Rotation(float angleX, float angleY, float angleZ);

    void SetIdentity() { *this = CMatrix(); }

    void CopyRotation(const CMatrix& other) {
        right = other.right;
        forward = other.forward;
        up = other.up;
    }

    // These replace the rotation; they do not add to it.
    void SetRotateXKeepPosition(float angle) { CopyRotation(RotationX(angle)); }
    void SetRotateYKeepPosition(float angle) { CopyRotation(RotationY(angle)); }
    /// Only x, y and z of the three axes change; their fourth components stay as they were.
    void SetRotateZKeepPosition(float angle) {
        const CMatrix turn = RotationZ(angle);
        right = {turn.right.x, turn.right.y, turn.right.z, right.w};
        forward = {turn.forward.x, turn.forward.y, turn.forward.z, forward.w};
        up = {turn.up.x, turn.up.y, turn.up.z, up.w};
    }

    /// Turns a direction from model space into world space; w is kept.
    CVector RotateVector(const CVector& v) const {
        return {v.x * right.x + v.y * forward.x + v.z * up.x, v.x * right.y + v.y * forward.y + v.z * up.y,
                v.x * right.z + v.y * forward.z + v.z * up.z, v.w};
    }

    /// Takes a point from model space into world space; w is 1.
    CVector TransformPoint(const CVector& point) const {
        CVector result = RotateVector(point) + position;
        result.w = 1.0f;
        return result;
    }

    /// Takes a point from world space into model space. The axes must be orthonormal.
    CVector InverseTransformPoint(const CVector& point) const {
        const CVector offset = point - position;
        return {DotProduct(offset, right), DotProduct(offset, forward), DotProduct(offset, up), 1.0f};
    }

    /// The inverse of a matrix whose axes are orthonormal.
    CMatrix InverseOrthonormal() const;
    /// The inverse of any placement, scaled or sheared; the identity when there is none.
    CMatrix Inverse() const;

    /// Removes the drift of many small turns: up from right x forward, then right, then forward.
    void Orthonormalise();

    /// Attaches a platform matrix and takes its rows. An owned one must come from the C heap.
    void Attach(float* platformMatrix, bool owned = false);
    /// Drops the attachment, freeing it when it is owned.
    void Detach();
    /// Takes over the attachment of `other`, which is left with none. No rows are copied.
    void TakeAttachment(CMatrix& other);
    /// Copies x, y and z of each row to the attached matrix, if there is one.
    void WriteAttached() const;
    /// Copies x, y and z of each row from the attached matrix, if there is one.
    void ReadAttached();
    float* GetAttached() const { return attached; }
    bool OwnsAttached() const { return ownsAttached; }

    /// The rows as sixteen floats, for uploading and for attaching one matrix to another.
    float* Data() { return &right.x; }
    const float* Data() const { return &right.x; }

private:
    float* attached = nullptr;
    bool ownsAttached = false;
};

/// The placement that applies `inner` first and `outer` to the result: `parent * child` is the child in the world.
CMatrix operator*(const CMatrix& outer, const CMatrix& inner);

/// Turns a direction from world space into the matrix's own; w is kept. The inverse of `CMatrix::RotateVector`.
inline CVector RotateVectorByTranspose(const CVector& v, const CMatrix& matrix) {
    return {DotProduct(v, matrix.right), DotProduct(v, matrix.forward), DotProduct(v, matrix.up), v.w};
}

/// The full 4 x 4 product, using the w of the vector and of every row.
inline CVector TransformVector4(const CVector& v, const CMatrix& matrix) {
    CVector result = matrix.RotateVector(v) + matrix.position * v.w;
    result.w = v.x * matrix.right.w + v.y * matrix.forward.w + v.z * matrix.up.w + v.w * matrix.position.w;
    return result;
}
