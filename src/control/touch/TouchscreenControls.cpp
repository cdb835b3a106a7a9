// Creation, the layout and the hit tests.

#include "control/touch/TouchscreenControls.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Log.h"
#include "display/Display.h"
#include "frontend/menus/Options.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace TouchControl;

namespace {

// Opens a stored layout. `LoadLayout` reads the numbers that follow only when it finds this byte;
// otherwise it reads no further.
constexpr uint8_t kLayoutMarker = 212;

// A point must be nearer than this, so one that lies exactly 12 units outside a control misses it.
constexpr float kHitTolerance = 12.0f; ///< Design units.
constexpr float kSmallScreenHitTolerance = 24.0f;
constexpr int kSmallScreenWidth = 960;

// The two roles depend on the table: borrower and lender of a picture, or left and right control.
struct ControlPair {
    Id first = None;
    Id second = None;
};

/// The flying set shows the driving set's pictures.
constexpr ControlPair kBorrowedPictures[] = {
    {FlyAccelerate, Accelerate}, {FlyBrake, Brake},      {FlyLeft, SteerLeft},
    {FlyRight, SteerRight},      {FlyExit, ExitVehicle}, {FlyFire, VehicleFire},
};

/// The left one of each stays on the left in a mirrored layout. The flying pair is only reflected.
constexpr ControlPair kLeftRightPairs[] = {
    {LookLeft, LookRight},
    {SteerLeft, SteerRight},
    {SelectionLeft, SelectionRight},
};

/// The pairs of the driving page that its reset puts back in their mirrored order.
constexpr ControlPair kDrivingPagePairs[] = {
    {LookLeft, LookRight},
    {SteerLeft, SteerRight},
};

/// These are stored, but always get their default places.
constexpr Id kNeverCustomised[] = {Continue,       MapSpare,      MapClose,     MapKey,          SelectionLeft,
                                   SelectionRight, SelectionExit, SelectionBuy, SelectionConfirm};

// `SaveLayout` and `LoadLayout` both rely on this test, so a change here changes the stored
// format.
constexpr bool IsStored(Id id) {
    return id < TimerArea && !IsHudArea(id);
}

// Rejects NaN, infinite values and empty sizes. It does not test whether the place is on the
// screen.
bool IsUsable(const TouchRect& rect) {
    return std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.w) && std::isfinite(rect.h) &&
           rect.w > 0.0f && rect.h > 0.0f;
}

/// The two axes added up; 0 inside and on the edge.
float DistanceOutside(const TouchRect& rect, CVector2D point) {
    // For a rect with x 100 and w 50, a point at x 160 gives max(-60, 10, 0) = 10; being 5 below
    // it as well makes 15.
    return std::max({rect.x - point.x, point.x - (rect.x + rect.w), 0.0f}) +
           std::max({rect.y - point.y, point.y - (rect.y + rect.h), 0.0f});
}

std::unique_ptr<TouchscreenButton> MakeControl(const TouchLayoutRecord& record) {
    std::unique_ptr<TouchscreenButton> control;
    if (record.id == ArcSlider) {
        control = std::make_unique<TouchscreenNipple>(record.texture, TouchStick::kNubTexture, record.rect);
    } else {
        control = std::make_unique<TouchscreenButton>(record.texture, record.rect);
    }
    control->group = record.group;
    control->padMask = record.padMask;
    control->toggle = !record.hold;
    return control;
}

} // namespace

TouchSample TouchSample::Read(int slot) {
    int x = 0;
    int y = 0;
    Input_GetTouchPosition(slot, &x, &y);
    return {slot, Input_GetTouchState(slot), {static_cast<float>(x), static_cast<float>(y)}};
}

// `screenScale` is computed from the other two scales, so it must stay declared after them in the
// class.
TouchscreenControls::TouchscreenControls()
    : layout(MakeDefaultTouchLayout()), screenScaleX(GetTouchScreenSize().x / kTouchDesignWidth),
      screenScaleY(GetTouchScreenSize().y / kTouchDesignHeight), screenScale((screenScaleX + screenScaleY) / 2.0f) {
    // `Control` dereferences its entry without a test, so the layout needs a record for every id.
    for (const TouchLayoutRecord& record : layout) {
        controls[record.id] = MakeControl(record);
    }
    // Runs after the loop above because both controls of a pair must exist by now.
    for (const ControlPair& pair : kBorrowedPictures) {
        Control(pair.first).BorrowTexture(Control(pair.second));
    }
    Control(SteerLeft).ringFull = 1.0f;
    Control(SteerRight).ringFull = 1.0f;
    SnapshotLayout();
    moveStick.Create(screenScale);
    LoadIcons();
}

// The old manager goes first, so references to it or to its controls end here. `gTouchControls` is
// null while the new one is being constructed.
TouchscreenControls& TouchscreenControls::CreateControls() {
    Destroy();
    gTouchControls = new TouchscreenControls;
    return *gTouchControls;
}

void TouchscreenControls::Destroy() {
    // The pointer is cleared before the destructor runs, and deleting null does nothing, so a
    // second call is harmless.
    delete std::exchange(gTouchControls, nullptr);
}

// ---- Hit tests ----

