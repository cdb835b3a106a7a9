// Glass that cracks and breaks: panes of the map and props, and the windscreens of cars.
#include "effects/scenery/GlassShards.h"

#include "audio/PositionalSound.h"
#include "base/FrameTimer.h"
#include "base/Random.h"
#include "effects/particles/ParticlePool.h"
#include "effects/scenery/GlassState.h"
#include "vehicles/Vehicle.h"
#include "world/ModelTraits.h"
#include "world/Pools.h"
#include "world/Sector.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionModel.h"
#include "world/collision/CollisionTests.h"
#include "world/objects/Object.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace glass {
// The one state behind both updating and drawing: the pool of pieces, the centroids of the pattern
// and the list of windows to draw.
GlassState gGlass;
} // namespace glass

namespace {

using glass::CGlassPiece;
using glass::gGlass;
using BreakType = CGlassShards::BreakType;

constexpr float kGroundFallback = 2.0f; ///< Below the corner, where there is no ground under it.
constexpr float kCellRounding = 0.75f;
// Per side, so a pane breaks into nine cells at most, each with one full set of pattern triangles.
constexpr int kMostCells = 3;
// Times a Spread of -64 to 63, this varies the speed by about 0.096 either way.
constexpr float kSpreadPerStep = 0.0015f;
constexpr float kSpinPerStep = 0.002f;
// Serves twice in CreatePieces: as the smallest push that counts and as a squared distance, where
// it means 0.01 units.
constexpr float kLeastPush = 0.0001f;
constexpr float kSpreadMsPerUnit = 100.0f; ///< A spreading break reaches a piece this much later per unit.
constexpr float kGravity = 0.02f;
constexpr float kSlowGravity = 0.01f;
constexpr float kSlowShare = 0.35f;
constexpr float kHardImpulse = 300.0f;
constexpr float kCrackImpulse = 50.0f;
constexpr float kBreakPush = 0.1f;
constexpr float kSmashRange = 10.0f;
constexpr float kCrackRange = 30.0f;
constexpr float kBlastSpeed = 0.3f;
// Well above kHardImpulse, so a blast takes the branch where the whole pane goes at once.
constexpr float kBlastImpulse = 10000.0f;
constexpr uint32_t kHitIntervalMs = 1000;
constexpr float kSearchHalfSide = 30.0f;
constexpr float kNearestGlass = 20.0f;
constexpr int kFragments = 4;
constexpr uint32_t kFragmentLifeMs = 500;

void Play(ePositionalSoundId sound, const CVector& at) {
    CPositionalSound::Create(sound, at);
}

bool IsCracked(const CObject& window) {
    return window.objectFlags.Test(ObjectFlag::GlassCracked);
}

bool IsSmashed(const CObject& window) {
    return window.objectFlags.Test(ObjectFlag::GlassSmashed);
}

// Clearing the collision flag does more than let things pass: the functions for cracks, shots,
// explosions and touches all test it and so leave a broken pane alone.
void MarkSmashed(CObject& window) {
    window.objectFlags.Set(ObjectFlag::GlassSmashed);
    window.flags.Clear(EntityFlag::Collidable);
    window.flags.Clear(EntityFlag::Visible);
}

// Gives -64 to 63, evenly spread if the low bits of the draw are.
int Spread() {
    return (Random_Next() & 127) - 64;
}

/// A pane of two triangles: the corner at its lowest, the first edge upwards and the second across.
struct Pane {
    CVector corner;
    CVector up;
    CVector across;
};

// Takes the box around the first four vertices in model space and turns it into a corner and two
// edges in the world. The upward edge is set straight along world z, so the result fits panes that
// stand upright. Models with too few triangles or vertices give no pane.
std::optional<Pane> PaneOf(const CObject& window) {
    const CCollisionModel& model = window.GetColModel();
    if (model.triangles.size() < 2 || model.vertices.size() < 4) {
        return std::nullopt;
    }
    CVector low(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                std::numeric_limits<float>::max());
    // Starts at the lowest value on each axis, so the first vertex replaces both bounds.
    CVector high = -low;
    for (size_t k = 0; k < 4; ++k) {
        const CVector point = model.vertices[k].Get();
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], point[axis]);
            high[axis] = std::max(high[axis], point[axis]);
        }
    }
    const CVector corner = window.matrix.TransformPoint(low);
    // Subtracting the corner removes the object's position and leaves only the turned edge. A box
    // from (-1, 0, 0) to (1, 0, 2) gives an upward edge of (0, 0, 2) and an edge across of length
    // 2.
    return Pane{corner, {0.0f, 0.0f, high.z - low.z}, window.matrix.TransformPoint({high.x, high.y, low.z}) - corner};
}

