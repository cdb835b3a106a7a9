#pragma once

#include <cstdint>

class CMatrix;
struct CVector;

// The one cull frustum. Its inputs are only stored; it is rebuilt at the next check. Main thread only.

enum class ECullSpace : int32_t {
    Object = 0, ///< Relative to the cull object matrix.
    World = 1,
};

/// The end marker, which the checks refuse.
inline constexpr ECullSpace ECullSpace_MAX{2};

enum class ECullResult : int32_t { Outside = 0, Intersecting = 1, Inside = 2 };

ECullResult PerformSphereCullCheck(const CVector& centre, float radius, ECullSpace space);
ECullResult PerformAABoundingBoxCullCheck(const CVector& minimum, const CVector& maximum, ECullSpace space);

namespace Display {

struct CullProjection {
    float tangent = 1.0f;          ///< Half height of a perspective view at distance 1.
    float aspect = 1.0f;           ///< Width over height.
    float orthographicSize = 1.0f; ///< Full height of an orthographic view.
    float nearDistance = 0.0f;
    float farDistance = 1.0f;
    bool perspective = true;

    bool operator==(const CullProjection&) const = default;
};

void SetCullObjectMatrix(const CMatrix& objectToWorld);

/// The eye looks along its -z.
void SetCullViewMatrix(const CMatrix& worldToEye);

void SetCullPerspective(float tangent, float aspect, float nearDistance, float farDistance);
void SetCullOrthographic(float size, float aspect, float nearDistance, float farDistance);

const CMatrix& GetCullViewMatrix();
const CullProjection& GetCullProjection();

/// What the last sphere check answered.
ECullResult GetLastSphereCullResult();

/// Rebuilds what checks in this space need and the inputs have made stale. The checks call it themselves.
void UpdateCullPlanes(ECullSpace space);

} // namespace Display
