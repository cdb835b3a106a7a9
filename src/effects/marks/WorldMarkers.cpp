/*
 * Keeps a fixed pool of marker records and turns each request to place a marker into a record with
 * its own model clone. Place picks a record, then either refreshes the one that already shows this
 * id and type or sets it up anew. Size, transparency, pulse and height follow from the distance to
 * the player, the game time and the ground. The pool is shared with the drawing code, which clears
 * `inUse` after drawing a marker that does not fade and frees a record that was not placed again
 * by the next draw. Callers therefore repeat their request every frame.
 */
#include "effects/marks/WorldMarkers.h"

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "effects/marks/WorldMarkersState.h"
#include "peds/player/PlayerInfo.h"
#include "render/scene/SceneElement.h"
#include "render/scene/SceneElementGroup.h"
#include "render/scene/SceneFrame.h"
#include "render/scene/SceneGeometry.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionAreaStore.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace markers {

MarkerState gMarkers;

// Works on a record without a model too, and then only resets the fields. Placement, colour and
// distance keep their old values.
void FreeMarker(CWorldMarker& marker) {
    marker.id = 0;
    marker.startTime = 0;
    marker.inUse = false;
    marker.needsGround = false;
    marker.type = MarkerType::Free;
    if (marker.element != nullptr) {
        // The frame is fetched while the element still exists, and the placement lets go of the
        // frame's matrix before the frame is destroyed; otherwise it would point into freed
        // memory.
        SceneFrame* frame = marker.element->GetFrame();
        marker.placement.Detach();
        SceneElement::Destroy(marker.element);
        SceneFrame::Destroy(frame);
        marker.element = nullptr;
        marker.material = nullptr;
    }
}

} // namespace markers

using namespace markers;

