// Litter about the camera: 32 pieces that rest, hop along a fixed curve, and are recycled behind the camera.
#include "effects/scenery/WindBlownLitter.h"

#include "base/FrameTimer.h"
#include "base/Random.h"
#include "control/camera/Camera.h"
#include "effects/EffectDrawing.h"
#include "effects/TimeCycle.h"
#include "effects/marks/EffectShader.h"
#include "effects/sky/WeatherCycle.h"
#include "frontend/Stats.h"
#include "render/renderer/AttributeZones.h"
#include "render/scene/SceneImmediate.h"
#include "render/scene/SceneRenderState.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionModel.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using PieceState = CWindBlownLitter::PieceState;

constexpr int kPieces = CWindBlownLitter::kPieces;
constexpr int kGroups = 4;
constexpr int kPiecesPerGroup = kPieces / kGroups;
constexpr std::array<const char*, kGroups> kTextureNames = {"gameleaf01_64", "gameleaf02_64", "newspaper01_64",
                                                            "newspaper02_64"};
// Applied once per Update whatever the time step, so a full fade takes 255 / 5 = 51 updates.
constexpr int kFadeStep = 5;
constexpr float kSpawnDistance = 18.0f; ///< Plus up to one unit.
// Turns a random byte into an angle: 255 gives about 6.256, just short of kFullTurn.
constexpr float kRadiansPerStep = 0.02453125f;
// Multiplied by -128 to 127, this spreads the direction by about 0.8 radians to either side.
constexpr float kHeadingSpread = 0.00625f;
constexpr float kAboveGround = 0.1f;
constexpr float kSpinPerStep = 0.04f;
constexpr float kFullTurn = 6.28f;
// Not less than the farthest spawn distance, 18 + 1, so a new piece is not freed at once. It also
// lies beyond kDrawDistance, so pieces appear and are freed out of sight.
constexpr float kRecycleDistance = 19.0f;
constexpr float kDrawDistance = 18.0f;
constexpr float kFadeStart = 16.5f;
constexpr float kHalfSize = 0.2f;
constexpr int kCurvePoints = 17;
constexpr uint32_t kCurveSteps = 16;

constexpr std::array<float, kCurvePoints> kProgressCurve1 = {
    0.0f, 0.05f, 0.12f, 0.25f, 0.42f, 0.57f, 0.68f, 0.8f, 0.86f, 0.9f, 0.93f, 0.95f, 0.96f, 0.97f, 0.98f, 0.99f, 1.0f};
// Overshoots the destination by up to 18 percent and drifts back to it. The last value must be 1,
// or the piece would jump when it lands.
constexpr std::array<float, kCurvePoints> kProgressCurve2 = {
    0.0f, 0.05f, 0.12f, 0.25f, 0.42f, 0.57f, 0.68f, 0.8f, 0.95f, 1.1f, 1.15f, 1.18f, 1.15f, 1.1f, 1.05f, 1.03f, 1.0f};
// Multiplied by the lift of the hop. It must end at 0 so that the piece comes down exactly on its
// target height.
constexpr std::array<float, kCurvePoints> kHeightCurve = {0.15f, 0.35f, 0.6f, 0.9f,  1.2f, 1.25f, 1.3f, 1.2f, 1.1f,
                                                          0.95f, 0.8f,  0.6f, 0.45f, 0.3f, 0.2f,  0.1f, 0.0f};

// The wind and the vehicles.
constexpr float kWindHop = 3.0f;      ///< Displacement per unit of wind, on x and on y.
constexpr uint32_t kWindHopMs = 1000; ///< Plus 1,500 ms per unit of wind.
constexpr float kWindHopMsPerWind = 1500.0f;
constexpr float kWindLift = 0.2f;
constexpr float kSearchAbove = 3.0f;
constexpr float kStirRange = 20.0f;
constexpr float kLeastStirSpeed = 0.05f;
constexpr float kStrongStir = 0.15f;
constexpr uint32_t kStirHopMs = 2000;
constexpr float kStirMovePerSpeed = 25.0f;
constexpr float kStirLiftPerSpeed = 3.0f;

enum class Curve : uint8_t { Drift = 1, Swept = 2 };

