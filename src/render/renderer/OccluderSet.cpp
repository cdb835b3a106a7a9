/*
 * Decides whether something is hidden behind a large box, by comparing screen outlines and depths.
 * The boxes stay in one vector and are threaded by index through a far and a near list.
 * UpdateActive moves them between the lists as the camera travels, turns the near ones into
 * outlines in `active` and drops outlines that others cover. The queries read only `active` but
 * project with the current camera, so UpdateActive has to run once the camera is placed and before
 * the first query of a picture.
 */
#include "render/renderer/OccluderSet.h"

#include "base/Convert.h"
#include "base/MathUtil.h"
#include "control/camera/Camera.h"
#include "frontend/text/DrawSettings.h"
#include "frontend/text/ScreenSprite.h"
#include "host/LevelState.h"
#include "render/scene/SceneCamera.h"
#include "world/Entity.h"
#include "world/collision/CollisionModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int16_t kEnd = -1;
constexpr size_t kMaxActive = 48;
// With all 350 boxes in the far list a full sweep takes 22 updates, so a box may be noticed as
// near that much late.
constexpr int kFarChecksPerFrame = 16;
constexpr float kNearDistance = 250.0f;
constexpr float kMaxDepth = 300.0f;
// Slightly beyond the limit of InFront, so that a point cut at this depth still counts as in front
// after rounding.
constexpr float kCutDepth = 1.1f;
constexpr CVector2D kLeastSize(64.0f, 31.36f); ///< A smaller outline hides too little to be worth testing.
constexpr float kAngleSteps = 65536.0f;

struct Projected {
    bool InFront() const { return depth > 1.0f; }

    CVector2D screen;
    float depth = 0.0f;
};

// Depth is the y of view space, and a view x of +halfView.x lands on screen x 0. Without a render
// camera the depth is held to 1 at most, so that InFront fails however far the point is.
Projected Project(const CVector& point) {
    const CVector seen = gCamera.m_viewMatrix.TransformPoint(point);
    if (seen.y <= 1.0f || gCamera.m_renderCamera == nullptr) {
        return {{}, std::min(seen.y, 1.0f)};
    }
    const CVector2D halfView = gCamera.m_renderCamera->GetViewWindow() * seen.y;
    return {{kVirtualScreenWidth / 2.0f * (1.0f - seen.x / halfView.x),
             kVirtualScreenHeight / 2.0f * (1.0f - seen.z / halfView.y)},
            seen.y};
}

struct COccluderEdge {
    /// How far the point lies on the inner side, in screen units.
    float Inset(const CVector2D& point) const { return CrossProduct2D(point - start, direction); }

    CVector2D start;
    CVector2D direction; ///< Of length 1.
    float length = 0.0f;
};

// A convex outline: a point is covered when it is on the inner side of every edge. With no edges
// Covers would accept any point, so such a slot must not reach `active`.
struct CActiveOccluder {
    std::span<const COccluderEdge> Edges() const { return std::span(edges).first(edgeCount); }
    bool Covers(const CVector2D& point, float margin = 0.0f) const {
        return std::ranges::all_of(Edges(), [&](const COccluderEdge& edge) { return edge.Inset(point) >= margin; });
    }
    // The strict depth test keeps an occluder from hiding itself when it is compared with the
    // whole of `active`.
    bool Hides(const CActiveOccluder& other) const {
        return depth < other.depth && std::ranges::all_of(other.Edges(), [this](const COccluderEdge& edge) {
                   return Covers(edge.start) && Covers(edge.start + edge.direction * edge.length);
               });
    }

    // The silhouette of a box has at most six edges, reached when three faces are seen.
    std::array<COccluderEdge, 6> edges;
    size_t edgeCount = 0;
    float depth = 0.0f;
};

std::vector<COccluder> occluders;
std::vector<CActiveOccluder> active;
int16_t farHead = kEnd;
int16_t nearHead = kEnd;
int16_t lastFarChecked = kEnd; ///< The sweep of the far list goes on after this one.

CVector CentreOf(const COccluder& box) {
    return CVector(box.x, box.y, box.z);
}

