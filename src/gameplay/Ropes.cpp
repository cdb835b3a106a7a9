// The ropes: chains of points that hang from a top, swing, fall when let go, and are drawn as thin lines.
#include "gameplay/Ropes.h"

#include "base/FrameTimer.h"
#include "control/camera/Camera.h"
#include "display/Display.h"
#include "display/Shader.h"
#include "peds/CopPed.h"
#include "peds/population/PedPopulation.h"
#include "render/scene/SceneCamera.h"
#include "render/scene/SceneImmediate.h"
#include "render/scene/SceneRenderState.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/modelinfo/FixedModels.h"

#include <algorithm>
#include <cmath>

namespace {

// Simulates and draws ropes kept in the fixed array CRopes::ropes, where a rope is looked up by
// its owner's id while its slot is active. An owner calls FindOrCreateRope again in each frame to
// place the top and mark the rope as held. Update moves the chain and then clears that mark, so a
// rope whose owner stops calling counts as let go. Once its release time has passed, its top
// falls, and the slot becomes free when the top drops below height 0. Render reads the same points
// and changes nothing in the rope.
constexpr uint32_t kFallDelayMs = 20'000;
constexpr float kPointDamping = 0.85f;  ///< Of the points' speed, per time step.
constexpr float kTopGravity = 0.0015f;  ///< Units per time step squared.
constexpr float kPointGravity = 0.05f;  ///< Units per time step.
constexpr float kLastFraction = 0.999f; ///< Keeps the point along the rope on its last link.
constexpr float kViewRadius = 20.0f;
constexpr int kMiddlePoint = 14; ///< The sixteenth point of the chain, the top counted.
constexpr float kRopeAnimBlend = 4.0f;
constexpr RgbaColour kRopeColour{64, 64, 64, 50};
constexpr int kNumChainPoints = CRope::kNumPoints + 1;

/// Every rope starts the program with its top, points and speeds at the origin as homogeneous points.
[[maybe_unused]] const bool ropesReset = [] {
    std::ranges::for_each(CRopes::ropes, CRopes::ResetRope);
    return true;
}();

// A freed slot keeps its old id, so the active flag has to be tested along with it.
CRope* FindRope(uint64_t id) {
    for (CRope& rope : CRopes::ropes) {
        if (rope.active && rope.id == id) {
            return &rope;
        }
    }
    return nullptr;
}

/// Zig-zags along x at the height of the top, a link apart.
void LayOut(CRope& rope) {
    for (int i = 0; i < CRope::kNumPoints; ++i) {
        // Even points lie 0.625 to the side and odd ones exactly at the top, so all links, the one
        // from the top included, start at their proper length. Gravity then unfolds the bundle.
        const float x = rope.top.x + (i % 2 == 0 ? CRope::kLinkLength : 0.0f);
        rope.points[static_cast<size_t>(i)] = {x, rope.top.y, rope.top.z, 1.0f};
        rope.velocities[static_cast<size_t>(i)] = {0.0f, 0.0f, 0.0f, 1.0f};
    }
}

/// Puts the point on the sphere of one link around `above`; a point lying on it goes straight below.
CVector KeepLinkLength(const CVector& point, const CVector& above) {
    const CVector offset = point - above;
    const float length = offset.Length();
    if (length <= 0.0f) {
        return {above.x, above.y, above.z - CRope::kLinkLength, point.w};
    }
    // Works in both directions: a point 1.25 away is scaled by 0.5 and pulled in to 0.625, and one
    // that is too close is pushed out. The zero length was handled above because it has no
    // direction and would divide by zero.
    CVector placed = above + offset * (CRope::kLinkLength / length);
    placed.w = point.w;
    return placed;
}

CVector ChainPoint(const CRope& rope, int index) {
    // Index 0 is the top and 1 to 31 are points[0] to points[30], so an index above 31 would read
    // past the array.
    return index == 0 ? rope.top : rope.points[static_cast<size_t>(index - 1)];
}

Display::Shader& LineShader() {
    static Display::Shader shader;
    shader.BuildOnce("Line", "Line3DVs", "Line3DPs", "");
    return shader;
}

/// The lines of the chain: 0-1, 1-2, ... 30-31.
std::array<uint16_t, 2 * CRope::kNumPoints> MakeLineIndices() {
    std::array<uint16_t, 2 * CRope::kNumPoints> indices{};
    for (int i = 0; i < CRope::kNumPoints; ++i) {
        indices[static_cast<size_t>(2 * i)] = static_cast<uint16_t>(i);
        indices[static_cast<size_t>(2 * i + 1)] = static_cast<uint16_t>(i + 1);
    }
    return indices;
}

} // namespace