// Adds 0.75 and cuts off the fraction, so a second cell starts at a length of 1.25. With
// subdivision 1 and limit 3, 0.8 gives 1 cell, 2.5 gives 3 and 5 is held at 3. The result is at
// least 1, which CreatePieces needs for its divisions.
int CellsAlong(float length, int subdivision, int limit) {
    const int cells = subdivision * static_cast<int>(std::max(length + kCellRounding, 1.0f));
    return std::clamp(cells, 1, limit);
}

void Fragment(const CVector& at) {
    for (int k = 0; k < kFragments; ++k) {
        // One draw sets speed and size together. At 0 a fragment is 0.02 large and rises at 0.05;
        // near 1 it is almost 0.2 large and rises at almost 0.2. Sideways x and y are equal, so
        // fragments fly along one diagonal.
        const float r = Random_Float();
        const CVector velocity(0.7f * r - 0.35f, 0.7f * r - 0.35f, 0.15f * r + 0.05f);
        // Widened to 64 bits before the multiplication, which would overflow 32 bits. Draws from 0
        // to 2^31 - 1 give a spin of -40 to 39.
        const auto spin = static_cast<int16_t>(static_cast<int64_t>(Random_Next()) * 80 / (int64_t{1} << 31) - 40);
        // Successive fragments step through frames 0 to 3, so the four of one landing all start on
        // different ones.
        const auto frame = static_cast<uint8_t>((++gGlass.fragmentCounter) & 3);
        CParticlePool::AddParticleFull(eParticleType::Debris, at, velocity, {255, 255, 255, 255},
                                       {.size = 0.02f + 0.18f * r,
                                        .lifetimeMs = static_cast<int32_t>(kFragmentLifeMs),
                                        .rotationSpeed = spin,
                                        .angle = 0,
                                        .startFrame = frame});
    }
}

// Moves one piece by a time step, turns it, and frees its slot when it drops below the ground
// level stored at its creation.
void UpdatePiece(CGlassPiece& piece) {
    // A piece of a spreading break hangs in place until its start time. The signed difference
    // stays right when the millisecond counter wraps.
    if (static_cast<int32_t>(CFrameTimer::gameTime - piece.startTime) < 0) {
        return;
    }
    const float step = CFrameTimer::timeStep;
    if (piece.slow) {
        // Slow pieces cover 35 percent of their velocity and fall with half the gravity. The
        // velocity itself stays unscaled, so FirstPiece reports the full value.
        piece.placement.position += piece.velocity * (kSlowShare * step);
        piece.velocity.z -= kSlowGravity * step;
    } else {
        piece.placement.position += piece.velocity * step;
        piece.velocity.z -= kGravity * step;
    }
    // Adding the cross product turns a row by a small angle and makes it slightly longer.
    // GlintIntensity normalises the forward row before using it.
    for (CVector* row : {&piece.placement.right, &piece.placement.forward, &piece.placement.up}) {
        *row += CrossProduct(piece.spin, *row);
    }
    if (piece.placement.position.z < piece.groundLevel) {
        piece.inUse = false;
        // The sound and the fragments are placed on the ground itself, not where the last step
        // carried the piece below it.
        const CVector landing(piece.placement.position.x, piece.placement.position.y, piece.groundLevel);
        Play(ePositionalSoundId::GlassShardLanding, landing);
        if (!piece.slow) {
            Fragment(landing);
        }
    }
}

void BreakPane(CObject& window, const Pane& pane, BreakType type, const CVector& velocity, const CVector& centre,
               bool oneCell) {
    CGlassShards::CreatePieces(type, pane.corner, pane.up, pane.across, velocity, centre, true, oneCell, kBreakPush, 1,
                               false);
    MarkSmashed(window);
}

