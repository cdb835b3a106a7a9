#pragma once

namespace sample {
class Level;
}

namespace sample::weapons {

/// Defines the models of the weapons held in the hand, from brass knuckles to the camera.
void AddHandWeaponModels(Level& level);

} // namespace sample::weapons
