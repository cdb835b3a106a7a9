// The script's marks on the radar, on entities and on places.

#include "frontend/hud/Radar.h"
#include "peds/Ped.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"
#include "world/objects/Object.h"

namespace {

/// Marker blips show on the radar and in the world, three times the usual size.
constexpr int16_t kMarkerScale = 3;

// These are template arguments of the commands below, so they must stay compile-time constants. A
// contact blip is made with colour 5, or 2 when it has a sprite; a point gets 4, or 5 with a
// sprite.
constexpr uint32_t kVehicleMarkerColour = 0;
constexpr uint32_t kPedMarkerColour = 0;
constexpr uint32_t kObjectMarkerColour = 1;
constexpr uint32_t kContactColour = 5;
constexpr uint32_t kPointColour = 4;
constexpr uint32_t kContactSpriteColour = 2;
constexpr uint32_t kPointSpriteColour = 5;

// One overload for each entity type, so the templates below can call HandleOf without knowing
// which pool the entity lives in.
int32_t HandleOf(CVehicle& vehicle) {
    return CPools::GetVehicleHandle(&vehicle);
}
int32_t HandleOf(CPed& ped) {
    return CPools::GetPedHandle(&ped);
}
int32_t HandleOf(CObject& object) {
    return CPools::GetObjectHandle(&object);
}

// The kind is a template argument, which gives each entity type its own function to register;
// colour and display stay with the caller.
template <BlipKind Kind, class Entity>
void AddBlipFor(Entity& entity, uint32_t colour, BlipDisplay display, int32_t& blip) {
    blip = CRadar::AddEntityBlip(Kind, HandleOf(entity), colour, display);
}

// Here the colour is fixed as well and the display is Both, so the entity is all that the caller
// chooses.
template <BlipKind Kind, uint32_t Colour, class Entity>
void AddMarkerBlipFor(Entity& entity, int32_t& blip) {
    blip = CRadar::AddEntityBlip(Kind, HandleOf(entity), Colour, BlipDisplay::Both);
    // The scale can only follow the creation, as it is set through the new blip's handle.
    CRadar::SetBlipScale(blip, kMarkerScale);
}

void AddBlipForPoint(GroundPoint point, uint32_t colour, BlipDisplay display, int32_t& blip) {
    blip = CRadar::AddCoordBlip(BlipKind::Coordinate, point, colour, display);
}

template <BlipKind Kind, uint32_t Colour>
void AddMarkerBlipForPoint(GroundPoint point, int32_t& blip) {
    blip = CRadar::AddCoordBlip(Kind, point, Colour, BlipDisplay::Both);
    CRadar::SetBlipScale(blip, kMarkerScale);
}

// Unlike the marker blips, these keep the scale that AddCoordBlip gives them.
template <BlipKind Kind, uint32_t Colour>
void AddBlipWithSprite(GroundPoint point, int32_t sprite, int32_t& blip) {
    blip = CRadar::AddCoordBlip(Kind, point, Colour, BlipDisplay::Both);
    CRadar::SetBlipSprite(blip, sprite);
}

} // namespace

void AddRadarBlipCommands(ScriptCommandTable& table) {
    using enum BlipKind;
    // The first template argument is a BlipKind enumerator and the last is the entity's class:
    // Vehicle and CVehicle are different things here.
    table.Add(358, "AddBlipForVehicle", AddBlipFor<Vehicle, CVehicle>);
    table.Add(359, "AddBlipForPed", AddBlipFor<Ped, CPed>);
    table.Add(364, "AddBlipForPoint", AddBlipForPoint);
    table.Add(395, "AddMarkerBlipForVehicle", AddMarkerBlipFor<Vehicle, kVehicleMarkerColour, CVehicle>);
    table.Add(396, "AddMarkerBlipForPed", AddMarkerBlipFor<Ped, kPedMarkerColour, CPed>);
    table.Add(397, "AddMarkerBlipForObject", AddMarkerBlipFor<Object, kObjectMarkerColour, CObject>);
    table.Add(398, "AddContactBlip", AddMarkerBlipForPoint<ContactPoint, kContactColour>);
    table.Add(399, "AddMarkerBlipForPoint", AddMarkerBlipForPoint<Coordinate, kPointColour>);
    table.Add(684, "AddContactBlipWithSprite", AddBlipWithSprite<ContactPoint, kContactSpriteColour>);
    table.Add(685, "AddPointBlipWithSprite", AddBlipWithSprite<Coordinate, kPointSpriteColour>);

    // These act on a blip that already exists and go straight to the radar.
    table.Add(361, "RemoveBlip", CRadar::RemoveBlip);
    table.Add(362, "SetBlipColour", CRadar::SetBlipColour);
    table.Add(363, "SetBlipBrightness", CRadar::SetBlipBrightness);
    table.Add(365, "SetBlipScale", CRadar::SetBlipScale);
    table.Add(400, "SetBlipDisplay", CRadar::SetBlipDisplay);
}
