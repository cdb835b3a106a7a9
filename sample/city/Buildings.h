#pragma once

#include "sample/city/Town.h"

#include <optional>

namespace sample::city {

/// Where a building stands.
struct Lot {
    CVector2D frontCentre;
    Compass facing = Compass::South; ///< The way that its front looks.
    float width = 0.0f;
    float depth = 0.0f;
};

enum class Roof {
    Flat,
    Eaves, ///< The ridge runs along the street.
    Gable, ///< The ridge points at the street.
};

struct Building {
    const char* bay = texture::kPlasterBay;
    RgbaColour paint = kWhite;
    int upperStoreys = 2;
    Front front = Front::House;
    Roof roof = Roof::Flat;
    RgbaColour roofColour = kSlate;
    std::optional<Sign> sign = std::nullopt;
    bool detached = true; ///< Its sides and back are in view, and so get lit windows too.
};

/// In the mason's space the front runs along x, with its middle at the origin, and the building lies towards +y.
Mason MasonFor(Town& town, const Lot& lot);

void Erect(Town& town, const Lot& lot, const Building& building);
void ErectWarehouse(Town& town, const Lot& lot, RgbaColour paint);
/// A row of open bays that a car can drive into.
void ErectGarages(Town& town, const Lot& lot, int bays);
void ErectClockTower(Town& town, CVector2D centre);
/// A board on the front, with its lower edge at that height.
void HangSign(Mason& mason, Sign sign, float height, float width);
/// Shipping containers, one on top of the other.
void StackContainers(Town& town, CVector2D centre, Compass direction, int count);

} // namespace sample::city