float LongerSideOf(const COccluder& box) {
    return std::max(box.lengthA, box.lengthB);
}

bool IsNear(const COccluder& box) {
    // Half the longer side is taken off: a box 100 long with its centre 290 away counts as 240,
    // and so as near.
    return Distance(gCamera.GetPosition(), CentreOf(box)) - LongerSideOf(box) / 2.0f < kNearDistance;
}

/// Takes the occluder that `link` leads to out of its list and puts it at the head of another.
void MoveTo(int16_t& head, int16_t& link) {
    // Read first, because the next line overwrites `link` with the follower. The caller can
    // therefore go on from the same link without stepping.
    const int16_t index = link;
    link = std::exchange(occluders[index].next, head);
    head = index;
}

void Append(COccluder box) {
    if (occluders.size() < COccluderSet::kMaxOccluders) {
        // The index is the size before push_back, so this must come first. It also replaces any
        // `next` that a stored box brought along. Boxes beyond the limit are dropped silently.
        box.next = std::exchange(farHead, static_cast<int16_t>(occluders.size()));
        occluders.push_back(box);
    }
}

/// An edge whose line passes the screen by, with the screen on its outer side.
bool LeavesScreenOutside(const COccluderEdge& edge) {
    constexpr CVector2D kSize(kVirtualScreenWidth, kVirtualScreenHeight);
    const bool startsOnScreen =
        edge.start.x > 0.0f && edge.start.x < kSize.x && edge.start.y > 0.0f && edge.start.y < kSize.y;
    // Inset is linear, so when no corner of the screen has a positive one, no point on the screen
    // does, and the occluder could cover nothing visible.
    return !startsOnScreen && std::max({edge.Inset({}), edge.Inset({kSize.x, 0.0f}), edge.Inset({0.0f, kSize.y}),
                                        edge.Inset(kSize)}) <= 0.0f;
}

/// False when the occluder is to be dropped.
bool AddSilhouetteEdge(const CVector& a, const CVector& b, const CVector2D& centre, CActiveOccluder& slot) {
    Projected from = Project(a);
    Projected to = Project(b);
    // An edge wholly out of front sets no bound, but the occluder is kept.
    if (!from.InFront() && !to.InFront()) {
        return true;
    }
    if (!from.InFront() || !to.InFront()) {
        // The share of the way from a to b at which the depth is kCutDepth. Depths 0.1 and 5.1
        // give 1 / (1 + 4) = 0.2, and 0.1 + 0.2 x 5 is 1.1.
        const float share =
            std::abs(from.depth - kCutDepth) / (std::abs(from.depth - kCutDepth) + std::abs(to.depth - kCutDepth));
        (from.InFront() ? to : from) = Project(Lerp(a, b, share));
        // If the front end lies between depths 1 and 1.1, the cut point can still fall short of
        // the limit.
        if (!from.InFront() || !to.InFront()) {
            return false;
        }
    }
    // Puts the box's centre on the inner side, which is the side where Inset is positive.
    if (CrossProduct2D(centre - from.screen, to.screen - from.screen) < 0.0f) {
        std::swap(from, to);
    }
    const CVector2D run = to.screen - from.screen;
    // An edge seen end-on has no direction to normalise.
    if (run == CVector2D() || slot.edgeCount == slot.edges.size()) {
        return true;
    }
    slot.edges[slot.edgeCount] = {from.screen, run.Normalised(), run.Length()};
    return !LeavesScreenOutside(slot.edges[slot.edgeCount++]);
}

bool IsLargeEnough(const CActiveOccluder& slot) {
    // Starts inside out, so a slot without edges gets a negative size and is refused.
    CBox3D bounds{{999999.9f, 999999.9f, 0.0f}, {-999999.9f, -999999.9f, 0.0f}};
    for (const COccluderEdge& edge : slot.Edges()) {
        bounds.Include({edge.start, 0.0f});
        bounds.Include({edge.start + edge.direction * edge.length, 0.0f});
    }
    return bounds.Size().x >= kLeastSize.x && bounds.Size().y >= kLeastSize.y;
}

