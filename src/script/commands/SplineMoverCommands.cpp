// Objects carried along the paths of the spline movers.

#include "effects/scenery/SplineMover.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"
#include "world/objects/Object.h"

namespace {

/// -1 when every mover is busy; nothing is loaded then.
void StartSplineMover(int32_t path, float spacing, int32_t& result) {
    result = CSplineMover::FirstEmpty();
    if (CSplineMover* mover = CSplineMover::Get(result)) {
        mover->LoadPath(path, spacing);
    }
}

/// A number that names no mover is passed over.
template <class Change>
void ChangeMover(int32_t number, Change change) {
    if (CSplineMover* mover = CSplineMover::Get(number)) {
        change(*mover);
    }
}

} // namespace

void AddSplineMoverCommands(ScriptCommandTable& table) {
    table.Add(1185, "StartSplineMover", StartSplineMover);
    table.Add(1186, "AttachObjectToSplineMover", [](CObject& object, int32_t mover) {
        ChangeMover(mover, [&object](CSplineMover& found) { found.AttachEntity(object); });
    });
    table.Add(1187, "SetSplineMoverSpeed", [](int32_t mover, float speed) {
        ChangeMover(mover, [speed](CSplineMover& found) { found.speed = speed; });
    });
    table.Add(1188, "SetSplineMoverDistance", [](int32_t mover, float distance) {
        ChangeMover(mover, [distance](CSplineMover& found) { found.position = distance; });
    });
    table.Add(1190, "StopSplineMover",
              [](int32_t mover) { ChangeMover(mover, [](CSplineMover& found) { found.Clear(); }); });
}
