// One airliner: placed on the flight path from the circuit's clock, banking into turns, with its
// lights, vapour trail and far model.
#include "vehicles/Plane.h"

#include "audio/SoundFrontEnd.h"
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "control/camera/Camera.h"
#include "effects/OwnerKey.h"
#include "effects/scenery/WorldMovers.h"
#include "effects/sky/CoronaList.h"
#include "render/scene/SceneElementGroup.h"
#include "render/scene/SceneMatrix.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/cutscene/Cutscene.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/path/PathMotion.h"

#include <cmath>

namespace {

// Places an airliner on the path at the distance that UpdatePlanes has computed for it, and draws
// it with its lights. UpdateControl takes three points along the path, builds the matrix from them
// with pitch and bank, finishes the step and then picks the detailed or the low-detail model by
// distance from the camera. FlightWalk does the lookups on the closed path and is shared by the
// three points. Drawing marks the plane, so that DrawMissedPlanes can tell which ones are still to
// be drawn.
constexpr float kLookBack = 30.0f;     ///< From the plane to the point under its tail.
constexpr float kPointSpacing = 60.0f; ///< Between the three points that place it.
constexpr float kBodyHeight = 4.3f;    ///< Of the body above the path.
constexpr float kNoseUp = 0.4f;        ///< Pitch at the top of the climb and the flare.
constexpr float kBank = 3.0f;          ///< How much a turn rolls it.
constexpr float kTrailHeight = 100.0f; ///< It leaves a vapour trail above this.
constexpr float kFarDistance = 300.0f; ///< Beyond it the low-detail model is drawn.
constexpr float kLandingLightDistance = 240.0f;
constexpr float kTailLightDistance = 120.0f;
constexpr float kFlareDistance = 50.0f;
constexpr uint8_t kNoFlare = 0;
constexpr uint8_t kLampFlare = 2; ///< The second flare set, seen when a lamp points at the camera.
constexpr uint32_t kTailBlinkBit = 1U << 9;
constexpr int kLeftLightKey = 10;
constexpr int kRightLightKey = 11;
constexpr int kTailLightKey = 12;

/// The nose lifts as the plane leaves the ground and again just before it lands.
float NoseUp(const CFlightPathManager& path, float c) {
    float e = 0.0f;
    // Adding the look-back again gives the plane's own distance, measured from the take-off point.
    // The result climbs from 0 at -70 to 1 at the point itself and is back at 0 at 100; at -35 and
    // at 50 it is 0.5.
    const float d = c + kLookBack - path.takeOffDistance;
    if (d > -70.0f && d <= 0.0f) {
        e = 1.0f + d / 70.0f;
    } else if (d > 0.0f && d < 100.0f) {
        e = 1.0f - d / 100.0f;
    }
    // Landing is worked out second and replaces the take-off value where both ranges hold. The
    // nose rises over the last 200 units, 0.5 at -100, and comes down over the 70 after
    // touch-down.
    const float g = c + kLookBack - path.touchDownDistance;
    if (g > -200.0f && g <= 0.0f) {
        e = 1.0f + 0.005f * g;
    } else if (g >= 0.0f && g < 70.0f) {
        e = 1.0f - g / 70.0f;
    }
    return e;
}

// Lookups on the closed path. The last segment runs from the last point to the total length and
// leads back to point 0. The path must hold at least one point, which UpdateControl checks first.
struct FlightWalk {
    const CFlightPathManager& path;

