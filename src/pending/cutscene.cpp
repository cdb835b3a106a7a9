/*
 * Cutscene calls do nothing, and the object list is always empty.
 */
#include "streaming/cutscene/Cutscene.h"

void Cutscene_Delete() {}

std::span<CObject* const> Cutscene_GetObjects() {
    return {};
}

void Cutscene_LoadDirectory() {}

void Cutscene_Process() {}
