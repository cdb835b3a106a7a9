// Tyre marks: a ribbon of up to 16 ground points for each skidding wheel, faded out after the skid ends.
#include "effects/marks/SkidTrails.h"

#include "base/FrameTimer.h"
#include "effects/EffectDrawing.h"
#include "effects/marks/EffectShader.h"
#include "render/scene/SceneImmediate.h"
#include "vehicles/VehicleTypes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr size_t kMarks = 32;
constexpr size_t kPoints = 16;
constexpr int16_t kLastPoint = kPoints - 1;
// Measured from the last appended point, not from the last call, so a steady skid adds a point
// about every 101 ms whatever the frame rate.
constexpr uint32_t kPointIntervalMs = 101; ///< A newer point replaces the newest one until this has passed.
constexpr float kHalfWidth = 0.125f;       ///< World units, for a wheel that rolls straight.
constexpr float kRaise = 0.1f;             ///< World units above the ground points.
constexpr int16_t kBloodWearsOff = 8;      ///< Points after which the blood is gone.
constexpr float kTextureRepeat = 5.01f;    ///< Texture lengths per segment.

// A mark goes from Free to Growing to Fading and back to Free. Only a growing mark is found by its
// owner, so a wheel whose mark is fading starts a new one.
enum class MarkState : uint8_t { Free = 0, Growing = 1, Fading = 2 };
enum class SkidSurface : int32_t { Rubber = 0, Mud = 1, Sand = 2, Blood = 3 };

// One ribbon. Entries 0 to lastIndex of the three arrays are in use, and the surface is fixed when
// the mark starts, so a change of ground during the skid does not recolour it.
struct SkidMark {
    std::array<CVector, kPoints> points{};
    std::array<float, kPoints> sideX{}; ///< Half-width vector at each point.
    std::array<float, kPoints> sideY{};
    OwnerKey owner = 0;
    uint32_t lastPointTime = 0; ///< Game milliseconds.
    uint32_t fadeStart = 0;     ///< Game milliseconds.
    uint32_t fadeEnd = 0;       ///< Game milliseconds.
    SkidSurface surface = SkidSurface::Rubber;
    int16_t lastIndex = 0; ///< Newest point, 0 to 15.
    MarkState state = MarkState::Free;
    bool touched = false; ///< A point came this frame.
};

struct SkidState {
    std::array<SkidMark, kMarks> marks{};
    // The same for every mark, so Init builds it once and DrawMark takes as many segments from the
    // front as it needs.
    std::array<uint16_t, kPoints * 6> indices{};
    EffectTexture texture;
};

SkidState gSkids;

RgbaColour SurfaceColour(SkidSurface surface) {
    switch (surface) {
    case SkidSurface::Rubber:
        return {0, 0, 0, 255};
    case SkidSurface::Mud:
        return {90, 62, 9, 255};
    case SkidSurface::Sand:
        return {108, 108, 96, 255};
    case SkidSurface::Blood:
        return {132, 34, 11, 255};
    }
    return {0, 0, 0, 255};
}

/// Narrow sand marks of bikes are sand too.
SkidSurface SurfaceOf(eSkidKind kind) {
    switch (kind) {
    case eSkidKind::Mud:
        return SkidSurface::Mud;
    case eSkidKind::Sand:
    case eSkidKind::SandNarrow:
        return SkidSurface::Sand;
    default:
        return SkidSurface::Rubber;
    }
}

// The mark stays at full strength for the delay and then fades over the length: 10000 and 10000
// keep it for 10 s and remove it after 20 s.
void StartFading(SkidMark& mark, uint32_t delayMs, uint32_t lengthMs) {
    const uint32_t now = CFrameTimer::gameTime;
    mark.state = MarkState::Fading;
    mark.fadeStart = now + delayMs;
    mark.fadeEnd = now + delayMs + lengthMs;
}

void StartMark(OwnerKey owner, const CVector& point, eSkidKind kind, bool& bloody) {
    const auto free = std::find_if(gSkids.marks.begin(), gSkids.marks.end(),
                                   [](const SkidMark& mark) { return mark.state == MarkState::Free; });
    // With all 32 marks in use the skid leaves nothing, and the caller's blood flag is cleared all
    // the same.
    if (free == gSkids.marks.end()) {
        bloody = false;
        return;
    }
    SkidMark& mark = *free;
    mark.state = MarkState::Growing;
    mark.owner = owner;
    mark.points[0] = point;
    // One point has no direction yet; AppendPoint fills this in when the second arrives.
    mark.sideX[0] = 0.0f;
    mark.sideY[0] = 0.0f;
    mark.touched = true;
    mark.lastIndex = 0;
    // Set back by a second so that the next call passes the interval test and adds a second point,
    // instead of moving the first. Should this wrap below zero early in the game, the unsigned
    // difference in AddPoint still comes out right.
    mark.lastPointTime = CFrameTimer::gameTime - 1000;
    mark.surface = bloody ? SkidSurface::Blood : SurfaceOf(kind);
}