/// Whether the sphere touches any triangle of the object's model.
bool SphereTouches(const CObject& window, const CVector& point, float radius) {
    const CCollisionModel& model = window.GetColModel();
    // The sphere is moved into model space once, which saves moving every triangle into the world.
    // The radius is passed on as it is, so this counts on a matrix without scaling.
    const CSphere3D sphere{window.matrix.InverseTransformPoint(point), radius};
    const auto planes = model.UsePlanes();
    bool touched = false;
    // Bounded by both counts, as each triangle is tested together with the plane of the same
    // index.
    for (size_t k = 0; k < model.triangles.size() && k < planes.size(); ++k) {
        touched |= CCollisionTests::SphereTouchesTriangle(sphere, {model.vertices.data(), model.vertices.size()},
                                                          model.triangles[k], planes[k]);
    }
    return touched;
}

/// The first two glass triangles of a vehicle's model, as the six corners in the world.
bool WindscreenCorners(const CVehicle& vehicle, std::array<CVector, 6>& corners, CVector& normal) {
    // Returns false when there are fewer than two glass triangles or a vertex index is out of
    // range; the corners may be partly filled by then and must not be used.
    const CCollisionModel& model = vehicle.GetColModel();
    const auto planes = model.UsePlanes();
    int found = 0;
    for (size_t k = 0; k < model.triangles.size() && found < 2; ++k) {
        const CCollisionTriangle& triangle = model.triangles[k];
        if (triangle.surface != SurfaceKind::Glass) {
            continue;
        }
        // Only the first glass triangle sets the normal. If it has no plane, the value that the
        // caller put in stays, so the caller has to start with a usable one. A direction is
        // rotated only, without the vehicle's position.
        if (found == 0 && k < planes.size()) {
            normal = vehicle.matrix.RotateVector(planes[k].Normal());
        }
        const std::array<uint16_t, 3> indices = {triangle.a, triangle.b, triangle.c};
        for (size_t c = 0; c < 3; ++c) {
            if (indices[c] >= model.vertices.size()) {
                return false;
            }
            corners[3 * static_cast<size_t>(found) + c] =
                vehicle.matrix.TransformPoint(model.vertices[indices[c]].Get());
        }
        ++found;
    }
    return found == 2;
}

bool IsGlassObject(const CObject& object) {
    return IsWindowGlassModel(object.modelIndex);
}

} // namespace

// Has to run before any glass breaks: CreatePieces and RenderPiece both place pieces by the
// centroids worked out here.
void CGlassShards::Init() {
    for (CGlassPiece& piece : gGlass.pieces) {
        piece = {};
    }
    gGlass.windowCount = 0;
    gGlass.envMap.Find("glass_envmap");
    for (size_t k = 0; k < glass::kPattern.size(); ++k) {
        const auto& corners = glass::kPattern[k];
        gGlass.centroids[k] = {(corners[0].u + corners[1].u + corners[2].u) / 3.0f,
                               (corners[0].v + corners[1].v + corners[2].v) / 3.0f};
    }
}