struct LitterPiece {
    CVector position;        ///< Resting point, or the start of a hop.
    CVector currentPosition; ///< Where it is during a hop.
    float targetHeight = 0.0f;
    PieceState state = PieceState::Free;
    Curve curve = Curve::Drift;
    uint32_t startTime = 0; ///< Game ms.
    uint32_t duration = 0;  ///< Ms.
    float lift = 0.0f;
    CVector2D move;     ///< Horizontal displacement of the hop.
    float angle = 0.0f; ///< Radians, 0 to 6.28.
    bool visibleHere = false;
    bool visibleThere = false;
};

struct LitterState {
    std::array<LitterPiece, kPieces> pieces{};
    // Each piece is in the list of its state. Nodes 32 and up are the head and tail of the free, resting and
    // moving lists, in that order.
    std::array<int8_t, kPieces + 6> next{};
    std::array<int8_t, kPieces + 6> previous{};
    std::array<EffectTexture, kGroups> textures;
    bool hidden = false;
    int alpha = 255;
};

LitterState gLitter;

int Random8() {
    return Random_Next() & 0xFF;
}

/// Open ground only: a covered zone hides the litter.
bool IsOpenAt(const CVector& point) {
    return (CAttributeZones::GetFlagsAt(point) & ZoneAttribute::Sheltered) == 0;
}

// Relies on the numeric values of PieceState: Free has head 32 and tail 33, Resting 34 and 35,
// Moving 36 and 37.
int8_t HeadOf(PieceState list) {
    return static_cast<int8_t>(kPieces + 2 * static_cast<int>(list));
}

int8_t TailOf(PieceState list) {
    return static_cast<int8_t>(HeadOf(list) + 1);
}

// The piece must be an element of gLitter.pieces and not a copy, because the index comes from its
// address.
int8_t IndexOf(const LitterPiece& piece) {
    return static_cast<int8_t>(&piece - gLitter.pieces.data());
}

// Needs no test for the ends of a list, since a piece always stands between a head and a tail. The
// node keeps its own old links until InsertAfter overwrites them.
void Unlink(int8_t node) {
    gLitter.next[static_cast<size_t>(gLitter.previous[static_cast<size_t>(node)])] =
        gLitter.next[static_cast<size_t>(node)];
    gLitter.previous[static_cast<size_t>(gLitter.next[static_cast<size_t>(node)])] =
        gLitter.previous[static_cast<size_t>(node)];
}

void InsertAfter(int8_t before, int8_t node) {
    const int8_t after = gLitter.next[static_cast<size_t>(before)];
    gLitter.next[static_cast<size_t>(node)] = after;
    gLitter.previous[static_cast<size_t>(node)] = before;
    gLitter.next[static_cast<size_t>(before)] = node;
    gLitter.previous[static_cast<size_t>(after)] = node;
}

/// Moves the piece from the list of its state to the front of another.
void MoveToList(LitterPiece& piece, PieceState list) {
    const int8_t node = IndexOf(piece);
    Unlink(node);
    InsertAfter(HeadOf(list), node);
    // State and list have to change together: Update walks the lists, while Count, Recycle and the
    // drawing go by the state.
    piece.state = list;
}

// Empties the three lists, then appends the pieces to the free list in index order. Piece states
// are not touched, so Init sets them to Free beforehand.
void ResetLists() {
    for (const PieceState list : {PieceState::Free, PieceState::Resting, PieceState::Moving}) {
        gLitter.next[static_cast<size_t>(HeadOf(list))] = TailOf(list);
        gLitter.previous[static_cast<size_t>(TailOf(list))] = HeadOf(list);
    }
    for (int8_t node = 0; node < kPieces; ++node) {
        InsertAfter(gLitter.previous[static_cast<size_t>(TailOf(PieceState::Free))], node);
    }
}

LitterPiece* FirstFree() {
    const int8_t first = gLitter.next[static_cast<size_t>(HeadOf(PieceState::Free))];
    return first == TailOf(PieceState::Free) ? nullptr : &gLitter.pieces[static_cast<size_t>(first)];
}