namespace {

constexpr float kFarSizeDistance = 25.0f;  ///< From here on an arrow has its full size.
constexpr float kNearSizeDistance = 5.0f;  ///< Nearer, it has 0.7 of it.
constexpr float kArrowShrinkRate = 0.015f; ///< Of the size, for each unit nearer than kFarSizeDistance.
constexpr float kNearArrowScale = 0.7f;
constexpr float kCylinderFadeReach = 12.0f; ///< Beyond the size, where a cylinder starts to fade.
constexpr float kCylinderInside = 1.0f;     ///< Beyond the size, where it is faintest.
constexpr float kInsideAlphaScale = 0.3f;
constexpr float kBobHeight = 0.25f;             ///< Of the base size.
constexpr float kGroundReachSquared = 10000.0f; ///< 100 units.
constexpr float kSinkIntoGround = 0.05f;        ///< Of the size.
constexpr float kTripleAlpha = 0.7f;
constexpr float kReplaceHeight = 100.0f;
constexpr float kTiltCos = 0.9396926f; ///< 20 degrees, by which a race arrow leans towards the player.
constexpr float kTiltSin = 0.34202015f;

bool IsArrow(MarkerType type) {
    return type == MarkerType::Arrow || type == MarkerType::RaceArrow;
}

// Both ends of the slope meet the fixed values: a size of 2 stays 2 at 25 units, is 1.7 at 15 and
// reaches 1.4, which is 0.7 of it, at 5.
float DistanceScaledSize(float size, float distance) {
    if (distance >= kFarSizeDistance) {
        return size;
    }
    if (distance > kNearSizeDistance) {
        return size - kArrowShrinkRate * size * (kFarSizeDistance - distance);
    }
    return size * kNearArrowScale;
}

// For size 2 and alpha 200, the full alpha holds from 14 units on. At 8.5 units it is 130, and
// from 3 units inwards it is 60. The 11 in the slope is the gap between the two reaches, so it
// must change along with them.
uint8_t CylinderAlpha(uint8_t alpha, float size, float distance) {
    if (distance >= size + kCylinderFadeReach) {
        return alpha;
    }
    if (distance > size + kCylinderInside) {
        const float faded = alpha + (distance - (size + kCylinderFadeReach)) * (0.7f / 11.0f) * alpha;
        return static_cast<uint8_t>(std::clamp(faded, 0.0f, 255.0f));
    }
    return static_cast<uint8_t>(alpha * kInsideAlphaScale);
}

/// -1 to 1 over the period; always 0 for a period of 0 or 1.
float PulsePhase(const CWorldMarker& marker) {
    const uint32_t period = marker.pulsePeriodMs;
    if (period == 0) {
        return 0.0f;
    }
    // The mask replaces a remainder and works only for a power of two. With a period of 2048, 512
    // ms after the set-up is a quarter turn and gives 1. The unsigned difference stays right when
    // the timer wraps.
    const uint32_t into = (CFrameTimer::gameTime - marker.startTime) & (period - 1);
    return std::sin(2.0f * std::numbers::pi_v<float> * static_cast<float>(into) / static_cast<float>(period));
}

// Turns the marker towards the target on the ground plane and tilts it by 20 degrees, so that its
// top leans that way. All three axes are rewritten, which discards any spin.
void AimAt(CWorldMarker& marker, const CVector& position, const CVector& target) {
    CVector2D heading = target.XY() - position.XY();
    // Closer than 0.01 units there is no usable direction, so the marker faces along x.
    heading = heading.LengthSquared() < 0.0001f ? CVector2D(1.0f, 0.0f) : heading.Normalised();
    const CVector forward(heading.x, heading.y, 0.0f);
    const CVector up(0.0f, 0.0f, 1.0f);
    const CVector right = CrossProduct(forward, up).Normalised();
    marker.placement.right = right;
    marker.placement.forward = forward * kTiltCos - up * kTiltSin;
    marker.placement.up = forward * kTiltSin + up * kTiltCos;
    marker.placement.WriteAttached();
}

// Turns the three axes about the vertical and leaves the position alone. Only the record changes;
// the frame gets the result at the next WriteAttached.
void Spin(CWorldMarker& marker) {
    const float angle = marker.rotationRate * std::numbers::pi_v<float> / 180.0f * CFrameTimer::timeStep;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    for (CVector* row : {&marker.placement.right, &marker.placement.forward, &marker.placement.up}) {
        const float x = row->x;
        const float y = row->y;
        row->x = x * c - y * s;
        row->y = y * c + x * s;
    }
}

/// The ground below, when it is loaded and near enough to the player; 0 otherwise.
float GroundNear(const CVector& position, bool& known) {
    // `known` tells a height that could not be looked up yet from a real answer. Callers treat a
    // known height of 0 as no ground and keep the height they were given.
    known = (position.XY() - GetCurrentPlayerFocusPoint().XY()).LengthSquared() < kGroundReachSquared &&
            CCollisionAreaStore::AreAreasLoadedForPosition(position);
    return known ? CWorldGrid::GroundHeightBelow({position.x, position.y, position.z + 1.0f}) : 0.0f;
}

// Tries the caller's own record first, then a free one, and for arrows at last takes over one that
// is farther away.
CWorldMarker* ChooseRecord(OwnerKey id, MarkerType type, float distance) {
    auto& records = gMarkers.records;
    auto found = std::find_if(records.begin(), records.end(),
                              [id](const CWorldMarker& marker) { return !marker.inUse && marker.id == id; });
    if (found == records.end()) {
        found = std::find_if(records.begin(), records.end(),
                             [](const CWorldMarker& marker) { return marker.type == MarkerType::Free; });
    }
    if (found == records.end() && IsArrow(type)) {
        CWorldMarker* farthest = nullptr;
        for (CWorldMarker& marker : records) {
            // Only plain arrows give way, even to a race arrow, and only when they are strictly
            // farther from the player than the new marker.
            if (marker.type == MarkerType::Arrow && marker.distance > distance &&
                (farthest == nullptr || marker.distance > farthest->distance)) {
                farthest = &marker;
            }
        }
        if (farthest != nullptr) {
            // The type is cleared so that Place cannot mistake the record for a match. Its id
            // stays, which makes Place free the old model before the new set-up.
            farthest->type = MarkerType::Free;
            return farthest;
        }
    }
    return found != records.end() ? &*found : nullptr;
}

SceneElement* TakeFirstElement(const SceneElementGroup* group) {
    return group != nullptr ? group->GetFirstElement() : nullptr;
}

/// False, with the record left free, when the type's model is missing.
bool SetupMarker(CWorldMarker& marker, OwnerKey id, MarkerType type, RgbaColour colour, uint16_t period, float size,
                 float fraction, float rotationRate) {
    const auto slot = static_cast<size_t>(type);
    // The type's value is the index into the table, so the bounds check also turns away Free,
    // which is 257.
    SceneElement* model = gMarkers.models != nullptr && slot < CWorldMarkers::kNumModelSlots
                              ? TakeFirstElement((*gMarkers.models)[slot])
                              : nullptr;
    if (model == nullptr) {
        return false;
    }
    marker.placement.SetIdentity();
    SceneElement* clone = model->Clone();
    SceneFrame* frame = SceneFrame::Create();
    clone->SetFrame(frame);
    clone->SetRenderCallback(nullptr);
    if (SceneGeometry* geometry = clone->GetGeometry()) {
        geometry->flags |= SceneGeometry::kFlagModulateColour;
        marker.material = geometry->materials.size() > 0 ? geometry->materials[0] : nullptr;
    }
    marker.placement.Detach();
    // From here on WriteAttached copies the placement into this frame's matrix, so the frame must
    // live as long as the attachment.
    marker.placement.Attach(&frame->localMatrix.right.x);
    marker.element = clone;
    marker.id = id;
    marker.type = type;
    marker.baseSize = marker.currentSize = size;
    marker.colour = colour;
    marker.pulsePeriodMs = period;
    marker.pulseFraction = fraction;
    // The fraction is cut off: a rate of 1.5 turns at 1.
    marker.rotationRate = static_cast<int16_t>(rotationRate);
    marker.startTime = CFrameTimer::gameTime;
    return true;
}

struct PlaceCall {
    MarkerType type;
    // Refers to the caller's own vector, so the bob and the ground height written below reach the
    // caller.
    CVector& position;
    RgbaColour colour;
    float size;
    float pulseFraction;
    float height;
    const CVector* target;
    bool updatePosition;
};

// Period and rotation rate stay as they were at the set-up; only the colour, size, pulse fraction,
// height, target and position of the new call count.
void Refresh(CWorldMarker& marker, const PlaceCall& call) {
    // The stored alpha is kept here. For a cylinder it is worked out again below, while an arrow
    // holds the value from its set-up and what the drawing made of it.
    marker.colour = {call.colour.red, call.colour.green, call.colour.blue, marker.colour.alpha};
    if (IsArrow(call.type)) {
        marker.baseSize = DistanceScaledSize(call.size, marker.distance);
    } else {
        marker.colour.alpha = CylinderAlpha(call.colour.alpha, call.size, marker.distance);
    }
    const float pulse = PulsePhase(marker);
    // With a base size of 2 and a fraction of 0.25 the size swings between 1.5 and 2.5.
    marker.currentSize = marker.baseSize - pulse * marker.baseSize * call.pulseFraction;
    // Without a height of its own the marker gets equal scales, and the drawing takes that
    // equality as the sign to skip it from 150 units on.
    marker.heightScale = call.height > 0.0f ? call.height : marker.currentSize;
    if (IsArrow(call.type)) {
        // Added to the caller's vector, so the caller must pass the resting point again each frame
        // or the offsets add up.
        call.position.z += kBobHeight * pulse * marker.baseSize;
    }
    if (marker.rotationRate != 0) {
        Spin(marker);
    }
    if (IsArrow(call.type)) {
        if (call.target != nullptr) {
            AimAt(marker, call.position, *call.target);
        }
        marker.placement.position = call.position;
    }
    if (call.updatePosition) {
        marker.placement.position = call.position;
    }
    // Comes after the position is written, which would undo the ground height. The lookup is
    // repeated at each placing until the area is loaded.
    if (marker.needsGround) {
        bool known = false;
        const float ground = GroundNear(call.position, known);
        if (known) {
            if (ground != 0.0f) {
                marker.placement.position.z = ground - kSinkIntoGround * call.size;
            }
            marker.needsGround = false;
        }
    }
}

void FinishSetup(CWorldMarker& marker, const PlaceCall& call) {
    if (call.type == MarkerType::Cylinder) {
        bool known = false;
        const float ground = GroundNear(call.position, known);
        if (known && ground != 0.0f) {
            call.position.z = ground - kSinkIntoGround * call.size;
        }
        marker.needsGround = !known;
    }
    marker.heightScale = call.height > 0.0f ? call.height : marker.currentSize;
    // Must come before AimAt, whose axes it would wipe out.
    marker.placement.SetIdentity();
    marker.placement.position = call.position;
    if (IsArrow(call.type)) {
        marker.baseSize = DistanceScaledSize(call.size, marker.distance);
        if (call.target != nullptr) {
            AimAt(marker, call.position, *call.target);
        }
        marker.currentSize = marker.baseSize - PulsePhase(marker) * marker.baseSize * call.pulseFraction;
    } else {
        marker.colour.alpha = CylinderAlpha(call.colour.alpha, call.size, marker.distance);
    }
    marker.placement.WriteAttached();
}

} // namespace