bool TouchscreenControls::IsEdited(const TouchscreenButton& control) const {
    // Without the test for `None`, controls that belong to no group would count as edited while
    // the editor is off.
    return editGroup != eTouchGroup::None &&
           (control.group == editGroup || control.group == eTouchGroup::EveryEditorPage);
}

bool TouchscreenControls::TakesPart(const TouchscreenButton& control) const {
    return &control != &Control(FlickMarker) && (control.group == group || IsEdited(control));
}

// The nearest control that takes part wins. `nearestDistance` starts as the tolerance and shrinks
// with each better match; since the comparison is strict, the earlier one in `kAll` wins a tie, as
// when a point lies inside two overlapping controls.
Id TouchscreenControls::HitTest(float x, float y) const {
    const CVector2D point = ToDesign({x, y});
    Id nearest = None;
    float nearestDistance = GetScreenWidth() == kSmallScreenWidth ? kSmallScreenHitTolerance : kHitTolerance;
    for (const Id id : kAll) {
        const float distance = DistanceOutside(Control(id).rect, point);
        if (TakesPart(Control(id)) && distance < nearestDistance) {
            nearest = id;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// Unlike `HitTest`, this has no tolerance, leaves out the edges and does not ask whether the
// area's group is live.
bool TouchscreenControls::IsOnArea(Id area, CVector2D point) const {
    const TouchRect& rect = Control(area).rect;
    const CVector2D place = ToDesign(point);
    return place.x > rect.x && place.x < rect.x + rect.w && place.y > rect.y && place.y < rect.y + rect.h;
}

bool TouchscreenControls::IsOnHudArea(CVector2D point) const {
    return std::any_of(std::begin(kHudAreas), std::end(kHudAreas), [&](Id area) { return IsOnArea(area, point); });
}

// ---- The layout ----

void TouchscreenControls::SwapPlaces(Id a, Id b) {
    // The whole rect changes hands, so the two controls trade sizes as well as positions.
    std::swap(Control(a).rect, Control(b).rect);
}

void TouchscreenControls::MirrorLayout() {
    for (const Id id : kAll) {
        TouchscreenButton& control = Control(id);
        if (!IsHudArea(id) && control.group != eTouchGroup::Cutscene && control.group != eTouchGroup::Map) {
            control.rect.x = kTouchDesignWidth - control.rect.x - SquareWidth(control.rect.w);
        }
    }
    // The reflection has carried each left control to the right side. Trading places brings it
    // back to the left of its partner.
    for (const ControlPair& pair : kLeftRightPairs) {
        SwapPlaces(pair.first, pair.second);
    }
}

void TouchscreenControls::ResetGroupLayout(eTouchGroup resetGroup) {
    const auto isReset = [&](Id id) {
        return Control(id).group == resetGroup || Control(id).group == eTouchGroup::EveryEditorPage;
    };
    for (const TouchLayoutRecord& record : layout) {
        if (isReset(record.id)) {
            TouchRect& rect = Control(record.id).rect;
            rect = record.rect;
            if (gOptions.mirroredLayout) {
                rect.x = kTouchDesignWidth - rect.x - rect.w;
            }
        }
    }
    // `SwapPlaces` does not check that a pair has just been reset, so this runs only for the page
    // that holds these pairs.
    if (gOptions.mirroredLayout && resetGroup == eTouchGroup::Driving) {
        for (const ControlPair& pair : kDrivingPagePairs) {
            SwapPlaces(pair.first, pair.second);
        }
    }
}

void TouchscreenControls::SnapshotLayout() {
    for (const Id id : kAll) {
        savedControls[id] = Control(id).rect;
    }
}

// Neither ids nor a count are written: after the marker come four floats for each stored control,
// in the order of `kAll`. Adding, removing or reordering stored ids therefore shifts the values
// that follow.
void TouchscreenControls::SaveLayout(ByteWriter& out) const {
    out.WriteU8(kLayoutMarker);
    for (const Id id : kAll) {
        if (IsStored(id)) {
            const TouchRect& rect = Control(id).rect;
            for (const float value : {rect.x, rect.y, rect.w, rect.h}) {
                out.WriteF32(value);
            }
        }
    }
}

void TouchscreenControls::LoadLayout(ByteReader& in) {
    if (in.ReadU8() == kLayoutMarker) {
        std::array<TouchRect, Count> loaded;
        for (const Id id : kAll) {
            // Braces evaluate their items from left to right, which keeps the reads in the order
            // x, y, w, h. Controls that are not stored keep their present rect.
            loaded[id] =
                IsStored(id) ? TouchRect{in.ReadF32(), in.ReadF32(), in.ReadF32(), in.ReadF32()} : Control(id).rect;
        }
        // All or nothing: the values wait in `loaded`, so a block that is cut short or holds one
        // bad rect changes no control.
        if (in.Ok() && std::all_of(loaded.begin(), loaded.end(), IsUsable)) {
            for (const Id id : kAll) {
                Control(id).rect = loaded[id];
            }
        } else {
            LogError("The settings file's touch layout is damaged");
        }
    }
    // Runs on every path, even without a valid block. The stored values of these controls are read
    // above merely to keep the reader in step.
    for (const Id id : kNeverCustomised) {
        Control(id).rect = layout[id].rect;
    }
}