// Lays out at most one free piece per call. Without a free piece or without ground at the chosen
// point nothing changes, and the next update tries again with new random numbers.
void Spawn() {
    LitterPiece* piece = FirstFree();
    if (piece == nullptr) {
        return;
    }
    const CVector& camera = gCamera.GetPosition();
    const float distance = kSpawnDistance + static_cast<float>(Random8()) / 255.0f;
    // The lowest bit picks the kind of direction: odd numbers take any direction, even ones stay
    // within 0.8 radians of the camera's heading. In this way more litter lands where the camera
    // is facing.
    const int n = Random_Next();
    const float direction = (n & 1) != 0 ? static_cast<float>(Random8()) * kRadiansPerStep
                                         : gCamera.m_heading + static_cast<float>((n & 0xFF) - 128) * kHeadingSpread;
    CVector point(camera.x + std::sin(direction) * distance, camera.y + std::cos(direction) * distance, camera.z);
    bool found = false;
    // The search starts from the camera's height. The offset is added even when no ground was
    // found, but then the point is thrown away below.
    point.z = CWorldGrid::GroundHeightBelow(point, &found) + kAboveGround;
    if (!found) {
        return;
    }
    piece->position = point;
    // Kept equal to the resting point, because a piece that has just begun a hop is drawn from
    // here before MovePiece first runs for it.
    piece->currentPosition = point;
    piece->angle = static_cast<float>(Random8()) * kRadiansPerStep;
    piece->visibleHere = IsOpenAt(point);
    MoveToList(*piece, PieceState::Resting);
}

// Reads the point after step as well, so step may be 15 at most.
float Sample(const std::array<float, kCurvePoints>& curve, uint32_t step, float fraction) {
    return curve[step] + (curve[step + 1] - curve[step]) * fraction;
}

void MovePiece(LitterPiece& piece) {
    const uint32_t elapsed = CFrameTimer::gameTime - piece.startTime;
    // Landing is tested before the divisions below, so a duration of 0 cannot reach them, and step
    // stays below 16.
    if (elapsed >= piece.duration) {
        // The hop becomes the new resting place: displacement, height and openness of the
        // destination are taken over, so the next hop starts from there.
        piece.position += CVector(piece.move.x, piece.move.y, 0.0f);
        piece.position.z = piece.targetHeight;
        piece.currentPosition = piece.position;
        piece.visibleHere = piece.visibleThere;
        MoveToList(piece, PieceState::Resting);
        return;
    }
    // Splits the hop into 16 equal steps. At 700 of 2,000 ms, 11,200 / 2,000 gives step 5 and
    // fraction 0.6, so kProgressCurve1 yields 0.57 + 0.11 * 0.6 = 0.636.
    const uint32_t step = elapsed * kCurveSteps / piece.duration;
    const float fraction =
        static_cast<float>(elapsed * kCurveSteps - step * piece.duration) / static_cast<float>(piece.duration);
    const auto& progressCurve = piece.curve == Curve::Swept ? kProgressCurve2 : kProgressCurve1;
    const float progress = Sample(progressCurve, step, fraction);
    const float height = Sample(kHeightCurve, step, fraction);
    // The change in ground height is spread evenly over time, and the height curve adds its arc on
    // top of that slope.
    const float t = static_cast<float>(elapsed) / static_cast<float>(piece.duration);
    piece.currentPosition = {piece.position.x + progress * piece.move.x, piece.position.y + progress * piece.move.y,
                             height * piece.lift + piece.position.z + (piece.targetHeight - piece.position.z) * t};
    piece.angle += kSpinPerStep * CFrameTimer::timeStep;
    if (piece.angle > kFullTurn) {
        piece.angle -= kFullTurn;
    }
}

/// Starts a hop when there is ground at the destination.
void StartHop(LitterPiece& piece, CVector2D move, uint32_t duration, float lift, Curve curve) {
    // Searching from three units above the piece lets it hop onto ground that is higher than where
    // it lies.
    CVector destination(piece.position.x + move.x, piece.position.y + move.y, piece.position.z + kSearchAbove);
    bool found = false;
    const float ground = CWorldGrid::GroundHeightBelow(destination, &found);
    // Nothing in the piece has been written yet, so a hop without ground leaves it resting as
    // before.
    if (!found) {
        return;
    }
    destination.z = ground + kAboveGround;
    piece.move = move;
    piece.startTime = CFrameTimer::gameTime;
    piece.duration = duration;
    piece.lift = lift;
    piece.targetHeight = destination.z;
    piece.visibleThere = IsOpenAt(destination);
    piece.curve = curve;
    MoveToList(piece, PieceState::Moving);
}