/// The outline is made of the edges between a face that the camera sees and one that it does not.
bool ProjectOccluder(const COccluder& box, CActiveOccluder& slot) {
    const Projected centre = Project(CentreOf(box));
    if (!centre.InFront() || centre.depth > kMaxDepth) {
        return false;
    }
    // Set back from the centre, so that objects level with it do not count as behind: at depth 100
    // with a longer side of 40 the occluder stands at 114.
    slot.depth = centre.depth + 0.35f * LongerSideOf(box);

    CMatrix placement = CMatrix::RotationZ(box.angle * (kTwoPi / kAngleSteps));
    placement.position = CentreOf(box);
    const CVector half = CVector(box.lengthB, box.lengthA, box.height) / 2.0f;
    // In the box's own frame each face test is a comparison along one axis.
    const CVector eye = placement.InverseTransformPoint(gCamera.GetPosition());
    for (int along = 0; along < 3; ++along) {
        const int u = (along + 1) % 3;
        const int v = (along + 2) % 3;
        for (const CVector2D side : {CVector2D(1.0f, 1.0f), {1.0f, -1.0f}, {-1.0f, 1.0f}, {-1.0f, -1.0f}}) {
            // The edge joins a face across u and one across v, and is kept when exactly one of
            // them is seen. With half sizes of 2 and the eye at (10, 0, 0), only the +x face is
            // seen, and its four edges remain. An eye inside the box sees no face and yields no
            // edges.
            if ((eye[u] * side.x > half[u]) == (eye[v] * side.y > half[v])) {
                continue;
            }
            CVector start = half;
            start[u] *= side.x;
            start[v] *= side.y;
            CVector end = start;
            end[along] = -end[along];
            if (!AddSilhouetteEdge(placement.TransformPoint(start), placement.TransformPoint(end), centre.screen,
                                   slot)) {
                return false;
            }
        }
    }
    return IsLargeEnough(slot);
}

void SweepFarList() {
    // A sweep that stopped on the last of the list starts this frame's over at the head.
    if (lastFarChecked != kEnd && occluders[lastFarChecked].next == kEnd) {
        lastFarChecked = kEnd;
    }
    for (int checks = 0; checks < kFarChecksPerFrame; ++checks) {
        int16_t& link = lastFarChecked == kEnd ? farHead : occluders[lastFarChecked].next;
        if (link == kEnd) {
            lastFarChecked = kEnd;
            return;
        }
        if (IsNear(occluders[link])) {
            // lastFarChecked stays put, since its `next` now leads to the following box. It thus
            // keeps naming a member of the far list.
            MoveTo(nearHead, link);
        } else {
            lastFarChecked = link;
        }
    }
}

void ProjectNearList() {
    for (int16_t* link = &nearHead; *link != kEnd;) {
        COccluder& box = occluders[*link];
        // Once `active` is full the projection is skipped, but the loop goes on sorting boxes into
        // near and far. The slot is new for each box, so edges of a refused one do not linger.
        if (CActiveOccluder slot; active.size() < kMaxActive && ProjectOccluder(box, slot)) {
            active.push_back(slot);
        }
        if (IsNear(box)) {
            link = &box.next;
        } else {
            // `link` is not advanced, because MoveTo has already made it lead to the next box.
            MoveTo(farHead, *link);
        }
    }
}

void DropHiddenOccluders() {
    for (auto slot = active.begin(); slot != active.end();) {
        const bool hidden =
            std::ranges::any_of(active, [&slot](const CActiveOccluder& other) { return other.Hides(*slot); });
        slot = hidden ? active.erase(slot) : slot + 1;
    }
}

// Tests four of the eight corners, no two of which share an edge. A corner that is not in front
// has no screen position and is passed over.
bool CoversCorners(const CActiveOccluder& slot, const CBox3D& box) {
    const CVector corners[] = {box.min,
                               {box.max.x, box.max.y, box.min.z},
                               {box.max.x, box.min.y, box.max.z},
                               {box.min.x, box.max.y, box.max.z}};
    return std::ranges::all_of(corners, [&slot](const CVector& corner) {
        const Projected seen = Project(corner);
        return !seen.InFront() || slot.Covers(seen.screen);
    });
}

