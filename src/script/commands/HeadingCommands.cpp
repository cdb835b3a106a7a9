// Which way players, peds, vehicles and objects face, in the script's degrees, and turning peds to face things.

#include "base/MathUtil.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "script/CommandTable.h"
#include "script/ScriptQueries.h"
#include "script/commands/Topics.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"
#include "world/objects/Object.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float kDegreesPerRadian = 57.295776f;
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kHalfPi = 0.5f * std::numbers::pi_v<float>;

/// From 0 to 360, anticlockwise from north.
float HeadingInDegrees(const CPlaceable& entity) {
    float degrees = entity.GetHeading() * kDegreesPerRadian;
    if (degrees < 0.0f) {
        degrees += 360.0f;
    }
    if (degrees > 360.0f) {
        degrees -= 360.0f;
    }
    return degrees;
}

/// A ped in a vehicle turns with it, so the script cannot turn it alone.
void TurnPedOnFoot(CPed& ped, float radians) {
    if (ped.inVehicle) {
        return;
    }
    ped.heading = radians;
    ped.targetHeading = radians;
    ped.SetHeading(radians);
}

void SetPedHeading(CPed& ped, float degrees) {
    TurnPedOnFoot(ped, degrees * kRadiansPerDegree);
}

void SetObjectHeading(CObject& object, float degrees) {
    CWorldGrid::RemoveEntity(&object);
    object.SetHeading(degrees * kRadiansPerDegree);
    object.UpdateRenderFrame();
    CWorldGrid::AddEntity(&object);
}

/// Faces the point from where the ped stands; the height plays no part.
void FacePoint(CPed& ped, const CVector& point) {
    if (ped.inVehicle) {
        return;
    }
    const CVector& from = ped.GetPosition();
    float angle = std::atan2(from.y - point.y, from.x - point.x);
    if (angle < 0.0f) {
        angle += kTwoPi;
    }
    float heading = angle + kHalfPi;
    // Straight north comes out at a full turn, which is heading 0.
    if (heading >= kTwoPi) {
        heading -= kTwoPi;
    }
    TurnPedOnFoot(ped, heading);
}

template <class Ped>
void TurnToFacePoint(Ped& ped, CVector point) {
    FacePoint(ped, point);
}

/// Towards the target, or the vehicle that it sits in.
template <class Ped, class Target>
void TurnToFacePed(Ped& ped, Target& target) {
    FacePoint(ped, VehicleOrPed(target).GetPosition());
}

void TurnPedToFacePlayer(CPed& ped, CPlayerInfo& player) {
    FacePoint(ped, player.GetPosition());
}

} // namespace

void AddHeadingCommands(ScriptCommandTable& table) {
    table.Add(373, "GetPlayerHeading",
              [](CPlayerPed& player, float& heading) { heading = HeadingInDegrees(VehicleOrPed(player)); });
    table.Add(374, "SetPlayerHeading", [](CPlayerPed& player, float degrees) { SetPedHeading(player, degrees); });
    table.Add(375, "GetPedHeading", [](CPed& ped, float& heading) { heading = HeadingInDegrees(VehicleOrPed(ped)); });
    table.Add(376, "SetPedHeading", SetPedHeading);
    table.Add(377, "GetVehicleHeading", [](CVehicle& vehicle, float& heading) { heading = HeadingInDegrees(vehicle); });
    table.Add(379, "GetObjectHeading", [](CObject& object, float& heading) { heading = HeadingInDegrees(object); });
    table.Add(380, "SetObjectHeading", SetObjectHeading);

    table.Add(451, "TurnPedToFacePoint", TurnToFacePoint<CPed>);
    table.Add(452, "TurnPlayerToFacePoint", TurnToFacePoint<CPlayerPed>);
    table.Add(531, "TurnPedToFacePed", TurnToFacePed<CPed, CPed>);
    table.Add(532, "TurnPedToFacePlayer", TurnPedToFacePlayer);
    table.Add(533, "TurnPlayerToFacePed", TurnToFacePed<CPlayerPed, CPed>);
}