    int Count() const { return static_cast<int>(path.points.size()); }
    int Next(int segment) const { return segment + 1 < Count() ? segment + 1 : 0; }
    float Start(int segment) const { return path.points[static_cast<size_t>(segment)].distance; }
    float End(int segment) const {
        return segment + 1 < Count() ? path.points[static_cast<size_t>(segment + 1)].distance : path.totalLength;
    }
    float Wrap(float distance) const {
        // The negated test also catches a length that is not a number.
        if (!(path.totalLength > 0.0f) || !std::isfinite(distance)) {
            return 0.0f;
        }
        // fmod keeps the sign of its input, so a negative rest is lifted by one lap: -20 on a path
        // of 8000 becomes 7980.
        const float wrapped = std::fmod(distance, path.totalLength);
        return wrapped < 0.0f ? wrapped + path.totalLength : wrapped;
    }
    /// At most one lap.
    int Find(float distance, int segment) const {
        segment = std::clamp(segment, 0, Count() - 1);
        for (int step = 0; step < Count(); ++step) {
            if (distance >= Start(segment) && distance <= End(segment)) {
                break;
            }
            segment = Next(segment);
        }
        return segment;
    }
    CVector PointAt(int segment, float distance) const {
        const CVector& from = path.points[static_cast<size_t>(segment)].position;
        const CVector& to = path.points[static_cast<size_t>(Next(segment))].position;
        const float span = End(segment) - Start(segment);
        // Two points at the same distance would divide by zero; the first of them is used instead.
        const float fraction = span > 0.0f ? (distance - Start(segment)) / span : 0.0f;
        return from + (to - from) * fraction;
    }
};

void SoundLanding(CPlane& plane, const CFlightPathManager& path) {
    const auto index = static_cast<size_t>(plane.planeIndex);
    const float b = path.touchDownDistance;
    // True only in the step that crosses the point, so the sound is asked for once per landing.
    // The jump back to 0 at the end of a lap doesn't meet the test.
    if (path.prevPlaneDistance[index] < b && path.planeDistance[index] >= b) {
        CSoundFrontEnd::AddEntityEvent(plane.audioHandle, eSoundEvent::PlaneTouchDown);
    }
}

/// Returns the point ahead, by which the distance to the camera is judged.
CVector PlaceOnPath(CPlane& plane, const CFlightPathManager& path, float c, float e) {
    const FlightWalk walk{path};
    // Stored so that the next step's search starts here. The two points further on are searched
    // from it too, but their segments are not kept.
    plane.pathSegment = static_cast<uint16_t>(walk.Find(c, plane.pathSegment));
    const CVector p1 = walk.PointAt(plane.pathSegment, c);
    const float d2 = walk.Wrap(c + kPointSpacing);
    const CVector p2 = walk.PointAt(walk.Find(d2, plane.pathSegment), d2);
    const float d3 = walk.Wrap(c + 2.0f * kPointSpacing);
    const CVector p3 = walk.PointAt(walk.Find(d3, plane.pathSegment), d3);

    CVector forward = (p2 - p1).NormalisedOr({0.0f, 1.0f, 0.0f});
    if (e != 0.0f) {
        // Added before normalising: a level heading with e = 1 gets 0.4 / 1.077 = 0.37 in height,
        // a pitch of about 22 degrees.
        forward.z += kNoseUp * e;
        forward = forward.NormalisedOr({0.0f, 1.0f, 0.0f});
    }
    CVector right = CrossProduct(forward, {0.0f, 0.0f, 1.0f});
    const bool taxiing = path.points[plane.pathSegment].onGround &&
                         path.points[static_cast<size_t>(walk.Next(plane.pathSegment))].onGround;
    if (!taxiing) {
        // The height of this cross product is positive when the path bends left, which lifts the
        // right side and rolls the plane into the turn. Heading (0, 1, 0) with the far point
        // towards (-0.1, 0.995, 0) gives 0.1, times 3 is 0.3, a roll of about 17 degrees. On the
        // ground this is left out, so that taxi turns stay level.
        right.z += kBank * CrossProduct(forward, (p3 - p1).NormalisedOr({})).z;
    }
    right = right.NormalisedOr({1.0f, 0.0f, 0.0f});
    plane.matrix.right = right;
    plane.matrix.forward = forward;
    plane.matrix.up = CrossProduct(right, forward);
    // Halfway between the points 30 behind and 30 ahead, which brings the body back to about the
    // plane's own distance on the path.
    plane.matrix.position = (p1 + p2) / 2.0f + CVector{0.0f, 0.0f, kBodyHeight};
    return p2;
}

void ChooseDetail(CPlane& plane) {
    const CVehicleModelInfo* info = CModelInfoStore::GetVehicle(plane.modelIndex);
    if (plane.farFromCamera) {
        // No element group means that the detailed model is already gone, so the switch is made
        // once and not in every step.
        if (plane.GetElementGroup() == nullptr) {
            return;
        }
        // Without a low-detail model nothing is drawn out there.
        plane.DestroyInstance();
        // For a plane the wheelModel field holds the index of the low-detail model, negative when
        // there is none.
        CBaseModelInfo* far =
            info != nullptr && info->wheelModel >= 0 ? CModelInfoStore::Get(info->wheelModel) : nullptr;
        if (far == nullptr) {
            return;
        }
        plane.AttachRenderObject(far->CreateInstanceAt(SceneMatrix::From(plane.matrix)));
        plane.UpdateRenderFrame();
        return;
    }
    if (!CResourceStreamer::IsLoaded(FixedModel::Airliner)) {
        CResourceStreamer::RequestResource(FixedModel::Airliner, {ResourceFlag::Wanted});
    } else if (plane.GetElementGroup() == nullptr) {
        // What is attached without an element group is the far model; it stays visible until the
        // detailed one is loaded and is removed only then.
        if (plane.renderObject != nullptr) {
            plane.DestroyInstance();
        }
        plane.SetModelIndex(FixedModel::Airliner);
    }
}

void RegisterLight(OwnerKey key, const CVector& point, RgbaColour colour, float size, float distance, uint8_t flare) {
    CCoronaList::RegisterCorona(
        {.owner = key, .colour = colour, .position = point, .flareType = flare, .size = size, .drawDistance = distance},
        CoronaTexture::Round);
}

} // namespace

