/*
 * Sorts spheres and boxes into outside, intersecting or inside the view. The setters store
 * matrices and projection in one shared state and raise flags. A check first has UpdateCullPlanes
 * rebuild what the flags ask for: the camera, then the frustum made from it, then the planes in
 * object space. Boxes are tested against the six planes; spheres are tested in eye space, against
 * slanted sides in perspective and against a plain box in an orthographic view.
 */
#include "display/Culling.h"

#include "base/Matrix.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <limits>

namespace {

/// A point q is outside when normal . q + distance > 0.
struct CullPlane {
    CVector point;
    CVector normal;
    float distance = 0.0f;
};

/// Near, far, left, right, top, bottom.
using CullPlanes = std::array<CullPlane, 6>;

struct Frustum {
    CMatrix camera; ///< Rows: right, up, backward, position.
    CullPlanes planes;
    CVector eyeBoxMinimum; ///< Of an orthographic view, in eye space.
    CVector eyeBoxMaximum;
    float secantX = 1.0f; ///< Turn a radius into its reach across a slanted side plane.
    float secantY = 1.0f;
};

struct CullState {
    CMatrix object;
    CMatrix view;
    Display::CullProjection projection;
    // The three flags start raised, so the first check that needs a part builds it even if no
    // setter has run.
    bool viewChanged = true;
    bool projectionChanged = true;
    bool objectPlanesStale = true;

