#pragma once

/// One of the trees that sway in the wind.
bool IsTreeModel(int modelIndex);
/// A pane that cracks and shatters, whether the glass effect or its own mesh draws it.
bool IsWindowGlassModel(int modelIndex);
/// A barrel or pump that blows up when it is hit.
bool IsExplosiveObjectModel(int modelIndex);
