#pragma once

namespace sample {
class Level;
}

namespace sample::weapons {

/// Defines the models of what is thrown and fired: the grenade, the tear gas canister, the bottle and the rocket.
void AddProjectileModels(Level& level);

} // namespace sample::weapons