void CRope::Update() {
    const float step = CFrameTimer::timeStep;
    // A stopped clock would divide by zero where the speeds are worked out. Leaving here also
    // keeps the held mark for the next update that does run.
    if (step <= 0.0f) {
        return;
    }
    // The power makes the damping follow elapsed time: 0.85 for one step, 0.7225 for two.
    const float damping = std::pow(kPointDamping, step);
    // A release time of 0 has passed as soon as the game clock is above 0, so such a rope falls in
    // the first update in which nobody holds it.
    if (!held && releaseTime < CFrameTimer::gameTime) {
        topVelocity.z -= kTopGravity * step;
        top += topVelocity * step;
    }
    for (int i = 0; i < kNumPoints; ++i) {
        CVector& point = points[static_cast<size_t>(i)];
        CVector& velocity = velocities[static_cast<size_t>(i)];
        const CVector old = point;
        point += velocity * (step * damping);
        point.z -= kPointGravity * step;
        // The chain is worked from the top down, so that each point is tied to a neighbour that
        // has already moved in this update. In another order the links would be measured against
        // old positions.
        point = KeepLinkLength(point, i == 0 ? top : points[static_cast<size_t>(i - 1)]);
        // The speed comes from the distance really moved, after the link has pulled the point
        // back, and so carries gravity into the next update. With step 1, a point that no link
        // stops moves 0.05 down from rest, and then 0.0425 + 0.05 = 0.0925.
        velocity = (point - old) / step;
        velocity.w = 1.0f;
    }
    if (!held && top.z < 0.0f) {
        active = false;
    }
    // Cleared last, since both tests above need to know whether the owner placed the top in this
    // frame.
    held = false;
}

void CRope::Render() const {
    static const std::array<uint16_t, 2 * kNumPoints> kIndices = MakeLineIndices();
    // One sphere stands for the whole rope: from the sixteenth point there are 15 links up (9.375
    // units) and 16 down (10 units), both well within the radius of 20.
    if (!gCamera.SphereInView(ChainPoint(*this, kMiddlePoint + 1), kViewRadius)) {
        return;
    }
    std::array<SceneVertex3D, kNumChainPoints> vertices{};
    for (int i = 0; i < kNumChainPoints; ++i) {
        const CVector point = ChainPoint(*this, i);
        vertices[static_cast<size_t>(i)] = SceneVertex3D{0.0f, 0.0f, kRopeColour, point.x, point.y, point.z};
    }
    SceneRenderState::Set(SceneState::BlendEnable, 1u);
    SceneRenderState::Set(SceneState::SrcBlend, SceneBlend::SrcAlpha);
    SceneRenderState::Set(SceneState::DestBlend, SceneBlend::InvSrcAlpha);
    SceneRenderState::SetTexture(nullptr);
    if (SceneImmediate3D::Transform(vertices) != nullptr) {
        SceneImmediate3D::DrawIndexed(ScenePrimitive::LineList, kIndices);
        SceneImmediate3D::End();
    }
}

void CRopes::Initialise() {
    for (CRope& rope : ropes) {
        rope.active = false;
    }
}

