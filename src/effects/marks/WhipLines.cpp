// Whip aerials: six points from an anchor, the first two rigid and the other four trailing with inertia.
#include "effects/marks/WhipLines.h"

#include "base/Vector.h"
#include "effects/EffectDrawing.h"
#include "effects/marks/EffectShader.h"
#include "render/scene/SceneImmediate.h"
#include "render/scene/SceneRenderState.h"

#include <algorithm>
#include <array>

namespace {

constexpr size_t kLines = 8;
constexpr size_t kPoints = 6;
// Applied once per feed and not scaled by the time step, so the swing depends on the frame rate.
constexpr float kVelocityKept = 0.9f;
constexpr float kPullAlong = 0.1f; ///< Share of the direction that straightens the line every frame.
constexpr RgbaColour kLineColour{100, 100, 100, 50};

struct WhipLine {
    bool inUse = false;
    bool fed = false; ///< The owner fed it this frame.
    OwnerKey owner = 0;
    float segmentLength = 0.0f; ///< World units; the whole line is six of them.
    std::array<CVector, kPoints> points{};
    std::array<CVector, kPoints> velocities{}; ///< World units per frame.
};

std::array<WhipLine, kLines> gLines;

// The points start in a straight line at 0 to 5 segments from the anchor. With a unit direction
// and a length of 1.2 a segment is 0.2, and the last point starts 1.0 away.
void StartLine(WhipLine& line, OwnerKey owner, const CVector& direction, const CVector& anchor, float length) {
    line.inUse = true;
    line.fed = true;
    line.owner = owner;
    line.segmentLength = length / static_cast<float>(kPoints);
    for (size_t index = 0; index < kPoints; ++index) {
        line.points[index] = anchor + direction * (line.segmentLength * static_cast<float>(index));
        line.points[index].w = 1.0f;
        line.velocities[index] = {0.0f, 0.0f, 0.0f, 1.0f};
    }
}

// Goes from the anchor outwards. Each trailing point builds on the two before it, already moved in
// this call, so a shift of the anchor reaches the tip within one feed.
void MoveLine(WhipLine& line, const CVector& direction, const CVector& anchor) {
    line.fed = true;
    line.points[0] = anchor;
    line.points[1] = anchor + direction * line.segmentLength;
    for (size_t k = 2; k < kPoints; ++k) {
        const CVector old = line.points[k];
        const CVector pulled = old + line.velocities[k] + direction * kPullAlong;
        const CVector& previous = line.points[k - 1];
        // Where the points coincide the pull has no direction: the point keeps the length along the line.
        const CVector toward = (pulled - previous).NormalisedOr(direction.NormalisedOr({0.0f, 0.0f, 1.0f}));
        // This is the previous point plus half the sum of the previous segment and a full segment
        // towards the pull. With the previous two points at heights 0 and 1, a segment length of 1
        // and a sideways pull, the new point lies 0.5 to the side at height 1.5. The line bends
        // gradually, and a bent segment comes out shorter than a straight one.
        const CVector moved = (previous * 3.0f - line.points[k - 2] + toward * line.segmentLength) / 2.0f;
        // Taken from the distance really moved, not from the pulled position, so the speed cannot
        // build up beyond what the bend allows.
        line.velocities[k] = (moved - old) * kVelocityKept;
        line.points[k] = moved;
    }
}

void DrawLine(const WhipLine& line) {
    for (size_t k = 0; k + 1 < kPoints; ++k) {
        const CVector& from = line.points[k];
        const CVector& to = line.points[k + 1];
        const std::array<SceneVertex3D, 2> ends = {SceneVertex3D{0.0f, 0.0f, kLineColour, from.x, from.y, from.z},
                                                   SceneVertex3D{0.0f, 0.0f, kLineColour, to.x, to.y, to.z}};
        if (SceneImmediate3D::Transform(ends)) {
            SceneImmediate3D::DrawLineStrip();
            SceneImmediate3D::End();
        }
    }
}

} // namespace

void CWhipLines::Init() {
    gLines.fill({});
}

// `length` matters only when the line starts; a later feed keeps the stored segment length.
// Feeding twice in a frame moves the line twice. With all eight lines in use, a new owner gets
// none.
void CWhipLines::Feed(OwnerKey owner, const CVector& direction, const CVector& anchor, float length) {
    const auto own = std::find_if(gLines.begin(), gLines.end(),
                                  [owner](const WhipLine& line) { return line.inUse && line.owner == owner; });
    if (own != gLines.end()) {
        MoveLine(*own, direction, anchor);
        return;
    }
    const auto free = std::find_if(gLines.begin(), gLines.end(), [](const WhipLine& line) { return !line.inUse; });
    if (free != gLines.end()) {
        StartLine(*free, owner, direction, anchor, length);
    }
}

void CWhipLines::Update() {
    for (WhipLine& line : gLines) {
        // A line outlives the first Update after its last feed, which clears the mark, and goes at
        // the second.
        if (line.inUse && !line.fed) {
            line.inUse = false;
        }
        line.fed = false;
    }
}

void CWhipLines::Render() {
    bool any = false;
    for (const WhipLine& line : gLines) {
        if (!line.inUse) {
            continue;
        }
        if (!any) {
            UseWorldEffectShader(false);
            any = true;
        }
        BeginEffectStates({.blend = EffectBlend::Alpha, .depthWrite = true});
        BindEffectTexture(nullptr);
        DrawLine(line);
    }
    // Runs even when no line was drawn, so blending is off after every call.
    SceneRenderState::Set(SceneState::BlendEnable, false);
}

int CWhipLines::CountLines() {
    return static_cast<int>(
        std::count_if(gLines.begin(), gLines.end(), [](const WhipLine& line) { return line.inUse; }));
}

// Points into the pool itself: the next feed changes the values, and once the line has gone
// another owner may take the record.
const CVector* CWhipLines::PointsOf(OwnerKey owner) {
    for (const WhipLine& line : gLines) {
        if (line.inUse && line.owner == owner) {
            return line.points.data();
        }
    }
    return nullptr;
}
