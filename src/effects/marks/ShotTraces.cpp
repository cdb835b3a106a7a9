// Orange streaks along instant-hit shots, their fins widening as they fade, and the whiz of a near miss.
#include "effects/marks/SwingTrails.h"

#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "control/camera/Camera.h"
#include "control/camera/CameraTypes.h"
#include "effects/EffectDrawing.h"
#include "effects/marks/EffectShader.h"
#include "gameplay/weapons/WeaponType.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/scene/SceneImmediate.h"
#include "render/scene/SceneRenderState.h"
#include "vehicles/Vehicle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

namespace {

constexpr size_t kTraces = 16;
// The count is taken before the new trace is stored, so shortening to a quarter starts with the
// eleventh trace at once and halving with the sixth.
constexpr int kCrowdedQuarter = 9; ///< Above this many active traces a new one lives a quarter as long.
constexpr int kCrowdedHalf = 4;    ///< Above this, half as long.
constexpr float kWidthDivisor = 60.0f;
// Durations are divided by this before they are stored: a rifle trace of 2000 is on screen for 200
// ms, or 100 when its life is halved.
constexpr uint32_t kLifeDivisor = 10;
constexpr float kNearCut = 0.7f;      ///< World units ahead of the camera at which a trace is cut.
constexpr float kWhizDistance = 2.0f; ///< A shot this close to the camera is heard.
constexpr float kWhizVolumePerUnit = 63.5f;
constexpr float kStandingSpeed = 0.05f;
// The alpha here is a placeholder that AddRing overwrites for each ring.
constexpr RgbaColour kTraceColour{127, 76, 17, 0};

struct TraceKind {
    uint32_t durationMs;
    uint8_t alpha;
    float width;
};
constexpr TraceKind kRifleTrace{2000, 220, 1.0f};
constexpr TraceKind kShotgunTrace{1000, 200, 0.7f};
constexpr TraceKind kOtherTrace{750, 150, 0.4f};

// One slot of the fixed table. An inactive slot is free for reuse whatever its other fields hold.
struct CShotTrace {
    CVector start;
    CVector end;
    bool active = false;
    uint32_t startTime = 0; ///< Game ms.
    uint32_t life = 0;      ///< Ms.
    float width = 0.0f;     ///< Final half-width of the fins.
    uint8_t alpha = 0;
};

std::array<CShotTrace, kTraces> gTraces;
// Life in ms of the trace stored last, after the crowding cut and the division. It keeps its value
// when a new trace finds no slot.
uint32_t gNewestLife = 0;

/// Both sides of the four fins: for rim vertex k of the two rings, the quad from the centre line.
constexpr std::array<uint16_t, 48> kFinIndices = {0, 5, 7, 0, 7, 2, 0, 7, 5, 0, 2, 7, 0, 4, 9, 0,
                                                  9, 5, 0, 9, 4, 0, 5, 9, 0, 1, 6, 0, 6, 5, 0, 6,
                                                  1, 0, 5, 6, 0, 3, 8, 0, 8, 5, 0, 8, 3, 0, 5, 8};

bool IsAnyMode(eCamMode mode, std::initializer_list<eCamMode> modes) {
    return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

bool IsAimingView(eCamMode mode) {
    using enum eCamMode;
    return IsAnyMode(mode, {Sniper, RocketLauncher, RifleFirstPerson, MovingSniper, MovingRocketLauncher, MovingRifle,
                            MountedGun, PhotoCamera});
}

// Affects drawing only; traces are still stored and still expire in these views.
bool HidesTraces(eCamMode mode) {
    return IsAimingView(mode) || mode == eCamMode::CloseVehicle || mode == eCamMode::FollowBoat;
}

/// The player's own shots from a standing aim are not shown: they would fill his sight.
bool IsStillPlayerAiming(const CEntity* shooter) {
    const CPlayerPed* player = GetCurrentPlayerPed();
    if (player == nullptr || shooter == nullptr) {
        return false;
    }
    const CVehicle* vehicle = player->OccupiedVehicle();
    // A shot credited to the vehicle the player sits in counts as his own.
    const bool own = shooter == player || (vehicle != nullptr && shooter == vehicle);
    if (!own || !IsAimingView(gCamera.ActiveMode())) {
        return false;
    }
    // While he rides, the vehicle's speed decides whether he is standing.
    const CVector& speed = vehicle != nullptr ? vehicle->moveSpeed : player->moveSpeed;
    return speed.Length() < kStandingSpeed;
}

// Weapons not listed get the shortest, faintest and thinnest trace.
TraceKind KindOf(WeaponType weapon) {
    using enum WeaponType;
    switch (weapon) {
    case M4:
    case Ruger:
    case SniperRifle:
    case LaserScope:
    case M60:
    case Minigun:
    case HeliCannon:
        return kRifleTrace;
    case Python:
    case Shotgun:
    case Spas12Shotgun:
    case StubbyShotgun:
        return kShotgunTrace;
    default:
        return kOtherTrace;
    }
}

// Finds where the shot crosses the plane through the camera at right angles to its view, and
// measures how far from the camera that point lies. Only crossings count: a shot wholly ahead or
// wholly behind makes no sound, however close it passes.
void PlayWhizIfNear(const CVector& start, const CVector& end) {
    const CMatrix& camera = gCamera.m_matrix;
    const CVector fromStart = start - camera.position;
    const CVector fromEnd = end - camera.position;
    const float f1 = DotProduct(camera.forward, fromStart);
    const float f2 = DotProduct(camera.forward, fromEnd);
    // The product is negative only when the ends lie on opposite sides. An end exactly on the
    // plane is rejected too, as is a NaN, so the division below never has a zero divisor.
    if (!(f1 * f2 < 0.0f)) {
        return;
    }
    // Share of the way from start to end at the crossing: depths of 6 and -2 give 6 / 8 = 0.75.
    const float t = std::fabs(f1) / (std::fabs(f1) + std::fabs(f2));
    const float r1 = DotProduct(camera.right, fromStart);
    const float r2 = DotProduct(camera.right, fromEnd);
    const float u1 = DotProduct(camera.up, fromStart);
    const float u2 = DotProduct(camera.up, fromEnd);
    const float r = r1 + t * (r2 - r1);
    const float u = u1 + t * (u2 - u1);
    const float d = std::sqrt(r * r + u * u);
    if (d < kWhizDistance) {
        const eSoundEvent sound = r >= 0.0f ? eSoundEvent::BulletPassLeft : eSoundEvent::BulletPassRight;
        // Volume falls in a straight line with distance: 127 at the camera, 63 at one unit and 0
        // just short of two.
        CSoundFrontEnd::PlayFrontEndSound(sound, std::trunc(127.0f - kWhizVolumePerUnit * d));
    }
}

/// Keeps the part of the trace that lies 0.7 units or more ahead of the camera; false when nothing does.
bool CutNearCamera(CVector& start, CVector& end) {
    const CMatrix& camera = gCamera.m_matrix;
    // Signed depths past the cut plane; negative means too near or behind.
    const float a = DotProduct(camera.forward, start - camera.position) - kNearCut;
    const float b = DotProduct(camera.forward, end - camera.position) - kNearCut;
    if (a < 0.0f && b < 0.0f) {
        return false;
    }
    if (a < 0.0f) {
        // Weights both ends by their depths to land on the plane. With a = -1 and b = 3 the new
        // start is (3 * start + end) / 4, a quarter of the way along. The signs differ here, so
        // the divisor is not zero.
        start = (start * b - end * a) / (b - a);
    } else if (b < 0.0f) {
        end = (end * a - start * b) / (a - b);
    }
    return true;
}

/// Five vertices: the centre and four fin tips, up, to one side, down and to the other.
void AddRing(std::array<SceneVertex3D, 10>& vertices, size_t first, const CVector& centre, float fin, CVector2D across,
             uint8_t alpha) {
    RgbaColour colour = kTraceColour;
    colour.alpha = alpha;
    // The order is fixed by kFinIndices, which expects the centre at 0 and 5 and matching tips at
    // 1 to 4 and 6 to 9. Swapping the parts of across and negating one turns it by 90 degrees, so
    // the side tips lie level beside the shot.
    const std::array<CVector, 5> points = {
        centre, centre + CVector(0.0f, 0.0f, fin), centre + CVector(fin * across.y, -fin * across.x, 0.0f),
        centre - CVector(0.0f, 0.0f, fin), centre + CVector(-fin * across.y, fin * across.x, 0.0f)};
    for (size_t k = 0; k < points.size(); ++k) {
        vertices[first + k] = {0.0f, 0.0f, colour, points[k].x, points[k].y, points[k].z};
    }
}

// Draws one stretch of the trace between two rings. Each ring has its own alpha, so the stretch
// can fade along its length.
void DrawRings(const CVector& first, uint8_t firstAlpha, const CVector& second, uint8_t secondAlpha, float fin,
               CVector2D across) {
    std::array<SceneVertex3D, 10> vertices{};
    AddRing(vertices, 0, first, fin, across, firstAlpha);
    AddRing(vertices, 5, second, fin, across, secondAlpha);
    if (SceneImmediate3D::Transform(vertices)) {
        SceneImmediate3D::DrawIndexed(ScenePrimitive::TriangleList, kFinIndices);
        SceneImmediate3D::End();
    }
}

void RenderTrace(const CShotTrace& trace) {
    BeginEffectStates({.blend = EffectBlend::Alpha, .depthWrite = false});
    BindEffectTexture(nullptr);
    // Unsigned subtraction keeps the age right even when the game clock wraps between start and
    // now.
    const uint32_t age = CFrameTimer::gameTime - trace.startTime;
    const CVector along = trace.end - trace.start;
    const float length = along.Length();
    // Taken from the whole trace before the cut, so the fins keep their direction when only a
    // short piece is left. A trace of zero length gets a fixed direction instead of a division by
    // zero.
    const CVector2D across = length > 0.0f ? CVector2D(along.x / length, along.y / length) : CVector2D(1.0f, 0.0f);
    CVector start = trace.start;
    CVector end = trace.end;
    // A duration under 10 ms is stored as a life of 0, which would divide by zero below. The age
    // test keeps life - age from wrapping when a trace has run out but has not been expired yet.
    if (!CutNearCamera(start, end) || trace.life == 0 || age >= trace.life) {
        return;
    }
    // The fins open from nothing to full width while alpha drops. A rifle trace with a life of 200
    // at age 100 has half its width and an alpha of 100 * 220 / 200 = 110, halved to 55.
    const float fin = static_cast<float>(age) * trace.width / static_cast<float>(trace.life);
    const auto alpha = static_cast<uint8_t>((((trace.life - age) * trace.alpha / trace.life) >> 1) & 0x7F);
    // The middle three quarters have an even alpha; the eighth at either end runs out to zero, so
    // the streak has no hard ends. The eighths are measured on the cut trace, so a cut end is soft
    // as well.
    const CVector nearStart = (start * 7.0f + end) / 8.0f;
    const CVector nearEnd = (start + end * 7.0f) / 8.0f;
    DrawRings(nearStart, alpha, nearEnd, alpha, fin, across);
    DrawRings(start, 0, nearStart, alpha, fin, across);
    DrawRings(end, 0, nearEnd, alpha, fin, across);
}

} // namespace

void CShotTraces::Clear() {
    gTraces.fill({});
    gNewestLife = 0;
}

void CShotTraces::AddForWeapon(const CVector& start, const CVector& end, WeaponType weapon, const CEntity* shooter) {
    // Returning here skips Add altogether, so a hidden shot makes no whiz either.
    if (IsStillPlayerAiming(shooter)) {
        return;
    }
    const TraceKind kind = KindOf(weapon);
    Add(start, end, kind.durationMs, kind.alpha, kind.width);
}

void CShotTraces::Add(const CVector& start, const CVector& end, uint32_t durationMs, uint8_t alpha, float width) {
    const int active = CountActive();
    if (active > kCrowdedQuarter) {
        durationMs = static_cast<uint32_t>(static_cast<float>(durationMs) * 0.25f);
    } else if (active > kCrowdedHalf) {
        durationMs = static_cast<uint32_t>(static_cast<float>(durationMs) * 0.5f);
    }
    // With all 16 slots taken the new trace is dropped and no older one gives way, but the whiz
    // below is still played.
    const auto free = std::find_if(gTraces.begin(), gTraces.end(), [](const CShotTrace& t) { return !t.active; });
    if (free != gTraces.end()) {
        *free = {.start = start,
                 .end = end,
                 .active = true,
                 .startTime = CFrameTimer::gameTime,
                 .life = durationMs / kLifeDivisor,
                 .width = width / kWidthDivisor,
                 .alpha = alpha};
        gNewestLife = free->life;
    }
    PlayWhizIfNear(start, end);
}

// The one place where a single slot is freed; Clear frees them all. Without regular calls the
// table fills up and new shots leave no trace.
void CShotTraces::ExpireTraces() {
    for (CShotTrace& trace : gTraces) {
        if (trace.active && CFrameTimer::gameTime - trace.startTime >= trace.life) {
            trace.active = false;
        }
    }
}

void CShotTraces::Render() {
    // Leaves before any render state is touched, so nothing needs putting back.
    if (HidesTraces(gCamera.ActiveMode())) {
        return;
    }
    UseWorldEffectShader(false);
    const SceneFacingCull facingOnly; // Each fin holds both windings.
    for (const CShotTrace& trace : gTraces) {
        if (trace.active) {
            RenderTrace(trace);
        }
    }
    // RenderTrace turned depth writing off for its blending; what is drawn next gets it back on,
    // with the usual alpha factors.
    SceneRenderState::Set(SceneState::DepthWrite, true);
    SceneRenderState::SetBlendFactors(SceneBlend::SrcAlpha, SceneBlend::InvSrcAlpha);
}

int CShotTraces::CountActive() {
    return static_cast<int>(
        std::count_if(gTraces.begin(), gTraces.end(), [](const CShotTrace& t) { return t.active; }));
}

uint32_t CShotTraces::NewestLife() {
    return gNewestLife;
}
