#pragma once

class SceneElementGroup;

/// Fades the group's associations, poses its nodes by their clocks as they stand, and then advances the clocks.
/// Off screen only the root motion is worked out.
void UpdateElementGroupAnimation(SceneElementGroup* group, bool onScreen, float seconds);