// The mask is tested against the frame counter: 31 lets a gust through on every 32nd frame, 7 on
// every 8th, 1 on every 2nd and 0 on each frame.
uint32_t WindMask(float wind) {
    if (wind < 0.1f) {
        return 31;
    }
    if (wind < 0.4f) {
        return 7;
    }
    return wind < 0.7f ? 1 : 0;
}

void BlowInWind() {
    const float wind = CWeatherCycle::wind;
    if ((CFrameTimer::frameCounter & WindMask(wind)) != 0) {
        return;
    }
    // Masking picks an index from 0 to 31 only while kPieces is a power of two. If the chosen
    // piece is not resting, this gust moves nothing.
    LitterPiece& piece = gLitter.pieces[static_cast<size_t>(Random_Next() & (kPieces - 1))];
    if (piece.state == PieceState::Resting) {
        // A wind of 0.5 gives a hop of 1,000 + 750 = 1,750 ms that carries the piece 1.5 units on
        // x and on y.
        const auto duration = static_cast<uint32_t>(static_cast<float>(kWindHopMs) + kWindHopMsPerWind * wind);
        StartHop(piece, {kWindHop * wind, kWindHop * wind}, duration, kWindLift, Curve::Drift);
    }
}

void Recycle() {
    // Checks two pieces a frame, so all 32 take their turn within 16 frames. A frame counter of 5
    // looks at pieces 10 and 11.
    const size_t first = 2 * (CFrameTimer::frameCounter & 15);
    for (size_t index = first; index < first + 2; ++index) {
        LitterPiece& piece = gLitter.pieces[index];
        // A moving piece is left alone until it has landed, however far away it is.
        if (piece.state == PieceState::Resting &&
            DistanceSquared2D(piece.position, gCamera.GetPosition()) > kRecycleDistance * kRecycleDistance) {
            MoveToList(piece, PieceState::Free);
        }
    }
}

/// Where the piece is drawn and how opaque, 0 to 255, before the fade at the edge of the draw distance.
uint8_t AlphaOf(const LitterPiece& piece) {
    if (piece.state == PieceState::Resting) {
        return piece.visibleHere ? 255 : 0;
    }
    if (piece.visibleHere && piece.visibleThere) {
        return 255;
    }
    const float t =
        piece.duration == 0
            ? 1.0f
            : std::min(static_cast<float>(CFrameTimer::gameTime - piece.startTime) / static_cast<float>(piece.duration),
                       1.0f);
    // Fades between the openness at the start and at the destination. From open to covered ground,
    // a quarter of the way gives 255 * 0.75, cut to 191; covered at both ends gives 0.
    return static_cast<uint8_t>(255.0f * ((piece.visibleHere ? 1.0f - t : 0.0f) + (piece.visibleThere ? t : 0.0f)));
}

/// False when the piece is not drawn.
bool AddPiece(const LitterPiece& piece, std::array<SceneVertex3D, 4 * kPiecesPerGroup>& vertices, size_t& count) {
    const CVector& at = piece.state == PieceState::Moving ? piece.currentPosition : piece.position;
    const float distance = Distance2D(at, gCamera.GetPosition());
    if (piece.state == PieceState::Free || distance > kDrawDistance) {
        return false;
    }
    float alpha = AlphaOf(piece);
    if (distance > kFadeStart) {
        // Falls from full at 16.5 units to nothing at 18, so 17.25 units halves the alpha.
        alpha *= (kDrawDistance - distance) / (kDrawDistance - kFadeStart);
    }
    // Dividing by 512 rather than 255 keeps litter half transparent at most: 255 * 255 / 512 gives
    // 127.
    const auto vertexAlpha = static_cast<uint8_t>(static_cast<float>(gLitter.alpha) * alpha / 512.0f);
    const RgbaColour colour(127, 127, 127, vertexAlpha);
    const float s = kHalfSize * std::sin(piece.angle);
    const float c = kHalfSize * std::cos(piece.angle);
    // A flat square with sides of 0.4 units, turned about its centre. At angle 0 the corners are
    // (0.2, 0.2), (-0.2, 0.2), (0.2, -0.2) and (-0.2, -0.2), in the order of kUvs.
    const std::array<CVector2D, 4> corners = {{{s + c, c - s}, {s - c, c + s}, {-s + c, -c - s}, {-s - c, -c + s}}};
    constexpr std::array<CVector2D, 4> kUvs = {{{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}}};
    for (size_t k = 0; k < corners.size(); ++k) {
        vertices[count++] = {kUvs[k].x, kUvs[k].y, colour, at.x + corners[k].x, at.y + corners[k].y, at.z};
    }
    return true;
}