// Cuts the rectangle spanned from the corner by a and b into n by m cells and fills each cell with
// the triangles of the pattern. a is meant as the upward edge and b as the one across. Each piece
// takes a free slot in the pool and then belongs to UpdatePiece and RenderPiece.
void CGlassShards::CreatePieces(BreakType type, const CVector& corner, const CVector& a, const CVector& b,
                                const CVector& velocity, const CVector& centre, bool layer, bool oneCell, float push,
                                int subdivision, bool slow) {
    bool found = false;
    // Measured once, below the corner, and used for every piece, so all of them land at one height
    // even over uneven ground.
    float ground = CWorldGrid::GroundHeightBelow(corner, &found);
    if (!found) {
        ground = corner.z - kGroundFallback;
    }
    const int limit = oneCell ? 1 : kMostCells;
    const int n = CellsAlong(a.Length(), subdivision, limit);
    const int m = CellsAlong(b.Length(), subdivision, limit);
    // The cells share the edge evenly: a length of 5 gives three cells of about 1.67 each.
    const float cellA = a.Length() / static_cast<float>(n);
    const float cellB = b.Length() / static_cast<float>(m);
    // The fallback directions only matter for an edge without length, which has nothing to
    // normalise.
    const CVector alongA = a.NormalisedOr({0.0f, 0.0f, 1.0f});
    const CVector alongB = b.NormalisedOr({1.0f, 0.0f, 0.0f});
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < m; ++j) {
            for (int k = 0; k < glass::kTriangles; ++k) {
                const auto free = std::find_if(gGlass.pieces.begin(), gGlass.pieces.end(),
                                               [](const CGlassPiece& piece) { return !piece.inUse; });
                // With the pool full the piece is left out, so a break in a busy scene shows fewer
                // pieces but still goes ahead.
                if (free == gGlass.pieces.end()) {
                    continue;
                }
                CGlassPiece& piece = *free;
                const glass::PatternCorner& c = gGlass.centroids[static_cast<size_t>(k)];
                piece.triangle = static_cast<uint8_t>(k);
                // These two rows carry the size of the cell, so the matrix stretches the unit
                // pattern to fit it. Only the forward row has length one.
                piece.placement.right = alongB * cellB;
                piece.placement.up = alongA * cellA;
                piece.placement.forward =
                    CrossProduct(piece.placement.right, piece.placement.up).NormalisedOr({1.0f, 0.0f, 0.0f});
                // The centre of the piece: its centroid within the pattern plus the number of the
                // cell, times the cell size. In column 1 with cells of 0.5, a centroid at u = 0.4
                // lies 0.7 along the edge.
                piece.placement.position = corner + alongB * ((c.u + static_cast<float>(j)) * cellB) +
                                           alongA * ((c.v + static_cast<float>(i)) * cellA);
                const float spreadX = static_cast<float>(Spread()) * kSpreadPerStep;
                const float spreadY = static_cast<float>(Spread()) * kSpreadPerStep;
                // Only the horizontal speed is varied; the vertical one is passed on as given.
                piece.velocity = {velocity.x + spreadX, velocity.y + spreadY, velocity.z};
                if (push > kLeastPush) {
                    const CVector away = piece.placement.position - centre;
                    // A piece within 0.01 units of the centre has no clear direction away from it
                    // and is pushed along +x.
                    const CVector direction =
                        away.LengthSquared() <= kLeastPush ? CVector(1.0f, 0.0f, 0.0f) : away.Normalised();
                    piece.velocity += direction * push;
                }
                const float spinX = static_cast<float>(Spread()) * kSpinPerStep;
                const float spinY = static_cast<float>(Spread()) * kSpinPerStep;
                const float spinZ = static_cast<float>(Spread()) * kSpinPerStep;
                piece.spin = {spinX, spinY, spinZ};
                piece.startTime = CFrameTimer::gameTime;
                // Only this type delays its pieces. One that is 2.5 units from the centre starts
                // 250 ms late, so the pane falls apart from the point of the hit outwards.
                if (type == BreakType::Spreading) {
                    const float delay = kSpreadMsPerUnit * Distance(centre, piece.placement.position);
                    // The clamp keeps the delay within what the conversion to an unsigned integer
                    // can hold.
                    piece.startTime += static_cast<uint32_t>(std::clamp(delay, 0.0f, 1.0e9f));
                }
                piece.groundLevel = ground;
                piece.layer = layer;
                // The length of the cell along a, which RenderPiece uses to scale the layer
                // texture in both directions.
                piece.textureScale = cellA;
                piece.slow = slow;
                piece.inUse = true;
            }
        }
    }
}

// Breaks a pane once; a pane already smashed is left alone. An impulse above 300 drops all pieces
// together with the louder smash, and anything less lets the break spread from the point.
void CGlassShards::BreakWindowAt(CObject& window, const CVector& velocity, const CVector& point, bool oneCell,
                                 float impulse) {
    if (IsSmashed(window)) {
        return;
    }
    window.objectFlags.Set(ObjectFlag::GlassCracked);
    // Only a model of exactly two triangles throws pieces and makes a sound here. Others go
    // straight to being smashed, so they vanish silently.
    if (const std::optional<Pane> pane = PaneOf(window); pane && window.GetColModel().triangles.size() == 2) {
        const bool hard = impulse > kHardImpulse;
        Play(hard ? ePositionalSoundId::GlassSmash : ePositionalSoundId::GlassBreak, window.GetPosition());
        CreatePieces(hard ? BreakType::AtOnce : BreakType::Spreading, pane->corner, pane->up, pane->across, velocity,
                     point, true, oneCell, kBreakPush, 1, false);
    }
    MarkSmashed(window);
}

// Damage that stops at a crack. An impulse of exactly 50 is not enough, and a second knock does
// not repeat the sound.
void CGlassShards::CrackWindow(CObject& window, float impulse) {
    if (impulse > kCrackImpulse && window.IsCollidable() && !IsCracked(window)) {
        Play(ePositionalSoundId::GlassCrack, window.GetPosition());
        window.objectFlags.Set(ObjectFlag::GlassCracked);
    }
}

