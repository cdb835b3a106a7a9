#pragma once

class CAnimAssoc;
class SceneElementGroup;

/// Null when the group plays nothing.
CAnimAssoc* GetFirstAssoc(SceneElementGroup* group);
/// Advances the group's animations; only a group that is on screen is posed.
void UpdateElementGroupAnimation(SceneElementGroup* group, bool onScreen, float seconds);
