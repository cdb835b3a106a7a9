#pragma once

#include "sample/art/Canvas.h"

/// The sample's pictograms. Each is centred in a square of 100 units, and keeps within about 35 of the middle.
namespace sample::symbol {

inline constexpr CVector2D kMiddle{50.0f, 50.0f};

// People.
Shape Runner();
Shape Jumper();
Shape Bust();
Shape Lady();
Shape Fist();
Shape Skull();

// Weapons.
Shape Pistol();
Shape Grenade();
Shape Blast();
Shape Rocket();
Shape Bomb();
Shape Crosshair();
Shape Turret();
Shape Hose();

// Vehicles.
Shape Car();
Shape Bike();
Shape Helicopter();
Shape Boat();
Shape Plane();
Shape Throttle();
Shape BrakePedal();
Shape Handbrake();
Shape Horn();

// Things.
Shape FilmCamera();
Shape PhotoCamera();
Shape Phone();
Shape Pill();
Shape Basket();
Shape Bullion();
Shape Banknote();
Shape Clock();
Shape House();
Shape Flag();
Shape Shirt();
Shape SprayCan();

// Signs.
Shape ArrowRight();
Shape Chevrons();
Shape Exchange();
Shape Exit();
Shape Tick();
Shape Pause();
Shape Legend();
Shape ZoomOut();
Shape ZoomIn();
Shape Action();

} // namespace sample::symbol