    Frustum frustum;
    CullPlanes objectPlanes; ///< The frustum's planes as the object sees them.
    ECullResult lastSphereResult = ECullResult::Outside;
};

CullState state;

/// A vector too short to have a direction stays as it is.
CVector ToUnitLength(const CVector& v) {
    const float length = v.Length();
    return length > std::numeric_limits<float>::min() ? v / length : v;
}

CullPlane MakePlane(const CVector& point, const CVector& outwards) {
    const CVector normal = ToUnitLength(outwards);
    // The distance makes the plane's own point score 0. A normal of (0, 0, 1) through (0, 0, 5)
    // gives -5, so a point at z = 7 scores 2 and is outside.
    return {point, normal, -DotProduct(normal, point)};
}

// The quick inverse holds only for axes of unit length, so scale is taken out first. This rewrites
// the stored view itself: after the next check GetCullViewMatrix returns the matrix with unit
// axes.
void BuildCamera() {
    CMatrix& view = state.view;
    view.right = ToUnitLength(view.right);
    view.forward = ToUnitLength(view.forward);
    view.up = ToUnitLength(view.up);
    state.frustum.camera = view.InverseOrthonormal();
}

void BuildFrustum() {
    const Display::CullProjection& projection = state.projection;
    Frustum& frustum = state.frustum;

    float nearHalfHeight = projection.orthographicSize / 2.0f;
    float farHalfHeight = nearHalfHeight;
    frustum.secantX = 1.0f;
    frustum.secantY = 1.0f;
    if (projection.perspective) {
        const float halfAngle = std::atan(projection.tangent);
        nearHalfHeight = projection.nearDistance * projection.tangent;
        farHalfHeight = projection.farDistance * projection.tangent;
        // Along the eye's y axis a sphere reaches past a slanted plane by radius / cos(half
        // angle), not by its radius. A tangent of 1 means 45 degrees and a factor of about 1.414.
        frustum.secantY = 1.0f / std::cos(halfAngle);
        // On a wide view the scaled angle passes a right angle, and a negative secant would shrink every sphere.
        frustum.secantX = 1.0f / std::abs(std::cos(projection.aspect * halfAngle));
    }

    // The camera's `forward` row is the eye's up direction and its `up` row points backward, which
    // is why the centres below subtract z.
    const CVector& x = frustum.camera.right;
    const CVector& y = frustum.camera.forward;
    const CVector& z = frustum.camera.up;
    const CVector nearCentre = frustum.camera.position - projection.nearDistance * z;
    const CVector nearUp = nearHalfHeight * y;
    const CVector nearRight = nearHalfHeight * projection.aspect * x;
    const CVector farCentre = frustum.camera.position - projection.farDistance * z;
    const CVector farUp = farHalfHeight * y;
    const CVector farRight = farHalfHeight * projection.aspect * x;

    const CVector nearBottomLeft = nearCentre - nearUp - nearRight;
    const CVector nearTopLeft = nearCentre + nearUp - nearRight;
    const CVector nearTopRight = nearCentre + nearUp + nearRight;
    const CVector farBottomLeft = farCentre - farUp - farRight;
    const CVector farTopLeft = farCentre + farUp - farRight;
    const CVector farTopRight = farCentre + farUp + farRight;

    // The order must match CullPlanes. Each cross product takes its edges in the order that makes
    // the normal point out of the frustum; swapping two operands would turn that plane's inside
    // into its outside.
    frustum.planes = {
        MakePlane(nearBottomLeft, CrossProduct(x, y)),
        MakePlane(farTopLeft, -CrossProduct(x, y)),
        MakePlane(nearTopLeft, CrossProduct(farTopLeft - nearTopLeft, nearBottomLeft - nearTopLeft)),
        MakePlane(farTopRight, CrossProduct(nearTopRight - farTopRight, -farUp)),
        MakePlane(nearTopLeft, CrossProduct(2.0f * nearRight, farTopLeft - nearTopLeft)),
        MakePlane(farBottomLeft, CrossProduct(2.0f * farRight, nearBottomLeft - farBottomLeft)),
    };

    if (!projection.perspective) {
        frustum.eyeBoxMinimum = state.view.TransformPoint(nearBottomLeft);
        frustum.eyeBoxMaximum = state.view.TransformPoint(farTopRight);
        // The eye looks along -z, so the near corner has the larger z. With near 1 and far 100 the
        // corners hold -1 and -100, and the swap makes -100 the minimum.
        std::swap(frustum.eyeBoxMinimum.z, frustum.eyeBoxMaximum.z);
    }
}

void BuildObjectPlanes() {
    // Points go through the inverse, but normals through the transpose of the object matrix, which
    // keeps them perpendicular under uneven scale. For an object scaled by 2 along x, the world
    // plane x = 10 becomes x = 5; its normal comes out with length 2 and MakePlane shortens it
    // again.
    const CMatrix worldToObject = state.object.Inverse();
    for (size_t i = 0; i < state.objectPlanes.size(); ++i) {
        const CullPlane& plane = state.frustum.planes[i];
        state.objectPlanes[i] =
            MakePlane(worldToObject.TransformPoint(plane.point), RotateVectorByTranspose(plane.normal, state.object));
    }
}

/// Where `position` lies in the range `low` to `high`, give or take `reach`.
ECullResult ClassifyOnAxis(float position, float reach, float low, float high) {
    // For a range of 0 to 10 and a reach of 2, position 13 is outside, 11 and 9 intersect, and 5
    // is inside. Exactly 12 still touches, so it intersects.
    if (position > high + reach || position < low - reach) {
        return ECullResult::Outside;
    }
    return position > high - reach || position < low + reach ? ECullResult::Intersecting : ECullResult::Inside;
}

ECullResult CheckPerspectiveSphere(const CVector& centre, float radius) {
    const Display::CullProjection& projection = state.projection;
    const Frustum& frustum = state.frustum;
    const CVector eye = frustum.camera.InverseTransformPoint(centre);
    const float depth = -eye.z;
    // The view's cross-section grows with depth: with tangent 0.5 and aspect 2, a centre 20 ahead
    // is compared with a half height of 10 and a half width of 20.
    const float halfHeight = projection.tangent * depth;
    const float halfWidth = projection.aspect * halfHeight;

    // The enumerators run from Outside to Inside, so the minimum is the strictest answer: one axis
    // outside puts the sphere outside, and it is inside only when all three say so.
    return std::min({ClassifyOnAxis(depth, radius, projection.nearDistance, projection.farDistance),
                     ClassifyOnAxis(eye.y, frustum.secantY * radius, -halfHeight, halfHeight),
                     ClassifyOnAxis(eye.x, frustum.secantX * radius, -halfWidth, halfWidth)});
}

ECullResult CheckOrthographicSphere(const CVector& centre, float radius) {
    const CVector eye = state.view.TransformPoint(centre);
    float distanceSquared = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        // How far the centre lies beyond the box on this axis, or 0 between its two sides. A
        // centre 3 beyond in x and 4 beyond in y gives 25 in all, so a sphere of radius 5 just
        // touches.
        const float outside = std::max(
            {state.frustum.eyeBoxMinimum[axis] - eye[axis], eye[axis] - state.frustum.eyeBoxMaximum[axis], 0.0f});
        distanceSquared += outside * outside;
    }

    if (distanceSquared == 0.0f) {
        return ECullResult::Inside;
    }
    return distanceSquared <= radius * radius ? ECullResult::Intersecting : ECullResult::Outside;
}