void DrawGroup(int group) {
    std::array<SceneVertex3D, 4 * kPiecesPerGroup> vertices{};
    size_t count = 0;
    // The kind of litter follows from the slot: group 1 owns pieces 8 to 15, so a piece keeps its
    // group however often it is recycled.
    for (int index = group * kPiecesPerGroup; index < (group + 1) * kPiecesPerGroup; ++index) {
        AddPiece(gLitter.pieces[static_cast<size_t>(index)], vertices, count);
    }
    if (count == 0) {
        return;
    }
    std::array<uint16_t, 6 * kPiecesPerGroup> indices{};
    // Two triangles that share the edge between corners 1 and 2.
    constexpr std::array<uint16_t, 6> kQuad = {0, 1, 2, 1, 3, 2};
    // Divides evenly, since AddPiece writes either four vertices or none.
    const size_t quads = count / 4;
    for (size_t quad = 0; quad < quads; ++quad) {
        for (size_t k = 0; k < kQuad.size(); ++k) {
            indices[6 * quad + k] = static_cast<uint16_t>(4 * quad + kQuad[k]);
        }
    }
    if (SceneImmediate3D::Transform({vertices.data(), count})) {
        SceneImmediate3D::DrawIndexed(ScenePrimitive::TriangleList, {indices.data(), 6 * quads});
        SceneImmediate3D::End();
    }
}

/// Pieces just ahead of a moving vehicle, or just behind one that reverses, are swept along its way.
void StirLitterNear(const CVehicle& vehicle) {
    // Each vehicle is handled on one frame in four, and the low bits of its seed spread the
    // vehicles over those frames.
    if ((CFrameTimer::frameCounter & 3) != (vehicle.randomSeed & 3u)) {
        return;
    }
    const CVector& camera = gCamera.GetPosition();
    const CVector& at = vehicle.GetPosition();
    // Litter is kept near the camera, so vehicles farther off on either axis are dropped before
    // the costlier work.
    if (std::fabs(at.x - camera.x) > kStirRange || std::fabs(at.y - camera.y) > kStirRange) {
        return;
    }
    const CVector2D velocity(vehicle.moveSpeed.x, vehicle.moveSpeed.y);
    const float speed = std::sqrt(DotProduct(velocity, velocity));
    // Written as a negation so that a speed that is not a number is turned away as well.
    if (!(speed > kLeastStirSpeed)) {
        return;
    }
    const CBox3D& box = vehicle.GetColModel().boundingBox;
    const float length = box.max.y;
    const float width = box.max.x;
    const bool forwards = DotProduct2D(vehicle.moveSpeed, vehicle.GetForward()) >= 0.0f;
    const CVector2D sweep = velocity * kStirMovePerSpeed; // 25 times the speed, along the velocity
    for (LitterPiece& piece : gLitter.pieces) {
        if (piece.state != PieceState::Resting) {
            continue;
        }
        const CVector offset = piece.position - at;
        const float along = DotProduct2D(offset, vehicle.GetForward());
        const float across = std::fabs(DotProduct2D(offset, vehicle.GetRight()));
        // The zone runs from half to one and a half times the box's front extent: with a max.y of
        // 2.5, from 1.25 to 3.75 units ahead. When the vehicle reverses, the same range applies
        // behind it.
        const bool ahead = forwards ? along > 0.5f * length && along < 1.5f * length
                                    : along > -1.5f * length && along < -0.5f * length;
        if (!ahead || !(across < 1.5f * width)) {
            continue;
        }
        // Beyond the box's side the strength is halved, which affects only the threshold and the
        // curve; distance and lift use the full speed. At a speed of 0.2 the piece travels 5 units
        // with a lift of 0.6, on the Swept curve inside the width and on Drift outside it.
        const float strength = across > width ? speed * 0.5f : speed;
        if (strength > kLeastStirSpeed) {
            StartHop(piece, sweep, kStirHopMs, kStirLiftPerSpeed * speed,
                     strength > kStrongStir ? Curve::Swept : Curve::Drift);
        }
    }
}

} // namespace

