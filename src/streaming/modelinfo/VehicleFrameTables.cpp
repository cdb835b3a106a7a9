/*
 * Tells, for a type of vehicle, what the named frames of its model stand for. A row ties a frame
 * name to a number and a set of flags; the number is a part number or, where NotAPart is set, a
 * position number, except for the extras, which carry 0. GetVehicleFrameRoles picks the table by
 * vehicle type and hands out a view of it. The tables are constant and share no state, so the
 * lookup needs no setup and can be made in any order. The same frame name can occur in several
 * tables with different meanings, so a row makes sense only together with its type.
 */
#include "streaming/modelinfo/VehicleFrameTables.h"

#include "streaming/modelinfo/VehicleModelInfo.h"

namespace {

using namespace VehicleFrameFlag;

// Part and position numbers come from separate enumerations, so NotAPart has to be tested before
// the number is used.
constexpr uint16_t kPlace = NotAPart | Position;
// The extras all have the number 0, so only the name tells one from another.
constexpr uint16_t kExtra = NotAPart | Extra | DrawnAsExtra;
// Side, front or rear are added row by row: "door_rr_dummy" becomes Damageable, Door,
// AlwaysCulledFromBehind, Right, Rear and RearDoor.
constexpr uint16_t kSideDoor = Damageable | Door | AlwaysCulledFromBehind;

// The windscreen is DrawnAsExtra without being Extra: it is a real, damageable part with a part
// number of its own. Code that looks for optional parts must therefore test Extra.
constexpr VehicleFrameRole kCarFrames[] = {
    {"wheel_rf_dummy", CarPart::WheelFrontRight, Wheel | Right},
    {"wheel_rm_dummy", CarPart::WheelMiddleRight, Wheel | Right},
    {"wheel_rb_dummy", CarPart::WheelRearRight, Wheel | Right},
    {"wheel_lf_dummy", CarPart::WheelFrontLeft, Wheel | Left},
    {"wheel_lm_dummy", CarPart::WheelMiddleLeft, Wheel | Left},
    {"wheel_lb_dummy", CarPart::WheelRearLeft, Wheel | Left},
    {"bump_front_dummy", CarPart::FrontBumper, Damageable | Front},
    {"bonnet_dummy", CarPart::Bonnet, Damageable},
    {"wing_rf_dummy", CarPart::WingFrontRight, Damageable},
    {"wing_rr_dummy", CarPart::WingRearRight, Damageable | Right},
    {"door_rf_dummy", CarPart::DoorFrontRight, kSideDoor | Right | FrontDoor},
    {"door_rr_dummy", CarPart::DoorRearRight, kSideDoor | Right | Rear | RearDoor},
    {"wing_lf_dummy", CarPart::WingFrontLeft, Damageable},
    {"wing_lr_dummy", CarPart::WingRearLeft, Damageable | Left},
    {"door_lf_dummy", CarPart::DoorFrontLeft, kSideDoor | Left | FrontDoor},
    {"door_lr_dummy", CarPart::DoorRearLeft, kSideDoor | Left | Rear | RearDoor},
    {"boot_dummy", CarPart::Boot, Damageable | Rear},
    {"bump_rear_dummy", CarPart::RearBumper, Damageable | Rear},
    {"windscreen_dummy", CarPart::Windscreen, Damageable | Front | DrawnAsExtra | Windscreen},
    {"ped_frontseat", CarPosition::FrontSeat, kPlace},
    {"ped_backseat", CarPosition::BackSeat, kPlace},
    {"headlights", CarPosition::Headlights, kPlace},
    {"taillights", CarPosition::TailLights, kPlace},
    {"exhaust", CarPosition::Exhaust, kPlace},
    {"extra1", 0, kExtra},
    {"extra2", 0, kExtra},
    {"extra3", 0, kExtra},
    {"extra4", 0, kExtra},
    {"extra5", 0, kExtra},
    {"extra6", 0, kExtra},
};

// Names are given in full, with the "_hi" that also steers BoatCallback: "boat_rudder_hi" is drawn
// as a high-detail part, while "boat_flap_left" gets the plain callback. Rows without a third
// value leave the flags at their default.
constexpr VehicleFrameRole kBoatFrames[] = {
    {"boat_moving_hi", BoatPart::MovingPart},         {"boat_rudder_hi", BoatPart::Rudder},
    {"boat_flap_left", BoatPart::LeftFlap},           {"boat_flap_right", BoatPart::RightFlap},
    {"boat_rearflap_left", BoatPart::RearLeftFlap},   {"boat_rearflap_right", BoatPart::RearRightFlap},
    {"windscreen", BoatPart::Windscreen, Windscreen}, {"ped_frontseat", BoatPosition::FrontSeat, kPlace},
};

// The entry points carry Door although they are positions, whereas the two door parts are
// Damageable without it. Door alone thus does not prove that a row is a part.
constexpr VehicleFrameRole kTrainFrames[] = {
    {"door_lhs_dummy", TrainPart::LeftDoor, Damageable | Left},
    {"door_rhs_dummy", TrainPart::RightDoor, Damageable | Left},
    {"light_front", TrainPosition::FrontLight, kPlace},
    {"light_rear", TrainPosition::RearLight, kPlace},
    {"ped_left_entry", TrainPosition::LeftEntry, kPlace | Door},
    {"ped_mid_entry", TrainPosition::MiddleEntry, kPlace | Door},
    {"ped_right_entry", TrainPosition::RightEntry, kPlace | Door},
};

// Has parts only, no positions. The tail rotor is "backrotor" here, while CarCallback looks for
// "rearrotor" on vehicles of type Car or Bike that have the Heli handling flag.
constexpr VehicleFrameRole kHeliFrames[] = {
    {"chassis_dummy", HeliPart::Chassis, Damageable},
    {"toprotor", HeliPart::MainRotor},
    {"backrotor", HeliPart::TailRotor},
    {"tail", HeliPart::Tail},
    {"topknot", HeliPart::RotorHub},
    {"skid_left", HeliPart::LeftSkid},
    {"skid_right", HeliPart::RightSkid},
};

constexpr VehicleFrameRole kPlaneFrames[] = {
    {"wheel_front_dummy", PlanePart::FrontWheel},          {"wheel_rear_dummy", PlanePart::RearWheel},
    {"light_tailplane", PlanePosition::TailLight, kPlace}, {"light_left", PlanePosition::LeftLight, kPlace},
    {"light_right", PlanePosition::RightLight, kPlace},
};

// The places reuse the CarPosition numbers, so code that reads seats, lights or exhaust can treat
// bikes and cars alike. The parts have numbers of their own, and the wheels carry no Wheel flag,
// unlike those of cars.
constexpr VehicleFrameRole kBikeFrames[] = {
    {"chassis_dummy", BikePart::Chassis},
    {"forks_front", BikePart::FrontForks},
    {"forks_rear", BikePart::RearForks},
    {"wheel_front", BikePart::FrontWheel},
    {"wheel_rear", BikePart::RearWheel},
    {"mudguard", BikePart::Mudguard},
    {"handlebars", BikePart::Handlebars},
    {"ped_frontseat", CarPosition::FrontSeat, kPlace},
    {"ped_backseat", CarPosition::BackSeat, kPlace},
    {"headlights", CarPosition::Headlights, kPlace},
    {"taillights", CarPosition::TailLights, kPlace},
    {"exhaust", CarPosition::Exhaust, kPlace},
    {"extra1", 0, kExtra},
    {"extra2", 0, kExtra},
    {"extra3", 0, kExtra},
    {"extra4", 0, kExtra},
    {"extra5", 0, kExtra},
    {"extra6", 0, kExtra},
};

// The spots for people and cars are positions marked with Door, like the entry points of trains.
// The doors and ramps are the only damageable parts.
constexpr VehicleFrameRole kFerryFrames[] = {
    {"door_front_dummy", FerryPart::FrontDoor, Damageable | Left},
    {"door_back_dummy", FerryPart::BackDoor, Damageable | Left},
    {"ramp_front_dummy", FerryPart::FrontRamp, Damageable | Left},
    {"ramp_back_dummy", FerryPart::BackRamp, Damageable | Left},
    {"light_front", FerryPosition::FrontLight, kPlace},
    {"light_rear", FerryPosition::RearLight, kPlace},
    {"chim_left", FerryPosition::Chimney, kPlace},
    {"ped_point", FerryPosition::PedPoint, kPlace | Door},
    {"car1_dummy", FerryPosition::Car1, kPlace | Door},
    {"car2_dummy", FerryPosition::Car2, kPlace | Door},
    {"car3_dummy", FerryPosition::Car3, kPlace | Door},
    {"car4_dummy", FerryPosition::Car4, kPlace | Door},
};

} // namespace

// The view points at constants that live as long as the program, so callers may keep it. A new
// vehicle type needs a case here as well as a table.
std::span<const VehicleFrameRole> GetVehicleFrameRoles(eVehicleType type) {
    switch (type) {
    case eVehicleType::Car:
        return kCarFrames;
    case eVehicleType::Boat:
        return kBoatFrames;
    case eVehicleType::Train:
        return kTrainFrames;
    case eVehicleType::Heli:
        return kHeliFrames;
    case eVehicleType::Plane:
        return kPlaneFrames;
    case eVehicleType::Bike:
        return kBikeFrames;
    case eVehicleType::Ferry:
        return kFerryFrames;
    }
    // Reached only by a value outside the listed types. The empty view makes a loop over the roles
    // do nothing.
    return {};
}