// The caller must make sure that lastIndex is below 15, because the index is raised and used
// without a check.
void AppendPoint(SkidMark& mark, const CVector& point, bool& bloody, const CVector2D& direction) {
    const int16_t index = ++mark.lastIndex;
    mark.points[index] = point;
    const CVector2D along = (point - mark.points[index - 1]).XY();
    const float length = along.Length();
    // The ground direction from the previous point, turned by 90 degrees. Two points on the same
    // spot get a fixed direction instead of a division by zero.
    const CVector2D across = length > 0.0f ? CVector2D(along.y, -along.x) / length : CVector2D(1.0f, 0.0f);
    const CVector2D heading = direction.NormalisedOr({1.0f, 0.0f});
    // 0 when the wheel rolls along its track and 1 when it slides fully sideways, which doubles
    // the width. For a track along (0, 1) and a heading of (0.6, 0.8) it is 0.6, and the
    // half-width becomes 0.125 * 1.6 = 0.2.
    const float slide = std::abs(heading.x * across.x + heading.y * across.y);
    const CVector2D side = across * (kHalfWidth * (1.0f + slide));
    mark.sideX[index] = side.x;
    mark.sideY[index] = side.y;
    if (index == 1) {
        mark.sideX[0] = side.x;
        mark.sideY[0] = side.y;
    }
    if (index > kBloodWearsOff) {
        // Clears the caller's flag at the ninth appended point. If it is still clear at the next
        // AddPoint, the surfaces no longer match, the bloody mark fades, and the call after that
        // starts a plain one.
        bloody = false;
    }
}

uint8_t MarkAlpha(const SkidMark& mark) {
    const uint32_t now = CFrameTimer::gameTime;
    // The difference is read as signed, so the comparison holds across a wrap of the game clock.
    if (mark.state != MarkState::Fading || static_cast<int32_t>(now - mark.fadeStart) <= 0) {
        return 255;
    }
    if (mark.fadeEnd == mark.fadeStart) {
        return 0;
    }
    // Clamped at zero, since a mark may be drawn after its end and before Update frees it. Halfway
    // through a 10000 ms fade this gives 5000 * 255 / 10000 = 127.
    const int64_t left = std::max<int64_t>(static_cast<int32_t>(mark.fadeEnd - now), 0);
    return static_cast<uint8_t>(std::min<int64_t>(left * 255 / (mark.fadeEnd - mark.fadeStart), 255));
}

void DrawMark(const SkidMark& mark) {
    const RgbaColour surface = SurfaceColour(mark.surface);
    const uint8_t alpha = MarkAlpha(mark);
    std::array<SceneVertex3D, kPoints * 2> vertices{};
    for (int16_t k = 0; k <= mark.lastIndex; ++k) {
        // The first point is always clear, so the ribbon starts softly. The newest end stays
        // visible while the wheel is still drawing it and turns clear once the mark fades.
        const bool blank = k == 0 || (mark.state == MarkState::Fading && k == mark.lastIndex);
        const int32_t share = blank ? 0 : 128;
        // Colours are halved, and a mark at full strength gets an alpha of 255 * 128 / 512 = 63.
        const RgbaColour colour{static_cast<uint8_t>(surface.red / 2), static_cast<uint8_t>(surface.green / 2),
                                static_cast<uint8_t>(surface.blue / 2), static_cast<uint8_t>(alpha * share / 512)};
        const CVector& point = mark.points[k];
        const CVector side(mark.sideX[k], mark.sideY[k], 0.0f);
        const CVector left = point + side;
        const CVector right = point - side;
        const float v = kTextureRepeat * k;
        vertices[2 * k] = {0.0f, v, colour, left.x, left.y, left.z + kRaise};
        vertices[2 * k + 1] = {1.0f, v, colour, right.x, right.y, right.z + kRaise};
    }
    // Two vertices per point and six indices per segment: a lastIndex of 3 means 8 vertices and 18
    // indices. Render passes no mark with fewer than two points, so there is at least one segment.
    const size_t vertexCount = 2 * (static_cast<size_t>(mark.lastIndex) + 1);
    if (SceneImmediate3D::Transform(std::span(vertices).first(vertexCount))) {
        SceneImmediate3D::DrawIndexed(ScenePrimitive::TriangleList,
                                      std::span(gSkids.indices).first(6 * static_cast<size_t>(mark.lastIndex)));
        SceneImmediate3D::End();
    }
}

} // namespace