void CPlane::UpdateControl() {
    const CFlightPathManager* path = GetFlightPath();
    if (modelIndex != FixedModel::Airliner || path == nullptr || path->points.empty()) {
        return;
    }
    const auto index = static_cast<size_t>(planeIndex);
    // Placement comes later in this step, so the trail records where the previous step left the
    // plane.
    if (GetPosition().z > kTrailHeight) {
        CPlaneTrails::RecordPoint(GetPosition(), planeIndex);
    }
    // Wrapped whole: a path with too little room for the runs takes the profile past its end.
    const float c = FlightWalk{*path}.Wrap(path->planeDistance[index] - kLookBack);
    const float e = NoseUp(*path, c);
    SoundLanding(*this, *path);
    const CVector ahead = PlaceOnPath(*this, *path, c, e);
    // Needs the new matrix, so it follows PlaceOnPath. The stored speed is per second and the
    // movement per sixtieth of a second: 48 becomes 0.8.
    moveSpeed = GetForward() * (path->planeSpeed[index] / 60.0f);
    speedPerFrame = path->planeSpeed[index] / 60.0f;
    turnSpeed = {};
    FinishPlacedStep(*this);
    farFromCamera = (ahead - gCamera.GetPosition()).Length2D() >= kFarDistance;
    ChooseDetail(*this);
}

void CPlane::DestroyInstance() {
    CEntity::DestroyInstance();
}

void CPlane::BeforeDraw() {
    const CVehicleModelInfo& info = GetVehicleInfo();
    const CVector fromCamera = GetPosition() - gCamera.GetPosition();
    // The cosine between the heading and the line from the camera: -1 when the plane flies
    // straight at the viewer, 0 when seen from the side. The landing lights show only below 0,
    // growing from grey 102 and size 1 to 255 and size 2. The flare needs less than about 26
    // degrees off the line.
    const float o = DotProduct(GetForward(), fromCamera.NormalisedOr({}));
    if (o < 0.0f) {
        const auto grey = SaturatingCast<uint8_t>(102.0f - 153.0f * o);
        const uint8_t flare = fromCamera.Length() < kFlareDistance && o < -0.9f ? kLampFlare : kNoFlare;
        const CVector light = info.positions[PlanePosition::LeftLight];
        RegisterLight(OwnerKeyOf(this, kLeftLightKey), matrix.TransformPoint(light), {grey, grey, grey, 255}, 1.0f - o,
                      kLandingLightDistance, flare);
        // Only the left light is stored in the model; the right one mirrors it across the body.
        // Each light has its own key, so that they remain separate coronas.
        RegisterLight(OwnerKeyOf(this, kRightLightKey), matrix.TransformPoint({-light.x, light.y, light.z}),
                      {grey, grey, grey, 255}, 1.0f - o, kLandingLightDistance, flare);
    }
    // This bit of the millisecond clock changes every 512 ms, so the light is on for 512 and off
    // for 512.
    if ((CFrameTimer::gameTime & kTailBlinkBit) != 0) {
        RegisterLight(OwnerKeyOf(this, kTailLightKey), matrix.TransformPoint(info.positions[PlanePosition::TailLight]),
                      {255, 0, 0, 255}, 1.0f, kTailLightDistance, kNoFlare);
    }
}

void CPlane::Draw() {
    // Marked even when a cutscene hides the plane, so that DrawMissedPlanes doesn't take it up
    // again.
    drawnThisFrame = true;
    if (!CutsceneRunning) {
        CEntity::Draw();
    }
}

void CPlane::ScheduleRemoval() {
    flags.Set(EntityFlag::RemoveFromWorld);
}