void CGlassShards::ShatterWindowByShot(CEntity* entity, const CVector& point) {
    CObject* object = entity != nullptr ? entity->AsObject() : nullptr;
    if (object == nullptr || !IsGlassObject(*object) || !object->IsCollidable() || IsCracked(*object)) {
        return;
    }
    CObject& window = *object;
    Play(ePositionalSoundId::GlassCrack, window.GetPosition());
    window.objectFlags.Set(ObjectFlag::GlassCracked);
    // The zero impulse picks the spreading break, centred on the bullet hole, so the glass nearest
    // to it falls first. The pieces get no speed from the shot, only the outward push.
    BreakWindowAt(window, {}, point, false, 0.0f);
}

void CGlassShards::BreakWindowsNearExplosion(CObject& window, const CVector& explosion) {
    if (!window.IsCollidable()) {
        return;
    }
    const CVector away = window.GetPosition() - explosion;
    const float distance = away.Length();
    // Closer than 10 units the pane breaks; from 10 up to 30 it only cracks, without a sound;
    // beyond that nothing happens.
    if (distance < kSmashRange) {
        // A blast at the pane itself has no direction: its pieces get no push from it.
        const CVector velocity = distance > 0.0f ? away * (kBlastSpeed / distance) : CVector();
        // One cell per pane keeps the number of pieces low when a blast takes many panes together.
        // The centre is the pane's own position, so the pieces also fly apart.
        BreakWindowAt(window, velocity, window.GetPosition(), true, kBlastImpulse);
    } else if (distance < kCrackRange) {
        window.objectFlags.Set(ObjectFlag::GlassCracked);
    }
}

// The first touch cracks a pane, and a touch at least a second later breaks it. The interval is
// shared by all glass, not kept for each pane.
void CGlassShards::HitGlassObjectsNearPoint(const CVector& point, float radius) {
    // The unsigned difference stays right when the counter wraps.
    if (CFrameTimer::gameTime - gGlass.lastHitTime < kHitIntervalMs) {
        return;
    }
    if (CPools::ObjectPool == nullptr) {
        return;
    }
    // The loop does not stop at the first hit, so one call can crack or break several panes that
    // the sphere touches.
    for (CObject* object : CPools::ObjectPool->Descending()) {
        if (!IsGlassObject(*object) || !object->IsCollidable() || object->GetColModel().triangles.size() < 2 ||
            !SphereTouches(*object, point, radius)) {
            continue;
        }
        // Set only on a hit; calls that touch nothing do not hold back the next one.
        gGlass.lastHitTime = CFrameTimer::gameTime;
        if (!IsCracked(*object)) {
            Play(ePositionalSoundId::GlassCrack, object->GetPosition());
            object->objectFlags.Set(ObjectFlag::GlassCracked);
            continue;
        }
        Play(ePositionalSoundId::GlassBreak, object->GetPosition());
        if (const std::optional<Pane> pane = PaneOf(*object)) {
            BreakPane(*object, *pane, BreakType::Spreading, {}, point, false);
        } else {
            // Without a usable pane there are no pieces to throw, but the window still has to go.
            MarkSmashed(*object);
        }
    }
}

