/*
 * Keeps one flag for the whole run and passes it on to SceneMeshSet::keepPackedData.
 */
#include "render/world/BuildMode.h"

#include "render/scene/SceneMeshSet.h"

namespace {

bool gBuildMode = false;

} // namespace

void SetWorldBuildMode(bool on) {
    gBuildMode = on;
    SceneMeshSet::keepPackedData = on;
}

bool IsWorldBuildMode() {
    return gBuildMode;
}