void SetProjection(const Display::CullProjection& projection) {
    // Hosts can set the same projection again at no cost; only a real change makes the next check
    // rebuild the frustum.
    if (projection != state.projection) {
        state.projection = projection;
        state.projectionChanged = true;
    }
}

} // namespace

// The checks' space parameter keeps the name that their assertion reports.
ECullResult PerformSphereCullCheck(const CVector& centre, float radius, ECullSpace p_space) {
    assert(p_space != ECullSpace_MAX);
    if (p_space == ECullSpace::Object) {
        const CMatrix& object = state.object;
        // The longest axis scales the radius, so an unevenly scaled object gets a sphere that is
        // too large rather than too small. Scales of 1, 1 and 3 turn a radius of 2 into 6. The
        // world check then does the rest, without the object planes.
        const float scale = std::max({object.right.Length(), object.forward.Length(), object.up.Length()});
        return PerformSphereCullCheck(object.TransformPoint(centre), radius * scale, ECullSpace::World);
    }

    Display::UpdateCullPlanes(p_space);
    state.lastSphereResult =
        state.projection.perspective ? CheckPerspectiveSphere(centre, radius) : CheckOrthographicSphere(centre, radius);
    return state.lastSphereResult;
}

ECullResult PerformAABoundingBoxCullCheck(const CVector& minimum, const CVector& maximum, ECullSpace p_space) {
    assert(p_space != ECullSpace_MAX);
    Display::UpdateCullPlanes(p_space);

    ECullResult result = ECullResult::Inside;
    for (const CullPlane& plane : p_space == ECullSpace::Object ? state.objectPlanes : state.frustum.planes) {
        // Of the box's eight corners, these two lie least and furthest along the normal. An axis
        // where the normal is positive takes its minimum for the inner corner, any other axis its
        // maximum.
        CVector innermost = maximum;
        CVector outermost = minimum;
        for (int axis = 0; axis < 3; ++axis) {
            if (plane.normal[axis] > 0.0f) {
                std::swap(innermost[axis], outermost[axis]);
            }
        }

        // If even the innermost corner is beyond one plane, the whole box is. For the plane x = 10
        // facing +x, a box from 11 to 12 is outside, and one from 8 to 12 intersects.
        if (DotProduct(plane.normal, innermost) + plane.distance > 0.0f) {
            return ECullResult::Outside;
        }
        // A box that only touches a plane counts as intersecting. The loop goes on, because a
        // later plane can still put the box outside.
        if (DotProduct(plane.normal, outermost) + plane.distance >= 0.0f) {
            result = ECullResult::Intersecting;
        }
    }
    // Planes are tested one by one, so a box beyond a corner of the frustum, yet not wholly beyond
    // any single plane, is reported as intersecting.
    return result;
}

namespace Display {

void SetCullObjectMatrix(const CMatrix& objectToWorld) {
    state.object = objectToWorld;
    // The frustum does not depend on the object, so only the planes in object space need work.
    state.objectPlanesStale = true;
}

void SetCullViewMatrix(const CMatrix& worldToEye) {
    state.view = worldToEye;
    // Unlike the projection, the view is not compared: setting it again, even unchanged, makes the
    // next check rebuild the frustum.
    state.viewChanged = true;
}

void SetCullPerspective(float tangent, float aspect, float nearDistance, float farDistance) {
    // The size of the last orthographic view is carried along, as the tangent is in the other
    // setter, so switching between the two kinds loses neither.
    SetProjection({tangent, aspect, state.projection.orthographicSize, nearDistance, farDistance, true});
}

void SetCullOrthographic(float size, float aspect, float nearDistance, float farDistance) {
    SetProjection({state.projection.tangent, aspect, size, nearDistance, farDistance, false});
}

const CMatrix& GetCullViewMatrix() {
    return state.view;
}

const CullProjection& GetCullProjection() {
    return state.projection;
}

ECullResult GetLastSphereCullResult() {
    return state.lastSphereResult;
}

void UpdateCullPlanes(ECullSpace space) {
    // The camera comes first because BuildFrustum reads it. A change of projection alone keeps the
    // camera.
    if (state.viewChanged) {
        BuildCamera();
    }
    if (state.viewChanged || state.projectionChanged) {
        BuildFrustum();
        state.viewChanged = false;
        state.projectionChanged = false;
        // The object planes derive from the frustum's, so a new frustum outdates them even if the
        // object stood still. World checks leave them stale until an object check needs them.
        state.objectPlanesStale = true;
    }
    if (space == ECullSpace::Object && state.objectPlanesStale) {
        BuildObjectPlanes();
        state.objectPlanesStale = false;
    }
}

} // namespace Display
