#include "world/objects/CutsceneObject.h"

bool CCutsceneObject::PrepareLighting() {
    return false;
}

void CCutsceneObject::RestoreLighting(bool) {}