void CRopes::ResetRope(CRope& rope) {
    rope.top = {0.0f, 0.0f, 0.0f, 1.0f};
    rope.topVelocity = {0.0f, 0.0f, 0.0f, 1.0f};
    rope.points.fill({0.0f, 0.0f, 0.0f, 1.0f});
    rope.velocities.fill({0.0f, 0.0f, 0.0f, 1.0f});
}

bool CRopes::FindOrCreateRope(uint64_t id, const CVector& top, bool fallsLater) {
    if (CRope* rope = FindRope(id)) {
        // An existing rope keeps its release time, so `fallsLater` has no effect here. The top's
        // speed is reset, so SetTopSpeed has to come after this call to last.
        rope->top = top;
        rope->topVelocity = {0.0f, 0.0f, 0.0f, 1.0f};
        rope->held = true;
        return true;
    }
    for (CRope& rope : ropes) {
        if (rope.active) {
            continue;
        }
        rope.active = true;
        rope.id = id;
        rope.top = top;
        rope.topVelocity = {0.0f, 0.0f, 0.0f, 1.0f};
        rope.held = true;
        // Counted from creation and not moved by later calls: a rope made at 5,000 ms can fall
        // after 25,000 ms, once it is no longer held.
        rope.releaseTime = fallsLater ? CFrameTimer::gameTime + kFallDelayMs : 0;
        LayOut(rope);
        return true;
    }
    return false;
}

void CRopes::SetTopSpeed(uint64_t id, const CVector& velocity) {
    if (CRope* rope = FindRope(id)) {
        // Update uses this speed while the top falls, so a rope let go in flight carries on with
        // the motion given here.
        rope->topVelocity = velocity;
    }
}

bool CRopes::GetPointAlongRope(uint64_t id, float fraction, CVector& point) {
    const CRope* rope = FindRope(id);
    if (rope == nullptr) {
        return false;
    }
    // A fraction of 0.5 gives 15.5, halfway between chain points 15 and 16. A fraction of 1
    // becomes 30.969, on link 30; an unclamped 31 would ask for chain point 32, which does not
    // exist.
    const float s = static_cast<float>(CRope::kNumPoints) * std::clamp(fraction, 0.0f, kLastFraction);
    const int link = static_cast<int>(s);
    const float along = s - static_cast<float>(link);
    const CVector above = ChainPoint(*rope, link);
    const CVector below = ChainPoint(*rope, link + 1);
    point = above + (below - above) * along;
    return true;
}

bool CRopes::CreateRopeWithObject(const CVector& position) {
    if (!CResourceStreamer::IsLoaded(FixedModel::TacticalCop)) {
        return false;
    }
    // The counter moves on after full success, further down. When no officer could be made, the
    // next call uses the same id and, while that rope is active, moves it instead of taking
    // another slot.
    const uint64_t id = kFirstScriptRopeId + scriptRopeCounter;
    if (!FindOrCreateRope(id, position, true)) {
        return false;
    }
    CPed* cop = CPedPopulation::SpawnPed(ePedType::Cop, static_cast<int>(CopKind::TacticalOnRope), position, false);
    if (cop == nullptr) {
        // A full ped pool: the script is told that no officer hangs there. The rope falls in its own time.
        return false;
    }
    cop->flags.Clear(EntityFlag::Collidable);
    cop->pedFlags.Set(PedFlag::HangsFromRope);
    static_cast<CCopPed*>(cop)->ropeId = id;
    cop->BlendAnim(AnimId::Abseil, kRopeAnimBlend);
    ++scriptRopeCounter;
    return true;
}

void CRopes::Update() {
    for (CRope& rope : ropes) {
        if (rope.active) {
            rope.Update();
        }
    }
}

void CRopes::Render() {
    LineShader().Apply();
    Display::SetSceneConstant(Display::EVertexConstant::View, gSceneViewMatrix.Data(), 16);
    Display::SetSceneConstant(Display::EVertexConstant::Projection, gSceneProjectionMatrix.Data(), 16);
    for (const CRope& rope : ropes) {
        if (rope.active) {
            rope.Render();
        }
    }
}
