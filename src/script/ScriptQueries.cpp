/*
 * Answers what script commands ask about stillness, pad controls and weapon groups, and places the
 * markers of script areas. The checks for stillness build on one another: the player's rules out a
 * missing ped and certain animations, then asks the ped's, which asks the vehicle's for anyone
 * seated. Pad controls are looked up by number in a constant table of functions. Both kinds of
 * area marker share one routine, which fits the marker to the box around a set of points. Nothing
 * is stored here between calls.
 */
#include "script/ScriptQueries.h"

#include "base/FrameTimer.h"
#include "base/Rect2D.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "effects/marks/WorldMarkers.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "script/OperandReader.h"
#include "vehicles/Vehicle.h"

#include <algorithm>

namespace {

constexpr float kStillDistancePerStep = 0.01f;
constexpr float kMarkerLift = 2.0f;

// On foot, any of these makes the player count as moving, even when gait and flags would pass.
constexpr AnimId kRestlessAnims[] = {AnimId::RunStopLeft, AnimId::RunStopRight, AnimId::JumpLaunch, AnimId::JumpGlide};

// Relies on the melee types being the first values of WeaponType.
constexpr int kNumMeleeTypes = 12;

using PadQuery = int (*)(const CPad&);

template <CPad::Word Button>
int RawValue(const CPad& pad) {
    return pad.NewState.*Button;
}

// Gives 0 for as long as the flag is set, whatever the button does.
template <CPad::Word Button, bool CPad::*WaitsForRelease>
int LatchedValue(const CPad& pad) {
    return pad.*WaitsForRelease ? 0 : pad.NewState.*Button;
}

// Wraps a member function of the pad, so that it fits into the same table as the plain reads.
template <auto Query>
int Answer(const CPad& pad) {
    return (pad.*Query)();
}

/// By control number.
constexpr PadQuery kPadControls[] = {
    Answer<&CPad::LeftStickX>,
    Answer<&CPad::LeftStickY>,
    RawValue<&CPadState::RightStickX>,
    RawValue<&CPadState::RightStickY>,
    RawValue<&CPadState::LeftShoulder1>,
    RawValue<&CPadState::LeftShoulder2>,
    RawValue<&CPadState::RightShoulder1>,
    RawValue<&CPadState::RightShoulder2>,
    Answer<&CPad::DPadUpHeld>,
    Answer<&CPad::DPadDownHeld>,
    Answer<&CPad::DPadLeftHeld>,
    Answer<&CPad::DPadRightHeld>,
    LatchedValue<&CPadState::Start, &CPad::WaitReleaseStart>,
    RawValue<&CPadState::Select>,
    RawValue<&CPadState::ButtonX>,
    RawValue<&CPadState::ButtonY>,
    LatchedValue<&CPadState::ButtonA, &CPad::WaitReleaseA>,
    LatchedValue<&CPadState::ButtonB, &CPad::WaitReleaseB>,
    RawValue<&CPadState::Extra1>,
    RawValue<&CPadState::Extra2>,
};

template <size_t Count>
void DrawMarkerAround(uint32_t key, const std::array<CVector2D, Count>& points, float z, float liftOffGround) {
    // Starts as a box without size at the first point, so that the origin is not drawn into it.
    // Points (0, 0) and (10, 4) give the centre (5, 2) and a half width of 5.
    CRect2D area(points[0].x, points[0].y, points[0].x, points[0].y);
    for (const CVector2D& point : points) {
        area.Include(point.x, point.y);
    }
    CVector centre = ResolveGroundZ({area.Centre().x, area.Centre().y, z, 1.0f});
    // Tests the height that was asked for, since the centre already holds the resolved one. A
    // marker at an explicit height is not lifted.
    if (z <= kScriptGroundZ) {
        centre.z += liftOffGround;
    }
    CWorldMarkers::PlaceScriptMarker(key, centre, 0.5f * area.Width(), -0.5f * area.Height());
}

} // namespace

CPhysical& VehicleOrPed(CPed& ped) {
    if (CVehicle* vehicle = ped.OccupiedVehicle()) {
        return *vehicle;
    }
    return ped;
}

bool IsVehicleStill(const CVehicle& vehicle) {
    // The limit grows with the time step, so the frame rate does not sway the answer: a step of 2
    // allows 0.02.
    return vehicle.distanceMoved <= kStillDistancePerStep * CFrameTimer::timeStep;
}

bool IsPedStill(const CPed& ped) {
    if (const CVehicle* vehicle = ped.OccupiedVehicle()) {
        return IsVehicleStill(*vehicle);
    }
    // All of these must hold at once; the root motion has to be exactly zero.
    return (ped.gait == ePedGait::None || ped.gait == ePedGait::Still) && ped.pedFlags.Test(PedFlag::OnGround) &&
           !ped.pedFlags.TestAny({PedFlag::Falling, PedFlag::Landing}) && ped.rootMotion.XY() == CVector2D();
}

bool IsPlayerStill(const CPlayerInfo& player) {
    const CPlayerPed* ped = player.ped;
    if (ped == nullptr) {
        return false;
    }
    const auto isPlaying = [&](AnimId anim) { return ped->FindAnim(anim) != nullptr; };
    // The animations count only on foot; for a seated player the vehicle alone decides.
    if (ped->OccupiedVehicle() == nullptr &&
        std::any_of(std::begin(kRestlessAnims), std::end(kRestlessAnims), isPlaying)) {
        return false;
    }
    return IsPedStill(*ped);
}

int16_t GetPadControlValue(int32_t padIndex, int32_t control) {
    // The cast turns a negative number into a huge one, so a single comparison guards both ends of
    // the table.
    if (gCamera.IsFading() || static_cast<size_t>(control) >= std::size(kPadControls)) {
        return 0;
    }
    return static_cast<int16_t>(kPadControls[control](CPad::PadByIndex(padIndex)));
}

bool IsWeaponTypeInGroup(WeaponType type, WeaponType group) {
    const auto isAmongFirst = [&](int count) { return static_cast<uint32_t>(type) < static_cast<uint32_t>(count); };
    if (group == WeaponType::AnyMelee) {
        return isAmongFirst(kNumMeleeTypes);
    }
    // A group that is itself an ordinary weapon type gives false, even when both arguments are
    // equal.
    return group == WeaponType::AnyWeapon &&
           (isAmongFirst(kNumWeaponTypes) || type == WeaponType::Explosion || type == WeaponType::DriveBy);
}

void DrawScriptAreaMarker(uint32_t key, const CVector2D& corner1, const CVector2D& corner2, float z) {
    DrawMarkerAround(key, std::array{corner1, corner2}, z, kMarkerLift);
}

void DrawScriptAngledAreaMarker(uint32_t key, const std::array<CVector2D, 4>& corners, float z) {
    std::array<CVector2D, 4> edgeMiddles;
    for (size_t i = 0; i < corners.size(); ++i) {
        // The remainder joins the last corner to the first. Middles give a tighter box than
        // corners: for a diamond with corners 2 from its centre they lie at (±1, ±1), so the half
        // width is 1 and not 2.
        edgeMiddles[i] = (corners[i] + corners[(i + 1) % corners.size()]) * 0.5f;
    }
    DrawMarkerAround(key, edgeMiddles, z, 0.0f);
}