void CWindBlownLitter::Init() {
    for (LitterPiece& piece : gLitter.pieces) {
        // The default state is Free, which matches the free list that ResetLists builds next.
        piece = {};
    }
    ResetLists();
    for (int index = 0; index < kGroups; ++index) {
        gLitter.textures[static_cast<size_t>(index)].Find(kTextureNames[static_cast<size_t>(index)]);
    }
    gLitter.hidden = false;
    gLitter.alpha = 255;
}

void CWindBlownLitter::Update() {
    gLitter.alpha = gLitter.hidden ? std::max(gLitter.alpha - kFadeStep, 0) : std::min(gLitter.alpha + kFadeStep, 255);
    // Once fully faded, the litter stands still while game time runs on. Hops that were under way
    // therefore end on the first update after it is shown again, if their time is up.
    if (gLitter.alpha == 0) {
        return;
    }
    Spawn();
    // A piece that lands moves to the resting list, so the next one is read first.
    for (int8_t node = gLitter.next[static_cast<size_t>(HeadOf(PieceState::Moving))];
         node != TailOf(PieceState::Moving);) {
        const int8_t following = gLitter.next[static_cast<size_t>(node)];
        MovePiece(gLitter.pieces[static_cast<size_t>(node)]);
        node = following;
    }
    BlowInWind();
    Recycle();
}

void CWindBlownLitter::Render() {
    UseWorldEffectShader(true);
    SetDefaultRenderStates();
    if (gLitter.alpha == 0 || (gTimeCycle != nullptr && gTimeCycle->overrideAmount > 0.0f)) {
        return;
    }
    BeginEffectStates({.blend = EffectBlend::Alpha, .depthWrite = false});
    SceneRenderState::Set(SceneState::FogEnable, true);
    for (int group = 0; group < kGroups; ++group) {
        // The last kind of litter shows only once the script has let it out.
        const int texture = group == kGroups - 1 && gStats.extraLitterShown == 0 ? group - 1 : group;
        // Only the texture is swapped: the pieces of the last group are still drawn, with the
        // texture of the group before.
        BindEffectTexture(GetTexture(texture));
        DrawGroup(group);
    }
    SceneRenderState::Set(SceneState::FogEnable, false);
    SceneRenderState::Set(SceneState::DepthWrite, false);
    SceneRenderState::Set(SceneState::BlendEnable, true);
}

// Sets only the direction of the fade; the alpha changes in the updates that follow.
void CWindBlownLitter::SetVisible(bool on) {
    gLitter.hidden = !on;
}

void CWindBlownLitter::StirNearVehicle(const CVehicle& vehicle) {
    StirLitterNear(vehicle);
}

SceneTexture* CWindBlownLitter::GetTexture(int index) {
    return index >= 0 && index < kGroups ? gLitter.textures[static_cast<size_t>(index)].Get() : nullptr;
}

int CWindBlownLitter::Count(PieceState state) {
    return static_cast<int>(std::count_if(gLitter.pieces.begin(), gLitter.pieces.end(),
                                          [state](const LitterPiece& piece) { return piece.state == state; }));
}

uint8_t CWindBlownLitter::EffectAlpha() {
    return static_cast<uint8_t>(gLitter.alpha);
}

uint8_t CWindBlownLitter::PieceAlpha(int piece) {
    return piece >= 0 && piece < kPieces ? AlphaOf(gLitter.pieces[static_cast<size_t>(piece)]) : 0;
}