CWorldMarker* CWorldMarkers::Place(OwnerKey id, MarkerType type, CVector& position, RgbaColour colour,
                                   uint16_t pulsePeriodMs, float size, float pulseFraction, float height,
                                   float rotationRate, const CVector* target, bool updatePosition, bool fade) {
    if (!IsArrow(type) && type != MarkerType::Cylinder) {
        return nullptr;
    }
    const float distance = (GetCurrentPlayerFocusPoint().XY() - position.XY()).Length();
    CWorldMarker* marker = ChooseRecord(id, type, distance);
    if (marker == nullptr) {
        return nullptr;
    }
    // Stored before the branches, since both read it; FreeMarker leaves it as it is.
    marker->distance = distance;
    const PlaceCall call{type, position, colour, size, pulseFraction, height, target, updatePosition};
    if (marker->id == id && marker->type == type) {
        Refresh(*marker, call);
    } else {
        // An id other than 0 means that the record still belongs to an earlier marker, whose clone
        // would leak if it were not freed first.
        if (marker->id != 0) {
            FreeMarker(*marker);
        }
        if (!SetupMarker(*marker, id, type, colour, pulsePeriodMs, size, pulseFraction, rotationRate)) {
            FreeMarker(*marker);
            return nullptr;
        }
        FinishSetup(*marker, call);
    }
    marker->inUse = true;
    marker->fading = fade;
    return marker;
}

