#pragma once

#include "sample/people/Figure.h"

namespace sample {

class Bundle;
class Level;

/// The people's models and all their animations.
void AddPeople(Bundle& bundle, Level& level);
/// The cutscenes, with the model slots and the characters that they need.
void AddCutscenes(Bundle& bundle, Level& level);
/// How the player is dressed, for the stand-ins that play him in cutscenes.
people::Look PlayerLook();

} // namespace sample
