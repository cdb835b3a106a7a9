#pragma once

class SceneElementGroup;

/// The animations that play on one element group, and the nodes they move.
class CElementGroupAnimData {
public:
    /// Frees the record, whose associations have been removed.
    static void Destroy(CElementGroupAnimData* data);
};

/// Unlinks and frees every association of the group, without callbacks.
void RemoveAllAssocs(SceneElementGroup* group);