CWorldMarker* CWorldMarkers::PlaceTriple(OwnerKey id, MarkerType type, const CVector& position, RgbaColour colour,
                                         uint16_t pulsePeriodMs, float size, float pulseFraction) {
    // Lowered once for all three: 228 becomes 159.
    colour.alpha = static_cast<uint8_t>(colour.alpha * kTripleAlpha);
    // Each call gets a fresh copy, because Place may move the point and the next marker would
    // inherit the shift.
    CVector first = position;
    CWorldMarker* marker =
        Place(id, type, first, colour, pulsePeriodMs, size, pulseFraction, 0.0f, 1.0f, nullptr, false, false);
    // The inner two are smaller and turn at other rates, the third one backwards. The result is
    // that of the first call, so it can be null although these two were placed.
    CVector second = position;
    Place(id, type, second, colour, pulsePeriodMs, size * 0.93f, pulseFraction, 0.0f, 2.0f, nullptr, false, false);
    CVector third = position;
    Place(id, type, third, colour, pulsePeriodMs, size * 0.86f, pulseFraction, 0.0f, -1.0f, nullptr, false, false);
    return marker;
}

// Only the first record with the old id is taken over; others under it go when they are no longer
// placed.
CWorldMarker* CWorldMarkers::Replace(OwnerKey oldId, OwnerKey newId, bool updatePosition, bool fade) {
    for (CWorldMarker& marker : gMarkers.records) {
        if (marker.id == oldId) {
            CVector position = marker.placement.position;
            // The large height differs from the usual sizes, so the distance limit for markers
            // without their own height does not hide this one. The size passed on is the pulsed
            // one, so the new marker starts as large as the old one looked.
            return Place(newId, marker.type, position, marker.colour, marker.pulsePeriodMs, marker.currentSize,
                         marker.pulseFraction, kReplaceHeight, marker.rotationRate, nullptr, updatePosition, fade);
        }
    }
    return nullptr;
}

void CWorldMarkers::PlaceScriptMarker(OwnerKey id, const CVector& position, float xExtent, float yDifference) {
    PlaceTriple(id, MarkerType::Cylinder, position, {255, 255, 128, 228}, 2048, std::max(xExtent, -yDifference), 0.2f);
}

const CWorldMarker& CWorldMarkers::GetMarker(int index) {
    // An index out of range gives the nearest end: -1 reads record 0 and 40 reads record 31.
    return gMarkers.records[static_cast<size_t>(std::clamp(index, 0, kNumMarkers - 1))];
}

int CWorldMarkers::CountInUse() {
    // Counts the records that hold a model and not the `inUse` flags, which the drawing clears
    // every frame.
    return static_cast<int>(std::count_if(gMarkers.records.begin(), gMarkers.records.end(),
                                          [](const CWorldMarker& marker) { return marker.element != nullptr; }));
}
