#include "script/ClearPlace.h"
#include "script/ScriptEngine.h"

int32_t CScriptEngine::GetGlobalInt(int32_t) {
    return 0;
}

void RemoveEntitiesOverlapping(const CVector&, CEntity&) {}

void CScriptEngine::DeletePed(CPed*) {}