// Fits a rectangle around the two glass triangles and breaks that. A vehicle without such a pair
// is left as it is, without a sound.
void CGlassShards::SmashWindscreen(CVehicle& vehicle) {
    std::array<CVector, 6> corners{};
    CVector normal(0.0f, 1.0f, 0.0f);
    if (!WindscreenCorners(vehicle, corners, normal)) {
        return;
    }
    // Two directions within the glass. With right (1, 0, 0), up (0, 0, 1) and normal (0, 1, 0), p
    // comes out as (0, 0, 1), up the glass, and q as (1, 0, 0), across it.
    const CVector p = CrossProduct(vehicle.GetRight(), normal).NormalisedOr({1.0f, 0.0f, 0.0f});
    const CVector q = CrossProduct(normal, vehicle.GetUp()).NormalisedOr({1.0f, 0.0f, 0.0f});
    size_t cornerIndex = 0;
    float highestP = -std::numeric_limits<float>::max();
    float highestQ = -std::numeric_limits<float>::max();
    for (size_t k = 0; k < corners.size(); ++k) {
        const float onP = DotProduct(corners[k], p);
        const float onQ = DotProduct(corners[k], q);
        highestP = std::max(highestP, onP);
        highestQ = std::max(highestQ, onQ);
        // The smallest sum of both measures marks the corner that is lowest along p and q
        // together, from which both edges run in the positive direction.
        if (onP + onQ < DotProduct(corners[cornerIndex], p) + DotProduct(corners[cornerIndex], q)) {
            cornerIndex = k;
        }
    }
    const CVector& corner = corners[cornerIndex];
    // Each edge reaches from the corner to the farthest point in its direction, so for a tapered
    // windscreen the rectangle is somewhat larger than the glass.
    const CVector a = p * (highestP - DotProduct(corner, p));
    const CVector b = q * (highestQ - DotProduct(corner, q));
    // The pieces move with the vehicle and are pushed from the middle of the rectangle. Doubled
    // subdivision makes them smaller, and they are slow, which also means no fragments on landing.
    CreatePieces(BreakType::Windscreen, corner, a, b, vehicle.moveSpeed, corner + a / 2.0f + b / 2.0f, false, false,
                 kBreakPush, 2, true);
    Play(ePositionalSoundId::GlassSmash, vehicle.GetPosition());
}

// Looks only at the nearest window glass within 20 units. A smashed pane does not count if an
// unbroken one is closer.
bool CGlassShards::IsGlassBrokenNear(float x, float y, float z) {
    const CVector point(x, y, z);
    // Goes before the scan, because Stamp then decides for each entity whether this scan still has
    // to look at it.
    CWorldGrid::AdvanceScanCode();
    const CEntity* nearest = nullptr;
    float best = kNearestGlass;
    const CSectorRange range =
        CSectorRange::Within(x - kSearchHalfSide, y - kSearchHalfSide, x + kSearchHalfSide, y + kSearchHalfSide);
    CWorldGrid::ForEachSector(range, [&](CSector& sector) {
        for (SectorList list :
             {SectorList::Objects, SectorList::ObjectsOverlap, SectorList::Dummies, SectorList::DummiesOverlap}) {
            for (CEntity* entity : sector[list]) {
                if (!CWorldGrid::Stamp(*entity) || !IsWindowGlassModel(entity->modelIndex)) {
                    continue;
                }
                const float distance = Distance(entity->GetPosition(), point);
                // Starting from 20 and testing for less, this leaves out glass at exactly that
                // distance; of two equally near ones the first is kept.
                if (distance < best) {
                    best = distance;
                    nearest = entity;
                }
            }
        }
    });
    // The lists searched include dummies. If the nearest entry is not an object, the answer is
    // false.
    const CObject* object = nearest != nullptr ? nearest->AsObject() : nullptr;
    return object != nullptr && IsSmashed(*object);
}

void CGlassShards::Update() {
    for (CGlassPiece& piece : gGlass.pieces) {
        if (piece.inUse) {
            UpdatePiece(piece);
        }
    }
}

// Windows beyond the limit are simply not drawn this time. The list stores bare pointers and does
// not own them, so a window must stay alive until Render has used and emptied it.
void CGlassShards::RegisterWindowForDraw(CObject& window) {
    if (gGlass.windowCount < kMaxWindows) {
        gGlass.windows[static_cast<size_t>(gGlass.windowCount++)] = &window;
    }
}

// Counts pieces that still wait for their start time as well as those already falling.
int CGlassShards::CountPieces() {
    return static_cast<int>(std::count_if(gGlass.pieces.begin(), gGlass.pieces.end(),
                                          [](const CGlassPiece& piece) { return piece.inUse; }));
}

// The first in the order of the pool, which need not be the oldest, as freed slots are filled
// again from the front. The view is left untouched when there is no piece.
bool CGlassShards::FirstPiece(PieceView& view) {
    for (const CGlassPiece& piece : gGlass.pieces) {
        if (piece.inUse) {
            view = {piece.placement, piece.velocity, piece.startTime, piece.slow};
            return true;
        }
    }
    return false;
}

// Does not look at whether the slot is in use: a landed piece keeps its old time until the slot is
// filled again. An index outside the pool gives 0.
uint32_t CGlassShards::StartTimeOf(int index) {
    return index >= 0 && index < kMaxPieces ? gGlass.pieces[static_cast<size_t>(index)].startTime : 0;
}