void CSkidTrails::Init() {
    gSkids.texture.Find("particleskid");
    for (SkidMark& mark : gSkids.marks) {
        mark = {};
    }
    // Points k and k + 1 own vertices 2k to 2k + 3, and two triangles join them: segment 1 becomes
    // 2, 4, 3 and 3, 4, 5.
    for (uint16_t segment = 0; segment < kPoints; ++segment) {
        const auto base = static_cast<uint16_t>(2 * segment);
        const std::array<uint16_t, 6> pair = {base,
                                              static_cast<uint16_t>(base + 2),
                                              static_cast<uint16_t>(base + 1),
                                              static_cast<uint16_t>(base + 1),
                                              static_cast<uint16_t>(base + 2),
                                              static_cast<uint16_t>(base + 3)};
        std::copy(pair.begin(), pair.end(), gSkids.indices.begin() + 6 * segment);
    }
}

void CSkidTrails::Shutdown() {
    gSkids.texture.Release();
}

// Expected in every frame in which the wheel skids, because Update ends a growing mark that got no
// point since its last run. The blood flag belongs to the caller and may be cleared here.
void CSkidTrails::AddPoint(OwnerKey owner, const CVector& point, eSkidKind kind, bool& bloody,
                           const CVector2D& direction) {
    const auto found = std::find_if(gSkids.marks.begin(), gSkids.marks.end(), [owner](const SkidMark& mark) {
        return mark.state == MarkState::Growing && mark.owner == owner;
    });
    if (found == gSkids.marks.end()) {
        StartMark(owner, point, kind, bloody);
        return;
    }
    SkidMark& mark = *found;
    // A wheel that turns bloody or stops being so needs a mark of another colour. The old one
    // fades, this point is not stored, and the next call starts the new mark.
    if ((mark.surface == SkidSurface::Blood) != bloody) {
        StartFading(mark, 10000, 10000);
        return;
    }
    mark.touched = true;
    const uint32_t now = CFrameTimer::gameTime;
    if (now - mark.lastPointTime < kPointIntervalMs) {
        // Moves the newest point along with the wheel so that the ribbon reaches it between
        // appends. The time is left alone, or the interval would never pass.
        mark.points[mark.lastIndex] = point;
        return;
    }
    mark.lastPointTime = now;
    // The ribbon is full, so it fades and the next call starts another. Clearing the flag lets the
    // skid go on without blood.
    if (mark.lastIndex == kLastPoint) {
        StartFading(mark, 10000, 10000);
        bloody = false;
        return;
    }
    AppendPoint(mark, point, bloody, direction);
}

void CSkidTrails::Update() {
    const uint32_t now = CFrameTimer::gameTime;
    for (SkidMark& mark : gSkids.marks) {
        if (mark.state == MarkState::Fading && static_cast<int32_t>(now - mark.fadeEnd) > 0) {
            mark.state = MarkState::Free;
        } else if (mark.state == MarkState::Growing && !mark.touched) {
            // The wheel has stopped skidding. Short marks go sooner: up to 4 points last 5 s in
            // all, up to 9 last 10 s, longer ones 20 s.
            if (mark.lastIndex <= 3) {
                StartFading(mark, 2500, 2500);
            } else if (mark.lastIndex <= 8) {
                StartFading(mark, 5000, 5000);
            } else {
                StartFading(mark, 10000, 10000);
            }
        }
        // Reset for the next frame, so Update has to run once per frame, after the wheels have
        // added their points. A second run without new points would end every growing mark.
        mark.touched = false;
    }
}

void CSkidTrails::Render() {
    UseWorldEffectShader(true);
    BeginEffectStates({.blend = EffectBlend::Alpha});
    BindEffectTexture(gSkids.texture.Get());
    for (const SkidMark& mark : gSkids.marks) {
        // A mark with a single point has no segment to draw, though it holds its slot until it has
        // faded.
        if (mark.state != MarkState::Free && mark.lastIndex >= 1) {
            DrawMark(mark);
        }
    }
    EndEffectStates();
}

int CSkidTrails::CountMarks(bool fading) {
    return static_cast<int>(std::count_if(gSkids.marks.begin(), gSkids.marks.end(), [fading](const SkidMark& mark) {
        return mark.state == (fading ? MarkState::Fading : MarkState::Growing);
    }));
}

// Counts the growing mark only; once the skid has ended and the mark is fading, the answer is 0.
int CSkidTrails::PointsOf(OwnerKey owner) {
    for (const SkidMark& mark : gSkids.marks) {
        if (mark.state == MarkState::Growing && mark.owner == owner) {
            return mark.lastIndex + 1;
        }
    }
    return 0;
}
