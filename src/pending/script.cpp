#include "host/save/SaveGame.h"
#include "script/ClearPlace.h"
#include "script/ScriptEngine.h"

int32_t CScriptEngine::GetGlobalInt(int32_t) {
    return 0;
}

void RemoveEntitiesOverlapping(const CVector&, CEntity&) {}

void CScriptEngine::DeletePed(CPed*) {}

bool CScriptEngine::Init(bool fromSave) {
    return !fromSave || SaveGame_ReadBlocks();
}

void CScriptEngine::StartMainThread() {}

void CScriptEngine::Process() {}

void CScriptEngine::MissionCleanup() {}

void CScriptEngine::UndoModelSwaps() {}

void CScriptEngine::RestoreHiddenEntities() {}

void CScriptEngine::ClearScriptRectangles() {}

void CScriptEngine::SaveState(ByteWriter&) {}

bool CScriptEngine::LoadState(ByteReader&) {
    return true;
}

bool CScriptEngine::IsOnMission() {
    return false;
}

std::string_view CScriptEngine::GetFirstThreadName() {
    return {};
}