/// `radius` is what must be covered; failing that, the corners of `box` will do if there is one.
bool IsOccluded(const CVector& centre, float reachTowardsCamera, float radius, const CBox3D* box) {
    const Projected seen = Project(centre);
    if (!seen.InFront()) {
        return false;
    }
    // The radius in screen units, growing as the view narrows: radius 2 at depth 100 and a field
    // of view of 70 gives 2% of the screen width.
    const float margin = radius * kVirtualScreenWidth / seen.depth * 70.0f / CDrawSettings::fieldOfView;
    return std::ranges::any_of(active, [&](const CActiveOccluder& slot) {
        // The occluder must be nearer than the near side of the object, not just its centre. The
        // corner test still needs the centre covered.
        return slot.depth < seen.depth - reachTowardsCamera &&
               (slot.Covers(seen.screen, margin) ||
                (box != nullptr && slot.Covers(seen.screen) && CoversCorners(slot, *box)));
    });
}

/// Degrees brought into 0 to 360 by whole turns, in steps of 65,536 to the turn; a turn itself wraps to 0.
uint16_t ToAngleSteps(float degrees) {
    constexpr float kStepsPerDegree = kAngleSteps / 360.0f;
    float rest = std::isfinite(degrees) ? std::fmod(degrees, 360.0f) : 0.0f;
    // -90 becomes 270, three quarters of the 65,536 steps.
    rest = rest < 0.0f ? rest + 360.0f : rest;
    return WrappingCast<uint16_t>(rest * kStepsPerDegree);
}

} // namespace

// Every box starts in the far list, so none can hide anything until a sweep has found it near.
void COccluderSet::Init(std::span<const COccluder> stored) {
    occluders.clear();
    active.clear();
    farHead = nearHead = lastFarChecked = kEnd;
    std::ranges::for_each(stored, Append);
}

std::span<const COccluder> COccluderSet::GetAll() {
    return occluders;
}

// Takes lengthB before lengthA, the reverse of their order in COccluder. Signs of the sizes are
// dropped, as the face tests need positive half sizes.
void COccluderSet::Add(float x, float y, float z, float lengthB, float lengthA, float height, float degrees) {
    constexpr auto narrow = SaturatingCast<int16_t, float>;
    Append({narrow(std::abs(lengthA)), narrow(std::abs(lengthB)), narrow(std::abs(height)), narrow(x), narrow(y),
            narrow(z), ToAngleSteps(degrees)});
}

// Cleared before the area test, so that indoors the queries find nothing and answer false. The
// sweep goes first, so a box just found near is projected in the same update.
void COccluderSet::UpdateActive() {
    active.clear();
    if (gCurrentArea == kOutdoorArea) {
        SweepFarList();
        ProjectNearList();
        DropHiddenOccluders();
    }
}

bool COccluderSet::IsEntityOccluded(const CEntity& entity) {
    if (active.empty()) {
        return false;
    }
    const CBox3D& own = entity.GetColModel().boundingBox;
    const CBox3D box{entity.matrix.TransformPoint(own.min), entity.matrix.TransformPoint(own.max)};
    return IsOccluded(entity.GetBoundCentre(), 0.85f * entity.GetBoundRadius(), 0.9f * entity.GetBoundRadius(), &box);
}

// Without a box to fall back on, the whole radius has to fit inside one outline.
bool COccluderSet::IsSphereOccluded(const CVector& centre, float radius) {
    return IsOccluded(centre, 0.85f * radius, radius, nullptr);
}

bool COccluderSet::IsBoxOccluded(const CVector& centre, const CVector& size) {
    const CBox3D box{centre - size / 2.0f, centre + size / 2.0f};
    // Length is the diagonal: for a diagonal of 10 the margin radius is 2.5 and the reach 2.125,
    // which is 0.85 of it.
    return IsOccluded(centre, 0.2125f * size.Length(), 0.25f * size.Length(), &box);
}
